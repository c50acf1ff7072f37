#include "sp_constraint_rules.h"

#include <algorithm>
#include <cstdlib>

#include "description/dxd/lookup/device_description.h"
#include "model/datamgr/data_mgr.h"
#include "sp_element.h"
#include "sp_list_model.h"
#include "sp_rule_table.h"

namespace Qvpf {
namespace {

const std::string kTrue = "True";
const std::string kFalse = "False";
// The custom sizes the staple and punch rules accept.
const std::string kStapleRange = "@CM_PaperSize_Custom_CanSelectWhen_Staple";

std::vector<std::string> BuildItems() {
  std::vector<std::string> items;
  auto add = [&items](const std::string& name) { items.push_back("SP_CNST_" + name); };
  for (int n : {6548, 6551, 6553, 6558, 6566, 6569, 6574, 6577, 6580, 6586, 6589, 6595, 6598, 6601, 6604, 6614,
                6615, 6616, 6621, 6623, 6624, 6627, 6628, 6629, 6630, 6631, 6632, 6633, 6634, 6644, 6661, 6662,
                6663, 6664, 6665, 6666, 6667, 6668, 6669, 6670, 6681, 6701, 6702, 6703, 6704, 6705, 6706, 6707,
                6708, 6709, 6710, 6721, 6851, 6852, 6868, 6972, 7017, 7019, 7031, 7068, 7070, 7072, 7074, 7076,
                7078, 7079, 7081, 7083, 7085, 7087})
    add(std::to_string(n));
  for (int n = 7090; n <= 7107; ++n) add(std::to_string(n));
  for (int n : {7645, 7915, 8904, 8905, 8906, 8975, 8980, 9008, 9040}) add(std::to_string(n));
  for (int n : {6626, 6646, 6648, 6651, 6683, 6685, 6688, 6697, 6700, 7108, 7109, 7110, 7111, 7112, 7113})
    for (const char* s : {"_2HOLES", "_3HOLES", "_4HOLES", "_COIL"}) add(std::to_string(n) + s);
  for (int n : {6652, 6654, 6689, 6691, 6724, 6726})
    for (const char* s : {"_TOP", "_LARGESTACK", "_HCSTACK", "_FACEUP", "_FACEDOWN", "_MAILBIN"})
      add(std::to_string(n) + s);
  for (int n : {7181, 7183, 7185})
    for (const char* s : {"_TOP", "_LARGESTACK", "_HCSTACK", "_FACEUP", "_FACEDOWN", "_MAILBIN", "_NONE"})
      add(std::to_string(n) + s);
  for (int n : {6657, 6659, 6693, 6695, 6729, 6731})
    for (const char* s : {"_Z_FOLD", "_THREE_FOLD", "_TWO_FOLD", "_TWO_FOLD_MULTI"}) add(std::to_string(n) + s);
  for (const char* s : {"6618_COVER", "6618_OPTION", "6618_PAPERTYPE", "6624_6644_6681_THIN_PAPER",
                        "7965_7966_7967_7968_INDEX1_2", "7965_7966_7967_7968_OHPSHEET",
                        "7965_7966_7967_7968_EXCEPTTHICKTYPE", "PaperSize_CannotInvert", "PaperType_CannotInvert",
                        "PaperType_Tab", "PaperType_PrePrinted", "PaperType_Coated", "SC16251"})
    add(s);
  return items;
}

bool InScope(SPRuleScope scope, const CSPElement& e) {
  const int k = e.GetKind();
  const bool fromInserter = e.GetTray8Inserter() == "On";
  const bool blank = e.GetCoverPrintingOptions() == "Blank";
  switch (scope) {
    case SPRuleScope::kCover: return IsSPCover(k);
    case SPRuleScope::kBackCover: return k == kSPBackCover;
    case SPRuleScope::kTrayCover: return IsSPCover(k) && blank && !fromInserter;
    case SPRuleScope::kBlankCover: return IsSPCover(k) && blank;
    case SPRuleScope::kPrintedCover: return IsSPCover(k) && !blank;
    case SPRuleScope::kCoverNotInserter: return IsSPCover(k) && !fromInserter;
    case SPRuleScope::kInsert: return k == kSPInsert;
    case SPRuleScope::kInsertNotInserter: return k == kSPInsert && !fromInserter;
    case SPRuleScope::kException: return k == kSPException;
    case SPRuleScope::kCoverOrInsert: return IsSPCover(k) || k == kSPInsert;
    case SPRuleScope::kDuplexPage:
      return (IsSPCover(k) && e.GetCoverPrintingOptions() == "Both") ||
             (k == kSPException && e.GetExceptionDuplex() != "None");
    case SPRuleScope::kEvery: return k >= kSPFrontCover && k <= kSPException;
  }
  return false;
}

// Numbers in the DXD macros read as atoi reads them: leading blanks, a sign,
// digits.
int AtoI(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

const std::vector<std::string>& SpecialPagesRuleItems() {
  static const std::vector<std::string> items = BuildItems();
  return items;
}

struct SPRuleEvaluator {
  CSPConstraintRules& rules;
  IDataMgr* dm;

  std::string Read(const std::string& item) const {
    std::string value;
    if (dm->GetOption(item, &value) != S_OK) value.clear();
    return value;
  }
  void Write(const std::string& item, bool throughHandler) const {
    if (throughHandler && dm->GetCstHandler()) {
      dm->ApplyOptionSilently(item, kTrue, dm->GetCstHandler());
    } else {
      dm->SetOption(item, kTrue);
    }
  }
  bool OutsideBoth(const std::string& m1, const std::string& m2, const std::string& value) const {
    return rules.OutsideBoth(m1, m2, value);
  }

  void Apply(const SPRule& rule, const CSPElement& e) {
    const std::string& item = rule.items.front();
    const bool tested = InScope(rule.scope, e) && (!rule.readFirst || Read(item) == kFalse);
    if (tested) Evaluate(rule, e);
    if (rule.mirror == SPRuleMirror::kAlways || (rule.mirror == SPRuleMirror::kWhenTested && tested)) {
      const std::string value = Read(item);
      if (!value.empty()) dm->SetOption(rule.mirrorItem, value);
    }
  }

  void Mark(const SPRule& rule) const {
    for (const auto& item : rule.items) Write(item, rule.throughHandler);
  }

  void Evaluate(const SPRule& rule, const CSPElement& e) {
    const std::string size = e.GetPaperSize(), type = e.GetPaperType();
    const bool custom = size == kSPCustomPaperSize;
    const std::string& item = rule.items.front();
    bool hold = false;
    switch (rule.test) {
      case SPRuleTest::kAlways: hold = true; break;
      case SPRuleTest::kMarkIfSizeOutside: return rules.MarkIfSizeOutside(&e, item, rule.macro);
      case SPRuleTest::kMarkIfTypeOutside: return rules.MarkIfTypeOutside(&e, item, rule.macro);
      case SPRuleTest::kMarkIfSizeOutsideBoth: return rules.MarkIfSizeOutsideBoth(&e, item, rule.macro, rule.macro2);
      case SPRuleTest::kMarkIfSizeOutsideOrCustom: return rules.MarkIfSizeOutsideOrCustom(&e, item, rule.macro);
      case SPRuleTest::kMarkIfSizeOutsideBothOrCustom:
        return rules.MarkIfSizeOutsideBothOrCustom(&e, item, rule.macro, rule.macro2);
      case SPRuleTest::kSizeSmallBig: hold = OutsideBoth(rule.macro, rule.macro2, size); break;
      case SPRuleTest::kZFoldOutput:
        hold = rules.IsOutsideMacro("@CM_PaperType_CanSelectWhen_ZFoldHalfSheet", type) ||
               rules.IsOutsideMacro(rule.macro, type);
        break;
      case SPRuleTest::kTypeInside: hold = rules.IsInsideMacro(rule.macro, type); break;
      case SPRuleTest::kSizeInsideOrCustom:
        if (custom) return rules.CheckCustomSizeRange(e, rule.items.front(), rule.macro2);
        hold = rules.IsInsideMacro(rule.macro, size);
        break;
      case SPRuleTest::kTypeEquals: hold = type == rule.macro; break;
      case SPRuleTest::kCoverOptionNot: hold = e.GetCoverOptions() != rule.macro; break;
      case SPRuleTest::kPrintingIs:
        hold = e.GetCoverPrintingOptions() == rule.macro ||
               (!rule.macro2.empty() && e.GetCoverPrintingOptions() == rule.macro2);
        break;
      case SPRuleTest::kPrintingNot: hold = e.GetCoverPrintingOptions() != rule.macro; break;
      case SPRuleTest::kDuplexIs: hold = e.GetExceptionDuplex() == rule.macro; break;
      case SPRuleTest::kInserterOn: hold = e.GetTray8Inserter() == "On"; break;
      case SPRuleTest::kInserterOnShown:
        hold = e.GetTray8Inserter() == "On" && dm->GetFeatureAction("SPTray8Inserter") != 10;
        break;
    }
    if (hold) Mark(rule);
  }
};

CSPConstraintRules::CSPConstraintRules(IDataMgr* dm) : dm_(dm) {
  for (const auto& [macro, feature] : SpecialPagesRuleMacros()) {
    std::vector<std::string> list;
    dm_->ExpandMacro(macro, feature, &list);
    macros_[macro] = list;
  }
}

void CSPConstraintRules::ResetItems() {
  for (const auto& item : SpecialPagesRuleItems()) dm_->SetOption(item, kFalse);
}

bool CSPConstraintRules::IsOutsideMacro(const std::string& macro, const std::string& value) const {
  auto it = macros_.find(macro);
  return it != macros_.end() && std::find(it->second.begin(), it->second.end(), value) == it->second.end();
}

bool CSPConstraintRules::IsInsideMacro(const std::string& macro, const std::string& value) const {
  auto it = macros_.find(macro);
  return it != macros_.end() && std::find(it->second.begin(), it->second.end(), value) != it->second.end();
}

bool CSPConstraintRules::OutsideBoth(const std::string& macro1, const std::string& macro2,
                                     const std::string& value) const {
  return macros_.count(macro1) && macros_.count(macro2) && !IsInsideMacro(macro1, value) &&
         !IsInsideMacro(macro2, value);
}

void CSPConstraintRules::MarkIfSizeOutside(const CSPElement* element, const std::string& item,
                                           const std::string& macro) {
  if (element && IsOutsideMacro(macro, element->GetPaperSize())) dm_->SetOption(item, kTrue);
}

void CSPConstraintRules::MarkIfTypeOutside(const CSPElement* element, const std::string& item,
                                           const std::string& macro) {
  if (element && IsOutsideMacro(macro, element->GetPaperType())) dm_->SetOption(item, kTrue);
}

void CSPConstraintRules::MarkIfSizeOutsideBoth(const CSPElement* element, const std::string& item,
                                               const std::string& macro1, const std::string& macro2) {
  if (element && OutsideBoth(macro1, macro2, element->GetPaperSize())) dm_->SetOption(item, kTrue);
}

void CSPConstraintRules::MarkIfSizeOutsideOrCustom(const CSPElement* element, const std::string& item,
                                                   const std::string& macro) {
  if (element && element->GetPaperSize() == kSPCustomPaperSize)
    return CheckCustomSizeRange(*element, item, kStapleRange);
  MarkIfSizeOutside(element, item, macro);
}

void CSPConstraintRules::MarkIfSizeOutsideBothOrCustom(const CSPElement* element, const std::string& item,
                                                       const std::string& macro1, const std::string& macro2) {
  if (element && element->GetPaperSize() == kSPCustomPaperSize)
    return CheckCustomSizeRange(*element, item, kStapleRange);
  MarkIfSizeOutsideBoth(element, item, macro1, macro2);
}

void CSPConstraintRules::RunRule(const SPRule& rule, const CSPElement* element) {
  if (element) SPRuleEvaluator{*this, dm_}.Apply(rule, *element);
}

void CSPConstraintRules::RunElement(const CSPElement& element) {
  SPRuleEvaluator evaluator{*this, dm_};
  for (const SPRule& rule : SpecialPagesRuleTable()) evaluator.Apply(rule, element);
}

void CSPConstraintRules::Run() {
  ResetItems();
  CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(dm_, 0);
  for (const auto& element : model->Elements()) RunElement(*element);
  MarkInserterUse();
  if (!model->Elements().empty()) dm_->SetOption("SP_CNST_7031", kTrue);
}

void CSPConstraintRules::MarkInserterUse() {
  dm_->SetOption("SP_CNST_7645", kFalse);
  for (const auto& e : CSP_ListViewDisplayInfo::GetInstance(dm_, 0)->Elements()) {
    if (e->GetKind() == kSPException) continue;
    if (e->GetTray8Inserter() == "On") {
      dm_->SetOption("SP_CNST_7645", kTrue);
      return;
    }
  }
}

int CSPConstraintRules::ParseBracketNumber(const std::string& text) {
  const size_t open = text.find('(');
  if (open == std::string::npos) return 0;
  const size_t close = text.find(')', open + 1);
  return AtoI(text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

bool CSPConstraintRules::CompareWithLimit(const std::string& op, int limit, int value) {
  if (op == ">=") return value >= limit;
  if (op == "<") return value < limit;
  if (op == ">") return value > limit;
  return true;
}

void CSPConstraintRules::ParseSizeCondition(const std::string& condition, CustomSizeRange* range) {
  if (condition.empty() || (condition[0] != '>' && condition[0] != '<')) return;
  std::string op(1, condition[0]);
  if (condition.size() > 1 && condition[1] == '=') op += '=';
  if (condition.find("WIDTH") != std::string::npos) {
    range->widthLimit = ParseBracketNumber(condition);
    range->widthOperator = op;
  } else if (condition.find("LENGTH") != std::string::npos) {
    range->lengthLimit = ParseBracketNumber(condition);
    range->lengthOperator = op;
  }
}

void CSPConstraintRules::ReadCustomSizeRange(const std::string& macro, CustomSizeRange* range) {
  IDeviceModelMgr* manager = dm_->GetDeviceModelMgr();
  CDeviceDescription_PlugIn* description = manager ? manager->GetDescription() : nullptr;
  if (!description || macro.size() < 2) return;
  DxdNodeRef node{}, child{};
  if (description->FindNode(nullptr, &node, "*ConstraintMacro:", macro.substr(1).c_str()) != S_OK) return;
  if (description->FindNthNode(&node, &child, "*Return:", 0) != S_OK) return;
  const char* value = description->GetNodeValue(&child);
  if (!value) return;
  const std::string text = value;
  const size_t caret = text.find('^');
  const size_t dash = text.rfind('-');
  if (caret == std::string::npos || dash == std::string::npos || dash <= caret) return;
  std::string inner = text.substr(caret + 1, dash - caret - 1);
  const size_t open = inner.find('(');
  if (open != std::string::npos) {
    const size_t close = inner.find(')', open);
    const std::string group = inner.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    int* fields[] = {&range->minWidth, &range->minLength, &range->maxWidth, &range->maxLength};
    size_t start = 0;
    for (int* field : fields) {
      *field = AtoI(group.substr(start));
      const size_t comma = group.find(',', start);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    inner = close == std::string::npos ? std::string() : inner.substr(close + 1);
  }
  for (size_t caretAt = inner.find('^'); caretAt != std::string::npos; caretAt = inner.find('^')) {
    const size_t close = inner.find(')', caretAt);
    ParseSizeCondition(inner.substr(caretAt + 1, close == std::string::npos ? std::string::npos : close - caretAt),
                       range);
    if (close == std::string::npos) break;
    inner = inner.substr(close + 1);
  }
}

void CSPConstraintRules::CheckCustomSizeRange(const CSPElement& element, const std::string& item,
                                              const std::string& macro) {
  CustomSizeRange range;
  ReadCustomSizeRange(macro, &range);
  // The element keeps tenths of a millimetre and the macros thousandths;
  // scaled in 64 bits so that a huge custom size cannot wrap into range.
  const long long w = static_cast<long long>(element.GetCustomWidth()) * 100;
  const long long l = static_cast<long long>(element.GetCustomLength()) * 100;
  auto markTrue = [&] {
    if (dm_->GetCstHandler()) dm_->ApplyOptionSilently(item, kTrue, dm_->GetCstHandler());
  };
  if (w < range.minWidth || w > range.maxWidth || l < range.minLength || l > range.maxLength) return markTrue();
  auto condition = [](const std::string& op, int limit, long long value) {
    if (limit <= 0) return false;
    if (op == "<=") return value <= limit;
    return CompareWithLimit(op, limit, static_cast<int>(value));
  };
  if (condition(range.lengthOperator, range.lengthLimit, l) && condition(range.widthOperator, range.widthLimit, w))
    return markTrue();
  dm_->SetOption(item, kFalse);
}

// A new checker for every check, so the macros are evaluated under the
// settings as they are at this moment.
void CheckSpecialPageElements(IDataMgr* dm) { CSPConstraintRules(dm).Run(); }

}  // namespace Qvpf
