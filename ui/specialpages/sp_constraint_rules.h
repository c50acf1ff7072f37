#pragma once
// One run of the special-pages rules: every "SP_CNST_" item is written
// "False", then each element of the list marks the items whose finishing
// or output its paper does not fit; the description's constraints read the
// items like any setting.
#include <map>
#include <string>
#include <vector>

namespace Qvpf {

class CSPElement;
class IDataMgr;

// The range of custom sizes a finishing takes, in 0.001 mm, with an
// optional refused region given by two conditions.
struct CustomSizeRange {
  int minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
  int widthLimit = 0, lengthLimit = 0;
  std::string widthOperator, lengthOperator;
};

// The 251 rule items, in the order a run resets them.
const std::vector<std::string>& SpecialPagesRuleItems();

class CSPConstraintRules {
 public:
  // Evaluates the macros once, under the settings current now.
  explicit CSPConstraintRules(IDataMgr* dm);

  void Run();
  void ResetItems();
  void ReadCustomSizeRange(const std::string& macro, CustomSizeRange* range);
  static void ParseSizeCondition(const std::string& condition, CustomSizeRange* range);
  static int ParseBracketNumber(const std::string& text);
  static bool CompareWithLimit(const std::string& op, int limit, int value);

  bool IsOutsideMacro(const std::string& macro, const std::string& value) const;
  bool IsInsideMacro(const std::string& macro, const std::string& value) const;
  void CheckCustomSizeRange(const CSPElement& element, const std::string& item, const std::string& macro);
  void MarkInserterUse();

  // The rules run for one element, in run order.
  void RunElement(const CSPElement& element);

  const std::map<std::string, std::vector<std::string>>& Macros() const { return macros_; }

 private:
  friend struct SPRuleEvaluator;
  IDataMgr* dm_;
  std::map<std::string, std::vector<std::string>> macros_;
};

// One run of the rules over the special-pages list of the data manager,
// as the list stands when the user leaves it.
void CheckSpecialPageElements(IDataMgr* dm);

}  // namespace Qvpf
