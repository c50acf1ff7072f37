#include "sheet_driver.h"

#include <fstream>
#include <string>
#include <utility>
#include <string_view>

#include "velwin/dialog.h"
#include "velwin/menu.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/paint.h"
#include "velwin/prsht.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace velui_run {
namespace {

namespace drive = velwin::testing;

const char* ButtonWord(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDABORT: return "Abort";
    default: return "none";
  }
}

// A dialog is over once EndDialog hid it, or it is gone.
bool Closed(HWND window, bool sheet) {
  if (!IsWindow(window)) return true;
  if (sheet) return SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0) == 0;
  return !IsWindowVisible(window);
}

std::string OneLine(std::u16string text) {
  for (auto& c : text)
    if (c == u'\r' || c == u'\n') c = u' ';
  return velwin::ToUtf8(text);
}

// Picks an item as a user does with the keyboard: the control focused, a
// combo box dropped down with F4, the item reached with Home and Down, and
// Enter. Keys go to the focus window, so this works wherever the page sits
// in the sheet.
bool SelectByKeys(HWND control, const std::string& text) {
  const std::u16string wanted = velwin::ToUtf16(text);
  WCHAR name[32] = {};
  GetClassNameW(control, name, 32);
  const bool combo = std::u16string_view(name) == u"ComboBox";
  const LRESULT index = SendMessageW(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(wanted.c_str()));
  if (index < 0) return false;
  SetFocus(control);
  drive::PumpUntilIdle();
  if (combo) drive::Key(VK_F4);
  drive::Key(VK_HOME);
  for (LRESULT i = 0; i < index; ++i) drive::Key(VK_DOWN);
  if (combo) drive::Key(VK_RETURN);
  return true;
}

struct MenuEntry {
  std::u16string text;
  UINT id = 0;
  bool separator = false;
  bool grayed = false;
};

bool ReadEntry(HMENU menu, int position, MenuEntry* entry) {
  WCHAR text[256] = {};
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID;
  item.dwTypeData = text;
  item.cch = 255;
  if (!GetMenuItemInfoW(menu, UINT(position), TRUE, &item)) return false;
  entry->text = text;
  entry->id = item.wID;
  entry->separator = item.fType & MFT_SEPARATOR;
  entry->grayed = item.fState & MFS_GRAYED;
  return true;
}

// An entry's text as it is read: "&" marks the access key, "&&" is one "&".
std::u16string WithoutAccessMarks(const std::u16string& text) {
  std::u16string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    plain += text[i];
  }
  return plain;
}

// A button that is pressed to act, not one that is checked or chosen.
bool IsPushButton(HWND control) {
  WCHAR name[32] = {};
  GetClassNameW(control, name, 32);
  if (std::u16string_view(name) != u"Button") return false;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & 0x0F;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

}  // namespace

SheetDriver::SheetDriver(std::vector<Step> steps, std::filesystem::path out)
    : steps_(std::move(steps)), out_(std::move(out)) {
  velwin::msgbox::SetPolicy(
      [this](const velwin::msgbox::Record& box) { return AnswerBox(box.caption, box.text, box.type); });
  velwin::dialog::SetModalIdleHook([this](HWND dialog) { DriveDialog(dialog); });
  velwin::menus::SetTrackIdleHook([this](HWND window, HMENU menu) { RecordMenu(window, menu); });
  velwin::msgbox::SetBeepObserver(
      [this](UINT type) { journal_.push_back(std::string("beep: ") + velwin::msgbox::BeepName(type)); });
}

SheetDriver::~SheetDriver() {
  velwin::msgbox::SetBeepObserver({});
  velwin::menus::SetTrackIdleHook({});
  velwin::dialog::SetModalIdleHook({});
  velwin::msgbox::SetPolicy({});
}

int SheetDriver::AnswerBox(const std::u16string& caption, const std::u16string& text, unsigned type) {
  int answer = velwin::msgbox::DefaultAnswer(type);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  journal_.push_back("message box \"" + OneLine(caption) + "\": " + OneLine(text) + " -> " + ButtonWord(answer));
  return answer;
}

void SheetDriver::RecordMenu(HWND window, HMENU menu) {
  std::string items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MenuEntry entry;
    if (!ReadEntry(menu, i, &entry)) continue;
    if (!items.empty()) items += " | ";
    items += entry.separator ? "-" : OneLine(entry.text);
    if (entry.grayed) items += " (grayed)";
  }
  const Step* step = std::exchange(picking_, nullptr);
  std::string picked;
  if (step && PickEntry(*step, window, menu, &picked)) {
    journal_.push_back("menu shown: " + items + " -> " + picked);
    return;
  }
  journal_.push_back("menu shown: " + items + " -> dismissed");
  // Closed as with Esc.
  velwin::input::Key(VK_ESCAPE, true);
  velwin::input::Key(VK_ESCAPE, false);
}

bool SheetDriver::PickEntry(const Step& step, HWND window, HMENU menu, std::string* picked) {
  const std::u16string wanted = velwin::ToUtf16(step.text);
  const std::string where = "the menu of control " + std::to_string(step.number);
  const int count = GetMenuItemCount(menu);
  int found = -1;
  MenuEntry entry;
  for (int i = 0; i < count && found < 0; ++i)
    if (ReadEntry(menu, i, &entry) && !entry.separator &&
        (entry.text == wanted || WithoutAccessMarks(entry.text) == wanted))
      found = i;
  // A number names the command id when no entry has it as its text.
  const bool number = !step.text.empty() && step.text.find_first_not_of("0123456789") == std::string::npos &&
                      step.text.size() <= 5;
  for (int i = 0; i < count && found < 0 && number; ++i)
    if (ReadEntry(menu, i, &entry) && !entry.separator && entry.id == UINT(std::stoul(step.text))) found = i;
  if (found < 0) return Fail(step, where + " has no entry \"" + step.text + "\"");
  ReadEntry(menu, found, &entry);
  if (entry.grayed) return Fail(step, "the entry \"" + step.text + "\" of " + where + " is grayed");
  RECT r{};
  if (!GetMenuItemRect(window, menu, UINT(found), &r)) return Fail(step, "cannot reach the entry of " + where);
  // With the mouse: onto the entry, then a click.
  const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  velwin::input::MouseMove(at);
  velwin::input::MouseButton(at, velwin::input::Button::kLeft, true);
  velwin::input::MouseButton(at, velwin::input::Button::kLeft, false);
  *picked = "picked " + OneLine(entry.text);
  return true;
}

bool SheetDriver::Fail(const Step& step, const std::string& what) {
  if (error_.empty()) error_ = "line " + std::to_string(step.line) + ": " + what;
  return false;
}

HWND SheetDriver::Control(HWND front, bool sheet, int id) const {
  HWND page = sheet ? reinterpret_cast<HWND>(SendMessageW(front, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
  HWND control = page ? GetDlgItem(page, id) : nullptr;
  return control ? control : GetDlgItem(front, id);
}

bool SheetDriver::Work(const Step& step, HWND front, bool sheet) {
  auto control = [&](HWND* out) {
    *out = Control(front, sheet, step.number);
    if (*out) return true;
    return Fail(step, "no control " + std::to_string(step.number) + " in the window in front");
  };
  HWND target = nullptr;
  switch (step.verb) {
    case Verb::kTab:
      if (!sheet) return Fail(step, "a dialog is in front, not the sheet");
      return drive::ChooseTab(front, step.number) || Fail(step, "no tab " + std::to_string(step.number));
    case Verb::kSelect:
      if (!control(&target)) return false;
      return SelectByKeys(target, step.text) ||
             Fail(step, "control " + std::to_string(step.number) + " has no item \"" + step.text + "\"");
    case Verb::kClick:
      if (!control(&target)) return false;
      if (!IsWindowEnabled(target)) return Fail(step, "control " + std::to_string(step.number) + " is disabled");
      // With the keyboard, as for a selection: focus, then Space.
      SetFocus(target);
      drive::PumpUntilIdle();
      drive::Key(VK_SPACE);
      return true;
    case Verb::kMenu:
      if (!control(&target)) return false;
      if (!IsWindowEnabled(target)) return Fail(step, "control " + std::to_string(step.number) + " is disabled");
      picking_ = &step;
      if (IsPushButton(target)) {
        SetFocus(target);
        drive::PumpUntilIdle();
        drive::Key(VK_SPACE);
      } else {
        drive::RightClick(target);
      }
      if (std::exchange(picking_, nullptr))
        return Fail(step, "control " + std::to_string(step.number) + " showed no menu");
      return error_.empty();
    case Verb::kType:
      if (!control(&target)) return false;
      SetFocus(target);
      drive::PumpUntilIdle();
      drive::Type(velwin::ToUtf16(step.text));
      return true;
    case Verb::kKey: drive::Key(BYTE(step.number), step.modifiers); return true;
    case Verb::kAnswer: answers_.push_back(step.number); return true;
    case Verb::kWait: drive::Wait(DWORD(step.number)); return true;
    case Verb::kSnap: {
      const auto png = out_ / (step.text + ".png");
      if (!velwin::paint::SnapshotPng(front, png.string())) return Fail(step, "cannot write " + png.string());
      std::ofstream dump(out_ / (step.text + ".txt"), std::ios::binary);
      dump << velwin::paint::DumpState(front);
      return dump.flush() ? true : Fail(step, "cannot write the state of " + step.text);
    }
    case Verb::kOk: return drive::PressOk(front) || Fail(step, "no OK button");
    case Verb::kCancel: return drive::PressCancel(front) || Fail(step, "no Cancel button");
    case Verb::kApply:
      if (!sheet) return Fail(step, "a dialog is in front, not the sheet");
      return drive::PressButton(front, IDC_APPLYNOW) || Fail(step, "Apply is disabled");
  }
  return false;
}

void SheetDriver::Drive(HWND front, bool sheet) {
  drive::PumpUntilIdle();
  while (error_.empty() && next_ < steps_.size() && !Closed(front, sheet)) {
    const Step& step = steps_[next_++];
    if (Work(step, front, sheet)) drive::PumpUntilIdle();
  }
}

void SheetDriver::DriveSheet(HWND sheet) { Drive(sheet, true); }

void SheetDriver::DriveDialog(HWND dialog) {
  Drive(dialog, false);
  if (Closed(dialog, false)) return;
  // A failed step or the end of the script: the dialog is cancelled, or
  // its modal loop would wait for ever.
  if (error_.empty()) error_ = "the script ended with a dialog open";
  if (!drive::PressCancel(dialog)) EndDialog(dialog, IDCANCEL);
}

}  // namespace velui_run
