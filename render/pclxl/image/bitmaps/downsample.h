#pragma once
// Down-sampling of a source copy's rows as they are read: each output
// pixel the weighted mean of the source pixels its axis tables name.
#include <cstdint>
#include <memory>
#include <vector>

#include "pclxl/image/bitmaps/bitmap_rows.h"

struct Resampler {
  uint32_t bytesPerPixel = 3;
  uint32_t outputWidth = 0, outputHeight = 0;
  std::vector<ResampleAxisEntry> across, down;
  uint32_t sourceRow = 0;  // rows fed so far
  uint32_t outputRow = 0;  // the output row being gathered
  std::vector<uint32_t> sums;  // of the output row, weighted
  uint32_t weight = 0;         // the sum of its row weights
  std::vector<uint8_t> reduced;  // one source row reduced across
  std::vector<uint8_t> row;      // the finished output row
};

// Made by the transfer: active when the rows are down-sampled.
struct DownsampleRecord {
  int32_t active = 0;
  std::unique_ptr<Resampler> resampler;
  int32_t outputWidth = 0, outputHeight = 0;
};

// The tables of both axes for pixels of 1 or 3 bytes; false (the record
// stays inactive) unless the source is at least the output on both axes
// and no axis is reduced more than 14 : 1.
bool BuildDownsampleTables(DownsampleRecord* record, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t outputWidth,
                           uint32_t outputHeight, uint32_t bytesPerPixel);
// Feeds the next source row (at least sourceWidth pixels): the byte count
// of the output row it finished (kept in resampler->row), 0 while rows are
// still gathered or after the last output row.
uint32_t ResampleRow(Resampler* resampler, const uint8_t* row);
