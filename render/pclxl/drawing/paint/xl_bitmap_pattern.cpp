// Colour pattern brushes: 4- and 8-bit patterns with their palette, 24-bit
// patterns as direct pixels.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/paths/brush.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr BYTE kDirectPixel = 0;
constexpr uint32_t kMaxEntries = 256;

// A result of 0 marks a format that SendPattern refuses, 16 and 32 bits among them.
uint32_t BitsOf(uint32_t format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_24BPP: return 24;
    default: return 0;
  }
}

// The depth code counts bits per palette index or per colour component, so the 24-bit path asks
// for 8 and gets 2.
BYTE DepthOf(uint32_t bits) { return bits == 1 ? 0 : bits == 4 ? 1 : 2; }

// The pattern's rows start directly behind the RealizedBrush structure, in the same block of
// memory.
const uint8_t* PatternBytes(const RealizedBrush* brush) { return reinterpret_cast<const uint8_t*>(brush + 1); }

// The palette as blue, green, red triples (at most 256 entries).
std::vector<uint8_t> PaletteOf(const RealizedBrush* brush) {
  const uint32_t entries = std::min(brush->colourCount, kMaxEntries);
  std::vector<uint8_t> out(size_t{entries} * 3);
  const uint8_t* table = reinterpret_cast<const uint8_t*>(brush) + brush->colourTableOffset;
  // Table entries lie 4 bytes apart and the fourth byte is dropped, so 16 entries become 48 bytes.
  for (uint32_t i = 0; i < entries; ++i) std::memcpy(&out[size_t{i} * 3], table + size_t{i} * 4, 3);
  return out;
}

// Compares each triple with the first one. An empty list or a single colour also gives true, which
// is why the caller rules out an empty palette beforehand.
bool AllEqual(const std::vector<uint8_t>& bgr) {
  for (size_t i = 3; i + 3 <= bgr.size(); i += 3) {
    if (std::memcmp(&bgr[i], &bgr[0], 3) != 0) return false;
  }
  return true;
}

// The state operators report success as 0, while the functions here report it as 1.
int Send(XlDevData* dev, uint8_t target, const XlRasterPattern& p) {
  return (target == kXlTargetPen ? XlSetPenPattern(dev, p) : XlSetBrushPattern(dev, p)) == 0 ? 1 : 0;
}

// Converted colours as the stream takes them: grey bytes as they are, RGB
// with red first.
std::vector<uint8_t> StreamOrder(const std::vector<uint8_t>& converted, int kind, size_t count) {
  // The buffer was sized for three bytes a colour, but grey fills only the first count bytes, so
  // the rest is cut off.
  if (kind == 2) return std::vector<uint8_t>(converted.begin(), converted.begin() + static_cast<long>(count));
  std::vector<uint8_t> out(count * 3);
  for (size_t i = 0; i < count; ++i) {
    out[i * 3] = converted[i * 3 + 2];
    out[i * 3 + 1] = converted[i * 3 + 1];
    out[i * 3 + 2] = converted[i * 3];
  }
  return out;
}

int SendPattern(XlDevData* dev, uint8_t target, const POINTL* origin, const RealizedBrush* brush) {
  const uint32_t bits = BitsOf(brush->format);
  const uint32_t w = brush->width, h = brush->height;
  // Sizes must fit the 16-bit source fields of the raster pattern.
  if (bits == 0 || w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF) return 0;
  // Stored rows are rounded up to 32 bits: 3 pixels of 24 bits are 72 bits, which take 12 bytes, 9
  // of them pixels.
  const size_t stride = (size_t{w} * bits + 31) / 32 * 4;
  XlRasterPattern p;
  p.sourceWidth = static_cast<uint16_t>(w);
  p.sourceHeight = static_cast<uint16_t>(h);
  p.destWidth = PatternDestinationSize(dev, w, true);
  p.destHeight = PatternDestinationSize(dev, h, true);
  if (origin != nullptr) {
    // Only the low 16 bits are kept, read as signed: 65535 becomes -1.
    p.originX = static_cast<int16_t>(static_cast<uint16_t>(origin->x & 0xFFFF));
    p.originY = static_cast<int16_t>(static_cast<uint16_t>(origin->y & 0xFFFF));
  }
  try {
    if (bits == 24) {
      // The stored rows are padded to 4 bytes; the stream gets them packed,
      // row padding 1, so that every row starts where the printer reads it.
      const size_t pixels = size_t{w} * h;
      std::vector<uint8_t> packed(pixels * 3);
      for (uint32_t y = 0; y < h; ++y)
        std::memcpy(&packed[size_t{y} * w * 3], PatternBytes(brush) + y * stride, size_t{w} * 3);
      // A pattern of one colour goes out as a solid colour, with no raster to send.
      if (pixels <= 1 || AllEqual(packed)) return SetSolidColorPenBrush(dev, packed.data(), target, false);
      std::vector<uint8_t> converted(pixels * 3);
      const int kind = ConvertBrushColors(dev, packed.data(), w, h, converted.data(), false);
      if (kind == 0) return 0;
      const std::vector<uint8_t> data = StreamOrder(converted, kind, pixels);
      p.colorSpace = kind == 2 ? kXlGray : kXlRGB;
      p.colorMapping = kDirectPixel;
      p.colorDepth = DepthOf(8);
      p.padding = 1;
      if (data.size() > 0xFFFFFFFFu) return 0;
      p.dataSize = static_cast<uint32_t>(data.size());
      p.data = data.data();
      // p.data points into the local vector, so the pattern has to be sent before this block ends.
      // The palette path below depends on its stream vector in the same way.
      return Send(dev, target, p);
    }
    const std::vector<uint8_t> palette = PaletteOf(brush);
    if (palette.empty()) return 0;
    // Comparing the palette alone is enough: if its entries are all the same, the indices in the
    // pixels make no difference.
    if (AllEqual(palette)) return SetSolidColorPenBrush(dev, palette.data(), target, false);
    const uint32_t entries = static_cast<uint32_t>(palette.size() / 3);
    std::vector<uint8_t> converted(palette.size());
    // The palette is converted as an image one row high, so the pixel indices stay as they are.
    const int kind = ConvertBrushColors(dev, palette.data(), entries, 1, converted.data(), false);
    if (kind == 0) return 0;
    const std::vector<uint8_t> stream = StreamOrder(converted, kind, entries);
    p.colorSpace = kind == 2 ? kXlGray : kXlRGB;
    p.paletteDepth = kXl8Bit;
    p.paletteSize = static_cast<uint32_t>(stream.size());
    p.palette = stream.data();
    p.colorMapping = kXlIndexedPixel;
    p.colorDepth = DepthOf(bits);
    p.padding = 4;
    const uint64_t size = uint64_t{stride} * h;
    if (size > 0xFFFFFFFFu) return 0;
    p.dataSize = static_cast<uint32_t>(size);
    // The rows go out as stored, with their 4-byte padding, which is what padding 4 above
    // announces.
    p.data = PatternBytes(brush);
    return Send(dev, target, p);
  } catch (const std::bad_alloc&) {
    // No memory for the pattern: it is not sent.
    return 0;
  }
}

}  // namespace

int SetBitmapPatternBrush(XlDevData* dev, uint8_t target, const POINTL* origin, const RealizedBrush* brush) {
  if (dev == nullptr || brush == nullptr) return 0;
  // The pen is set first, and if that fails the brush is not tried.
  if (target == kXlTargetBoth)
    return SetBitmapPatternBrush(dev, kXlTargetPen, origin, brush) &&
                   SetBitmapPatternBrush(dev, kXlTargetBrush, origin, brush)
               ? 1
               : 0;
  if (XlSetPaintTxMode(dev, kXlTxOpaque) < 0 || XlSetSourceTxMode(dev, kXlTxOpaque) < 0) return 0;
  return SendPattern(dev, target, origin, brush);
}
