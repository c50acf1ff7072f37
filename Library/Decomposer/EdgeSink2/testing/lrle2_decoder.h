#pragma once
// A decoder of the LRLE2 stream, written from the stream's description only
// (the operation bytes, the symbol kinds and their reference pixels, the
// stream layouts), not from the encoder, so that it can check the encoder:
// every encoded image must decode back to its input. It refuses malformed
// input with a message and never reads outside the spans it is given.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decoded_image.h"

namespace es2_testing {

// The variant and geometry that an image was coded with.
struct Lrle2Format {
  int32_t width = 0;   // pixels per line
  int32_t height = 0;  // lines
  // The variant's format: colour model (0, 1 one byte a pixel; 2, 3 three
  // bytes of a 4-byte pixel; 4 CMYK) and, for models 2 and 3, the layout
  // code (1: bytes 1, 2, 3 are carried; 2: bytes 0, 1, 2).
  int32_t colour_model = 1;
  int32_t layout_code = 1;
  // Output layout value 0 (1 pixel interleave, 4 plane interleave,
  // 5 symbol separation) and value 1, the far distance D of kind 4.
  int32_t stream_count = 1;
  int32_t far_distance = 1;
};

// The background byte: 0 for one-byte pixels; for four-byte pixels 255 with
// one or five streams, 0 with four. -1 for a format no writer serves.
int32_t Lrle2Background(const Lrle2Format& format);

// Number of streams the layout fills for this format (1, 2, 4 or 5), or 0
// when no writer serves the format.
int32_t Lrle2ActiveStreams(const Lrle2Format& format);

// One decoded operation, for tests of the op writers on their own.
struct Lrle2Op {
  enum Kind { kRun, kPair, kRepeatThenValue, kValueThenRepeat } kind = kRun;
  int32_t first_kind = 0, first_count = 0;    // kRun, kPair
  int32_t second_kind = 0, second_count = 0;  // kPair
  int32_t group = 0, total = 0;               // patterns: c or d, total pixels
  int32_t values = 0;                         // literal values the operation carries
};

// Decodes the streams of one image (without formatter headers). `streams`
// holds Lrle2ActiveStreams(format) spans, or more when the extra ones are
// empty. Every operation is appended to `trace` when it is given. Strict:
// every stream must end with the last line, and the four streams of a
// plane-interleaved CMYK image must carry the same operation bytes.
Decoded DecodeLrle2(StreamSpans streams, const Lrle2Format& format, std::vector<Lrle2Op>* trace = nullptr);

// The 16-byte image header of the LRLE2 page formatter.
struct Lrle2Header {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pixel_bytes = 0;
  std::string error;  // empty when the bytes are a header
};
Lrle2Header ParseLrle2Header(std::span<const uint8_t> bytes);

// Decodes the streams of one image as the LRLE2 page formatter leaves them:
// each stream that gets a header must start with exactly the header of this
// format and geometry; the rest is decoded with DecodeLrle2.
Decoded DecodeLrle2Page(StreamSpans streams, const Lrle2Format& format, std::vector<Lrle2Op>* trace = nullptr);

}  // namespace es2_testing
