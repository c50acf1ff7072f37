// The settings snapshot and the open-dialog commands.
#include "ui_command.h"

#include <functional>

#include "storage/settings/printer_driver_settings.h"
#include "velwin/dialog.h"

namespace Qvpf {

int CUICmd_SettingsBackup::Execute() {
  FitsMaxPath(u"UICommand:CUICmd_SettingsBackup::Execute entry.\n");
  snapshot_ = data_->TakeSnapshot();
  return 1;
}

int CUICmd_SettingsBackup::Restore() {
  if (snapshot_) data_->RestoreSnapshot(*snapshot_);
  return 1;
}

namespace {

// Snapshot, open, and on cancel the snapshot back before `afterCancel`.
int OpenGuarded(CUICmd_SettingsBackup* backup, CDspDlg* dialog, bool trace, const std::function<void()>& afterCancel) {
  backup->Execute();
  const INT_PTR result = dialog->Open();
  if (result == IDCANCEL) {
    if (trace) FitsMaxPath(u"UICommand:m_pDlg->Open() returned IDCANCEL.\n");
    backup->Restore();
    if (afterCancel) afterCancel();
  } else if (trace) {
    FitsMaxPath(u"UICommand:m_pDlg->Open() returned IDOK.\n");
  }
  backup->Release();
  return int(result);
}

}  // namespace

int CUICmd_OpenDlg::Execute() { return Run(true); }

int CUICmd_OpenDlg::Run(bool trace) {
  if (trace) FitsMaxPath(u"UICommand:CUICmd_OpenDialog::Execute entry.\n");
  if (!m_pDlg) return 0;
  return OpenGuarded(&backup_, m_pDlg, trace, [this] { AfterCancel(); });
}

void CUICmd_OpenDlg_CustomPaperSize::AfterCancel() {
  std::string orientation, option;
  data_->GetOption("BypassFeedOrientation", &orientation);
  ICstHandler* handler = data_->GetCstHandler();
  if (SUCCEEDED(data_->GetOption("PaperSize", &option))) data_->ApplyOptionFor("PaperSize", option, handler, control_);
  data_->ApplyOptionFor("IsCustomDlgReadyToClose", "True", handler, control_);
  data_->SetOption("IsCustomDlgReadyToClose", "False");
  if (SUCCEEDED(data_->GetOption("OutputPaperSize", &option)))
    data_->ApplyOptionFor("OutputPaperSize", option, handler, control_);
  data_->SetOption("BypassFeedOrientation", orientation);
}

void CUICmd_OpenDlg_SwitchOffWhenEmpty::AfterCancel() {
  std::u16string text;
  if (SUCCEEDED(data_->GetOptionW(text_, &text)) && !text.empty()) return;
  ICstHandler* rules = data_->GetCstHandler();
  CFinalSolutionsInfo solutions;
  if (!rules || !rules->ChangeOption(0, 0, feature_, "Off", &solutions)) return;
  for (const auto& record : solutions.GetSolutions()) data_->SetOption(record->feature, record->option);
}

int CUICmd_OpenPropSheet::Execute() {
  FitsMaxPath(u"UICommand:CUICmd_OpenPropSheet::Execute entry.\n");
  if (!m_pDlg) return 0;
  std::vector<std::string> action;
  if (SUCCEEDED(data_->GetFeatureAttribute(feature_, "*Action:", &action)) && action.size() == 3)
    m_pDlg->SetStartPage(action[2]);
  return OpenGuarded(&backup_, m_pDlg, true, nullptr);
}

}  // namespace Qvpf
