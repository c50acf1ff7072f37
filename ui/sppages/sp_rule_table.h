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

// What must hold for the rule to mark its items.
enum class SPRuleTest {
  kAlways,
  kSizeOutside,              // size not in macro
  kTypeOutside,              // type not in macro
  kSizeOutsideBoth,          // size in neither macro (both must be defined)
  kSizeOutsideOrCustom,      // custom size: range test instead
  kSizeOutsideBothOrCustom,  // custom size: range test instead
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

// Every macro of the rules' map with the feature it is evaluated over, in
// order of evaluation.
const std::vector<std::pair<std::string, std::string>>& SpecialPagesRuleMacros();

}  // namespace Qvpf
