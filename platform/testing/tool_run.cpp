/*
 * Runs a shell command and collects its output and error text together; paths put into the command
 * go through ShellQuoted first.
 */
#include "velwin/testing/tool_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace velwin::testing {

ToolRun RunTool(const std::string& command) {
  ToolRun run{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> chunk{};
  size_t n = 0;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.out.append(chunk.data(), n);
  const int status = pclose(pipe);
  // A tool ended by a signal has no exit code and reports -1.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ShellQuoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  // Closes the quotes, adds an escaped quote and reopens them: a'b becomes 'a'\''b'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace velwin::testing
