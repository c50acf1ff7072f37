/*
 * Builds, once and on first use, the ordered list of special-pages rules and the ordered list of
 * macros with their features. Small helpers turn bare item numbers and macro endings into full
 * names and fill in a row; wrappers such as Op, Handler and Mirror take a finished row, set one
 * more aspect and hand it on, so they nest in any order. Build appends the rows in the order they
 * are to run, with loops for families of items that differ only by a suffix. Nothing here
 * evaluates a rule: a row only says where to look, what to test and what to mark.
 */
#include "sp_rule_table.h"

#include <tuple>
#include <utility>

namespace Qvpf {
namespace {

using S = SPRuleScope;
using T = SPRuleTest;
using M = SPRuleMirror;

// Rule, Group and Mirror put this prefix on themselves, so rows pass the bare rest: "6624" becomes
// "SP_CNST_6624". Passing a full name would double the prefix.
const std::string kCnst = "SP_CNST_";
const std::string kSize = "@CM_PaperSize_";
const std::string kType = "@CM_PaperType_";
// The staple macros have "Fixed_" in front of "CanSelectWhen_", so Lef and Sef below cannot build
// their names; Build appends endings such as "LEF_Staple2" to this string instead.
const std::string kFixed = "@CM_PaperSize_Fixed_CanSelectWhen_";
const std::string kLefRear = "@CM_PaperSize_Can_LEF_Rear_Staple";
const std::string kSefRear = "@CM_PaperSize_Can_SEF_Rear_Staple";
const std::string kStapleType = "@CM_PaperType_CanSelectWhen_Staple";
const std::string kPunchType = "@CM_PaperType_CanSelectWhen_Punch";

// Hole suffixes with the endings of their punch macros.
const std::pair<const char*, const char*> kHoles[] = {
    {"2HOLES", "PunchHole2"}, {"3HOLES", "PunchHole3"}, {"4HOLES", "PunchHole4"}, {"COIL", "PunchHole_Coil"}};
// Output suffixes with their macro endings, in evaluation order.
const std::pair<const char*, const char*> kOutputs[] = {{"FACEUP", "FaceUp"},         {"TOP", "Top"},
                                                        {"LARGESTACK", "LargeStack"}, {"HCSTACK", "HCStack"},
                                                        {"FACEDOWN", "FaceDown"},     {"MAILBIN", "MailBin"}};
// The position in this array is the index that FoldSize and FoldType take, so a new or moved entry
// needs both functions and the loops up to 4 in Build changed along with it.
const char* const kFolds[] = {"Z_FOLD", "THREE_FOLD", "TWO_FOLD", "TWO_FOLD_MULTI"};

// Sizes know only two fold macros: Z_FOLD and THREE_FOLD (0 and 1) share the CTriFold one,
// TWO_FOLD and TWO_FOLD_MULTI (2 and 3) the BiFold one.
std::string FoldSize(int i) { return kSize + (i < 2 ? "CanSelectWhen_FoldingType_CTriFold" : "CanSelectWhen_FoldingType_BiFold"); }
// Unlike sizes, types tell the last two folds apart: index 2 gives BiFold, index 3 FoldAndStaple.
// The index is not checked and must be 0 to 3.
std::string FoldType(int i) {
  static const char* const kEndings[] = {"CTriFold", "CTriFold", "BiFold", "FoldAndStaple"};
  return kType + "CanSelectWhen_FoldingType_" + kEndings[i];
}
// Lef("PunchHole2") gives "@CM_PaperSize_CanSelectWhen_LEF_PunchHole2"; Sef differs only in the
// direction.
std::string Lef(const char* ending) { return kSize + "CanSelectWhen_LEF_" + ending; }
std::string Sef(const char* ending) { return kSize + "CanSelectWhen_SEF_" + ending; }

// A row for one item. What is not passed keeps the defaults of SPRule: no operation name, first
// item read, no handler, no mirror.
SPRule Rule(const std::string& item, S scope, T test, std::string macro = {}, std::string macro2 = {}) {
  SPRule rule;
  rule.items = {kCnst + item};
  rule.scope = scope;
  rule.test = test;
  rule.macro = std::move(macro);
  rule.macro2 = std::move(macro2);
  return rule;
}
// A row that marks several items on one test. The list must not be empty, because an unnamed row
// takes its name from the first item. The value to compare lands in macro, which serves both
// purposes.
SPRule Group(std::vector<std::string> items, S scope, T test, std::string value = {}) {
  for (auto& item : items) item = kCnst + item;
  SPRule rule;
  rule.items = std::move(items);
  rule.scope = scope;
  rule.test = test;
  rule.macro = std::move(value);
  return rule;
}
// A row of one of the named rule operations that take their item and
// macros as arguments.
SPRule Op(const char* name, SPRule rule) {
  // Many rows share one operation name, so the name does not identify a row; the items do.
  rule.name = name;
  return rule;
}
SPRule Unread(SPRule rule) {
  rule.readFirst = false;
  return rule;
}
SPRule Handler(SPRule rule) {
  rule.throughHandler = true;
  return rule;
}
// Mirrors only the first item, whatever the number of items in the row. The mode decides whether
// the copy depends on the test having been made.
SPRule Mirror(SPRule rule, M mode, const std::string& item) {
  rule.mirror = mode;
  rule.mirrorItem = kCnst + item;
  return rule;
}

// The position of a row is its place in the run, so adding or moving a line changes the order of
// evaluation and not just the layout.
std::vector<SPRule> Build() {
  std::vector<SPRule> t;
  // Appends at the end, which lets a following line reach the new row through t.back().
  auto add = [&t](SPRule r) { t.push_back(std::move(r)); };
  const std::string lef2 = kFixed + "LEF_Staple2", sef2 = kFixed + "SEF_Staple2";
  const std::string lef1 = kFixed + "LEF_Staple1", sef1 = kFixed + "SEF_Staple1";

  // Punching and stapling of covers and inserts, the tray-8 inserter.
  add(Rule("6624", S::kCoverNotInserter, T::kMarkIfTypeOutside, kPunchType));
  // One row per hole kind: "2HOLES" gives item SP_CNST_6700_2HOLES, marked when the size is in
  // neither the SEF nor the LEF macro ending in PunchHole2.
  for (auto [suffix, ending] : kHoles)
    add(Rule(std::string("6700_") + suffix, S::kTrayCover, T::kMarkIfSizeOutsideBoth, Sef(ending), Lef(ending)));
  add(Rule("6623", S::kInsert, T::kMarkIfTypeOutside, kStapleType));
  // 6621 and 6634 carry the same test and macros but mark different items, so neither row can
  // stand in for the other. The same holds for 6627 and 6632, and for 6628 and 6633.
  add(Op("RuleInsertSizeOutsideBothOrCustom", Rule("6621", S::kInsert, T::kMarkIfSizeOutsideBothOrCustom, lef2, sef2)));
  add(Op("RuleInsertSizeOutsideBothOrCustom", Rule("6629", S::kInsert, T::kMarkIfSizeOutsideBothOrCustom, lef1, sef1)));
  add(Op("RuleInsertSizeOutsideBothOrCustom", Rule("6634", S::kInsert, T::kMarkIfSizeOutsideBothOrCustom, lef2, sef2)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("6627", S::kInsert, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("6628", S::kInsert, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Op("RuleInsertSizeOutside", Rule("6630", S::kInsert, T::kMarkIfSizeOutside, kLefRear)));
  add(Op("RuleInsertSizeOutside", Rule("6631", S::kInsert, T::kMarkIfSizeOutside, kSefRear)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("6632", S::kInsert, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("6633", S::kInsert, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Rule("6644", S::kInsertNotInserter, T::kMarkIfTypeOutside, kPunchType));
  // Each feed direction has its own mirror family: the LEF item 6646_2HOLES is copied to
  // 7110_2HOLES, the SEF item 6648_2HOLES to 7111_2HOLES. The shared suffix keeps the pairs
  // aligned.
  for (auto [suffix, ending] : kHoles)
    add(Mirror(Rule(std::string("6646_") + suffix, S::kInsertNotInserter, T::kMarkIfSizeOutside, Lef(ending)),
               M::kWhenTested, std::string("7110_") + suffix));
  for (auto [suffix, ending] : kHoles)
    add(Mirror(Rule(std::string("6648_") + suffix, S::kInsertNotInserter, T::kMarkIfSizeOutside, Sef(ending)),
               M::kWhenTested, std::string("7111_") + suffix));
  // The combined form of the two loops above: a size passes if either direction allows it. It also
  // covers inserts from the tray-8 inserter, which those loops leave out, and has no mirror.
  for (auto [suffix, ending] : kHoles)
    add(Rule(std::string("6651_") + suffix, S::kInsert, T::kMarkIfSizeOutsideBoth, Sef(ending), Lef(ending)));
  add(Rule("6868", S::kCoverOrInsert, T::kInserterOnShown));

  // Page presence.
  add(Group({"6589", "6586", "6595", "6598", "6601", "6604", "7019"}, S::kException, T::kAlways));
  // Having a cover at all is enough to mark these. The row is known as SP_CNST_6551, its first
  // item, so reordering the list renames the rule.
  add(Group({"6551", "6548", "6553", "7017"}, S::kCover, T::kAlways));
  add(Group({"6614", "6615", "6616"}, S::kCover, T::kCoverOptionNot, "Both"));
  // Groups of a single item produce the same row as Rule would; the last argument is an option
  // value to compare and not a macro name.
  add(Group({"6618_OPTION"}, S::kCover, T::kPrintingIs, "Printed"));
  add(Group({"6618_COVER"}, S::kCover, T::kCoverOptionNot, "None"));
  add(Rule("6618_PAPERTYPE", S::kCover, T::kMarkIfTypeOutside, kType + "CanSelectWhen_Duplex"));
  add(Group({"6558", "6566", "6569", "6574", "6577", "6580", "6972"}, S::kInsert, T::kAlways));

  // Folding by fold type.
  for (int i = 0; i < 4; ++i)
    add(Op("RuleInsertSizeOutside",
           Rule(std::string("6657_") + kFolds[i], S::kInsert, T::kMarkIfSizeOutside, FoldSize(i))));
  // Type counterpart of the size loop above. At i = 3 the item is SP_CNST_6659_TWO_FOLD_MULTI,
  // tested against the FoldAndStaple type macro, while its size row uses BiFold.
  for (int i = 0; i < 4; ++i)
    add(Op("RuleInsertTypeOutside",
           Rule(std::string("6659_") + kFolds[i], S::kInsert, T::kMarkIfTypeOutside, FoldType(i))));
  for (int i = 0; i < 4; ++i)
    add(Op("RuleExceptionSizeOutside",
           Rule(std::string("6693_") + kFolds[i], S::kException, T::kMarkIfSizeOutside, FoldSize(i))));
  for (int i = 0; i < 4; ++i)
    add(Op("RuleExceptionTypeOutside",
           Rule(std::string("6695_") + kFolds[i], S::kException, T::kMarkIfTypeOutside, FoldType(i))));
  // Sizes are tested for covers printed "Blank" only, including those from the inserter; the type
  // loop below takes covers of every printing option.
  for (int i = 0; i < 4; ++i)
    add(Op("RuleBlankCoverSizeOutside",
           Rule(std::string("6729_") + kFolds[i], S::kBlankCover, T::kMarkIfSizeOutside, FoldSize(i))));
  for (int i = 0; i < 4; ++i)
    add(Op("RuleCoverTypeOutside",
           Rule(std::string("6731_") + kFolds[i], S::kCover, T::kMarkIfTypeOutside, FoldType(i))));
  // Staple and punch by paper type; stapling of exception pages.
  add(Rule("6664", S::kException, T::kMarkIfTypeOutside, kStapleType));
  add(Rule("6681", S::kException, T::kMarkIfTypeOutside, kPunchType));
  add(Rule("6704", S::kCover, T::kMarkIfTypeOutside, kStapleType));
  add(Op("RuleExceptionSizeOutside", Rule("6661", S::kException, T::kMarkIfSizeOutside, kSefRear)));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("6662", S::kException, T::kMarkIfSizeOutsideOrCustom, sef2)));
  // No operation name here, unlike the neighbouring rows, so this rule goes by SP_CNST_6663.
  // Wrapping it in Op would change what SpecialPagesRuleName returns for it.
  add(Rule("6663", S::kException, T::kMarkIfSizeOutsideBothOrCustom, lef1, sef1));
  add(Op("RuleExceptionSizeOutside", Rule("6665", S::kException, T::kMarkIfSizeOutside, kLefRear)));
  add(Rule("6666", S::kException, T::kMarkIfSizeOutsideBothOrCustom, lef2, sef2));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("6667", S::kException, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Rule("6668", S::kException, T::kMarkIfSizeOutsideBothOrCustom, lef2, sef2));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("6669", S::kException, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("6670", S::kException, T::kMarkIfSizeOutsideOrCustom, sef2)));
  // Hole punching of exception pages.
  for (auto [suffix, ending] : kHoles)
    add(Mirror(Rule(std::string("6683_") + suffix, S::kException, T::kMarkIfSizeOutside, Lef(ending)), M::kWhenTested,
               std::string("7112_") + suffix));
  // 6683 and 6685 split exceptions by feed direction in the way 6646 and 6648 split inserts, with
  // the mirrors 7112 and 7113.
  for (auto [suffix, ending] : kHoles)
    add(Mirror(Rule(std::string("6685_") + suffix, S::kException, T::kMarkIfSizeOutside, Sef(ending)), M::kWhenTested,
               std::string("7113_") + suffix));
  for (auto [suffix, ending] : kHoles)
    add(Rule(std::string("6688_") + suffix, S::kException, T::kMarkIfSizeOutsideBoth, Sef(ending), Lef(ending)));
  // Stapling of covers by paper size; bi-fold of tray covers.
  add(Op("RuleTrayBlankCoverSizeOutside",
         Rule("6701", S::kTrayCover, T::kMarkIfSizeOutside, kSize + "Can_SEF_Rear_Staple_And_Only_LEF")));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("6702", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, sef2)));
  // The cover rows that accept either direction look at every cover, whereas the rows for a single
  // direction around them are limited to blank covers that do not come from the inserter.
  add(Op("RuleCoverSizeOutsideBothOrCustom", Rule("6703", S::kCover, T::kMarkIfSizeOutsideBothOrCustom, lef1, sef1)));
  add(Op("RuleTrayBlankCoverSizeOutside",
         Rule("6705", S::kTrayCover, T::kMarkIfSizeOutside, kSize + "Can_LEF_Rear_Staple_And_Only_SEF")));
  add(Op("RuleCoverSizeOutsideBothOrCustom", Rule("6706", S::kCover, T::kMarkIfSizeOutsideBothOrCustom, lef2, sef2)));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("6707", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleCoverSizeOutsideBothOrCustom", Rule("6708", S::kCover, T::kMarkIfSizeOutsideBothOrCustom, lef2, sef2)));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("6709", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("6710", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Rule("6721", S::kTrayCover, T::kMarkIfSizeOutside, kSize + "CanSelectWhen_FoldingType_BiFold"));

  // Output method by paper size and type; size class.
  const std::pair<const char*, std::pair<S, bool>> outputs[] = {
      {"6652_", {S::kInsert, true}},     {"6654_", {S::kInsert, false}},  {"6689_", {S::kException, true}},
      {"6691_", {S::kException, false}}, {"6724_", {S::kTrayCover, true}}, {"6726_", {S::kCover, false}}};
  // Six prefixes times six outputs make 36 rows. The bool picks size or type, and it must steer
  // the test and the macro prefix together: 6652_FACEUP tests the size against the PaperSize
  // FaceUp macro, 6654_FACEUP the type against the PaperType one.
  for (const auto& [prefix, kind] : outputs)
    for (auto [suffix, ending] : kOutputs)
      add(Rule(std::string(prefix) + suffix, kind.first, kind.second ? T::kMarkIfSizeOutside : T::kMarkIfTypeOutside,
               (kind.second ? kSize : kType) + "CanOutput_OutputMethod_" + ending));
  // Group has room for one value only, so the two macros are filled in afterwards. The next two
  // lines must follow directly: a row added in between would receive the macros instead of this
  // one.
  add(Group({"6851", "6852"}, S::kEvery, T::kSizeSmallBig));
  t.back().macro = kSize + "Small";
  t.back().macro2 = kSize + "Big";

  // Punching of covers by feed direction: the mirrors follow at every call.
  for (auto [suffix, ending] : kHoles)
    add(Mirror(Rule(std::string("6626_") + suffix, S::kTrayCover, T::kMarkIfSizeOutside, Lef(ending)), M::kAlways,
               std::string("7108_") + suffix));
  // Same pairing as the insert and exception loops, but with kAlways, so 7109_2HOLES receives the
  // value of 6697_2HOLES whether or not the test was made.
  for (auto [suffix, ending] : kHoles)
    add(Mirror(Rule(std::string("6697_") + suffix, S::kTrayCover, T::kMarkIfSizeOutside, Sef(ending)), M::kAlways,
               std::string("7109_") + suffix));

  // Fold and staple, booklet, stapling of tray covers.
  const std::string foldStaple = kType + "CanSelectWhen_FoldingType_FoldAndStaple";
  // Used for exceptions and inserts only; no cover row tests the booklet sizes.
  const std::string booklet = kSize + "CanSelectWhen_BookletFinishing";
  add(Rule("7085", S::kException, T::kMarkIfTypeOutside, foldStaple));
  add(Rule("7087", S::kException, T::kMarkIfSizeOutside, booklet));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("7102", S::kException, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("7103", S::kException, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Op("RuleExceptionSizeOutside", Rule("7104", S::kException, T::kMarkIfSizeOutside, kLefRear)));
  add(Op("RuleExceptionSizeOutside", Rule("7105", S::kException, T::kMarkIfSizeOutside, kSefRear)));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("7106", S::kException, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleExceptionSizeOutsideOrCustom", Rule("7107", S::kException, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Rule("7079", S::kCover, T::kMarkIfTypeOutside, foldStaple));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("7090", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("7091", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Op("RuleTrayBlankCoverSizeOutside", Rule("7092", S::kTrayCover, T::kMarkIfSizeOutside, kLefRear)));
  add(Op("RuleTrayBlankCoverSizeOutside", Rule("7093", S::kTrayCover, T::kMarkIfSizeOutside, kSefRear)));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("7094", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleTrayBlankCoverSizeOutsideOrCustom", Rule("7095", S::kTrayCover, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Rule("7070", S::kInsert, T::kMarkIfTypeOutside, foldStaple));
  add(Rule("7074", S::kInsert, T::kMarkIfSizeOutside, booklet));
  // Stapling of inserts, second set.
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("7096", S::kInsert, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("7097", S::kInsert, T::kMarkIfSizeOutsideOrCustom, sef2)));
  add(Op("RuleInsertSizeOutside", Rule("7098", S::kInsert, T::kMarkIfSizeOutside, kLefRear)));
  add(Op("RuleInsertSizeOutside", Rule("7099", S::kInsert, T::kMarkIfSizeOutside, kSefRear)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("7100", S::kInsert, T::kMarkIfSizeOutsideOrCustom, lef2)));
  add(Op("RuleInsertSizeOutsideOrCustom", Rule("7101", S::kInsert, T::kMarkIfSizeOutsideOrCustom, sef2)));
  // Bi-fold.
  const std::string biSize = kSize + "CanSelectWhen_FoldingType_BiFold";
  // Size and type are separate rows for each kind of page, such as 7081 and 7083 for exceptions,
  // so a paper can fail one and still pass the other.
  const std::string biType = kType + "CanSelectWhen_FoldingType_BiFold";
  add(Rule("7081", S::kException, T::kMarkIfSizeOutside, biSize));
  add(Rule("7083", S::kException, T::kMarkIfTypeOutside, biType));
  add(Rule("7076", S::kTrayCover, T::kMarkIfSizeOutside, biSize));
  add(Rule("7078", S::kCover, T::kMarkIfTypeOutside, biType));
  add(Rule("7068", S::kInsert, T::kMarkIfSizeOutside, biSize));
  add(Rule("7072", S::kInsert, T::kMarkIfTypeOutside, biType));

  // Z-fold half sheets by output method; special papers of printed covers.
  const std::pair<const char*, const char*> zfold[] = {
      {"NONE", "None"},         {"TOP", "Top"},      {"LARGESTACK", "LargeStack"}, {"FACEUP", "FaceUp"},
      {"FACEDOWN", "FaceDown"}, {"HCSTACK", "None"}, {"MAILBIN", "None"}};
  // Three scopes times seven outputs make 21 rows. HCSTACK and MAILBIN take the "None" ending
  // here, unlike in kOutputs: 7181_HCSTACK is tested against the macro ending in
  // OutputMethod_None. The local list therefore cannot be replaced by kOutputs.
  const std::tuple<const char*, S, const char*> zfoldRules[] = {{"7181_", S::kCover, "RuleCoverZFoldOutput"},
                                                                {"7183_", S::kException, "RuleExceptionZFoldOutput"},
                                                                {"7185_", S::kInsert, "RuleInsertZFoldOutput"}};
  for (const auto& [prefix, scope, op] : zfoldRules)
    for (auto [suffix, ending] : zfold)
      add(Op(op,
             Rule(std::string(prefix) + suffix, scope, T::kZFoldOutput, kType + "CanOutput_OutputMethod_" + ending)));
  // An inside test marks on a match, the reverse of the kMarkIf rows. Despite "SPPaperSize" in
  // their names, these three macros are evaluated over PaperType, as the macro list below shows.
  add(Op("RulePrintedCoverTypeInside", Rule("7965_7966_7967_7968_INDEX1_2", S::kPrintedCover, T::kTypeInside,
                                            "@CM_SPPaperSize_CanSelectBy_SPPaperType_Tab")));
  add(Op("RulePrintedCoverTypeInside", Rule("7965_7966_7967_7968_OHPSHEET", S::kPrintedCover, T::kTypeInside,
                                            "@CM_SPPaperSize_CanSelectBy_SPPaperType_OHP")));
  add(Op("RulePrintedCoverTypeInside", Rule("7965_7966_7967_7968_EXCEPTTHICKTYPE", S::kPrintedCover, T::kTypeInside,
                                            "@CM_SPPaperSize_CanSelectBy_SPPaperType_ExceptThickType")));
  // Printing sides of covers.
  add(Rule("7915", S::kCover, T::kPrintingIs, "Front", "Back"));
  add(Rule("SC16251", S::kBackCover, T::kPrintingNot, "Blank"));
  // Special papers of every page.
  add(Op("RuleTypeEquals", Rule("6624_6644_6681_THIN_PAPER", S::kEvery, T::kTypeEquals, "Thin")));
  add(Op("RuleSizeInsideOrCustom", Handler(Rule("PaperSize_CannotInvert", S::kEvery, T::kSizeInsideOrCustom,
                                                kSize + "Cannot_Invert", kSize + "Custom_CanInvert"))));
  add(Op("RuleTypeInside",
         Handler(Rule("PaperType_CannotInvert", S::kEvery, T::kTypeInside, kType + "Cannot_Invert"))));
  add(Op("RuleTypeInside", Handler(Rule("PaperType_Tab", S::kEvery, T::kTypeInside, kType + "Tab"))));
  add(Op("RuleDuplexPageTypeInside",
         Handler(Rule("PaperType_PrePrinted", S::kDuplexPage, T::kTypeInside, kType + "PrePrinted"))));
  add(Op("RuleTypeInside", Handler(Rule("PaperType_Coated", S::kEvery, T::kTypeInside, kType + "Coated"))));
  // Coil punching, covers, duplex exceptions, binding, the inserter.
  const std::string coil = kType + "CanSelectWhen_CoilPunch";
  // The coil rows follow the scopes of the punch rows 6624, 6644 and 6681: covers and inserts from
  // the inserter are left out, exceptions are all tested.
  add(Rule("8904", S::kCoverNotInserter, T::kMarkIfTypeOutside, coil));
  add(Rule("8905", S::kInsertNotInserter, T::kMarkIfTypeOutside, coil));
  add(Rule("8906", S::kException, T::kMarkIfTypeOutside, coil));
  add(Unread(Rule("8975", S::kCover, T::kAlways)));
  // Unread clears readFirst, so the first item is not read for this row, nor for 8975 and 9040.
  add(Unread(Rule("8980", S::kException, T::kDuplexIs, "DuplexShortEdge")));
  add(Rule("9008", S::kEvery, T::kMarkIfTypeOutside, kType + "CanSelectWhen_PrefectFinishing"));
  // Looks at the same pages as 6868 but uses the plain inserter test, which does not ask whether
  // the setting is hidden.
  add(Unread(Rule("9040", S::kCoverOrInsert, T::kInserterOn)));
  return t;
}

}  // namespace

// The static local is built at the first call, once even with several threads, and never changes
// afterwards, so references to its rows stay valid while the program runs. Build reads the string
// constants above, so a call must not come from another file's static initializer, which may run
// before they exist.
const std::vector<SPRule>& SpecialPagesRuleTable() {
  static const std::vector<SPRule> table = Build();
  return table;
}

// Returns a reference into the rule itself, so the rule must outlive the result. A row made with
// Op gives for example "RuleInsertSizeOutside"; a plain one gives "SP_CNST_6624".
const std::string& SpecialPagesRuleName(const SPRule& rule) { return rule.name.empty() ? rule.items.front() : rule.name; }

// Each pair holds the macro first and its feature second.
const std::vector<std::pair<std::string, std::string>>& SpecialPagesRuleMacros() {
  static const std::vector<std::pair<std::string, std::string>> macros = [] {
    std::vector<std::pair<std::string, std::string>> m;
    // Takes the feature first for readability and stores the pair the other way round. The calls
    // below switch between PaperType and PaperSize because the sequence counts; merging those of
    // one feature would reorder the evaluation.
    auto over = [&m](const char* feature, std::initializer_list<std::string> names) {
      for (const auto& name : names) m.emplace_back(name, feature);
    };
    over("PaperType", {kType + "CanSelectWhen_Punch", kType + "CanSelectWhen_CoilPunch"});
    over("PaperSize", {Lef("PunchHole2"), Lef("PunchHole3"), Lef("PunchHole4"), Lef("PunchHole_Coil"),
                       Sef("PunchHole2"), Sef("PunchHole3"), Sef("PunchHole4"), Sef("PunchHole_Coil"),
                       kFixed + "SEF_Staple2", kFixed + "LEF_Staple2"});
    over("PaperType", {kStapleType});
    over("PaperSize", {kFixed + "LEF_Staple1", kFixed + "SEF_Staple1", kSize + "CanSelectWhen_FoldingType_CTriFold",
                       kSize + "CanSelectWhen_FoldingType_BiFold"});
    over("PaperType", {kType + "CanSelectWhen_FoldingType_CTriFold", kType + "CanSelectWhen_FoldingType_BiFold",
                       kType + "CanSelectWhen_FoldingType_FoldAndStaple"});
    over("PaperSize", {kSize + "CanOutput_OutputMethod_Top", kSize + "CanOutput_OutputMethod_LargeStack",
                       kSize + "CanOutput_OutputMethod_HCStack", kSize + "CanOutput_OutputMethod_FaceUp",
                       kSize + "CanOutput_OutputMethod_FaceDown", kSize + "CanOutput_OutputMethod_MailBin",
                       kSize + "Small", kSize + "Big"});
    over("PaperType", {kType + "CanSelectWhen_Duplex", kType + "CanOutput_OutputMethod_FaceUp",
                       kType + "CanOutput_OutputMethod_Top", kType + "CanOutput_OutputMethod_LargeStack",
                       kType + "CanOutput_OutputMethod_HCStack", kType + "CanOutput_OutputMethod_FaceDown",
                       kType + "CanOutput_OutputMethod_MailBin"});
    over("PaperSize", {kSize + "CanSelectWhen_BookletFinishing"});
    // Needed by the Z-fold rows for NONE, HCSTACK and MAILBIN; the general output rows have no
    // "None" ending.
    over("PaperType", {kType + "CanOutput_OutputMethod_None"});
    over("PaperSize", {kLefRear, kSefRear, kSize + "Can_LEF_Rear_Staple_And_Only_SEF",
                       kSize + "Can_SEF_Rear_Staple_And_Only_LEF"});
    // ZFoldHalfSheet is the one name in this list that no row carries in macro or macro2, so the
    // table alone does not show every macro listed here.
    over("PaperType", {kType + "CanSelectWhen_ZFoldHalfSheet", "@CM_SPPaperSize_CanSelectBy_SPPaperType_Tab",
                       "@CM_SPPaperSize_CanSelectBy_SPPaperType_OHP",
                       "@CM_SPPaperSize_CanSelectBy_SPPaperType_ExceptThickType"});
    over("PaperSize", {kSize + "Cannot_Invert"});
    over("PaperType", {kType + "Cannot_Invert", kType + "Tab", kType + "PrePrinted", kType + "Coated",
                       kType + "CanSelectWhen_PrefectFinishing"});
    return m;
  }();
  return macros;
}

}  // namespace Qvpf
