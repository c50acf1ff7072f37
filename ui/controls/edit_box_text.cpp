// The single- and multi-byte text fields: character rules, the last
// accepted text and the messages of a refused one.
#include "edit_box_text.h"

#include "constraint/message/numbered_more.h"
#include "description/text/text_helpers.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {

bool CEditBoxTextBase::CheckCharacters(const std::u16string& text, bool singleByteOnly) {
  return checker_ && checker_->CheckText(text.c_str(), singleByteOnly);
}

std::u16string CEditBoxTextBase::StringModule() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  return strings;
}

LRESULT CEditBoxTextBase::OnActivate(CMsgInfo* record) {
  const LRESULT answer = CEditBox::OnActivate(record);
  std::u16string text;
  if (SUCCEEDED(data_->GetOptionW(GetFeatureName(), &text))) lastAccepted_ = text;
  return answer;
}

LRESULT CEditBoxTextBase::CommitValue(CMsgInfo* record) {
  if (!info_ || !ShouldReportInvalid(record)) return 1;
  const std::u16string text = GetText();
  if (IsInRange(text)) {
    lastAccepted_ = text;
    info_->SetText(text);
    info_->Commit();
    record->PostRefreshRequest();
  } else {
    ShowInvalidMessage();
    SetWindowTextW(window_, lastAccepted_.c_str());
    SetFocus(window_);
  }
  return 1;
}

bool CEditBoxTextBase::Validate() {
  // A disabled, hidden or otherwise constrained field is not checked.
  if (!info_ || info_->GetDisplayState() != kDisplayNormal) return true;
  if (IsInRange(GetText())) return true;
  return RefuseAndRestore();
}

bool CEditBoxTextBase::RefuseAndRestore() {
  checking_ = true;
  ShowInvalidMessage();
  SetFocus(window_);
  SetText(lastAccepted_);
  checking_ = false;
  return false;
}

void CEditBoxSBCS::ShowInvalidMessage() { CCstMessage_54(data_, StringModule(), dialog_, GetFeatureName()).Show(); }

namespace {

bool HasUnicodeRanges(IDataMgr* data, const std::string& feature) {
  std::vector<std::string> ranges;
  return SUCCEEDED(data->GetFeatureAttribute(feature, "*MinMaxUnicode:", &ranges)) && !ranges.empty();
}

}  // namespace

void CEditBoxMBCS::ShowInvalidMessage() {
  const std::string feature = GetFeatureName();
  if (!IsPjlUtf8SupportedDm(data_))
    CCstMessage_24(data_, StringModule(), dialog_, feature).Show();  // its limit in double-byte characters
  else if (HasUnicodeRanges(data_, feature))
    CCstMessage_54(data_, StringModule(), dialog_, feature).Show();
  else
    CCstMessage_119(data_, StringModule(), dialog_, feature).Show();
}

bool TruncateToDeviceLength(IDataMgr* data, std::u16string* text, size_t limit) {
  if (IsPjlUtf8SupportedDm(data)) return text->size() > limit && TruncateAtCharBoundary(*text, limit, true);
  return TruncateToCodePageLength(*text, GetDeviceCodePage(data->GetDeviceModelMgr()), limit);
}

bool CEditBoxMBCS::TruncateToLimit(std::u16string* text) {
  return TruncateToDeviceLength(data_, text, info_ ? size_t(std::max(0, info_->GetMaxLength())) : 0);
}

void CEditBoxMBCS_UserID::ShowInvalidMessage() {
  std::string type;
  const std::string feature = GetFeatureName();
  if (FAILED(data_->GetOption("pfsst_DeviceType", &type)) || type != "MF")
    CCstMessage_54(data_, StringModule(), dialog_, feature).Show();
  else if (IsPjlUtf8SupportedDm(data_))
    CCstMessage_119(data_, StringModule(), dialog_, feature).Show();
  else
    CCstMessage_24(data_, StringModule(), dialog_, feature).Show();
}

}  // namespace Qvpf
