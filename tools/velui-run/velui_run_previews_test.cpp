// The layout tab's preview as a user sees it: for each layout the picture
// in the tab's snapshot is the layout library's picture of the code those
// settings make (the library draws each picture from its code at build
// time). ImageMagick cuts the preview out of the snapshot and compares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "sheet_fixture.h"

namespace {

class VeluiRunPreviews : public velui_run_test::SampleSheetFixture {
 protected:
  // The top left corner of the control's rectangle in the dump.
  static bool Corner(const std::string& dump, int id, int* x, int* y) {
    const size_t at = dump.find(" id=" + std::to_string(id) + " ");
    if (at == std::string::npos) return false;
    const size_t rect = dump.find("rect=(", at);
    return rect != std::string::npos && std::sscanf(dump.c_str() + rect, "rect=(%d,%d)", x, y) == 2;
  }
  // Pixels of the preview's corner that differ from picture `id`.
  int Differing(const std::string& snap, int id) {
    int x = 0, y = 0;
    if (!Corner(Read(snap + ".txt"), 1657, &x, &y)) return -1;
    const std::string cut = (root() / "cut.png").string();
    const std::string picture = std::string(VEL_PREVIEWS) + "/preview_" + std::to_string(id) + ".bmp";
    const auto crop = velwin::testing::RunTool("convert " + (root() / "out" / (snap + ".png")).string() + " -crop 64x48+" +
                                               std::to_string(x) + "+" + std::to_string(y) + " +repage " + cut);
    if (crop.exit_code != 0) return -1;
    const auto compare = velwin::testing::RunTool("compare -metric AE " + cut + " " + picture + " null: 2>&1");
    return compare.out.empty() ? -1 : std::atoi(compare.out.c_str());
  }
};

TEST_F(VeluiRunPreviews, ThePictureOfTheLayoutsCode) {
  struct Case {
    const char* settings;
    int picture;
  };
  const Case cases[] = {
      // C A P Q N N: 16 a sheet, portrait, bottom to top, no outlines.
      {"MultipleUp=16Up ImageOrder=Converse_Vert OutputColor=Auto", 40460},
      {"MultipleUp=1Up OutputColor=Gray", 40512},
      {"MultipleUp=4Up ImageOrder=Regular_Vert OutputColor=Auto", 40324},
      {"MultipleUp=2Up ImageOrder=Regular_Horz OutputColor=Gray", 40516},
      {"MultipleUp=2Up ImageOrder=Converse_Horz OutputColor=Auto", 40308},
      // A poster of 2 x 2 sheets without crop marks.
      {"PageLayout=Poster PosterMode=2x2 OutputColor=Auto", 21000},
      {"PageLayout=Poster PosterMode=3x3 OutputColor=Gray", 21044},
      // Settings add up from case to case: the outlines come last.
      {"PageLayout=None MultipleUp=16Up ImageOrder=Converse_Vert DrawOutlines=On OutputColor=Auto", 40462},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ASSERT_EQ(Tool(std::string("set Corvus --save preferences ") + c.settings).exit_code, 0);
    const auto script = root() / "script.txt";
    std::ofstream(script) << "tab 3\nsnap layout\ncancel\n";
    const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run document Corvus " + script.string() +
                                              " --out " + (root() / "out").string());
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(Differing("layout", c.picture), 0);
    // A neighbouring code's picture is told apart.
    EXPECT_GT(Differing("layout", c.picture + 1), 0);
  }
}

// The frames box of the layout tab is the setting the job's frames come
// from: ticking it outlines the preview's pages at once, and OK keeps it.
TEST_F(VeluiRunPreviews, FramingThePagesOutlinesThePreview) {
  ASSERT_EQ(Tool("set Corvus --save preferences MultipleUp=4Up ImageOrder=Regular_Vert OutputColor=Auto").exit_code, 0);
  const auto script = root() / "script.txt";
  std::ofstream(script) << "tab 3\nclick 1653\nsnap framed\nok\n";
  const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run document Corvus " + script.string() +
                                            " --out " + (root() / "out").string());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Differing("framed", 40326), 0);
  EXPECT_NE(Tool("features Corvus").out.find("\nDrawOutlines = On\n"), std::string::npos);
}

}  // namespace
