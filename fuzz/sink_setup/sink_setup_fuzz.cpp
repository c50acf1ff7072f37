// Set-up files of velsink-run from outside: any bytes are taken as a set-up
// or refused with a reason that shows no raw control bytes, and what is
// taken stays inside the device's ranges.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sink_setup.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "sink_setup_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  SinkSetup setup;
  const std::string error = ParseSinkSetup(std::string(reinterpret_cast<const char*>(data), size), &setup);
  if (!error.empty()) {
    for (char c : error) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a raw control byte in the reason");
    return 0;
  }
  Check(setup.filters.size() <= 16, "more than 16 filters");
  Check(setup.resolutionX >= 1 && setup.resolutionX <= 0xFFFF, "resolution outside 1 to 65535");
  Check(setup.resolutionY >= 1 && setup.resolutionY <= 0xFFFF, "resolution outside 1 to 65535");
  Check(setup.faxPaper >= 0 && setup.faxPaper <= 0xFFFF, "fax paper outside 0 to 65535");
  Check(setup.budget >= 0, "a negative budget");
  Check(setup.Set()[3] == 1 || setup.Set()[3] == 4, "a plane set of other bytes a pixel");
  return 0;
}
