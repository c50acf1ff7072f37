// The finishing preview on the tray and output tab as a user sees it
// through velui-run: the picture follows the settings it depends on, drawn
// from the layout library's pictures over its pattern.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "sheet_fixture.h"

namespace {

class VeluiRunFinishing : public velui_run_test::SampleSheetFixture {
 protected:
  // The preview's pixels of the picture's colours, counted in the control's
  // rectangle of the tray and output tab: "pattern paper blue grey red".
  std::string Counts() {
    const auto script = root() / "finishing.txt";
    std::ofstream(script) << "tab 2\nsnap finishing\ncancel\n";
    const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run document Corvus " + script.string() +
                                              " --out " + (root() / "out").string());
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::string dump = Read("finishing.txt");
    std::smatch m;
    const std::regex rect("Static id=1204 [^\\n]*rect=\\((\\d+),(\\d+)\\)-\\((\\d+),(\\d+)\\)");
    EXPECT_TRUE(std::regex_search(dump, m, rect)) << dump;
    if (m.empty()) return {};
    EXPECT_TRUE(Has(Read("journal.txt"), "layout of finishing: no finding")) << Read("journal.txt");
    const auto look = velwin::testing::RunTool(
        "/usr/bin/python3 -c " +
        velwin::testing::ShellQuoted("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                    "l, t, r, b = map(int, sys.argv[2:6])\nc = im.crop((l, t, r, b)).getcolors(1 << 20)\n"
                    "n = {k: v for v, k in c}\n"
                    "print(n.get((192, 192, 192), 0) + n.get((255, 255, 255), 0) > 0, n.get((255, 255, 255), 0) > 0,"
                    " n.get((0, 120, 215), 0), n.get((128, 128, 128), 0), n.get((220, 40, 40), 0),"
                    " n.get((255, 0, 255), 0))\n") +
        " " + velwin::testing::ShellQuoted(root() / "out" / "finishing.png") + " " + m[1].str() + " " + m[2].str() + " " + m[3].str() +
        " " + m[4].str());
    EXPECT_EQ(look.exit_code, 0) << look.out;
    return look.out;
  }
};

// Settings the picture holds change it: colour pages in blue, grey pages
// in monochrome, the duplex binding mark in red; the key colour never shows.
TEST_F(VeluiRunFinishing, PictureFollowsTheSettings) {
  struct Case {
    const char* settings;
    bool blue, grey, red;
  };
  for (const Case& c : {Case{"", true, true, false}, Case{"OutputColor=Gray", false, true, false},
                        Case{"Duplex=DuplexLongEdge", true, true, true},
                        Case{"Duplex=DuplexLongEdge MultipleUp=4Up OutputColor=Gray", false, true, true}}) {
    SCOPED_TRACE(c.settings);
    ASSERT_EQ(Tool("set Corvus --save preferences Duplex=None OutputColor=Color MultipleUp=1Up " +
                   std::string(c.settings)).exit_code,
              0);
    std::istringstream counts(Counts());
    std::string pattern, paper;
    int blue = -1, grey = -1, red = -1, key = -1;
    ASSERT_TRUE(counts >> pattern >> paper >> blue >> grey >> red >> key) << counts.str();
    EXPECT_EQ(pattern, "True");
    EXPECT_EQ(paper, "True") << "the sheet is white";
    EXPECT_EQ(blue > 0, c.blue) << blue;
    EXPECT_EQ(red > 0, c.red) << red;
    EXPECT_EQ(key, 0) << "magenta is transparent";
  }
}

}  // namespace
