// The special-pages rules over the sample model's items and macros.
#include "sp_constraint_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "sp_constraint_mgr.h"
#include "sp_rule_table.h"
#include "sp_sample_test_util.h"

namespace Qvpf::testing {
namespace {

// Fixture for the tests that need a live model: the base class supplies the sample settings and
// the element list, and the rules write their flags into those settings. Tests put elements in the
// list and call Run, or hand a single element to RunRule or a mark operation, then read the
// outcome back as a set. Comparing whole sets means that a flag set by mistake fails a test just
// as a missing one does.
class SpecialPagesRules : public SpecialPagesSample {
 protected:
  // The sample's rule items that are "True" after a run.
  std::set<std::string> Marked() {
    // Goes through the full item list, not through the rules, so flags the run writes outside the
    // rule table show up too. A flag counts only when its value is exactly "True". The 8 passed to
    // substr is the length of "SP_CNST_", so "SP_CNST_6624" is returned as "6624"; an item with
    // another prefix would be cut wrongly.
    std::set<std::string> marked;
    for (const auto& item : SpecialPagesRuleItems())
      if (Get(item.c_str()) == "True") marked.insert(item.substr(8));
    return marked;
  }
};

// The argument order differs from the constructor's: kind comes first here because the cases vary
// it most visibly, while options and inserter come last so that they can default. A case that
// omits them gets a "FrontOnly" cover with the inserter "Off".
std::unique_ptr<CSPElement> Cover(int kind, const char* size, const char* type, const char* printing,
                                  const char* options = "FrontOnly", const char* inserter = "Off") {
  return std::make_unique<CSP_CoverElement>(options, size, "White", type, printing, inserter, "Millimeter", 0, 0, kind,
                                            0);
}
// Length comes before width, so Insert(size, type, "Off", 2970, 2100) is 2970 long and 2100 wide.
// The sample's range is in thousandths of a millimetre (width 100000 to 297000), so the cases only
// work out if these figures are tenths of a millimetre: 2100 stands for 210000. Named sizes leave
// both at 0.
std::unique_ptr<CSPElement> Insert(const char* size, const char* type, const char* inserter = "Off", int length = 0,
                                   int width = 0) {
  return std::make_unique<CSP_InsertElement>("After", size, "White", type, inserter, "Millimeter", 1, 2, length,
                                             width, 0);
}
// Takes no length or width, so it suits named sizes only; a custom-size exception would need
// further parameters to reach the range test with real figures.
std::unique_ptr<CSPElement> Exception(const char* size, const char* type, const char* duplex) {
  return std::make_unique<CSP_ExceptionElement>(size, "White", type, "Millimeter", 0, 0, 0, duplex, 3, 4);
}

// Checks the rule table and the item list against each other in both directions: a rule may write
// only listed items, and a listed item must have something that writes it. An item missing from
// the list would not be cleared at the start of a run, and Marked would not see it.
TEST(SpecialPagesRuleTable, NamesEveryItemOnceAndOnlyItems) {
  const auto& items = SpecialPagesRuleItems();
  EXPECT_EQ(items.size(), 251u);
  // The set drops repeated names, so a size below 251 means that a name is listed twice. It then
  // serves as the lookup for the names used by the rules.
  std::set<std::string> unique(items.begin(), items.end());
  EXPECT_EQ(unique.size(), 251u);
  std::set<std::string> written;
  for (const SPRule& rule : SpecialPagesRuleTable()) {
    for (const auto& item : rule.items) {
      EXPECT_TRUE(unique.count(item)) << item;
    }
    // The mirror item is optional and an empty string means the row has none; without this test
    // the empty name would be looked up and reported as unknown.
    if (!rule.mirrorItem.empty()) {
      EXPECT_TRUE(unique.count(rule.mirrorItem)) << rule.mirrorItem;
    }
    // Collects every flag that some row can write, mirror items included, for the reverse check
    // below. A flag that is written only as a mirror still counts as covered.
    written.insert(rule.items.begin(), rule.items.end());
    if (!rule.mirrorItem.empty()) written.insert(rule.mirrorItem);
  }
  // Every item but the two the run writes itself is some rule's.
  for (const auto& item : items) {
    // These two have no need of a row. In the cases of the next test, 7031 is marked for every
    // element, and 7645 only for those with the inserter "On". Any other new item must come with a
    // rule, or this loop fails.
    if (item != "SP_CNST_7645" && item != "SP_CNST_7031") {
      EXPECT_TRUE(written.count(item)) << item;
    }
  }
  // A fixed count, like the 251 above: adding or removing a macro or an item on purpose means
  // changing the number here as well.
  EXPECT_EQ(SpecialPagesRuleMacros().size(), 51u);
}

// Runs the complete check on a list of one element, so the expected sets show how rules combine.
// The two blank B5 covers differ only in the inserter: with "On", 6868, 9040 and 7645 appear and
// the hole flags such as 6700_2HOLES are gone. When a rule changes, the sets of several cases may
// have to change with it.
TEST_F(SpecialPagesRules, EachElementMarksWhatItsPaperDoesNotFit) {
  // The element is held as a function that builds it, because the loop reads the rows as const and
  // a unique_ptr cannot be moved out of a const row.
  const struct {
    const char* name;
    std::function<std::unique_ptr<CSPElement>()> make;
    std::set<std::string> marked;
  } cases[] = {
      {"blank front cover of plain A4",
       [] { return Cover(kSPFrontCover, "A4", "Plain", "Blank"); },
       {"6551", "6548", "6553", "7017", "6614", "6615", "6616", "6618_COVER", "8975", "7031"}},
      {"thick cover printed on both sides of both covers",
       [] { return Cover(kSPFrontCover, "A4", "Thick1", "Both", "Both"); },
       {"6551", "6548", "6553", "7017", "6618_COVER", "6624", "6704", "8975", "7031", "6731_Z_FOLD",
        "6731_THREE_FOLD", "6731_TWO_FOLD_MULTI", "7079", "6726_HCSTACK", "6726_LARGESTACK", "6726_MAILBIN", "8904",
        "9008", "7181_NONE", "7181_HCSTACK", "7181_MAILBIN", "7181_LARGESTACK"}},
      {"blank cover of a size the folding unit does not take, from the inserter",
       [] { return Cover(kSPFrontCover, "B5", "Recycled", "Blank", "FrontOnly", "On"); },
       {"6551", "6548", "6553", "7017", "6614", "6615", "6616", "6618_COVER", "6703", "8975", "7031", "6729_Z_FOLD",
        "6729_THREE_FOLD", "6729_TWO_FOLD", "6729_TWO_FOLD_MULTI", "6731_TWO_FOLD_MULTI", "6851", "6852", "6868",
        "7645", "9040", "7079", "6726_HCSTACK", "6706", "6708", "7181_NONE", "7181_HCSTACK", "7181_MAILBIN"}},
      {"blank tray cover of a size the folding unit does not take",
       [] { return Cover(kSPFrontCover, "B5", "Recycled", "Blank"); },
       {"6551", "6548", "6553", "7017", "6614", "6615", "6616", "6618_COVER", "6703", "8975", "7031", "6721", "7076",
        "6729_Z_FOLD", "6729_THREE_FOLD", "6729_TWO_FOLD", "6729_TWO_FOLD_MULTI", "6731_TWO_FOLD_MULTI", "7079",
        "6851", "6852", "6700_2HOLES", "6626_2HOLES", "7108_2HOLES", "6697_2HOLES", "7109_2HOLES", "6724_HCSTACK",
        "6724_LARGESTACK", "6724_MAILBIN", "6726_HCSTACK", "6700_3HOLES", "6626_3HOLES", "7108_3HOLES", "6697_3HOLES",
        "7109_3HOLES", "6700_4HOLES", "6626_4HOLES", "7108_4HOLES", "6697_4HOLES", "7109_4HOLES", "6700_COIL",
        "6626_COIL", "7108_COIL", "6697_COIL", "7109_COIL", "6707", "6709", "7090", "7094", "6702", "6710", "7091",
        "7095", "6706", "6708", "7092", "7093", "6701", "6705", "7181_NONE", "7181_HCSTACK", "7181_MAILBIN"}},
      {"back cover printed on the front",
       [] { return Cover(kSPBackCover, "A4", "Plain", "Front"); },
       {"6551", "6548", "6553", "7017", "6614", "6615", "6616", "6618_COVER", "7915", "SC16251", "8975",
        "7031", "7965_7966_7967_7968_EXCEPTTHICKTYPE"}},
      {"legal insert",
       [] { return Insert("Legal", "Plain"); },
       {"6558", "6566", "6569", "6574", "6577", "6580", "6972", "6621", "6627", "6628", "6646_2HOLES",
        "7110_2HOLES", "PaperSize_CannotInvert", "7031", "6657_Z_FOLD", "6657_THREE_FOLD", "6652_HCSTACK",
        "6652_LARGESTACK", "6652_MAILBIN", "6646_3HOLES", "7110_3HOLES", "6648_3HOLES", "7111_3HOLES", "6651_3HOLES",
        "6646_4HOLES", "7110_4HOLES", "6648_4HOLES", "7111_4HOLES", "6651_4HOLES", "6634", "6632", "7096", "7100",
        "6633", "7097", "7101", "6630", "6631", "7098", "7099", "7074"}},
      {"insert of a size in neither size class",
       [] { return Insert("B5", "Plain"); },
       {"6558", "6566", "6569", "6574", "6577", "6580", "6972", "6621", "6627", "6628", "6646_2HOLES",
        "7110_2HOLES", "6648_2HOLES", "7111_2HOLES", "6651_2HOLES", "6851", "6852", "7031", "6657_Z_FOLD",
        "6657_THREE_FOLD", "6657_TWO_FOLD", "6657_TWO_FOLD_MULTI", "7068", "6652_HCSTACK", "6652_LARGESTACK",
        "6652_MAILBIN", "6646_3HOLES", "7110_3HOLES", "6648_3HOLES", "7111_3HOLES", "6651_3HOLES", "6646_4HOLES",
        "7110_4HOLES", "6648_4HOLES", "7111_4HOLES", "6651_4HOLES", "6646_COIL", "7110_COIL", "6648_COIL", "7111_COIL",
        "6651_COIL", "6634", "6632", "7096", "7100", "6633", "7097", "7101", "6629", "6630", "6631", "7098", "7099",
        "7074"}},
      {"thin insert",
       [] { return Insert("A4", "Thin"); },
       {"6558", "6566", "6569", "6574", "6577", "6580", "6972", "7031", "6644", "6659_Z_FOLD", "6659_THREE_FOLD",
        "6659_TWO_FOLD", "6659_TWO_FOLD_MULTI", "7070", "7072", "6654_FACEUP", "6654_TOP", "6654_LARGESTACK",
        "6654_HCSTACK", "6654_FACEDOWN", "6654_MAILBIN", "8905", "9008", "6624_6644_6681_THIN_PAPER", "7185_NONE",
        "7185_TOP", "7185_LARGESTACK", "7185_FACEUP", "7185_FACEDOWN", "7185_HCSTACK", "7185_MAILBIN"}},
      {"insert from the inserter",
       [] { return Insert("A4", "Plain", "On"); },
       {"6558", "6566", "6569", "6574", "6577", "6580", "6972", "6868", "9040", "7645", "7031"}},
      {"custom insert inside the staple range",
       [] { return Insert(kSPCustomPaperSize, "Plain", "Off", 2970, 2100); },
       {"6558", "6566", "6569", "6574", "6577", "6580", "6972", "6646_2HOLES", "7110_2HOLES", "6648_2HOLES",
        "7111_2HOLES", "6651_2HOLES", "6851", "6852", "PaperSize_CannotInvert", "7031", "6657_Z_FOLD",
        "6657_THREE_FOLD", "6657_TWO_FOLD", "6657_TWO_FOLD_MULTI", "7068", "6652_FACEUP", "6652_TOP", "6652_LARGESTACK",
        "6652_HCSTACK", "6652_FACEDOWN", "6652_MAILBIN", "6646_3HOLES", "7110_3HOLES", "6648_3HOLES", "7111_3HOLES",
        "6651_3HOLES", "6646_4HOLES", "7110_4HOLES", "6648_4HOLES", "7111_4HOLES", "6651_4HOLES", "6646_COIL",
        "7110_COIL", "6648_COIL", "7111_COIL", "6651_COIL", "6630", "6631", "7098", "7099", "7074"}},
      {"narrow long custom insert, refused by the range's conditions",
       [] { return Insert(kSPCustomPaperSize, "Plain", "Off", 4200, 1200); },
       {"6558", "6566", "6569", "6574", "6577", "6580", "6972", "6621", "6627", "6628", "6646_2HOLES",
        "7110_2HOLES", "6648_2HOLES", "7111_2HOLES", "6651_2HOLES", "6851", "6852", "PaperSize_CannotInvert",
        "7031", "6657_Z_FOLD", "6657_THREE_FOLD", "6657_TWO_FOLD", "6657_TWO_FOLD_MULTI", "7068", "6652_FACEUP",
        "6652_TOP", "6652_LARGESTACK", "6652_HCSTACK", "6652_FACEDOWN", "6652_MAILBIN", "6646_3HOLES", "7110_3HOLES",
        "6648_3HOLES", "7111_3HOLES", "6651_3HOLES", "6646_4HOLES", "7110_4HOLES", "6648_4HOLES", "7111_4HOLES",
        "6651_4HOLES", "6646_COIL", "7110_COIL", "6648_COIL", "7111_COIL", "6651_COIL", "6634", "6632", "7096", "7100",
        "6633", "7097", "7101", "6629", "6630", "6631", "7098", "7099", "7074"}},
      {"short-edge duplex exception of coated paper",
       [] { return Exception("A4", "Coated1", "DuplexShortEdge"); },
       {"6589", "6586", "6595", "6598", "6601", "6604", "7019", "8980", "6664", "6681", "7031", "6695_Z_FOLD",
        "6695_THREE_FOLD", "6695_TWO_FOLD", "6695_TWO_FOLD_MULTI", "7083", "7085", "6691_TOP", "6691_LARGESTACK",
        "6691_HCSTACK", "6691_MAILBIN", "8906", "7183_NONE", "7183_TOP", "7183_LARGESTACK", "7183_FACEUP",
        "7183_FACEDOWN", "7183_HCSTACK", "7183_MAILBIN", "PaperType_CannotInvert"}},
      {"legal exception page",
       [] { return Exception("Legal", "Plain", "None"); },
       {"6589", "6586", "6595", "6598", "6601", "6604", "7019", "7031", "6662", "6683_2HOLES", "7112_2HOLES",
        "6693_Z_FOLD", "6693_THREE_FOLD", "PaperSize_CannotInvert", "6689_LARGESTACK", "6689_HCSTACK", "6689_MAILBIN",
        "6683_3HOLES", "7112_3HOLES", "6685_3HOLES", "7113_3HOLES", "6688_3HOLES", "6683_4HOLES", "7112_4HOLES",
        "6685_4HOLES", "7113_4HOLES", "6688_4HOLES", "6666", "6668", "6667", "6669", "7102", "7106", "6670", "7103",
        "7107", "6661", "6665", "7104", "7105", "7087"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the rules object is built, since the constructor evaluates the macros
    // once under the settings of that moment. A single object shared by all the cases would keep
    // the macro lists of the first.
    Model().Reset();
    // The list takes ownership of the element, so it stays alive for the whole run.
    Model().Elements().push_back(c.make());
    CSPConstraintRules(data_.get()).Run();
    std::set<std::string> marked = Marked();
    EXPECT_EQ(marked, c.marked);
  }
}

// Guards the table against lost, added or renamed rows, which the marking tests could miss when no
// case reaches the row. Rows with an empty name are left out of the count.
TEST(SpecialPagesRuleTable, EveryNamedOperationHasItsRows) {
  std::map<std::string, int> rows;
  for (const SPRule& rule : SpecialPagesRuleTable())
    if (!rule.name.empty()) ++rows[rule.name];
  // Comparing the maps works both ways: a new name in the table fails just like a missing one or a
  // wrong count. A new row under an existing name needs its number raised here.
  const std::map<std::string, int> expected = {
      {"RuleBlankCoverSizeOutside", 4},         {"RuleCoverSizeOutsideBothOrCustom", 3},
      {"RuleCoverTypeOutside", 4},              {"RuleCoverZFoldOutput", 7},
      {"RuleDuplexPageTypeInside", 1},          {"RuleExceptionSizeOutside", 8},
      {"RuleExceptionSizeOutsideOrCustom", 8},  {"RuleExceptionTypeOutside", 4},
      {"RuleExceptionZFoldOutput", 7},          {"RuleInsertSizeOutside", 8},
      {"RuleInsertSizeOutsideBothOrCustom", 3}, {"RuleInsertSizeOutsideOrCustom", 8},
      {"RuleInsertTypeOutside", 4},             {"RuleInsertZFoldOutput", 7},
      {"RulePrintedCoverTypeInside", 3},        {"RuleSizeInsideOrCustom", 1},
      {"RuleTrayBlankCoverSizeOutside", 4},     {"RuleTrayBlankCoverSizeOutsideOrCustom", 8},
      {"RuleTypeEquals", 1},                    {"RuleTypeInside", 3}};
  EXPECT_EQ(rows, expected);
}

// The rows of one rule, found by its name, for one element: what they mark.
TEST_F(SpecialPagesRules, EachRuleByItsName) {
  // Only the named rows run, so 7645 and 7031 are absent even for inserter elements. The empty
  // sets matter as much as the others: they show a rule holding back for another kind of element,
  // an inserter cover or a blank one. Legal escapes 6657_TWO_FOLD, whose list contains it, while
  // the custom insert gets that flag too, because its size name is looked up like any other. The
  // OrCustom rule measures the same insert instead and marks nothing.
  const struct {
    const char* rule;
    const char* element;
    std::function<std::unique_ptr<CSPElement>()> make;
    std::set<std::string> marked;
  } cases[] = {
      {"RuleInsertSizeOutside",
       "legal insert",
       [] { return Insert("Legal", "Plain"); },
       {"6630", "6631", "7098", "7099", "6657_Z_FOLD", "6657_THREE_FOLD"}},
      {"RuleInsertSizeOutside", "legal exception page", [] { return Exception("Legal", "Plain", "None"); }, {}},
      {"RuleInsertSizeOutside",
       "custom insert: compared like any size",
       [] { return Insert(kSPCustomPaperSize, "Plain", "Off", 2970, 2100); },
       {"6630", "6631", "7098", "7099", "6657_Z_FOLD", "6657_THREE_FOLD", "6657_TWO_FOLD", "6657_TWO_FOLD_MULTI"}},
      {"RuleInsertSizeOutsideOrCustom",
       "custom insert inside the staple range",
       [] { return Insert(kSPCustomPaperSize, "Plain", "Off", 2970, 2100); },
       {}},
      {"RuleInsertSizeOutsideOrCustom",
       "narrow long custom insert",
       [] { return Insert(kSPCustomPaperSize, "Plain", "Off", 4200, 1200); },
       {"6627", "6628", "6632", "6633", "7096", "7097", "7100", "7101"}},
      {"RuleInsertSizeOutsideBothOrCustom",
       "narrow long custom insert",
       [] { return Insert(kSPCustomPaperSize, "Plain", "Off", 4200, 1200); },
       {"6621", "6629", "6634"}},
      {"RuleExceptionSizeOutsideOrCustom",
       "legal exception page",
       [] { return Exception("Legal", "Plain", "None"); },
       {"6662", "6667", "6669", "6670", "7102", "7103", "7106", "7107"}},
      {"RuleExceptionSizeOutside",
       "legal exception page",
       [] { return Exception("Legal", "Plain", "None"); },
       {"6661", "6665", "7104", "7105", "6693_Z_FOLD", "6693_THREE_FOLD"}},
      {"RuleTrayBlankCoverSizeOutside",
       "blank B5 tray cover",
       [] { return Cover(kSPFrontCover, "B5", "Recycled", "Blank"); },
       {"6701", "6705", "7092", "7093"}},
      {"RuleTrayBlankCoverSizeOutside",
       "blank B5 cover from the inserter",
       [] { return Cover(kSPFrontCover, "B5", "Recycled", "Blank", "FrontOnly", "On"); },
       {}},
      {"RuleBlankCoverSizeOutside",
       "blank B5 cover from the inserter",
       [] { return Cover(kSPFrontCover, "B5", "Recycled", "Blank", "FrontOnly", "On"); },
       {"6729_Z_FOLD", "6729_THREE_FOLD", "6729_TWO_FOLD", "6729_TWO_FOLD_MULTI"}},
      {"RuleCoverSizeOutsideBothOrCustom",
       "B5 cover printed on the front",
       [] { return Cover(kSPFrontCover, "B5", "Recycled", "Front"); },
       {"6703", "6706", "6708"}},
      {"RulePrintedCoverTypeInside",
       "back cover printed on the front",
       [] { return Cover(kSPBackCover, "A4", "Plain", "Front"); },
       {"7965_7966_7967_7968_EXCEPTTHICKTYPE"}},
      {"RulePrintedCoverTypeInside",
       "blank cover of the same paper",
       [] { return Cover(kSPBackCover, "A4", "Plain", "Blank"); },
       {}},
      {"RuleTypeEquals", "thin insert", [] { return Insert("A4", "Thin"); }, {"6624_6644_6681_THIN_PAPER"}},
      {"RuleTypeEquals", "insert of \"thin\"", [] { return Insert("A4", "thin"); }, {}},
      {"RuleCoverZFoldOutput",
       "thick cover printed on both sides",
       [] { return Cover(kSPFrontCover, "A4", "Thick1", "Both", "Both"); },
       {"7181_NONE", "7181_HCSTACK", "7181_MAILBIN", "7181_LARGESTACK"}},
      {"RuleInsertZFoldOutput",
       "the same paper as a cover",
       [] { return Cover(kSPFrontCover, "A4", "Thick1", "Both"); },
       {}},
      {"SP_CNST_6868", "insert from the inserter", [] { return Insert("A4", "Plain", "On"); }, {"6868"}},
      {"SP_CNST_6624",
       "thick cover from the inserter",
       [] { return Cover(kSPFrontCover, "A4", "Thick1", "Blank", "FrontOnly", "On"); },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + ", " + c.element);
    CSPConstraintRules rules(data_.get());
    // RunRule clears nothing itself, so without this the flags of the previous case would still be
    // "True" and would be counted for this one.
    rules.ResetItems();
    // The element is never put in the model's list; the rule gets it by pointer, so this local
    // must outlive the loop over the table.
    const auto element = c.make();
    int rows = 0;
    for (const SPRule& rule : SpecialPagesRuleTable()) {
      // The name comes from SpecialPagesRuleName and not from the field, because some cases use a
      // name such as "SP_CNST_6868", which the count of named rows above does not contain: such a
      // row has an empty name field.
      if (SpecialPagesRuleName(rule) != c.rule) continue;
      ++rows;
      rules.RunRule(rule, element.get());
    }
    // Without this check, a misspelt rule name would match no row, mark nothing, and let the cases
    // that expect an empty set pass.
    EXPECT_GT(rows, 0);
    EXPECT_EQ(Marked(), c.marked);
  }
}

// The mark operations alone: a null element or a macro not in the map
// marks nothing; a custom size goes to the range test only.
TEST_F(SpecialPagesRules, MarkOperations) {
  CSPConstraintRules rules(data_.get());
  rules.ResetItems();
  const std::string item = "SP_CNST_6630", lef2 = "@CM_PaperSize_Fixed_CanSelectWhen_LEF_Staple2";
  rules.MarkIfSizeOutside(nullptr, item, lef2);
  rules.MarkIfTypeOutside(nullptr, item, "@CM_PaperType_CanSelectWhen_Punch");
  rules.MarkIfSizeOutsideBothOrCustom(nullptr, item, lef2, lef2);
  const auto legal = Insert("Legal", "Plain");
  // Legal is outside the first list, as the last call of this test proves, so only the macro
  // absent from the map keeps the item unmarked here.
  rules.MarkIfSizeOutsideBoth(legal.get(), item, lef2, "@CM_NotInTheMap");
  rules.MarkIfSizeOutside(legal.get(), item, "@CM_NotInTheMap");
  EXPECT_TRUE(Marked().empty());
  // 2970 by 2100 is 297000 by 210000 in the range's unit. It lies within the limits, and since its
  // width is above 150000 the refused region does not apply. The temporary element lives until the
  // end of the statement, so the pointer stays valid during the call.
  rules.MarkIfSizeOutsideOrCustom(Insert(kSPCustomPaperSize, "Plain", "Off", 2970, 2100).get(), item,
                                  "@CM_NotInTheMap");
  EXPECT_TRUE(Marked().empty()) << "inside the range, whatever the list";
  // The positive counterpart of the calls above: both lists are in the map and Legal is in
  // neither, so the item is set. It shows that the earlier silence did not come from an item that
  // cannot be written.
  rules.MarkIfSizeOutsideBoth(legal.get(), item, lef2, "@CM_PaperSize_Fixed_CanSelectWhen_SEF_Staple2");
  EXPECT_EQ(Marked(), std::set<std::string>{"6630"});
}

TEST_F(SpecialPagesRules, TheSampleDeclaresEveryItem) {
  for (const auto& item : SpecialPagesRuleItems()) {
    // Declared inside the loop so that the "False" of one item cannot stand in for the next when a
    // lookup leaves the string untouched.
    std::string value;
    EXPECT_EQ(data_->GetOption(item, &value), S_OK) << item;
    EXPECT_EQ(value, "False") << item;
  }
}

TEST_F(SpecialPagesRules, EmptyListMarksNothingAndItemsOnceTrueStayTrue) {
  // Plants a leftover flag. With no elements in the list, only the clearing at the start of Run
  // can remove it, so the empty result below proves that step.
  Set("SP_CNST_6624", "True");
  CSPConstraintRules(data_.get()).Run();
  EXPECT_TRUE(Marked().empty());
  // A thick cover, then a custom insert inside the range: the insert's
  // range test does not undo what the cover marked.
  Model().Elements().push_back(Cover(kSPFrontCover, "A4", "Thick1", "Blank"));
  // 4200 by 1200 is 420000 by 120000 in the range's unit: inside the outer limits, but with a
  // width of at most 150000 and a length above 400000 it falls in the refused region, so 6627 is
  // set. The next insert passes the same test. It comes second on purpose: a range test that wrote
  // "False" on success would erase the mark.
  Model().Elements().push_back(Insert(kSPCustomPaperSize, "Plain", "Off", 4200, 1200));
  Model().Elements().push_back(Insert(kSPCustomPaperSize, "Plain", "Off", 2970, 2100));
  CSPConstraintRules(data_.get()).Run();
  const auto marked = Marked();
  EXPECT_TRUE(marked.count("6624"));
  EXPECT_TRUE(marked.count("6627"));  // the second insert's range test leaves it
}

// Covers the reading of the range text and the lookups that the rules rest on, without running a
// rule. The limits and operators checked here are the ones that decide the custom insert cases in
// the other tests.
TEST_F(SpecialPagesRules, CustomSizeRangeIsReadFromTheDescription) {
  CSPConstraintRules rules(data_.get());
  CustomSizeRange range;
  rules.ReadCustomSizeRange("@CM_PaperSize_Custom_CanSelectWhen_Staple", &range);
  EXPECT_EQ(range.minWidth, 100000);
  EXPECT_EQ(range.minLength, 148000);
  EXPECT_EQ(range.maxWidth, 297000);
  EXPECT_EQ(range.maxLength, 432000);
  EXPECT_EQ(range.widthLimit, 150000);
  EXPECT_EQ(range.widthOperator, "<=");
  EXPECT_EQ(range.lengthLimit, 400000);
  EXPECT_EQ(range.lengthOperator, ">");
  // A fresh range, so that the 0 checked below is the default left in place and not a value from
  // the previous read.
  CustomSizeRange missing;
  rules.ReadCustomSizeRange("@CM_PaperSize_Custom_CanInvert", &missing);
  EXPECT_EQ(missing.maxWidth, 0);
  // Both texts are refused: the first has "=" before the name, the second has no operator at all.
  // One object is enough because they concern different fields, and a limit of 5 would reveal that
  // either had been accepted.
  CustomSizeRange conditions;
  CSPConstraintRules::ParseSizeCondition("=WIDTH(5)", &conditions);
  CSPConstraintRules::ParseSizeCondition("LENGTH(5)", &conditions);
  EXPECT_EQ(conditions.widthLimit, 0);
  EXPECT_EQ(conditions.lengthLimit, 0);
  EXPECT_TRUE(rules.IsOutsideMacro("@CM_PaperType_CanSelectWhen_Punch", "plain"));  // case counts
  // For a macro not in the map, both the outside and the inside test answer false, so neither sort
  // of rule fires on a missing list. The two are therefore not opposites, and replacing one with
  // the negation of the other would change the result.
  EXPECT_FALSE(rules.IsOutsideMacro("@CM_NotInTheMap", "Plain"));
  EXPECT_FALSE(rules.IsInsideMacro("@CM_NotInTheMap", "Plain"));
}

}  // namespace
}  // namespace Qvpf::testing
