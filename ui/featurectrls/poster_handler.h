#pragma once
// The constraint handler that the poster controls put in front of the data
// manager's: every change made through it is set as the rules say and then
// checked against the poster's sheet grid (a warning only, never undone).
#include <memory>
#include <string>

#include "constraint/action/constraint_action.h"
#include "constraint/lock/cst_handler_override.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CCstHandler_Poster : public CCstHandler_Override {
 public:
  CCstHandler_Poster(ICstHandler* inner, IDataMgr* data, HWND owner)
      : CCstHandler_Override(inner), data_(data), owner_(owner) {}

  std::unique_ptr<CConstraintAction> GetAction(const std::string& feature, const std::string& option,
                                               CWhyCstInfo* why) override;
  // True when the check could be made (warned or not).
  virtual bool CheckPoster(const std::string& feature, const std::string& option);

 private:
  IDataMgr* data_;  // not owned
  HWND owner_;
};

// The change as the rules' action code asks, then the poster check.
class CConstraintAction_Poster : public CConstraintAction_SelectionChange {
 public:
  using CConstraintAction_SelectionChange::CConstraintAction_SelectionChange;
  bool Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager, CWhyCstInfo* why,
               ICstHandler* handler, CCstMessageCreator* creator) override;
  // A silent change shows no warning: the ordinary action of the code.
  bool Apply(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
             ICstHandler* handler) override;
};

}  // namespace Qvpf
