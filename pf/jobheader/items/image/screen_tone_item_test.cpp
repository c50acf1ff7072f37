#include "screen_tone_item.h"

#include <map>

#include "jobheader/testing/condition_table_check.h"
#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class ScreenTone : public testing::ItemTest {
 protected:
  static std::map<std::string, std::string> Base() {
    return {{"ImageAdjustmentMode", "Recommended"}, {"OutputColor", "Auto"},    {"ImageQuality", "Standard"},
            {"ImageType", "Photo"},                 {"Screen", "Auto"},         {"GuaranteePrint", "Off"},
            {"HalftonePrint", "On"},                {"pfsst_DevicePF", "Standard"}, {"pfsst_ImagerType", "Pyrel"}};
  }
  std::string With(std::map<std::string, std::string> changes, LONG pdl = 1, PjlStyle style = 3) {
    mgr.options = Base();
    for (const auto& [feature, value] : changes) {
      if (value.empty()) {
        mgr.options.erase(feature);
      } else {
        mgr.options[feature] = value;
      }
    }
    return Run<CPjlItem_ScreenAndToneCurve>(style, pdl);
  }
  static std::string Codes(std::vector<int> values) {
    static const char* kCodes[] = {"TSCR", "GSCR", "ISCR", "TTRC", "GTRC", "ITRC"};
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += Attr(kCodes[i], std::to_string(values[i]));
    return out;
  }
};

TEST(ScreenToneTables, NoKeyMatchesTwoRows) {
  const std::array<std::vector<WORD>, 10> domains = {{{1, 2, 4, 8},
                                                      {1, 2, 4},
                                                      {1, 2, 4, 8},
                                                      {1, 2, 4, 8, 16, 32, 64, 128, 256, 512},
                                                      {1, 2, 4, 8},
                                                      {1, 2},
                                                      {1, 2},
                                                      {1, 2, 4, 8, 64},
                                                      {1, 2, 4},
                                                      {1, 2, 4, 8, 16}}};
  const std::pair<ScreenToneTable, const char*> tables[] = {
      {ScreenToneTable::kBase, "base"},
      {ScreenToneTable::kZarLaser, "ZARLaser"},
      {ScreenToneTable::kZero, "ZERO"},
      {ScreenToneTable::kPyrelV2, "PyrelV2"},
      {ScreenToneTable::kMono, "Mono"},
      {ScreenToneTable::kSelvorMono, "Selvor mono"},
      {ScreenToneTable::kMonoSelvorLM1, "MonoSelvorLM1"},
      {ScreenToneTable::kSelvorPMR, "SelvorPMR"},
      {ScreenToneTable::kColorSelvorLM1, "ColorSelvorLM1"},
      {ScreenToneTable::kRedTitle, "red title"},
  };
  for (const auto& [table, name] : tables) testing::CheckConditionTable(GetScreenToneTable(table), domains, name);
  EXPECT_EQ(GetScreenToneTable(ScreenToneTable::kSelvorPMR).size(), 28u);
  EXPECT_EQ(GetScreenToneTable(ScreenToneTable::kColorSelvorLM1).size(), 37u);
}

TEST_F(ScreenTone, GatesAndBarcodes) {
  EXPECT_EQ(With({}, 0), "") << "PostScript";
  EXPECT_EQ(With({{"pfsst_PostScript", "TNDDecomp"}}, 0), "@PJL SET JOBATTR=\"@TSCR=5\"\r\n"
                                                          "@PJL SET JOBATTR=\"@GSCR=5\"\r\n"
                                                          "@PJL SET JOBATTR=\"@ISCR=5\"\r\n");
  for (const char* type : {"Fax", "Form"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    EXPECT_EQ(With({}), "") << type;
  }
  ASSERT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "ZARLED"}}, 1, 1), "@TSCR=12\n@GSCR=12\n@ISCR=12\n");
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "Mono"}, {"OutputColor", "Gray"}}),
            Codes({37, 37, 38, 37, 37, 38}))
      << "every platform";
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "SelvorPMR"}}), Codes({35, 35, 36, 35, 35, 36}));
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "Mono"}, {"OutputColor", ""}}), "");
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", ""}}), "") << "imager unreadable: the table, none";
  EXPECT_EQ(With({{"pfsst_DevicePF", ""}}), "") << "platform unreadable";
  EXPECT_EQ(With({{"pfsst_ImagerType", "Laser"}}), "") << "no table";
}

TEST_F(ScreenTone, ColourImagers) {
  EXPECT_EQ(With({}), Codes({5, 5, 5}));
  EXPECT_EQ(With({{"pfsst_ImagerType", "ZARLED"}}), Codes({5, 5, 5}));
  EXPECT_EQ(With({{"pfsst_ImagerType", "ZARLaser"}}), Codes({4, 4, 4}));
  EXPECT_EQ(With({{"pfsst_DevicePF", "Selvor"}}), Codes({5, 5, 5})) << "no tone curves in these tables";
  for (const char* imager : {"ZERO", "PyrelV2"})
    EXPECT_EQ(With({{"pfsst_ImagerType", imager}, {"ImageType", "Presentation"}}), Codes({3, 6, 5})) << imager;
  EXPECT_EQ(With({{"pfsst_ImagerType", "ZERO"}, {"ImageType", "Presentation"}, {"Screen", "Standard"}}),
            Codes({5, 5, 5}));
  EXPECT_EQ(With({{"ImageType", "Presentation"}}), Codes({5, 5, 5}));
  EXPECT_EQ(With({{"ImageQuality", "HighQuality"}, {"GuaranteePrint", "On"}}), Codes({5, 5, 5}))
      << "high quality prints without the guarantee";
  EXPECT_EQ(With({{"ImageQuality", "HighResolution"}, {"GuaranteePrint", "On"}}), Codes({2, 2, 2}));
  EXPECT_EQ(With({{"GuaranteePrint", "On"}}), Codes({1, 1, 1}));
  EXPECT_EQ(With({{"Verdalprint", "On"}}), Codes({3, 3, 3})) << "eco printing takes the fine screen";
  EXPECT_EQ(With({{"Verdalprint", "On"}, {"Screen", "Gradation"}}), Codes({6, 6, 6}));
  EXPECT_EQ(With({{"ImageType", "CAD"}}), Codes({3, 3, 3}));
  EXPECT_EQ(With({{"ImageType", "CAD"}, {"ImageQuality", "HighResolution"}}), Codes({11, 11, 11}));
  EXPECT_EQ(With({{"OutputColor", "Color"}}), "");
  EXPECT_EQ(With({{"ImageType", "Off"}}), "");
  EXPECT_EQ(With({{"Screen", ""}}), "");
  EXPECT_EQ(With({{"ImageAdjustmentMode", "CMSAdjustment"}, {"ImageType", "Off"}}), Codes({5, 5, 5}));
  EXPECT_EQ(With({{"OutputColor", "DualColorMagenta"}, {"ImageAdjustmentMode", "CMSAdjustment"}, {"Screen", "Fineness"}}),
            Codes({3, 3, 3}));
  // Gray without halftone print or the guarantee.
  const std::map<std::string, std::string> gray = {
      {"OutputColor", "Gray"}, {"HalftonePrint", "Off"}, {"GuaranteePrint", "Off"}};
  for (const char* imager : {"Pyrel", "ZARLED", "ZARLaser", "PyrelV2"}) {
    auto settings = gray;
    settings["pfsst_ImagerType"] = imager;
    EXPECT_EQ(With(settings), "") << imager;
  }
  auto zero = gray;
  zero["pfsst_ImagerType"] = "ZERO";
  EXPECT_EQ(With(zero), Codes({1, 1, 1}));
  // DQZ: the graphics mode chooses; the expert's "Recommended" gives no bit.
  EXPECT_EQ(With({{"GraphicsMode", "General"}, {"ImageAdjustmentMode", "CMSAdjustment"}, {"ImageType", "Off"}}, 2),
            "");
  EXPECT_EQ(With({{"GraphicsMode", "General"}}, 2), Codes({5, 5, 5}));
  EXPECT_EQ(With({{"GraphicsMode", "Expert"}}, 2), "");
  EXPECT_EQ(With({{"GraphicsMode", "Expert"}, {"ImageAdjustmentMode", "ICMAdjustment"}}, 2), Codes({5, 5, 5}));
}

TEST_F(ScreenTone, SelvorImagers) {
  const std::map<std::string, std::string> selvor = {{"pfsst_DevicePF", "Selvor"}, {"pfsst_ImagerType", "SelvorPMR"}};
  auto with = [&](std::map<std::string, std::string> more, LONG pdl = 1) {
    more.insert(selvor.begin(), selvor.end());
    return With(more, pdl);
  };
  EXPECT_EQ(with({{"OutputColor", "Gray"}}), Codes({33, 33, 34, 33, 33, 34}));
  EXPECT_EQ(with({{"ImageType", "CAD"}}), "");
  EXPECT_EQ(with({{"ImageAdjustmentMode", "ICMAdjustment"}, {"ICMIntent", "Contrast"}}), Codes({25, 25, 26, 25, 25, 26}));
  EXPECT_EQ(with({{"ImageAdjustmentMode", "ICMAdjustment"}}), "") << "no intent: 64, which no row takes";
  EXPECT_EQ(with({{"pfsst_DevicePF", "Standard"}, {"OutputColor", "Gray"}}), Codes({33, 33, 34}))
      << "the screens on another platform";
  // Mono imagers print plain gray whatever the settings say.
  EXPECT_EQ(with({{"pfsst_ImagerType", "Mono"}, {"OutputColor", "Auto"}, {"ImageType", "Off"}, {"Screen", "Fineness"}}),
            Codes({64, 64, 64, 64, 64, 64}));
  EXPECT_EQ(With({{"pfsst_ImagerType", "Mono"}, {"Screen", "Fineness"}}), Codes({2, 2, 2}));
  EXPECT_EQ(With({{"pfsst_ImagerType", "Mono"}, {"Screen", "Gradation"}, {"ImageQuality", "HighResolution"}}),
            Codes({2, 2, 2}));
  EXPECT_EQ(with({{"pfsst_ImagerType", "MonoSelvorLM1V2"}, {"Screen", "Gradation"}}), Codes({66, 66, 66, 66, 66, 66}));
  // The source profile and correction of an expert's PostScript job.
  const std::map<std::string, std::string> expert = {{"pfsst_ImagerType", "ColorSelvorLM1"},
                                                     {"pfsst_PostScript", "TNDDecomp"},
                                                     {"GraphicsMode", "Expert"},
                                                     {"SourceRGBProfile", "AdobeRGB"},
                                                     {"RGBColorCorrection", "Saturation"}};
  std::string ps = Codes({51, 51, 52, 51, 51, 52});
  for (size_t at = 0; (at = ps.find('\n', at)) != std::string::npos; at += 2) ps.insert(at, "\r");
  EXPECT_EQ(with(expert, 0), ps);
  EXPECT_EQ(with(expert, 1), Codes({13, 13, 14, 13, 13, 14})) << "not PostScript: the defaults";
  // Red title: one row for every imager.
  EXPECT_EQ(with({{"pfsst_RedTitle", "On"}, {"ImageType_RedTitle", "RT7"}, {"pfsst_ImagerType", "Nothing"}}),
            Codes({75, 75, 75, 75, 75, 75}));
  EXPECT_EQ(with({{"pfsst_RedTitle", "On"}, {"ImageQuality", ""}}), "") << "a key field without a bit";
}

}  // namespace
}  // namespace Qvpf
