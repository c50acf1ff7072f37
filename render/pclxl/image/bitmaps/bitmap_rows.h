#pragma once
// Rows of a source bitmap on their way to a PCL XL image: cut out of the
// surface, mirrored, red and blue exchanged, and the sizes and tables of
// down-sampling.
#include <cstdint>
#include <vector>

#include "module/drawing/blits/source_rows.h"
#include "velwin/winddi.h"

// Mirror flags of a destination rectangle given backwards.
inline constexpr int kMirrorX = 0x1;  // right < left
inline constexpr int kMirrorY = 0x2;  // bottom < top

// Reverses a row of `width` pixels in place; rowBytes covers exactly the
// pixels ((bits x width + 7) / 8). Bits 1, 4, 8 and 24; others are left.
void MirrorImageRow(uint8_t* row, uint32_t width, uint32_t rowBytes, int bitsPerPixel);
// Exchanges the first and third byte of every 3-byte pixel.
void SwapRedBlue(uint8_t* pixels, uint32_t pixelsPerRow, uint32_t rows);

// The source rectangle's rows as the image sends them: indexed sources of
// 1, 4 or 8 bits stay indexed, deeper ones become 24-bit blue, green, red;
// with oneBit every source becomes one bit a pixel, set where it is white.
// With an active down-sampling record, 24-bit rows are reduced to its
// output size. Mirrored by the flags. False without memory.
struct DownsampleRecord;
bool ExtractImageRows(SURFOBJ* source, SIZEL size, POINTL origin, XLATEOBJ* translation, bool oneBit, int mirror,
                      RowBlock* rows, DownsampleRecord* downsample = nullptr);

// The size to send a source copy at for target resolution `target` on a
// device of resolutionX x resolutionY: never larger than the source, and
// at most 14 : 1 smaller. True when it is smaller in some direction.
bool ComputeDownsampledSize(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t destWidth, uint32_t destHeight,
                            uint32_t target, uint32_t resolutionX, uint32_t resolutionY, uint32_t* outWidth,
                            uint32_t* outHeight);

// One output pixel of a down-sampling axis: its first and last source
// pixels and their weights in 1/256.
struct ResampleAxisEntry {
  int16_t first;
  int16_t firstWeight;
  int16_t last;
  int16_t lastWeight;
};
static_assert(sizeof(ResampleAxisEntry) == 8);
// The axis table of `sourceCount` source pixels onto `outputCount`; empty
// when the output is 0, larger than the source, more than 14 times smaller
// or the source does not fit the table's 16-bit indices.
std::vector<ResampleAxisEntry> BuildResampleAxisTable(uint32_t sourceCount, uint32_t outputCount);
