// The script's answers to the common dialogs, as a job's host takes them:
// each dialog is journaled with its set-up, snapped, its layout checked,
// and answered by the next step of its kind (or cancelled).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sheet_driver.h"
#include "ui_script.h"
#include "velwin/commdlg.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace velui_run {
namespace {

class DialogAnswers : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(velwin::HostPath(std::u16string_view(u"C:\\Forms")));
    std::ofstream(velwin::HostPath(std::u16string_view(u"C:\\Forms\\letter.frm"))) << "form";
  }
  std::string Journal(const SheetDriver& driver) {
    std::string text;
    for (const auto& line : driver.Journal()) text += line + "\n";
    return text;
  }
};

TEST_F(DialogAnswers, EachDialogTakesTheNextAnswerOfItsKind) {
  const auto out = root() / "out";
  std::filesystem::create_directories(out);
  SheetDriver driver(ParseScript("color C81020\nfont DejaVu Serif 20 bold\nfile letter.frm\ncolor cancel\n"), out);
  driver.AnswerFromScript();

  COLORREF custom[16] = {RGB(0, 128, 255)};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.rgbResult = RGB(0, 128, 255);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  ASSERT_TRUE(ChooseColorW(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(0xC8, 0x10, 0x20));

  LOGFONTW lf{};
  lf.lfHeight = -16;
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_TTONLY;
  cf.nSizeMin = 8;
  cf.nSizeMax = 72;
  ASSERT_TRUE(ChooseFontW(&cf));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"DejaVu Serif");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);

  WCHAR file[260] = {};
  OPENFILENAMEW o{};
  o.lStructSize = sizeof o;
  o.lpstrFilter = u"Forms\0*.frm\0";
  o.nFilterIndex = 1;
  o.lpstrFile = file;
  o.nMaxFile = 260;
  o.lpstrInitialDir = u"C:\\Forms";
  o.lpstrTitle = u"Select a form";
  o.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  ASSERT_TRUE(GetOpenFileNameW(&o));
  EXPECT_EQ(std::u16string(file), u"C:\\Forms\\letter.frm");

  EXPECT_FALSE(ChooseColorW(&cc)) << "color cancel";
  EXPECT_FALSE(ChooseColorW(&cc)) << "no step left: cancelled";

  const std::string journal = Journal(driver);
  const char* const lines[] = {
      "color dialog from 0080FF, custom 0080FF 000000",
      ", shown as color-1.png -> C81020\n",
      "layout of color-1: no finding\n",
      "font dialog from (no face) 12, sizes 8 to 72, TrueType only, shown as font-2.png -> DejaVu Serif 20 bold\n",
      "layout of font-2: no finding\n",
      "open dialog \"Select a form\" in C:\\Forms, types Forms (*.frm), OK labelled &Open, shown as file-3.png -> "
      "letter.frm\n",
      "layout of file-3: no finding\n",
      "shown as color-4.png -> Cancel\n",
      "shown as color-5.png -> Cancel\n",
  };
  for (const char* line : lines) EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;
  EXPECT_TRUE(std::filesystem::exists(out / "font-2.png"));
  EXPECT_TRUE(driver.Error().empty()) << driver.Error();
  EXPECT_EQ(driver.StepsLeft(), 0u);
}

}  // namespace
}  // namespace velui_run
