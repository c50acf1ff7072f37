/*
 * Tests pixels for colour, counts distinct colours and turns images by a quarter.
 * CheckImageForColor joins the first two: it classifies an image while the page's colour is
 * undecided, records a found colour in the device data so that later images skip the test, and
 * feeds the counter if that is active. Classifying and counting unpack palette indices through the
 * same helper. RotateImageBuffer stands apart and keeps its output in the caller's scratch buffer.
 */
#include "module/colour/colour_detection.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "module/context/devdata.h"

int IsNearGray(const uint8_t* p) {
  if (p[0] == p[1] && p[1] == p[2]) return 1;
  // The tolerance is 2 from a mean of 192 upwards and 5 below. For 200, 205, 198 the mean is 201
  // and 205 exceeds 203, so it is colour; for 100, 104, 98 the mean is about 100.7 and all three
  // lie within 5.
  const double mean = (p[0] + p[1] + p[2]) / 3.0;
  // Light colours show a tint sooner.
  const double tolerance = (static_cast<int>(mean) >> 6) == 3 ? 2 : 5;
  const auto [low, high] = std::minmax({p[0], p[1], p[2]});
  return low >= mean - tolerance && high <= mean + tolerance ? 1 : 0;
}

int ClassifyRgbPixels(const uint8_t* pixels, uint32_t width, uint32_t height, int kind) {
  if (kind != kGrayExact && kind != kGrayNear) return kNotTested;
  const std::size_t count = std::size_t(width) * height;
  // The scan ends at the first coloured pixel; an area without pixels counts as all grey.
  for (std::size_t i = 0; i < count; ++i, pixels += 3) {
    const bool gray = kind == kGrayExact ? pixels[0] == pixels[1] && pixels[1] == pixels[2] : IsNearGray(pixels) != 0;
    if (!gray) return kFoundColor;
  }
  return kind == kGrayExact ? kAllExactGray : kAllNearGray;
}


namespace {

bool EntryGray(const uint8_t* palette, uint32_t index, int kind) {
  const uint8_t* e = palette + std::size_t(index) * 3;
  return kind == kGrayExact ? e[0] == e[1] && e[1] == e[2] : IsNearGray(e) != 0;
}

// The palette index of pixel x of a packed row.
uint32_t IndexAt(const uint8_t* row, uint32_t x, uint32_t bits) {
  switch (bits) {
    // The leftmost pixel sits in the highest bit: x = 9 reads bit 6 of the second byte.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    default: return row[x];
  }
}

int32_t ColourOf(const uint8_t* p) { return int32_t(p[0]) << 16 | int32_t(p[1]) << 8 | p[2]; }

}  // namespace

int ClassifyIndexedPixels(const uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* palette,
                          uint32_t entries, uint32_t bits, int kind) {
  if ((bits != 1 && bits != 4 && bits != 8) || (kind != kGrayExact && kind != kGrayNear)) return kNotTested;
  const int allGray = kind == kGrayExact ? kAllExactGray : kAllNearGray;
  bool paletteGray = true;
  for (uint32_t i = 0; i < entries && paletteGray; ++i) paletteGray = EntryGray(palette, i, kind);
  // With an all-grey palette no pixel can show colour, so the pixels need not be read.
  if (paletteGray || height == 0) return allGray;
  // Rows end on a whole byte: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes.
  const std::size_t rowBytes = (std::size_t(width) * bits + 7) / 8;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + rowBytes * y;
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t index = IndexAt(row, x, bits);
      // An index past the palette has no colour to show.
      if (index < entries && !EntryGray(palette, index, kind)) return kFoundColor;
    }
  }
  return allGray;
}

int AddDistinctColor(DistinctColorCounter* counter, int32_t colour) {
  if (counter == nullptr) return -1;
  if (!counter->active) return 0;
  constexpr int32_t kWhite = 0xFFFFFF;
  switch (counter->mode) {
    case 0:
      if (colour == kWhite) return 0;
      break;
    case 1:
      if (colour == kWhite || colour == 0) return 0;
      break;
    case 2:
      if (colour == kWhite) return 0;
      // Every grey becomes black, so all greys together take one place in the list.
      if ((colour & 0xFF) == ((colour >> 8) & 0xFF) && (colour & 0xFF) == ((colour >> 16) & 0xFF)) colour = 0;
      break;
    default: return -1;
  }
  if (counter->count > counter->maximum) return 0;
  for (uint16_t i = 0; i < counter->count && i < counter->colours.size(); ++i)
    if (counter->colours[i] == colour) return 0;
  ++counter->count;
  // Going over the limit leaves count one above what was stored and switches the counter off. With
  // maximum 2 the third distinct colour sets count to 3 and is not stored, which lets a caller
  // tell "too many" from "exactly two".
  if (counter->count > counter->maximum || counter->count > counter->colours.size()) {
    counter->active = 0;
    return 0;
  }
  counter->colours[counter->count - 1u] = colour;
  return 0;
}

int CountImageColors(DistinctColorCounter* counter, const uint8_t* pixels, uint32_t width, uint32_t height,
                     uint32_t bits, const uint8_t* palette) {
  if (counter == nullptr || !counter->active || pixels == nullptr) return -1;
  if (bits != 24 && palette == nullptr) return -1;
  std::size_t rowBytes = 0;
  switch (bits) {
    case 1: rowBytes = (std::size_t(width) + 7) / 8; break;
    case 4: rowBytes = (std::size_t(width) + 1) / 2; break;
    case 8: rowBytes = width; break;
    case 24: rowBytes = std::size_t(width) * 3; break;
    default: return -1;
  }
  for (uint32_t y = 0; y < height && counter->active; ++y) {
    const uint8_t* row = pixels + rowBytes * y;
    // Starts afresh with each row; a colour met again in a later row is dropped by
    // AddDistinctColor.
    bool seen[2] = {false, false};
    for (uint32_t x = 0; x < width && counter->active; ++x) {
      const uint8_t* colour = nullptr;
      if (bits == 24) {
        colour = row + std::size_t(x) * 3;
      } else {
        const uint32_t index = IndexAt(row, x, bits);
        colour = palette + std::size_t(index) * 3;
        if (bits == 1) {
          if (seen[index]) continue;
          seen[index] = true;
        }
      }
      if (AddDistinctColor(counter, ColourOf(colour)) != 0) return -1;
      if (bits == 1 && seen[0] && seen[1]) break;  // nothing new in this row
    }
  }
  // A counter that ran over its limit on the way ends the loops early but is no error.
  return 0;
}

int CheckImageForColor(int* result, DistinctColorCounter* counter, DEVDATA* devdata, const uint8_t* pixels,
                       uint32_t width, uint32_t height, const uint8_t* palette, uint32_t paletteEntries,
                       uint32_t colourFormat, uint32_t bits) {
  if (result == nullptr) return -1;
  *result = kNotTested;
  if (devdata == nullptr || counter == nullptr || pixels == nullptr) return -1;
  int answer = 0;
  constexpr uint32_t kOpen = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  // All three flags must be set, and the page must not have been found to be colour already.
  const bool due = (devdata->jobPage.jobFlags & kOpen) == kOpen && devdata->jobPage.pageColourKind == 0;
  if (due) {
    const int kind = devdata->jobSettings.greyTolerance ? kGrayNear : kGrayExact;
    if (colourFormat == 4 && bits == 24) {
      *result = ClassifyRgbPixels(pixels, width, height, kind);
    } else if (colourFormat == 11 && (bits == 1 || bits == 4 || bits == 8) && palette != nullptr) {
      *result = ClassifyIndexedPixels(pixels, width, height, palette, paletteEntries, bits, kind);
    }
    if (*result == kNotTested) answer = -1;
    // Grey results leave the page undecided, so the next image is tested again.
    if (*result == kFoundColor) devdata->jobPage.pageColourKind = 2;
  }
  if (counter->active) {
    const uint32_t countBits = colourFormat == 4 ? 24 : bits;
    if (CountImageColors(counter, pixels, width, height, countBits, palette) != 0) answer = -1;
  }
  return answer;
}

int RotateImageBuffer(RotationBuffer* scratch, uint32_t width, uint32_t height, uint32_t stride, uint32_t bits,
                      const uint8_t* pixels, uint8_t** rotated) {
  if (scratch == nullptr || pixels == nullptr || rotated == nullptr) return 1;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return 1;
  const std::size_t bpp = bits / 8;
  // Computed in 64 bits so that the limit below sees the true size before it is stored in 32 bits.
  const uint64_t needed = uint64_t(width) * height * bpp;
  if (needed > 0xFFFFFFFFu || uint64_t(width) * bpp > stride) return 1;
  // The buffer grows but does not shrink, and if growing fails the old one stays in place. The
  // pointer handed out belongs to scratch and dies when a later call has to grow it.
  if (scratch->size < needed) {
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[needed]);
    if (!grown) return 1;
    scratch->buffer = std::move(grown);
    scratch->size = uint32_t(needed);
  }
  uint8_t* out = scratch->buffer.get();
  std::memset(out, 0, needed);
  // Pixel (x, y) moves to row x, column height - 1 - y, a clockwise turn into packed rows of
  // height pixels. In a 3 by 2 image the pixel at (2, 0) lands at 2 * 2 + 1 = 5, the last place.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      std::memcpy(out + (std::size_t(x) * height + (height - 1 - y)) * bpp, pixels + std::size_t(y) * stride + x * bpp,
                  bpp);
  *rotated = out;
  return 0;
}
