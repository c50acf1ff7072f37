/*
 * Tests the report view of the list view control by sending it messages and simulated input, then
 * comparing what its parent hears and what states its rows end in. The fixture's hook turns
 * notifications into short text records and answers two of them, LVN_ITEMCHANGING and
 * LVN_DELETEALLITEMS, from fields a test can set. A test usually builds its list with MakeList,
 * which empties the log after the setup, then acts, reads the log with Events() and the rows with
 * States(). Simulated input has to be pumped before its effects are checked. Layout is checked
 * through rectangles, hit tests and scroll positions, and looks by comparing the parent window
 * with a named picture.
 */
#include "commctrl/commctrl_test_util.h"

#include <functional>

#include "velwin/paint.h"
#include "velwin/scroll.h"

namespace velwin::testing {
namespace {

// A state as letters: S selected, F focused, C checked box, U unchecked
// box, "-" for none.
std::string StateName(UINT state) {
  // The letters are added in a fixed order, so a selected, focused row with a checked box reads
  // "SFC" and states can be compared as plain strings.
  std::string out;
  if (state & LVIS_SELECTED) out += 'S';
  if (state & LVIS_FOCUSED) out += 'F';
  // The state image is a number held in a field of several bits, so the whole field is compared.
  // Index 3 has the bits of both 1 and 2, and testing single bits would take it for either of
  // them.
  if ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) out += 'C';
  if ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(1)) out += 'U';
  return out.empty() ? "-" : out;
}

// Fixture for the list view tests: it logs the notifications as text and has helpers that build a
// list, find and click its rows, and set or read their states.
class ListViews : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    on_notify_ = [this](const NMHDR* header) -> std::optional<LRESULT> {
      // The larger structures begin with an NMHDR, so the header's address is also theirs. The
      // fields of nm are read only under the item codes, whose notifications carry an NMLISTVIEW;
      // clicks and keys cast to their own type instead.
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(header);
      switch (header->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
          // Changes of anything but state would fail here, so a test that sets images or texts
          // also checks that those raise no item change with another mask.
          EXPECT_EQ(nm->uChanged, LVIF_STATE);
          // A record reads kind, row, old state, new state: row 1 losing selection and focus gives
          // "changing 1 SF>-", then "changed 1 SF>-".
          events_.push_back(std::string(header->code == LVN_ITEMCHANGING ? "changing " : "changed ") +
                            std::to_string(nm->iItem) + " " + StateName(nm->uOldState) + ">" + StateName(nm->uNewState));
          // A nonzero answer to LVN_ITEMCHANGING forbids the change. LVN_ITEMCHANGED comes after
          // the fact and gets 0.
          return header->code == LVN_ITEMCHANGING ? refuse_changes_ : 0;
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: {
          // The record is row, dot, subitem: "click 2.1" is the second column of row 2, and "click
          // -1.0" a click that met no row.
          const auto* act = reinterpret_cast<const NMITEMACTIVATE*>(header);
          events_.push_back(std::string(header->code == NM_CLICK ? "click " : header->code == NM_DBLCLK ? "dblclk " : "rclick ") +
                            std::to_string(act->iItem) + "." + std::to_string(act->iSubItem));
          return 0;
        }
        case LVN_KEYDOWN:
          events_.push_back("keydown " + std::to_string(reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey));
          return 0;
        case NM_SETFOCUS: events_.push_back("setfocus"); return 0;
        case NM_KILLFOCUS: events_.push_back("killfocus"); return 0;
        case LVN_INSERTITEM: events_.push_back("insert " + std::to_string(nm->iItem)); return 0;
        case LVN_DELETEITEM: events_.push_back("delete " + std::to_string(nm->iItem)); return 0;
        // A nonzero answer declines the LVN_DELETEITEM notifications that would follow for the
        // rows. It does not stop the deletion itself.
        case LVN_DELETEALLITEMS: events_.push_back("deleteall"); return decline_deletes_;
        default: return 0;
      }
    };
  }
  // Forms of paper: name, size and kind, in three columns.
  HWND MakeList(DWORD style, DWORD ex_style, RECT r = {10, 10, 330, 140}) {
    HWND list = Control(WC_LISTVIEWW, LVS_REPORT | WS_BORDER | style, r, 60);
    // The same bits serve as mask and value, so the styles asked for are turned on and other bits
    // are left alone.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, ex_style, ex_style);
    const char16_t* headers[] = {u"Name", u"Size", u"Kind"};
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNW col{};
      col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
      col.fmt = c == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
      // Three columns of 90 make 270 pixels. That fits the default control, 320 wide, without a
      // horizontal bar, and the sideways scrolling test counts on the total of 270.
      col.cx = 90;
      col.pszText = const_cast<LPWSTR>(headers[c]);
      col.iSubItem = c;
      EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col)), c);
    }
    const char16_t* rows[][3] = {{u"A4", u"210 x 297", u"shared"},
                                 {u"Letter", u"216 x 279", u"shared"},
                                 {u"Postcard", u"100 x 148", u"mine"},
                                 {u"Banner", u"210 x 900", u"mine"}};
    for (int i = 0; i < 4; ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = i;
      item.pszText = const_cast<LPWSTR>(rows[i][0]);
      // Rows carry 100 to 103, so that a row read back can be told by its parameter: row 3 gives
      // 103.
      item.lParam = 100 + i;
      EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
      // Subitem 0 is the item's own text, set by the insertion. The other two columns need a
      // message each, with the row in wParam and the subitem in the structure.
      for (int c = 1; c < 3; ++c) {
        item.iSubItem = c;
        item.pszText = const_cast<LPWSTR>(rows[i][c]);
        EXPECT_TRUE(SendMessageW(list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item)));
      }
    }
    // Work queued by the setup is done first, then the log is read and dropped. Without this a
    // test would find "insert 0" to "insert 3" in front of its own events.
    Pump();
    Events();
    return list;
  }
  // A client point at the middle of the row's height and at the x given. The x is not shifted with
  // the row, so in a list scrolled sideways the same x falls on another part of the row.
  static POINT RowPoint(HWND list, int item, int x = 20) {
    RECT r{};
    // LVM_GETITEMRECT takes the part wanted in r.left and then overwrites it with the answer.
    r.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    return POINT{x, (r.top + r.bottom) / 2};
  }
  // Changes only the state bits in mask; bits outside it keep their values. Item -1 means every
  // row.
  static void Set(HWND list, int item, UINT state, UINT mask) {
    LVITEMW in{};
    in.state = state;
    in.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&in));
  }
  // Joins the rows' states with spaces, in row order. The mask of all ones brings the check box
  // bits along with selection and focus, as in "U SFC U U".
  static std::string States(HWND list) {
    std::string out;
    for (int i = 0; i < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++i)
      out += (i ? " " : "") + StateName(UINT(SendMessageW(list, LVM_GETITEMSTATE, i, ~0u)));
    return out;
  }
  // The keys go down and are pumped before the click, so their "keydown" records come first, and
  // they stay down until the click is done. Releasing them leaves no record, since only
  // LVN_KEYDOWN is logged, but a key left down would change the clicks that follow.
  void ClickWith(HWND list, POINT at, std::initializer_list<BYTE> held) {
    for (BYTE k : held) input::Key(k, true);
    Pump();
    Click(list, at);
    for (BYTE k : held) input::Key(k, false);
    Pump();
  }

  // The answer to LVN_ITEMCHANGING; nonzero refuses each state change, including those a test
  // makes through Set.
  LRESULT refuse_changes_ = 0;
  // The answer to LVN_DELETEALLITEMS; nonzero asks not to be told of the rows one by one.
  LRESULT decline_deletes_ = 0;
};

// Each input on a list where item 1 is selected and focused and the list
// has the keyboard focus: what the parent hears, and the states after it.
TEST_F(ListViews, MouseAndKeysSelect) {
  // kClickBeside is a plain click too, but at an x in the second column instead of on the label.
  enum class Do { kClick, kCtrlClick, kShiftClick, kRightClick, kDoubleClick, kClickBeside, kKey };
  struct Case {
    const char* name;
    DWORD style, ex_style;
    Do what;
    int item;  // the row clicked, or the key
    std::vector<std::string> events;
    std::string states;
  };
  const DWORD full = LVS_EX_FULLROWSELECT;
  // The expected lists fix the order as well: a plain click takes the state from the old row
  // before the new one gets it. In the shift case the mark is row 1 and the click is on row 3:
  // rows 2 and 3 are selected, row 1 already is and sends nothing, and then the focus leaves 1 and
  // arrives at 3.
  const Case cases[] = {
      {"a click selects one and takes the other's selection and focus", 0, full, Do::kClick, 2,
       {"changing 1 SF>-", "changed 1 SF>-", "changing 2 ->SF", "changed 2 ->SF", "click 2.0"}, "- - SF -"},
      {"a click on the selected item changes nothing", 0, full, Do::kClick, 1, {"click 1.0"}, "- SF - -"},
      {"control adds to the selection", 0, full, Do::kCtrlClick, 3,
       {"keydown 17", "changing 1 SF>S", "changed 1 SF>S", "changing 3 ->SF", "changed 3 ->SF", "click 3.0"}, "- S - SF"},
      {"control on a selected item takes it out", 0, full, Do::kCtrlClick, 1,
       {"keydown 17", "changing 1 SF>F", "changed 1 SF>F", "click 1.0"}, "- F - -"},
      {"shift selects a range from the mark", 0, full, Do::kShiftClick, 3,
       {"keydown 16", "changing 2 ->S", "changed 2 ->S", "changing 3 ->S", "changed 3 ->S", "changing 1 SF>S", "changed 1 SF>S",
        "changing 3 S>SF", "changed 3 S>SF", "click 3.0"},
       "- S S SF"},
      {"single selection ignores control", LVS_SINGLESEL, full, Do::kCtrlClick, 3,
       {"keydown 17", "changing 1 SF>-", "changed 1 SF>-", "changing 3 ->SF", "changed 3 ->SF", "click 3.0"}, "- - - SF"},
      {"a click below the items clears the selection", 0, full, Do::kClick, 7,
       {"changing 1 SF>F", "changed 1 SF>F", "click -1.0"}, "- F - -"},
      {"without full-row select the other columns are beside the item", 0, 0, Do::kClickBeside, 2,
       {"changing 1 SF>F", "changed 1 SF>F", "click -1.0"}, "- F - -"},
      {"with it they are the item", 0, full, Do::kClickBeside, 2,
       {"changing 1 SF>-", "changed 1 SF>-", "changing 2 ->SF", "changed 2 ->SF", "click 2.1"}, "- - SF -"},
      {"a right click selects and tells", 0, full, Do::kRightClick, 0,
       {"changing 1 SF>-", "changed 1 SF>-", "changing 0 ->SF", "changed 0 ->SF", "rclick 0.0"}, "SF - - -"},
      {"a double click tells after its first click", 0, full, Do::kDoubleClick, 1, {"click 1.0", "dblclk 1.0"},
       "- SF - -"},
      {"down moves the selection", 0, full, Do::kKey, VK_DOWN,
       {"keydown 40", "changing 1 SF>-", "changed 1 SF>-", "changing 2 ->SF", "changed 2 ->SF"}, "- - SF -"},
      {"end goes to the last", 0, full, Do::kKey, VK_END,
       {"keydown 35", "changing 1 SF>-", "changed 1 SF>-", "changing 3 ->SF", "changed 3 ->SF"}, "- - - SF"},
      {"every key is told first", 0, full, Do::kKey, 'Q', {"keydown 81"}, "- SF - -"},
      {"space toggles the focused box", 0, full | LVS_EX_CHECKBOXES, Do::kKey, VK_SPACE,
       {"keydown 32", "changing 1 SFU>SFC", "changed 1 SFU>SFC"}, "U SFC U U"},
      {"a click on a box checks it and selects nothing", 0, full | LVS_EX_CHECKBOXES, Do::kClick, 3,
       {"changing 3 U>C", "changed 3 U>C", "click 3.0"}, "U SFU U C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A list of its own for each case, so no selection, mark or style is carried over.
    HWND list = MakeList(c.style, c.ex_style);
    // Row 1 gets its state and the list the keyboard focus before the log is emptied, so the
    // expected events hold neither these changes nor "setfocus".
    Set(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    Pump();
    Events();
    // With columns of 90, x 120 lies 30 pixels into the second column. In a list with check boxes
    // 8 falls on the box, and otherwise 20 falls on the label.
    const int x = c.what == Do::kClickBeside ? 120 : (c.ex_style & LVS_EX_CHECKBOXES) ? 8 : 20;
    switch (c.what) {
      case Do::kClick:
      case Do::kClickBeside: Click(list, RowPoint(list, c.item, x)); break;
      case Do::kCtrlClick: ClickWith(list, RowPoint(list, c.item, x), {VK_CONTROL}); break;
      case Do::kShiftClick: ClickWith(list, RowPoint(list, c.item, x), {VK_SHIFT}); break;
      case Do::kRightClick: {
        POINT at = RowPoint(list, c.item, x);
        // The simulated mouse works in screen coordinates, while RowPoint gives client ones.
        ClientToScreen(list, &at);
        input::MouseButton(at, input::Button::kRight, true);
        input::MouseButton(at, input::Button::kRight, false);
        Pump();
        break;
      }
      // The last argument asks for a double click. The log then holds the first click as well:
      // "click 1.0", "dblclk 1.0".
      case Do::kDoubleClick: Click(list, RowPoint(list, c.item, x), true); break;
      case Do::kKey: Key(BYTE(c.item)); break;
    }
    // Whole lists are compared, so a surplus notification fails the case just as a missing one
    // does.
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(States(list), c.states);
    DestroyWindow(list);
    // Time passes between cases, so that a click at the place of the last one is not taken with it
    // for a double click.
    input::AdvanceClock(1000);
  }
}

// A refused change stops after "changing": no "changed" follows and the states stay as they were,
// yet the click itself is still told. The list had no keyboard focus before, hence the "setfocus"
// in front.
TEST_F(ListViews, TheParentMayRefuseAChange) {
  HWND list = MakeList(0, LVS_EX_FULLROWSELECT);
  refuse_changes_ = 1;
  Click(list, RowPoint(list, 2));
  EXPECT_EQ(Events(), (std::vector<std::string>{"setfocus", "changing 2 ->SF", "click 2.0"}));
  EXPECT_EQ(States(list), "- - - -");
  // Refusing has to end here, or the changes made by Set below would be refused too.
  refuse_changes_ = 0;
  Set(list, -1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 4);
  // The search begins after the row given, so from 1 it finds 2 although row 1 is selected as
  // well. Starting from -1 takes in row 0.
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(1), LVNI_SELECTED), 2);
  Set(list, 3, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 3);
  // Row 3 held the focus until now. Giving it to row 0 takes it from row 3, while the four
  // selections stay.
  Set(list, 0, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(States(list), "SF S S S") << "one item has the focus";
}

// The state dump names each row by its column texts and the selected rows,
// so that a script's snapshot shows what a report view lists.
TEST_F(ListViews, TheStateDumpListsTheRowsAndTheSelection) {
  // Built without MakeList, because the dump is first checked for a list with no columns or rows.
  HWND list = Control(WC_LISTVIEWW, LVS_REPORT | WS_BORDER, RECT{10, 10, 330, 140}, 61);
  // Cuts the dump from " selected=" to the end of that line. If the mark is missing the whole dump
  // is returned, so the failed comparison shows it. If no newline follows, the count is still
  // larger than what is left, and substr stops at the end.
  auto shown = [&] {
    const std::string dump = paint::DumpState(list);
    const size_t at = dump.find(" selected=");
    return at == std::string::npos ? dump : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_EQ(shown(), " selected=[] items=[]");
  for (int c = 0; c < 2; ++c) {
    std::u16string title = c ? u"Kind" : u"Pages";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 60;
    column.pszText = title.data();
    ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(c), reinterpret_cast<LPARAM>(&column)), c);
  }
  for (int i = 0; i < 2; ++i) {
    // Row 0 becomes "3-4; Insert" and row 1 "7; Insert": the dump puts "; " between columns and
    // "|" between rows.
    std::u16string first = i ? u"7" : u"3-4";
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = first.data();
    ASSERT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
    std::u16string second = u"Insert";
    item.iSubItem = 1;
    item.pszText = second.data();
    SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }
  LVITEMW state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(shown(), " selected=[1] items=[3-4; Insert|7; Insert]");
}

// The steps build on each other: widths, rows and the reused item structure are those the step
// before left behind.
TEST_F(ListViews, ColumnsItemsAndTheirTexts) {
  HWND list = MakeList(0, 0);
  WCHAR text[16];
  LVITEMW item{};
  item.iSubItem = 1;
  item.pszText = text;
  item.cchTextMax = 16;
  // The result counts the characters copied without the terminator: "100 x 148" has 9.
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item)), 9);
  EXPECT_EQ(std::u16string(text), u"100 x 148");
  // A buffer of 4 holds 3 characters and the terminator, so the text is cut to "100" and the
  // result is 3.
  item.cchTextMax = 4;
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item)), 3);
  EXPECT_EQ(std::u16string(text), u"100") << "cut to the buffer";
  // Starting afresh puts iSubItem back to 0. LVM_GETITEMW takes its row from iItem, where the text
  // message above took it from wParam.
  item = LVITEMW{};
  item.mask = LVIF_PARAM | LVIF_TEXT;
  item.iItem = 3;
  item.pszText = text;
  item.cchTextMax = 16;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 103);
  EXPECT_EQ(std::u16string(text), u"Banner");

  // A column put in front keeps the texts with their subitems.
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  col.pszText = const_cast<LPWSTR>(u"Kind first");
  col.cx = 50;
  col.iSubItem = 2;
  EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col)), 0);
  col.mask = LVCF_SUBITEM | LVCF_WIDTH;
  // The insertion at 0 moved the name column to 1. It still shows subitem 0 at its old width of
  // 90, so a column's place and its subitem are separate things.
  ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&col)));
  EXPECT_EQ(col.iSubItem, 0);
  EXPECT_EQ(col.cx, 90);
  EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 0, 0));

  // Autosizing fits the first column to its widest text, so it ends up narrower than the 90 it was
  // made with.
  ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0)));
  const LRESULT auto_width = SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0);
  EXPECT_GT(auto_width, 30);
  EXPECT_LT(auto_width, 90) << "as wide as \"Postcard\"";
  ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0)));
  RECT client;
  GetClientRect(list, &client);
  // Column 1 still has its 90, so the three widths add up to exactly the client width.
  EXPECT_EQ(auto_width + 90 + SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), client.right)
      << "the last column fills the rest";

  LVHITTESTINFO hit{};
  // The first column is now narrower than 90 and the second ends beyond 120, so x 100 is in the
  // second column of row 1. Without full-row select LVM_HITTEST finds no item there, while
  // LVM_SUBITEMHITTEST still names row and column.
  hit.pt = RowPoint(list, 1, 100);
  EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1) << "beside the label";
  EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.iSubItem, 1);

  item = LVITEMW{};
  item.mask = LVIF_TEXT;
  // Index 9 lies past the four rows. The callback text is turned down with -1; the same index with
  // a real text is brought back to the end and gives 4.
  item.iItem = 9;
  item.pszText = LPSTR_TEXTCALLBACKW;
  EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), -1)
      << "callback texts are not kept";
  item.pszText = const_cast<LPWSTR>(u"Tabloid");
  item.mask = LVIF_TEXT | LVIF_STATE;
  item.state = item.stateMask = LVIS_SELECTED;
  Events();
  EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 4) << "put at the end";
  // A state given with the insertion is told as a change of its own, after the insertion.
  EXPECT_EQ(Events(), (std::vector<std::string>{"insert 4", "changing 4 ->S", "changed 4 ->S"}));
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
  EXPECT_EQ(Events(), std::vector<std::string>{"delete 0"});

  // With 0 the parent hears each row go. The index is 0 all four times, because the front row is
  // taken and the rest move up. With 1 it hears only "deleteall". The list is empty after both.
  for (LRESULT decline : {0, 1}) {
    SCOPED_TRACE(decline);
    HWND other = MakeList(0, 0);
    decline_deletes_ = decline;
    EXPECT_TRUE(SendMessageW(other, LVM_DELETEALLITEMS, 0, 0));
    const std::vector<std::string> each{"deleteall", "delete 0", "delete 0", "delete 0", "delete 0"};
    EXPECT_EQ(Events(), decline ? std::vector<std::string>{"deleteall"} : each);
    EXPECT_EQ(SendMessageW(other, LVM_GETITEMCOUNT, 0, 0), 0);
    DestroyWindow(other);
  }
}

TEST_F(ListViews, LooksAsReviewed) {
  HWND list = MakeList(0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
  // State image 2 is the checked box, so row 2 is drawn checked and the others unchecked.
  Set(list, 2, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
  SetFocus(list);
  // An x of 60 is past the check box, so the click selects the row and does not toggle its box.
  Click(list, RowPoint(list, 1, 60));
  // The second list stands below the first and does not have the focus. LVS_SHOWSELALWAYS keeps
  // its selected row visible all the same, so one picture shows both kinds of selection.
  HWND plain = MakeList(LVS_SHOWSELALWAYS, 0, {10, 160, 330, 260});
  Set(plain, 3, LVIS_SELECTED, LVIS_SELECTED);
  // At most 80 pixels may differ, each channel by any amount: glyph
  // hinting may move pixels of text between FreeType versions.
  EXPECT_TRUE(LooksLike(parent_, "listview", 80, 255));
}

TEST_F(ListViews, ImageListsKeepCopiesAndShowSmallImages) {
  // Made with room for one image and a growth of 0; the second icon added below must still get
  // index 1.
  HIMAGELIST images = ImageList_Create(13, 13, ILC_COLOR32 | ILC_MASK, 1, 0);
  ASSERT_NE(images, nullptr);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
  EXPECT_EQ(cx, 13);
  EXPECT_EQ(cy, 13);
  // The list keeps its own copy: the icon added may be destroyed at once.
  HICON warning = static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(ImageList_AddIcon(images, warning), 0);
  EXPECT_TRUE(DestroyIcon(warning));
  EXPECT_EQ(ImageList_AddIcon(images, LoadIconW(nullptr, IDI_INFORMATION)), 1);
  EXPECT_EQ(ImageList_GetImageCount(images), 2);
  EXPECT_EQ(ImageList_ReplaceIcon(images, 5, LoadIconW(nullptr, IDI_ERROR)), -1) << "no such image";
  EXPECT_EQ(ImageList_AddIcon(images, nullptr), -1);
  EXPECT_EQ(ImageList_Create(0, 13, ILC_COLOR32, 1, 0), nullptr);

  HWND list = MakeList(0, LVS_EX_FULLROWSELECT);
  // The result is the list set before, here none. From now on the view owns images, since
  // LVS_SHAREIMAGELISTS is not set.
  EXPECT_EQ(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images);
  // Shared forms show picture 0, the others the index past the list: room,
  // no picture; the last row the information picture.
  const int pictures[] = {0, 0, 1, 7};
  for (int i = 0; i < 4; ++i) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    item.iImage = pictures[i];
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  }
  LVITEMW back{};
  back.mask = LVIF_IMAGE;
  back.iItem = 2;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.iImage, 1);
  Pump();
  EXPECT_TRUE(LooksLike(parent_, "listview_images", 80, 255));

  // Without LVS_SHAREIMAGELISTS the view destroys its list with itself.
  DestroyWindow(list);
  // The view was the owner, so the handle is already dead and destroying it again must fail.
  EXPECT_FALSE(ImageList_Destroy(images)) << "already destroyed";
  HIMAGELIST shared = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
  HWND keeper = MakeList(LVS_SHAREIMAGELISTS, 0);
  SendMessageW(keeper, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(shared));
  DestroyWindow(keeper);
  // Index -1 removes all images. That it succeeds after the view is gone shows that the handle is
  // still valid, so this comes before the list is destroyed.
  EXPECT_TRUE(ImageList_Remove(shared, -1));
  EXPECT_TRUE(ImageList_Destroy(shared)) << "a shared list stays its owner's";
}

// More rows than fit: the bar shows, and the wheel, the bar's requests and
// a press on its arrow scroll the rows, never past the last page.
TEST_F(ListViews, RowsScrollUnderTheBar) {
  HWND list = MakeList(0, LVS_EX_FULLROWSELECT);
  EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LONG(WS_VSCROLL), 0) << "four rows fit";
  for (int i = 4; i < 24; ++i) {
    // The names run from "Form E" for row 4 to "Form X" for row 23, which makes 24 rows with the
    // four of MakeList.
    const std::u16string name = u"Form " + std::u16string(1, char16_t(u'A' + i));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(name.c_str());
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & LONG(WS_VSCROLL), 0);
  const int rows = int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // If all rows fitted on a page, 24 - rows would be no scroll position and the cases below would
  // mean nothing.
  ASSERT_LT(rows, 24);
  SetFocus(list);
  // The cases run in order on one list, each starting from the top row the last one left: 0, 3, 2,
  // 24 - rows, 5, 4, 0.
  struct Case {
    const char* what;
    std::function<void()> act;
    int top;
  } const cases[] = {
      {"wheel back a notch", [&] { input::MouseWheel(POINT{50, 50}, -WHEEL_DELTA); Pump(); }, 3},
      {"line up", [&] { SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0); }, 2},
      {"bottom", [&] { SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0); }, 24 - rows},
      {"thumb", [&] { SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0); }, 5},
      {"the bar's up arrow", [&] {
         RECT r;
         GetWindowRect(list, &r);
         // The middle of the up arrow in screen coordinates: in from the right and top edges by
         // one pixel of border and half the bar's arrow.
         const POINT at{r.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, r.top + 1 + GetSystemMetrics(SM_CYVSCROLL) / 2};
         input::MouseButton(at, input::Button::kLeft, true);
         input::MouseButton(at, input::Button::kLeft, false);
         Pump();
       }, 4},
      {"wheel forward far", [&] { input::MouseWheel(POINT{50, 50}, 5 * WHEEL_DELTA); Pump(); }, 0},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), c.top) << c.what;
    // The view's first row and the bar's position are kept separately, so both are checked after
    // each step.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top) << c.what;
  }
  // Row 23 is the last, and bringing it into view puts it at the bottom, which makes 24 - rows the
  // first row.
  SendMessageW(list, LVM_ENSUREVISIBLE, 23, FALSE);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 24 - rows) << "the bar follows the view";
}

// Columns wider than the control: the horizontal bar spans them, WM_HSCROLL
// moves the rows and the header, and rectangles and hit tests move along.
TEST_F(ListViews, ColumnsPastTheEdgeScrollSideways) {
  HWND list = MakeList(0, LVS_EX_FULLROWSELECT, {10, 10, 200, 140});
  const auto hbar = [&] { return (GetWindowLongW(list, GWL_STYLE) & LONG(WS_HSCROLL)) != 0; };
  ASSERT_TRUE(hbar()) << "three columns of 90 in a narrower control";
  RECT client;
  GetClientRect(list, &client);
  // The range runs from 0 to 269 inclusive, one step for each of the 270 pixels, and a page is the
  // client width.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &si));
  EXPECT_EQ(si.nMax, 269);
  EXPECT_EQ(si.nPage, UINT(client.right));
  // The furthest offset that still fills the control: a client 188 wide would give 82.
  const int last = 270 - client.right;
  // Run in order on one list. Requests outside the range are held to it, so a thumb position of
  // 500 ends at last, and so does a page right that is wider than what is left.
  struct Case {
    const char* what;
    WPARAM request;
    int left;
  } const cases[] = {
      {"page right", SB_PAGERIGHT, std::min(last, int(client.right))},
      {"left end", SB_LEFT, 0},
      {"thumb", MAKEWPARAM(SB_THUMBPOSITION, 40), 40},
      {"past the right end", MAKEWPARAM(SB_THUMBTRACK, 500), last},
      {"right end", SB_RIGHT, last},
  };
  for (const Case& c : cases) {
    SendMessageW(list, WM_HSCROLL, c.request, 0);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), c.left) << c.what;
    RECT r{};
    r.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    // The row's rectangle moves left by the offset and keeps its width: at 40 it runs from -40 to
    // 230.
    EXPECT_EQ(r.left, -c.left) << c.what;
    EXPECT_EQ(r.right, 270 - c.left) << c.what;
    // The client point 5 pixels into the third column, wherever it now is.
    LVHITTESTINFO hit{};
    // The third column begins at 180, so at offset 40 this is x 145.
    hit.pt = POINT{180 + 5 - c.left, (r.top + r.bottom) / 2};
    // At a small offset the point may lie outside the client area, where there is nothing to hit.
    if (hit.pt.x < client.right) {
      EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1) << c.what;
      EXPECT_EQ(hit.iSubItem, 2) << c.what;
    }
  }
  // A click on what now shows of the third column picks that subitem.
  Click(list, POINT{180 + 5 - last, RowPoint(list, 2).y});
  EXPECT_EQ(States(list), "- - SF -");
  // Narrowed columns fit again: the bar goes and the view comes back.
  for (int c = 0; c < 3; ++c) SendMessageW(list, LVM_SETCOLUMNWIDTH, c, MAKELPARAM(40, 0));
  // Three columns of 40 take 120 pixels, less than the control has.
  EXPECT_FALSE(hbar());
  EXPECT_EQ(RowPoint(list, 0).x, 20);
  RECT r{};
  r.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0) << "scrolled back to the start";
}

// A list with both bars, scrolled down and sideways; the tolerance allows
// for the font's hinting.
TEST_F(ListViews, BothBarsLookRight) {
  // Only 190 by 80 pixels, so the 270 pixels of columns and the twelve rows both need a bar.
  HWND list = MakeList(LVS_SHOWSELALWAYS, LVS_EX_GRIDLINES, {10, 10, 200, 90});
  for (int i = 4; i < 12; ++i) {
    const std::u16string name = u"Form " + std::u16string(1, char16_t(u'A' + i));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(name.c_str());
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Row 3 stays in view when row 2 becomes the first below, and LVS_SHOWSELALWAYS shows its
  // selection without the focus.
  Set(list, 3, LVIS_SELECTED, LVIS_SELECTED);
  SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
  SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & LONG(WS_VSCROLL), 0);
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & LONG(WS_HSCROLL), 0);
  Pump();
  EXPECT_TRUE(LooksLike(parent_, "listview_both_bars", 80, 255));
}

}  // namespace
}  // namespace velwin::testing
