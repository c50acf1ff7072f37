/*
 * Cuts account texts to what the device accepts and decides which texts a box may keep. A change
 * travels from the window into the display info, is cut there by the info's maximum length, and
 * goes back to the window only when the two differ. What the limit counts depends on the device:
 * UTF-8 bytes or bytes of a code page. The billing ID also switches its password box on and off,
 * and the billing password's check in turn looks at whether an ID is present.
 */
#include "job_owner_boxes.h"

#include <algorithm>

#include "constraint/message/numbered_more.h"
#include "description/query/feature_queries.h"
#include "description/system/platform_queries.h"
#include "description/text/text_helpers.h"
#include "job_type_check.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "secure_print_boxes.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

constexpr UINT kLoginNameFallback = 13076;

// Without display info, or with a negative maximum, the limit is 0, so the conversion to size_t
// cannot wrap to a huge number.
size_t MaxLength(CDspInfo* info) { return info ? size_t(std::max(0, info->GetMaxLength())) : 0; }

bool IsSelvorDevice(IDataMgr* data) { return IsFeatureCurrentOption(data, "pfsst_DevicePF", "Selvor"); }

// The owner rule: never only blanks; the box's character rules decide the
// rest (the cut and the edit limit hold the length).
bool IsOwnerText(const std::u16string& text, bool allowed) { return allowed && !IsWhiteSpaceText(text); }

}  // namespace

bool CutJobOwnerText(IDataMgr* data, std::u16string* text, size_t limit, bool selvor) {
  // The selvor flag is tested first, so such a device gets the UTF-8 byte count whatever its PJL
  // setting says. With a limit of 60, forty characters of three bytes each are cut to 20.
  if (selvor) return TruncateToCodePageLength(*text, CP_UTF8, limit);
  if (!IsPjlUtf8SupportedDm(data))
    return TruncateToCodePageLength(*text, GetDeviceCodePage(data->GetDeviceModelMgr()), limit);
  // The device counts UTF-8 bytes and characters: both must fit.
  bool cut = TruncateToCodePageLength(*text, CP_UTF8, limit);
  if (text->size() > limit) cut = TruncateAtCharBoundary(*text, limit, true) || cut;
  return cut;
}

std::u16string GetDefaultJobOwnerName(IDataMgr* data, size_t limit) {
  std::u16string name;
  // An empty login name is treated like one that cannot be read.
  if (!GetCurrentUserName(name) || name.empty()) {
    name.clear();
    data->GetDescriptionResourceString(kLoginNameFallback, &name);
    return name;
  }
  if (IsPjlUtf8SupportedDm(data)) {
    if (name.size() > limit) TruncateAtCharBoundary(name, limit, true);
  } else {
    // Whole characters of the ANSI code page, a double-byte one never split.
    TruncateToCodePageLength(name, CP_ACP, limit);
  }
  return name;
}

bool CEditBox_JobOwnerName::TruncateToLimit(std::u16string* text) {
  return CutJobOwnerText(data_, text, MaxLength(info_.get()), false);
}

void CEditBox_JobOwnerName::UpdateOwnerText() {
  if (!info_) return;
  std::u16string text = GetText();
  info_->SetText(text);
  if (IsSelvorDevice(data_))
    CutJobOwnerText(data_, &text, MaxLength(info_.get()), true);
  else
    TruncateToLimit(&text);
  // The window is rewritten only when the cut text differs from what the display info holds, so a
  // text that fits keeps the user's caret. A rewrite selects the whole text.
  if (text != info_->GetText()) {
    info_->SetText(text);
    SetWindowTextW(window_, text.c_str());
    SendMessageW(window_, EM_SETSEL, 0, -1);
  }
}

LRESULT CEditBox_JobOwnerName::CommitText(CMsgInfo*) {
  UpdateOwnerText();
  return 1;
}

bool CEditBox_JobOwnerName::IsInRange(const std::u16string& text) {
  return IsOwnerText(text, CheckCharacters(text, false));
}

void CEditBox_JobOwnerName::ShowInvalidMessage() {
  const std::string feature = GetFeatureName();
  std::vector<std::string> ranges;
  // The message depends on whether the feature declares a Unicode range; a failed read and an
  // empty list both lead to the second one.
  if (SUCCEEDED(data_->GetFeatureAttribute(feature, "*MinMaxUnicode:", &ranges)) && !ranges.empty())
    CCstMessage_54(data_, StringModule(), dialog_, feature).Show();
  else
    CCstMessage_X24(data_, StringModule(), dialog_, feature).Show();
}

void CEditBox_JobOwnerName_Init::UpdateTitle() {
  CEditBox_JobOwnerName::UpdateTitle();
  // Refresh shows this cached name, so UpdateTitle has to run before a login name can appear in
  // the box.
  loginName_ = GetDefaultJobOwnerName(data_, MaxLength(info_.get()));
  std::u16string stored;
  if (SUCCEEDED(data_->GetOptionW(GetFeatureName(), &stored))) lastAccepted_ = stored;
}

LRESULT CEditBox_JobOwnerName_Init::Refresh(CMsgInfo* record) {
  // The base refresh runs first, so the login name written below is what stays in the box.
  const LRESULT answer = CEditBox_JobOwnerName::Refresh(record);
  const bool login = ShowsLoginName();
  if (login && info_) {
    info_->SetText(loginName_);
    SetWindowTextW(window_, loginName_.c_str());
  }
  // Sent with either value on each refresh, so the box becomes editable again once its feature is
  // no longer "JobOwnerName_LoginName".
  SendMessageW(window_, EM_SETREADONLY, login ? TRUE : FALSE, 0);
  return answer;
}

bool CEditBox_JobOwnerName_Init::Validate() {
  // The login name is shown, never typed: nothing to check.
  if (ShowsLoginName()) return true;
  return CEditBox_JobOwnerName::Validate();
}

bool CEditBox_JobOwnerNamePassword::IsInRange(const std::u16string& text) {
  // Characters are checked before the length. With limits of 4 and 8, an empty text passes, three
  // characters fail and eight pass.
  if (!CheckCharacters(text, false)) return false;
  if (text.empty()) return true;
  if (!info_) return false;
  const int length = int(text.size());
  return length >= info_->GetMinLength() && length <= info_->GetMaxLength();
}

bool CEditBox_BillingID::IsInRange(const std::u16string& text) {
  return IsOwnerText(text, CheckCharacters(text, false));
}

std::u16string CEditBox_BillingID::UpdateBillingText() {
  std::u16string text = GetText();
  if (!text.empty() && info_) {
    info_->SetText(text);
    TruncateToLimit(&text);
  }
  // An emptied box skips the cut above but still gets here, so an old ID held by the display info
  // is replaced by the empty text.
  if (info_ && info_->GetText() != text) {
    info_->SetText(text);
    SetText(text);
  }
  return text;
}

bool CEditBox_BillingID::FreePasswordBox(const char* passwordItem, bool hasId, bool* wasEnabled) {
  HWND password = LayoutItemWindow(data_, dialog_, passwordItem, "Resource");
  HWND label = LayoutItemWindow(data_, dialog_, passwordItem, "Title");
  *wasEnabled = false;
  // The box and its label are switched together or not at all; if either is missing, the call
  // reports no change and wasEnabled stays false.
  if (!password || !label) return false;
  *wasEnabled = IsWindowEnabled(password);
  EnableWindow(password, hasId);
  EnableWindow(label, hasId);
  // An enabled box with hasId false reports a change, an enabled box with hasId true does not.
  return *wasEnabled != hasId;
}

LRESULT CEditBox_BillingID::CommitText(CMsgInfo* record) {
  const std::u16string text = UpdateBillingText();
  bool wasEnabled = false;
  FreePasswordBox("EDT_D001_BillingIDPassword", !text.empty(), &wasEnabled);
  // The first character only frees the password box; from then on each
  // change is stored at once.
  if (wasEnabled && info_ && IsInRange(text) && info_->Commit() && record) record->PostRefreshRequest();
  return 1;
}

bool CEditBox_BillingIDPassword::Validate() {
  // Only a box in the normal display state is checked; in another state its password cannot hold
  // up the dialog.
  if (!info_ || info_->GetDisplayState() != kDisplayNormal) return true;
  // Without a billing ID its password is not asked for, so its length does
  // not matter.
  for (const char* idItem : {"EDT_D001_BillingID", "EDT_D030_BillingID_Popup"})
    if (HWND id = LayoutItemWindow(data_, dialog_, idItem, "Resource"); id && GetWindowTextLengthW(id) == 0)
      return true;
  // The length is taken from the stored setting, not from the window, so typed text counts only
  // once it has been stored. An unreadable setting counts as length 0.
  std::u16string stored;
  if (FAILED(data_->GetOptionW(GetFeatureName(), &stored))) stored.clear();
  const int minimum = GetMinDigitPasscode(data_);
  if (int(stored.size()) >= minimum) return true;
  CCstMessage_55(data_, StringModule(), dialog_).ShowWith(GetFeatureName().c_str(), minimum);
  SetFocus(window_);
  // The last accepted text replaces the rejected one, and the focus stays on the box for another
  // try.
  SetText(lastAccepted_);
  return false;
}

}  // namespace Qvpf
