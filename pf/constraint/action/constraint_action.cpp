#include "constraint/action/constraint_action.h"

#include <new>

#include "constraint/handler/cst_handler.h"
#include "constraint/lock/lock_rules.h"
#include "constraint/message/numbered.h"
#include "description/query/model_queries.h"
#include "interface/device_model_interface.h"

namespace Qvpf {

namespace {

MessagePairs PairsOf(const CFinalSolutionsInfo::Records& records) {
  MessagePairs pairs;
  for (const auto& r : records) pairs.push_back({r->feature, r->option});
  return pairs;
}

// A resolution through the lock rules, into a record of its own.
struct Resolution {
  CFinalSolutionsInfo final;
  bool ok = false;
  Resolution(ICstHandler* handler, const std::string& feature, const std::string& option) {
    ok = ChangeOptionWithLockRules(handler, 0, 0, feature, option, &final);
  }
};

// After a change the lock rules refused: the substitute is applied when the
// record says so, and the lock warning shown when it asks for one.
bool Refuse(CConstraintAction* action, IDeviceModelMgr* manager, const CFinalSolutionsInfo& final,
            CCstMessageCreator* creator) {
  if (final.applyAnyway) action->ApplySolutions(manager, final.GetSolutions());
  if (final.GetShowWarning() && creator) {
    std::unique_ptr<CCstMessage> warning(
        creator->CreateByName(final.GetInstallableWarning() ? "WARNING_115" : "WARNING_113"));
    if (warning) warning->Show();
  }
  return false;
}

bool ApplyResolved(CConstraintAction* action, const std::string& feature, const std::string& option,
                   IDeviceModelMgr* manager, ICstHandler* handler) {
  Resolution r(handler, feature, option);
  if (!r.ok) {
    if (r.final.applyAnyway) action->ApplySolutions(manager, r.final.GetSolutions());
    return false;
  }
  return action->ApplySolutions(manager, r.final.GetSolutions());
}

}  // namespace

std::unique_ptr<CConstraintAction> CConstraintAction::Create(int code) {
  CConstraintAction* action = nullptr;
  switch (code) {
    case kCstNormal:
    case kCstMarked:
      action = new (std::nothrow) CConstraintAction_Normal(code);
      break;
    case kCstSilentChange:
      action = new (std::nothrow) CConstraintAction_SilentChange(code);
      break;
    case kCstChange:
      action = new (std::nothrow) CConstraintAction_Change(code);
      break;
    case kCstSelectionChange:
      action = new (std::nothrow) CConstraintAction_SelectionChange(code);
      break;
    case kCstSelection:
      action = new (std::nothrow) CConstraintAction_Selection(code);
      break;
    case kCstNotAllow:
      action = new (std::nothrow) CConstraintAction_NotAllow(code);
      break;
    default:
      action = new (std::nothrow) CConstraintAction_NoSolution(code);
      break;
  }
  return std::unique_ptr<CConstraintAction>(action);
}

bool CConstraintAction::Execute(const std::string&, const std::string&, IDeviceModelMgr*, CWhyCstInfo*, ICstHandler*,
                                CCstMessageCreator*) {
  return false;
}

bool CConstraintAction::Apply(const std::string&, const std::string&, IDeviceModelMgr*, ICstHandler*) { return false; }

bool CConstraintAction::ApplySolutions(IDeviceModelMgr* manager, const CFinalSolutionsInfo::Records& solutions) {
  if (!manager) return false;
  for (const auto& s : solutions) manager->SetOption(s->feature, s->option);
  return true;
}

bool CConstraintAction_Normal::Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
                                       CWhyCstInfo*, ICstHandler* handler, CCstMessageCreator*) {
  return Apply(feature, option, manager, handler);
}

bool CConstraintAction_Normal::Apply(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
                                     ICstHandler*) {
  return manager && manager->SetOption(feature, option) == S_OK;
}

#define VEL_RESOLVING_APPLY(Name)                                                                   \
  bool Name::Apply(const std::string& feature, const std::string& option, IDeviceModelMgr* manager, \
                   ICstHandler* handler) {                                                          \
    return ApplyResolved(this, feature, option, manager, handler);                                  \
  }

VEL_RESOLVING_APPLY(CConstraintAction_SilentChange)
VEL_RESOLVING_APPLY(CConstraintAction_Change)
VEL_RESOLVING_APPLY(CConstraintAction_SelectionChange)
VEL_RESOLVING_APPLY(CConstraintAction_Selection)

#undef VEL_RESOLVING_APPLY

bool CConstraintAction_SilentChange::Execute(const std::string& feature, const std::string& option,
                                             IDeviceModelMgr* manager, CWhyCstInfo*, ICstHandler* handler,
                                             CCstMessageCreator* creator) {
  Resolution r(handler, feature, option);
  if (!r.ok) return Refuse(this, manager, r.final, creator);
  return ApplySolutions(manager, r.final.GetSolutions());
}

bool CConstraintAction_Change::Execute(const std::string& feature, const std::string& option, IDeviceModelMgr* manager,
                                       CWhyCstInfo* why, ICstHandler* handler, CCstMessageCreator* creator) {
  Resolution r(handler, feature, option);
  if (!r.ok) return Refuse(this, manager, r.final, creator);
  if (creator && IsWarningDisplayShown(manager)) {
    // The user is told, not asked: the answer does not matter.
    std::unique_ptr<CCstMessage> message(creator->Create(kCstChange, why ? why->GetMessageName() : ""));
    if (message) message->ShowConflicts(feature.c_str(), option.c_str(), PairsOf(r.final.GetSolutions()));
  }
  return ApplySolutions(manager, r.final.GetSolutions());
}

bool CConstraintAction_SelectionChange::Execute(const std::string& feature, const std::string& option,
                                                IDeviceModelMgr* manager, CWhyCstInfo* why, ICstHandler* handler,
                                                CCstMessageCreator* creator) {
  Resolution r(handler, feature, option);
  if (!r.ok) return Refuse(this, manager, r.final, creator);
  if (creator && IsWarningDisplayShown(manager)) {
    std::unique_ptr<CCstMessage> message(creator->Create(kCstSelectionChange, why ? why->GetMessageName() : ""));
    // Without a question that can be asked the user has not agreed.
    auto* question = dynamic_cast<CCstMessage_08*>(message.get());
    if (!question) return false;
    MessagePairs causes = why ? PairsOf(why->GetCauses()) : MessagePairs{};
    if (!question->ShowWith(feature.c_str(), option.c_str(), causes, PairsOf(r.final.GetSolutions()))) return false;
  }
  return ApplySolutions(manager, r.final.GetSolutions());
}

bool CConstraintAction_Selection::Execute(const std::string& feature, const std::string& option,
                                          IDeviceModelMgr* manager, CWhyCstInfo* why, ICstHandler* handler,
                                          CCstMessageCreator* creator) {
  Resolution r(handler, feature, option);
  if (!r.ok) return Refuse(this, manager, r.final, creator);
  // Asked whether warnings are displayed or not.
  if (creator) {
    std::unique_ptr<CCstMessage> message(creator->Create(kCstSelection, why ? why->GetMessageName() : ""));
    if (!message || !message->ShowConflicts(feature.c_str(), option.c_str(), PairsOf(r.final.GetSolutions())))
      return false;
  }
  return ApplySolutions(manager, r.final.GetSolutions());
}

bool CConstraintAction_NotAllow::Execute(const std::string& feature, const std::string& option, IDeviceModelMgr*,
                                         CWhyCstInfo* why, ICstHandler*, CCstMessageCreator* creator) {
  if (creator) {
    std::unique_ptr<CCstMessage> message(creator->Create(kCstNotAllow, why ? why->GetMessageName() : ""));
    if (message)
      message->ShowConflicts(feature.c_str(), option.c_str(), why ? PairsOf(why->GetCauses()) : MessagePairs{});
  }
  return false;
}

}  // namespace Qvpf
