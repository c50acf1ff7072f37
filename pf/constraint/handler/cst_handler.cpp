/*
 * Answers what the constraint rules say about an option and works out the further changes that
 * choosing it demands. Rules live in two sets, normal and forced, and both read their settings
 * through one view that lays tentative options over the committed ones. Evaluate places an option
 * in that view, runs one set and puts the former value back; Resolve accepts options for good
 * within the view and follows their demands recursively. ChangeOption runs Resolve over the normal
 * rules and then the forced ones, and hands the tentative options to the caller as solutions.
 */
#include "constraint/handler/cst_handler.h"

#include "constraint/action/constraint_action.h"

#include "constraint/macro/target_macro.h"

namespace Qvpf {

// Init is a separate step because it is virtual and calls virtual loaders, which would not reach
// an override from within a constructor.
std::unique_ptr<CCstHandler> CCstHandler::Create(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager) {
  std::unique_ptr<CCstHandler> h(new CCstHandler(description));
  h->Init(manager);
  return h;
}

// The lookup and the view must exist before the loaders run, since each array is given their plain
// pointers. Without a description lookup_ stays null and no rules are loaded, but the view is
// still there for rules added as text.
void CCstHandler::Init(IDeviceModelMgr* manager) {
  lookup_ = description_ ? std::make_unique<CDXDAccess>(description_) : nullptr;
  view_ = std::make_unique<CCstDMM>(manager);
  LoadConstraintsArrays();
  LoadForcedConstraintsArrays();
}

void CCstHandler::LoadArrays(const char* keyword, std::vector<std::unique_ptr<CConstraintsArray>>* into) {
  if (!lookup_) return;
  std::vector<DxdNodeRef> blocks;
  lookup_->FindNodes(nullptr, keyword, &blocks);
  for (const DxdNodeRef& b : blocks) into->push_back(std::make_unique<CConstraintsArray>(lookup_.get(), view_.get(), b));
}

void CCstHandler::LoadConstraintsArrays() { LoadArrays("*ConstraintsArray:", &arrays_); }

void CCstHandler::LoadForcedConstraintsArrays() { LoadArrays("*ForcedConstraintsArray:", &forcedArrays_); }

void CCstHandler::AddArray(const std::vector<std::string>& values, bool forced) {
  (forced ? forcedArrays_ : arrays_).push_back(std::make_unique<CConstraintsArray>(lookup_.get(), view_.get(), values));
}

// The view itself stays and only its manager is exchanged, because the rule arrays hold the
// address of the view.
void CCstHandler::SetDeviceModelMgr(IDeviceModelMgr* manager) { view_->SetDeviceModelMgr(manager); }

bool CCstHandler::GetFeaturesInfo(int, int, CCstFeaturesInfo* info) {
  for (auto& a : arrays_) a->CollectFeatures(info);
  // Forced results are gathered separately and then merged, so that Merge settles a feature named
  // by both sets. A normal DIMOUT, for example, stands against a forced SILENTCHANGE.
  CCstFeaturesInfo forced;
  for (auto& a : forcedArrays_) a->CollectFeatures(&forced);
  info->Merge(forced);
  return true;
}

bool CCstHandler::GetOptionsInfo(int, int, const std::string& feature, CCstOptionsInfo* info) {
  for (auto& a : arrays_) a->CollectOptions(feature, info);
  CCstOptionsInfo forced;
  for (auto& a : forcedArrays_) a->CollectOptions(feature, &forced);
  info->Merge(forced);
  return true;
}

// The rules read the view, so the option has to be in it before they run. The return value is true
// in every case; the verdict is in why.
bool CCstHandler::Evaluate(int, int, const std::string& feature, const std::string& option, CWhyCstInfo* why,
                           bool forced, bool reset) {
  std::string saved;
  if (view_->GetOption(feature, &saved) != S_OK) saved.clear();
  view_->SetOption(feature, option);
  for (auto& a : forced ? forcedArrays_ : arrays_) a->Evaluate(feature, option, why);
  // This stores the old value as a tentative option and does not remove the entry, so without
  // reset the feature stays listed in the view.
  view_->SetOption(feature, saved);
  if (reset) view_->ClearOptions();
  return true;
}

bool CCstHandler::Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
                          bool reset) {
  // Forced rules decide before the normal ones.
  Evaluate(r1, r2, feature, option, why, true, reset);
  // Any code found here ends the explanation, so why should come in with code 0.
  if (why->GetResultCode() != 0) return true;
  return Evaluate(r1, r2, feature, option, why, false, reset);
}

bool CCstHandler::ExplainWithSwitches(int r1, int r2, const std::string& feature, const std::string& option,
                                      CWhyCstInfo* why) {
  // The view gets the address of this local map and must be detached from it before returning.
  // Unlike Explain, both sets run whatever the forced one answers.
  CMacroSwitchMapHolder map;
  view_->SetSwitchMap(&map);
  Evaluate(r1, r2, feature, option, why, true, true);
  Evaluate(r1, r2, feature, option, why, false, true);
  view_->SetSwitchMap(nullptr);
  return true;
}

std::unique_ptr<CConstraintAction> ICstHandler::GetAction(const std::string& feature, const std::string& option,
                                                          CWhyCstInfo* why) {
  // Stands in when the caller wants only the action and passes no why.
  CWhyCstInfo own;
  if (!why) why = &own;
  ExplainAndReset(0, 0, feature, option, why);
  return CConstraintAction::Create(why->GetResultCode());
}

bool CCstHandler::IsAllowedByAction(int code) {
  return code != kCstNotAllow && code != kCstDimout && code != kCstHide;
}

// A range test, so it relies on the change codes being consecutive, 1 to 4.
bool CCstHandler::RequiresChanges(int code) { return code >= kCstSilentChange && code <= kCstSelection; }

// Goes depth first and stops at the first refusal. Options accepted before that stay in the view,
// and the caller has to clear them.
bool CCstHandler::Resolve(int r1, int r2, const std::string& feature, const std::string& option, bool forced,
                          int depth) {
  if (depth >= kMaxDepth) return false;
  std::string current;
  if (view_->GetOption(feature, &current) != S_OK) current.clear();
  // A demand that is already met ends the branch, which also closes loops: with A.1 demanding B.1
  // and B.1 demanding A.1, the second A.1 is found in place. At depth 0 the rules run even for the
  // current option.
  if (depth != 0 && current == option) return true;
  CWhyCstInfo why;
  Evaluate(r1, r2, feature, option, &why, forced, false);
  const int code = why.GetResultCode();
  if (!IsAllowedByAction(code)) return false;
  // Must come before the demanded changes are followed, so that their rules and the check above
  // see this option as taken. Evaluate has just restored the old value.
  view_->SetOption(feature, option);
  if (RequiresChanges(code)) {
    for (const auto& change : why.GetChanges())
      if (!Resolve(r1, r2, change->feature, change->option, forced, depth + 1)) return false;
  }
  return true;
}

bool CCstHandler::ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                               CFinalSolutionsInfo* final) {
  view_->ClearOptions();
  bool answer = Resolve(r1, r2, feature, option, false, 0);
  if (answer) {
    for (const auto& [f, o] : view_->GetOptions()) final->SetSolution(f, o);
    // A rule may have moved the requested feature itself. With A.1 demanding A.2, Resolve succeeds
    // but the solutions hold A.2, so the answer is false and final is not empty.
    answer = final->Contains(feature, option);
  }
  if (answer) {
    // The forced pass: the requested feature is tested from its committed
    // option again, and every solution goes through the forced rules.
    view_->EraseOption(feature);
    std::vector<CstRecord> copy;
    for (const auto& s : final->GetSolutions()) copy.push_back(*s);
    for (const auto& s : copy) Resolve(r1, r2, s.feature, s.option, true, 0);
    for (const auto& [f, o] : view_->GetOptions()) final->SetSolution(f, o);
    answer = final->Contains(feature, option);
  }
  view_->ClearOptions();
  return answer;
}

bool CCstHandler::RefreshFeaturesInfo() {
  // Collecting adds to what the list holds, so old entries must go first. GetFeatureAction reads
  // only this cache and gives 0 until the first refresh.
  featuresCache_.Clear();
  return GetFeaturesInfo(0, 0, &featuresCache_);
}

int CCstHandler::GetFeatureAction(const std::string& feature) {
  for (const auto& e : featuresCache_.GetList())
    if (e.feature == feature) return e.code;
  return 0;
}

bool CCstHandler::ExpandMacro(const std::string& macroText, const std::string& feature, std::vector<std::string>* out) {
  auto t = CTarget::Create(feature, macroText, lookup_.get(), view_.get());
  // The cast is valid only for a macro, so IsMacro has to be asked first; other text gives false.
  return t->IsMacro() && static_cast<CTarget_Macro*>(t.get())->GetResultOptions(out);
}

}  // namespace Qvpf
