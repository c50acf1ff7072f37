#include "feature_buttons.h"

#include <vector>

#include "dsp_creator.h"
#include "dsp_dlg.h"
#include "fax/fax_handler_proxy.h"
#include "job_type_check.h"
#include "module_state.h"
#include "ui_command.h"

namespace Qvpf {

CButton_FaxExeTool::CButton_FaxExeTool(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                       std::string page)
    : CButton_DOT(context, data, dialog, std::move(name), std::move(page)),
      fax_(std::make_unique<CSvFaxHandlerProxy>(context, data, velui::g_module)) {}

CButton_FaxExeTool::~CButton_FaxExeTool() = default;

LRESULT CButton_FaxExeTool::OnCommand(CMsgInfo* record) {
  // Without the library nothing opens and nothing is said; the answer
  // does not change what the button does next.
  fax_->OpenPhonebook(dialog_);
  return CButton_DOT::OnCommand(record);
}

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
