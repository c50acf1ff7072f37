// Scripts of velgfx-run from outside: any bytes are read into calls or
// refused with an error and its line; what is read keeps its shape.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "script_reader.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "gfx_script_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velgfx::run::Script script = velgfx::run::ReadScript(text);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  if (!script.error.empty()) Check(script.errorLine >= 1 && script.errorLine <= lines, "error line outside the text");
  int last = 0;
  for (const velgfx::run::Call& call : script.calls) {
    Check(!call.name.empty() && std::isalpha(static_cast<unsigned char>(call.name[0])), "call without a name");
    Check(call.line > last && call.line <= lines, "calls out of line order");
    Check(!(call.expect && call.expectNull), "two expected results");
    last = call.line;
    for (const velgfx::run::Argument& argument : call.arguments)
      if (argument.value.kind != velgfx::run::Value::Kind::kString)
        Check(!argument.value.text.empty(), "an empty bare value");
  }
  return 0;
}
