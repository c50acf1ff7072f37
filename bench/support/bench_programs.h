// Helpers of the benchmarks that run the package's programs: shell quoting,
// running a command quietly, the folder the programs are built into and a
// scratch folder of the run.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vel_bench {

// One word for /bin/sh, whatever it holds.
inline std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs command through /bin/sh with its output dropped and its errors in
// `errors` (replacing the last run's); true when it exited with 0.
inline bool RunQuietly(const std::string& command, const std::filesystem::path& errors) {
  return std::system((command + " >/dev/null 2>" + Quoted(errors.string())).c_str()) == 0;
}

// The last line of a file that is not empty: the last error a command
// printed.
inline std::string LastLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// The benchmark's own folder, where the programs and libraries are built.
inline std::filesystem::path BinFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// A new folder under the temporary folder; the run cannot go on without one.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  return std::filesystem::path(made);
}

}  // namespace vel_bench
