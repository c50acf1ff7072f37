// Drawing scripts of the print host from outside: any bytes are read into
// pages or refused with an InputError naming a line of the text; what is
// read keeps the shape the limits promise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "print_script.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash, with the reason already on stderr.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "print_script_fuzz: %s\n", what);
    std::abort();
  }
}

// The size check must come first: it aborts on an empty path, for which path[0] would be out of
// bounds.
void CheckPath(const velprint::Path& path) {
  Check(!path.empty() && path.size() <= velprint::kMaxPathElements, "path size");
  Check(path[0].kind == velprint::PathElement::kMoveTo, "a path that does not start with a move");
}

void CheckCommand(const velprint::Command& command, int64_t lines) {
  Check(command.line >= 1 && command.line <= lines, "a command outside the text");
  std::visit(
      [](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        // The discarded branches of if constexpr are not instantiated, so c.path need only exist
        // in these four types. A command type matched by no branch gets the line check alone.
        if constexpr (std::is_same_v<T, velprint::FillPath> || std::is_same_v<T, velprint::StrokePath> ||
                      std::is_same_v<T, velprint::StrokeAndFillPath> || std::is_same_v<T, velprint::ClipPath>)
          CheckPath(c.path);
        if constexpr (std::is_same_v<T, velprint::TextRun>)
          Check(!c.text.empty() && c.text.size() <= velprint::kMaxTextUnits, "text size");
        if constexpr (std::is_same_v<T, velprint::DrawBitmap> || std::is_same_v<T, velprint::PlgBitmap> ||
                      std::is_same_v<T, velprint::TransparentBitmap> || std::is_same_v<T, velprint::BlendBitmap>) {
          Check(c.bitmap != nullptr, "a bitmap command without its bitmap");
          // With 4 bytes a row and a height of 3, exactly 12 bytes must be held.
          Check(c.bitmap->bits.size() == c.bitmap->RowBytes() * static_cast<size_t>(c.bitmap->height),
                "bitmap bits");
        }
        if constexpr (std::is_same_v<T, velprint::Escape>) Check(c.data.size() <= velprint::kMaxEscapeBytes, "escape size");
      },
      command.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The shift binds before the comparison, so inputs up to and including 1048576 bytes run.
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Counting starts at 1 because the last line needs no newline: "a\nb" gives 2, and so does
  // "a\n", which leaves room for an error reported at the end of the text.
  int64_t lines = 1;
  for (char c : text) lines += c == '\n';
  std::istringstream in(text);
  try {
    velprint::ScriptReader reader(in, "fuzz.prn");
    for (const auto& command : reader.Prologue()) CheckCommand(command, lines);
    velprint::Page page;
    int32_t pages = 0;
    // One Page object serves every call, and the numbers must run 1, 2, 3 without a gap.
    while (reader.NextPage(&page)) {
      Check(page.number == ++pages, "page numbers out of order");
      Check(page.commands.size() <= velprint::kMaxPageCommands, "page size");
      for (const auto& command : page.commands) CheckCommand(command, lines);
    }
  } catch (const velprint::InputError& e) {
    Check((e.Line() >= 1 || size == 0) && e.Line() <= lines, "error line outside the text");
    Check(!e.Reason().empty(), "an error without its reason");
  }
  return 0;
}
