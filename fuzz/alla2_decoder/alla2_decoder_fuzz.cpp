// The ALLA2 test decoder on arbitrary streams. The first nine bytes choose
// the format and geometry and split the rest into the streams. Whatever the
// bytes, the decoder must answer whole lines or an error, never touching
// memory outside the spans it is given.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "EdgeSink2/testing/alla2_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const uint8_t* h = data;
  es2_testing::Alla2Format f;
  static constexpr int32_t kCounts[] = {1, 4, 5, 1};
  f.colour_model = (h[0] & 7) % 5;
  f.stream_count = kCounts[(h[0] >> 3) & 3];
  f.layout_code = 1 + ((h[0] >> 5) & 1);
  const bool page = h[0] & 0x40;
  const bool trace_items = h[0] & 0x80;
  f.tag_bits = f.colour_model == 2 || f.colour_model == 3 ? h[1] % 9 : (h[1] & 3) == 1 ? 0 : h[1] & 3;
  f.tag_flags = (h[1] >> 4) & 1;
  f.same_line_distance = 1 + h[2] % 32;
  f.width = 1 + h[3] % 64;
  f.height = h[4] % 17;

  // Streams 1 to 4 take the lengths in bytes 5 to 8, stream 0 the rest.
  std::span<const uint8_t> rest(data + 9, size - 9);
  std::span<const uint8_t> streams[5];
  for (int k = 1; k < 5; ++k) {
    const size_t n = std::min<size_t>(h[4 + k], rest.size());
    streams[k] = rest.first(n);
    rest = rest.subspan(n);
  }
  streams[0] = rest;
  std::vector<std::span<const uint8_t>> set = {streams[0], streams[1], streams[2], streams[3], streams[4]};

  std::vector<es2_testing::Alla2Item> trace;
  const es2_testing::Decoded d = page ? DecodeAlla2Page(set, f, trace_items ? &trace : nullptr)
                                      : DecodeAlla2(set, f, trace_items ? &trace : nullptr);
  if (d.ok()) {
    const size_t pixels = size_t(f.width) * size_t(f.height);
    if (d.image.pixels.size() != pixels * size_t(d.image.pixel_bytes)) __builtin_trap();
    if (!d.image.tags.empty() && d.image.tags.size() != pixels) __builtin_trap();
  }
  return 0;
}
