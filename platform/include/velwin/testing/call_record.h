#pragma once
// The records that the stand-in program velcall leaves of how it was
// called, for tests of code that starts outside programs.
#include <filesystem>
#include <string>
#include <vector>

namespace velwin::testing {

struct CallRecord {
  std::string folder;               // its current folder
  std::vector<std::string> args;    // the program name first
};

// Installs velcall of the build (BinDir()) as the program at a Windows path
// and points it at `record` (VEL_CALL_RECORD); false when it is not built.
bool InstallCallStandIn(const std::u16string& windowsPath, const std::filesystem::path& record);

// The records so far; waits up to a few seconds for at least `count`.
std::vector<CallRecord> WaitForCalls(const std::filesystem::path& record, size_t count);

}  // namespace velwin::testing
