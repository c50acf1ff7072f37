#include "passcode_file.h"

#include <algorithm>
#include <vector>

#include "cli/command_line.h"
#include "cli/files.h"

namespace velctl {

std::string ReadPasscodeFile(const std::string& path) {
  std::vector<char> bytes = velcli::ReadWholeFile(path == "-" ? "/dev/stdin" : path, 4096);
  std::string text(bytes.begin(), bytes.end());
  std::fill(bytes.begin(), bytes.end(), '\0');
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (text.find_first_of("\r\n") != std::string::npos) {
    std::fill(text.begin(), text.end(), '\0');
    throw velcli::UsageError("the passcode file holds more than one line");
  }
  return text;
}

}  // namespace velctl
