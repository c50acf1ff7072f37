// The tray list over the sample model with a bypass between the second and
// third tray, and what a device query could report loaded: valid trays and
// tray numbers, the list texts, the sizes several trays share, the tooltip
// line, and the open list drawn with its columns and direction icons.
#include "combo_box_tray.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

// The fourth tray's report (the third tray takes number 4 behind the
// bypass), and the list.
std::string TrayLayout() {
  std::string text;
  for (const char* kind : {"PaperSize", "PaperDirection", "PaperType", "PaperColor"})
    text += std::string("*Feature: ") + kind +
            "_Tray4\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(32)\n"
            "    *DefaultOption: \"\"\n}\n";
  return text +
         "*Tab: TAB_T016_TrayOutput\n{\n"
         "    *ComboBox: CMB_T016_InputBin\n    {\n        *Feature: InputBin\n"
         "        *Resource: RESDLL.LayoutRes.1001\n    }\n"
         "    *ComboBox: CMB_D009_OHPPaperTray\n    {\n        *Feature: InputBin\n"
         "        *Resource: RESDLL.LayoutRes.1001\n    }\n}\n";
}

// The sample's bypass tray listed before the third tray, with a named
// bypass paper type.
void MoveBypass(std::string& dxd) {
  const size_t start = dxd.find("    *Option: Bypass\n    {\n");
  const size_t end = dxd.find("    }\n", start) + 6;
  const std::string block = dxd.substr(start, end - start);
  dxd.erase(start, end - start);
  dxd.insert(dxd.find("    *Option: Tray3\n"), block);
  const size_t bypassTypes = dxd.find("*Feature: BypassPaperType");
  const std::string thick = "    *Option: Thick1\n";
  dxd.replace(dxd.find(thick, bypassTypes), thick.size(),
              "    *Option: Thick1\n    {\n        *rcNameID: TXT.2902\n    }\n");
}

LRESULT CALLBACK RoutingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class TrayComboTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    editSample_ = MoveBypass;
    Open(TrayLayout(), {{1001, 0x0085}});
    // The page's list draws its own rows from the start; its height is the
    // dropped list's.
    DestroyWindow(GetDlgItem(dialog_, 1001));
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", style, 8, 8, 200, 160, dialog_, reinterpret_cast<HMENU>(1001),
                                 nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    // Room for the list dropped as wide as its entries.
    SetWindowPos(dialog_, nullptr, 0, 0, 440, 170, SWP_NOZORDER | SWP_NOMOVE);
    SendMessageW(combo, WM_SETFONT, SendMessageW(dialog_, WM_GETFONT, 0, 0), FALSE);
    Set("TrayComposition", "3Tray");
    handler_->RefreshFeaturesInfo();
    // What the device reports: A4 long edge first in trays 1 and 4, Letter
    // short edge in tray 2 without a colour.
    Report(1, "A4", "LEF", "Plain", "White");
    Report(2, "Letter", "SEF", "Recycled", "");
    Report(4, "A4", "", "Thick1", "Blue");
    Report("PaperType", "Plain");
    Report("PaperColor", "Yellow");
    Report("BypassPaperType", "Thick1");
    current_ = this;
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(dialog_, GWLP_WNDPROC, LONG_PTR(&RoutingProc)));
  }
  void TearDown() override {
    current_ = nullptr;
    tray_.reset();
    SampleDialogTest::TearDown();
  }
  void Report(const char* feature, const char* value) {
    ASSERT_EQ(data_->SetOption(feature, value), S_OK) << feature << "=" << value;
  }
  void Report(int tray, const char* size, const char* direction, const char* type, const char* color) {
    const std::string n = std::to_string(tray);
    Report(("PaperSize_Tray" + n).c_str(), size);
    Report(("PaperDirection_Tray" + n).c_str(), direction);
    Report(("PaperType_Tray" + n).c_str(), type);
    Report(("PaperColor_Tray" + n).c_str(), color);
  }
  CComboBox_InputBinAndPaperInfo& Shown(bool autoInformation = true, const char* name = "CMB_T016_InputBin") {
    tray_ = std::make_unique<CComboBox_InputBinAndPaperInfo>(&sheet_, data_.get(), dialog_, name, autoInformation);
    EXPECT_TRUE(tray_->Initialize(nullptr));
    tray_->OnActivate(nullptr);
    return *tray_;
  }
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    HWND combo = tray_->GetWindow();
    const int n = int(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      WCHAR text[256] = {};
      SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }

  static inline TrayComboTest* current_ = nullptr;
  WNDPROC previous_ = nullptr;
  std::unique_ptr<CComboBox_InputBinAndPaperInfo> tray_;

  friend LRESULT CALLBACK RoutingProc(HWND, UINT, WPARAM, LPARAM);
};

// The page's part: rows of the list are drawn by the control.
LRESULT CALLBACK RoutingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TrayComboTest* test = TrayComboTest::current_;
  if (message == WM_DRAWITEM && test && test->tray_) return test->tray_->OnDrawItem(reinterpret_cast<void*>(lParam));
  if (message == WM_COMMAND && test && test->tray_ && HWND(lParam) == test->tray_->GetWindow()) {
    CMsgInfo record(message, wParam, lParam, window);
    test->tray_->OnCommand(&record);
    return 0;
  }
  return test ? CallWindowProcW(test->previous_, window, message, wParam, lParam)
              : DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(TrayComboTest, ValidTraysAndTrayNumbers) {
  auto& tray = Shown();
  std::string valid;
  data_->GetOption("ValidTray", &valid);
  EXPECT_EQ(valid, "Tray1#Tray2#Tray3#");
  EXPECT_EQ(tray.ValidTrays(), (std::vector<std::string>{"Tray1", "Tray2", "Tray3"}));
  // Auto, Tray1, Tray2, Bypass, Tray3: the bypass's place (4) is never a
  // tray's number.
  const int numbers[] = {-1, 1, 2, -1, 4};
  for (unsigned position = 0; position < 5; ++position)
    EXPECT_EQ(tray.GetTrayNumber(position), numbers[position]) << position;

  // A tray that a constraint hides is not valid, and the list leaves it out.
  Set("TrayComposition", "2Tray");
  handler_->RefreshFeaturesInfo();
  auto& two = Shown();
  data_->GetOption("ValidTray", &valid);
  EXPECT_EQ(valid, "Tray1#Tray2#");
  EXPECT_EQ(two.GetTrayNumber(1), 1);
  EXPECT_EQ(two.GetTrayNumber(3), -1) << "past the listed entries";

  // Reading back: leading "#" are skipped, a last piece without its "#"
  // is no tray.
  const std::pair<const char*, std::vector<std::string>> stored[] = {
      {"Tray1#Tray2", {"Tray1"}}, {"##Tray2#", {"Tray2"}}, {"", {}}, {"Tray3#Tray1#", {"Tray3", "Tray1"}}};
  for (const auto& [text, trays] : stored) {
    Report("ValidTray", text);
    two.LoadValidTrays();
    EXPECT_EQ(two.ValidTrays(), trays) << text;
  }

  // A model whose bypass tray is not named "Bypass": no place is kept for
  // one and the trays take their places in the sequence.
  editSample_ = [](std::string& dxd) {
    const std::string bypass = "    *Option: Bypass\n";
    dxd.replace(dxd.find(bypass), bypass.size(), "    *Option: BypassTray\n");
  };
  Build(false, TrayLayout());
  Set("TrayComposition", "3Tray");
  handler_->RefreshFeaturesInfo();
  auto& plain = Shown();
  const int places[] = {-1, 1, 2, 3, -1};
  for (unsigned position = 0; position < 5; ++position)
    EXPECT_EQ(plain.GetTrayNumber(position), places[position]) << position;
}

TEST_F(TrayComboTest, ListTextsFollowTheReports) {
  auto& tray = Shown();
  // The first fill knows no shared sizes yet; the refresh after it finds A4
  // in two trays and fills the list again with the full name.
  std::vector<std::u16string> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], u"Tray 1 A4 LEF Plain White");
  tray.Refresh(nullptr);
  EXPECT_EQ(tray.SharedSizes(), u"|A4|");
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{
                        u"Auto Select Plain Yellow",
                        u"Tray 1 A4 (210 x 297 mm) LEF Plain White",
                        u"Tray 2 Letter SEF Recycled",
                        u"Bypass Tray Thick 1",
                        // No direction: the size keeps its blank.
                        u"Tray 3 A4 (210 x 297 mm)  Thick 1 Blue",
                    }));
  const CTrayInfo* bypass = tray.TrayInfoOf("Bypass");
  ASSERT_NE(bypass, nullptr);
  EXPECT_EQ(bypass->size, u"");
  EXPECT_EQ(bypass->color, u"");

  // A tray without a size shows no size even when its direction is known.
  Report(2, "", "SEF", "Recycled", "");
  tray.Refresh(nullptr);
  EXPECT_EQ(Rows()[2], u"Tray 2 Recycled");
  // A tray that the sequence does not list has no texts at all.
  Report("ValidTray", "Tray1#Tray3#");
  tray.LoadValidTrays();
  tray.Refresh(nullptr);
  EXPECT_EQ(Rows()[2], u"Tray 2");
  EXPECT_EQ(tray.TrayInfoOf("Tray2"), nullptr);

  // Without the Auto information the Auto entry is its name alone.
  auto& plain = Shown(false);
  EXPECT_EQ(Rows()[0], u"Auto Select");
  EXPECT_EQ(plain.GetTrayNumber(1), 1);
}

TEST_F(TrayComboTest, BypassTypeOfTheTransparencyTray) {
  // Elsewhere, and under other page languages, the bypass shows its own
  // paper type.
  auto& plain = Shown(false, "CMB_D009_OHPPaperTray");
  EXPECT_EQ(plain.GetBypassPaperTypeText(), u"Thick 1");
  // A type without a name shows nothing.
  Report("BypassPaperType", "Plain");
  EXPECT_EQ(plain.GetBypassPaperTypeText(), u"");
  Report("BypassPaperType", "Thick1");
  Set("PDLKind", "PS");
  EXPECT_EQ(Shown(true).GetBypassPaperTypeText(), u"Thick 1");
  // In the transparency tray under PS: the paper type while the bypass is
  // the tray, else the transparencies' type (which this model lacks).
  auto& ohp = Shown(false, "CMB_D009_OHPPaperTray");
  Set("InputBin", "Bypass");
  EXPECT_EQ(ohp.GetBypassPaperTypeText(), u"Plain");
  Set("InputBin", "Tray1");
  EXPECT_EQ(ohp.GetBypassPaperTypeText(), u"");
  EXPECT_EQ(ohp.TrayInfoOf("Auto")->type, u"") << "no Auto information";
}

TEST_F(TrayComboTest, TooltipLineAndDroppedWidth) {
  auto& tray = Shown();
  tray.Refresh(nullptr);
  Set("InputBin", "Tray1");
  tray.Refresh(nullptr);
  std::u16string line;
  tray.GetCurrentOptionText(&line);
  // The columns are padded with blanks to the widest entry of each.
  EXPECT_EQ(line.rfind(u"Tray 1 ", 0), 0u);
  std::u16string words;
  for (char16_t c : line)
    if (c != u' ' || (!words.empty() && words.back() != u' ')) words += c;
  while (!words.empty() && words.back() == u' ') words.pop_back();
  EXPECT_EQ(words, u"Tray 1 A4 (210 x 297 mm) LEF Plain White");
  EXPECT_GT(line.size(), words.size()) << "padded";
  const size_t size = line.find(u"A4");
  const size_t type = line.find(u"Plain");
  EXPECT_EQ(tray.MeasureTextWidth(line.substr(0, size)) >= tray.MeasureTextWidth(u"Tray 3"), true);
  EXPECT_LT(size, type);
  // The whole entry is wider than the box: the list drops down that wide.
  EXPECT_TRUE(tray.TextTooWide());
  EXPECT_EQ(tray.DroppedWidth(), tray.TotalWidth());
}

TEST_F(TrayComboTest, OpenListShowsTheTraysPaper) {
  auto& tray = Shown();
  tray.Refresh(nullptr);
  Set("InputBin", "Tray1");
  tray.Refresh(nullptr);
  ASSERT_TRUE(velwin::testing::DropDown(tray.GetWindow()));
  // Reviewed: five rows; the trays with their size, a blue arrow for the
  // feed direction of trays 1 and 2, type and colour in columns.
  std::string why;
  EXPECT_TRUE(velwin::testing::SnapshotMatches(dialog_, std::string(VEL_CONTROLS_REFERENCES) + "/tray_combo_open.png",
                                               300, 64, &why))
      << why;
  velwin::testing::Key(VK_ESCAPE);
}

}  // namespace
}  // namespace Qvpf
