/*
 * Parses the texts of constraint entries into rules and works out which of them apply to a change
 * of an option. An entry's four fields become a trigger condition, an action, targets and a
 * message. The array treats the entries of a block as one conjunction: each can be the one that is
 * changed into its condition, but it counts only while the others hold in the view's current
 * settings. Evaluate then writes causes, results and macro switches into the caller's object; the
 * view's switch map is shared by all entries, so it is cleared before each one.
 */
#include "constraint/rule/constraint.h"

#include <algorithm>

#include "constraint/condition/target_text.h"
#include "constraint/macro/target_macro.h"
#include "constraint/view/cst_dmm.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/log/log.h"

namespace Qvpf {
namespace {

constexpr const char* kConditionChars = ".#^$:&";
constexpr const char* kNotSame = "OutputPaperSize_NotSameAsPaperSize";

}  // namespace

// Gives four fields for every value, so the parser can index 0 to 3 unchecked: a short value is
// filled up with empty fields, and a fifth is dropped. LIST(Duplex.None,HIDE,NONE,msg) is read
// from position 5, after the bracket, and gives Duplex.None, HIDE, NONE and msg.
std::vector<std::string> SplitConstraintFields(const std::string& value) {
  std::vector<std::string> fields;
  const size_t open = value.find('(');
  size_t start = open == std::string::npos ? 0 : open + 1;
  for (int i = 0; i < 4; ++i) {
    if (start >= value.size()) {
      fields.emplace_back();
      start = value.size();
      continue;
    }
    size_t end = cst::FindTopLevel(value, start, ",");
    // Without a further comma the field stops before the last character,
    // which drops the closing ")" of the list.
    if (end == std::string::npos) end = value.size() - 1;
    fields.push_back(value.substr(start, end > start ? end - start : 0));
    start = end + 1;
  }
  return fields;
}

void CConstraint::Parse(const DxdNodeRef& entry) {
  std::string value;
  if (!lookup_ || !lookup_->GetNodeText(entry, &value)) value.clear();
  ParseText(value);
}

// Expects a new object: targets_ is appended to, and the flag and condition are not reset. An
// entry that cannot be read arrives as an empty text and gets no condition.
void CConstraint::ParseText(const std::string& value) {
  const std::vector<std::string> fields = SplitConstraintFields(value);
  const std::string& trigger = fields[0];
  // The marker stays with the condition: Duplex.None gives the feature Duplex and the condition
  // text .None. Without a marker the whole trigger is the feature and the kind is 0.
  const size_t at = trigger.find_first_of(kConditionChars);
  triggerFeature_ = trigger.substr(0, at);
  if (triggerFeature_ == kNotSame) {
    // The real feature name has to be in place before the condition is created for it.
    triggerFeature_ = "OutputPaperSize";
    notSameAsPaperSize_ = true;
  }
  if (at == std::string::npos) {
    triggerKind_ = 0;
  } else {
    condition_ = CTarget::Create(triggerFeature_, trigger.substr(at), lookup_, view_);
    triggerKind_ = condition_->Kind();
  }
  action_ = ParseAction(fields[1]);
  const std::string& targets = fields[2];
  if (targets.find("LIST") != std::string::npos) {
    std::vector<std::string> items;
    cst::SplitListItems(targets, &items);
    for (const auto& item : items) ParseTarget(item);
  } else if (!targets.empty()) {
    ParseTarget(targets);
  }
  message_ = fields[3];
  // Such an entry never fires; the description's author finds it in the log.
  if (trigger.empty() || (action_ == kCstNormal && fields[1] != "NORMAL"))
    CLog() << "Constraint entry ignored: " << value << '\n';
}

int CConstraint::ParseAction(const std::string& word) {
  static const struct {
    const char* word;
    int code;
  } kActions[] = {{"SILENTCHANGE", kCstSilentChange}, {"SELECTIONCHANGE", kCstSelectionChange},
                  {"CHANGE", kCstChange},             {"SELECTION", kCstSelection},
                  {"NOTALLOW", kCstNotAllow},         {"SHOW", kCstShow},
                  {"CHECKED", kCstChecked},           {"DIMOUTNOTALLOW", -1},
                  {"DIMOUT", kCstDimout},             {"HIDE", kCstHide},
                  {"MARKED", kCstMarked}};
  for (const auto& a : kActions) {
    // Whole words are compared, so the table's order does not matter: SELECTIONCHANGE is not taken
    // for SELECTION.
    if (word != a.word) continue;
    if (a.code >= 0) return a.code;
    // The -1 entry is settled by the description: the policy NOTALLOW gives kCstNotAllow; another
    // policy, a failed read or no view gives kCstDimout.
    std::string policy;
    return view_ && view_->GetDescriptionString("*DimoutNotAllowPolicy:", &policy) == S_OK && policy == "NOTALLOW"
               ? kCstNotAllow
               : kCstDimout;
  }
  // "NORMAL" and unknown words alike: a constraint that never fires.
  return kCstNormal;
}

void CConstraint::ParseTarget(const std::string& item) {
  if (item == "NONE") return;
  const size_t dot = item.find('.');
  // Splits at the first dot, so A.B.C gives A and B.C; an item without a dot serves as both
  // feature and option.
  Target t{item.substr(0, dot), dot == std::string::npos ? item : item.substr(dot + 1)};
  auto firstValue = [&](const std::string& feature) {
    std::vector<std::string> values;
    if (!view_ || view_->GetFeatureAttribute(feature, "*FactoryDefault:", &values) != S_OK || values.empty())
      return false;
    t.option = values.front();
    return true;
  };
  // These three words are replaced while parsing and then stay fixed; a target whose value cannot
  // be read is dropped. DEFAULT_PAPERSIZE takes the default of PaperSize, whatever feature the
  // target names.
  if (t.option == "DEFAULT") {
    if (!firstValue(t.feature)) return;
  } else if (t.option == "DEFAULT_PAPERSIZE") {
    if (!firstValue("PaperSize")) return;
  } else if (t.option == "CURRENT") {
    std::string current;
    if (!view_ || view_->GetCommittedOption(t.feature, &current) != S_OK) return;
    t.option = current;
  }
  targets_.push_back(std::move(t));
}

bool CConstraint::Matches(const std::string& feature, const std::string& option) {
  if (feature != triggerFeature_ || triggerKind_ == 0 || !condition_) return false;
  // Refused before the condition is asked, which might accept it; CollectOptions removes the same
  // option so that both agree.
  if (notSameAsPaperSize_ && option == "SameAsPaperSize") return false;
  return condition_->Matches(option);
}

bool CConstraint::MatchesText(const std::string& feature, const std::u16string& text) {
  return feature == triggerFeature_ && triggerKind_ == CTarget::kString && condition_ &&
         condition_->MatchesLength(text);
}

void CConstraint::CollectOptions(CCstOptionsInfo* info) {
  CstOptions options;
  if (condition_) condition_->ApplyTo(&options);
  if (notSameAsPaperSize_) std::erase(options, std::string("SameAsPaperSize"));
  for (const auto& o : options) info->Add(o, action_, message_);
}

void CConstraint::RecordCondition(CWhyCstInfo* why) {
  std::string option;
  if (!view_ || view_->GetOption(triggerFeature_, &option) != S_OK) option.clear();
  why->AddCause(triggerFeature_, option, action_);
}

void CConstraint::RecordResult(CWhyCstInfo* why) {
  // The code only rises, so after several rules the largest action stands whatever their order;
  // kCstMarked leaves it alone.
  if (action_ != kCstMarked && why->GetResultCode() < action_) why->SetResultCode(action_);
  why->SetMessageName(message_);
  for (const Target& t : targets_) {
    std::string option = t.option;
    // Unlike CURRENT, these names and the @ macros are resolved when the result is recorded and
    // follow the settings of that moment. One that fails skips its own change and leaves the other
    // targets.
    if (option == "CURRENT_PAPERSIZE" || option == "CURRENT_OUTPUTPAPERSIZE") {
      const char* source = option == "CURRENT_PAPERSIZE" ? "PaperSize" : "OutputPaperSize";
      if (!view_ || view_->GetOption(source, &option) != S_OK) continue;
    } else if (!option.empty() && option[0] == '@') {
      auto macro = CTarget::Create(t.feature, option, lookup_, view_);
      CstOptions result;
      // IsMacro has to come first, since the static_cast is valid only for a macro target.
      if (!macro->IsMacro() || !static_cast<CTarget_Macro*>(macro.get())->GetResultOptions(&result) ||
          result.empty())
        continue;
      option = result.front();
    }
    why->AddChange(t.feature, option, action_);
  }
}

bool CConstraint::RecordSwitches(CWhyCstInfo* why) {
  CMacroSwitchMap* map = view_ ? view_->GetSwitchMap() : nullptr;
  if (!map || map->GetMap().empty()) return false;
  for (const auto& [feature, value] : map->GetMap()) why->AddSwitch(feature, value, action_);
  return true;
}

// ---- arrays ----

CConstraintsArray::CConstraintsArray(CDXDAccess* lookup, CCstDMM* view, const DxdNodeRef& block)
    : lookup_(lookup), view_(view) {
  Load(block);
}

CConstraintsArray::CConstraintsArray(CDXDAccess* lookup, CCstDMM* view, const std::vector<std::string>& values)
    : lookup_(lookup), view_(view) {
  for (const auto& v : values) {
    auto c = std::make_unique<CConstraint>(view_, lookup_);
    c->ParseText(v);
    constraints_.push_back(std::move(c));
  }
}

void CConstraintsArray::Load(const DxdNodeRef& block) {
  if (!lookup_) return;
  std::vector<DxdNodeRef> entries;
  lookup_->FindNodes(&block, "*Constraint:", &entries);
  for (const DxdNodeRef& e : entries) {
    auto c = std::make_unique<CConstraint>(view_, lookup_);
    c->Parse(e);
    constraints_.push_back(std::move(c));
  }
}

// Tells whether the rest of the block holds now; p is left out because its option is the one being
// changed. Of the entries A, B and C, IsActive(A) tests B and C, and a block with a single entry
// is active at once. Entries of kind 0 or kEvent are passed over.
bool CConstraintsArray::IsActive(const CConstraint* p) {
  for (const auto& r : constraints_) {
    if (r.get() == p) continue;
    const int kind = r->GetTriggerKind();
    if (kind == 0 || kind == CTarget::kEvent) continue;
    const std::string& feature = r->GetTriggerFeature();
    bool holds = false;
    HRESULT hr;
    if (kind == CTarget::kString) {
      std::u16string text;
      hr = view_ ? view_->GetOptionW(feature, &text) : E_FAIL;
      if (hr == S_OK) holds = r->MatchesText(feature, text);
    } else {
      std::string option;
      hr = view_ ? view_->GetOption(feature, &option) : E_FAIL;
      if (hr == S_OK) holds = r->Matches(feature, option);
    }
    if (hr != S_OK) {
      // A feature this model lacks does not hold the rule back.
      if (view_ && view_->IsKnownFeature(feature)) return false;
      continue;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes the triggers without a condition, which concern a feature as a whole; CollectOptions takes
// those that pick out options.
bool CConstraintsArray::CollectFeatures(CCstFeaturesInfo* info) {
  for (const auto& c : constraints_)
    if (c->GetTriggerKind() == 0 && IsActive(c.get())) info->Add(c->GetTriggerFeature(), c->GetAction());
  return true;
}

bool CConstraintsArray::CollectOptions(const std::string& feature, CCstOptionsInfo* info) {
  for (const auto& c : constraints_) {
    const int kind = c->GetTriggerKind();
    if (c->GetAction() == kCstNormal || kind == 0 || kind == CTarget::kEvent || c->GetTriggerFeature() != feature)
      continue;
    if (IsActive(c.get())) c->CollectOptions(info);
  }
  return true;
}

bool CConstraintsArray::Evaluate(const std::string& feature, const std::string& option, CWhyCstInfo* why) {
  CMacroSwitchMap* map = view_ ? view_->GetSwitchMap() : nullptr;
  for (const auto& s : constraints_) {
    // Switches left by the previous entry would otherwise be recorded as belonging to this one.
    if (map) map->Clear();
    if (s->GetAction() == kCstNormal || !s->Matches(feature, option) || !IsActive(s.get())) continue;
    for (const auto& o : constraints_) {
      const int kind = o->GetTriggerKind();
      if (o.get() != s.get() && kind != 0 && kind != CTarget::kEvent) o->RecordCondition(why);
    }
    s->RecordResult(why);
    if (map) RecordSwitches(why);
  }
  return true;
}

bool CConstraintsArray::RecordSwitches(CWhyCstInfo* why) {
  bool added = false;
  // Does not stop at the first success: each entry that is no event adds the same map under its
  // own action.
  for (const auto& c : constraints_)
    if (c->GetTriggerKind() != CTarget::kEvent && c->RecordSwitches(why)) added = true;
  return added;
}

}  // namespace Qvpf
