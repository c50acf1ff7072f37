/*
 * Checks the rendering-mode tables for overlapping rows and the exact text that
 * CPjlItem_RenderingMode writes for chosen printer options. With lays a test's settings over a
 * Standard-platform Pyrel printer and runs the item, while Lines builds the expected text in the
 * order resolution, bits, image adaptation, rendering mode, quality mode. An empty expected string
 * means that the item must write nothing at all.
 */
#include "rendering_mode_item.h"

#include <map>

#include "jobheader/testing/condition_table_check.h"
#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class RenderingMode : public testing::ItemTest {
 protected:
  // The option map is replaced on each call, so settings do not leak from one expectation into the
  // next. An empty value removes the option, which is how the tests make a default such as
  // OutputColor unreadable.
  std::string With(std::map<std::string, std::string> settings, LONG pdl = 1, PjlStyle style = 3) {
    mgr.options = {{"pfsst_ImagerType", "Pyrel"}, {"pfsst_DevicePF", "Standard"}, {"ImageQuality", "Standard"},
                   {"OutputColor", "Auto"},       {"GuaranteePrint", "Off"}};
    for (const auto& [feature, value] : settings) {
      if (value.empty()) {
        mgr.options.erase(feature);
      } else {
        mgr.options[feature] = value;
      }
    }
    return Run<CPjlItem_RenderingMode>(style, pdl);
  }
  // Resolution and bits are put in unconditionally; an empty string for one of the other three
  // leaves its whole line out, so "" asserts that the line is absent rather than blank.
  static std::string Lines(const char* resolution, const char* bits, const char* adapt, const char* mode,
                           const char* quality = "") {
    std::string out = Set("RESOLUTION", resolution) + Set("BITSPERPIXEL", bits);
    if (*adapt) out += Set("IMAGEADAPT", adapt);
    if (*mode) out += Attr("DRDM", mode);
    if (*quality) out += Attr("DDQM", quality);
    return out;
  }
};

TEST(RenderingModeTables, NoKeyMatchesTwoRows) {
  // The bits that each key field can take, in the field order of RenderingModeRow: four qualities,
  // three colours and two states for the other three, so 4 * 3 * 2 * 2 * 2 = 96 keys. A new option
  // bit in a table has to be added here too.
  const std::array<std::vector<WORD>, 5> domains = {{{1, 2, 4, 8}, {1, 2, 4}, {1, 2}, {1, 2}, {1, 2}}};
  const std::pair<RenderingModeTable, const char*> tables[] = {
      {RenderingModeTable::kPyrel, "Pyrel"},
      {RenderingModeTable::kZar, "ZAR"},
      {RenderingModeTable::kZero, "ZERO"},
      {RenderingModeTable::kPyrelV2, "PyrelV2"},
      {RenderingModeTable::kMono, "Mono"},
      {RenderingModeTable::kSelvorPMR, "SelvorPMR"},
      {RenderingModeTable::kMonoSelvorLM1, "MonoSelvorLM1"},
      {RenderingModeTable::kColorSelvorLM1, "ColorSelvorLM1"},
      {RenderingModeTable::kMonoSelvorLM1V2, "MonoSelvorLM1V2"},
  };
  for (const auto& [table, name] : tables) testing::CheckConditionTable(GetRenderingModeTable(table), domains, name);
}

TEST_F(RenderingMode, TablesByImager) {
  EXPECT_EQ(With({}), Lines("600", "8", "ON", "RASTER"));
  // Style 1 keeps just the rendering-mode attribute; the SET lines for resolution, bits and
  // adaptation are gone.
  EXPECT_EQ(With({}, 1, 1), "@DRDM=RASTER\n");
  EXPECT_EQ(With({{"GuaranteePrint", "On"}}), Lines("600", "1", "OFF", "RASTER"));
  EXPECT_EQ(With({{"GuaranteePrint", ""}}), Lines("600", "8", "ON", "RASTER")) << "unreadable: off";
  for (const char* imager : {"ZARLED", "ZARLaser"}) {
    // On the ZAR imagers quality chooses between ZARQUALITY and ZARFAST, and a guarantee that is
    // on does not drop the job to 1 bit as it does on Pyrel.
    EXPECT_EQ(With({{"pfsst_ImagerType", imager}, {"ImageQuality", "HighQuality"}, {"GuaranteePrint", "On"}}),
              Lines("300", "8", "ON", "ZARQUALITY"))
        << imager;
    EXPECT_EQ(With({{"pfsst_ImagerType", imager}}), Lines("300", "8", "ON", "ZARFAST")) << imager;
  }
  for (const char* imager : {"ZERO", "PyrelV2"}) {
    EXPECT_EQ(With({{"pfsst_ImagerType", imager}, {"ImageQuality", "HalfSpeed"}}),
              Lines("600", "8", "ON", "RASTER", "HIGHQUALITY"))
        << imager;
    EXPECT_EQ(With({{"pfsst_ImagerType", imager}, {"ImageQuality", "HighResolution"}}),
              Lines("1200", "1", "ON", "RASTER", "STANDARD"))
        << imager;
  }
  // Gray without halftone print separates the imagers: the same settings give 1 bit on ZERO and
  // Mono but 8 bits on Pyrel and PyrelV2.
  const std::map<std::string, std::string> gray = {{"OutputColor", "Gray"}, {"HalftonePrint", "Off"}};
  auto imager = [&](const char* name) {
    auto settings = gray;
    settings["pfsst_ImagerType"] = name;
    return With(settings);
  };
  EXPECT_EQ(imager("ZERO"), Lines("600", "1", "ON", "RASTER", "STANDARD"));
  EXPECT_EQ(imager("PyrelV2"), Lines("600", "8", "ON", "RASTER", "STANDARD"));
  EXPECT_EQ(imager("Pyrel"), Lines("600", "8", "ON", "RASTER"));
  EXPECT_EQ(imager("Mono"), Lines("600", "1", "ON", "RASTER"));
  EXPECT_EQ(With({{"ImageQuality", "HalfSpeed"}}), "") << "no Pyrel row";
  EXPECT_EQ(With({{"OutputColor", "Color"}}), "");
  EXPECT_EQ(With({{"ImageQuality", ""}}), "");
  EXPECT_EQ(With({{"pfsst_ImagerType", "Laser"}}), "");
  EXPECT_EQ(With({{"pfsst_ImagerType", ""}}), "");
  EXPECT_EQ(With({{"pfsst_DevicePF", ""}}), Lines("600", "8", "", "RASTER")) << "platform unreadable: no IMAGEADAPT";
  EXPECT_EQ(With({{"OutputColor", "DualColorRed"}}), Lines("600", "8", "ON", "RASTER"));
  std::string ps = Lines("600", "8", "", "RASTER");
  // Turns each LF into CR LF. Inserting at the newline moves it to at + 1, so the step of 2 passes
  // it: in "A\nB\n" the hit at 1 is followed by a search from 3. A step of 1 would find the same
  // newline again and never end.
  for (size_t at = 0; (at = ps.find('\n', at)) != std::string::npos; at += 2) ps.insert(at, "\r");
  EXPECT_EQ(With({{"pfsst_PostScript", "TNDDecomp"}}, 0), ps) << "PostScript: no IMAGEADAPT";
  EXPECT_EQ(With({}, 0), "");
  // With replaces the options but does not itself touch the job type, so this stands after the
  // expectations that need a print job.
  ASSERT_TRUE(job.SetStringA(kJobType, "Fax"));
  EXPECT_EQ(With({}), "");
}

TEST_F(RenderingMode, SelvorPlatform) {
  const std::map<std::string, std::string> selvor = {{"pfsst_DevicePF", "Selvor"}, {"pfsst_ImagerType", "SelvorPMR"}};
  auto with = [&](std::map<std::string, std::string> more) {
    // insert keeps keys that are already there, so an imager given in more wins over the SelvorPMR
    // default.
    more.insert(selvor.begin(), selvor.end());
    return With(more);
  };
  EXPECT_EQ(with({{"BitmapTextSmoothing", "On"}}), Lines("600", "1", "OFF", "RASTER"));
  EXPECT_EQ(with({{"BitmapTextSmoothing", "Off"}, {"GuaranteePrint", "On"}}), Lines("600", "8", "", "RASTER"));
  EXPECT_EQ(with({{"pfsst_ImagerType", "MonoSelvorLM1"}, {"OutputColor", "Gray"}, {"ImageQuality", "HighResolution"}}),
            Lines("1200", "1", "", "RASTER"));
  // With smoothing on, HighResolution yields 600 dots at 1 bit; the gray job above, without
  // smoothing, gets 1200.
  EXPECT_EQ(with({{"pfsst_ImagerType", "MonoSelvorLM1"}, {"ImageQuality", "HighResolution"},
                  {"BitmapTextSmoothing", "On"}}),
            Lines("600", "1", "OFF", "RASTER"));
  EXPECT_EQ(with({{"pfsst_ImagerType", "ColorSelvorLM1"}, {"ImageQuality", "HighQuality"}}),
            Lines("600", "8", "", "RASTER"));
  EXPECT_EQ(with({{"pfsst_ImagerType", "MonoSelvorLM1V2"}, {"OutputColor", "Gray"}}), Lines("600", "8", "", "RASTER"));
}

TEST_F(RenderingMode, Barcodes) {
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "MonoSelvorLM1V2"}}), Lines("600", "1", "", "RASTER"));
  EXPECT_EQ(With({{"BarcodeMode", "On"}}), Lines("600", "1", "ON", "RASTER"));
  // The barcode settings differ by imager: MonoSelvorLM1 writes no rendering mode, while
  // MonoSelvorLM1V2 writes one but no IMAGEADAPT.
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "MonoSelvorLM1"}}), Lines("600", "1", "ON", ""));
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "ZERO"}}, 2), Lines("600", "1", "ON", "RASTER", "STANDARD"));
  std::string ps = Lines("600", "1", "", "RASTER", "STANDARD");
  for (size_t at = 0; (at = ps.find('\n', at)) != std::string::npos; at += 2) ps.insert(at, "\r");
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", "PyrelV2"}, {"pfsst_PostScript", "TNDDecomp"}}, 0), ps);
  // Barcode mode still needs a readable imager type.
  EXPECT_EQ(With({{"BarcodeMode", "On"}, {"pfsst_ImagerType", ""}}), "");
}

}  // namespace
}  // namespace Qvpf
