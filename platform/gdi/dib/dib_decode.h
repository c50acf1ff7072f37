#pragma once
// Device-independent bitmaps as callers and files describe them (any info
// header length, 1 to 32 bits, BI_RGB, BI_BITFIELDS, BI_RLE8, BI_RLE4,
// bottom-up or top-down rows) turned into the forms GDI here draws.
#include <cstdint>
#include <span>
#include <vector>

#include "gdi/gdi_state.h"
#include "velwin/export.h"

namespace velwin::gdi {

// The bytes before the pixels: the header, BI_BITFIELDS masks that follow
// a 40-byte header, and the colour table.
struct DibLayout {
  BITMAPINFOHEADER header{};  // as described, biSize the header's own length
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue of 16- and 32-bit pictures
  uint32_t colors = 0;            // colour table entries
  uint64_t tableAt = 0;           // where the table starts
  uint64_t infoSize = 0;          // header, masks and table
  uint64_t stride = 0;            // of the uncompressed rows
  int32_t Rows() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
  bool Compressed() const { return header.biCompression == 1 || header.biCompression == 2; }
};

// Reads and checks a header: lengths 40, 52, 56, 108 or 124; one plane;
// width 1 to 32768, height of 1 to 32768 rows either way (compressed ones
// bottom-up only, of at most 2^25 pixels); 1, 4, 8, 16, 24 or 32 bits;
// BI_RLE8 with 8 bits, BI_RLE4 with 4, BI_BITFIELDS with 16 or 32 and
// masks that are each one run of bits, inside the pixel and apart; a colour
// table of at most the 2^bits entries the pixels can name (256 beside 16 to
// 32 bits). info holds at least what the header says comes before the
// pixels. False on any other.
VELWIN_EXPORT bool ReadDibLayout(std::span<const uint8_t> info, DibLayout* out);

// A caller's structure (as long as its header says) read and checked as
// ReadDibLayout does.
bool ReadCallerLayout(const BITMAPINFO* info, DibLayout* out);

// A channel of a bit-field pixel widened to 8 bits (the top bits repeated
// into the low ones, as GDI widens 5 and 6 bits), and back.
uint8_t MaskChannel(uint32_t px, uint32_t mask);
uint32_t MaskValue(uint8_t channel, uint32_t mask);

// The picture of pixels laid out as described: 1, 4, 8 and 24 bits kept,
// run-length coded rows expanded to 8 or 4 bits (pixels that runs skip take
// entry 0), 16 bits and bit fields turned into 32-bit BI_RGB (0 in the
// fourth byte), the rows kept in their order. The uncompressed rows must
// all be in bits; the runs must stay inside the picture (a row's padding
// to 32 bits counts, its pixels dropped) and end with the end-of-bitmap
// mark. False on any other.
VELWIN_EXPORT bool DecodeDibPixels(const DibLayout& layout, std::span<const uint8_t> info,
                                   std::span<const uint8_t> bits, Dib* out);

// A caller's picture (CreateDIBSection aside, the calls that take a
// BITMAPINFO and its bits): the structure as long as its header says, the
// rows the header states or, run-length coded, biSizeImage bytes (which
// must be given). rows_given: the bits hold only that many of the
// uncompressed rows, which make the picture. False on anything
// DecodeDibPixels refuses.
bool DecodeCallerDib(const BITMAPINFO* info, const void* bits, Dib* out, uint32_t rows_given = 0);

// A header the drawing calls read as it is: 40 bytes, BI_RGB, 1, 4, 8, 24
// or 32 bits. Others are decoded first.
bool PlainDib(const BITMAPINFOHEADER& header);
// A BITMAPINFO (40-byte header and colour table) for a decoded picture.
std::vector<uint8_t> PlainInfo(const Dib& dib);

}  // namespace velwin::gdi
