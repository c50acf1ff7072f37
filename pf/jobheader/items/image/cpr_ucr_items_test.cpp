/*
 * Checks the conversion-code, gamma, brightness and colour-profile items by comparing the text
 * they write with text built here. Each check fills the fixture's option map, runs one item for a
 * given style and PDL, and expects either exact lines or an empty string. The conversion-code
 * checks start from one set of working options and change a few, so a difference in output comes
 * from the options named in that check. The raw tables get their own test, which needs no job or
 * options. The job type lives in the fixture and outlasts a change of options, so the checks that
 * alter it come last in their tests.
 */
#include "cpr_ucr_items.h"

#include <map>

#include "jobheader/testing/condition_table_check.h"
#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

// Supplies the two halves of a comparison: With produces the actual text from a few changed
// options, and Codes builds the expected text.
class CprUcr : public testing::ItemTest {
 protected:
  // Reassigns the whole option map on each call, so nothing leaks from one check to the next
  // through the options. The job is not reset.
  std::string With(std::map<std::string, std::string> settings, LONG pdl = 1, PjlStyle style = 3) {
    mgr.options = {{"pfsst_ImagerType", "Pyrel"},        {"pfsst_DevicePF", "Selvor"}, {"ImageQuality", "Standard"},
                   {"ImageAdjustmentMode", "Recommended"}, {"OutputColor", "Auto"},      {"ImageType", "Standard"},
                   {"GuaranteePrint", "Off"}};
    for (const auto& [feature, value] : settings) {
      // An empty value is a marker for a missing option, not an option that holds an empty string.
      // {"OutputColor", ""} therefore removes the default "Auto".
      if (value.empty()) {
        mgr.options.erase(feature);
      } else {
        mgr.options[feature] = value;
      }
    }
    return Run<CPjlItem_CprAndUcr>(style, pdl);
  }
  // Pairs values with code names by position, so a short list stands for the leading codes only:
  // {3, 3, 4} expects TCPR=3, GCPR=3 and ICPR=4, and no UCR lines. At most six values fit, one for
  // each entry of kCodes.
  static std::string Codes(std::vector<int> values) {
    static const char* kCodes[] = {"TCPR", "GCPR", "ICPR", "TUCR", "GUCR", "IUCR"};
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += Attr(kCodes[i], std::to_string(values[i]));
    return out;
  }
};

TEST(CprUcrTables, NoKeyMatchesTwoRows) {
  // One list for each key field, in the order of CprUcrRow. The image type list runs to 512
  // because the ten red titles share that field: RT10 is the tenth keyword, 1 << 9.
  const std::array<std::vector<WORD>, 8> domains = {{{1, 2, 4, 8},
                                                     {1, 2, 4},
                                                     {1, 2, 4, 8},
                                                     {1, 2, 4, 8, 16, 32, 64, 128, 256, 512},
                                                     {1, 2},
                                                     {1, 2, 4, 8, 64},
                                                     {1, 2, 4},
                                                     {1, 2, 4, 8, 16}}};
  const std::pair<CprUcrTable, const char*> tables[] = {{CprUcrTable::kPyrel, "Pyrel"},
                                                        {CprUcrTable::kZero, "ZERO"},
                                                        {CprUcrTable::kSelvorPMR, "SelvorPMR"},
                                                        {CprUcrTable::kColorSelvorLM1, "ColorSelvorLM1"},
                                                        {CprUcrTable::kRedTitle, "red title"}};
  for (const auto& [table, name] : tables) testing::CheckConditionTable(GetCprUcrTable(table), domains, name);
  // The row counts catch a row that was dropped by accident, which a search for overlapping rows
  // cannot notice. Update them when a table is changed on purpose.
  EXPECT_EQ(GetCprUcrTable(CprUcrTable::kPyrel).size(), 30u);
  EXPECT_EQ(GetCprUcrTable(CprUcrTable::kZero).size(), 30u);
  EXPECT_EQ(GetCprUcrTable(CprUcrTable::kSelvorPMR).size(), 13u);
  EXPECT_EQ(GetCprUcrTable(CprUcrTable::kColorSelvorLM1).size(), 22u);
}

TEST_F(CprUcr, TablesAndPlatforms) {
  EXPECT_EQ(With({}), Codes({24, 24, 25, 24, 24, 25}));
  // Style 1 writes the same six codes as bare lines, so the literal pins down the framing that
  // Attr hides elsewhere.
  EXPECT_EQ(With({}, 1, 1), "@TCPR=24\n@GCPR=24\n@ICPR=25\n@TUCR=24\n@GUCR=24\n@IUCR=25\n");
  // Turning the guarantee on leaves only the three CPR codes, with no UCR lines.
  EXPECT_EQ(With({{"GuaranteePrint", "On"}}), Codes({3, 3, 4}));
  EXPECT_EQ(With({{"ImageQuality", "HighQuality"}, {"GuaranteePrint", "On"}}), "") << "the guarantee is not forced";
  EXPECT_EQ(With({{"ImageQuality", "HighQuality"}, {"GuaranteePrint", "On"}, {"pfsst_ImagerType", "ZERO"}}), "");
  EXPECT_EQ(With({{"pfsst_ImagerType", "ZERO"}, {"ImageType", "POP"}}), Codes({11, 11, 11, 11, 11, 11}));
  EXPECT_EQ(With({{"pfsst_DevicePF", "Standard"}}), "") << "no row off the Selvor platform";
  EXPECT_EQ(With({{"OutputColor", ""}}), "") << "unreadable colour: no bit";
  EXPECT_EQ(With({{"pfsst_ImagerType", "Mono"}}), "");
  EXPECT_EQ(With({{"pfsst_ImagerType", ""}}), "");
  EXPECT_EQ(With({{"OutputColor", "DualColorBlue"}, {"ImageQuality", "HighResolution"}}), Codes({7, 7, 7}));
  // SelvorPMR.
  EXPECT_EQ(With({{"pfsst_ImagerType", "SelvorPMR"}, {"ImageAdjustmentMode", "ICMAdjustment"},
                  {"ICMIntent", "AbsColorIMetric"}}),
            "");
  EXPECT_EQ(With({{"pfsst_ImagerType", "SelvorPMR"}, {"ImageType", "CAD"}}), "");
  EXPECT_EQ(With({{"pfsst_ImagerType", "SelvorPMR"}, {"ImageAdjustmentMode", "ICMAdjustment"},
                  {"ICMIntent", "Contrast"}}),
            Codes({25, 25, 26, 25, 25, 26}));
  // ColorSelvorLM1 on a decomposing PostScript job of an expert.
  const std::map<std::string, std::string> expert = {{"pfsst_ImagerType", "ColorSelvorLM1"},
                                                     {"pfsst_PostScript", "TNDDecomp"},
                                                     {"GraphicsMode", "Expert"},
                                                     {"SourceRGBProfile", "sRGB"},
                                                     {"RGBColorCorrection", "Perceptual"}};
  // Puts a carriage return before each newline, as the PostScript output has. After the insertion
  // the newline sits at at + 1, so the step of 2 moves past it; a smaller step would find the same
  // newline again and loop forever.
  const auto ps = [](std::string text) {
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
    return text;
  };
  EXPECT_EQ(With(expert, 0), ps(Codes({41, 41, 42}) + Attr("RGBP", "SRGB")));
  // Works on a copy because expert is used again below with its own profile.
  auto adobe = expert;
  adobe["SourceRGBProfile"] = "AdobeRGB";
  adobe["RGBColorCorrection"] = "AbsoluteColorimetric";
  EXPECT_EQ(With(adobe, 0), ps(Codes({55, 55, 56}) + Attr("RGBP", "ADOBERGB")));
  EXPECT_EQ(With(expert, 1), Codes({11, 11, 12, 11, 11, 12})) << "not PostScript: the defaults";
  // A PostScript job of another platform has no adjustment bit.
  auto other = expert;
  // Replaces the default "Selvor", since With applies the settings after the defaults.
  other["pfsst_DevicePF"] = "Standard";
  EXPECT_EQ(With(other, 0), "");
  // Red title.
  EXPECT_EQ(With({{"pfsst_RedTitle", "On"}, {"ImageType_RedTitle", "RT7"}, {"pfsst_ImagerType", "Mono"}}),
            Codes({76, 76, 76, 76, 76, 76}));
  // Codes follow the title number: RT7 gives 76 and RT10 gives 79, that is 69 plus the number.
  EXPECT_EQ(With({{"pfsst_RedTitle", "On"}, {"ImageType_RedTitle", "RT10"}}), Codes({79, 79, 79, 79, 79, 79}));
  // RT11 is not a listed title, so the field stays at bit 1 from the image type "Standard". RT1
  // has that bit too, hence 69 + 1 = 70.
  EXPECT_EQ(With({{"pfsst_RedTitle", "On"}, {"ImageType_RedTitle", "RT11"}}), Codes({70, 70, 70, 70, 70, 70}))
      << "an unknown title keeps the image type";
  EXPECT_EQ(With({}, 0), "") << "PostScript gate";
  // Stays in force for the rest of the test, so any check added after it would run as a form job.
  ASSERT_TRUE(job.SetStringA(kJobType, "Form"));
  EXPECT_EQ(With({}), "");
}

TEST_F(CprUcr, Barcodes) {
  // Barcode mode yields codes even off the Selvor platform, where the ordinary path above writes
  // nothing.
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_DevicePF", "Standard"}}), Codes({14, 14, 14}));
  // Gray barcodes depend on the imager: Pyrel gets no codes, while SelvorPMR gets 37 and 38.
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"OutputColor", "Gray"}}), "");
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "SelvorPMR"}, {"OutputColor", "Gray"}}),
            Codes({37, 37, 38, 37, 37, 38}));
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "SelvorPMR"}}), Codes({35, 35, 36, 35, 35, 36}));
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"OutputColor", ""}}), "");
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", ""}}), "");
}

TEST_F(CprUcr, GammaBrightnessAndProfile) {
  // std::pair deduces const char* for both literals, so all entries have one type, which a loop
  // over a braced list requires. "Unknown" shows that an unlisted gamma still writes a value, 22.
  for (const auto& [gamma, value] : {std::pair{"Lightest", "10"}, std::pair{"Light", "14"},
                                     std::pair{"Standard", "18"}, std::pair{"Darkest", "26"},
                                     std::pair{"Unknown", "22"}}) {
    mgr.options = {{"RGBGammaCorrection", gamma}};
    EXPECT_EQ(Run<CPjlItem_RgbGamma>(3, 3), Attr("RGBG", value)) << gamma;
  }
  // Only the plain spelling of a level is accepted. "05" and "+1" are numbers in range yet give
  // nothing, and a value with a newline must not reach the output, where it would begin a new
  // line.
  for (const auto& [level, value] : {std::pair{"-5", "-5"}, std::pair{"0", "0"}, std::pair{"5", "5"},
                                     std::pair{"6", ""}, std::pair{"05", ""}, std::pair{"+1", ""},
                                     std::pair{"1\n@PJL", ""}}) {
    mgr.options = {{"Brightness", level}};
    // An empty second member means that no line at all is expected, not an attribute with an empty
    // value.
    EXPECT_EQ(Run<CPjlItem_Brightness>(3, 2), *value ? Attr("PSBR", value) : "") << level;
  }
  mgr.options = {{"InvalidateColorProfile", "On"}};
  EXPECT_EQ(Run<CPjlItem_InvalidateColorProfile>(1, 3), "@CPRO=ON\n");
  mgr.options = {{"InvalidateColorProfile", "Off"}, {"Brightness", "1"}, {"RGBGammaCorrection", "Dark"}};
  EXPECT_EQ(Run<CPjlItem_InvalidateColorProfile>(3, 1) + Run<CPjlItem_Brightness>(3, 1) + Run<CPjlItem_RgbGamma>(3, 1),
            "")
      << "never on PCL";
  EXPECT_EQ(Run<CPjlItem_InvalidateColorProfile>(3, 0) + Run<CPjlItem_Brightness>(3, 0), "") << "PostScript gate";
  // Adds to the options set above, so the profile switch is still "Off" and the next line expects
  // CPRO=OFF once the gate opens.
  mgr.options["pfsst_PostScript"] = "TNDDecomp";
  EXPECT_EQ(Run<CPjlItem_InvalidateColorProfile>(3, 0), "@PJL SET JOBATTR=\"@CPRO=OFF\"\r\n");
  ASSERT_TRUE(job.SetStringA(kJobType, "Fax"));
  // PDL 3 produced gamma lines in the loop above, so here the fax job type is what silences the
  // item.
  EXPECT_EQ(Run<CPjlItem_RgbGamma>(3, 3), "");
}

}  // namespace
}  // namespace Qvpf
