#include "feature_buttons.h"

#include <vector>

#include "dsp_creator.h"
#include "dsp_dlg.h"
#include "job_type_check.h"
#include "ui_command.h"

namespace Qvpf {

void CButton_JobType::OpenDialog(const std::string& name) {
  CDspCreator creator;
  std::unique_ptr<CDspBase> host = creator.CreateDialog(context_, data_, context_ && context_->Permission(), name);
  auto* dialog = dynamic_cast<CDspDlg*>(host.get());
  if (!dialog) return;
  dialog->SetParentWindow(dialog_);
  std::vector<std::string> action;
  if (FAILED(data_->GetFeatureAttribute(GetFeatureName(), "*Action:", &action))) return;
  // Never a property sheet: both commands restore every setting on Cancel.
  if (IsHeldJobTypeAtDefault(data_))
    CUICmd_OpenDlg_JobType(dialog, data_).Execute();
  else
    CUICmd_OpenDlg(dialog, data_).Execute();
}

}  // namespace Qvpf
