// The PCL XL reader (the tests' and velprint's) on arbitrary jobs. The
// first byte chooses the mode, the framing and whether pages are drawn;
// whatever the bytes, the reader must answer a whole reading or an error,
// with every operation's data inside the input and every page whole.
#include <cstdint>
#include <span>

#include "pclxl/testing/reader/pxl_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  pxl_testing::Options o;
  o.mode = data[0] & 1 ? pxl_testing::Mode::kStrict : pxl_testing::Mode::kFormat;
  o.framed = !(data[0] & 2);
  o.draw = !(data[0] & 4);
  // Small pages keep each input fast; the limit is checked like any other.
  o.max_page_pixels = size_t{1} << 18;
  o.dpi = data[0] & 8 ? 72 : 0;
  const std::span<const uint8_t> job(data + 1, size - 1);
  const pxl_testing::Result r = pxl_testing::ReadPclXl(job, o);
  for (const pxl_testing::Operation& op : r.operations)
    if (op.has_data && (op.data.data() < job.data() || op.data.data() + op.data.size() > job.data() + job.size()))
      __builtin_trap();
  for (const pxl_testing::Page& p : r.pages)
    if (p.width <= 0 || p.height <= 0 || p.pixels.size() != size_t(p.width) * size_t(p.height) ||
        p.pixels.size() > o.max_page_pixels)
      __builtin_trap();
  if (!r.ok() && r.error_offset > job.size()) __builtin_trap();
  return 0;
}
