#pragma once
// What a user's option change does, by the result code of the rules: set it,
// resolve and apply it with its dependent changes (silently, reported or
// asked for), or refuse it with a message.
#include <memory>
#include <string>

#include "constraint/rule/cst_info.h"

namespace Qvpf {

class CCstMessageCreator;
class ICstHandler;
class IDeviceModelMgr;

class CConstraintAction {
 public:
  explicit CConstraintAction(int code) : code_(code) {}
  CConstraintAction(const CConstraintAction&) = delete;
  CConstraintAction& operator=(const CConstraintAction&) = delete;
  virtual ~CConstraintAction() = default;

  // The action of the result code; null when memory runs out.
  static std::unique_ptr<CConstraintAction> Create(int code);

  // The interactive change, with its messages; false leaves the settings.
  virtual bool Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
                       CWhyCstInfo* why, ICstHandler* handler, CCstMessageCreator* creator);
  // The change without any message.
  virtual bool Apply(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
                     ICstHandler* handler);
  // Sets every solution in order; a pair the manager refuses does not stop
  // the others.
  virtual bool ApplySolutions(IDeviceModelMgr* manager, const CFinalSolutionsInfo::Records& solutions);

  int GetCode() const { return code_; }

 private:
  int code_;
};

// Codes 0 and 5: the option is set directly.
class CConstraintAction_Normal : public CConstraintAction {
 public:
  using CConstraintAction::CConstraintAction;
  bool Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager, CWhyCstInfo* why,
               ICstHandler* handler, CCstMessageCreator* creator) override;
  bool Apply(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
             ICstHandler* handler) override;
};

// The four actions that resolve a change: the rules' solutions pass the lock
// rules, then are applied (silently, reported or asked for).
#define VEL_RESOLVING_ACTION(Name)                                                                                  \
  class Name : public CConstraintAction {                                                                           \
   public:                                                                                                          \
    using CConstraintAction::CConstraintAction;                                                                     \
    bool Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager, CWhyCstInfo* why, \
                 ICstHandler* handler, CCstMessageCreator* creator) override;                                       \
    bool Apply(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,                     \
               ICstHandler* handler) override;                                                                      \
  };

VEL_RESOLVING_ACTION(CConstraintAction_SilentChange)
VEL_RESOLVING_ACTION(CConstraintAction_Change)
VEL_RESOLVING_ACTION(CConstraintAction_SelectionChange)
VEL_RESOLVING_ACTION(CConstraintAction_Selection)

#undef VEL_RESOLVING_ACTION

// Code 6: the change is refused with the settings that forbid it.
class CConstraintAction_NotAllow : public CConstraintAction {
 public:
  using CConstraintAction::CConstraintAction;
  bool Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager, CWhyCstInfo* why,
               ICstHandler* handler, CCstMessageCreator* creator) override;
  bool Apply(const std::string&, const std::string&, IDeviceModelMgr*, ICstHandler*) override { return false; }
};

// Every other code: nothing the handler resolves; nothing is touched.
class CConstraintAction_NoSolution : public CConstraintAction {
 public:
  using CConstraintAction::CConstraintAction;
  bool Execute(const std::string&, const std::string&, IDeviceModelMgr*, CWhyCstInfo*, ICstHandler*,
               CCstMessageCreator*) override {
    return false;
  }
  bool Apply(const std::string&, const std::string&, IDeviceModelMgr*, ICstHandler*) override { return false; }
};

}  // namespace Qvpf
