/*
 * Adds the basic tab's special rules on top of the generic controls, which still do the ordinary
 * work. Each override tests its own case first or last and passes the rest to its base class. The
 * zoom box commits through the base and then checks the stored value against the poster rules. The
 * job type and copies controls guard one rule from both sides: a sample print and a single copy
 * may not be chosen together. They read each other's choice from the shared option data, not from
 * the other control.
 */
#include "description/query/feature_queries.h"

#include "constraint/message/numbered.h"
#include "description/query/feature_queries.h"
#include "poster_checker.h"
#include "velwin/controls.h"
#include "velwin/mul_div.h"
#include "velwin/dialog.h"
#include "velwin/utf.h"

namespace Qvpf {

LRESULT CCheckBox_ApplicationZoom::OnCommand(CMsgInfo* record) {
  const LRESULT answer = CCheckBox::OnCommand(record);
  if (IsDlgButtonChecked(dialog_, itemId_) != BST_CHECKED) return answer;
  std::u16string module;
  UINT id = 0;
  if (data_->GetResource("EDT_T013_SpecifyZoomValue", "Resource", &module, &id))
    if (HWND value = GetDlgItem(dialog_, int(id))) SetFocus(value);
  // The reset goes to the option and does not depend on the value item being found above.
  data_->SetOption("SpecifyZoomValue", "100");
  return answer;
}

void CEditBox_ApplicationZoom::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  // The value is the driver's own zoom only while the page is printed
  // whole: with pages laid out or a poster it cannot be typed.
  const bool off = IsFeatureCurrentOption(data_, "ApplicationZoom", "Off");
  const bool plain = IsOnePageASheet(data_) && IsFeatureCurrentOption(data_, "PageLayout", "None");
  const bool readOnly = off && (plain || IsFeatureCurrentOption(data_, "PageLayout", "Poster"));
  // Sent on each call, in both directions, so a box locked earlier opens again when the options
  // change.
  SendMessageW(window_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  CEditBox_Value::ApplyChangeFlags(flags, indexChanged);
}

bool CEditBox_ApplicationZoom::IsValidText(const std::u16string& text) {
  // With the application zoom off no text is refused here, so CommitValue relies on ReadInteger to
  // tell whether a number was typed.
  if (IsFeatureCurrentOption(data_, "ApplicationZoom", "Off")) return true;
  return CEditBox_Value::IsValidText(text);
}

LRESULT CEditBox_ApplicationZoom::CommitValue(CMsgInfo* record) {
  const std::u16string typed = GetText();
  int value = 0;
  // The base commit stores a text it takes and reports one it refuses.
  const bool taken = info_ && IsValidText(typed) && ReadInteger(typed, &value);
  const LRESULT answer = CEditBox_Value::CommitValue(record);
  // A set checking_ means this commit comes from within a running check, so it ends here, as it
  // does for a refused text or during a cancel.
  if (!taken || !record || checking_ || IsCancelInProgress()) return answer;
  std::string stored;
  // The poster check works on the option as stored by the base commit, not on the typed text.
  if (FAILED(data_->GetOption("SpecifyZoomValue", &stored))) return answer;
  // The warning box takes the focus; its loss must not commit again.
  checking_ = true;
  CCstPosterChecker checker(data_, window_);
  if (checker.Setup("SpecifyZoomValue", stored)) checker.CheckAndNotify("SpecifyZoomValue", stored);
  checking_ = false;
  return answer;
}

LRESULT CComboBox_JobType::CommitSelection(CMsgInfo* record) {
  // With nothing selected the answer is CB_ERR, which is -1, and the base class handles the
  // commit.
  const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
  if (sel >= 0 && info_) {
    // A list position need not equal the option's index, so it is translated before the keyword is
    // looked up.
    const unsigned index = info_->ListIndexToOptionIndex(unsigned(sel));
    if (index < info_->GetOptionCount() && info_->GetOptionKeyword(index) == "SamplePrint" &&
        IsFeatureCurrentOption(data_, "Copies", "1")) {
      // A sample print is one copy before the rest: one copy is nothing
      // to sample. The refresh shows the stored job type again.
      info_->SetCurrentIndex(index);
      std::u16string strings;
      data_->GetDefaultResourceDlls("String", &strings);
      CCstMessage_106(data_, strings, dialog_).Show();
      if (record) record->PostRefreshRequest();
      return 1;
    }
  }
  return CComboBox::CommitSelection(record);
}

// Shared by the spin step and the typed text, so both ways to a single copy give the same message.
void CSpinEditBox_Copies::ShowSamplePrintConflict() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_07(data_, strings, dialog_).ShowConflicts("Copies", "1", {{"JobType", "SamplePrint"}});
}

LRESULT CSpinEditBox_Copies::OnDeltaPos(CMsgInfo* record) {
  auto* step = record ? reinterpret_cast<NMUPDOWN*>(record->lParam) : nullptr;
  if (!info_ || !step || !IsSamplePrint()) return CSpinEditBox::OnDeltaPos(record);
  // The position the step starts from is the typed value, else the stored.
  int position = 0;
  const std::u16string text = GetText();
  // The check is named by class to bypass this class's own IsValidText, which refuses 1 for a
  // sample print. A typed 1 stepped up by one thus starts from 1, reaches 2 and is let through.
  if (!CEditBox_Value::IsValidText(text) || !ReadInteger(text, &position)) position = info_->GetValue();
  // From 3 a step of -1 gives 2 and passes; from 2 it gives 1 and is refused. The 64-bit sum
  // cannot overflow at the ends of int.
  if (int64_t(position) + step->iDelta >= 2) return CSpinEditBox::OnDeltaPos(record);
  // A typed number below two is replaced by the stored one before the message appears.
  if (position < 2) SetValueText(ToShownValue(info_->GetValue()));
  ShowSamplePrintConflict();
  record->PostRefreshRequest();
  // A nonzero answer to an up-down's step notification keeps its position unchanged.
  return 1;
}

bool CSpinEditBox_Copies_Marlo::Initialize(CToolTip* tooltip) {
  if (window_) {
    HDC dc = GetDC(window_);
    // A fresh device context holds the system font, so the field's own font must be selected
    // before measuring. The old one goes back before the release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window_, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int line = MulDiv(tm.tmHeight, GetDeviceCaps(dc, LOGPIXELSY), 96);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    RECT r{};
    GetClientRect(window_, &r);
    // An odd remainder is rounded up and taken off both ends: a field 31 high with a line of 16
    // gives 7.5 + 0.5 = 8 above and below.
    const int inset = int((r.bottom - r.top - line) * 0.5 + 0.5);
    r.top += inset;
    r.bottom -= inset;
    // Multi-line edit fields alone obey this message, and it does not redraw the field.
    SendMessageW(window_, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  }
  return CSpinEditBox_Copies::Initialize(tooltip);
}

bool CSpinEditBox_Copies::IsValidText(const std::u16string& text) {
  if (text == u"1" && IsSamplePrint()) return false;
  return CSpinEditBox::IsValidText(text);
}

void CSpinEditBox_Copies::ShowInvalidMessage() {
  // The condition must match the one in IsValidText, or a 1 refused for the sample print would get
  // the generic message.
  if (GetText() == u"1" && IsSamplePrint()) {
    ShowSamplePrintConflict();
    return;
  }
  CSpinEditBox::ShowInvalidMessage();
}

}  // namespace Qvpf
