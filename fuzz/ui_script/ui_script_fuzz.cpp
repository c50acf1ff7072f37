// Scripts of velui-run from outside: any bytes are read into steps or
// refused with a Failure naming a line; a step keeps to its verb's shape
// and a snapshot name never leaves the output folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/command_line.h"
#include "ui_script.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ui_script_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int64_t lines = 1;
  for (char c : text) lines += c == '\n';
  try {
    int last = 0;
    for (const auto& step : velui_run::ParseScript(text)) {
      Check(step.line > last && step.line <= lines, "a step outside the text or out of order");
      last = step.line;
      Check(step.number >= 0 && step.number <= 0xFFFF, "a number out of range");
      using velui_run::Verb;
      if (step.verb == Verb::kSelect || step.verb == Verb::kType || step.verb == Verb::kMenu)
        Check(!step.text.empty(), "no text");
      if (step.verb == Verb::kTree) Check(!step.text.empty(), "no tree path");
      if (step.verb == Verb::kWheel)
        Check(step.amount != 0 && step.amount >= -100 && step.amount <= 100, "a wheel turn out of range");
      if (step.verb == Verb::kDrag)
        for (int p : step.drag) Check(p >= 0 && p <= 0xFFFF, "a drag point out of range");
      if (step.verb == Verb::kSnap) {
        Check(!step.text.empty(), "no snapshot name");
        for (char c : step.text) Check(c != '/' && c != '\\' && c != '.' && c != '\0', "a name that leaves the folder");
      }
    }
  } catch (const velcli::Failure& e) {
    const std::string message = e.what();
    Check(message.rfind("line ", 0) == 0, "a refusal that names no line");
  }
  return 0;
}
