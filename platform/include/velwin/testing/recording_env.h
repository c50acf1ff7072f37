#pragma once
// What the recording stand-ins of the tests (a rendering plug-in, a render
// module) share: their options, the words of an environment variable
// ("fail=CALL" makes CALL fail), and the file VEL_TEST_RECORDING names, to
// which each call they get appends a line.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace velwin::testing {

inline bool HasOption(const char* variable, const std::string& word) {
  const char* v = std::getenv(variable);
  return v && (std::string(" ") + v + " ").find(" " + word + " ") != std::string::npos;
}

inline bool OptionFails(const char* variable, const char* call) {
  return HasOption(variable, std::string("fail=") + call);
}

inline void AppendRecording(const std::string& line) {
  const char* path = std::getenv("VEL_TEST_RECORDING");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

}  // namespace velwin::testing
