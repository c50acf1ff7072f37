// Option changes through the constraint engine: the handler picks the
// action the rules call for, and the action applies the change with the
// messages a user sees, or silently.
#include <string>

#include "constraint/action/constraint_action.h"
#include "constraint/lock/lock_rules.h"
#include "constraint/message/message.h"
#include "model/datamgr/cdata_mgr.h"

namespace Qvpf {

bool CDataMgr::ChangeOptionWithLockRules(int r1, int r2, const std::string& feature, const std::string& option,
                                         CFinalSolutionsInfo* final) {
  return Qvpf::ChangeOptionWithLockRules(cst_, r1, r2, feature, option, final);
}

bool CDataMgr::ApplyOptionIntFor(const std::string& feature, int number, ICstHandler* handler, HWND owner) {
  return ApplyOptionFor(feature, std::to_string(number), handler, owner);
}

bool CDataMgr::ApplyOptionIntWith(const std::string& feature, int number, ICstHandler* handler,
                                  CCstMessageCreator* creator) {
  return ApplyOptionWith(feature, std::to_string(number), handler, creator);
}

bool CDataMgr::ApplyOptionFor(const std::string& feature, const std::string& option, ICstHandler* handler,
                              HWND owner) {
  CCstMessageCreator creator(this, StringLibraries(), owner);
  return ApplyOptionWith(feature, option, handler, &creator);
}

bool CDataMgr::ApplyOptionWith(const std::string& feature, const std::string& option, ICstHandler* handler,
                               CCstMessageCreator* creator) {
  if (handler == nullptr) return false;
  CWhyCstInfo why;
  std::unique_ptr<CConstraintAction> action = handler->GetAction(feature, option, &why);
  return action != nullptr && action->Execute(feature, option, manager_, &why, handler, creator);
}

bool CDataMgr::ApplyOptionSilently(const std::string& feature, const std::string& option, ICstHandler* handler) {
  if (handler == nullptr) return false;
  CWhyCstInfo why;
  std::unique_ptr<CConstraintAction> action = handler->GetAction(feature, option, &why);
  return action != nullptr && action->Apply(feature, option, manager_, handler);
}

std::u16string CDataMgr::StringLibraries() {
  std::u16string libraries;
  if (layout_ != nullptr)
    GetDefaultResourceDlls("String", &libraries);
  else if (manager_ != nullptr)
    GetResourceDllList(manager_->GetDescription(), "String", &libraries);
  return libraries;
}

}  // namespace Qvpf
