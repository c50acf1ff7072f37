/*
 * Passes each call on to inner_ with its arguments unchanged, except that an option change goes
 * through the lock rules, which call inner_ themselves. No state is kept here, so inner_ has to
 * outlive this object.
 */
#include "constraint/lock/cst_handler_override.h"

#include "constraint/lock/lock_rules.h"

namespace Qvpf {

bool CCstHandler_Override::GetFeaturesInfo(int r1, int r2, CCstFeaturesInfo* info) {
  return inner_->GetFeaturesInfo(r1, r2, info);
}

bool CCstHandler_Override::GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) {
  return inner_->GetOptionsInfo(r1, r2, feature, info);
}

bool CCstHandler_Override::Explain(int r1, int r2, const std::string& feature, const std::string& option,
                                   CWhyCstInfo* why, bool reset) {
  return inner_->Explain(r1, r2, feature, option, why, reset);
}

bool CCstHandler_Override::ExplainWithSwitches(int r1, int r2, const std::string& feature, const std::string& option,
                                               CWhyCstInfo* why) {
  return inner_->ExplainWithSwitches(r1, r2, feature, option, why);
}

bool CCstHandler_Override::ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                                        CFinalSolutionsInfo* final) {
  // The rules get inner_ and not this object, so their trial explanations and option lists come
  // from the inner handler. A subclass that overrides Explain does not alter how locks are judged.
  return ChangeOptionWithLockRules(inner_, r1, r2, feature, option, final);
}

bool CCstHandler_Override::RefreshFeaturesInfo() { return inner_->RefreshFeaturesInfo(); }

int CCstHandler_Override::GetFeatureAction(const std::string& feature) { return inner_->GetFeatureAction(feature); }

bool CCstHandler_Override::ExpandMacro(const std::string& macroText, const std::string& feature,
                                       std::vector<std::string>* out) {
  return inner_->ExpandMacro(macroText, feature, out);
}

// Wrapper and inner handler share one view: options tried through either are seen by both.
CCstDMM* CCstHandler_Override::GetCstDMM() { return inner_->GetCstDMM(); }

bool CCstHandler_Override::IsAllowedByAction(int code) { return inner_->IsAllowedByAction(code); }

}  // namespace Qvpf
