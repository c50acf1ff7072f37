// The --credentials file of velprint and velui-run: any bytes are either refused as a usage
// error or read as one to three lines without a line break in them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/credential_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto lines = velcli::ReadCredentialLines(text);
    if (lines.empty() || lines.size() > 3) std::abort();
    for (const std::string& line : lines)
      if (line.find('\n') != std::string::npos) std::abort();
  } catch (const velcli::UsageError&) {
  }
  return 0;
}
