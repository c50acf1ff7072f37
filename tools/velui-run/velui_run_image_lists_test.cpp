// The image settings page's two lists through velui-run: a picture beside
// every option (the option's own, else the list's), rows and pictures
// scaled with the screen's pixels per inch.
#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"

namespace {

// Layout tab (tab 3): the image settings' button 24942. Page ids: the hue
// list 24961, the image type list 24963.
class VeluiRunImageLists : public velui_run_test::SampleSheetFixture {
 protected:
  // The height of the selected row of the image type list in the
  // snapshot's picture: the highlight's pixels down a column of the list.
  int SelectedRowHeight(const std::string& snap) {
    const std::string line = SnapLine(snap, 24963);
    int left = 0, top = 0, right = 0, bottom = 0;
    const size_t at = line.find("rect=(");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "rect=(%d,%d)-(%d,%d)", &left, &top, &right, &bottom) != 4)
      return -1;
    const auto run = velwin::testing::RunTool(
        "/usr/bin/python3 -c " +
        velwin::testing::ShellQuoted(
            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
            "x, t, b = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])\n"
            "print(sum(1 for y in range(t, b) if im.getpixel((x, y)) == (0, 120, 215)))\n") +
        " " + velwin::testing::ShellQuoted(root() / "out" / (snap + ".png")) + " " +
        std::to_string((left + right) / 2) + " " + std::to_string(top) + " " + std::to_string(bottom));
    return run.exit_code == 0 ? std::atoi(run.out.c_str()) : -1;
  }
};

TEST_F(VeluiRunImageLists, PicturesAndRowsFollowTheScreen) {
  struct Case {
    const char* dpi;
    const char* snap;
    int rowHeight;  // 38 pixels at 96 dots per inch
  };
  const Case cases[] = {{"96", "T017_96", 38}, {"144", "T017_144", 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snap);
    ASSERT_EQ(Admin(std::string("setting set display.dpi ") + c.dpi), 0);
    const auto run = Sheet(std::string("tab 3\nclick 24942\nsnap ") + c.snap + "\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(SnapLine(c.snap, 24961), "items=[Red and Black|Blue and Black|Green and Black]"))
        << SnapLine(c.snap, 24961);
    ExpectPicture(c.snap);
    EXPECT_EQ(SelectedRowHeight(c.snap), c.rowHeight);
  }
}

// A click picks an option; the picture stays beside every row.
TEST_F(VeluiRunImageLists, AClickPicksAnOption) {
  const auto run = Sheet("tab 3\nclick 24942\nselect 24961 Blue and Black\nselect 24963 Photo\nsnap T017_picked\n"
                         "cancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("T017_picked", 24961), " selection=1 ")) << SnapLine("T017_picked", 24961);
  EXPECT_TRUE(Has(SnapLine("T017_picked", 24963), " selection=1 ")) << SnapLine("T017_picked", 24963);
}

}  // namespace
