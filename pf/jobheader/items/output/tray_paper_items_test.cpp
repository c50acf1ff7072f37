#include "tray_paper_items.h"

#include <map>

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class TrayPaper : public testing::ItemCaseTest {};

TEST_F(TrayPaper, TraysAndSubstitution) {
  const std::map<std::string, std::string> printer = {{"pfsst_DeviceType", "Printer"}};
  const auto with = [&](std::map<std::string, std::string> more) {
    more.insert(printer.begin(), printer.end());
    return more;
  };
  const Case cases[] = {
      {"automatic tray change", &TrayPaper::Run<CPjlItem_TRCH>, {{"InputBin", "Auto"}}, 1, Attr("TRCH", "ON")},
      {"fixed tray", &TrayPaper::Run<CPjlItem_TRCH>, {{"InputBin", "Tray5"}}, 3, Attr("TRCH", "OFF")},
      {"tray change: PostScript", &TrayPaper::Run<CPjlItem_TRCH>, {{"InputBin", "Auto"}}, 0, ""},
      {"tray change: fax", &TrayPaper::Run<CPjlItem_TRCH>, {{"InputBin", "Auto"}}, 1, "", "Fax"},
      {"input tray 3HC", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Tray3HC"}}), 1, Attr("INPT", "INTRAY3")},
      {"input tray 6A3HCF31", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Tray6A3HCF31"}}), 1,
       Attr("INPT", "INTRAY6")},
      {"input tray 7A3, paper type unreadable", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Tray7A3"}}), 2,
       Attr("INPT", "INTRAY7")},
      {"input tray 5 not in the table", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Tray5"}}), 1, ""},
      {"input tray bypass", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Bypass"}}), 1, ""},
      {"input tray auto", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Auto"}}), 1, ""},
      {"paper type none", &TrayPaper::Run<CPjlItem_INPT>, with({{"InputBin", "Tray1"}, {"PaperType", "None"}}), 1,
       ""},
      {"not a printer", &TrayPaper::Run<CPjlItem_INPT>, {{"InputBin", "Tray1"}, {"pfsst_DeviceType", "MFP"}}, 1, ""},
      {"tab shift substitutes the bypass", &TrayPaper::Run<CPjlItem_SPSE>,
       {{"TabMarginShift", "Shift"}, {"SubstituteTray", "Display"}}, 1, Attr("SPSE", "SMH")},
      {"substitute nearest", &TrayPaper::Run<CPjlItem_SPSE>,
       {{"TabMarginShift", "NoShift"}, {"SubstituteTray", "Nearest"}}, 1, Attr("SPSE", "NEAR2")},
      {"substitute equal or larger", &TrayPaper::Run<CPjlItem_SPSE>, {{"SubstituteTray", "EqualLarger"}}, 1,
       Attr("SPSE", "BIG1")},
      {"substitute larger writes nothing", &TrayPaper::Run<CPjlItem_SPSE>, {{"SubstituteTray", "Larger"}}, 1, ""},
      {"substitute equal nearest writes nothing", &TrayPaper::Run<CPjlItem_SPSE>,
       {{"SubstituteTray", "EqualNearest"}}, 1, ""},
      {"RQTM substitutes by itself", &TrayPaper::Run<CPjlItem_SPSE>,
       {{"SubstituteTray", "Larger"}, {"PDLKind", "RQTM"}}, 3, Attr("SPSE", "AUTO")},
      {"RQTM, unreadable", &TrayPaper::Run<CPjlItem_SPSE>, {{"PDLKind", "RQTM"}}, 3, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(TrayPaper, PaperTypes) {
  struct Row {
    const char* option;
    const char* bypass;  // "" none
    const char* job;
    bool selvor = false;
  };
  const Row rows[] = {
      {"None", "OFF", "OFF"},
      {"Plain", "NORMAL", "NORMAL"},
      {"Thick2", "THICK2", "THICK2"},
      {"Thick2Backside", "SUPERTHICKSIDE2", "SUPERTHICKSIDE2"},
      {"PlainBackside", "USED", "USED"},
      {"Recycled", "RECYCLE", "RECYCLE"},
      {"Label", "LABELPAPER", "LABELPAPER"},
      {"Coated1", "COATEDPAPER", "COATEDPAPER"},
      {"Coated1", "COATEDPAPER2", "COATEDPAPER2", true},
      {"Coated2", "COATEDPAPER2", "COATEDPAPER2"},
      {"Coated2", "COATEDPAPER3", "COATEDPAPER3", true},
      {"EnvelopeBackside", "ENVELOPEREV", ""},
      {"PunchedBackside", "PREPUNCHEDREV", "PUNCHEDREV"},
      {"Define1Backside", "USER1REV", "DEFINE1REV"},
      {"Thick2S1_PrePrinted", "PREPRINTEDTHICK2S1", "PREPRINTEDTHICK2S1"},
      {"Custom_PaperType05", "USER5", "USER5"},
      {"Other", "OTHER", "OTHER"},
      {"Unknown", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.option) + (row.selvor ? " on Selvor" : ""));
    mgr.options = {{"BypassPaperType", row.option}, {"PaperType", row.option}};
    if (row.selvor) mgr.options["pfsst_DevicePF"] = "Selvor";
    EXPECT_EQ(Run<CPjlItem_MSIP>(3, 1), *row.bypass ? Attr("MSIP", row.bypass) : "");
    EXPECT_EQ(Run<CPjlItem_APSP>(3, 3), *row.job ? Attr("APSP", row.job) : "");
  }
  // The description chooses other spellings.
  mgr.globals = {{"*PJLPaperType_PlainBackside:", "NORMALREV"},
                 {"*PJLPaperType_Recycled:", "RECYCLED"},
                 {"*PJLPaperType_Label:", "LABEL"},
                 {"*PJLPaperType_Coated2:", "COAT2"}};
  for (const auto& [option, word] : {std::pair{"PlainBackside", "NORMALREV"}, std::pair{"Recycled", "RECYCLED"},
                                     std::pair{"Label", "LABEL"}, std::pair{"Coated2", "COAT2"}}) {
    for (const char* platform : {"Selvor", "Other"}) {
      mgr.options = {{"PaperType", option}, {"pfsst_DevicePF", platform}};
      EXPECT_EQ(Run<CPjlItem_APSP>(3, 1), Attr("APSP", word)) << option;
    }
  }
  // A job kept in a mailbox: no paper type of its own, the bypass still.
  ASSERT_TRUE(job.SetStringA(kJobType, "SaveToMailBox"));
  mgr.options = {{"BypassPaperType", "Thin"}};
  EXPECT_EQ(Run<CPjlItem_APSP>(3, 1), Attr("APSP", "OFF"));
  EXPECT_EQ(Run<CPjlItem_MSIP>(1, 1), "@MSIP=THIN\n");
  EXPECT_EQ(Run<CPjlItem_APSP>(3, 0), "") << "PostScript";
  ASSERT_TRUE(job.SetStringA(kJobType, "Form"));
  EXPECT_EQ(Run<CPjlItem_MSIP>(3, 1), "");
}

TEST_F(TrayPaper, FeedAndMismatch) {
  const Case cases[] = {
      {"portrait, feed direction missing", &TrayPaper::Run<CPjlItem_PaperDirection>,
       {{"BypassFeedOrientation", "Portrait"}}, 1, Set("PAPERDIRECTION", "LEF")},
      {"landscape, RL", &TrayPaper::Run<CPjlItem_PaperDirection>,
       {{"BypassFeedOrientation", "Landscape"}, {"pfsst_FeedDirection", "RL"}}, 1, Set("PAPERDIRECTION", "SEF")},
      {"portrait, TB", &TrayPaper::Run<CPjlItem_PaperDirection>,
       {{"BypassFeedOrientation", "Portrait"}, {"pfsst_FeedDirection", "TB"}}, 1, Set("PAPERDIRECTION", "SEF")},
      {"landscape, TB", &TrayPaper::Run<CPjlItem_PaperDirection>,
       {{"BypassFeedOrientation", "Landscape"}, {"pfsst_FeedDirection", "TB"}}, 1, Set("PAPERDIRECTION", "LEF")},
      {"other orientation", &TrayPaper::Run<CPjlItem_PaperDirection>, {{"BypassFeedOrientation", "Auto"}}, 1, ""},
      {"feed orientation on", &TrayPaper::Run<CPjlItem_FDRT>, {{"SpecifyFeedOrientation", "On"}}, 3,
       Attr("FDRT", "ON")},
      {"feed orientation: DQZ", &TrayPaper::Run<CPjlItem_FDRT>, {{"SpecifyFeedOrientation", "On"}}, 2, ""},
      {"mismatch, Selvor", &TrayPaper::Run<CPjlItem_PSMD>,
       {{"PaperSizeMismatch", "A4/Ltr"}, {"pfsst_DevicePF", "Selvor"}}, 1, Attr("PSMD", "ON_EXCEPT_A4_LTR")},
      {"mismatch, platform unreadable", &TrayPaper::Run<CPjlItem_PSMD>, {{"PaperSizeMismatch", "Off"}}, 1,
       Attr("PSMD", "OFF")},
      {"mismatch, partner variant", &TrayPaper::Run<CPjlItem_PSMD>,
       {{"PaperSizeMismatch", "On"}, {"pfsst_DevicePF", "Selvor"}, {"pfsst_OEM", "Tunmo"}}, 1, ""},
      {"mismatch, other platform", &TrayPaper::Run<CPjlItem_PSMD>,
       {{"PaperSizeMismatch", "On"}, {"pfsst_DevicePF", "Other"}}, 1, ""},
      {"image extension none", &TrayPaper::Run<CPjlItem_IEXT>, {{"Margins", "None"}, {"TabMarginShift", "NoShift"}},
       1, Attr("IEXT", "EXTEND")},
      {"image extension from the tab shift", &TrayPaper::Run<CPjlItem_IEXT>, {{"TabMarginShift", "NoShift"}}, 1,
       Attr("IEXT", "STANDARD"), "Fax"},
      {"image extension: unlisted margins", &TrayPaper::Run<CPjlItem_IEXT>,
       {{"Margins", "Wide"}, {"TabMarginShift", "NoShift"}}, 1, ""},
      {"image extension: form", &TrayPaper::Run<CPjlItem_IEXT>, {{"Margins", "None"}}, 1, "", "Form"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(TrayPaper, TabPaper) {
  const Case cases[] = {
      {"no shift", &TrayPaper::Run<CPjlItem_TABS>, {{"TabMarginShift", "NoShift"}}, 1, Attr("TABS", "OFF")},
      {"shift 12 on PostScript", &TrayPaper::Run<CPjlItem_TABS>,
       {{"TabMarginShift", "Shift"}, {"TabMarginShiftValue", "12"}}, 0, Attr("TABS", "12")},
      {"shift -3", &TrayPaper::Run<CPjlItem_TABS>, {{"TabMarginShift", "Shift"}, {"TabMarginShiftValue", "-3"}}, 1,
       Attr("TABS", "-3")},
      {"shift abc", &TrayPaper::Run<CPjlItem_TABS>, {{"TabMarginShift", "Shift"}, {"TabMarginShiftValue", "abc"}}, 1,
       Attr("TABS", "0")},
      {"shift 7 then a line", &TrayPaper::Run<CPjlItem_TABS>,
       {{"TabMarginShift", "Shift"}, {"TabMarginShiftValue", " 7\n@PJL SET X=1"}}, 1, Attr("TABS", "7")},
      {"shift value unreadable", &TrayPaper::Run<CPjlItem_TABS>, {{"TabMarginShift", "Shift"}}, 1, ""},
      {"Selvor", &TrayPaper::Run<CPjlItem_TABS>, {{"TabMarginShift", "NoShift"}, {"pfsst_DevicePF", "Selvor"}}, 1,
       ""},
      {"interposer tab stock", &TrayPaper::Run<CPjlItem_TABD>, {{"InterposerPaperType", "TabStock"}}, 1,
       Attr("TABD", "LEFT")},
      {"interposer others", &TrayPaper::Run<CPjlItem_TABD>, {{"InterposerPaperType", "Others"}}, 3,
       Attr("TABD", "OFF")},
      {"interposer: PostScript", &TrayPaper::Run<CPjlItem_TABD>, {{"InterposerPaperType", "Others"}}, 0, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(TrayPaper, MediumColourComments) {
  mgr.options = {{"PaperColor", "Auto"}};
  EXPECT_EQ(Run<CPjlItem_MediumColour>(3, 1),
            "@PJL COMMENT TVTbegin\n@PJL COMMENT OID_ATT_DEFAULT_MEDIUM_COLOUR \"Unspecified\";\n"
            "@PJL COMMENT TVTend\n");
  mgr.options = {{"PaperColor", "Custom03"}};
  EXPECT_EQ(Run<CPjlItem_MediumColour>(2, 3),
            "@PJL COMMENT TVTbegin\n@PJL COMMENT OID_ATT_DEFAULT_MEDIUM_COLOUR \"Custom3\";\n"
            "@PJL COMMENT TVTend\n");
  EXPECT_EQ(Run<CPjlItem_MediumColour>(1, 1), "") << "style 1";
  EXPECT_EQ(Run<CPjlItem_MediumColour>(3, 0), "") << "PostScript";
  for (const char* colour : {"Purple", "White\"; @PJL", "Gray\n@PJL EOJ"}) {
    mgr.options = {{"PaperColor", colour}};
    EXPECT_EQ(Run<CPjlItem_MediumColour>(3, 1), "") << colour;
  }
  mgr.options = {{"PaperColor", "Goldenrod"}};
  ASSERT_TRUE(job.SetStringA(kJobType, "Fax"));
  EXPECT_EQ(Run<CPjlItem_MediumColour>(3, 1), "");
}

}  // namespace
}  // namespace Qvpf
