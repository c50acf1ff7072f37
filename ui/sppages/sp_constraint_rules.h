#pragma once
// Checks the special-pages list against the job's finishing and output.
// All "SP_CNST_" flags are cleared first; then every entry of the list sets
// the flags its paper cannot be used with. The flags are ordinary settings,
// so the printer's constraints in the DXD file can test them.
#include <map>
#include <string>
#include <vector>

namespace Qvpf {

class CSPElement;
class IDataMgr;
struct SPRule;

// The custom sizes a finishing accepts (in thousandths of a millimetre),
// and an optional region inside them, given by two comparisons, that it
// refuses.
struct CustomSizeRange {
  int minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
  int widthLimit = 0, lengthLimit = 0;
  std::string widthOperator, lengthOperator;
};

// The names of all the "SP_CNST_" flags, in the order a check clears them.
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
  // The mark operations: "True" into the item when the element's paper
  // size (or type) is outside the macro's list, or outside both lists (both
  // must be in the map); the OrCustom forms send a custom size to the range
  // test instead. They check neither the kind nor the item's value (the
  // rule that calls them does); a null element marks nothing.
  void MarkIfSizeOutside(const CSPElement* element, const std::string& item, const std::string& macro);
  void MarkIfTypeOutside(const CSPElement* element, const std::string& item, const std::string& macro);
  void MarkIfSizeOutsideBoth(const CSPElement* element, const std::string& item, const std::string& macro1,
                             const std::string& macro2);
  void MarkIfSizeOutsideOrCustom(const CSPElement* element, const std::string& item, const std::string& macro);
  void MarkIfSizeOutsideBothOrCustom(const CSPElement* element, const std::string& item, const std::string& macro1,
                                     const std::string& macro2);
  void CheckCustomSizeRange(const CSPElement& element, const std::string& item, const std::string& macro);
  void MarkInserterUse();

  // The rules run for one element, in run order.
  void RunElement(const CSPElement& element);
  // One row of the rule table for one element (null: nothing happens).
  void RunRule(const SPRule& rule, const CSPElement* element);

  const std::map<std::string, std::vector<std::string>>& Macros() const { return macros_; }

 private:
  friend struct SPRuleEvaluator;
  bool OutsideBoth(const std::string& macro1, const std::string& macro2, const std::string& value) const;
  IDataMgr* dm_;
  std::map<std::string, std::vector<std::string>> macros_;
};

// Checks the data manager's special-pages list as it stands now; the
// special-pages tab calls it when the user leaves the tab.
void CheckSpecialPageElements(IDataMgr* dm);

}  // namespace Qvpf
