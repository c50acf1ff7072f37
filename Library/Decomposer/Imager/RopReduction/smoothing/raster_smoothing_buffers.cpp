// The smoothing record, its buffers and the small helpers the stages share.
#include <algorithm>
#include <bitset>
#include <cstring>

#include "raster_smoothing.h"
#include "Imager/src/memory/img_memory.h"

namespace {

template <typename T>
T* Take(IMG_RasterSmoothing* job, size_t count) {
  const size_t bytes = count * sizeof(T);
  // The allocator takes a 32-bit size, so a larger product is refused here instead of being cut
  // short by the cast. A zero count also gives null, which callers treat as a failed allocation.
  if (bytes == 0 || bytes > 0xFFFFFFFFu) return nullptr;
  return static_cast<T*>(IMG_Memory_Alloc(job->memory, static_cast<uint32_t>(bytes)));
}

// Takes the pointer by reference and clears it, so freeing twice, or after a partly failed
// allocation, does nothing for the fields already empty.
template <typename T>
void Give(IMG_RasterSmoothing* job, T*& block) {
  if (block) IMG_Memory_Free(job->memory, block);
  block = nullptr;
}

size_t Samples(const IMG_RasterSmoothing* job) {
  return static_cast<size_t>(job->width) * static_cast<size_t>(job->components);
}

}  // namespace

int32_t IMG_RasterSmoothing_Init(IMG_RasterSmoothing* job, IMG_MemoryContext* memory, int32_t components,
                                 int32_t width, int32_t height, uint8_t* rows, int32_t rowStride, uint8_t* output) {
  if (!job || !memory || !rows || !output || (components != 1 && components != 3)) return -1;
  // Width is bounded before it is multiplied, so the products below cannot overflow. With three
  // components the widest accepted row is 10922 pixels: 2 * 10922 * 3 = 65532.
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0x7FFF || rowStride < width * components) return -1;
  // The scaler keeps strides and the doubled size in 16 bits.
  if (2 * width * components > 0xFFFF || rowStride > 0xFFFF) return -1;
  *job = IMG_RasterSmoothing{};
  // The reset above forgets any buffer pointers without freeing them, so a job that still holds
  // buffers must be freed before it is initialised again.
  job->memory = memory;
  job->components = components;
  job->width = static_cast<uint16_t>(width);
  job->height = static_cast<uint16_t>(height);
  job->rows = rows;
  job->rowStride = rowStride;
  job->output = output;
  return 0;
}

int32_t IMG_RasterSmoothing_AllocPrefilter(IMG_RasterSmoothing* job) {
  if (!job || !job->memory) return -1;
  const size_t n = Samples(job);
  for (auto*& row : job->window) row = Take<int32_t>(job, n);
  for (auto*& row : job->accumulator) row = Take<int32_t>(job, n);
  // Every row is attempted before the check; failed ones are null, so the free below can return
  // whatever was obtained.
  const bool ok = std::all_of(std::begin(job->window), std::end(job->window), [](auto* p) { return p; }) &&
                  std::all_of(std::begin(job->accumulator), std::end(job->accumulator), [](auto* p) { return p; });
  if (!ok) {
    IMG_RasterSmoothing_FreePrefilter(job);
    return -1;
  }
  return 0;
}

void IMG_RasterSmoothing_FreePrefilter(IMG_RasterSmoothing* job) {
  if (!job || !job->memory) return;
  for (auto*& row : job->window) Give(job, row);
  for (auto*& row : job->accumulator) Give(job, row);
}

int32_t IMG_RasterSmoothing_Alloc(IMG_RasterSmoothing* job) {
  if (!job || !job->memory) return -1;
  const size_t n = Samples(job);
  bool ok = true;
  // Deduces the element type from the field and records a failure without stopping, leaving the
  // cleanup to a single place.
  auto take = [&](auto*& field, size_t count) {
    field = Take<std::remove_pointer_t<std::remove_reference_t<decltype(field)>>>(job, count);
    ok = ok && field;
  };
  take(job->scaler.lines[0], 2 * n);
  take(job->scaler.lines[1], 2 * n);
  take(job->sharpened, n * job->height);
  // The planar flag must be set before this call, because Deinterleave fails without this buffer.
  if (job->planar) take(job->packed, n * job->height);
  for (auto*& row : job->outputRows) take(row, 2 * n);
  for (auto*& row : job->counts) take(row, job->width);
  if (!ok) {
    IMG_RasterSmoothing_Free(job);
    return -1;
  }
  return 0;
}

// After a deinterleave job->rows points into packed, so the rows must not be read once this has
// run.
void IMG_RasterSmoothing_Free(IMG_RasterSmoothing* job) {
  if (!job || !job->memory) return;
  Give(job, job->scaler.lines[0]);
  Give(job, job->scaler.lines[1]);
  Give(job, job->sharpened);
  Give(job, job->packed);
  for (auto*& row : job->outputRows) Give(job, row);
  for (auto*& row : job->counts) Give(job, row);
}

// A planar row holds three runs of w samples. With w = 4, the third component of pixel 1 moves
// from in[9] to out[5]. Clearing the flag at the end makes a second call a no-op, so both the
// prefilter and the upscaler can call it.
int32_t IMG_RasterSmoothing_Deinterleave(IMG_RasterSmoothing* job) {
  if (!job) return -1;
  if (!job->planar) return 0;
  if (job->components != 3 || !job->packed) return -1;
  const int32_t w = job->width;
  for (int32_t y = 0; y < job->height; ++y) {
    const uint8_t* in = job->rows + static_cast<size_t>(y) * job->rowStride;
    uint8_t* out = job->packed + static_cast<size_t>(y) * 3 * w;
    for (int32_t x = 0; x < w; ++x) {
      for (int32_t k = 0; k < 3; ++k) out[3 * x + k] = in[k * w + x];
    }
  }
  // From here on every stage sees interleaved rows.
  job->rows = job->packed;
  job->rowStride = 3 * w;
  job->planar = 0;
  return 0;
}

// Counts distinct values per component and returns the largest count, not the number of colours.
// There are three sets, so components must not exceed 3.
int32_t IMG_RasterSmoothing_CountLevels(const uint8_t* rows, int32_t rowStride, int32_t width, int32_t height,
                                        int32_t components) {
  std::bitset<256> seen[3];
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + static_cast<size_t>(y) * rowStride;
    for (int32_t x = 0; x < width; ++x) {
      for (int32_t k = 0; k < components; ++k) seen[k].set(row[x * components + k]);
    }
  }
  size_t most = 0;
  for (int32_t k = 0; k < components; ++k) most = std::max(most, seen[k].count());
  return static_cast<int32_t>(most);
}

// The strength s is in 1/1024 units and negative values sharpen: f = 100 with four neighbours of
// 90 and s = -154 gives (102400 + 6160) >> 10 = 106. Only src has a stride; dst is packed. The two
// must not overlap, since neighbours are read unsharpened.
void IMG_RasterSmoothing_Sharpen(uint8_t* dst, const uint8_t* src, int32_t stride, int32_t width, int32_t height,
                                 int32_t n, int32_t s) {
  const size_t bytes = static_cast<size_t>(width) * n;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = src + static_cast<size_t>(y) * stride;
    uint8_t* out = dst + static_cast<size_t>(y) * bytes;
    std::memcpy(out, in, bytes);
    if (y == 0 || y == height - 1) continue;
    // Border pixels lack a neighbour and keep their copied value.
    for (int32_t i = n; i < (width - 1) * n; ++i) {
      const int32_t f = in[i];
      const int32_t around = in[i - stride] + in[i + stride] + in[i - n] + in[i + n];
      out[i] = static_cast<uint8_t>(std::clamp((f * 1024 + s * (around - 4 * f)) >> 10, 0, 255));
    }
  }
}
