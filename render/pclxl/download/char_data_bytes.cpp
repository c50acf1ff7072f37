/*
 * Lays out one character's bytes for DownloadGlyphs: a fixed header, then the outline or bitmap
 * unchanged. Both builders check the sizes before they touch the output. A false answer means the
 * output must not be sent.
 */
#include "pclxl/download/char_data_bytes.h"

#include <limits>

#include "pclxl/download/big_endian_bytes.h"

namespace {

bool FitsInt16(LONG v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

}  // namespace

bool BuildTrueTypeChar(const TrueTypeTableList& list, uint16_t glyph, std::span<const BYTE> data,
                       bool classOne, std::vector<BYTE>* out) {
  // Checked first, so the narrowing below cannot wrap: in class 0, 65531 glyph bytes give 6 +
  // 65531 - 2 = 65535, the largest size.
  if (!TrueTypeCharFits(data.size(), classOne)) return false;
  out->clear();
  const size_t total = (classOne ? kTrueTypeClass1Prefix : kTrueTypeClass0Prefix) + data.size();
  out->push_back(1);
  out->push_back(classOne ? 1 : 0);
  // The size leaves out the two format and class bytes already written.
  PutBigEndian16(*out, uint16_t(total - 2));
  if (classOne) {
    int16_t bearing = 0;
    uint16_t advance = 0;
    if (!ReadHorizontalMetrics(list, glyph, &bearing, &advance)) return false;
    PutBigEndian16(*out, uint16_t(bearing));
    PutBigEndian16(*out, advance);
  }
  PutBigEndian16(*out, glyph);
  out->insert(out->end(), data.begin(), data.end());
  return true;
}

bool BuildBitmapChar(const GLYPHBITS& bits, std::vector<BYTE>* out) {
  const LONG width = bits.sizlBitmap.cx, height = bits.sizlBitmap.cy;
  // The negated y is tested because that is what goes out: -32768 is refused, as 32768 does not
  // fit.
  if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF || !FitsInt16(bits.ptlOrigin.x) ||
      !FitsInt16(-bits.ptlOrigin.y))
    return false;
  // Rows fill whole bytes, so a width of 9 takes 2.
  const size_t row = (size_t(width) + 7) / 8;
  out->clear();
  out->push_back(0);
  out->push_back(0);
  PutBigEndian16(*out, uint16_t(int16_t(bits.ptlOrigin.x)));
  PutBigEndian16(*out, uint16_t(int16_t(-bits.ptlOrigin.y)));
  PutBigEndian16(*out, uint16_t(width));
  PutBigEndian16(*out, uint16_t(height));
  out->insert(out->end(), bits.aj, bits.aj + row * size_t(height));
  return true;
}
