// The device-model manager before a job: the output bin the finishing needs,
// valid perfect-binding sizes and the rules of "Printing:START", and the
// constraint states the user interface asks of the manager's own handler.
#include <memory>
#include <utility>

#include "constraint/handler/cst_handler.h"
#include "constraint/outputbin/cst_handler_output_bin.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/forms/form.h"
#include "description/layout/layout_handler.h"
#include "description/query/feature_queries.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/manager/device_model_mgr.h"
#include "model/query/option_checks.h"
#include "storage/settings/operation_kind.h"

namespace Qvpf {
namespace {

// The perfect-binding sizes hold when each is in its list and none is
// forbidden, the first forbidden one deciding.
bool PerfectBindingNeedsRepair(IDataMgr* data) {
  static constexpr const char* kSizes[] = {"FinishingSize", "BodyPaperSize", "CoverPaperSize"};
  for (const char* size : kSizes)
    if (!IsCurrentOptionListed(data, size)) return true;
  // Forbidden marks are looked at after all three sizes have been found listed. With "Postcard" as
  // an unlisted cover size, the first loop answers true and this one does not run.
  for (const char* size : kSizes)
    if (IsCurrentOptionForbidden(data, size)) return true;
  return false;
}

}  // namespace

// Makes the handler at first need and keeps it; later calls return at once. Without a description
// for the printer, or when creation fails, the answer is false and the next call tries again.
bool CDeviceModelMgr::EnsureCstHandler() {
  if (cst_) return true;
  CDeviceDescription_PlugIn_bin* description = CDXDSingleton::GetInstance()->GetDescription(printer_);
  if (description == nullptr) return false;
  cst_ = CCstHandler::Create(description, this);
  return cst_ != nullptr;
}

bool CDeviceModelMgr::MoveConstraintHandlerTo(CDeviceModelMgr* target) {
  if (!cst_ || target == nullptr || target == this) return false;
  target->cst_ = std::move(cst_);
  // The handler was created for the old manager. Unless it is pointed at the new one, it would go
  // on reading the settings of a manager that may be destroyed next.
  target->cst_->SetDeviceModelMgr(target);
  return true;
}

bool CDeviceModelMgr::PrepareForPrinting(CFinalSolutionsInfo* solutions) {
  CDeviceDescription_PlugIn_bin* description = CDXDSingleton::GetInstance()->GetDescription(printer_);
  if (description == nullptr || solutions == nullptr) return false;
  if (!cst_) {
    cst_ = CCstHandler::Create(description, this);
    if (!cst_) return false;
  }

  // The output bin the finishing settings call for.
  {
    CFinalSolutionsInfo bin;
    if (std::unique_ptr<ICstHandler> chooser = GetOutputBinHandlerMaker()(cst_.get(), this))
      chooser->ChangeOption(0, 0, "", "", &bin);
    const auto& proposed = bin.GetSolutions();
    // Two or more proposals end the preparation before any option is set, so neither the binding
    // check nor the start rules run.
    if (proposed.size() > 1) return false;
    // The bin is set before the "START" rules run below, so that they see the decided bin instead
    // of "Auto".
    if (proposed.size() == 1) SetOption(proposed.front()->feature, proposed.front()->option);
  }

  std::string binding;
  if (GetOption("EnablePerfectBinding", &binding) == S_OK && binding == "True") {
    CLayoutHandler layout;
    layout.Init(description, this);
    if (CForm* forms = CForm::GetInstance(this)) forms->ReloadAll();
    CDataMgr data(this);
    data.SetCstHandler(cst_.get());
    data.SetLayoutHandler(&layout);
    if (PerfectBindingNeedsRepair(&data)) ResetFeaturesToDefault(&data, "TAB_T018_PerfectBinding");
  }

  // What these rules demand is collected in the caller's object and not set here;
  // ValidateForPrinting passes it on to ApplySolutions.
  cst_->ChangeOption(0, 0, "Printing", "START", solutions);
  return true;
}

bool CDeviceModelMgr::ValidateForPrinting() {
  LoadSettings(printer_, kOpPrintTime, false, false);
  CFinalSolutionsInfo solutions;
  if (!PrepareForPrinting(&solutions)) return false;
  return ApplySolutions(solutions);
}

bool CDeviceModelMgr::ApplySolutions(const CFinalSolutionsInfo& solutions) {
  for (const auto& record : solutions.GetSolutions()) SetOption(record->feature, record->option);
  return true;
}

bool CDeviceModelMgr::CheckAllConstraints() {
  if (!EnsureCstHandler()) return false;
  cst_->RefreshFeaturesInfo();
  return true;
}

bool CDeviceModelMgr::IsFeatureShown(const std::string& feature) {
  // A handler that already exists is asked as it stands, so its states date from the last
  // CheckAllConstraints. When none can be made, the feature counts as shown.
  if (!cst_ && !CheckAllConstraints()) return true;
  return cst_->GetFeatureAction(feature) < kCstDimout;
}

}  // namespace Qvpf
