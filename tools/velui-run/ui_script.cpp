/*
 * Turns a script's text into the ordered list of steps that the sheet driver works later; nothing
 * here touches a window. The text is cut into lines, blanks and comments are dropped, and the
 * first word of each remaining line picks a row of the verb table. That row decides whether a
 * number and further text must follow, and the verb's own reader then fills the step. A reader
 * reports bad input by throwing Failure without a position; the outer loop adds the line number,
 * so the first bad line ends the parse and no partial script comes back.
 */
#include "ui_script.h"

#include <cctype>
#include <map>
#include <sstream>

#include "cli/command_line.h"
#include "cli/numbers.h"
#include "cli/text_fields.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"

namespace velui_run {
namespace {

using velcli::Failure;

// What ParseLine checks before it looks at the verb itself. With takesText set and textOptional
// clear, the verb's reader can count on a non-empty rest. textOptional has no effect unless
// takesText is set.
struct VerbShape {
  Verb verb;
  bool takesNumber;  // a number first
  bool takesText;    // then the rest of the line
  bool textOptional = false;  // which may be missing
};

const std::map<std::string, VerbShape, std::less<>> kVerbs = {
    {"tab", {Verb::kTab, true, false}},        {"select", {Verb::kSelect, true, true}},
    {"click", {Verb::kClick, true, true, true}}, {"type", {Verb::kType, true, true}},
    {"key", {Verb::kKey, false, true}},        {"answer", {Verb::kAnswer, false, true}},
    {"wait", {Verb::kWait, true, false}},      {"snap", {Verb::kSnap, false, true}},
    {"ok", {Verb::kOk, false, false}},         {"cancel", {Verb::kCancel, false, false}},
    {"apply", {Verb::kApply, false, false}},     {"menu", {Verb::kMenu, true, true}},
    {"hover", {Verb::kHover, true, false}},      {"dclick", {Verb::kDoubleClick, true, false}},
    {"rclick", {Verb::kRightClick, true, false}}, {"file", {Verb::kFile, false, true}},
    {"color", {Verb::kColor, false, true}},      {"font", {Verb::kFont, false, true}},
    {"dropdown", {Verb::kDropDown, true, false}}, {"wheel", {Verb::kWheel, true, true}},
    {"drag", {Verb::kDrag, true, true}},          {"tree", {Verb::kTree, true, true}},
    {"await", {Verb::kAwait, true, false}},
};

// Names match whole and in lower case; the value goes into the step's number as the button's id.
const std::map<std::string, int, std::less<>> kAnswers = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},
                                                          {"no", IDNO},       {"retry", IDRETRY},   {"ignore", IDIGNORE},
                                                          {"abort", IDABORT}};

const std::map<std::string, int, std::less<>> kKeys = {
    {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB},   {"space", VK_SPACE}, {"up", VK_UP},
    {"down", VK_DOWN},    {"left", VK_LEFT},     {"right", VK_RIGHT}, {"home", VK_HOME}, {"end", VK_END},
    {"f1", VK_F1},        {"backspace", VK_BACK}, {"delete", VK_DELETE},
    {"f4", VK_F4},        {"pageup", VK_PRIOR},   {"pagedown", VK_NEXT}};

const std::map<std::string, unsigned, std::less<>> kModifiers = {
    {"shift", velwin::testing::kShift}, {"ctrl", velwin::testing::kControl}, {"alt", velwin::testing::kAlt}};

// Carriage return counts as a blank because lines are split at '\n' only, so a script with CRLF
// line ends parses the same. Text of nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A key's name: from the table, or a single letter or digit.
int KeyOf(const std::string& name) {
  if (auto found = kKeys.find(name); found != kKeys.end()) return found->second;
  // Letters and digits have their upper-case ASCII code as virtual key, so "a" and "A" both give
  // 0x41.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  throw Failure("unknown key: " + name);
}

// The key comes first and its modifiers after it: "tab shift ctrl" is read, while "shift tab"
// fails with shift as an unknown key. Modifiers are or-ed together, so a repeated one changes
// nothing.
void ReadKey(const std::string& rest, Step* step) {
  std::istringstream words(rest);
  std::string word;
  words >> word;
  step->number = KeyOf(word);
  while (words >> word) {
    auto found = kModifiers.find(word);
    if (found == kModifiers.end()) throw Failure("unknown modifier: " + word + " (shift, ctrl or alt)");
    step->modifiers |= found->second;
  }
}

// "X Y": a point of the control's client area.
void ReadPoint(const std::string& rest, Step* step) {
  std::istringstream words(rest);
  std::string x, y, more;
  words >> x >> y;
  // y stays empty when fewer than two words came; reading into `more` succeeds only when there is
  // a third.
  if (y.empty() || (words >> more)) throw Failure("a point is two numbers, X and Y: " + rest);
  try {
    step->x = static_cast<int>(velcli::ParseWhole(x, 0x7FFF, "X"));
    step->y = static_cast<int>(velcli::ParseWhole(y, 0x7FFF, "Y"));
  } catch (const velcli::UsageError& e) {
    // Rethrown as Failure, the type ParseScript catches to put the line number in front.
    throw Failure(e.what());
  }
  // Tells a click at 0 0 from a click given without a point, which never gets here.
  step->at_point = true;
}

void ReadColor(const std::string& rest, Step* step) {
  if (rest == "cancel") {
    step->cancel = true;
    return;
  }
  // Checked before std::stoul, which would by itself take a sign or a 0x prefix, or stop quietly
  // at the first bad character.
  if (rest.size() != 6 || rest.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw Failure("a colour is RRGGBB in hexadecimal, or cancel: " + rest);
  // For example FF8000 is read as 0xFF8000 and stored as 0x0080FF: red and blue change places,
  // green stays.
  const unsigned rgb = static_cast<unsigned>(std::stoul(rest, nullptr, 16));
  // COLORREF keeps red in the low byte.
  step->color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// FACE SIZE [bold] [italic]: the face may have spaces, so the words are
// read from the end.
void ReadFont(const std::string& rest, Step* step) {
  if (rest == "cancel") {
    step->cancel = true;
    return;
  }
  std::vector<std::string> words;
  std::istringstream in(rest);
  for (std::string word; in >> word;) words.push_back(word);
  // Once the style words are off the end, in either order, the last word left must be the size.
  // "Courier New 12 bold" gives bold, 12 points and the face "Courier New".
  while (!words.empty() && (words.back() == "bold" || words.back() == "italic")) {
    (words.back() == "bold" ? step->bold : step->italic) = true;
    words.pop_back();
  }
  if (words.size() < 2) throw Failure("a font is FACE SIZE [bold] [italic], or cancel: " + rest);
  try {
    step->points = static_cast<int>(velcli::ParseWhole(words.back(), 1638, "SIZE"));
  } catch (const velcli::UsageError& e) {
    throw Failure(e.what());
  }
  if (step->points == 0) throw Failure("a font's size is at least 1 point");
  words.pop_back();
  // Joined again with single spaces, so a run of blanks inside the face name shrinks to one.
  for (const auto& word : words) step->text += (step->text.empty() ? "" : " ") + word;
}

// A snapshot's name becomes two file names: nothing that leaves the folder.
void CheckSnapName(const std::string& name) {
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
      throw Failure("a snapshot name takes letters, digits, '-' and '_': " + name);
}

// Takes a trimmed, non-empty line. "click 1005 10 20" splits into the verb, the number 1005 and
// the rest "10 20", which ReadPoint turns into the point.
Step ParseLine(const std::string& line) {
  const size_t end = line.find_first_of(" \t");
  const std::string word = line.substr(0, end);
  std::string rest = end == std::string::npos ? std::string() : Trimmed(line.substr(end));
  const auto found = kVerbs.find(word);
  if (found == kVerbs.end()) throw Failure("unknown verb: " + word);
  const VerbShape& shape = found->second;
  Step step;
  step.verb = shape.verb;
  if (shape.takesNumber) {
    const size_t cut = rest.find_first_of(" \t");
    const std::string number = rest.substr(0, cut);
    if (number.empty()) throw Failure(word + " needs a number");
    try {
      step.number = static_cast<int>(velcli::ParseWhole(number, 0xFFFF, word));
    } catch (const velcli::UsageError& e) {
      throw Failure(e.what());
    }
    rest = cut == std::string::npos ? std::string() : Trimmed(rest.substr(cut));
  }
  // The readers below rely on this: the wheel case looks at rest[0] and ReadKey expects a first
  // word.
  if (shape.takesText && !shape.textOptional && rest.empty()) throw Failure(word + " needs " + (shape.takesNumber ? "a text" : "a word"));
  if (!shape.takesText && !rest.empty()) throw Failure(word + " takes nothing more: " + rest);
  switch (step.verb) {
    case Verb::kKey: ReadKey(rest, &step); break;
    case Verb::kAnswer: {
      const auto answer = kAnswers.find(rest);
      if (answer == kAnswers.end()) throw Failure("unknown answer: " + rest);
      step.number = answer->second;
      break;
    }
    case Verb::kClick:
      if (!rest.empty()) ReadPoint(rest, &step);
      break;
    case Verb::kColor: ReadColor(rest, &step); break;
    case Verb::kFont: ReadFont(rest, &step); break;
    case Verb::kFile:
      // The word cancel stays in text as well, so the flag is what tells a cancelled dialog from a
      // file name.
      step.cancel = rest == "cancel";
      step.text = rest;
      break;
    case Verb::kWheel: {
      // A whole number of notches, either way; a few screens at most.
      const bool back = rest[0] == '-';
      try {
        // The sign is taken off before parsing and put back after: "-3" is parsed as 3 and stored
        // as -3.
        const auto notches = static_cast<int>(velcli::ParseWhole(back ? rest.substr(1) : rest, 100, word));
        if (notches == 0) throw Failure("wheel needs a number of notches other than 0");
        step.amount = back ? -notches : notches;
      } catch (const velcli::UsageError& e) {
        throw Failure(e.what());
      }
      break;
    }
    case Verb::kDrag: {
      std::istringstream words(rest);
      std::string word;
      int n = 0;
      try {
        for (; words >> word; ++n) {
          // Refused before the store, so n indexes only 0 to 3; a shorter list is caught after the
          // loop.
          if (n == 4) throw Failure("drag takes four numbers: X1 Y1 X2 Y2");
          step.drag[n] = static_cast<int>(velcli::ParseWhole(word, 0xFFFF, word));
        }
      } catch (const velcli::UsageError& e) {
        throw Failure("drag: " + std::string(e.what()));
      }
      if (n != 4) throw Failure("drag takes four numbers: X1 Y1 X2 Y2");
      break;
    }
    case Verb::kSnap: CheckSnapName(rest); [[fallthrough]];
    // Verbs without text arrive with an empty rest. Text for the others has lost its outer blanks,
    // so a type step can't begin or end with a space.
    default: step.text = rest;
  }
  return step;
}

}  // namespace

std::vector<Step> ParseScript(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream lines(text);
  std::string raw;
  // Counts skipped lines too, so a number in a message is the line's place in the script as
  // written.
  for (int number = 1; std::getline(lines, raw); ++number) {
    const std::string line = Trimmed(raw);
    // Only a leading # makes a comment; further along the line it is part of the step's text.
    if (line.empty() || line[0] == '#') continue;
    // A binary file given as the script: its bytes are never echoed into
    // a message.
    for (const char c : line)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
        throw Failure("line " + std::to_string(number) + ": not a line of text (it holds the control byte " +
                      velcli::Escaped(std::string(1, c)) + ")");
    if (!velcli::IsValidUtf8(line)) throw Failure("line " + std::to_string(number) + ": not a line of text (it is not UTF-8)");
    try {
      Step step = ParseLine(line);
      step.line = number;
      steps.push_back(std::move(step));
    } catch (const Failure& e) {
      throw Failure("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return steps;
}

}  // namespace velui_run
