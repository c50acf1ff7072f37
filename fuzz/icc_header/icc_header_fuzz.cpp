// A colour-profile file the user picks: any bytes give one of the header
// rule's codes, and only a header with the accepted class, colour space,
// connection space and signature passes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "icc_profile_check.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool At(const uint8_t* data, size_t offset, const char* signature) {
  return std::memcmp(data + offset, signature, 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int code = Qvpf::CheckIccHeader(data, size);
  Check(code == Qvpf::kIccValidAcsp || code == Qvpf::kIccValidNicc || code == Qvpf::kIccTooShort ||
        code == Qvpf::kIccBadSignature || code == Qvpf::kIccNotRgbDevice || code == Qvpf::kIccBadConnectionSpace);
  if (size < 132) {
    Check(code == Qvpf::kIccTooShort);
    return 0;
  }
  if (code > 0) {
    Check(At(data, 16, "RGB ") && (At(data, 20, "XYZ ") || At(data, 20, "Lab ")) &&
          (At(data, 12, "mntr") || At(data, 12, "scnr")));
    Check(code == (At(data, 36, "acsp") ? Qvpf::kIccValidAcsp : Qvpf::kIccValidNicc));
  }
  return 0;
}
