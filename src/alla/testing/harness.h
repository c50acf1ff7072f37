// Test helpers: run images through the encoder and code streams through the
// decoder with in-memory callbacks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "alla/decoder/core_dec.h"
#include "alla/encoder/core_enc.h"

namespace alla::testing {

using Bytes = std::vector<uint8_t>;

// Image lines handed to the encoder one by one.
struct LineSource {
  // Borrowed, so the image must outlive the reads.
  const Bytes* image = nullptr;
  int32_t line_bytes = 0;
  size_t next = 0;
  static int read(unsigned char* buffer, int bytes, void* data) {
    auto* s = static_cast<LineSource*>(data);
    // A request must be for exactly one line, and a whole line must be left: with 12-byte lines
    // and 36 bytes, the read at next = 2 passes and the one at next = 3 returns -1.
    if (bytes != s->line_bytes || (s->next + 1) * static_cast<size_t>(bytes) > s->image->size()) return -1;
    if (bytes) std::memcpy(buffer, s->image->data() + s->next * bytes, static_cast<size_t>(bytes));
    ++s->next;
    return bytes;
  }
};

// Bytes collected from a callback_out.
struct Collector {
  Bytes bytes;
  static int write(unsigned char* buffer, int n, void* data) {
    auto* c = static_cast<Collector*>(data);
    c->bytes.insert(c->bytes.end(), buffer, buffer + n);
    return n;
  }
};

// Code bytes handed to the decoder in chunks of at most `chunk`.
struct ByteSource {
  Bytes bytes;
  size_t pos = 0;
  int chunk = 1 << 30;
  static int read(unsigned char* buffer, int n, void* data) {
    auto* s = static_cast<ByteSource*>(data);
    // Short reads are normal; the result is 0 once the stream is used up.
    const size_t k = std::min({static_cast<size_t>(n), static_cast<size_t>(s->chunk), s->bytes.size() - s->pos});
    if (k) std::memcpy(buffer, s->bytes.data() + s->pos, k);
    s->pos += k;
    return static_cast<int>(k);
  }
};

struct Encoded {
  Bytes streams[5];
  int32_t total = 0;
  ErrorRecord error;
};

// Encodes `lines` lines of the image (whole input lines of pixel bytes).
inline Encoded encode(Info info, const Bytes& image, int32_t lines, int32_t line_bytes) {
  Encoded out;
  LineSource source{&image, line_bytes, 0};
  Collector sinks[5];
  void* out_data[5] = {&sinks[0], &sinks[1], &sinks[2], &sinks[3], &sinks[4]};
  // All five entries share one source and so one line position, while each code stream has its own
  // sink.
  void* in_data[5] = {&source, &source, &source, &source, &source};
  info.set_stream_callbacks(LineSource::read, in_data, Collector::write, out_data);
  info.set_error_record(&out.error);
  CoreEnc enc(info);
  // The constructor can only report failure through the record; streams stay empty and total 0.
  if (out.error.failed()) return out;
  for (int32_t y = 0; y < lines && !out.error.failed(); ++y) enc.encode_line(-1, nullptr);
  out.total = enc.terminate(kMarkerEoi, false);
  // Copied after terminate, which may still write the last bytes.
  for (int k = 0; k < 5; ++k) out.streams[k] = sinks[k].bytes;
  return out;
}

struct Decoded {
  Bytes image;
  int32_t terminated = 0;
  ErrorRecord error;
};

inline Decoded decode(Info info, const Bytes (&streams)[5], int32_t lines, int chunk = 1 << 30) {
  Decoded out;
  ByteSource sources[5];
  for (int k = 0; k < 5; ++k) {
    sources[k].bytes = streams[k];
    sources[k].chunk = chunk;
  }
  Collector sink;
  void* in_data[5] = {&sources[0], &sources[1], &sources[2], &sources[3], &sources[4]};
  // One sink for all five, so decoded lines append in order to a single image.
  void* out_data[5] = {&sink, &sink, &sink, &sink, &sink};
  info.set_stream_callbacks(ByteSource::read, in_data, Collector::write, out_data);
  info.set_error_record(&out.error);
  CoreDec dec(info);
  if (out.error.failed()) return out;
  for (int32_t y = 0; y < lines; ++y)
    if (dec.decode_line() < 0) break;
  // Runs even after a failed line, and the lines decoded so far are kept.
  out.terminated = dec.terminate();
  out.image = sink.bytes;
  return out;
}

inline Decoded decode_one(Info info, const Bytes& stream, int32_t lines, int chunk = 1 << 30) {
  Bytes streams[5] = {stream, {}, {}, {}, {}};
  return decode(info, streams, lines, chunk);
}

// A most-significant-bit-first bit writer for hand-assembled streams.
class BitWriter {
 public:
  BitWriter& bits(const std::string& text) {
    // Other characters are skipped, so spaces may group the bits: "01 1" writes three.
    for (char c : text)
      if (c == '0' || c == '1') push(c == '1');
    return *this;
  }
  BitWriter& value(uint32_t v, int n) {
    // Highest of the n bits first: value(5, 4) writes 0101.
    for (int i = n - 1; i >= 0; --i) push((v >> i) & 1);
    return *this;
  }
  BitWriter& align() {
    while (count_ % 8) push(true);
    return *this;
  }
  Bytes bytes() {
    Bytes b = bytes_;
    // Pads with ones as align does, but in the copy, so writing can go on afterwards. After 5 bits
    // the mask is 7, filling the low three.
    if (count_ % 8) b.back() |= static_cast<uint8_t>((1u << (8 - count_ % 8)) - 1);
    return b;
  }

 private:
  void push(bool bit) {
    // Each new byte starts at zero, so only set bits need storing: the fourth bit of a byte is
    // 0x80 >> 3 = 0x10.
    if (count_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
    ++count_;
  }
  Bytes bytes_;
  size_t count_ = 0;
};

}  // namespace alla::testing
