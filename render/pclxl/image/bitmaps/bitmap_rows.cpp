/*
 * Turns part of a source surface into the rows a PCL XL image carries, and works out the sizes and
 * axis tables for sending it smaller. ExtractImageRows cuts the rows out, reduces 24-bit ones when
 * an active record asks for it, and mirrors last, so that mirroring works on the final size.
 * ComputeDownsampledSize and BuildResampleAxisTable share one reduction limit, so a size capped by
 * the first is not refused by the second for its ratio. Exchanging red and blue is a separate step
 * that ExtractImageRows does not take.
 */
#include "pclxl/image/bitmaps/bitmap_rows.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pclxl/image/bitmaps/downsample.h"

namespace {

constexpr uint32_t kLargestReduction = 14;

constexpr std::array<uint8_t, 256> MakeBitReversal() {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned r = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (v & (1u << bit)) r |= 0x80u >> bit;
    table[v] = static_cast<uint8_t>(r);
  }
  return table;
}
// Built at compile time: no lock guards its first use.
constexpr std::array<uint8_t, 256> kBitReversal = MakeBitReversal();

// Moves the row left by `shift` bits (1-7), zero bits entering at the end.
void ShiftLeft(uint8_t* row, uint32_t rowBytes, unsigned shift) {
  // Runs front to back, so row[i + 1] still holds its old bits when row[i] takes the top ones.
  for (uint32_t i = 0; i < rowBytes; ++i) {
    const unsigned next = i + 1 < rowBytes ? row[i + 1] : 0u;
    row[i] = static_cast<uint8_t>(row[i] << shift | next >> (8 - shift));
  }
}

uint32_t MaxRatio(uint64_t value, uint32_t source) {
  uint64_t v = value == 0 ? 1 : value;
  // Going one past the truncated quotient keeps the ratio under the cap: 6000 / 14 + 1 = 429,
  // where 428 would still be above 14 : 1.
  if (source > kLargestReduction * v) v = source / kLargestReduction + 1;
  return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX));
}

}  // namespace

void MirrorImageRow(uint8_t* row, uint32_t width, uint32_t rowBytes, int bitsPerPixel) {
  if (row == nullptr || width == 0) return;
  switch (bitsPerPixel) {
    case 1:
      // Reversing the bits of each byte and then the bytes brings the unused end bits to the
      // front, and the shift drops them: width 10 in 2 bytes leaves 6. A rowBytes that counted
      // padding bytes would bring those to the front too, and the shift would not remove them.
      for (uint32_t i = 0; i < rowBytes; ++i) row[i] = kBitReversal[row[i]];
      std::reverse(row, row + rowBytes);
      if (const unsigned unused = (8 - width % 8) % 8; unused != 0) ShiftLeft(row, rowBytes, unused);
      break;
    case 4:
      for (uint32_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] << 4 | row[i] >> 4);
      std::reverse(row, row + rowBytes);
      if (width % 2 != 0) ShiftLeft(row, rowBytes, 4);
      break;
    case 8: std::reverse(row, row + std::min(width, rowBytes)); break;
    case 24:
      for (uint32_t i = 0, j = width - 1; i < j; ++i, --j)
        for (int k = 0; k < 3; ++k) std::swap(row[3 * i + k], row[3 * j + k]);
      break;
    default: break;
  }
}

void SwapRedBlue(uint8_t* pixels, uint32_t pixelsPerRow, uint32_t rows) {
  if (pixels == nullptr) return;
  const uint64_t count = uint64_t{pixelsPerRow} * rows;
  for (uint64_t i = 0; i < count; ++i) std::swap(pixels[3 * i], pixels[3 * i + 2]);
}

bool ExtractImageRows(SURFOBJ* source, SIZEL size, POINTL origin, XLATEOBJ* translation, bool oneBit, int mirror,
                      RowBlock* rows, DownsampleRecord* downsample) {
  if (source == nullptr || rows == nullptr || size.cx <= 0 || size.cy <= 0) return false;
  if (!ExtractSourceRows(source, size.cx, size.cy, origin, translation, oneBit ? RowMode::kMask : RowMode::kColour,
                         rows))
    return false;
  const int sourceBits = BitsPerPixelFromFormat(source->iBitmapFormat);
  const int bits = oneBit ? 1 : sourceBits > 8 ? 24 : sourceBits;
  if (downsample != nullptr && downsample->active && downsample->resampler && bits == 24) {
    Resampler* r = downsample->resampler.get();
    // The last entry of each table names the furthest pixel or row read, so this keeps the
    // reduction within the rows just extracted.
    if (r->bytesPerPixel != 3 || r->across.back().last >= size.cx || r->down.back().last >= size.cy) return false;
    RowBlock reduced;
    if (!reduced.Allocate(size_t{r->outputWidth} * 3, r->outputHeight)) return false;
    uint32_t done = 0;
    // The resampler's row counters move on here and are not set back, so a record serves one
    // extraction.
    for (LONG y = 0; y < size.cy && done < r->outputHeight; ++y)
      if (ResampleRow(r, rows->data() + size_t(y) * rows->rowBytes()) != 0)
        std::memcpy(reduced.data() + size_t{done++} * reduced.rowBytes(), r->row.data(), reduced.rowBytes());
    *rows = std::move(reduced);
    // The mirroring below must count the reduced rows and pixels, not those of the source.
    size = SIZEL{static_cast<LONG>(r->outputWidth), static_cast<LONG>(r->outputHeight)};
  }
  const size_t rowBytes = rows->rowBytes();
  const auto height = static_cast<size_t>(size.cy);
  if (mirror & kMirrorY) {
    std::vector<uint8_t> swap(rowBytes);
    for (size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      uint8_t* a = rows->data() + top * rowBytes;
      uint8_t* b = rows->data() + bottom * rowBytes;
      std::memcpy(swap.data(), a, rowBytes);
      std::memcpy(a, b, rowBytes);
      std::memcpy(b, swap.data(), rowBytes);
    }
  }
  if (mirror & kMirrorX)
    for (size_t y = 0; y < height; ++y)
      MirrorImageRow(rows->data() + y * rowBytes, static_cast<uint32_t>(size.cx), static_cast<uint32_t>(rowBytes),
                     bits);
  return true;
}

bool ComputeDownsampledSize(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t destWidth, uint32_t destHeight,
                            uint32_t target, uint32_t resolutionX, uint32_t resolutionY, uint32_t* outWidth,
                            uint32_t* outHeight) {
  if (outWidth == nullptr || outHeight == nullptr) return false;
  *outWidth = sourceWidth;
  *outHeight = sourceHeight;
  if (resolutionX == 0 || resolutionY == 0) return false;
  const uint64_t wantX = uint64_t{destWidth} * target / resolutionX;
  const uint64_t wantY = uint64_t{destHeight} * target / resolutionY;
  *outWidth = std::min(sourceWidth, MaxRatio(wantX, sourceWidth));
  *outHeight = std::min(sourceHeight, MaxRatio(wantY, sourceHeight));
  return *outWidth < sourceWidth || *outHeight < sourceHeight;
}

std::vector<ResampleAxisEntry> BuildResampleAxisTable(uint32_t sourceCount, uint32_t outputCount) {
  // The quotient is truncated, so 29 onto 2 passes and 30 onto 2 does not. Pixel numbers are
  // stored as int16_t, hence the limit of 0x7FFF.
  if (outputCount == 0 || outputCount > sourceCount || sourceCount / outputCount > kLargestReduction ||
      sourceCount > 0x7FFF)
    return {};
  const uint64_t a = sourceCount, n = outputCount;
  const auto firstOf = [&](uint64_t i) { return static_cast<int16_t>(i * a / n); };
  const auto weightOf = [&](uint64_t i) { return static_cast<int16_t>(256 - (i * a % n) * 256 / n); };
  std::vector<ResampleAxisEntry> table(outputCount);
  // Output pixel i spans i * a / n to (i + 1) * a / n. For 5 onto 2 the border is at 2.5: entry 0
  // is pixels 0 to 2 with weights 256 and 128, entry 1 pixels 2 to 4 with 128 and 256. The two
  // weights of a shared pixel add up to 256.
  for (uint64_t i = 0; i < n; ++i) {
    ResampleAxisEntry& e = table[i];
    e.first = firstOf(i);
    e.firstWeight = weightOf(i);
    if (i + 1 == n) {
      e.last = static_cast<int16_t>(a - 1);
      e.lastWeight = 256;
    } else if (weightOf(i + 1) == 256) {
      e.last = static_cast<int16_t>(firstOf(i + 1) - 1);
      e.lastWeight = 256;
    } else {
      e.last = firstOf(i + 1);
      e.lastWeight = static_cast<int16_t>(256 - weightOf(i + 1));
    }
  }
  return table;
}
