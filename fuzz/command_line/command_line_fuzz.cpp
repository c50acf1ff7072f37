// A tool's command line: the input is its words, separated by zero bytes,
// parsed against a table shaped like the tools' (groups, options with and
// without values, repeatable options, host paths, argument counts). A line
// is either refused as a usage error or parsed into words that keep the
// promises the commands rely on. Every word also goes through the number
// parsers and the listing escape.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/numbers.h"
#include "cli/text_fields.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const velcli::Option kAdd[] = {{"--driver", "DRIVER"}, {"--help", "FILE"}, {"--file", "FILE", true}, {"--force", ""}};
const velcli::Option kOut[] = {{"--out", "FILE", false, true}, {"-o", "OUT", false, true}};
const velcli::Command kGroup[] = {
    {.name = "add", .synopsis = "NAME --driver DRIVER", .options = kAdd, .min_args = 1, .max_args = 1},
    {.name = "list"},
    {.name = "dump", .synopsis = "NAME ID [--out FILE]", .options = kOut, .min_args = 2, .max_args = 2},
};
const velcli::Command kCommands[] = {
    {.name = "printer", .summary = "notes", .subcommands = kGroup},
    {.name = "set", .synopsis = "PRINTER CHANGE...", .options = kAdd, .min_args = 1, .max_args = velcli::kAnyNumber},
    {.name = "submit", .synopsis = "PRINTER FILE", .min_args = 2, .max_args = 2, .host_path_arg = 1},
};
const velcli::Option kRoot[] = {velcli::kRootOption};
const velcli::Tool kTool{.name = "t", .synopsis = "[--root DIR] COMMAND ...", .options = kRoot, .commands = kCommands};

void CheckEscaped(const std::string& word) {
  const std::string shown = velcli::Escaped(word);
  Check(velcli::IsValidUtf8(shown));
  for (unsigned char c : shown) Check(c >= 0x20 && c != 0x7F);
  Check(shown.size() >= word.size());
}

void CheckNumbers(const std::string& word) {
  for (const uint64_t max : {uint64_t{0xFFFF}, uint64_t{0xFFFFFFFF}, UINT64_MAX}) {
    try {
      const uint64_t value = velcli::ParseWhole(word, max, "n");
      Check(value <= max);
      Check(velcli::ParseWhole(std::to_string(value), max, "n") == value);
    } catch (const velcli::UsageError&) {
    }
  }
  try {
    const int64_t value = velcli::ParseDecimal(word, 3, 100'000'000, "n");
    Check(value > 0 && value <= 100'000'000);
  } catch (const velcli::UsageError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) words.emplace_back();
    else words.back().push_back(static_cast<char>(data[i]));
  }
  if (size == 0) words.clear();
  for (const auto& word : words) {
    CheckEscaped(word);
    CheckNumbers(word);
  }
  velcli::Parsed parsed;
  try {
    parsed = velcli::Parse(kTool, words);
  } catch (const velcli::UsageError& e) {
    Check(*e.what() != '\0');
    return 0;
  }
  if (parsed.help) {
    Check(parsed.help_text.rfind("usage: t ", 0) == 0);
    return 0;
  }
  // --version stands alone after the tool's options and names no command.
  if (parsed.version) {
    Check(parsed.command == nullptr);
    Check(!words.empty() && words.back() == "--version");
    return 0;
  }
  Check(parsed.command != nullptr && parsed.command->subcommands.empty());
  const auto& args = parsed.invocation.Args();
  Check(args.size() >= parsed.command->min_args && args.size() <= parsed.command->max_args);
  for (size_t i = 0; i < args.size(); ++i)
    if (static_cast<int>(i) != parsed.command->host_path_arg) Check(velcli::IsValidUtf8(args[i]));
  for (const auto& option : parsed.command->options) {
    const auto values = parsed.invocation.Values(option.name);
    Check(option.repeatable || values.size() <= 1);
    for (const auto& value : values) Check(option.host_path || velcli::IsValidUtf8(value));
  }
  return 0;
}
