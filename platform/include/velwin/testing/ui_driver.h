#pragma once
// Driving windows as a user would: each verb makes real input through the
// queue (velwin::input) where a user would click or type, then pumps the
// calling thread's queue until it is idle, passing each message through
// the dialog manager of its top-level dialog. Tests and the UI tool use it.
#include <string>
#include <string_view>
#include <vector>

#include "velwin/controls.h"

namespace velwin::testing {

// Modifier keys held around a key.
enum Modifiers : unsigned { kNone = 0, kShift = 1, kControl = 2, kAlt = 4 };

// Retrieves and handles messages until none is left (timers count once
// due); at most max_messages. The number handled.
VELWIN_EXPORT int PumpUntilIdle(int max_messages = 10000);
// A left press and release at a point of the window's client area (its
// centre by default); false for a hidden or invalid window.
VELWIN_EXPORT bool Click(HWND hwnd);
VELWIN_EXPORT bool ClickAt(HWND hwnd, POINT client);
VELWIN_EXPORT bool DoubleClick(HWND hwnd);
VELWIN_EXPORT bool RightClick(HWND hwnd);
// The mouse moves onto the window's centre.
VELWIN_EXPORT bool Hover(HWND hwnd);
// Time passes as the user waits (the manual clock moves, else the thread
// sleeps), then the queue is pumped: tooltips show, hovers come.
VELWIN_EXPORT void Wait(DWORD milliseconds);
VELWIN_EXPORT void Key(BYTE vk, unsigned modifiers = kNone);
// Types text into the focus window: letters, digits and space as their
// keys, anything else as the character itself.
VELWIN_EXPORT void Type(std::u16string_view text);
VELWIN_EXPORT void AltLetter(WCHAR letter);
// Drops a combo box's list down by clicking its button.
VELWIN_EXPORT bool DropDown(HWND combo);
// Picks an item of a list box or combo box (a combo box is dropped down
// and the item clicked in its list): by index, or by its exact text
// (without regard to case). False when there is no such item.
VELWIN_EXPORT bool Select(HWND list_or_combo, int index);
VELWIN_EXPORT bool SelectText(HWND list_or_combo, std::u16string_view text);
// Clicks the tree view's first shown item (depth first) whose text starts
// with `start`; false when none does.
VELWIN_EXPORT bool ClickTreeItem(HWND tree, std::u16string_view start);
// The tree view's item texts (UTF-8), depth first, two spaces a level.
VELWIN_EXPORT std::vector<std::string> TreeItemTexts(HWND tree);
// A press at one client point, the mouse moved to another and let go there
// (a client point may lie on a scroll bar, past the client area); false
// for a hidden or invalid window.
VELWIN_EXPORT bool Drag(HWND hwnd, POINT from, POINT to);
// The wheel turned `notches` over the window (negative: towards the user,
// down a list), the window given the focus first.
VELWIN_EXPORT bool Wheel(HWND hwnd, int notches);
// Walks down a tree view by its items' texts, "A/B/C" (each the first item
// of its level whose text starts with the part): each item before the last
// clicked and opened with the right arrow, the last clicked. False when a
// part names no item.
VELWIN_EXPORT bool ClickTreePath(HWND tree, std::u16string_view path);
// Clicks the dialog's IDOK / IDCANCEL button, or presses Enter / Esc when
// it has none.
VELWIN_EXPORT bool PressOk(HWND dialog);
VELWIN_EXPORT bool PressCancel(HWND dialog);
// Clicks the dialog's button with that id (a property sheet's Apply,
// Back, Next, Finish, Help); false when it is missing, hidden or disabled.
VELWIN_EXPORT bool PressButton(HWND dialog, int id);
// Clicks a tab of a window's tab control (a property sheet's, or the
// window itself when it is one); false when there is no such tab.
VELWIN_EXPORT bool ChooseTab(HWND window, int index);

}  // namespace velwin::testing
