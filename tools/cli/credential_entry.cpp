#include "credential_entry.h"

#include <algorithm>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "velwin/prompt_answers.h"

namespace velcli {
namespace {

void Wipe(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

}  // namespace

std::vector<std::string> ReadCredentialLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  const size_t count = lines.size();
  if (count > 3 || count == 0) {
    for (std::string& line : lines) Wipe(line);
    throw UsageError("the credentials file holds a user ID, a password and an account ID, one a line, "
                             "or the one line \"cancel\"");
  }
  return lines;
}

void GiveCredentialToolEntry(const std::string& file) {
  std::vector<char> bytes = ReadWholeFile(file == "-" ? "/dev/stdin" : file, 4096);
  std::string text(bytes.begin(), bytes.end());
  std::fill(bytes.begin(), bytes.end(), '\0');
  std::vector<std::string> lines;
  try {
    lines = ReadCredentialLines(text);
  } catch (...) {
    Wipe(text);
    throw;
  }
  Wipe(text);
  velwin::prompts::SetAnswer(velwin::prompts::kCredentialToolEntry, lines);
  for (std::string& line : lines) Wipe(line);
}

}  // namespace velcli
