#pragma once
// The scripts of velui-run: one verb a line, worked in order on the open
// property sheet or on the dialog in front of it, as a user would.
//
//   tab N                 choose the sheet's tab N (0 first)
//   select ID TEXT        pick the item TEXT of a list or combo box
//   click ID              click a control (button, check box, radio button)
//   click ID X Y          a left click at the control's client point X, Y
//   dclick ID             a double click on the control's centre
//   rclick ID             a right click on the control's centre
//   hover ID              the mouse moves onto the control's centre
//   menu ID ENTRY         open the control's menu as a user does (a push
//                         button is pressed, anything else right-clicked)
//                         and pick ENTRY: its text, with or without its
//                         "&" marks, or its command id; a grayed entry
//                         cannot be picked
//   type ID TEXT          focus an edit control and type TEXT
//   key NAME [MOD...]     a key (enter, escape, tab, space, up, down, left,
//                         right, home, end, pageup, pagedown, f1, f4, a
//                         letter or digit) with shift, ctrl or alt held
//   dropdown ID           focus a combo box and open its list with F4,
//                         choosing nothing
//   wheel ID N            turn the mouse wheel N notches over the control
//                         (negative: towards the user, down the list)
//   drag ID X1 Y1 X2 Y2   press at the control's client point X1 Y1, move
//                         to X2 Y2 and let go (a scroll bar's thumb lies
//                         past the client area; a dropped list below its
//                         combo box)
//   tree ID A/B/C         open a tree view's items A and B and click C,
//                         each the first of its level starting with the text
//   answer BUTTON         the next message box is answered with BUTTON
//                         (ok, cancel, yes, no, retry, ignore, abort)
//   wait MS               time passes (tooltips, hovers)
//   await MS              the window in front closes by itself (a progress
//                         dialog, when its work ends) within MS of real time
//   file PATH | cancel    the next file dialog chooses PATH (a Windows
//                         path, or a name in the dialog's folder)
//   color RRGGBB | cancel the next colour dialog chooses that colour
//   font FACE SIZE [bold] [italic] | cancel
//                         the next font dialog chooses that font
//   snap NAME             NAME.png and NAME.txt: the window and its state
//   ok | cancel | apply   the buttons of the sheet or of the dialog
//
// IDs are the control ids of the page or dialog in front. Blank lines and
// lines starting with "#" are skipped.
#include <string>
#include <vector>

namespace velui_run {

enum class Verb { kTab, kSelect, kClick, kMenu, kType, kKey, kAnswer, kWait, kSnap, kOk, kCancel, kApply,
                  kHover, kDoubleClick, kRightClick, kFile, kColor, kFont, kDropDown, kWheel, kDrag, kTree,
                  kAwait };

struct Step {
  int line = 0;
  Verb verb = Verb::kOk;
  int number = 0;        // tab index, control id, milliseconds, message box answer, virtual key
  unsigned modifiers = 0;  // of a key (velwin::testing::Modifiers)
  std::string text;      // item or typed text, menu entry, snapshot name
  bool at_point = false;  // a click at (x, y) of the control's client area
  int x = 0, y = 0;
  bool cancel = false;  // a file, colour or font dialog is cancelled
  unsigned color = 0;   // COLORREF of a colour answer
  int points = 0;       // of a font answer (its face in text)
  bool bold = false, italic = false;
  int amount = 0;        // wheel notches
  int drag[4] = {};      // a drag's client points: from x, y, to x, y
};

// The steps of a script's text; throws velcli::Failure naming the line at
// fault ("line 3: ...").
std::vector<Step> ParseScript(const std::string& text);

}  // namespace velui_run
