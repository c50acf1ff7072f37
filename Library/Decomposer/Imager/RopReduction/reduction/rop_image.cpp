// Pixel classes of recorded images and raster patterns: black-and-white
// tests, white-pixel masks, and how two images of one size relate.
#include "rop_image.h"

#include <algorithm>
#include <cstring>

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "rop_memory.h"

using namespace velgfx::rop;

namespace {

// The functions below divide 8 by the depth and then divide by the result, so a depth of 0 or 16
// would end in a division by zero; this check has to come before them.
bool KnownDepth(uint8_t depth) { return depth == 1 || depth == 2 || depth == 4 || depth == 8; }

// Counts the samples in a row once it is filled up to a byte boundary: width 9 at depth 1 gives (9
// + 7) / 8 * 8 = 16, while at depth 8 the width stays as it is.
int64_t PaddedWidth(const IMG_RopImage& image) {
  const int64_t perByte = 8 / image.depth;
  return (int64_t(image.width) + perByte - 1) / perByte * perByte;
}

// Padding is applied before the factor of three, for interleaved and planar RGB alike: width 3 at
// depth 4 pads to 4 and gives 12 samples, or 6 bytes.
int64_t RowSamples(const IMG_RopImage& image) { return PaddedWidth(image) * (image.colorSpace == 0 ? 3 : 1); }

uint32_t MaxSample(uint8_t depth) { return 255u >> (8 - depth); }

// The leftmost sample sits in the high bits: at depth 4, sample 0 is shifted right by 4 and sample
// 1 by 0.
uint32_t Sample(const uint8_t* row, int64_t s, uint8_t depth) {
  if (depth == 8) return row[s];
  const int64_t perByte = 8 / depth;
  const int shift = 8 - depth * int(s % perByte + 1);
  return (row[s / perByte] >> shift) & MaxSample(depth);
}

// Only exact extremes count, with no tolerance: at depth 4, (15,15,14) is other.
uint32_t LightClass(uint32_t r, uint32_t g, uint32_t b, uint32_t max) {
  if (r == 0 && g == 0 && b == 0) return IMG_PIXEL_BLACK;
  if (r == max && g == max && b == max) return IMG_PIXEL_WHITE;
  return IMG_PIXEL_OTHER;
}

// Ink runs opposite to light, so the same sample value 0 that is black in RGB is white here.
uint32_t InkClass(uint32_t v, uint32_t max) {
  if (v == 0) return IMG_PIXEL_WHITE;
  if (v == max) return IMG_PIXEL_BLACK;
  return IMG_PIXEL_OTHER;
}

// The class of a palette entry; an index outside the palette is other.
uint32_t EntryClass(const IMG_RopImage& image, uint32_t index) {
  if (!image.palette || index >= image.paletteEntries) return IMG_PIXEL_OTHER;
  if (image.colorSpace == 2) {
    // The byte count is checked apart from the entry count because the two can disagree: entry 1
    // needs 6 bytes, so with paletteBytes 4 it is other even if paletteEntries is 2.
    if (int64_t(index) * 3 + 3 > image.paletteBytes) return IMG_PIXEL_OTHER;
    const uint8_t* e = image.palette + size_t(index) * 3;
    // Palette components are whole bytes whatever the depth of the index, hence 255 and not
    // MaxSample.
    return LightClass(e[0], e[1], e[2], 255);
  }
  if (index >= image.paletteBytes) return IMG_PIXEL_OTHER;
  return InkClass(image.palette[index], 255);
}

// Whether the classifier table has a row for the image.
bool Classifiable(const IMG_RopImage& image) {
  if (!KnownDepth(image.depth)) return false;
  switch (image.colorSpace) {
    case 0: return image.interleaved == 0 || image.interleaved == 1;
    case 1: return image.interleaved == 1;
    case 2:
    case 3: return image.interleaved == 1;
    default: return false;
  }
}

// Expects an image that passed Classifiable, since the default branch treats any remaining colour
// space as indexed.
uint32_t PixelClass(const IMG_RopImage& image, const uint8_t* row, int64_t x) {
  const uint8_t depth = image.depth;
  switch (image.colorSpace) {
    case 0: {
      // Each plane starts on a byte boundary, so planes lie a padded width apart: width 3 at depth
      // 4 puts pixel 0 at samples 0, 4 and 8. Interleaved, pixel 1 is at samples 3, 4 and 5.
      const int64_t stride = image.interleaved ? 1 : PaddedWidth(image);
      const int64_t first = image.interleaved ? 3 * x : x;
      return LightClass(Sample(row, first, depth), Sample(row, first + stride, depth),
                        Sample(row, first + 2 * stride, depth), MaxSample(depth));
    }
    case 1: return InkClass(Sample(row, x, depth), MaxSample(depth));
    default: return EntryClass(image, Sample(row, x, depth));
  }
}

// The descriptor can be read: a job, a classifier row, and data for every
// row its geometry names.
bool Readable(const IMG_RopImage& image) {
  if (!image.job || !Classifiable(image)) return false;
  const int64_t needed = IMG_RopImage_NeededBytes(&image);
  // An image without pixels needs no data and passes even with a null pointer.
  return needed >= 0 && (needed == 0 || (image.data && image.dataSize >= needed));
}

// Calls visit(class, x, y) for every pixel until it answers false.
template <typename Visit>
void ForEachPixel(const IMG_RopImage& image, Visit&& visit) {
  // Relies on Readable having succeeded, which keeps every row inside the data. The loop stops at
  // the width, so padding samples are not visited.
  const int64_t rowBytes = IMG_RopImage_RowBytes(&image);
  for (int64_t y = 0; y < image.height; ++y) {
    const uint8_t* row = image.data + y * rowBytes;
    for (int64_t x = 0; x < image.width; ++x) {
      if (!visit(PixelClass(image, row, x), x, y)) return;
    }
  }
}

bool TwoColorIndexed(const IMG_RopImage& image) {
  return image.depth == 1 && (image.colorSpace == 2 || image.colorSpace == 3);
}

bool BlackOrWhite(uint32_t c) { return c == IMG_PIXEL_BLACK || c == IMG_PIXEL_WHITE; }

int64_t MaskBytes(const IMG_RopImage& image) { return (int64_t(image.width) + 7) / 8 * image.height; }

}  // namespace

int64_t IMG_RopImage_RowBytes(const IMG_RopImage* image) {
  if (!image || !KnownDepth(image->depth)) return -1;
  // The division is exact because the padded width times the depth is a multiple of 8.
  return RowSamples(*image) * image->depth / 8;
}

int64_t IMG_RopImage_NeededBytes(const IMG_RopImage* image) {
  const int64_t row = IMG_RopImage_RowBytes(image);
  // Computed in 64 bits: 65535 by 65535 RGB pixels at depth 8 need about 12.9 billion bytes.
  return row < 0 ? -1 : row * image->height;
}

// The descriptor borrows the command's pixel and palette pointers, so it must not be used after
// the command is gone.
int32_t IMG_CommandImage_Describe(IMG_Context* job, IMG_Command* command, IMG_RopImage* image) {
  if (!image) return -1;
  *image = IMG_RopImage{};
  image->job = job;
  if (!IMG_Command_IsValid(command) || command->code != IMG_CODE_DRAW_IMAGE) return -1;
  const auto* c = reinterpret_cast<const IMG_Command_DrawImage*>(command);
  const IMG_ImageRecord& b = c->block;
  image->colorSpace = b.colorSpace;
  image->interleaved = b.order;
  image->depth = b.depth;
  image->width = b.width;
  image->height = b.height;
  image->data = c->imageData;
  // A size of 0 goes with missing data, so that Readable refuses any image that has pixels.
  image->dataSize = c->imageData ? b.imageSize : 0;
  if (b.colorSpace == 2 || b.colorSpace == 3) {
    image->paletteDepth = 8;
    // Clamped before narrowing; otherwise 65536 would wrap to 0 and -1 to 65535.
    image->paletteEntries = uint16_t(std::clamp<int32_t>(b.paletteEntries, 0, 0xFFFF));
    image->paletteBytes = c->palette ? uint16_t(std::clamp<int32_t>(b.paletteByteSize, 0, 0xFFFF)) : 0;
    image->palette = c->palette;
  }
  return 0;
}

int32_t IMG_RopData_IsBlackWhite(const IMG_RopImage* image, uint8_t* blackWhite) {
  if (!image || !image->job || !blackWhite) return -1;
  // Two-colour images are judged by the palette alone and their pixels are not read. Two equal
  // entries answer 0, even if both are black.
  if (TwoColorIndexed(*image)) {
    const uint32_t first = EntryClass(*image, 0);
    if (image->paletteEntries < 2) {
      *blackWhite = BlackOrWhite(first);
    } else {
      const uint32_t second = EntryClass(*image, 1);
      *blackWhite = BlackOrWhite(first) && BlackOrWhite(second) && first != second;
    }
    return 0;
  }
  if (!Readable(*image)) return -1;
  bool all = true;
  // The assignment is also the visitor's answer, so the scan ends at the first pixel of another
  // colour. An image without pixels counts as black and white.
  ForEachPixel(*image, [&](uint32_t c, int64_t, int64_t) { return all = BlackOrWhite(c); });
  *blackWhite = all;
  return 0;
}

// Writes the mask only once the buffer exists, so a failure leaves it untouched. An earlier buffer
// in it is overwritten, not freed; the caller releases the new one with IMG_RopMask_Free.
int32_t IMG_RopData_MakeMask(const IMG_RopImage* image, IMG_RopMask* mask) {
  if (!image || !image->job || !mask) return -1;
  if (!Readable(*image)) return -1;
  const int64_t size = MaskBytes(*image);
  uint8_t* bits = nullptr;
  if (size > 0) {
    bits = static_cast<uint8_t*>(NewBuffer(image->job, size, kRopDataFile, __LINE__));
    if (!bits) return -1;
  }
  *mask = IMG_RopMask{int32_t(size), bits, 0};
  if (TwoColorIndexed(*image)) {
    // The image's own bit rows: padded like the mask's.
    if (size > 0) std::memcpy(bits, image->data, size_t(size));
    // With palette {white, black} a 0 bit means white, which is what inverted 1 says.
    mask->inverted = EntryClass(*image, 0) == IMG_PIXEL_WHITE;
    return 0;
  }
  if (size > 0) std::memset(bits, 0, size_t(size));
  const int64_t stride = (int64_t(image->width) + 7) / 8;
  ForEachPixel(*image, [&](uint32_t c, int64_t x, int64_t y) {
    // With width 10 the stride is 2, so pixel x 9 of row 1 sets bit 0x40 of byte 3.
    if (c == IMG_PIXEL_WHITE) bits[y * stride + x / 8] |= uint8_t(0x80u >> (x % 8));
    return true;
  });
  return 0;
}

void IMG_RopMask_Free(IMG_Context* job, IMG_RopMask* mask) {
  if (!mask) return;
  Free(job, mask->data);
  *mask = IMG_RopMask{};
}

int32_t IMG_RopData_RelateImages(const IMG_RopImage* reference, const IMG_RopImage* other, uint8_t* usable,
                                 uint32_t masks[2]) {
  if (!reference || !other || !reference->job || !other->job || !usable || !masks) return -1;
  // Cleared before the first comparison, so results of an earlier call cannot survive an early
  // return.
  masks[0] = masks[1] = 0;
  *usable = 0;
  if (reference->width != other->width || reference->height != other->height) return 0;
  if (reference->colorSpace == 2 && reference->depth == 1 && other->colorSpace == 2 && other->depth == 1) {
    const auto entries = [](const IMG_RopImage& i) { return i.paletteEntries == 1 || i.paletteEntries == 2; };
    if (!entries(*reference) || !entries(*other) || !Readable(*reference) || !Readable(*other)) return -1;
    const auto classes = [](const IMG_RopImage& i, uint32_t out[2]) {
      // A missing second entry gets class 0, which adds nothing to a mask.
      out[0] = EntryClass(i, 0);
      out[1] = i.paletteEntries == 2 ? EntryClass(i, 1) : 0;
    };
    uint32_t ref[2], oth[2];
    classes(*reference, ref);
    classes(*other, oth);
    const int64_t bytes = IMG_RopImage_NeededBytes(reference);
    const uint8_t* a = reference->data;
    const uint8_t* b = other->data;
    // The first pixel decides whether the other image must match bit for bit or as the complement;
    // every byte then has to agree with that choice.
    const bool inverted = bytes > 0 && ((a[0] ^ b[0]) & 0x80) != 0;
    for (int64_t i = 0; i < bytes; ++i) {
      // The cast matters: ~ yields an int whose high bits are set, which would never equal a byte.
      if (a[i] != (inverted ? uint8_t(~b[i]) : b[i])) return 0;
    }
    for (int entry = 0; entry < 2; ++entry) {
      // Complemented bits pair each reference entry with the opposite one: with both palettes
      // {black, white}, entry 0 is black and meets white, so masks[1] becomes white and masks[0]
      // black.
      const uint32_t cls = oth[inverted ? 1 - entry : entry];
      masks[ref[entry] == IMG_PIXEL_BLACK ? 1 : 0] |= cls;
    }
    const auto exact = [](uint32_t m) { return m == IMG_PIXEL_BLACK || m == IMG_PIXEL_WHITE; };
    *usable = exact(masks[1]) || exact(masks[0]);
    return 0;
  }
  if (!Readable(*reference) || !Readable(*other)) return -1;
  // A mixed set can no longer become a single colour, so once both sides are mixed the scan stops
  // with usable still 0.
  const auto mixed = [](uint32_t m) {
    return (m & IMG_PIXEL_OTHER) || (m & (IMG_PIXEL_BLACK | IMG_PIXEL_WHITE)) == (IMG_PIXEL_BLACK | IMG_PIXEL_WHITE);
  };
  // The row sizes are kept apart because the images may differ in colour space and depth.
  const int64_t refRow = IMG_RopImage_RowBytes(reference);
  const int64_t otherRow = IMG_RopImage_RowBytes(other);
  for (int64_t y = 0; y < reference->height; ++y) {
    const uint8_t* r = reference->data + y * refRow;
    const uint8_t* o = other->data + y * otherRow;
    for (int64_t x = 0; x < reference->width; ++x) {
      const uint32_t rc = PixelClass(*reference, r, x);
      if (!BlackOrWhite(rc)) return -1;
      masks[rc == IMG_PIXEL_BLACK ? 1 : 0] |= PixelClass(*other, o, x);
      if (mixed(masks[0]) && mixed(masks[1])) return 0;
    }
  }
  *usable = 1;
  return 0;
}
