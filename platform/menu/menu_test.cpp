/*
 * Tests menus from two sides: the item calls on a menu that is not shown, and TrackPopupMenu
 * driven by scripted input. TrackPopupMenu does not return until the menu closes, so the fixture
 * installs an idle hook that plays one step each time the loop finds no message. The parent
 * window's handler notes what the owner hears in events_, which the tracking test compares with
 * the call's answer. A last test compares a picture of the open menus with a stored one.
 */
#include <deque>
#include <filesystem>

#include "controls/controls_test_util.h"
#include "velwin/menu.h"
#include "velwin/testing/png_compare.h"

namespace velwin::testing {
namespace {

class Menus : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Messages that are only noted return nullopt, so that they are not answered here; the
    // background is painted here and answered with 1.
    on_parent_ = [this](UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      if (msg == WM_INITMENUPOPUP) events_.push_back(reinterpret_cast<HMENU>(wp) == sizes_ ? "init sizes" : "init menu");
      if (msg == WM_COMMAND) events_.push_back("command " + std::to_string(LOWORD(wp)));
      if (msg == WM_ERASEBKGND) {  // a dialog's face behind the menu in the picture
        RECT r;
        GetClientRect(parent_, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
      }
      return std::nullopt;
    };
    InvalidateRect(parent_, nullptr, TRUE);
    Pump();
    // By position the main menu holds Copy (10), a grayed Paste (11), a separator, the submenu and
    // Help (12); the submenu holds 20 and a checked 21. The tests below rely on these positions
    // and ids.
    menu_ = CreatePopupMenu();
    sizes_ = CreatePopupMenu();
    AppendMenuW(sizes_, MF_STRING, 20, u"A&4");
    AppendMenuW(sizes_, MF_STRING | MF_CHECKED, 21, u"&Letter");
    AppendMenuW(menu_, MF_STRING, 10, u"&Copy");
    AppendMenuW(menu_, MF_STRING | MF_GRAYED, 11, u"&Paste");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes_), u"Paper &size");
    AppendMenuW(menu_, MF_STRING, 12, u"&Help");
  }
  void TearDown() override {
    // The hook captures this, so it has to go before the fixture does.
    menus::SetTrackIdleHook(nullptr);
    // Destroying menu_ takes sizes_ along as long as an item still refers to it.
    if (IsMenu(menu_)) DestroyMenu(menu_);
    ControlTest::TearDown();
  }
  // The user's actions, one each time the menu waits; Esc when they are
  // used up and the menu is still open.
  void Script(std::deque<std::function<void()>> steps) {
    steps_ = std::move(steps);
    left_open_ = false;
    menus::SetTrackIdleHook([this](HWND, HMENU) {
      // With no steps left, every further wait sends another Escape. Each one closes one level, so
      // even a submenu left open cannot keep the test waiting, and left_open_ tells the test that
      // it happened.
      if (steps_.empty()) {
        left_open_ = true;
        input::Key(VK_ESCAPE, true), input::Key(VK_ESCAPE, false);
        return;
      }
      // Taken off the queue before it runs, so that a step cannot be played twice if its action
      // leads back into the hook.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    });
  }
  static POINT Centre(HMENU menu, int position) {
    RECT r{};
    // GetMenuItemRect knows only the menus open on the calling thread, so this works only inside a
    // step, while TrackPopupMenu is running.
    EXPECT_TRUE(GetMenuItemRect(nullptr, menu, UINT(position), &r)) << position;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::function<void()> ClickItem(HMENU* menu, int position) {
    // The item's place is looked up when the step runs, not when the script is written: a submenu
    // has no rectangles until an earlier step has opened it.
    return [menu, position] {
      const POINT at = Centre(*menu, position);
      input::MouseMove(at);
      input::MouseButton(at, input::Button::kLeft, true);
      input::MouseButton(at, input::Button::kLeft, false);
    };
  }
  std::function<void()> HoverItem(HMENU* menu, int position) {
    return [menu, position] { input::MouseMove(Centre(*menu, position)); };
  }
  static std::function<void()> Press(BYTE vk, WCHAR ch = 0) {
    return [vk, ch] {
      // A character travels as VK_PACKET, which carries it directly instead of naming a key of
      // some keyboard layout.
      input::Key(ch ? VK_PACKET : vk, true, ch);
      input::Key(ch ? VK_PACKET : vk, false, ch);
    };
  }

  HMENU menu_ = nullptr;
  HMENU sizes_ = nullptr;
  std::vector<std::string> events_;
  std::deque<std::function<void()>> steps_;
  bool left_open_ = false;
};

TEST_F(Menus, ItemsAndTheirStates) {
  EXPECT_EQ(GetMenuItemCount(menu_), 5);
  EXPECT_EQ(GetMenuItemID(menu_, 0), 10u);
  EXPECT_EQ(GetMenuItemID(menu_, 3), UINT(-1)) << "a submenu";
  EXPECT_EQ(GetSubMenu(menu_, 3), sizes_);
  // The submenu has 2 items, hence 2 << 8 beside MF_POPUP.
  EXPECT_EQ(GetMenuState(menu_, 3, MF_BYPOSITION), MF_POPUP | (2u << 8));
  EXPECT_EQ(GetMenuState(menu_, 11, MF_BYCOMMAND), UINT(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(menu_, 21, MF_UNCHECKED), DWORD(MF_CHECKED)) << "found in the submenu";
  EXPECT_EQ(CheckMenuItem(menu_, 99, MF_CHECKED), DWORD(-1));
  EXPECT_EQ(EnableMenuItem(menu_, 11, MF_ENABLED), BOOL(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu_, 0, MF_BYPOSITION | MF_GRAYED), 0);

  MENUITEMINFOW mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_STRING | MIIM_ID;
  // No buffer is set yet, so the call only measures: "&Help" is 5 characters, the ampersand
  // included.
  ASSERT_TRUE(GetMenuItemInfoW(menu_, 4, TRUE, &mii));
  EXPECT_EQ(mii.cch, 5u) << "the length first";
  WCHAR text[4];
  mii.dwTypeData = text;
  // Room for 4 leaves 3 characters and the terminating zero.
  mii.cch = 4;
  ASSERT_TRUE(GetMenuItemInfoW(menu_, 12, FALSE, &mii));
  EXPECT_EQ(std::u16string(text), u"&He");
  EXPECT_EQ(mii.wID, 12u);

  // Inserting before an item by its id, then by position.
  mii = MENUITEMINFOW{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
  mii.wID = 13;
  mii.dwTypeData = const_cast<LPWSTR>(u"Cu&t");
  ASSERT_TRUE(InsertMenuItemW(menu_, 10, FALSE, &mii));
  EXPECT_EQ(GetMenuItemID(menu_, 0), 13u);
  // 20 is neither of the two accepted structure sizes, so the call fails before it looks at the
  // menu.
  mii.cbSize = 20;
  SetLastError(0);
  EXPECT_FALSE(InsertMenuItemW(menu_, 0, TRUE, &mii));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  // The item inserted in front moved the submenu's item from position 3 to 4.
  EXPECT_TRUE(DeleteMenu(menu_, 4, MF_BYPOSITION)) << "the submenu's item";
  EXPECT_FALSE(IsMenu(sizes_)) << "goes with it";
  EXPECT_FALSE(DeleteMenu(menu_, 99, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND));
  HMENU other = CreatePopupMenu();
  ASSERT_TRUE(DestroyMenu(other));
  EXPECT_FALSE(AppendMenuW(other, MF_STRING, 1, u"x"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(GetMenuItemCount(other), -1);
}

// What the user does in the open menu, what the owner hears and what
// TrackPopupMenu answers.
TEST_F(Menus, TrackingPicksOnlyWhatMayBePicked) {
  struct Case {
    const char* name;
    UINT flags;
    std::deque<std::function<void()>> steps;
    BOOL answer;
    std::vector<std::string> events;  // after the owner's queue is pumped
  };
  const POINT outside{5, 5};
  std::vector<Case> cases;
  cases.push_back({"a click picks", TPM_RETURNCMD, {ClickItem(&menu_, 0)}, 10, {"init menu"}});
  // Releasing the button over a grayed item does nothing, so it takes the Escape to end the loop
  // and the answer is 0.
  cases.push_back({"a grayed item cannot be picked: the menu stays", TPM_RETURNCMD,
                   {ClickItem(&menu_, 1), Press(VK_ESCAPE)}, 0, {"init menu"}});
  cases.push_back({"nor a separator", TPM_RETURNCMD, {ClickItem(&menu_, 2), Press(VK_ESCAPE)}, 0, {"init menu"}});
  cases.push_back({"resting on a submenu opens it", TPM_RETURNCMD, {HoverItem(&menu_, 3), ClickItem(&sizes_, 0)}, 20,
                   {"init menu", "init sizes"}});
  // Down goes to 0, then to 1, as grayed items are not skipped, then past the separator to 3.
  // Right opens the submenu with its first item hot, Down moves to the second, and Return picks
  // 21.
  cases.push_back({"keys walk into the submenu", TPM_RETURNCMD,
                   {Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RIGHT), Press(VK_DOWN), Press(VK_RETURN)},
                   21, {"init menu", "init sizes"}});
  cases.push_back({"a letter picks its item", TPM_RETURNCMD, {Press(0, u'h')}, 12, {"init menu"}});
  cases.push_back({"escape dismisses", TPM_RETURNCMD, {Press(VK_ESCAPE)}, 0, {"init menu"}});
  cases.push_back({"escape in a submenu goes back one level", TPM_RETURNCMD,
                   {HoverItem(&menu_, 3), Press(VK_ESCAPE), ClickItem(&menu_, 4)}, 12, {"init menu", "init sizes"}});
  cases.push_back({"a click elsewhere dismisses", TPM_RETURNCMD,
                   {[outside] {
                     input::MouseButton(outside, input::Button::kLeft, true);
                     input::MouseButton(outside, input::Button::kLeft, false);
                   }},
                   0, {"init menu"}});
  // The answer is now only TRUE, and the command waits in the owner's queue, which is why the
  // events are compared after Pump.
  cases.push_back({"without TPM_RETURNCMD the pick is posted", 0, {ClickItem(&menu_, 4)}, TRUE,
                   {"init menu", "command 12"}});
  cases.push_back({"TPM_NONOTIFY keeps the owner quiet", TPM_RETURNCMD | TPM_NONOTIFY, {ClickItem(&menu_, 0)}, 10, {}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    Script(std::move(c.steps));
    EXPECT_EQ(TrackPopupMenu(menu_, c.flags, 150, 150, 0, parent_, nullptr), c.answer);
    Pump();
    EXPECT_EQ(events_, c.events);
    EXPECT_FALSE(left_open_) << "the menu closed by itself";
    // The menu holds the mouse while it is open and has to give it back on every way out.
    EXPECT_EQ(GetCapture(), nullptr);
    input::AdvanceClock(1000);
  }
  EXPECT_EQ(GetActiveWindow(), parent_) << "the menu never takes the activation";
}

TEST_F(Menus, LooksAsReviewed) {
  const std::filesystem::path got = std::filesystem::temp_directory_path() / "vel-menu.png";
  const std::filesystem::path reference = std::filesystem::path(VEL_MENU_REFERENCES) / "popup_menu.png";
  bool shot = false;
  // Hovering opens the submenu with nothing hot, and Down then marks its first item, so the
  // picture shows a hot item at both levels. The two Escapes close the submenu and then the menu,
  // which gives the answer 0.
  Script({HoverItem(&menu_, 3), Press(VK_DOWN), [&] { shot = paint::SnapshotPng(parent_, got.string()); },
          Press(VK_ESCAPE), Press(VK_ESCAPE)});
  EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 130, 110, 0, parent_, nullptr), 0);
  // Without a new picture there is nothing to compare, so the test stops here.
  ASSERT_TRUE(shot);
  UpdateReferenceIfAsked(got, reference);
  std::string why;
  // At most 80 pixels may differ, each channel by any amount: glyph
  // hinting may move pixels of text between FreeType versions.
  EXPECT_TRUE(PngMatches(got, reference, 80, 255, &why)) << why;
  std::filesystem::remove(got);
}

}  // namespace
}  // namespace velwin::testing
