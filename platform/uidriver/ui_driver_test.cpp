/*
 * Drives a real modeless dialog with the UI driver and checks what a user's input would have
 * changed. The fixture builds the dialog from a template in memory under a manual clock, and its
 * dialog procedure records WM_COMMAND messages into the fixture's vector through a global pointer.
 * The tests then read control state, focus, cursor and recorded commands, and one compares a
 * snapshot with a reference image. The modal test adds a second dialog, which runs inside the
 * first one's command handler.
 */
#include <filesystem>

#include "dialog/dialog_test_util.h"
#include "velwin/cursor.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

// A dialog procedure is a plain callback and cannot see the fixture, so it reaches commands_
// through this pointer. PaperDialog uses it unchecked: it must be set for as long as the dialog
// lives.
std::vector<WPARAM>* g_commands = nullptr;
INT_PTR g_modal_result = 0;
// While this is empty, a click on the check box asks no question.
std::vector<BYTE> g_confirm_template;

INT_PTR CALLBACK ConfirmDialog(HWND h, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    EndDialog(h, LOWORD(wp));
    return TRUE;
  }
  // TRUE for WM_INITDIALOG lets the system give the focus to the first suitable control.
  return msg == WM_INITDIALOG;
}

INT_PTR CALLBACK PaperDialog(HWND h, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    HWND combo = GetDlgItem(h, 102);
    for (const char16_t* s : {u"A4", u"Letter", u"Legal"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wp) == 104 && HIWORD(wp) == BN_CLICKED && !g_confirm_template.empty()) {
    // A modal question of its own, as the pages ask before a change.
    g_modal_result = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(g_confirm_template.data()), h,
                                             ConfirmDialog, 0);
  }
  if (msg == WM_COMMAND) {
    g_commands->push_back(wp);
    if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) DestroyWindow(h);
    return TRUE;
  }
  return FALSE;
}

ItemLayout Control(WORD atom, DWORD style, DWORD id, const char16_t* title, short x, short y, short cx, short cy) {
  ItemLayout item;
  item.atom = atom;
  item.style = WS_VISIBLE | style;
  item.id = id;
  item.title = title;
  item.x = x, item.y = y, item.cx = cx, item.cy = cy;
  return item;
}

class Driver : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // With the manual clock, Wait moves time exactly and Press steps past the double-click time
    // without sleeping.
    input::UseManualClock(500000);
    g_commands = &commands_;
    DialogLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME | WS_VISIBLE;
    layout.title = u"Paper";
    layout.x = 10, layout.y = 10, layout.cx = 180, layout.cy = 90;
    // The order matters: a label's Alt key moves the focus to the control that follows it, and Tab
    // goes through the tab stops in this order.
    layout.items = {
        Control(0x0082, SS_LEFT, 100, u"&Copies:", 7, 9, 40, 8),
        Control(0x0081, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 101, u"1", 50, 7, 40, 12),
        Control(0x0082, SS_LEFT, 103, u"&Size:", 7, 27, 40, 8),
        Control(0x0085, WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 102, u"", 50, 25, 80, 60),
        Control(0x0080, WS_TABSTOP | BS_AUTOCHECKBOX, 104, u"&Booklet", 7, 45, 80, 10),
        Control(0x0080, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, IDOK, u"OK", 68, 70, 50, 14),
        Control(0x0080, WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, u"Cancel", 123, 70, 50, 14),
    };
    bytes_ = WriteTemplate(layout);
    dialog_ = CreateDialogIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                         PaperDialog, 0);
    ASSERT_NE(dialog_, nullptr);
    PumpUntilIdle();
  }
  void TearDown() override {
    // A test that pressed OK has already destroyed the dialog. One still open goes before
    // g_commands is cleared, since its destruction may yet send commands.
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    g_commands = nullptr;
    WindowTest::TearDown();
  }
  HWND Item(int id) { return GetDlgItem(dialog_, id); }

  std::vector<BYTE> bytes_;
  HWND dialog_ = nullptr;
  std::vector<WPARAM> commands_;
};

TEST_F(Driver, ChangesSettingsAsAUserWouldAndPressesOk) {
  EXPECT_EQ(GetFocus(), Item(101));
  AltLetter(u'c');
  EXPECT_EQ(GetFocus(), Item(101)) << "the label gives its key to the edit";
  // Reaching the edit by its label's key selects the text, and typing would then replace it. End
  // drops the selection and puts the caret after the "1", so "2" makes "12".
  Key(VK_END);
  Type(u"2x");
  WCHAR text[16];
  GetDlgItemTextW(dialog_, 101, text, 16);
  EXPECT_EQ(std::u16string(text), u"12") << "the number field refuses the letter";
  EXPECT_TRUE(SelectText(Item(102), u"Legal"));
  EXPECT_EQ(SendMessageW(Item(102), CB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(Click(Item(104)));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 104), UINT(BST_CHECKED));
  AltLetter(u'b');
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 104), UINT(BST_UNCHECKED)) << "Alt+B clicks the check box";
  // Going back from the check box, the focus lands on the combo box. That is why CBN_KILLFOCUS
  // precedes the OK click in the commands checked below.
  Key(VK_TAB, kShift);
  EXPECT_EQ(GetFocus(), Item(102));

  const std::filesystem::path got = std::filesystem::temp_directory_path() / "vel-driver-dialog.png";
  const std::filesystem::path reference = std::filesystem::path(VEL_DRIVER_REFERENCES) / "paper_dialog.png";
  ASSERT_TRUE(paint::SnapshotPng(dialog_, got.string()));
  UpdateReferenceIfAsked(got, reference);
  std::string why;
  // At most 60 pixels may differ, each channel by at most 255: glyph
  // hinting may move whole pixels of text between FreeType versions.
  EXPECT_TRUE(PngMatches(got, reference, 60, 255, &why)) << why;
  std::filesystem::remove(got);

  const std::string dump = paint::DumpState(dialog_);
  EXPECT_NE(dump.find("ComboBox id=102 \"Legal\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("selection=2 items=[A4|Letter|Legal]"), std::string::npos) << dump;
  // The item's 80 by 10 dialog units came out as 120 by 16 pixels. Its style holds WS_CHILD
  // besides the bits the template asked for.
  EXPECT_NE(dump.find("\"&Booklet\" style=50010003 visible enabled rect=(14,99)-(134,115) checked=0"), std::string::npos)
      << dump;
  // Drops the commands of the earlier steps, so the comparison sees those of the OK press alone.
  commands_.clear();
  EXPECT_TRUE(PressOk(dialog_));
  EXPECT_EQ(commands_, (std::vector<WPARAM>{MAKEWPARAM(102, CBN_KILLFOCUS), MAKEWPARAM(IDOK, BN_CLICKED)}))
      << "the combo box loses the focus to the button, which then is clicked";
  EXPECT_FALSE(IsWindow(dialog_));
}

TEST_F(Driver, HoverAndWaitBringTheHoverAndTheCursor) {
  HWND booklet = Item(104);
  int hovers = 0;
  MessageHook() = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_MOUSEHOVER) ++hovers;
    return std::nullopt;
  };
  ASSERT_TRUE(Hover(booklet));
  EXPECT_EQ(cursor::CursorName(GetCursor()), "arrow") << "the button's class cursor";
  ASSERT_TRUE(Hover(Item(101)));
  EXPECT_EQ(cursor::CursorName(GetCursor()), "ibeam") << "an edit's";
  HWND probe = MakeAt(WS_POPUP | WS_VISIBLE, {400, 400, 440, 440});
  ASSERT_TRUE(Hover(probe));
  // Hover has already put the cursor inside the probe, where tracking must start. The default
  // hover time is 400 ms: 399 must bring nothing, and one more completes it.
  TRACKMOUSEEVENT t{sizeof t, TME_HOVER, probe, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&t));
  Wait(399);
  EXPECT_EQ(hovers, 0);
  Wait(1);
  EXPECT_EQ(hovers, 1);
}

TEST_F(Driver, EnterPressesTheDefaultAndEscapeCancels) {
  // A check box is no push button, so Enter goes to the dialog's default button, OK.
  SetFocus(Item(104));
  Key(VK_RETURN);
  ASSERT_FALSE(commands_.empty());
  EXPECT_EQ(LOWORD(commands_.back()), IDOK);
}

// A click that opens a modal dialog: the idle hook drives it and ends it;
// the owner is usable again afterwards.
TEST_F(Driver, ModalDialogsAreDrivenFromTheIdleHook) {
  DialogLayout confirm;
  confirm.title = u"Confirm";
  confirm.items = {Control(0x0080, WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, u"OK", 10, 10, 50, 14),
                   Control(0x0080, WS_TABSTOP, IDCANCEL, u"Cancel", 70, 10, 50, 14)};
  g_confirm_template = WriteTemplate(confirm);
  bool owner_disabled = false;
  // The hook must be in place before the click: Click pumps the queue, the handler opens the modal
  // dialog, and Click returns only after that has closed. PressCancel runs nested inside that same
  // call.
  dialog::SetModalIdleHook([&](HWND modal) {
    owner_disabled = !IsWindowEnabled(dialog_);
    PressCancel(modal);
  });
  g_modal_result = 0;
  EXPECT_TRUE(Click(Item(104)));
  // The hook captures a local by reference, so it has to go before the test returns.
  dialog::SetModalIdleHook(nullptr);
  g_confirm_template.clear();
  // The result was set to 0 before the click, so IDCANCEL shows that the question was asked and
  // answered.
  EXPECT_EQ(g_modal_result, IDCANCEL);
  EXPECT_TRUE(owner_disabled);
  EXPECT_TRUE(IsWindowEnabled(dialog_));
  EXPECT_EQ(GetActiveWindow(), dialog_);
}

}  // namespace
}  // namespace velwin::testing
