/*
 * Decides when the form pages' text boxes accept, store or shorten what is typed. The name boxes
 * share one refusal message, while the folder box cuts its text in place.
 */
#include "form_name_boxes.h"

#include "button.h"
#include "constraint/message/numbered_more.h"
#include "description/text/text_helpers.h"
#include "description/textcheck/check_string_code.h"
#include "msg_info.h"
#include "velwin/controls.h"
#include "velwin/text.h"

namespace Qvpf {

void ShowFormNameRefused(IDataMgr* data, HWND owner, const std::string& feature) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  CCstMessage_41(data, strings, owner, feature).Show();
}

bool CEditBox_FormName::IsInRange(const std::u16string& text) { return text.empty() || CEditBoxSBCS::IsInRange(text); }

void CEditBox_FormName::ShowInvalidMessage() { ShowFormNameRefused(data_, dialog_, GetFeatureName()); }

LRESULT CEditBox_FormOverlayName::CommitValue(CMsgInfo* record) {
  if (!info_) return 1;
  info_->SetText(GetText());
  // The refresh is requested only when the commit reports success.
  if (info_->Commit() && record) record->PostRefreshRequest();
  return 1;
}

LRESULT CEditBox_FormOverlayName::OnSubclassedMessage(CMsgInfo* record) {
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, window_, record->message, record->wParam, record->lParam);
}

void CEditBox_FormOverlayName::ShowInvalidMessage() { ShowFormNameRefused(data_, dialog_, GetFeatureName()); }

LRESULT CEditBox_FormFolder::CommitText(CMsgInfo*) {
  if (!info_) return 1;
  std::u16string text = GetText();
  const UINT codePage = IsPjlUtf8SupportedDm(data_) ? CP_UTF8 : GetDeviceCodePage(data_->GetDeviceModelMgr());
  // A negative maximum is raised to 0 first, as the cast to size_t would turn it into a huge
  // limit.
  if (TruncateToCodePageLength(text, codePage, size_t(std::max(0, info_->GetMaxLength())))) {
    SetWindowTextW(window_, text.c_str());
    const WPARAM end = text.size();
    // Replacing the text moves the caret to the start, so it is put back at the end for typing to
    // go on.
    SendMessageW(window_, EM_SETSEL, end, LPARAM(end));
  }
  // On other devices this method cuts the text but does not store it.
  if (IsFeatureOptionEqual(data_, "pfsst_DevicePF", "Selvor")) info_->SetText(text);
  return 1;
}

}  // namespace Qvpf
