/*
 * Drives a tree-view control with window messages and simulated keys, clicks and wheel turns, then
 * checks what the parent window hears and what the control reports or draws. The fixture turns
 * notifications into short strings, and the tests read them through Events(), which also empties
 * the record, so each check covers what happened since the last one. One small number stands for
 * an item throughout: it indexes kNames, is stored as the item's lParam, and is the slot of its
 * handle in items_. Most tests build the same nine-item tree with MakeTree and then expand, select
 * or scroll it, so their steps depend on the state left by earlier ones.
 */
#include "commctrl/commctrl_test_util.h"
#include "velwin/scroll.h"
#include "velwin/icon.h"

namespace velwin::testing {
namespace {

// The items' names, found again from their lParam.
const char* const kNames[] = {"Paper", "A4", "Letter", "Finishing", "Staple", "Top left", "Dual", "Punch", "Quality"};

// An absent item gives an empty name, so a first selection reads ">Paper". For a real item the
// lParam must be an index into kNames, which Add ensures.
std::string NameOf(const TVITEMW& item) { return item.hItem ? kNames[item.lParam] : ""; }

class TreeViews : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    // The handler's result goes back to the control as the answer to the notification. The cast to
    // NMTREEVIEWW happens before the code is known, so its fields are read only in the cases that
    // really carry that structure.
    on_notify_ = [this](const NMHDR* header) -> std::optional<LRESULT> {
      const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(header);
      // Indexed by the selection notifications' action: 0 unknown, 1 mouse, 2 keyboard. Expand
      // notifications carry a TVE_ code in the same field, so they must not use this table.
      static const char* const kActions[] = {"unknown", "mouse", "key"};
      switch (header->code) {
        case TVN_SELCHANGINGW:
        case TVN_SELCHANGEDW:
          events_.push_back(std::string(header->code == TVN_SELCHANGINGW ? "selchanging " : "selchanged ") +
                            NameOf(nm->itemOld) + ">" + NameOf(nm->itemNew) + " " + kActions[nm->action]);
          // A nonzero answer to TVN_SELCHANGINGW stops the selection from moving, and
          // TVN_SELCHANGEDW then does not follow. The answer to the later notification is plain 0.
          return header->code == TVN_SELCHANGINGW ? refuse_ : 0;
        case TVN_ITEMEXPANDINGW:
        case TVN_ITEMEXPANDEDW:
          events_.push_back(std::string(header->code == TVN_ITEMEXPANDINGW ? "expanding " : "expanded ") +
                            NameOf(nm->itemNew) + (nm->action == TVE_EXPAND ? " expand" : " collapse"));
          return 0;
        // A deletion describes its item in itemOld, whereas the expand notifications use itemNew.
        case TVN_DELETEITEMW: events_.push_back("delete " + NameOf(nm->itemOld)); return 0;
        case TVN_KEYDOWN:
          // This structure differs from NMTREEVIEWW, hence the second cast. The key is written in
          // decimal, so VK_DOWN appears as "keydown 40".
          events_.push_back("keydown " + std::to_string(reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey));
          return 0;
        case NM_CLICK: events_.push_back("click"); return 0;
        case NM_DBLCLK: events_.push_back("dblclk"); return 0;
        default: return 0;
      }
    };
  }
  // Inserts the item called kNames[name] and remembers its handle. Adding the same name again
  // overwrites the slot in items_, although the earlier item stays in its tree.
  HTREEITEM Add(HWND tree, HTREEITEM parent, int name, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    const std::string n = kNames[name];
    // Widening character by character is enough because the names are plain ASCII. The text
    // pointer is taken only after this insertion, since growing the vector can move the strings
    // already in it.
    texts_.emplace_back(n.begin(), n.end());
    in.item.pszText = texts_.back().data();
    in.item.lParam = name;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
    EXPECT_NE(item, nullptr);
    items_[name] = item;
    return item;
  }
  // Builds three roots: Paper with A4 and Letter; Finishing with Staple, which holds Top left and
  // Dual, and with Punch; and Quality. All branches start closed. Handles go into items_, so a
  // second call in one test replaces those of the first tree.
  HWND MakeTree(DWORD style, RECT r = {10, 10, 200, 200}) {
    HWND tree = Control(WC_TREEVIEWW, WS_BORDER | style, r, 70);
    HTREEITEM paper = Add(tree, TVI_ROOT, 0);
    Add(tree, paper, 1);
    Add(tree, paper, 2);
    HTREEITEM finishing = Add(tree, TVI_ROOT, 3);
    HTREEITEM staple = Add(tree, finishing, 4);
    Add(tree, staple, 5);
    Add(tree, staple, 6);
    Add(tree, finishing, 7);
    Add(tree, TVI_ROOT, 8);
    Pump();
    // Discards whatever was recorded while building, so that a test's first check sees only its
    // own actions.
    Events();
    return tree;
  }
  // The client point of an item's label, or of its button.
  POINT PointOf(HWND tree, int name, bool button = false) {
    // TVM_GETITEMRECT reads the item's handle from the first bytes of the same RECT it then fills,
    // so the handle must be written before each call. TRUE asks for the text's rectangle alone.
    // The call fails for an item inside a closed branch, so its parents must be open.
    RECT r;
    *reinterpret_cast<HTREEITEM*>(&r) = items_[name];
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) << kNames[name];
    const int indent = int(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    // The button sits in the indent just left of the label. With TVS_LINESATROOT a root's label
    // starts at one indent, so its button is aimed at half an indent. This holds only without an
    // image list, because an image pushes the label further right.
    return POINT{button ? r.left - indent / 2 : r.left + 5, (r.top + r.bottom) / 2};
  }
  // Names the selected item by reading back its lParam, or gives an empty string when nothing is
  // selected. Two items with the same name cannot be told apart this way.
  std::string Caret(HWND tree) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item.hItem) return "";
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return kNames[item.lParam];
  }

  std::vector<std::u16string> texts_{};
  // The handle last added for each name. Deleting an item does not clear its slot, which lets a
  // test offer the control a handle that is already gone.
  HTREEITEM items_[9]{};
  // The answer given to TVN_SELCHANGINGW: 0 lets the selection move, 1 refuses it.
  LRESULT refuse_ = 0;
};

// One user going through the tree; what the parent hears at each step and
// where the selection is after it.
TEST_F(TreeViews, KeysAndClicksWalkTheTree) {
  HWND tree = MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  SetFocus(tree);
  // Drops anything the focus change caused, so that the first step starts with an empty record.
  Events();
  enum class Do { kKey, kClick, kClickButton, kDoubleClick };
  struct Step {
    const char* name;
    Do what;
    int arg;  // a key or an item
    LRESULT refuse;
    std::vector<std::string> events;
    std::string caret;
  };
  // The steps form one sequence and cannot be reordered: each starts with the selection and open
  // branches left by the one before. The refused move, for example, heads for Top left only
  // because the double click has just opened Staple.
  const Step steps[] = {
      {"down selects the first item", Do::kKey, VK_DOWN, 0,
       {"keydown 40", "selchanging >Paper key", "selchanged >Paper key"}, "Paper"},
      {"right opens it", Do::kKey, VK_RIGHT, 0, {"keydown 39", "expanding Paper expand", "expanded Paper expand"},
       "Paper"},
      {"right again goes to its first child", Do::kKey, VK_RIGHT, 0,
       {"keydown 39", "selchanging Paper>A4 key", "selchanged Paper>A4 key"}, "A4"},
      {"left goes back to the parent", Do::kKey, VK_LEFT, 0,
       {"keydown 37", "selchanging A4>Paper key", "selchanged A4>Paper key"}, "Paper"},
      {"left again closes it", Do::kKey, VK_LEFT, 0, {"keydown 37", "expanding Paper collapse", "expanded Paper collapse"},
       "Paper"},
      {"a click on a button opens without selecting", Do::kClickButton, 3, 0,
       {"expanding Finishing expand", "expanded Finishing expand", "click"}, "Paper"},
      {"a click on a label selects", Do::kClick, 4, 0,
       {"selchanging Paper>Staple mouse", "selchanged Paper>Staple mouse", "click"}, "Staple"},
      {"a double click opens", Do::kDoubleClick, 4, 0,
       {"click", "dblclk", "expanding Staple expand", "expanded Staple expand"}, "Staple"},
      {"the parent may refuse a move", Do::kKey, VK_DOWN, 1, {"keydown 40", "selchanging Staple>Top left key"},
       "Staple"},
      {"end goes to the last visible item", Do::kKey, VK_END, 0,
       {"keydown 35", "selchanging Staple>Quality key", "selchanged Staple>Quality key"}, "Quality"},
      {"up steps back into the open branch", Do::kKey, VK_UP, 0,
       {"keydown 38", "selchanging Quality>Punch key", "selchanged Quality>Punch key"}, "Punch"},
      {"closing a branch takes the selection out of it", Do::kClickButton, 3, 0,
       {"expanding Finishing collapse", "expanded Finishing collapse", "selchanging Punch>Finishing unknown",
        "selchanged Punch>Finishing unknown", "click"},
       "Finishing"},
      {"keypad plus opens", Do::kKey, VK_ADD, 0,
       {"keydown 107", "expanding Finishing expand", "expanded Finishing expand"}, "Finishing"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Set before the input is sent, as the control asks during the move. Each step sets it anew,
    // so one refusal does not carry over.
    refuse_ = s.refuse;
    switch (s.what) {
      case Do::kKey: Key(BYTE(s.arg)); break;
      case Do::kClick: Click(tree, PointOf(tree, s.arg)); break;
      case Do::kClickButton: Click(tree, PointOf(tree, s.arg, true)); break;
      // The clock moves on after the double click so that a later click is not counted together
      // with it.
      case Do::kDoubleClick: Click(tree, PointOf(tree, s.arg), true), input::AdvanceClock(1000); break;
    }
    // The whole list is compared, so an extra, missing or reordered notification fails the step.
    EXPECT_EQ(Events(), s.events);
    EXPECT_EQ(Caret(tree), s.caret);
  }
}

TEST_F(TreeViews, MessagesKeepTheTreeInOrder) {
  HWND tree = MakeTree(TVS_HASBUTTONS);
  // Closed branches count too: all nine items, though only three rows show.
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 9);
  auto next = [&](UINT how, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
  };
  EXPECT_EQ(next(TVGN_ROOT, nullptr), items_[0]);
  EXPECT_EQ(next(TVGN_NEXT, items_[0]), items_[3]);
  EXPECT_EQ(next(TVGN_PREVIOUS, items_[3]), items_[0]);
  EXPECT_EQ(next(TVGN_CHILD, items_[3]), items_[4]);
  EXPECT_EQ(next(TVGN_PARENT, items_[5]), items_[4]);
  EXPECT_EQ(next(TVGN_NEXTVISIBLE, items_[0]), items_[3]) << "Paper is closed";
  EXPECT_EQ(next(TVGN_NEXT, items_[8]), nullptr);

  // TVM_EXPAND tells the parent only the first time.
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[0])));
  // Reading the events here also empties the record, which the check for silence below relies on.
  EXPECT_EQ(Events(), (std::vector<std::string>{"expanding Paper expand", "expanded Paper expand"}));
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(items_[0]));
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[0]));
  EXPECT_TRUE(Events().empty());
  // TVIS_EXPANDEDONCE outlives the collapse in between, which fits the silence of the second
  // opening.
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(items_[0]), TVIS_EXPANDED | TVIS_EXPANDEDONCE),
            LRESULT(TVIS_EXPANDED | TVIS_EXPANDEDONCE));
  EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[8])))
      << "nothing to open";

  // Selecting a hidden item opens its parents.
  EXPECT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items_[6])));
  // Dual lies under two closed branches, Finishing and Staple, yet only the selection is reported,
  // not their opening. The cause is "unknown" because a message moved the selection, not a key or
  // the mouse.
  EXPECT_EQ(Events(), (std::vector<std::string>{"selchanging >Dual unknown", "selchanged >Dual unknown"}));
  EXPECT_EQ(next(TVGN_NEXTVISIBLE, items_[5]), items_[6]);

  // Sorted and first insertions.
  HTREEITEM sorted = Add(tree, items_[0], 8, TVI_SORT);  // "Quality" after "Letter"
  EXPECT_EQ(next(TVGN_NEXT, items_[2]), sorted);
  HTREEITEM first = Add(tree, items_[0], 7, TVI_FIRST);
  EXPECT_EQ(next(TVGN_CHILD, items_[0]), first);

  // Deleting the selected item's branch moves the selection to the next
  // sibling first, then tells each deletion, children first.
  EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items_[4])));
  // The Punch named here is Staple's sibling under Finishing, not the one just added under Paper.
  EXPECT_EQ(Events(), (std::vector<std::string>{"selchanging Dual>Punch unknown", "selchanged Dual>Punch unknown",
                                                "delete Top left", "delete Dual", "delete Staple"}));
  EXPECT_EQ(Caret(tree), "Punch");
  EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Caret(tree), "");
  // items_[0] still holds Paper's old handle, so the control has to recognise that it no longer
  // names an item.
  EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items_[0]))) << "already gone";

  // Filled in by hand because Add expects every insertion to succeed.
  TVINSERTSTRUCTW in{};
  in.hParent = items_[0];
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT;
  in.item.pszText = const_cast<LPWSTR>(u"orphan");
  EXPECT_EQ(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)), 0) << "under a deleted parent";
}

// With a normal image list each row's text moves right of its image, a
// point on the image hits the icon, and the list is the caller's again
// when another takes its place.
TEST_F(TreeViews, ImagesStandBeforeTheTexts) {
  HWND tree = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  // Measured before the image list is set, as the reference for both the shift and the return to
  // the old place.
  const POINT before = PointOf(tree, 0);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_EQ(ImageList_AddIcon(images, LoadIconW(nullptr, IDI_WARNING)), 0);
  // The message answers with the list that was there before, so the first call gives 0 and the
  // last one in this test gives back images.
  EXPECT_EQ(SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images)), 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));
  EXPECT_EQ(SendMessageW(tree, TVM_SETIMAGELIST, 2, 0), 0) << "state images are not kept";
  const POINT after = PointOf(tree, 0);
  EXPECT_EQ(after.x - before.x, 19) << "the image's 16 pixels and a gap of 3";
  TVHITTESTINFO hit{};
  // PointOf aims 5 pixels into the label, so this point is 3 pixels right of where the text used
  // to start. That now falls within the 16-pixel image.
  hit.pt = POINT{before.x - 2, before.y};
  SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.hItem, items_[0]);
  EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMICON));
  hit.pt = after;
  SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMLABEL));
  EXPECT_EQ(SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));
  EXPECT_EQ(PointOf(tree, 0).x, before.x);
  // Destroyed only after the tree has given the list up, so the tree is not left drawing from a
  // dead handle.
  ImageList_Destroy(images);
}

TEST_F(TreeViews, LooksAsReviewed) {
  HWND tree = MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[3]));
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[4]));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items_[5]));
  // This call replaces every handle in items_, so all work on the first tree must come before it.
  HWND plain = MakeTree(0, {220, 10, 380, 200});
  SendMessageW(plain, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[0]));
  // Only one tree can have the focus, so the picture holds both kinds of selection: the focused
  // one here, and the unfocused one that TVS_SHOWSELALWAYS keeps visible in the first tree.
  SetFocus(plain);
  SendMessageW(plain, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items_[2]));
  // At most 80 pixels may differ, each channel by any amount: glyph
  // hinting may move pixels of text between FreeType versions.
  EXPECT_TRUE(LooksLike(parent_, "treeview", 80, 255));
}

// The rows shown are the expanded items: expanding past the height shows
// the bar, the wheel scrolls them, collapsing takes the bar away again.
TEST_F(TreeViews, ExpandedRowsScrollUnderTheBar) {
  HWND tree = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT, {10, 10, 200, 70});
  const auto bar = [&] { return (GetWindowLongW(tree, GWL_STYLE) & LONG(WS_VSCROLL)) != 0; };
  const int page = int(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
  // Stops the test if it fails, because the scroll range and positions below are worked out from a
  // page of three rows.
  ASSERT_EQ(page, 3) << "the fixture's rows";
  EXPECT_FALSE(bar()) << "three roots fit";
  // Three roots, two children each under Paper and Finishing, and two under Staple make nine rows.
  for (int name : {0, 3, 4}) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[name]));
  EXPECT_TRUE(bar()) << "nine rows";
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &si));
  // The range is inclusive: nine rows are numbered 0 to 8. With a page of 3 the furthest position
  // is 8 - 3 + 1 = 6, which SB_BOTTOM must reach below.
  EXPECT_EQ(si.nMax, 8);
  EXPECT_EQ(si.nPage, 3u);
  SetFocus(tree);
  // A negative delta turns the wheel towards the user, moving the view down. One notch goes three
  // rows.
  input::MouseWheel(POINT{50, 50}, -WHEEL_DELTA);
  Pump();
  const auto first = [&] {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return kNames[item.lParam];
  };
  // With every branch open, the rows follow the order of kNames, so row 3 is Finishing.
  EXPECT_EQ(first(), std::string(kNames[3])) << "three rows on";
  EXPECT_EQ(GetScrollPos(tree, SB_VERT), 3);
  SendMessageW(tree, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(tree, SB_VERT), 6);
  // Staple stays expanded itself, but its children vanish with Finishing's branch, leaving the
  // three roots.
  for (int name : {0, 3}) SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(items_[name]));
  EXPECT_FALSE(bar()) << "three rows again";
  EXPECT_EQ(first(), std::string(kNames[0]));
}

// Rows wider than the control: the horizontal bar spans the widest shown,
// WM_HSCROLL moves the rows, and rectangles and hit tests move along.
TEST_F(TreeViews, WideRowsScrollSideways) {
  HWND tree = MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, {10, 10, 90, 150});
  const auto hbar = [&] { return (GetWindowLongW(tree, GWL_STYLE) & LONG(WS_HSCROLL)) != 0; };
  EXPECT_FALSE(hbar()) << "the roots fit";
  for (int name : {3, 4}) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[name]));
  ASSERT_TRUE(hbar()) << "\"Top left\" three indents in";
  // Taken before any scrolling, so it serves as the unscrolled reference for every case below.
  RECT label;
  *reinterpret_cast<HTREEITEM*>(&label) = items_[5];
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
  RECT client;
  GetClientRect(tree, &client);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(tree, SB_HORZ, &si));
  EXPECT_EQ(si.nMax, label.right - 1) << "the widest row ends the range";
  EXPECT_EQ(si.nPage, UINT(client.right));
  // The furthest position: nMax - nPage + 1 is (label.right - 1) - client.right + 1, which is
  // label.right - client.right.
  const int last = int(label.right - client.right);
  struct Case {
    const char* what;
    WPARAM request;
    // The expected position, or -1 where the exact step depends on the font and only a move to the
    // right is required.
    int left;
  } const cases[] = {
      {"line right", SB_LINERIGHT, -1},  // a character's width
      {"right end", SB_RIGHT, last},
      {"past the left end", MAKEWPARAM(SB_THUMBTRACK, 0), 0},
      {"thumb", MAKEWPARAM(SB_THUMBPOSITION, last / 2), last / 2},
      {"page right", SB_PAGERIGHT, last},
  };
  // The position carries over between cases. "page right" starts from last / 2, so one page has to
  // cover the remaining half and stop at the end.
  for (const Case& c : cases) {
    SendMessageW(tree, WM_HSCROLL, c.request, 0);
    const int left = GetScrollPos(tree, SB_HORZ);
    if (c.left >= 0) EXPECT_EQ(left, c.left) << c.what;
    else EXPECT_GT(left, 0) << c.what;
    RECT r;
    *reinterpret_cast<HTREEITEM*>(&r) = items_[5];
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    // Item rectangles are in client coordinates, so the label moves left by exactly the scroll
    // position.
    EXPECT_EQ(r.left, label.left - left) << c.what;
    TVHITTESTINFO hit{};
    hit.pt = POINT{r.left + 3, (r.top + r.bottom) / 2};
    // In some positions the label's start may lie outside the client area, where a hit test could
    // not report the label, so the probe is skipped there.
    if (hit.pt.x >= 0 && hit.pt.x < client.right) {
      EXPECT_EQ(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), reinterpret_cast<LRESULT>(items_[5]))
          << c.what;
      EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMLABEL)) << c.what;
    }
  }
  // A click on the scrolled label selects it.
  Click(tree, PointOf(tree, 5));
  // PointOf asks for the rectangle afresh, so the click lands on the label where it now stands,
  // not where it was before scrolling.
  EXPECT_EQ(Caret(tree), "Top left");
  // Collapsed, the rows fit again: the bar goes and the view comes back.
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(items_[3]));
  EXPECT_FALSE(hbar());
  RECT root;
  *reinterpret_cast<HTREEITEM*>(&root) = items_[0];
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&root)));
  // With TVS_LINESATROOT an unscrolled root label starts exactly one indent in, so equality means
  // the position is back at 0.
  EXPECT_EQ(root.left, SendMessageW(tree, TVM_GETINDENT, 0, 0)) << "scrolled back to the start";
}

// A tree with both bars, scrolled down and sideways; the tolerance allows
// for the font's hinting.
TEST_F(TreeViews, BothBarsLookRight) {
  HWND tree = MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, {10, 10, 90, 80});
  for (int name : {0, 3, 4}) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items_[name]));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items_[5]));
  // Scrolled after the selection, because selecting an item can itself scroll it into view and
  // would upset these positions. The thumb requests carry the position in the high word: row 3
  // here, 20 pixels across in the next line.
  SendMessageW(tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  SendMessageW(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
  // Checking the style bits separately tells a missing bar apart from a mere difference in the
  // picture.
  EXPECT_NE(GetWindowLongW(tree, GWL_STYLE) & LONG(WS_VSCROLL), 0);
  EXPECT_NE(GetWindowLongW(tree, GWL_STYLE) & LONG(WS_HSCROLL), 0);
  Pump();
  EXPECT_TRUE(LooksLike(parent_, "treeview_both_bars", 80, 255));
}

}  // namespace
}  // namespace velwin::testing
