#include "poster_handler.h"

#include "model/manager/device_model_mgr.h"
#include "poster_checker.h"

namespace Qvpf {
namespace {

bool CheckWith(ICstHandler* handler, const std::string& feature, const std::string& option) {
  auto* poster = dynamic_cast<CCstHandler_Poster*>(handler);
  return poster == nullptr || poster->CheckPoster(feature, option);
}

}  // namespace

std::unique_ptr<CConstraintAction> CCstHandler_Poster::GetAction(const std::string& feature,
                                                                 const std::string& option, CWhyCstInfo* why) {
  CWhyCstInfo own;
  if (!why) why = &own;
  ExplainAndReset(0, 0, feature, option, why);
  return std::make_unique<CConstraintAction_Poster>(why->GetResultCode());
}

bool CCstHandler_Poster::CheckPoster(const std::string& feature, const std::string& option) {
  CCstPosterChecker checker(data_, owner_);
  if (!checker.Setup(feature, option)) return false;
  checker.CheckAndNotify(feature, option);
  return true;
}

bool CConstraintAction_Poster::Execute(const std::string& feature, const std::string& option,
                                       IDeviceModelMgr* manager, CWhyCstInfo* why, ICstHandler* handler,
                                       CCstMessageCreator* creator) {
  if (!manager) return false;
  if (!why || (why->GetCauses().empty() && why->GetChanges().empty())) {
    // A change the manager refuses is not checked: nothing was set.
    if (manager->SetOption(feature, option) != S_OK) return false;
    return CheckWith(handler, feature, option);
  }
  std::unique_ptr<CConstraintAction> ordinary = CConstraintAction::Create(GetCode());
  if (!ordinary || !ordinary->Execute(feature, option, manager, why, handler, creator)) return false;
  return CheckWith(handler, feature, option);
}

bool CConstraintAction_Poster::Apply(const std::string& feature, const std::string& option,
                                     IDeviceModelMgr* manager, ICstHandler* handler) {
  std::unique_ptr<CConstraintAction> ordinary = CConstraintAction::Create(GetCode());
  return ordinary && ordinary->Apply(feature, option, manager, handler);
}

}  // namespace Qvpf
