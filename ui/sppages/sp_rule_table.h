#pragma once
// The special-pages rules as data: one row per rule in run order, read by
// one evaluator (sp_constraint_rules.cpp).
#include <string>
#include <vector>

namespace Qvpf {

// Which elements a rule looks at.
enum class SPRuleScope {
  kCover,              // front or back cover
  kBackCover,
  kTrayCover,          // cover printed "Blank", not from the tray-8 inserter
  kBlankCover,         // cover printed "Blank"
  kPrintedCover,       // cover not printed "Blank"
  kCoverNotInserter,   // cover not from the tray-8 inserter
  kInsert,
  kInsertNotInserter,  // insert not from the tray-8 inserter
  kException,
  kCoverOrInsert,
  kDuplexPage,         // cover printed "Both", or exception with a duplex change
  kEvery,
};

// What must hold for the rule to mark its items. The kMarkIf tests are
// the mark operations of CSPConstraintRules of the same names.
enum class SPRuleTest {
  kAlways,
  kMarkIfSizeOutside,              // size not in macro
  kMarkIfTypeOutside,              // type not in macro
  kMarkIfSizeOutsideBoth,          // size in neither macro (both must be defined)
  kMarkIfSizeOutsideOrCustom,      // custom size: range test instead
  kMarkIfSizeOutsideBothOrCustom,  // custom size: range test instead
  kSizeSmallBig,             // size in neither macro (both must be defined)
  kZFoldOutput,              // type outside the Z-fold list, or outside macro
  kTypeInside,               // type in macro
  kSizeInsideOrCustom,       // size in macro; custom size: invert range test
  kTypeEquals,               // type equals value
  kCoverOptionNot,           // cover option is not value
  kPrintingIs,               // cover printing option is value (or value2)
  kPrintingNot,              // cover printing option is not value
  kDuplexIs,                 // exception duplex is value
  kInserterOn,               // tray-8 inserter is "On"
  kInserterOnShown,          // the same, while the inserter setting is not hidden
};

// When a rule copies its first item's value to a mirror item.
enum class SPRuleMirror { kNone, kWhenTested, kAlways };

struct SPRule {
  // The rule operation a row is a call of ("RuleInsertSizeOutside" and the
  // rest, which take their item and macros as arguments); empty for a rule
  // of its own, known by its first item.
  std::string name;
  std::vector<std::string> items;  // the first is read; all are written
  SPRuleScope scope = SPRuleScope::kEvery;
  SPRuleTest test = SPRuleTest::kAlways;
  std::string macro;   // or the value compared
  std::string macro2;  // or the second value
  bool readFirst = true;
  bool throughHandler = false;
  SPRuleMirror mirror = SPRuleMirror::kNone;
  std::string mirrorItem;
};

// The rules of one element, in run order.
const std::vector<SPRule>& SpecialPagesRuleTable();

// The rule's name: its operation's, or its first item's.
const std::string& SpecialPagesRuleName(const SPRule& rule);

// Every macro of the rules' map with the feature it is evaluated over, in
// order of evaluation.
const std::vector<std::pair<std::string, std::string>>& SpecialPagesRuleMacros();

}  // namespace Qvpf
