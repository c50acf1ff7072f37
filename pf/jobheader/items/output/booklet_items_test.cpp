/*
 * Runs the booklet, layout and mixed-size items against options, attributes and job data set by
 * the tests, and compares the PJL text that comes back. Most tests hold a table whose rows give a
 * label, the item to run, the options, the page language, the expected text and sometimes a job
 * type, and pass it row by row to Check. Direct Run calls take the style first and the language
 * second, for exact lines or job data that changes between runs. An option left out stands for a
 * setting that cannot be read; an empty expectation means no line.
 */
#include "booklet_items.h"

#include <map>

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class BookletItems : public testing::ItemCaseTest {};

// The count comes from the record the caller hands in, not from an option. The negative value
// shows that the number is written with its sign: -12 gives BKTP -12.
TEST_F(BookletItems, BookletCountNeedsTheCallersRecord) {
  const PjlExtraData extra{-12, 0};
  const std::map<std::string, std::string> multiple = {{"FoldingType", "BiFoldMutiple"}};
  // Only the two folds over several sheets give a count. Custom subsets or a poster layout
  // suppress it, while an unreadable layout or division does not. PostScript (language 0) and fax
  // jobs write nothing even with a matching fold.
  const Case cases[] = {
      {"layout and division unreadable", &BookletItems::Run<CPjlItem_BookletPages>, multiple, 1, Attr("BKTP", "-12")},
      {"booklet, automatic subsets", &BookletItems::Run<CPjlItem_BookletPages>,
       {{"FoldingType", "BiFoldAndStapleMultiple"}, {"PageLayout", "Booklet"}, {"Divide", "AutoSubsets"}}, 3,
       Attr("BKTP", "-12")},
      {"custom subsets", &BookletItems::Run<CPjlItem_BookletPages>,
       {{"FoldingType", "BiFoldMutiple"}, {"Divide", "CustomSubsets"}}, 1, ""},
      {"poster", &BookletItems::Run<CPjlItem_BookletPages>,
       {{"FoldingType", "BiFoldMutiple"}, {"PageLayout", "Poster"}}, 1, ""},
      {"single fold", &BookletItems::Run<CPjlItem_BookletPages>, {{"FoldingType", "BiFoldSingleInside"}}, 1, ""},
      {"folding unreadable", &BookletItems::Run<CPjlItem_BookletPages>, {}, 1, ""},
      {"PostScript", &BookletItems::Run<CPjlItem_BookletPages>, multiple, 0, ""},
      {"fax", &BookletItems::Run<CPjlItem_BookletPages>, multiple, 1, "", "Fax"},
  };
  // All rows get the record, so an empty result here comes from the options, the language or the
  // job type, not from a missing record.
  for (const Case& c : cases) Check(c, &extra);
  // The form-registration maker, or any other without the record: no line,
  // and nothing is read from a record that does not exist.
  mgr.options = multiple;
  // The last row above runs as a fax. The type is set to a normal print so that the empty result
  // below can only come from the missing record.
  ASSERT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
  EXPECT_EQ(Run<CPjlItem_BookletPages>(3, 1), "");
  // Same options, now with the record: the line appears. Style 1 gives the bare attribute line
  // without the JOBATTR wrapping.
  EXPECT_EQ(Run<CPjlItem_BookletPages>(1, 1, &extra), "@BKTP=-12\n");
}

TEST_F(BookletItems, BookletDivisionAndEdge) {
  // BKLT tells the division, or OFF once the layout reads as something other than a booklet or the
  // finishing is off; an unreadable layout still counts as a booklet. BKDN is the number at the
  // end of the keyword for automatic subsets (Max_Sheets_15 gives 15) and the sheet count for
  // custom ones, written from 1 to 99, so 0, -5 and 100 give no line. On Selvor BKLT is silent,
  // but BKDN and BKSG are still written. BKSG also needs a layout that is a booklet or unreadable.
  const Case cases[] = {
      {"layout unreadable", &BookletItems::Run<CPjlItem_Booklet>, {{"Divide", "NoSubsets"}}, 1,
       Attr("BKLT", "NONEDIVIDE")},
      {"automatic", &BookletItems::Run<CPjlItem_Booklet>,
       {{"PageLayout", "Booklet"}, {"BookletFinishing", "Fold"}, {"Divide", "AutoSubsets"}}, 1,
       Attr("BKLT", "AUTODIVIDE")},
      {"not a booklet", &BookletItems::Run<CPjlItem_Booklet>, {{"PageLayout", "Poster"}, {"Divide", "AutoSubsets"}}, 1,
       Attr("BKLT", "OFF")},
      {"finishing off", &BookletItems::Run<CPjlItem_Booklet>,
       {{"PageLayout", "Booklet"}, {"BookletFinishing", "Off"}, {"Divide", "AutoSubsets"}}, 1, Attr("BKLT", "OFF")},
      {"division unreadable", &BookletItems::Run<CPjlItem_Booklet>, {{"PageLayout", "Booklet"}}, 1, ""},
      {"Selvor", &BookletItems::Run<CPjlItem_Booklet>, {{"pfsst_DevicePF", "Selvor"}, {"Divide", "NoSubsets"}}, 1,
       ""},
      {"subsets from the keyword", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "AutoSubsets"}, {"MaxBookletNumber", "Max_Sheets_15"}, {"pfsst_DevicePF", "Selvor"}}, 1,
       Attr("BKDN", "15")},
      {"keyword without _", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "AutoSubsets"}, {"MaxBookletNumber", "Fifteen"}}, 1, ""},
      {"keyword ending in no number", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "AutoSubsets"}, {"MaxBookletNumber", "Max_1\"5"}}, 1, ""},
      {"custom 25", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "25"}}, 1, Attr("BKDN", "25")},
      {"custom 1", &BookletItems::Run<CPjlItem_BookletDivide>, {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "1"}},
       1, Attr("BKDN", "1")},
      {"custom 99", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "99"}}, 1, Attr("BKDN", "99")},
      {"custom 100 does not fit the field", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "100"}}, 1, ""},
      {"custom 0", &BookletItems::Run<CPjlItem_BookletDivide>, {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "0"}},
       1, ""},
      {"custom -5", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "-5"}}, 1, ""},
      {"custom unreadable", &BookletItems::Run<CPjlItem_BookletDivide>, {{"Divide", "CustomSubsets"}}, 1, ""},
      {"division: finishing off", &BookletItems::Run<CPjlItem_BookletDivide>,
       {{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "5"}, {"BookletFinishing", "Off"}}, 1, ""},
      {"edge left", &BookletItems::Run<CPjlItem_BookletBindEdge>, {{"BindEdge", "LeftTop"}}, 3, Attr("BKSG", "LEFT")},
      {"edge right on Selvor", &BookletItems::Run<CPjlItem_BookletBindEdge>,
       {{"BindEdge", "RightBottom"}, {"pfsst_DevicePF", "Selvor"}, {"PageLayout", "Booklet"}}, 1,
       Attr("BKSG", "RIGHT")},
      {"edge: not a booklet", &BookletItems::Run<CPjlItem_BookletBindEdge>,
       {{"BindEdge", "LeftTop"}, {"PageLayout", "Standard"}}, 1, ""},
      {"edge: form", &BookletItems::Run<CPjlItem_BookletBindEdge>, {{"BindEdge", "LeftTop"}}, 1, "", "Form"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(BookletItems, TrimAndSquareFold) {
  // Dimensions are strings in thousandths of a millimetre, short edge first here: 297000 is the
  // 297 mm long edge of A4.
  mgr.attributes[{"PaperSize/A4", "PaperDimension"}] = {"210000", "297000"};
  // A long edge that is not a whole number of tenths, to show the rounding: 209951 is 2099.51
  // tenths, taken as 2100, and half of that is 1050. Cutting the fraction off would end at 1049.
  mgr.attributes[{"PaperSize/A5", "PaperDimension"}] = {"148049", "209951"};
  // One value instead of two: a size without both edges must give no line rather than a width from
  // half the data.
  mgr.attributes[{"PaperSize/Bad", "PaperDimension"}] = {"210000"};
  // The paper is found in two steps: StandardPaperSize names another feature, and the value of
  // that feature, A4, selects the PaperSize entry with the dimension.
  const std::map<std::string, std::string> a4 = {
      {"BookletTrim", "On"}, {"StandardPaperSize", "BookletOutputPaperSize"}, {"BookletOutputPaperSize", "A4"},
      {"TrimWidth", "30"}};
  auto with = [&](std::map<std::string, std::string> changes) {
    // emplace leaves a key alone when it is already there, so the changes win over the A4
    // defaults. It can replace or add a setting but not remove one, which is why the row with the
    // unreadable trim width lists its options in full.
    for (const auto& [k, v] : a4) changes.emplace(k, v);
    return changes;
  };
  // A4 with trim 30: half of 2970 is 1485, less 30 is 1455. A trim of 1485 leaves 0, the value
  // that also stands for a failed computation, so no line is written. Trim switched off writes 0
  // without needing a paper size. PostScript gets the trim too, while Selvor and fax do not.
  // Square fold, when on, needs a readable strength.
  const Case cases[] = {
      {"A4, trim 30", &BookletItems::Run<CPjlItem_BookletTrim>, a4, 1, Attr("TRMR", "1455")},
      {"A4 on PostScript", &BookletItems::Run<CPjlItem_BookletTrim>, a4, 0, Attr("TRMR", "1455")},
      {"rounded long edge", &BookletItems::Run<CPjlItem_BookletTrim>,
       with({{"BookletOutputPaperSize", "A5"}, {"TrimWidth", "0"}}), 1, Attr("TRMR", "1050")},
      {"trim wider than half the edge", &BookletItems::Run<CPjlItem_BookletTrim>, with({{"TrimWidth", "1485"}}), 1,
       ""},
      {"no dimension", &BookletItems::Run<CPjlItem_BookletTrim>, with({{"BookletOutputPaperSize", "Letter"}}), 1, ""},
      {"half a dimension", &BookletItems::Run<CPjlItem_BookletTrim>, with({{"BookletOutputPaperSize", "Bad"}}), 1, ""},
      {"trim width unreadable", &BookletItems::Run<CPjlItem_BookletTrim>,
       {{"BookletTrim", "On"}, {"StandardPaperSize", "BookletOutputPaperSize"}, {"BookletOutputPaperSize", "A4"}}, 1,
       ""},
      {"off", &BookletItems::Run<CPjlItem_BookletTrim>, {{"BookletTrim", "Off"}}, 1, Attr("TRMR", "0")},
      {"trim: Selvor", &BookletItems::Run<CPjlItem_BookletTrim>, with({{"pfsst_DevicePF", "Selvor"}}), 1, ""},
      {"trim: fax", &BookletItems::Run<CPjlItem_BookletTrim>, a4, 1, "", "Fax"},
      {"square fold off", &BookletItems::Run<CPjlItem_SquareFold>, {{"SquareFold", "Off"}}, 0, Attr("SQFD", "OFF")},
      {"square fold weaker", &BookletItems::Run<CPjlItem_SquareFold>,
       {{"SquareFold", "On"}, {"Strength", "Weaker"}}, 1, Attr("SQFD", "LEVEL1")},
      {"square fold stronger", &BookletItems::Run<CPjlItem_SquareFold>,
       {{"SquareFold", "On"}, {"Strength", "Stronger"}}, 1, Attr("SQFD", "LEVEL5")},
      {"square fold, strength unreadable", &BookletItems::Run<CPjlItem_SquareFold>, {{"SquareFold", "On"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(BookletItems, PagesPerSheet) {
  // The count is stored in the job as a two-byte WORD, hence the size 2. It stays set until the
  // next call, across changes of the options.
  const auto nup = [&](WORD count) { ASSERT_TRUE(job.SetBytes(kNupCount, &count, 2)); };
  mgr.options = {};
  // With no count stored the result is a plain 1, the same as for a stored count of 1; the N
  // prefix starts at 2.
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 1), Attr("NLPP", "1")) << "no N-up";
  nup(1);
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 1), Attr("NLPP", "1"));
  nup(2);
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 1), Attr("NLPP", "N2"));
  nup(16);
  // Language 0 ends the line with a carriage return and a line feed, where language 1 uses a line
  // feed alone.
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(1, 0), "@NLPP=N16\r\n");
  mgr.options = {{"PageLayout", "Booklet"}, {"pfsst_DevicePF", "Selvor"}};
  // A booklet on Selvor is told as N2 although 16 is still stored. Under PostScript the layout is
  // not considered and the stored count is written.
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 1), Attr("NLPP", "N2"));
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 0), "@PJL SET JOBATTR=\"@NLPP=N16\"\r\n") << "PostScript: the count";
  mgr.options = {{"PageLayout", "Booklet"}, {"pfsst_DevicePF", "Other"}};
  // The fixed N2 belongs to Selvor alone; on another platform a booklet keeps the stored count.
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 1), Attr("NLPP", "N16"));
  // The poster word is the number of sheets in the grid, so 1x4 and 2x2 both give P4. 5x5 is not a
  // known mode and gives no line, and the stored 16 must not show through.
  for (const auto& [mode, word] : {std::pair{"1x2", "P2"}, std::pair{"1x4", "P4"}, std::pair{"2x2", "P4"},
                                   std::pair{"3x3", "P9"}, std::pair{"4x4", "P16"}, std::pair{"5x5", ""}}) {
    mgr.options = {{"PageLayout", "Poster"}, {"PosterMode", mode}};
    EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 3), *word ? Attr("NLPP", word) : "") << mode;
  }
  mgr.options = {{"PageLayout", "Poster"}};
  // An unreadable poster mode writes nothing instead of falling back to the stored count.
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 3), "");
  ASSERT_TRUE(job.SetStringA(kJobType, "Form"));
  // The poster layout without a mode is still set, yet PostScript writes the count, and it does so
  // for a form job too.
  EXPECT_EQ(Run<CPjlItem_PagesPerSheet>(3, 0), "@PJL SET JOBATTR=\"@NLPP=N16\"\r\n") << "every job";
}

TEST_F(BookletItems, MixedSizeRotation) {
  // MSDA is written only under the Second pattern, by two routes. Mixed sizes fitted to the
  // orientation follow BindPosition, and perfect binding follows BindingPosition; Pattern1 and
  // TopBind share one word, Pattern2 and RightBind the other. Without fitting the word is OFF, but
  // BindPosition must still be readable. PostScript and fax jobs get the line, form jobs do not.
  const Case cases[] = {
      {"pattern 1", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "On"}, {"EnableMixSizePrint", "True"},
        {"BindPosition", "Pattern1"}},
       0, Attr("MSDA", "ROTSEFLAND")},
      {"pattern 2, fax", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "On"}, {"EnableMixSizePrint", "True"},
        {"BindPosition", "Pattern2"}},
       1, Attr("MSDA", "ROTLEFPORT"), "Fax"},
      {"not fitted", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "Off"}, {"EnableMixSizePrint", "True"},
        {"BindPosition", "Pattern2"}},
       1, Attr("MSDA", "OFF")},
      {"bind position unreadable", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "Off"}, {"EnableMixSizePrint", "True"}}, 1,
       ""},
      {"perfect binding, top", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"EnablePerfectBinding", "True"}, {"BindingPosition", "TopBind"}},
       1, Attr("MSDA", "ROTSEFLAND")},
      {"perfect binding, right", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"EnablePerfectBinding", "True"}, {"BindingPosition", "RightBind"}},
       1, Attr("MSDA", "ROTLEFPORT")},
      {"first pattern", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "First"}, {"FitToOrientation", "On"}, {"EnableMixSizePrint", "True"},
        {"BindPosition", "Pattern1"}},
       1, ""},
      {"form", &BookletItems::Run<CPjlItem_MixedSizeRotation>,
       {{"pfsst_MixSizeSettingPattern", "Second"}, {"EnablePerfectBinding", "True"}, {"BindingPosition", "TopBind"}},
       1, "", "Form"},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace Qvpf
