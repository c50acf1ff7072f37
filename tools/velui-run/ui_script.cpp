#include "ui_script.h"

#include <cctype>
#include <map>
#include <sstream>

#include "cli/command_line.h"
#include "cli/numbers.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"

namespace velui_run {
namespace {

using velcli::Failure;

struct VerbShape {
  Verb verb;
  bool takesNumber;  // a number first
  bool takesText;    // then the rest of the line
};

const std::map<std::string, VerbShape, std::less<>> kVerbs = {
    {"tab", {Verb::kTab, true, false}},        {"select", {Verb::kSelect, true, true}},
    {"click", {Verb::kClick, true, false}},    {"type", {Verb::kType, true, true}},
    {"key", {Verb::kKey, false, true}},        {"answer", {Verb::kAnswer, false, true}},
    {"wait", {Verb::kWait, true, false}},      {"snap", {Verb::kSnap, false, true}},
    {"ok", {Verb::kOk, false, false}},         {"cancel", {Verb::kCancel, false, false}},
    {"apply", {Verb::kApply, false, false}},     {"menu", {Verb::kMenu, true, true}},
    {"dropdown", {Verb::kDropDown, true, false}}, {"wheel", {Verb::kWheel, true, true}},
    {"drag", {Verb::kDrag, true, true}},          {"tree", {Verb::kTree, true, true}},
};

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

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A key's name: from the table, or a single letter or digit.
int KeyOf(const std::string& name) {
  if (auto found = kKeys.find(name); found != kKeys.end()) return found->second;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  throw Failure("unknown key: " + name);
}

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

// A snapshot's name becomes two file names: nothing that leaves the folder.
void CheckSnapName(const std::string& name) {
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
      throw Failure("a snapshot name takes letters, digits, '-' and '_': " + name);
}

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
  if (shape.takesText && rest.empty()) throw Failure(word + " needs " + (shape.takesNumber ? "a text" : "a word"));
  if (!shape.takesText && !rest.empty()) throw Failure(word + " takes nothing more: " + rest);
  switch (step.verb) {
    case Verb::kKey: ReadKey(rest, &step); break;
    case Verb::kAnswer: {
      const auto answer = kAnswers.find(rest);
      if (answer == kAnswers.end()) throw Failure("unknown answer: " + rest);
      step.number = answer->second;
      break;
    }
    case Verb::kWheel: {
      // A whole number of notches, either way; a few screens at most.
      const bool back = rest[0] == '-';
      try {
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
          if (n == 4) throw Failure("drag takes four numbers: X1 Y1 X2 Y2");
          step.points[n] = static_cast<int>(velcli::ParseWhole(word, 0xFFFF, word));
        }
      } catch (const velcli::UsageError& e) {
        throw Failure("drag: " + std::string(e.what()));
      }
      if (n != 4) throw Failure("drag takes four numbers: X1 Y1 X2 Y2");
      break;
    }
    case Verb::kSnap: CheckSnapName(rest); [[fallthrough]];
    default: step.text = rest;
  }
  return step;
}

}  // namespace

std::vector<Step> ParseScript(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream lines(text);
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    const std::string line = Trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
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
