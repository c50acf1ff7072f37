#pragma once
// Runs a command-line tool of the build as a test would type it.
#include <filesystem>
#include <string>

namespace velwin::testing {

struct ToolRun {
  int exit_code;
  std::string out;  // stdout and stderr together
};

// Runs command through the shell with stderr joined to stdout; exit code -1
// when it could not run or did not exit.
ToolRun RunTool(const std::string& command);

// The path as one word of a shell command, whatever characters it holds.
std::string ShellQuoted(const std::filesystem::path& path);

}  // namespace velwin::testing
