// Page pictures of velsink-run from outside: any bytes are a PGM or PAM
// header within the limits, whose rows are then read a band at a time, or
// refused with a reason. No row is handed out beyond the bytes there are.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "netpbm.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "netpbm_image_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1 << 20) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  std::FILE* file = ::fmemopen(bytes.data(), bytes.size(), "rb");
  if (!file) return 0;
  NetpbmReader reader;
  if (!reader.Open(file, "picture").empty()) return 0;
  Check(reader.Width() >= 1 && reader.Width() <= 32000, "width outside 1 to 32000");
  Check(reader.Height() >= 1 && reader.Height() <= 65535, "height outside 1 to 65535");
  Check(reader.Depth() == 1 || reader.Depth() == 4, "depth other than 1 or 4");
  constexpr int32_t kBand = 16;
  std::vector<uint8_t> band(reader.RowBytes() * kBand);
  size_t handed = 0;
  for (int32_t y = 0; y < reader.Height(); y += kBand) {
    const int32_t rows = std::min(kBand, reader.Height() - y);
    if (!reader.ReadRows(rows, band.data())) break;
    handed += reader.RowBytes() * size_t(rows);
  }
  Check(handed <= size, "more samples handed out than the file holds");
  return 0;
}
