/*
 * Puts a link to the velcall program at a Windows path and reads back the calls found in a record
 * file. InstallCallStandIn passes the record's path on through the environment, so only processes
 * started afterwards inherit it. WaitForCalls polls that file and parses it afresh each round.
 */
#include "velwin/testing/call_record.h"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace velwin::testing {

bool InstallCallStandIn(const std::u16string& windowsPath, const std::filesystem::path& record) {
  const std::filesystem::path program = BinDir() / "velcall";
  const std::filesystem::path target = HostPath(windowsPath);
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  std::filesystem::remove(target, error);
  std::filesystem::create_symlink(program, target, error);
  // A link to a missing program is still created without error, hence the separate look at the
  // program itself.
  if (error || !std::filesystem::exists(program)) return false;
  return setenv("VEL_CALL_RECORD", record.c_str(), 1) == 0;
}

namespace {

std::vector<CallRecord> ReadCalls(const std::filesystem::path& record) {
  std::ifstream in(record, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<CallRecord> calls;
  size_t at = 0;
  // Fields end in a zero and a call in zero plus newline: "/t\0-a\0\n" has end 5, gives folder
  // "/t" and argument "-a", and moves at to 7. An unfinished tail is left for the next read.
  for (size_t end; (end = raw.find("\0\n", at, 2)) != std::string::npos; at = end + 2) {
    CallRecord call;
    const std::string body = raw.substr(at, end - at + 1);
    for (size_t field = 0; field < body.size();) {
      const size_t zero = body.find('\0', field);
      std::string text = body.substr(field, zero - field);
      if (call.folder.empty() && call.args.empty() && field == 0)
        call.folder = std::move(text);
      else
        call.args.push_back(std::move(text));
      field = zero + 1;
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace

std::vector<CallRecord> WaitForCalls(const std::filesystem::path& record, size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    std::vector<CallRecord> calls = ReadCalls(record);
    // After the deadline the list may be shorter than count.
    if (calls.size() >= count || std::chrono::steady_clock::now() > deadline) return calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace velwin::testing
