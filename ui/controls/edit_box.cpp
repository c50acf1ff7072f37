// The plain edit box: limits, the text on every keystroke, the check and
// write on leaving the field, and when a rejected text is not reported.
#include "edit_box.h"

#include <cwctype>

#include "hot_key_event.h"
#include "procedure_guard.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {

CEditBox::~CEditBox() {
  if (previous_ && window_ && IsWindow(window_))
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
}

LRESULT CEditBox::OnActivate(CMsgInfo* record) {
  leaving_ = false;
  return Refresh(record);
}

LRESULT CEditBox::Refresh(CMsgInfo* record) {
  const LRESULT answer = CCtrlBase::Refresh(record);
  SubclassEditWindow();
  return answer;
}

LRESULT CEditBox::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND) return 0;
  switch (HIWORD(record->wParam)) {
    case EN_KILLFOCUS: return CommitValue(record);
    case EN_UPDATE: return CommitText(record);
    default: return 0;
  }
}

void CEditBox::UpdateTitle() {
  SetTitleText();
  if (info_) SendMessageW(window_, EM_LIMITTEXT, WPARAM(info_->GetMaxLength()), 0);
  checker_ = std::make_unique<CCheckStringCode>(data_->GetDeviceModelMgr(), GetFeatureName());
}

void CEditBox::UpdateValue() {
  if (info_) SetWindowTextW(window_, info_->GetText().c_str());
  RefreshDisplayState();
}

LRESULT CEditBox::CommitText(CMsgInfo*) {
  const std::u16string text = GetText();
  if (info_ && text != info_->GetText()) info_->SetText(text);
  return 1;
}

LRESULT CEditBox::CommitValue(CMsgInfo* record) {
  if (!info_) return 1;
  const std::u16string held = info_->GetText();
  if (!IsInRange(held)) {
    // Back to the text before the last edit; its EN_UPDATE brings the
    // display info back too.
    SendDlgItemMessageW(dialog_, itemId_, EM_UNDO, 0, 0);
    const WPARAM end = info_->GetText().size();
    SendDlgItemMessageW(dialog_, itemId_, EM_SETSEL, end, LPARAM(end));
  } else if (info_->Commit() && record) {
    record->PostRefreshRequest();
  }
  SendDlgItemMessageW(dialog_, itemId_, EM_EMPTYUNDOBUFFER, 0, 0);
  return 1;
}

bool CEditBox::IsInRange(const std::u16string& text) {
  if (!info_) return false;
  const int length = int(text.size());
  return length >= info_->GetMinLength() && length <= info_->GetMaxLength() && IsAllowedText(text);
}

int CEditBox::GetUnitKind() {
  std::string units;
  if (FAILED(data_->GetOption("Units", &units))) return 0;
  return units == "Inches" ? 1 : units == "Point" ? 2 : 0;
}

std::u16string CEditBox::GetText() {
  WCHAR text[1024] = {};
  GetDlgItemTextW(dialog_, itemId_, text, 1024);
  return text;
}

void CEditBox::SetText(const std::u16string& text) {
  SetDlgItemTextW(dialog_, itemId_, text.c_str());
  SendDlgItemMessageW(dialog_, itemId_, EM_SETSEL, text.size(), LPARAM(text.size()));
}

bool CEditBox::ShouldReportInvalid(CMsgInfo* record) {
  if (!record) return false;
  if (record->message != WM_COMMAND || HIWORD(record->wParam) != EN_KILLFOCUS) return true;
  return !checking_ && !leaving_ && !IsCancelInProgress() && !IsFocusOnRelatedControl(record);
}

bool CEditBox::IsCancelInProgress() {
  HWND focus = GetFocus();
  if (focus && (focus == GetDlgItem(dialog_, IDCANCEL) || focus == GetDlgItem(dialog_, 3110) ||
                focus == GetDlgItem(dialog_, 3033))) {
    std::string down;
    if (SUCCEEDED(data_->GetOption("IsDefultCancelBtnDown", &down)) && down == "True") {
      PostMessageW(focus, UIM_DEFERVALIDATION, 0, LPARAM(itemId_));
      return true;
    }
  }
  HWND parent = GetParent(dialog_);
  return focus && parent && focus == GetDlgItem(parent, IDCANCEL);
}

bool CEditBox::IsFocusOnRelatedControl(CMsgInfo* record) {
  std::string related;
  data_->GetLayoutAttrID(&related, "*RelatedCtrlID:", name_);
  if (related.empty()) return false;
  std::u16string module;
  UINT id = 0;
  if (!data_->GetResource(related, "Resource", &module, &id) || id == 0) return false;
  HWND focus = GetFocus();
  if (!focus || focus != GetDlgItem(dialog_, int(id))) return false;
  record->PostRefreshRequest();
  return true;
}

void CEditBox::SubclassEditWindow() {
  if (previous_ || !window_) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previous_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CEditBox::EditBoxSubclassProc)));
}

LRESULT CALLBACK CEditBox::EditBoxSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CEditBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  CMsgInfo record(message, wParam, lParam, self->dialog_);
  return GuardProcedure(message, [&] { return self->OnSubclassedMessage(&record); });
}

LRESULT CEditBox::OnSubclassedMessage(CMsgInfo* record) {
  if (CHotKeyEvent(record, data_, this, window_, dialog_).Execute()) return 0;
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, window_, record->message, record->wParam, record->lParam);
}

bool IsWhiteSpaceText(const std::u16string& text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (!std::iswspace(wint_t(c))) return false;
  return true;
}

std::u16string ConvertLfToCrLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

}  // namespace Qvpf
