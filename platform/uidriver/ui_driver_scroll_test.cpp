// The driver's drag, wheel and tree walk on real controls.
#include "controls/controls_test_util.h"
#include "velwin/commctrl.h"
#include "velwin/scroll.h"
#include "velwin/testing/ui_driver.h"

namespace velwin::testing {
namespace {

class DriverLists : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
  }
};

// A list box's thumb dragged to the bottom of its track shows the last
// page; the wheel brings it back.
TEST_F(DriverLists, DragsAThumbAndTurnsTheWheel) {
  HWND list = Control(u"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, {10, 10, 150, 110});
  for (int i = 0; i < 30; ++i) {
    const std::u16string row = u"Row " + std::u16string(1, char16_t(u'A' + i % 26));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  RECT client;
  GetClientRect(list, &client);
  const int x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;  // over the bar, past the client area
  const int thumb = GetSystemMetrics(SM_CYVSCROLL) + 3;             // the thumb's top end, at the first row
  EXPECT_TRUE(Drag(list, POINT{x, thumb}, POINT{x, client.bottom + 50}));
  const int last = int(SendMessageW(list, LB_GETCOUNT, 0, 0)) - client.bottom / int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), last);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), last);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Wheel(list, 2));
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), last - 6);
  ShowWindow(list, SW_HIDE);
  EXPECT_FALSE(Drag(list, POINT{x, thumb}, POINT{x, 0}));
  EXPECT_FALSE(Wheel(list, 1));
}

// A path of texts: each item before the last opened as a user opens it,
// the last one chosen.
TEST_F(DriverLists, WalksATreeByItsTexts) {
  HWND tree = Control(WC_TREEVIEWW, WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT, {10, 10, 250, 200}, 70);
  std::vector<std::u16string> texts;
  auto add = [&](HTREEITEM parent, const char16_t* text) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    texts.emplace_back(text);
    in.item.pszText = texts.back().data();
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
  };
  HTREEITEM paper = add(TVI_ROOT, u"Paper");
  add(paper, u"Size: A4");
  HTREEITEM finishing = add(TVI_ROOT, u"Finishing");
  HTREEITEM staple = add(finishing, u"Staple");
  HTREEITEM corner = add(staple, u"Top Left");
  add(staple, u"Two at the left");
  Pump();
  EXPECT_TRUE(ClickTreePath(tree, u"Fin/Staple/Top"));
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), corner);
  for (HTREEITEM open : {finishing, staple})
    EXPECT_NE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(open), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(paper), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
  // An already open item stays open; a missing part fails.
  EXPECT_TRUE(ClickTreePath(tree, u"Finishing/Staple"));
  EXPECT_NE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(staple), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
  EXPECT_FALSE(ClickTreePath(tree, u"Finishing/Punch"));
  EXPECT_FALSE(ClickTreePath(tree, u""));
  HWND list = Control(u"ListBox", 0, {260, 10, 300, 50}, 71);
  EXPECT_FALSE(ClickTreePath(list, u"Paper")) << "not a tree";
}

// Scrolled sideways, a list's row and a tree's label are still pressed
// where they show.
TEST_F(DriverLists, PressesRowsScrolledSideways) {
  HWND list = Control(u"ListBox", LBS_NOTIFY | WS_BORDER | WS_HSCROLL, {10, 10, 110, 110});
  for (const char16_t* row : {u"Plain paper, A4, 500 sheets", u"Labels, A4, 100 sheets", u"Envelopes, DL, 50"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  SendMessageW(list, LB_SETHORIZONTALEXTENT, 400, 0);
  SendMessageW(list, WM_HSCROLL, SB_RIGHT, 0);
  ASSERT_GT(GetScrollPos(list, SB_HORZ), 0);
  EXPECT_TRUE(Select(list, 1));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);

  HWND tree = Control(WC_TREEVIEWW, WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT, {130, 10, 200, 120}, 70);
  std::vector<std::u16string> texts;
  auto add = [&](HTREEITEM parent, const char16_t* text) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    texts.emplace_back(text);
    in.item.pszText = texts.back().data();
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
  };
  HTREEITEM finishing = add(TVI_ROOT, u"Finishing");
  HTREEITEM staple = add(finishing, u"Staple");
  HTREEITEM corner = add(staple, u"Top left, one staple at an angle");
  Pump();
  const auto caret = [&] { return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); };
  // The long label runs past the right edge: pressed where it shows.
  EXPECT_TRUE(ClickTreePath(tree, u"Finishing/Staple/Top"));
  EXPECT_EQ(caret(), corner);
  // Scrolled to the right end, the shorter labels are out of sight on the
  // left: brought back, as a user drags the thumb, and pressed.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(corner));
  SendMessageW(tree, WM_HSCROLL, SB_RIGHT, 0);
  ASSERT_GT(GetScrollPos(tree, SB_HORZ), 0);
  EXPECT_TRUE(ClickTreePath(tree, u"Finishing/Staple"));
  EXPECT_EQ(caret(), staple);
}

}  // namespace
}  // namespace velwin::testing
