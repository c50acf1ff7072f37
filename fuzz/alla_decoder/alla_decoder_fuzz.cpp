// The alla decoder on arbitrary code streams. The first twelve bytes choose
// the parameter record (and the split into five streams), the rest is code.
// Whatever the bytes, the decoder must hand out whole lines and stop with an
// error or an end, never touching memory outside its buffers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "alla/decoder/core_dec.h"

namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
  static int read(unsigned char* buffer, int n, void* ctx) {
    auto* s = static_cast<Source*>(ctx);
    // Deliver in uneven chunks so the refill paths all get exercised.
    const size_t chunk = 1 + (s->pos * 7 + 3) % 61;
    const size_t k = std::min({static_cast<size_t>(n), chunk, s->size - s->pos});
    if (k) std::memcpy(buffer, s->data + s->pos, k);
    s->pos += k;
    return static_cast<int>(k);
  }
};

struct Sink {
  int32_t expected;
  int32_t lines = 0;
  static int write(unsigned char* buffer, int n, void* ctx) {
    auto* s = static_cast<Sink*>(ctx);
    if (n != s->expected) __builtin_trap();
    volatile uint8_t touch = n ? buffer[n - 1] : 0;  // the whole line must be readable
    (void)touch;
    ++s->lines;
    return n;
  }
};

const int32_t kReferers[][5] = {
    {1, 129, 128, 130, 131}, {240, 1, 129, 128, 130}, {1, 129, 255, 255, 255}, {2, 129, 240, 131, 32},
    {241, 1, 129, 255, 255}, {1, 255, 255, 255, 255}, {131, 130, 8, 5, 1},      {240, 240, 1, 255, 255},
};
const int32_t kBits[] = {1, 2, 4, 8, 16, 24, 32, 24};
const int32_t kMaxRun[] = {0, 1, 3, 255};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  alla::Info info;
  const uint8_t* h = data;
  info.set_image(h[1] % 65, 1 + h[2] % 17, kBits[h[0] & 7]);
  info.set_tag_format((h[0] >> 3) & 3, (h[0] >> 5) & 1);
  if (h[0] & 0x40) info.set_five_streams();
  info.marker_table = h[0] & 0x80 ? 5 : 6;
  info.set_referers(kReferers[h[3] % 8]);
  info.differer = (h[3] >> 4) % 5;
  info.set_differ_types(1 + (h[4] & 3) % 3, 1 + ((h[4] >> 2) & 3) % 3);
  info.run_table = 1 + ((h[4] >> 4) & 1);
  info.error_table = 1 + ((h[4] >> 5) & 3);
  info.set_sampling(1 + (h[5] & 1), 1 + ((h[5] >> 1) & 1));
  info.set_sample_pattern((h[5] >> 2) & 3);
  info.set_colour_conversion((h[5] >> 4) & 3);
  info.max_run = kMaxRun[(h[5] >> 6) & 3];
  info.set_init_values(h[6], h[7]);

  // Streams 1 to 4 take the lengths in bytes 8 to 11, stream 0 the rest.
  const uint8_t* code = data + 12;
  size_t left = size - 12;
  Source sources[5];
  size_t lengths[5] = {0, 0, 0, 0, 0};
  if (info.five_streams) {
    for (int k = 1; k < 5; ++k) {
      lengths[k] = std::min<size_t>(h[7 + k], left);
      left -= lengths[k];
    }
  }
  lengths[0] = left;
  size_t at = 0;
  for (int k = 0; k < 5; ++k) {
    sources[k] = Source{code + at, lengths[k], 0};
    at += lengths[k];
  }
  void* in_data[5] = {&sources[0], &sources[1], &sources[2], &sources[3], &sources[4]};
  Sink sink{info.compute_pixel_bytes_per_line()};
  void* out_data[5] = {&sink, &sink, &sink, &sink, &sink};
  info.set_stream_callbacks(Source::read, in_data, Sink::write, out_data);
  alla::ErrorRecord error;
  info.set_error_record(&error);

  alla::CoreDec dec(info);
  if (!dec.usable()) return 0;
  for (int32_t y = 0; y < info.height; ++y)
    if (dec.decode_line() < 0) break;
  const int32_t ahead = dec.terminate();
  if (ahead >= 0) {
    std::vector<uint8_t> rest(size);
    if (dec.copy_read_ahead(rest.data()) != ahead) __builtin_trap();
  }
  return 0;
}
