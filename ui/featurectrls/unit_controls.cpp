#include "unit_controls.h"

#include "default_command.h"
#include "dsp_dlg.h"
#include "description/query/feature_queries.h"
#include "velwin/dialog.h"
#include "velwin/window.h"

namespace Qvpf {

int CCstHandler_UnitsFollow::GetFeatureAction(const std::string& feature) {
  const int inner = GetInner()->GetFeatureAction(feature);
  std::string current;
  if (FAILED(data_->GetOption(governing_, &current))) return inner;
  return (current == trigger_) != other_ ? state_ : inner;
}

void InstallUnitsHandler(CCtrlBase* control, std::unique_ptr<CCstHandler_Override> handler,
                         std::unique_ptr<CCstHandler_Override>* slot) {
  IDataMgr* data = control->GetDataMgr();
  std::string feature;
  if (!data->GetFeature(control->GetName(), &feature)) feature.clear();
  // The old display info points at the old handler: it goes first.
  control->SetDspInfo(CreateDspInfo(data, feature, handler.get()));
  *slot = std::move(handler);
}

int CButton_PrintPosition_Default::RestoreDefault() {
  // A document sheet's page: the print position is a document setting.
  return CUICmd_Default_PrintPosition(data_, 1, 0, GetPageLayoutName()).Execute();
}

void CEditBox_MailBoxNumber::SetText(const std::u16string& text) { CEditBox_Value::SetText(text == u"0" ? u"" : text); }

bool CEditBox_MailBoxNumber::IsValidText(const std::u16string& text) {
  if (text.empty()) return true;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return CEditBox_Value::IsValidText(text);
}

LRESULT CEditBox_MailBoxNumber::CommitValue(CMsgInfo* record) {
  if (!info_ || !GetText().empty()) return CEditBox_Value::CommitValue(record);
  info_->SetValue(0);
  SetValueText(0);
  info_->Commit();
  if (record) record->PostRefreshRequest();
  return 1;
}

bool CEditBox_MailBoxNumber::Validate() {
  if (!info_ || !GetText().empty()) return CEditBox_Value::Validate();
  const DisplayState state = info_->GetDisplayState();
  if (state != kDisplayNormal && state != kDisplayDisabled && state != kDisplayHidden) return true;
  info_->SetValue(0);
  info_->Commit();
  return true;
}

LRESULT CEditBox_EmailAddress::CommitText(CMsgInfo* record) {
  const LRESULT answer = CEditBoxSBCS::CommitText(record);
  std::u16string module;
  UINT id = 0;
  if (data_->GetResource("BTN_D027_OK", "Resource", &module, &id))
    if (HWND ok = GetDlgItem(dialog_, int(id))) EnableWindow(ok, GetWindowTextLengthW(window_) > 0);
  return answer;
}

bool CEditBox_EmailAddress::ValidateOnApply() {
  if (HWND cancel = GetDlgItem(dialog_, kDialogCancelItem)) SetFocus(cancel);
  return true;
}

bool CEditBox_EmailAddress::IsCancelInProgress() {
  HWND focus = GetFocus();
  if (focus && focus == GetDlgItem(dialog_, kDialogCancelItem)) return true;
  return CEditBoxSBCS::IsCancelInProgress();
}

int CCstHandler_EmailAddressOk::GetFeatureAction(const std::string& feature) {
  std::u16string address;
  if (FAILED(data_->GetOptionW("EMailAddress", &address)) || address.empty()) return kCstDimout;
  return GetInner()->GetFeatureAction(feature);
}

}  // namespace Qvpf
