// SNMPv3 user files from outside: any bytes fill the user structure with
// terminated fields and known protocol numbers, or are refused with a reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cli/command_line.h"
#include "user_file.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "snmp_user_file_fuzz: %s\n", what);
    std::abort();
  }
}

template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > velsnmpquery::kMaxUserFileBytes) return 0;
  PSWUsmParam usm;
  try {
    velsnmpquery::ParseUserFile(std::string_view(reinterpret_cast<const char*>(data), size), "user", &usm);
  } catch (const velcli::Failure&) {
    return 0;
  }
  Check(Terminated(usm.userName) && Terminated(usm.authPassphrase) && Terminated(usm.privPassphrase) &&
            Terminated(usm.contextName),
        "a field without its terminator");
  Check(usm.securityLevel >= -1 && usm.securityLevel <= 2, "a security level outside the list");
  Check(usm.authProtocol >= -1 && usm.authProtocol <= 2, "an auth protocol outside the list");
  Check(usm.privProtocol >= -1 && usm.privProtocol <= 2, "a priv protocol outside the list");
  return 0;
}
