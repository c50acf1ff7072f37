#include "secure_print_boxes.h"

#include "constraint/message/numbered_more.h"
#include "description/text/text_helpers.h"
#include "description/textcheck/check_string_code.h"
#include "job_type_check.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

size_t MaxLength(CDspInfo* info) { return info ? size_t(std::max(0, info->GetMaxLength())) : 0; }

}  // namespace

HWND LayoutItemWindow(IDataMgr* data, HWND dialog, const char* item, const char* attribute) {
  std::u16string module;
  UINT id = 0;
  if (!data->GetResource(item, attribute, &module, &id)) return nullptr;
  return GetDlgItem(dialog, int(id));
}

namespace {

size_t CodePageLength(IDataMgr* data, const std::u16string& text) {
  if (text.empty()) return 0;
  const int bytes = WideCharToMultiByte(GetDeviceCodePage(data->GetDeviceModelMgr()), 0, text.data(),
                                        int(text.size()), nullptr, 0, nullptr, nullptr);
  return bytes > 0 ? size_t(bytes) : text.size();
}

}  // namespace

size_t DeviceTextLength(IDataMgr* data, const std::u16string& text) {
  return IsPjlUtf8SupportedDm(data) ? text.size() : CodePageLength(data, text);
}

size_t CEditBox_SecurePrintUserID::UserIdLength(const std::u16string& text) { return DeviceTextLength(data_, text); }

size_t CEditBox_PrivateMailboxUserID::UserIdLength(const std::u16string& text) { return CodePageLength(data_, text); }

bool CEditBox_PrivateMailboxUserID::CutUserId(std::u16string* text) {
  return TruncateToCodePageLength(*text, GetDeviceCodePage(data_->GetDeviceModelMgr()), MaxLength(info_.get()));
}

bool CEditBox_SecurePrintUserID::IsInRange(const std::u16string& text) {
  if (!info_) return false;
  const size_t units = UserIdLength(text);
  if (units > MaxLength(info_.get())) return false;
  // An empty user ID is allowed whatever the minimum: it clears the hold.
  if (units != 0 && int(text.size()) < info_->GetMinLength()) return false;
  if (IsWhiteSpaceText(text)) return false;
  return IsAllowedText(text);
}

LRESULT CEditBox_SecurePrintUserID::CommitText(CMsgInfo* record) {
  const LRESULT answer = CEditBoxMBCS_UserID::CommitText(record);
  HWND passcode = LayoutItemWindow(data_, dialog_, PasscodeItem(), "Resource");
  HWND label = LayoutItemWindow(data_, dialog_, PasscodeItem(), "Title");
  std::u16string text = GetText();
  if (CutUserId(&text)) SetText(text);
  const bool empty = text.empty();
  if (empty) {
    // Without a user ID no passcode is kept, even where no box shows it.
    data_->SetOptionW("SecurePrintPasscode", u"");
    if (passcode) SetWindowTextW(passcode, u"");
  }
  if (passcode && label) {
    EnableWindow(passcode, !empty);
    EnableWindow(label, !empty);
  }
  return answer;
}

LRESULT CEditBox_SecurePrintPasscode::CommitText(CMsgInfo* record) {
  std::u16string text = GetText();
  if (TruncateToCodePageLength(text, GetDeviceCodePage(data_->GetDeviceModelMgr()), MaxLength(info_.get())))
    SetText(text);
  return CEditBoxSBCS::CommitText(record);
}

bool CEditBox_SecurePrintPasscode::Validate() {
  if (!info_ || info_->GetDisplayState() != kDisplayNormal) return true;
  const std::u16string text = GetText();
  if (IsInRange(text) && int(text.size()) >= GetMinDigitPasscode(data_)) return true;
  return RefuseAndRestore();
}

void CEditBox_SecurePrintPasscode::ShowInvalidMessage() {
  CCstMessage_55(data_, StringModule(), dialog_).ShowWith(GetFeatureName().c_str(), GetMinDigitPasscode(data_));
}

LRESULT CEditBoxMBCS_DocName::CommitText(CMsgInfo* record) {
  std::u16string text = GetText();
  if (TruncateToLimit(&text)) SetText(text);
  return CEditBoxMBCS::CommitText(record);
}

void CEditBoxMBCS_DocName::ShowInvalidMessage() {
  std::string type;
  const std::string feature = GetFeatureName();
  if (FAILED(data_->GetOption("pfsst_DeviceType", &type)) || type != "MF")
    CCstMessage_54(data_, StringModule(), dialog_, feature).Show();
  else if (IsPjlUtf8SupportedDm(data_))
    CCstMessage_119_forRetrieveDocName(data_, StringModule(), dialog_, feature, name_).Show();
  else
    CCstMessage_24_forRetrieveDocName(data_, StringModule(), dialog_, feature, name_).Show();
}

}  // namespace Qvpf
