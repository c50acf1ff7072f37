#pragma once
// A decoder of the ALLA2 bitstream, written from the stream's description
// only (its code tables, bit order, item meanings and stream arrangements),
// not from the encoder, so that it can check the encoder: every encoded
// image must decode back to its input. It refuses malformed input with a
// message and never reads outside the spans it is given.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "decoded_image.h"

namespace es2_testing {

// The variant and geometry that an image was coded with.
struct Alla2Format {
  int32_t width = 0;   // line units per line (pixels, or bytes of a 1-bit line)
  int32_t height = 0;  // lines
  // The variant's format: colour model (0, 1 one byte a pixel; 2, 3 three
  // components in a 4-byte pixel; 4 CMYK) and, for models 2 and 3, the
  // layout code (1: the components are bytes 1, 2, 3; 2: bytes 0, 1, 2).
  int32_t colour_model = 1;
  int32_t layout_code = 1;
  // Low and high byte of the variant's tag word.
  int32_t tag_bits = 0;
  int32_t tag_flags = 0;
  // Output layout value 0 (1 pixel-interleaved, 4 plane-interleaved,
  // 5 symbol-separated) and value 1, the same-line distance N of predictor 4.
  int32_t stream_count = 1;
  int32_t same_line_distance = 1;
  // The device layer's tables: the value of each 2-bit tag, and the tag of
  // each pixel value (only its entry at the background value is read).
  std::array<uint8_t, 16> tag_values{0, 0, 255, 0};
  std::array<uint8_t, 256> value_tags = DefaultValueTags();

  static constexpr std::array<uint8_t, 256> DefaultValueTags() {
    std::array<uint8_t, 256> t{};
    t[255] = 2;
    return t;
  }
};

// The background byte (every byte of the background pixel): 0 for one-byte
// formats; for four-byte formats 255 with one or five streams, 0 with four.
// -1 for a format that no encoder codes.
int32_t Alla2Background(const Alla2Format& format);

// Number of streams the arrangement fills for this format (1, 2, 4 or 5),
// or 0 when the arrangement has no coder for the format.
int32_t Alla2ActiveStreams(const Alla2Format& format);

// One decoded item, for tests of the coder on its own.
struct Alla2Item {
  enum Kind { kRun, kLiteral, kSwitch, kEnd } kind = kEnd;
  int32_t run_code = 0;   // kRun: the coded run code 0 to 4
  int32_t place = 0;      // kRun: the predictor's place in the move-to-front list
  int32_t predictor = 0;  // kRun: the predictor (0 left, 1 above, 2 above-left, 3 above-right, 4 far)
  int32_t length = 0;     // kRun
  std::vector<int32_t> differences;  // kLiteral: each coded component difference, -128 to 127
  int32_t tag_difference = -1;       // kLiteral: the coded tag difference, -1 when no tag is coded
};

// Decodes the streams of one image (without formatter headers). `streams`
// holds Alla2ActiveStreams(format) spans, or more when the extra ones are
// empty. Every item is appended to `trace` when it is given. Strict: the
// end code must follow the last pixel, every stream must end there (its
// last byte filled with 1 bits, nothing after it), and the four streams of
// a plane-interleaved CMYK image must carry the same symbols, lengths and
// tag codes.
Decoded DecodeAlla2(StreamSpans streams, const Alla2Format& format, std::vector<Alla2Item>* trace = nullptr);

// The 16-byte image header of the ALLA2 page formatter.
struct Alla2Header {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pixel_bits = 0;
  std::string error;  // empty when the bytes are a header
};
Alla2Header ParseAlla2Header(std::span<const uint8_t> bytes);

// Decodes the streams of one image as the ALLA2 page formatter leaves them:
// each stream that gets a header must start with exactly the header of this
// format and geometry; the rest is decoded with DecodeAlla2.
Decoded DecodeAlla2Page(StreamSpans streams, const Alla2Format& format, std::vector<Alla2Item>* trace = nullptr);

}  // namespace es2_testing
