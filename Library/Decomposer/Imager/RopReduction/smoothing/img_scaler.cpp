// Enlarging images line by line: each source line is resampled once into a
// line buffer, rows between two buffered lines are blends of them.
#include "img_scaler.h"

#include <atomic>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <emmintrin.h>
#define IMG_SCALER_X86 1
#endif

namespace {

// Starts false and is raised only by IMG_Scaler_ProbeSse2, so blends before the first probe take
// the plain path. Relaxed ordering is enough: the flag guards no other data and both paths give
// the same bytes.
std::atomic<bool> g_sse2{false};

// Positions step in units of e = (2^30 - 1) / count so that A = count x e
// stays below 2^30; the weight of the next sample is the top eight bits.
struct Stepper {
  uint32_t a, b, f;
  // f starts midway between b and a, which lines up the centres of the first output and source
  // samples. For 2 samples into 3 the weights run 213, 128, 42 and the source advances after each
  // output. The outputs are then the first sample, the even mix of both, and the last sample.
  Stepper(uint32_t count, uint32_t sourceCount) {
    const uint32_t e = ((1u << 30) - 1) / count;
    a = count * e;
    b = sourceCount * e;
    f = a - ((a - b) >> 1);
  }
  int32_t Weight() const { return static_cast<int32_t>((f + 0x8000) >> 22); }
  // Moves on one output step; true when the source advances.
  bool Step() {
    // With sourceCount <= count, b is at most a, so one step passes at most one source sample and
    // f stays below 2^30. That is why the callers need only a current and a next sample.
    if (b + f < a) {
      f += b;
      return false;
    }
    f = f + b - a;
    return true;
  }
};

// Weight 0 gives cur exactly and 256 gives next exactly; results between them never leave the
// range of the two, so the cast loses nothing. From 0 to 255 at weight 64: (16320 + 128) >> 8 =
// 64.
inline uint8_t Lerp(uint8_t cur, uint8_t next, int32_t weight) {
  return static_cast<uint8_t>(cur + (((next - cur) * weight + 128) >> 8));
}

}  // namespace

// Equal width is a copy, exact doubling has fixed weights, and other widths go through the
// Stepper. The buffers must not overlap, and sourceWidth must be at least 1 because the first
// pixel is read unconditionally.
void IMG_Scaler_ResampleLine(uint8_t* out, int32_t width, const uint8_t* in, int32_t sourceWidth, int32_t n,
                             bool interpolate) {
  const size_t pixel = static_cast<size_t>(n);
  if (width == sourceWidth) {
    std::memcpy(out, in, pixel * static_cast<size_t>(width));
    return;
  }
  if (width == 2 * sourceWidth) {
    if (!interpolate) {
      for (int32_t x = 0; x < sourceWidth; ++x) {
        std::memcpy(out + 2 * x * pixel, in + x * pixel, pixel);
        std::memcpy(out + (2 * x + 1) * pixel, in + x * pixel, pixel);
      }
      return;
    }
    // The first and last output pixels have no neighbour on their outer side and are copied; each
    // adjacent pair fills the two outputs between its centres. That makes 1 + 2 x (sourceWidth -
    // 1) + 1 pixels, so a single source pixel is simply written twice.
    std::memcpy(out, in, pixel);
    for (int32_t x = 0; x + 1 < sourceWidth; ++x) {
      const uint8_t* a = in + x * pixel;
      const uint8_t* b = a + pixel;
      uint8_t* o = out + (2 * x + 1) * pixel;
      for (size_t k = 0; k < pixel; ++k) {
        o[k] = static_cast<uint8_t>((3 * a[k] + b[k] + 2) >> 2);
        o[pixel + k] = static_cast<uint8_t>((a[k] + 3 * b[k] + 2) >> 2);
      }
    }
    std::memcpy(out + (2 * sourceWidth - 1) * pixel, in + (sourceWidth - 1) * pixel, pixel);
    return;
  }
  Stepper s(static_cast<uint32_t>(width), static_cast<uint32_t>(sourceWidth));
  // Both indices start at pixel 0, so outputs that lie before the first source centre repeat the
  // first pixel whatever the weight is.
  int32_t cur = 0, next = 0;
  for (int32_t x = 0; x < width; ++x) {
    const int32_t weight = s.Weight();
    const uint8_t* c = in + cur * pixel;
    const uint8_t* nx = in + next * pixel;
    uint8_t* o = out + x * pixel;
    if (interpolate) {
      for (size_t k = 0; k < pixel; ++k) o[k] = Lerp(c[k], nx[k], weight);
    } else {
      std::memcpy(o, weight < 128 ? c : nx, pixel);
    }
    if (s.Step()) {
      // cur must take over next before next moves on. At the end of the line next stays on the
      // last pixel, cur catches up with it, and the remaining outputs repeat that pixel without
      // reading past the source.
      cur = next;
      if (next < sourceWidth - 1) ++next;
    }
  }
}

void IMG_Scaler_BlendLinesPlain(uint8_t* out, const uint8_t* a, const uint8_t* b, int32_t t, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = Lerp(a[i], b[i], t);
}

void IMG_Scaler_BlendLines(uint8_t* out, const uint8_t* a, const uint8_t* b, int32_t t, size_t count) {
#ifdef IMG_SCALER_X86
  // The head is at most 15 bytes, so a count of 32 or more covers it and still leaves at least one
  // full vector of 16.
  if (g_sse2.load(std::memory_order_relaxed) && count >= 32) {
    // ((256 - t) a + t b + 128) >> 8 in 16-bit lanes gives the same bytes;
    // the bytes before the destination's alignment and the tail go plain.
    size_t head = (16 - (reinterpret_cast<uintptr_t>(out) & 15)) & 15;
    IMG_Scaler_BlendLinesPlain(out, a, b, t, head);
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<int16_t>(t));
    // The two weights add up to 256, so a lane reaches at most 255 x 256 + 128 = 65408. This fits
    // 16 unsigned bits, and the later shift has to be the logical one because the top bit may be
    // set.
    const __m128i wa = _mm_set1_epi16(static_cast<int16_t>(256 - t));
    const __m128i round = _mm_set1_epi16(128);
    size_t i = head;
    for (; i + 16 <= count; i += 16) {
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                 _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
      __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                 _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
      lo = _mm_srli_epi16(_mm_add_epi16(lo, round), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, round), 8);
      // The aligned store relies on the head loop having brought out + i to a multiple of 16; a
      // and b may sit at other offsets and are loaded unaligned. After the shift lanes are at most
      // 255, so packing does not saturate.
      _mm_store_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    IMG_Scaler_BlendLinesPlain(out + i, a + i, b + i, t, count - i);
    return;
  }
#endif
  IMG_Scaler_BlendLinesPlain(out, a, b, t, count);
}

void IMG_Scaler_ProbeSse2() {
#ifdef IMG_SCALER_X86
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & (1u << 26))) g_sse2.store(true, std::memory_order_relaxed);
#endif
}

bool IMG_Scaler_HasSse2() { return g_sse2.load(std::memory_order_relaxed); }

// Each line buffer must hold width x n bytes, and they must be two separate buffers. All refusals
// come before the first write, so a failed call leaves the destination as it was.
int32_t IMG_Scaler_Scale(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride, const uint8_t* src,
                         int32_t sourceWidth, int32_t sourceHeight, int32_t srcStride, int32_t n, uint8_t* line0,
                         uint8_t* line1, bool interpolate) {
  if (!dst || !src || !line0 || !line1 || n < 1 || n > 4 || sourceWidth <= 0 || sourceHeight <= 0) return -1;
  if (width < sourceWidth || height < sourceHeight) return -1;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(n);
  auto row = [&](int32_t y) { return dst + static_cast<size_t>(y) * static_cast<size_t>(dstStride); };
  auto load = [&](int32_t y, uint8_t* line) {
    IMG_Scaler_ResampleLine(line, width, src + static_cast<size_t>(y) * static_cast<size_t>(srcStride), sourceWidth,
                            n, interpolate);
  };
  uint8_t* cur = line0;
  uint8_t* next = line1;
  if (height == sourceHeight) {
    // With equal heights no rows are blended, so lines are resampled straight into the
    // destination.
    for (int32_t y = 0; y < height; ++y) load(y, row(y));
    return 0;
  }
  if (height == 2 * sourceHeight) {
    load(0, cur);
    if (!interpolate) {
      for (int32_t y = 0; y < sourceHeight; ++y) {
        if (y > 0) load(y, cur);
        std::memcpy(row(2 * y), cur, bytes);
        std::memcpy(row(2 * y + 1), cur, bytes);
      }
      return 0;
    }
    // Vertical counterpart of the line doubling: the first and last rows are plain source lines,
    // and source lines y - 1 and y give rows 2y - 1 and 2y at weights 64 and 192. The swap keeps
    // the line just loaded as the upper one of the next pair, so no line is resampled twice.
    std::memcpy(row(0), cur, bytes);
    for (int32_t y = 1; y < sourceHeight; ++y) {
      load(y, next);
      IMG_Scaler_BlendLines(row(2 * y - 1), cur, next, 64, bytes);
      IMG_Scaler_BlendLines(row(2 * y), cur, next, 192, bytes);
      std::swap(cur, next);
    }
    std::memcpy(row(height - 1), cur, bytes);
    return 0;
  }
  Stepper s(static_cast<uint32_t>(height), static_cast<uint32_t>(sourceHeight));
  load(0, cur);
  // Rows above the centre of the first source line blend that line with itself.
  std::memcpy(next, cur, bytes);
  int32_t pending = 1;  // the next source line to load
  for (int32_t y = 0; y < height; ++y) {
    const int32_t weight = s.Weight();
    if (interpolate) {
      IMG_Scaler_BlendLines(row(y), cur, next, weight, bytes);
    } else {
      std::memcpy(row(y), weight < 128 ? cur : next, bytes);
    }
    if (s.Step()) {
      if (pending < sourceHeight) {
        // cur holds the older line, which is no longer needed, so the new line overwrites it; the
        // swap then restores the order of older and newer.
        load(pending++, cur);
        std::swap(cur, next);
      } else {
        cur = next;  // past the last line both rows are the last line
      }
    }
  }
  return 0;
}

namespace {

int32_t ScaleObject(IMG_ScalerImage* image, int32_t newWidth, int32_t newHeight, bool interpolate) {
  if (!image || newWidth <= 0 || newHeight <= 0 || newWidth > 0xFFFF || newHeight > 0xFFFF) return -1;
  const int32_t stride = image->bytesPerPixel * newWidth;
  // The stride has to fit the 16-bit lineStride field; at 4 bytes a pixel the widest target is
  // 16383 pixels.
  if (stride > 0xFFFF) return -1;
  const int32_t r = IMG_Scaler_Scale(image->destination, newWidth, newHeight, stride, image->source, image->width,
                                     image->height, image->sourceStride, image->bytesPerPixel, image->lines[0],
                                     image->lines[1], interpolate);
  if (r != 0) return r;
  // Reached only after success, so a refused call keeps the old size. source and sourceStride are
  // left alone; before scaling again the caller has to make them match the new size.
  image->width = static_cast<uint16_t>(newWidth);
  image->height = static_cast<uint16_t>(newHeight);
  image->lineStride = static_cast<uint16_t>(stride);
  return 0;
}

}  // namespace

int32_t IMG_Scaler_ScaleLine(IMG_ScalerImage* image, int32_t newWidth, int32_t newHeight) {
  IMG_Scaler_ProbeSse2();
  return ScaleObject(image, newWidth, newHeight, true);
}

// No probe is needed here, since nearest choice only copies lines and never blends.
int32_t IMG_Scaler_ScaleImageNearest(IMG_ScalerImage* image, int32_t newWidth, int32_t newHeight) {
  return ScaleObject(image, newWidth, newHeight, false);
}
