// The option combo box over the sample model and a real dialog: which
// options are listed, what a choice writes, the dropped width and tooltip
// texts, item heights and owner-drawn rows.
#include "combo_box.h"

#include <gtest/gtest.h>

#include "description/text/string_convert.h"
#include "framework_test_util.h"
#include "velwin/icon.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "velwin/testing/png_compare.h"

namespace Qvpf {
namespace {

const char kLayout[] =
    "*Tab: TAB_Test\n{\n"
    "    *ComboBox: CB_TestBin\n    {\n        *Feature: InputBin\n        *Resource: RESDLL.LayoutRes.1001\n"
    "        *Title: RESDLL.LayoutRes.1002\n    }\n"
    "    *ComboBox: CB_TestDuplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1003\n    }\n"
    "    *ComboBox: CB_TestOwnerDrawn\n    {\n        *Feature: InputBin\n        *Resource: RESDLL.LayoutRes.1004\n    }\n"
    "}\n";

class ComboBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kLayout, {{1001, 0x0085}, {1002, 0x0082}, {1003, 0x0085}, {1004, 0x0085}});
    // The third list draws its own rows.
    HWND drawn = GetDlgItem(dialog_, 1004);
    SetWindowLongW(drawn, GWL_STYLE, GetWindowLongW(drawn, GWL_STYLE) | LONG(CBS_OWNERDRAWFIXED));
    ASSERT_TRUE(tip_.Create(dialog_, 256));
  }
  std::unique_ptr<CComboBox> Shown(const char* name) {
    auto combo = std::make_unique<CComboBox>(&sheet_, data_.get(), dialog_, name);
    EXPECT_TRUE(combo->Initialize(&tip_));
    combo->OnActivate(nullptr);
    return combo;
  }
  std::vector<std::u16string> Rows(HWND combo) {
    std::vector<std::u16string> rows;
    const int n = int(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      WCHAR text[128] = {};
      SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }
  std::u16string OptionName(const char* feature, const char* option) {
    std::u16string name;
    EXPECT_TRUE(data_->GetOptionDisplayName(feature, option, &name));
    return name;
  }
  LRESULT Notify(CComboBox& combo, WORD code) {
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(combo.GetItemId(), code), reinterpret_cast<LPARAM>(combo.GetWindow()),
                    dialog_);
    return combo.OnCommand(&record);
  }
  int TakeRefreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }
  std::u16string TipText(HWND tool) {
    WCHAR text[128] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = dialog_;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageW(tip_.GetWindow(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&info));
    return text;
  }
  void Setting(const char* feature, const char* option) {
    ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
  }

  CToolTip tip_;
};

TEST_F(ComboBoxTest, ListsShownOptionsAndWritesTheChoice) {
  // With one tray installed the other trays leave the list; positions count
  // only the listed options.
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  auto bins = Shown("CB_TestBin");
  HWND window = bins->GetWindow();
  EXPECT_EQ(Rows(window), (std::vector<std::u16string>{OptionName("InputBin", "Auto"), OptionName("InputBin", "Tray1"),
                                                      OptionName("InputBin", "Bypass")}));
  EXPECT_EQ(SendMessageW(window, CB_GETCURSEL, 0, 0), 0);

  // Moving through the open list writes nothing; the choice is written on
  // the end of the selection, with one refresh.
  SendMessageW(window, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(Notify(*bins, CBN_SELCHANGE), 0);
  EXPECT_EQ(Get("InputBin"), "Auto");
  EXPECT_EQ(TakeRefreshes(), 0);
  EXPECT_EQ(Notify(*bins, CBN_SELENDOK), 1);
  EXPECT_EQ(Get("InputBin"), "Bypass") << "list position 2 is the bypass tray, past the hidden trays";
  EXPECT_EQ(TakeRefreshes(), 1);

  // The option already set: nothing written, still one refresh.
  EXPECT_EQ(Notify(*bins, CBN_SELENDOK), 1);
  EXPECT_EQ(Get("InputBin"), "Bypass");
  EXPECT_EQ(TakeRefreshes(), 1);

  // More trays: the list is filled again at the next refresh, on the option set.
  Set("TrayComposition", "3Tray");
  handler_->RefreshFeaturesInfo();
  bins->Refresh(nullptr);
  EXPECT_EQ(Rows(window).size(), 5u);
  EXPECT_EQ(SendMessageW(window, CB_GETCURSEL, 0, 0), 4);
}

TEST_F(ComboBoxTest, RefusedAndEmptySelectionsWriteNothing) {
  // Without the duplex unit the constraint handler refuses two-sided
  // printing; the refresh puts the list back on the option set.
  Set("Duplex", "None");
  Set("DuplexOption", "False");
  handler_->RefreshFeaturesInfo();
  auto duplex = Shown("CB_TestDuplex");
  HWND window = duplex->GetWindow();
  SendMessageW(window, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(Notify(*duplex, CBN_SELENDOK), 1);
  EXPECT_EQ(Get("Duplex"), "None");
  EXPECT_EQ(TakeRefreshes(), 1);
  duplex->Refresh(nullptr);
  EXPECT_EQ(SendMessageW(window, CB_GETCURSEL, 0, 0), 0);

  // No selection at all is no choice of the first option.
  Set("DuplexOption", "True");
  Set("Duplex", "DuplexLongEdge");
  handler_->RefreshFeaturesInfo();
  duplex->Refresh(nullptr);
  SendMessageW(window, CB_SETCURSEL, WPARAM(-1), 0);
  EXPECT_EQ(Notify(*duplex, CBN_SELENDOK), 1);
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  EXPECT_EQ(TakeRefreshes(), 1);
  EXPECT_EQ(Notify(*duplex, CBN_EDITCHANGE), 0) << "other notifications are not handled";
}

TEST_F(ComboBoxTest, ToolTipUseFollowsTheTwoSettings) {
  auto combo = std::make_unique<CComboBox>(&sheet_, data_.get(), dialog_, "CB_TestBin");
  const struct {
    const char* extension;
    const char* tooltip;
    bool uses;
  } rows[] = {
      {"On", "On", true},
      {"On", "Off", true},
      {"Off", "On", true},
      {"Off", "Off", false},
  };
  for (const auto& row : rows) {
    Setting("pfsst_UseComboBoxExtension", row.extension);
    Setting("pfsst_UseToolTip", row.tooltip);
    EXPECT_EQ(combo->UsesToolTip(), row.uses) << row.extension << " " << row.tooltip;
  }
  // The base shows tooltips unless "Off"; the combo box needs one "On".
  Setting("pfsst_UseToolTip", "On");
  Setting("pfsst_UseComboBoxExtension", "Off");
  EXPECT_TRUE(combo->CCtrlBase::UsesToolTip());
}

TEST_F(ComboBoxTest, DroppedWidthAndToolTipText) {
  // A field narrower than the widest option: the list drops down wider and
  // the tooltip shows the current option.
  HWND window = GetDlgItem(dialog_, 1001);
  SetWindowPos(window, nullptr, 0, 0, 30, 20, SWP_NOMOVE | SWP_NOZORDER);
  Set("InputBin", "Bypass");
  auto bins = Shown("CB_TestBin");
  ASSERT_TRUE(bins->TextTooWide());
  int widest = 0;
  for (const auto& row : Rows(window)) widest = std::max(widest, bins->MeasureTextWidth(row));
  EXPECT_EQ(bins->DroppedWidth(), widest + GetSystemMetrics(SM_CXVSCROLL) + 4) << "no icon room without owner draw";
  EXPECT_NE(SendMessageW(window, CB_GETDROPPEDWIDTH, 0, 0), bins->DroppedWidth()) << "not before the drop-down";
  EXPECT_EQ(Notify(*bins, CBN_DROPDOWN), 1);
  EXPECT_EQ(SendMessageW(window, CB_GETDROPPEDWIDTH, 0, 0), bins->DroppedWidth());
  EXPECT_EQ(TipText(window), RemoveMnemonics(OptionName("InputBin", "Bypass")));

  // A field wide enough: the field's width, and the title as tooltip only
  // while "pfsst_UseToolTip" is on.
  SetWindowPos(window, nullptr, 0, 0, 400, 20, SWP_NOMOVE | SWP_NOZORDER);
  bins->ApplyChangeFlags(kChangeOptionStates, false);
  EXPECT_FALSE(bins->TextTooWide());
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(window, &parts));
  EXPECT_EQ(bins->DroppedWidth(), parts.rcItem.right - parts.rcItem.left);
  EXPECT_EQ(TipText(window), RemoveMnemonics(bins->BuildTitleText()));
  Setting("pfsst_UseToolTip", "Off");
  bins->UpdateToolTip();
  EXPECT_EQ(TipText(window), u"");

  // Without the extension the width is left as it was.
  Setting("pfsst_UseComboBoxExtension", "Off");
  const int before = bins->DroppedWidth();
  bins->UpdateDroppedWidth(5000);
  EXPECT_EQ(bins->DroppedWidth(), before);
  EXPECT_FALSE(bins->TextTooWide());
}

TEST_F(ComboBoxTest, OwnerDrawnRowsAndItemHeights) {
  auto drawn = Shown("CB_TestOwnerDrawn");
  HWND window = drawn->GetWindow();
  EXPECT_TRUE(drawn->IsMyWindow(window));
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(window, &parts));
  EXPECT_TRUE(drawn->IsMyWindow(parts.hwndList)) << "the drop-down list belongs to the control";
  EXPECT_FALSE(drawn->IsMyWindow(dialog_));

  HDC dc = GetDC(window);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int height = MulDiv(tm.tmHeight - 2, GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(drawn->GetItemHeight(dc), height);
  EXPECT_EQ(SendMessageW(window, CB_GETITEMHEIGHT, WPARAM(-1), 0), height) << "the selection field";
  EXPECT_EQ(SendMessageW(window, CB_GETITEMHEIGHT, 0, 0), height) << "the list rows";
  EXPECT_EQ(SendMessageW(window, CB_GETMINVISIBLE, 0, 0), 10);
  EXPECT_EQ(drawn->GetItemHeight(nullptr), 0);
  CIconicComboBox iconic(&sheet_, data_.get(), dialog_, "CB_TestOwnerDrawn");
  EXPECT_EQ(iconic.GetItemHeight(dc), 26 * GetDeviceCaps(dc, LOGPIXELSY) / 96);

  // Rows drawn into the window: selected rows on the highlight colour, a
  // selected row of a disabled option on the face colour; focus-only and
  // negative items are not drawn.
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  auto pixelAfter = [&](UINT action, UINT state, UINT id) {
    DRAWITEMSTRUCT item{ODT_COMBOBOX, 1004, id, action, state, window, dc, RECT{0, 0, 20, 10}, 0};
    const LRESULT answer = drawn->OnDrawItem(&item);
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    EXPECT_TRUE(velwin::paint::SnapshotPixels(dialog_, &w, &h, &px));
    RECT where{};
    GetWindowRect(window, &where);
    POINT corner{where.left, where.top};
    ScreenToClient(dialog_, &corner);
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    POINT client{0, 0};
    ClientToScreen(dialog_, &client);
    const int x = corner.x + (client.x - frame.left) + 10, y = corner.y + (client.y - frame.top) + 1;
    return std::pair{answer, px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFFu};
  };
  auto px = [](int colour) {
    const COLORREF c = GetSysColor(colour);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  };
  EXPECT_EQ(pixelAfter(ODA_DRAWENTIRE, ODS_SELECTED, 0), std::pair(LRESULT(1), uint32_t(px(COLOR_HIGHLIGHT))));
  EXPECT_EQ(pixelAfter(ODA_SELECT, ODS_SELECTED | ODS_DISABLED, 0), std::pair(LRESULT(1), uint32_t(px(COLOR_BTNFACE))));
  EXPECT_EQ(pixelAfter(ODA_FOCUS, ODS_SELECTED, 0).first, 0);
  EXPECT_EQ(pixelAfter(ODA_DRAWENTIRE, ODS_SELECTED, UINT(-1)).first, 0);
  ReleaseDC(window, dc);

  // The layout of a row: text and icons by class.
  DRAWITEMSTRUCT row{};
  row.hDC = GetDC(window);
  row.rcItem = RECT{5, 5, 100, 30};
  const int dpiX = GetDeviceCaps(row.hDC, LOGPIXELSX);
  DRAWITEMSTRUCT a = row, b = row;
  drawn->SetTextLeft(&a);
  EXPECT_EQ(a.rcItem.left, GetSystemMetrics(SM_CXSMICON) + 4) << "absolute, not added";
  iconic.SetTextLeft(&b);
  EXPECT_EQ(b.rcItem.left, 20 * dpiX / 96 + 27 * dpiX / 96);
  a = row;
  b = row;
  drawn->OffsetIconRect(&a);
  iconic.OffsetIconRect(&b);
  EXPECT_EQ(a.rcItem.left, 6);
  EXPECT_EQ(b.rcItem.left, 5 + 16 * dpiX / 96);
  ReleaseDC(window, row.hDC);
}

const char kPaperLayout[] =
    "*Tab: TAB_Test\n{\n"
    "    *ComboBox: CB_TestPaper\n    {\n        *Feature: PaperSize\n        *Resource: RESDLL.LayoutRes.1001\n    }\n"
    "}\n";

// Rows of the paper sizes drawn onto a white board: the option icons of the
// layout resources beside the text, and the state icons of the options
// that the constraint engine marks.
class IconicComboBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kPaperLayout, {{1001, 0x0085}, {1002, 0x0082}});
    HWND combo = GetDlgItem(dialog_, 1001);
    SetWindowLongW(combo, GWL_STYLE, GetWindowLongW(combo, GWL_STYLE) | LONG(CBS_OWNERDRAWFIXED));
    board_ = GetDlgItem(dialog_, 1002);
    SetWindowPos(combo, nullptr, 0, 0, 80, 20, SWP_NOZORDER);
    SetWindowPos(board_, nullptr, 0, 24, 240, 4 * kRow, SWP_NOZORDER);
  }
  // Draws list position `row` in band `row` of the board.
  LRESULT DrawRow(CComboBox& combo, UINT row, UINT state) {
    HDC dc = GetDC(board_);
    DRAWITEMSTRUCT item{ODT_COMBOBOX, 1001, row, ODA_DRAWENTIRE, state, combo.GetWindow(), dc,
                        RECT{0, int(row) * kRow, 240, int(row + 1) * kRow}, 0};
    const LRESULT answer = combo.OnDrawItem(&item);
    ReleaseDC(board_, dc);
    return answer;
  }
  // Pending paints first, so that they do not cover the rows drawn next.
  void Whiten() {
    RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(board_);
    RECT all{0, 0, 240, 4 * kRow};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(board_, dc);
  }
  // The board's pixel at a point of its client area (0xRRGGBB).
  uint32_t BoardPixel(int x, int y) { return testing::ClientPixel(board_, x, y); }

  static constexpr int kRow = 34;
  HWND board_ = nullptr;
};

TEST_F(IconicComboBoxTest, RowsShowOptionAndStateIcons) {
  CIconicComboBox paper(&sheet_, data_.get(), dialog_, "CB_TestPaper");
  ASSERT_TRUE(paper.Initialize(nullptr));
  paper.OnActivate(nullptr);
  // The states of four options as the constraint engine could give them:
  // A4 set, A5 with a note (information), B5 with a warning, the fourth
  // shown disabled.
  auto* info = static_cast<CDspInfo_Select*>(paper.GetDspInfo());
  ASSERT_GE(info->GetOptionCount(), 4u);
  std::vector<OptionEntry> options;
  for (unsigned i = 0; i < 4; ++i) options.push_back({info->GetOptionKeyword(i), info->GetOptionDisplayName(i), 0});
  options[1].state = 2;
  options[2].state = 4;
  options[3].state = kDisplayDisabled;
  info->ClearOptions();
  for (const auto& option : options) info->AddOption(option.keyword, option.displayName, option.state);

  Whiten();
  for (UINT row = 0; row < 4; ++row) EXPECT_EQ(DrawRow(paper, row, row == 0 ? ODS_SELECTED : 0), 1) << row;

  // The option icon is the layout resource's picture at its own 32 x 32
  // size, 16 pixels in and one down; the paper_large picture's middle is
  // its grey page.
  HDC dc = GetDC(board_);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(board_, dc);
  EXPECT_EQ(BoardPixel(16 * dpiX / 96 + 16, 1 + 16), 0xDCDCDCu) << "A4's icon (paper_large) on the selected row";
  EXPECT_EQ(BoardPixel(16 * dpiX / 96 + 8, 1), 0x404040u) << "the icon's frame";
  // State icons at (1, top + 6): information on the second row, warning on
  // the third, none on the first.
  EXPECT_NE(BoardPixel(1 + 7, kRow + 6 * dpiY / 96 + 7), 0xFFFFFFu) << "information icon";
  EXPECT_NE(BoardPixel(1 + 7, 2 * kRow + 6 * dpiY / 96 + 7), 0xFFFFFFu) << "warning icon";
  EXPECT_NE(BoardPixel(1 + 7, 2 * kRow + 6 * dpiY / 96 + 7), BoardPixel(1 + 7, kRow + 6 * dpiY / 96 + 7));

  std::string why;
  EXPECT_TRUE(velwin::testing::SnapshotMatches(dialog_, std::string(VEL_CONTROLS_REFERENCES) + "/iconic_combo_rows.png",
                                               40, 48, &why))
      << why;

  // A combo box without pictures draws the same rows without option icons.
  CComboBox plain(&sheet_, data_.get(), dialog_, "CB_TestPaper");
  ASSERT_TRUE(plain.Initialize(nullptr));
  EXPECT_EQ(DrawRow(plain, 0, 0), 0) << "no row before the list is filled";
  plain.OnActivate(nullptr);
  Whiten();
  EXPECT_EQ(DrawRow(plain, 0, 0), 1);
  EXPECT_EQ(BoardPixel(16 * dpiX / 96 + 8, 1), 0xFFFFFFu);
}

}  // namespace
}  // namespace Qvpf
