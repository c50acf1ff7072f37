// The direct-image escape: a JPEG or PNG image passed whole, its header on
// the first call and its data in chunks.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "module/colour/compression/image_compression.h"
#include "module/drawing/drawing_colours.h"
#include "module/drawing/images/escape_image_record.h"
#include "module/drawing/images/image_output.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/graphics/page_composer.h"
#include "module/placement/page_matrix.h"

namespace {

// -5 answers a record whose parts do not fit or whose sizes disagree; -1 answers a missing device,
// an unsupported format, a bad chunk or a composer call that reports failure.
constexpr int kEscapeInconsistent = -5;
constexpr int kEscapeFailed = -1;
constexpr uint32_t kBiJpeg = kEscapeBiJpeg;
constexpr uint32_t kBiPng = kEscapeBiPng;
constexpr uint8_t kCompressionJpeg = 4;
constexpr uint8_t kCompressionPng = 8;

constexpr uint32_t kBitmapHeaderSize = kEscapeBitmapHeaderSize;
constexpr uint32_t kRgbQuadSize = 4;

struct EscapeImage {
  const uint8_t* record;
  const uint8_t* info;
  const uint8_t* bitmapHeader;
  const uint8_t* clip;  // or null
};

}  // namespace

// Quarter turns put the scales off the diagonal, and width and height serve only as the
// translation: 90 degrees at scale 0.1 with height 2 gives {0, -0.1, 0.1, 0, 0, 2}. An angle not
// listed counts as unturned, so the caller has to refuse other angles first.
std::array<float, 6> SetEscapeImageMatrix(int rotation, float sx, float sy, float width, float height) {
  switch (rotation) {
    case 90: return {0, -sy, sx, 0, 0, height};
    case 180: return {-sx, 0, 0, -sy, width, height};
    case 270: return {0, sy, -sx, 0, width, 0};
    default: return {sx, 0, 0, sy, 0, 0};
  }
}

// The image header of the first call; false for a bit count or palette
// the library cannot take.
bool BuildEscapeImageHeader(const EscapeInput& input, const EscapeImage& image, ComposerImageHeader* header,
                            std::vector<uint8_t>* palette) {
  const uint8_t* info = image.info;
  const uint8_t* bih = image.bitmapHeader;
  *header = ComposerImageHeader{};
  header->x = EscapeShort(info + 4);
  header->y = EscapeShort(info + 6);
  const uint16_t destWidth = EscapeWord(info + 8), destHeight = EscapeWord(info + 10);
  header->width = EscapeWord(info + 16);
  header->height = EscapeWord(info + 18);
  header->maskKind = 1;
  header->imageKind = 2;
  header->imageFlag = 1;
  header->bitsPerComponent = 8;
  header->paletteBits = 0;
  const uint32_t compression = EscapeLong(bih + 16);
  if (compression == kBiJpeg) {
    header->compression = kCompressionJpeg;
    header->colourFormat = kFormatJpeg;
  } else {
    header->compression = kCompressionPng;
    const uint16_t bitCount = EscapeWord(bih + 14);
    if (bitCount == 24) {
      header->colourFormat = kFormatRgb;
    } else if (bitCount == 8) {
      header->colourFormat = kFormatIndexed;
      header->paletteBits = 8;
      const uint32_t used = EscapeLong(bih + 32);
      // A count of 0, or of 256 and more, means the full table: 2 stays 2, while 0 and 300 become
      // 256.
      const uint32_t entries = used > 0 && used < 256 ? used : 256;
      const uint32_t bihSize = kBitmapHeaderSize;
      const uint32_t paletteOffset = static_cast<uint32_t>(bih - input.data()) + bihSize;
      // The record reader locates the bitmap header but not the palette behind it, so the
      // palette's range is checked here.
      if (!input.Fits(paletteOffset, uint64_t{entries} * kRgbQuadSize)) return false;
      const uint8_t* quads = input.data() + paletteOffset;
      palette->clear();
      // Drops the fourth byte of each quad, so 256 entries shrink from 1024 bytes to 768.
      for (uint32_t i = 0; i < entries; ++i) palette->insert(palette->end(), quads + 4 * i, quads + 4 * i + 3);
      header->paletteCount = static_cast<uint16_t>(entries);
      header->paletteLength = static_cast<uint16_t>(palette->size());
      // Points into the caller's vector, which must stay alive and unchanged until
      // ComposerDrawImage has taken the header.
      header->palette = palette->data();
    } else {
      return false;
    }
  }
  // Image pixels per destination unit: 4 over 40 gives 0.1. If either destination side is 0, both
  // scales fall back to 1, which avoids dividing by zero.
  const float sx = destWidth != 0 && destHeight != 0 ? static_cast<float>(header->width) / destWidth : 1.0f;
  const float sy = destWidth != 0 && destHeight != 0 ? static_cast<float>(header->height) / destHeight : 1.0f;
  header->dataLength = EscapeLong(image.record + 8);
  const uint16_t rotation = EscapeWord(image.record + 22);
  header->matrix = SetEscapeImageMatrix(rotation, sx, sy, header->width, header->height);
  // The library turns an image about the corner of its first pixel and
  // takes no translation from the matrix: that corner moves so that the
  // turned picture fills the destination, as the translation means.
  const float across = header->width / sx, down = header->height / sy;
  // For the scales above, across and down are the destination size again: 4 / 0.1 = 40 and 2 / 0.1
  // = 20. From (100, 200) the corner goes to (100, 240) at 90, (140, 220) at 180 and (120, 200) at
  // 270 degrees.
  switch (rotation) {
    case 90: header->y += across; break;
    case 180:
      header->x += across;
      header->y += down;
      break;
    case 270: header->x += down; break;
    default: break;
  }
  return true;
}

int DrawEscapeImage(DEVDATA* devdata, const uint8_t* data, uint32_t inputSize) {
  if (devdata == nullptr || data == nullptr || devdata->output.composer == nullptr) return kEscapeFailed;
  const EscapeInput input(data, inputSize);
  EscapeImageRecord record;
  // Continuation calls pass the same checks as the first, so they too must carry the whole record
  // and not just data.
  if (ReadEscapeImageRecord(input, &record) != 0) return kEscapeInconsistent;
  EscapeImage image{record.header, record.info, record.bitmapHeader, record.clip};
  const uint16_t rotation = record.rotation;
  // The source must be the whole bitmap from its origin. The heights compare as signed integers,
  // so a negative bitmap height cannot equal the unsigned 16-bit source height and is refused.
  if (record.sourceX != 0 || record.sourceY != 0 || record.bitmapWidth != record.sourceWidth ||
      record.bitmapHeight != record.sourceHeight ||
      (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270))
    return kEscapeInconsistent;
  if (record.compression != kBiJpeg && record.compression != kBiPng) return kEscapeFailed;

  // The chunk must lie within what arrived; one over the limit cancels the
  // image rather than leaving its data out of step.
  const uint32_t chunkLength = record.chunkLength;
  const uint32_t chunkOffset = record.chunkOffset;
  PageComposer* composer = devdata->output.composer.get();
  const bool first = record.first;
  if (chunkLength > kEscapeImageChunkLimit || !record.chunkFits) {
    // A first call has not sent its header yet, so it has nothing of its own to cancel.
    if (!first) ComposerCancelImage(composer);
    return kEscapeFailed;
  }

  if (first) {
    // A rectangle clip through the clip set-up; its result is not looked at.
    CLIPOBJ rectangle{};
    rectangle.iDComplexity = DC_RECT;
    if (image.clip != nullptr) {
      const uint8_t* c = image.clip;
      rectangle.rclBounds = {EscapeShort(c), EscapeShort(c + 2), EscapeShort(c + 4), EscapeShort(c + 6)};
    } else {
      SetClipFromClipObject(devdata, nullptr, nullptr, nullptr);
      const PlacementParams placement = BuildPlacementParams(devdata->pageLayout);
      const PlacementRect& p = placement.source;
      const auto whole = [](float v) { return static_cast<int32_t>(std::trunc(v)); };
      // Edges are cut to whole numbers before the subtraction: 10.7 and 110.2 give 110 - 10 + 1 =
      // 101. The height is top minus bottom, so top is expected to be the larger value.
      rectangle.rclBounds = {0, 0, whole(p.right) - whole(p.left) + 1, whole(p.top) - whole(p.bottom) + 1};
    }
    SetClipFromClipObject(devdata, &rectangle, nullptr, nullptr);
    // The upper word carries the operation code: 0x00CC0020 gives 0xCC, which is 204.
    const uint32_t gdiRop = EscapeLong(image.info + 28);
    if (ComposerSetRopMode(composer, kRopThreeOperand, static_cast<int32_t>(gdiRop >> 16)) != 0)
      return kEscapeFailed;
    ComposerImageHeader header;
    std::vector<uint8_t> palette;
    if (!BuildEscapeImageHeader(input, image, &header, &palette)) return kEscapeFailed;
    if (ComposerDrawImage(composer, header) != 0) return kEscapeFailed;
  }
  // A call may carry the header alone. The offset of an empty chunk was not checked, so it must
  // not be used below.
  if (chunkLength == 0) return 0;
  return ComposerImageData(composer, data + chunkOffset, chunkLength) == 0 ? 0 : kEscapeFailed;
}
