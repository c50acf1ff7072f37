/*
 * Evaluates a macro condition by finding the macro's block in the description, walking its
 * switches and handing the chosen result text to CTarget::Create as a new condition on the same
 * feature. Matching and listing both get that text from ResultText, which calls FindMacro and then
 * RunSwitches; that one asks MatchCase about a switch and descends into the case found. Case and
 * result texts may be macros too, so evaluation can re-enter this class, and nesting guards bound
 * the depth.
 */
#include "constraint/macro/target_macro.h"

#include <algorithm>

#include "constraint/condition/target_text.h"
#include "constraint/view/cst_dmm.h"
#include "description/dxd/lookup/dxd_access.h"

namespace Qvpf {

bool CTarget_Macro::FindMacro(DxdNodeRef* node) {
  if (!lookup_ || text_.empty()) return false;
  const std::string name = text_.substr(1);
  // A "*ConstraintMacro:" hides a "*Macro:" of the same name, because the second lookup runs only
  // when the first finds nothing.
  return lookup_->FindNodeByValue(nullptr, "*ConstraintMacro:", name.c_str(), node) ||
         lookup_->FindNodeByValue(nullptr, "*Macro:", name.c_str(), node);
}

bool CTarget_Macro::GetSwitchValue(const DxdNodeRef& switchNode, std::string* feature, std::string* value) {
  if (!lookup_ || !lookup_->GetNodeText(switchNode, feature)) return false;
  if (view_ && view_->GetOption(*feature, value) == S_OK) return true;
  if (!feature->empty() && (*feature)[0] == '$') {
    // "$ModelGroup" becomes the keyword "*ModelGroup:". When that string cannot be read the switch
    // has no value and fails, unlike a plain feature name, which reads "E_FAIL".
    const std::string keyword = "*" + feature->substr(1) + ":";
    return view_ && view_->GetDescriptionString(keyword.c_str(), value) == S_OK;
  }
  // A feature the model lacks: only a case listing "E_FAIL" catches it.
  *value = "E_FAIL";
  return true;
}

bool CTarget_Macro::MatchCase(const DxdNodeRef& switchNode, DxdNodeRef* caseNode) {
  std::string feature, value;
  if (!GetSwitchValue(switchNode, &feature, &value)) return false;
  std::vector<DxdNodeRef> cases;
  lookup_->FindNodes(&switchNode, "*Case:", &cases);
  for (const DxdNodeRef& c : cases) {
    std::string text;
    if (!lookup_->GetNodeText(c, &text)) continue;
    CstOptions options;
    // The case text is itself a condition on the switch's feature, so lists, negation and macros
    // work here. It is expanded to options, and the first case whose options contain the value
    // wins.
    CTarget::Create(feature, text, lookup_, view_)->ApplyTo(&options);
    if (std::find(options.begin(), options.end(), value) != options.end()) {
      *caseNode = c;
      return true;
    }
  }
  return false;
}

bool CTarget_Macro::RunSwitches(const DxdNodeRef& node, DxdNodeRef* result) {
  cst::NestingGuard guard;
  if (!guard.ok() || !lookup_) return false;
  DxdNodeRef sw, match;
  for (DWORD i = 0; lookup_->FindNth(&node, "*Switch:", i, &sw); ++i) {
    // Recorded before matching, so a switch with no fitting case is in the map too.
    if (CMacroSwitchMap* map = view_ ? view_->GetSwitchMap() : nullptr) {
      std::string feature, value;
      if (GetSwitchValue(sw, &feature, &value)) map->Set(feature, value);
    }
    if (MatchCase(sw, &match) && RunSwitches(match, result)) return true;
  }
  // Reached only when no switch gave a result, which makes a block's own "*Return:" its default
  // wherever it stands among the switches.
  return lookup_->FindNth(&node, "*Return:", 0, result);
}

bool CTarget_Macro::ResultText(std::string* text) {
  DxdNodeRef macro, result;
  return FindMacro(&macro) && RunSwitches(macro, &result) && lookup_->GetNodeText(result, text);
}

bool CTarget_Macro::Matches(const std::string& option) {
  // Cases and results may name macros again; a cycle ends here, failing
  // the innermost evaluation, rather than on the stack.
  cst::NestingGuard guard;
  if (!guard.ok()) return false;
  std::string text;
  if (!ResultText(&text)) return false;
  return CTarget::Create(feature_, text, lookup_, view_)->Matches(option) != negated_;
}

bool CTarget_Macro::GetResultOptions(CstOptions* list) {
  cst::NestingGuard guard;
  if (!guard.ok()) return false;
  std::string text;
  if (!ResultText(&text)) return false;
  CTarget::Create(feature_, text, lookup_, view_)->ApplyTo(list);
  AdjustOutputPaperSize(list);
  return true;
}

bool CTarget_Macro::CollectOptions(CstOptions* list) { return GetResultOptions(list); }

bool CTarget_Macro::GetFirstSwitch(std::string* feature, std::string* value) {
  DxdNodeRef macro, sw;
  return FindMacro(&macro) && lookup_->FindNth(&macro, "*Switch:", 0, &sw) && GetSwitchValue(sw, feature, value);
}

bool RunConstraintMacro(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager,
                        const std::string& macroText, const std::string& feature, std::vector<std::string>* out) {
  if (!description || !out) return false;
  CDXDAccess lookup(description);
  CCstDMM view(manager);
  auto target = CTarget::Create(feature, macroText, &lookup, &view);
  // IsMacro has to be asked first, as it is what makes the downcast valid.
  return target->IsMacro() && static_cast<CTarget_Macro*>(target.get())->GetResultOptions(out);
}

}  // namespace Qvpf
