/*
 * Reduces an image row by row to weighted means, holding one output row at a time.
 * BuildDownsampleTables prepares the axis tables and buffers; ResampleRow then takes the source
 * rows in order, from the first, reduces each across and adds it to running sums until the output
 * row is complete. The Resampler carries the position and sums between calls, so it handles one
 * image.
 */
#include "pclxl/image/bitmaps/downsample.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kFullWeight = 256;

// The weight of source pixel `at` in output pixel `e`.
uint32_t WeightOf(const ResampleAxisEntry& e, uint32_t at) {
  // The first pixel is tested before the last, which settles entries where both are the same;
  // pixels in between count in full.
  if (at == static_cast<uint32_t>(e.first)) return static_cast<uint32_t>(e.firstWeight);
  if (at == static_cast<uint32_t>(e.last)) return static_cast<uint32_t>(e.lastWeight);
  return kFullWeight;
}

void ReduceAcross(Resampler* r, const uint8_t* row) {
  const uint32_t n = r->bytesPerPixel;
  for (uint32_t i = 0; i < r->outputWidth; ++i) {
    const ResampleAxisEntry& e = r->across[i];
    for (uint32_t k = 0; k < n; ++k) {
      uint64_t sum = 0, weights = 0;
      for (auto x = static_cast<uint32_t>(e.first); x <= static_cast<uint32_t>(e.last); ++x) {
        const uint32_t w = WeightOf(e, x);
        sum += uint64_t{w} * row[x * n + k];
        weights += w;
      }
      // Adding half the weights rounds to the nearest value instead of down.
      r->reduced[i * n + k] = static_cast<uint8_t>(weights == 0 ? 0 : (sum + weights / 2) / weights);
    }
  }
}

void Gather(Resampler* r, uint32_t w) {
  for (size_t i = 0; i < r->sums.size(); ++i) r->sums[i] += w * r->reduced[i];
  r->weight += w;
}

}  // namespace

bool BuildDownsampleTables(DownsampleRecord* record, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t outputWidth,
                           uint32_t outputHeight, uint32_t bytesPerPixel) {
  if (record == nullptr || (bytesPerPixel != 1 && bytesPerPixel != 3)) return false;
  auto r = std::unique_ptr<Resampler>(new (std::nothrow) Resampler);
  if (!r) return false;
  r->across = BuildResampleAxisTable(sourceWidth, outputWidth);
  r->down = BuildResampleAxisTable(sourceHeight, outputHeight);
  if (r->across.empty() || r->down.empty()) return false;
  r->bytesPerPixel = bytesPerPixel;
  r->outputWidth = outputWidth;
  r->outputHeight = outputHeight;
  try {
    r->sums.assign(size_t{outputWidth} * bytesPerPixel, 0);
    r->reduced.assign(size_t{outputWidth} * bytesPerPixel, 0);
    r->row.assign(size_t{outputWidth} * bytesPerPixel, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The record is changed only once everything is built, so a refused call leaves it as it was.
  record->resampler = std::move(r);
  record->outputWidth = static_cast<int32_t>(outputWidth);
  record->outputHeight = static_cast<int32_t>(outputHeight);
  record->active = 1;
  return true;
}

uint32_t ResampleRow(Resampler* r, const uint8_t* row) {
  if (r == nullptr || row == nullptr || r->outputRow >= r->outputHeight) return 0;
  const uint32_t at = r->sourceRow++;
  ReduceAcross(r, row);
  const ResampleAxisEntry& e = r->down[r->outputRow];
  Gather(r, WeightOf(e, at));
  // Three rows of 0, 90 and 180 onto two: row 1 ends the first output row at (0 x 256 + 90 x 128)
  // / 384 = 30, then starts the second with its other 128. Row 2 adds 180 x 256, giving 150.
  if (at != static_cast<uint32_t>(e.last)) return 0;
  for (size_t i = 0; i < r->row.size(); ++i)
    r->row[i] = static_cast<uint8_t>(r->weight == 0 ? 0 : (r->sums[i] + r->weight / 2) / r->weight);
  // Must come before the shared row is gathered below, or its share would be lost.
  std::fill(r->sums.begin(), r->sums.end(), 0u);
  r->weight = 0;
  // A source row shared with the next output row starts it.
  if (++r->outputRow < r->outputHeight && static_cast<uint32_t>(r->down[r->outputRow].first) == at)
    Gather(r, WeightOf(r->down[r->outputRow], at));
  return static_cast<uint32_t>(r->row.size());
}
