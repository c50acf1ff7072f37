#pragma once
// Checks the special-pages list against the job's finishing and output:
// every "SP_CNST_" flag is cleared, then each entry of the list raises the
// flags its paper cannot go with. The description's constraints read the
// flags as they read any setting.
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

// Every flag a check may raise (251), in the order a check clears them.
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

// Checks the data manager's special-pages list as it stands now; the
// special-pages tab calls it when the user leaves the tab.
void CheckSpecialPageElements(IDataMgr* dm);

}  // namespace Qvpf
