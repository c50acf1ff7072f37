// The editable combo box and the favourite-name base.
#include "edit_combo_box.h"

#include "edit_box.h"
#include "edit_box_text.h"
#include "hot_key_event.h"
#include "model/datamgr/data_mgr.h"
#include "procedure_guard.h"
#include "velwin/dialog.h"
#include "velwin/text.h"

namespace Qvpf {

// Keeps a combo box with a typed field in step with its feature and watches the messages sent to
// that field. ApplyChangeFlags fills the list and the field, while notifications come in through
// OnCommand, where the favourite base handles the list's own and passes the rest on.
// SubclassEditWindow swaps the field's window procedure, after which messages run through
// EditSubclassProc and EditWindowProc to the one kept in previous_. The favourite base accepts no
// name until SetupComboEditLimit has created checker_.
CEditComboBox::~CEditComboBox() {
  // The window can outlive this object, and EditSubclassProc would then follow a dangling pointer
  // from GWLP_USERDATA. IsWindow covers the other case, a field destroyed earlier.
  if (previous_ && edit_ && IsWindow(edit_))
    SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
}

LRESULT CEditComboBox::OnActivate(CMsgInfo* record) {
  editFlags_ = 0;
  // The combo box's activation refreshes without the field's subclass.
  const LRESULT answer = CComboBox::OnActivate(record);
  SubclassEditWindow();
  return answer;
}

LRESULT CEditComboBox::Refresh(CMsgInfo* record) {
  const LRESULT answer = CCtrlBase::Refresh(record);
  SubclassEditWindow();
  return answer;
}

LRESULT CEditComboBox::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND) return 0;
  switch (HIWORD(record->wParam)) {
    case CBN_KILLFOCUS: return OnEditKillFocus(record) ? 1 : 0;
    case CBN_EDITUPDATE: return OnEditUpdate(record) ? 1 : 0;
    default: return CComboBox::OnCommand(record);
  }
}

void CEditComboBox::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & (kChangeRebound | kChangeOptionStates)) {
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
      if (info_->GetOptionState(i) == kDisplayHidden) continue;
      const std::u16string text = DecorateTitleText(info_->GetOptionDisplayName(i));
      SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  // Hidden options are not in the list, so the option index is not the list position: with option
  // 1 of 0 to 2 hidden, index 2 is selected at position 1.
  if ((flags || indexChanged) && info_->GetCurrentIndex() < info_->GetOptionCount())
    SendMessageW(window_, CB_SETCURSEL, info_->CountListedOptions(info_->GetCurrentIndex()), 0);
  UpdateTitle();
  // Must follow CB_SETCURSEL, which puts the selected entry into the field; this writes the
  // feature's own text over it.
  UpdateValue();
  UpdateToolTip();
}

void CEditComboBox::UpdateValue() {
  if (info_) SetComboEditText(DecorateTitleText(info_->GetText()));
  RefreshDisplayState();
}

void CEditComboBox::SetComboEditText(const std::u16string& text) {
  SetDlgItemTextW(dialog_, itemId_, text.c_str());
  const WORD end = WORD(std::min<size_t>(text.size(), 0xFFFF));
  SendDlgItemMessageW(dialog_, itemId_, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
}

std::u16string CEditComboBox::GetEditText() {
  const LRESULT length = SendDlgItemMessageW(dialog_, itemId_, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::u16string text(size_t(length) + 1, u'\0');
  const UINT got = GetDlgItemTextW(dialog_, itemId_, text.data(), int(text.size()));
  text.resize(got);
  return text;
}

bool CEditComboBox::ShouldCheckOnKillFocus(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND || HIWORD(record->wParam) != CBN_KILLFOCUS) return true;
  // A message box of the field's own takes the focus from it (with no
  // window focused while its owner is disabled): no second check.
  if (editFlags_ & (kMessageShown | kLeaving)) return false;
  HWND focus = GetFocus();
  // Returning here also keeps the loop below correct: GetDlgItem gives null for a button the
  // dialog lacks, and a null focus would match it.
  if (!focus) return true;
  for (int cancel : {IDCANCEL, 3110, 3033})
    if (focus == GetDlgItem(dialog_, cancel)) return false;
  return true;
}

void CEditComboBox::SubclassEditWindow() {
  // A second swap would store EditSubclassProc itself in previous_, and forwarding a message would
  // then call itself without end. Without an edit child previous_ stays null, so a later refresh
  // tries again.
  if (previous_ || !window_) return;
  HWND first = nullptr;
  EnumChildWindows(
      window_,
      [](HWND child, LPARAM out) -> BOOL {
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;  // the first child only
      },
      reinterpret_cast<LPARAM>(&first));
  if (!first) return;
  edit_ = first;
  // Set before the procedure is swapped, so the first message to reach EditSubclassProc finds its
  // object.
  SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previous_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CEditComboBox::EditSubclassProc)));
}

LRESULT CALLBACK CEditComboBox::EditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CEditComboBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  CMsgInfo record(message, wParam, lParam, self->window_);
  return GuardProcedure(message, [&] { return self->EditWindowProc(&record); });
}

LRESULT CEditComboBox::EditWindowProc(CMsgInfo* record) {
  // A nonzero answer means the key was used up, and the field's own procedure does not see it.
  if (const LRESULT handled = CHotKeyEvent(record, data_, this, edit_, dialog_).Execute()) return handled;
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, edit_, record->message, record->wParam, record->lParam);
}

LRESULT CEditComboBox_Favorite::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND) return 0;
  LRESULT answer = 0;
  switch (HIWORD(record->wParam)) {
    case CBN_EDITUPDATE:
      answer = OnEditUpdate(record) ? 1 : 0;
      selectionCommitted_ = false;
      return answer;
    case CBN_CLOSEUP:
      // The flag is cleared after the call because OnCloseUp reads it to tell a committed choice
      // from an edit.
      answer = OnCloseUp(record);
      selectionCommitted_ = false;
      return answer;
    case CBN_SELENDOK:
      answer = CommitSelection(record);
      selectionCommitted_ = true;
      return answer;
    case CBN_SELENDCANCEL:
      selectionCommitted_ = false;
      return 0;
    default: return CEditComboBox::OnCommand(record);
  }
}

LRESULT CEditComboBox_Favorite::OnCloseUp(CMsgInfo* record) {
  // A committed choice only needs showing; otherwise the field was edited.
  if (selectionCommitted_) return Refresh(record);
  return OnEditUpdate(record) ? 1 : 0;
}

size_t CEditComboBox_Favorite::CountedLength(const std::u16string& text) {
  if (IsPjlUtf8SupportedDm(data_)) return text.size();
  const UINT codePage = GetDeviceCodePage(data_->GetDeviceModelMgr());
  const int bytes = WideCharToMultiByte(codePage, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
  // Zero means an empty text or a failed conversion; the count of UTF-16 units stands in for it.
  return bytes > 0 ? size_t(bytes) : text.size();
}

bool CEditComboBox_Favorite::IsTextAccepted(const std::u16string& text) {
  if (!checker_ || !checker_->CheckText(text.c_str(), false)) return false;
  // Without the floor of 0, a negative maximum would become a huge size_t and let texts of
  // practically unlimited length through.
  return CountedLength(text) <= size_t(std::max(0, GetMaxLength()));
}

bool CEditComboBox_Favorite::IsValidName(const std::u16string& text, bool refuseBlank) {
  const int length = int(text.size());
  const bool accepted = IsTextAccepted(text);
  if (refuseBlank && IsWhiteSpaceText(text)) return false;
  // The minimum is compared in UTF-16 units, the maximum in these and, through IsTextAccepted, in
  // device bytes as well.
  return accepted && GetMinLength() <= length && length <= GetMaxLength();
}

void CEditComboBox_Favorite::SetupComboEditLimit(const std::string& feature) {
  SetTitleText();
  // This limit counts characters, not bytes. With a maximum of 16, ten two-byte characters can
  // still be typed, and IsTextAccepted refuses their 20 bytes.
  SendDlgItemMessageW(dialog_, itemId_, CB_LIMITTEXT, WPARAM(std::max(0, GetMaxLength())), 0);
  checker_ = std::make_unique<CCheckStringCode>(data_->GetDeviceModelMgr(), feature);
}

bool CEditComboBox_Favorite::IsTextWithinMaxLength(std::u16string* text) {
  return TruncateToDeviceLength(data_, text, size_t(std::max(0, GetMaxLength())));
}

}  // namespace Qvpf
