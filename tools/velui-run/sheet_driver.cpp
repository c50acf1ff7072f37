#include "sheet_driver.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <string_view>

#include "velwin/commdlg.h"
#include "velwin/dialog.h"
#include "velwin/menu.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/paint.h"
#include "velwin/prsht.h"
#include "velwin/testing/layout_check.h"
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
  bool checked = false;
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
  entry->checked = item.fState & MFS_CHECKED;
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

// A read-only field, such as a summary that opens its menu when clicked.
bool IsReadOnlyEdit(HWND control) {
  WCHAR name[32] = {};
  GetClassNameW(control, name, 32);
  return std::u16string_view(name) == u"Edit" && (GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY);
}

bool IsComboBox(HWND control) {
  WCHAR name[32] = {};
  GetClassNameW(control, name, 32);
  return std::u16string_view(name) == u"ComboBox";
}

}  // namespace

SheetDriver::SheetDriver(std::vector<Step> steps, std::filesystem::path out)
    : steps_(std::move(steps)), out_(std::move(out)) {
  InstallDialogPolicies();
  velwin::msgbox::SetPolicy(
      [this](const velwin::msgbox::Record& box) { return AnswerBox(box.caption, box.text, box.type); });
  velwin::dialog::SetModalIdleHook([this](HWND dialog) { DriveDialog(dialog); });
  velwin::menus::SetTrackIdleHook([this](HWND window, HMENU menu) { RecordMenu(window, menu); });
  velwin::msgbox::SetBeepObserver(
      [this](UINT type) { journal_.push_back(std::string("beep: ") + velwin::msgbox::BeepName(type)); });
}

SheetDriver::~SheetDriver() {
  velwin::filedialog::SetPolicy({});
  velwin::commdlg::SetColorPolicy({});
  velwin::commdlg::SetFontPolicy({});
  velwin::msgbox::SetBeepObserver({});
  velwin::menus::SetTrackIdleHook({});
  velwin::dialog::SetModalIdleHook({});
  velwin::msgbox::SetPolicy({});
}

int SheetDriver::AnswerBox(const std::u16string& caption, const std::u16string& text, unsigned type) {
  int answer = velwin::msgbox::DefaultAnswer(type);
  if (answers_.empty()) PullAnswers();
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // What the box returned: an answer it has no button for returns none.
  const std::vector<int> buttons = velwin::msgbox::ButtonsOf(type);
  const bool has = std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
  journal_.push_back("message box \"" + OneLine(caption) + "\": " + OneLine(text) + " -> " +
                     (has ? ButtonWord(answer) : std::string("none (the box has no ") + ButtonWord(answer) + " button)"));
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
    if (entry.checked) items += " (checked)";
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
      if (step.at_point) {
        RECT client{};
        GetClientRect(target, &client);
        if (step.x >= client.right || step.y >= client.bottom)
          return Fail(step, "the point " + std::to_string(step.x) + "," + std::to_string(step.y) + " is outside control " +
                                std::to_string(step.number) + " (" + std::to_string(client.right) + "x" +
                                std::to_string(client.bottom) + ")");
        return drive::ClickAt(target, POINT{step.x, step.y}) || Fail(step, "control " + std::to_string(step.number) + " is hidden");
      }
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
      } else if (IsReadOnlyEdit(target)) {
        // A summary opens its menu when it gets the focus.
        SetFocus(target);
        drive::PumpUntilIdle();
      } else {
        drive::RightClick(target);
      }
      if (std::exchange(picking_, nullptr))
        return Fail(step, "control " + std::to_string(step.number) + " showed no menu");
      return error_.empty();
    case Verb::kType: {
      if (!control(&target)) return false;
      // A combo box's typing goes to its field, as a click into it does;
      // focusing the box itself would take the focus from a field that has
      // it and make the box check a half-typed text.
      char16_t kind[16] = {};
      GetClassNameW(target, kind, 16);
      HWND field = std::u16string_view(kind) == u"ComboBox" ? GetWindow(target, GW_CHILD) : nullptr;
      SetFocus(field ? field : target);
      drive::PumpUntilIdle();
      drive::Type(velwin::ToUtf16(step.text));
      return true;
    }
    case Verb::kKey: drive::Key(BYTE(step.number), step.modifiers); return true;
    case Verb::kAnswer: answers_.push_back(step.number); return true;
    case Verb::kWait: drive::Wait(DWORD(step.number)); return true;
    case Verb::kSnap: return Snap(front, step.text) || Fail(step, "cannot write the snapshot " + step.text);
    case Verb::kOk: return drive::PressOk(front) || Fail(step, "no OK button");
    case Verb::kCancel: return drive::PressCancel(front) || Fail(step, "no Cancel button");
    case Verb::kApply:
      if (!sheet) return Fail(step, "a dialog is in front, not the sheet");
      return drive::PressButton(front, IDC_APPLYNOW) || Fail(step, "Apply is disabled");
    case Verb::kHover:
    case Verb::kDoubleClick:
    case Verb::kRightClick: {
      if (!control(&target)) return false;
      const bool done = step.verb == Verb::kHover         ? drive::Hover(target)
                        : step.verb == Verb::kDoubleClick ? drive::DoubleClick(target)
                                                          : drive::RightClick(target);
      return done || Fail(step, "control " + std::to_string(step.number) + " is hidden");
    }
    case Verb::kFile: file_answers_.push_back(&step); return true;
    case Verb::kColor: color_answers_.push_back(&step); return true;
    case Verb::kFont: font_answers_.push_back(&step); return true;
    case Verb::kDropDown:
      if (!control(&target)) return false;
      if (!IsComboBox(target)) return Fail(step, "control " + std::to_string(step.number) + " is not a combo box");
      if (!IsWindowEnabled(target)) return Fail(step, "control " + std::to_string(step.number) + " is disabled");
      SetFocus(target);
      drive::PumpUntilIdle();
      drive::Key(VK_F4);
      return true;
    case Verb::kWheel:
      if (!control(&target)) return false;
      if (!IsWindowEnabled(target)) return Fail(step, "control " + std::to_string(step.number) + " is disabled");
      return drive::Wheel(target, step.amount) || Fail(step, "control " + std::to_string(step.number) + " is hidden");
    case Verb::kDrag:
      if (!control(&target)) return false;
      if (!IsWindowEnabled(target)) return Fail(step, "control " + std::to_string(step.number) + " is disabled");
      return drive::Drag(target, POINT{step.drag[0], step.drag[1]}, POINT{step.drag[2], step.drag[3]}) ||
             Fail(step, "control " + std::to_string(step.number) + " is hidden");
    case Verb::kTree:
      if (!control(&target)) return false;
      return drive::ClickTreePath(target, velwin::ToUtf16(step.text)) ||
             Fail(step, "control " + std::to_string(step.number) + " is no tree with the items \"" + step.text + "\"");
    case Verb::kAwait: {
      // Real time: the work behind a progress dialog runs on a thread of
      // its own and ends it by a message.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.number);
      for (drive::PumpUntilIdle(); !Closed(front, sheet); drive::PumpUntilIdle()) {
        if (std::chrono::steady_clock::now() > until)
          return Fail(step, "the window in front stayed open for " + std::to_string(step.number) + " ms");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return true;
    }
  }
  return false;
}

bool SheetDriver::Snap(HWND window, const std::string& name) {
  const auto png = out_ / (name + ".png");
  if (!velwin::paint::SnapshotPng(window, png.string())) return false;
  std::ofstream dump(out_ / (name + ".txt"), std::ios::binary);
  dump << velwin::paint::DumpState(window);
  if (!dump.flush()) return false;
  // The paper navigator lays each step's label over the step's picture.
  const velwin::testing::LayoutAllowances allowed{{{31102, 31103}, {31104, 31105}, {31106, 31107}}};
  const auto findings = velwin::testing::CheckLayout(window, allowed);
  if (findings.empty()) journal_.push_back("layout of " + name + ": no finding");
  for (const auto& finding : findings) journal_.push_back("layout of " + name + ": " + finding.text);
  return true;
}

std::string SheetDriver::SnapDialog(HWND window, const char* kind) {
  const std::string name = std::string(kind) + "-" + std::to_string(++dialogs_snapped_);
  return window && Snap(window, name) ? ", shown as " + name + ".png" : std::string();
}

namespace {

std::string Hex(unsigned colorref) {
  char text[8];
  // RRGGBB, as the script writes it.
  std::snprintf(text, sizeof text, "%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
  return text;
}

std::string FontText(const std::u16string& face, int points, bool bold, bool italic) {
  return (face.empty() ? std::string("(no face)") : OneLine(face)) + " " + std::to_string(points) + (bold ? " bold" : "") + (italic ? " italic" : "");
}

}  // namespace

void SheetDriver::PullAnswers() {
  if (!pull_answers_) return;
  while (error_.empty() && next_ < steps_.size()) {
    const Step& step = steps_[next_];
    const bool answers = step.verb == Verb::kAnswer || step.verb == Verb::kFile || step.verb == Verb::kColor ||
                         step.verb == Verb::kFont || step.verb == Verb::kWait;
    if (!answers) return;
    ++next_;
    Work(step, nullptr, false);
  }
}

void SheetDriver::InstallDialogPolicies() {
  velwin::filedialog::SetPolicy([this](const velwin::filedialog::Record& r) -> std::optional<std::u16string> {
    std::string line = std::string(r.save ? "save" : "open") + " dialog \"" + OneLine(r.title) + "\" in " +
                       OneLine(r.initial_dir) + ", types";
    for (const auto& [description, pattern] : r.filters) line += " " + OneLine(description) + " (" + OneLine(pattern) + ")";
    line += ", OK labelled " + OneLine(r.ok_label) + SnapDialog(r.window, "file");
    const Step* step = nullptr;
    if (file_answers_.empty()) PullAnswers();
    if (!file_answers_.empty()) {
      step = file_answers_.front();
      file_answers_.pop_front();
    }
    if (!step || step->cancel) {
      journal_.push_back(line + " -> Cancel");
      return std::nullopt;
    }
    journal_.push_back(line + " -> " + step->text);
    return velwin::ToUtf16(step->text);
  });
  velwin::commdlg::SetColorPolicy([this](const velwin::commdlg::ColorRecord& r) -> std::optional<COLORREF> {
    std::string line = "color dialog from " + Hex(r.initial) + ", custom";
    for (COLORREF c : r.custom) line += " " + Hex(c);
    line += SnapDialog(r.window, "color");
    const Step* step = nullptr;
    if (color_answers_.empty()) PullAnswers();
    if (!color_answers_.empty()) {
      step = color_answers_.front();
      color_answers_.pop_front();
    }
    if (!step || step->cancel) {
      journal_.push_back(line + " -> Cancel");
      return std::nullopt;
    }
    journal_.push_back(line + " -> " + Hex(step->color));
    return COLORREF(step->color);
  });
  velwin::commdlg::SetFontPolicy(
      [this](const velwin::commdlg::FontRecord& r) -> std::optional<velwin::commdlg::FontRecord::Choice> {
        std::string line = "font dialog from " + FontText(r.face, r.points, r.bold, r.italic);
        if (r.flags & CF_LIMITSIZE)
          line += ", sizes " + std::to_string(r.size_min) + " to " + std::to_string(r.size_max);
        if (r.flags & CF_TTONLY) line += ", TrueType only";
        line += SnapDialog(r.window, "font");
        const Step* step = nullptr;
        if (font_answers_.empty()) PullAnswers();
        if (!font_answers_.empty()) {
          step = font_answers_.front();
          font_answers_.pop_front();
        }
        if (!step || step->cancel) {
          journal_.push_back(line + " -> Cancel");
          return std::nullopt;
        }
        const std::u16string face = velwin::ToUtf16(step->text);
        journal_.push_back(line + " -> " + FontText(face, step->points, step->bold, step->italic));
        return velwin::commdlg::FontRecord::Choice{face, step->points, step->bold, step->italic};
      });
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
  // A modal property sheet that a dialog opened is worked as a sheet: its
  // controls are those of the page in front.
  const bool sheet = SendMessageW(dialog, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
  Drive(dialog, sheet);
  if (Closed(dialog, sheet)) return;
  // A failed step or the end of the script: the dialog is cancelled, or
  // its modal loop would wait for ever.
  if (error_.empty()) error_ = "the script ended with a dialog open";
  if (!drive::PressCancel(dialog)) EndDialog(dialog, IDCANCEL);
}

}  // namespace velui_run
