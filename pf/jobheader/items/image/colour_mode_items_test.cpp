/*
 * Checks the lines the colour mode items write for given options, page language and job type. Most
 * checks are table rows passed one by one to the fixture's Check, and each row names the item to
 * run and the exact text expected, where an empty text means that no line may appear. Colour
 * balance has its own test, since its result is a sequence of lines that can stop halfway. Options
 * live in the fixture's manager, so a later step in a test sees what an earlier one left there
 * unless it replaces the map.
 */
#include "colour_mode_items.h"

#include <map>

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

// Adds a helper for the colour balance checks to the shared fixture; the tests also use its
// manager and job directly.
class ColourMode : public testing::ItemCaseTest {
 protected:
  // Replaces all options, so nothing from an earlier step remains, and then switches the
  // adjustment on. The switch is set last and overrides an entry of the same name in the argument;
  // a test that wants it off must change the option after this call.
  void Balance(std::map<std::string, std::string> adjustments) {
    mgr.options = std::move(adjustments);
    mgr.options["AdjustColorBalance"] = "On";
  }
};

// Covers the items whose result hangs on one option and a simple gate. For most of them a row that
// writes a line stands next to one where the language, the job type or the platform suppresses it.
TEST_F(ColourMode, SimpleItemsAndTheirGates) {
  // A row holds a label, the item, the options, the page language as a number, the expected text
  // and, where it matters, the job type. Language 0 is PostScript, 1 is PCL and 2 is DQZ. An
  // option missing from the map stands for an unreadable one: with no options at all the render
  // mode still gives GRAYSCALE, whereas OutputColor set to Color gives nothing, because that value
  // is readable but not in the item's list.
  const Case cases[] = {
      {"print as gray", &ColourMode::Run<CPjlItem_PrintAsGray>, {{"PrintAsGray", "On"}}, 1, Attr("PBLK", "ON")},
      {"print as gray off", &ColourMode::Run<CPjlItem_PrintAsGray>, {{"PrintAsGray", "Off"}}, 2,
       Attr("PBLK", "OFF")},
      {"print as gray: PostScript", &ColourMode::Run<CPjlItem_PrintAsGray>, {{"PrintAsGray", "On"}}, 0, ""},
      {"print as gray: fax", &ColourMode::Run<CPjlItem_PrintAsGray>, {{"PrintAsGray", "On"}}, 1, "", "Fax"},
      {"render mode unreadable", &ColourMode::Run<CPjlItem_RenderMode>, {}, 1, Set("RENDERMODE", "GRAYSCALE")},
      {"render mode dual colour", &ColourMode::Run<CPjlItem_RenderMode>, {{"OutputColor", "DualColorCyan"}}, 1,
       Set("RENDERMODE", "COLOR")},
      {"render mode gray", &ColourMode::Run<CPjlItem_RenderMode>, {{"OutputColor", "Gray"}}, 3,
       Set("RENDERMODE", "GRAYSCALE")},
      {"render mode colour (not listed)", &ColourMode::Run<CPjlItem_RenderMode>, {{"OutputColor", "Color"}}, 1, ""},
      {"render mode: PostScript", &ColourMode::Run<CPjlItem_RenderMode>, {{"OutputColor", "Auto"}}, 0, ""},
      {"render mode: decomposing PostScript", &ColourMode::Run<CPjlItem_RenderMode>,
       {{"OutputColor", "Auto"}, {"pfsst_PostScript", "TNDDecomp"}}, 0, Set("RENDERMODE", "COLOR")},
      {"transparency", &ColourMode::Run<CPjlItem_TransparentProcessing>, {{"TransparentProcessing", "Automatic"}},
       1, Attr("FSCM", "BOTH")},
      {"transparency: fax goes on", &ColourMode::Run<CPjlItem_TransparentProcessing>,
       {{"TransparentProcessing", "ROP"}}, 1, Attr("FSCM", "ROP"), "Fax"},
      {"transparency: Selvor", &ColourMode::Run<CPjlItem_TransparentProcessing>,
       {{"TransparentProcessing", "Standard"}, {"pfsst_DevicePF", "Selvor"}}, 1, ""},
      {"barcode", &ColourMode::Run<CPjlItem_BarcodeMode>, {{"BarcodeMode", "On"}}, 3, Attr("AOTB", "ON")},
      {"barcode: form", &ColourMode::Run<CPjlItem_BarcodeMode>, {{"BarcodeMode", "On"}}, 3, "", "Form"},
      {"eco print: DQZ only", &ColourMode::Run<CPjlItem_EcoPrint>, {{"Verdalprint", "Off"}}, 2, Attr("EMOD", "OFF")},
      {"eco print: fax DQZ", &ColourMode::Run<CPjlItem_EcoPrint>, {{"Verdalprint", "On"}}, 2, Attr("EMOD", "ON"),
       "Fax"},
      {"eco print: PCL", &ColourMode::Run<CPjlItem_EcoPrint>, {{"Verdalprint", "On"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);
  // Marking the feature as unavailable turns the same On that gave ON in the first row into an
  // explicit OFF.
  mgr.unavailable = {"PrintAsGray"};
  mgr.options = {{"PrintAsGray", "On"}};
  EXPECT_EQ(Run<CPjlItem_PrintAsGray>(3, 1), Attr("PBLK", "OFF"));
  // The second argument is the page language, the first selects the kind of line wanted.
  // OutputColor is not set here, so the item would fall back to GRAYSCALE; the empty result shows
  // that its SET line is left out for this first argument.
  EXPECT_EQ(Run<CPjlItem_RenderMode>(1, 1), "") << "a SET line";
}

TEST_F(ColourMode, ColourBalance) {
  // With no adjustment present, each of the twelve rows takes 0 and is written as 0 + 3 = 3, in
  // the order of the item's table.
  Balance({});
  std::string all;
  for (const char* code : {"AJCH", "AJCM", "AJCL", "AJMH", "AJMM", "AJML", "AJYH", "AJYM", "AJYL", "AJKH", "AJKM",
                           "AJKL"})
    all += Attr(code, "3");
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 1), all) << "unreadable adjustments are 0";

  // Mono starts at the black rows, so the 9 for cyan, which is out of range, is not reached. The
  // black rows give -3 + 3 = 0, then 3 for the missing middle density, then 3 + 3 = 6.
  Balance({{"ColorSwitch", "Mono"}, {"HighDensity_Black", "-3"}, {"LowDensity_Black", "3"},
           {"HighDensity_Cyan", "9"}});
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 1), Attr("AJKH", "0") + Attr("AJKM", "3") + Attr("AJKL", "6"));

  // High cyan becomes 1 + 3 = 4 and the two missing cyan densities become 3. The 5 for high
  // magenta then ends the item, so the yellow and black lines are missing while the cyan lines
  // stay.
  Balance({{"HighDensity_Cyan", "1"}, {"HighDensity_Magenta", "5"}});
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 1), Attr("AJCH", "4") + Attr("AJCM", "3") + Attr("AJCL", "3"))
      << "stops at the first adjustment out of range";
  // Here the very first row is out of range, so nothing at all is written.
  Balance({{"HighDensity_Cyan", "-4"}});
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 1), "");

  mgr.options["AdjustColorBalance"] = "Off";
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 1), "");
  // Valid adjustments are restored first, so that only the gate can explain the empty results that
  // follow.
  Balance({});
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 0), "") << "PostScript gate";
  // The job type stays set on the fixture's job, so this check comes last in the test.
  ASSERT_TRUE(job.SetStringA(kJobType, "Fax"));
  EXPECT_EQ(Run<CPjlItem_AdjustColorBalance>(3, 1), "");
}

// Covers the items that depend on the imager or the platform. A platform left out of the options
// counts as unreadable and lets these items through, while the value Other stops those that ask
// for Selvor.
TEST_F(ColourMode, DeviceProcessing) {
  // Several rows pin down how unexpected values are treated. SkipBlankPages set to Yes gives OFF,
  // because only On turns it on. Letterhead duplex set to Disable becomes AUTO on RQTM, yet
  // without the option RQTM gives no line. Recommended gives the complementary colour line only
  // while ImageType is Off. Blank page skipping on plain PostScript is written off the Selvor
  // platform and suppressed on it, unless the device decomposes PostScript.
  const Case cases[] = {
      {"complementary colours", &ColourMode::Run<CPjlItem_ComplementaryColor>,
       {{"pfsst_ImagerType", "ColorSelvorLM1"}, {"ImageAdjustmentMode", "ComplementaryColorConversion"}}, 1,
       Attr("FCMS", "ON")},
      {"recommended, image type off", &ColourMode::Run<CPjlItem_ComplementaryColor>,
       {{"pfsst_ImagerType", "ColorSelvorLM1"}, {"pfsst_DevicePF", "Selvor"}, {"ColorMode", "Color"},
        {"ImageAdjustmentMode", "Recommended"}, {"ImageType", "Off"}},
       0, Attr("FCMS", "ON")},
      {"recommended, image type on", &ColourMode::Run<CPjlItem_ComplementaryColor>,
       {{"pfsst_ImagerType", "ColorSelvorLM1"}, {"ImageAdjustmentMode", "Recommended"}, {"ImageType", "On"}}, 1, ""},
      {"mono colour mode", &ColourMode::Run<CPjlItem_ComplementaryColor>,
       {{"pfsst_ImagerType", "ColorSelvorLM1"}, {"ColorMode", "Mono"},
        {"ImageAdjustmentMode", "ComplementaryColorConversion"}},
       1, ""},
      {"other imager", &ColourMode::Run<CPjlItem_ComplementaryColor>,
       {{"pfsst_ImagerType", "Pyrel"}, {"ImageAdjustmentMode", "ComplementaryColorConversion"}}, 1, ""},
      {"other platform", &ColourMode::Run<CPjlItem_ComplementaryColor>,
       {{"pfsst_ImagerType", "ColorSelvorLM1"}, {"pfsst_DevicePF", "Other"},
        {"ImageAdjustmentMode", "ComplementaryColorConversion"}},
       1, ""},
      {"faster monochrome", &ColourMode::Run<CPjlItem_MonochromeDocumentFaster>,
       {{"MonochromeDocumentFaster", "True"}}, 1, Attr("BSPM", "ON")},
      {"faster monochrome off", &ColourMode::Run<CPjlItem_MonochromeDocumentFaster>,
       {{"MonochromeDocumentFaster", "False"}, {"pfsst_DevicePF", "Selvor"}}, 3, Attr("BSPM", "OFF")},
      {"faster monochrome: mono imager", &ColourMode::Run<CPjlItem_MonochromeDocumentFaster>,
       {{"MonochromeDocumentFaster", "True"}, {"pfsst_ImagerType", "Mono"}}, 1, ""},
      {"faster monochrome: gray output", &ColourMode::Run<CPjlItem_MonochromeDocumentFaster>,
       {{"MonochromeDocumentFaster", "True"}, {"OutputColor", "Gray"}}, 1, ""},
      {"faster monochrome: DQZ", &ColourMode::Run<CPjlItem_MonochromeDocumentFaster>,
       {{"MonochromeDocumentFaster", "True"}}, 2, ""},
      {"peeling prevention", &ColourMode::Run<CPjlItem_PeelingPrevention>,
       {{"PrintingPeelingPreventionMode", "On"}, {"pfsst_DevicePF", "Selvor"}}, 1, Attr("UNPP", "ON")},
      {"peeling prevention, platform unreadable", &ColourMode::Run<CPjlItem_PeelingPrevention>,
       {{"PrintingPeelingPreventionMode", "Off"}}, 1, Attr("UNPP", "OFF")},
      {"peeling prevention: partner variant", &ColourMode::Run<CPjlItem_PeelingPrevention>,
       {{"PrintingPeelingPreventionMode", "On"}, {"pfsst_DevicePF", "Selvor"}, {"pfsst_OEM", "Tunmo"}}, 1, ""},
      {"peeling prevention: other platform", &ColourMode::Run<CPjlItem_PeelingPrevention>,
       {{"PrintingPeelingPreventionMode", "On"}, {"pfsst_DevicePF", "Other"}}, 1, ""},
      {"blank pages on PostScript off Selvor", &ColourMode::Run<CPjlItem_SkipBlankPages>,
       {{"SkipBlankPages", "On"}}, 0, Attr("SBKP", "ON")},
      {"blank pages on PostScript on Selvor", &ColourMode::Run<CPjlItem_SkipBlankPages>,
       {{"SkipBlankPages", "On"}, {"pfsst_DevicePF", "Selvor"}}, 0, ""},
      {"blank pages on decomposing PostScript on Selvor", &ColourMode::Run<CPjlItem_SkipBlankPages>,
       {{"SkipBlankPages", "Yes"}, {"pfsst_DevicePF", "Selvor"}, {"pfsst_PostScript", "TNDDecomp"}}, 0,
       Attr("SBKP", "OFF")},
      {"blank pages: fax goes on", &ColourMode::Run<CPjlItem_SkipBlankPages>, {{"SkipBlankPages", "On"}}, 1,
       Attr("SBKP", "ON"), "Fax"},
      {"blank pages: form", &ColourMode::Run<CPjlItem_SkipBlankPages>, {{"SkipBlankPages", "On"}}, 1, "", "Form"},
      {"letterhead duplex", &ColourMode::Run<CPjlItem_LetterheadDuplex>, {{"LetterheadDuplex", "Enable"}}, 0,
       Attr("DDPM", "ON")},
      {"letterhead duplex on RQTM", &ColourMode::Run<CPjlItem_LetterheadDuplex>,
       {{"LetterheadDuplex", "Disable"}, {"PDLKind", "RQTM"}}, 3, Attr("DDPM", "AUTO")},
      {"letterhead duplex unreadable on RQTM", &ColourMode::Run<CPjlItem_LetterheadDuplex>, {{"PDLKind", "RQTM"}},
       3, ""},
      {"letterhead duplex: DQZ", &ColourMode::Run<CPjlItem_LetterheadDuplex>, {{"LetterheadDuplex", "Enable"}}, 2,
       ""},
      {"letterhead duplex: other platform", &ColourMode::Run<CPjlItem_LetterheadDuplex>,
       {{"LetterheadDuplex", "Enable"}, {"pfsst_DevicePF", "Other"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace Qvpf
