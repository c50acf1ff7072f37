#include "raster_smoothing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "Imager/src/memory/img_memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An imager heap over two blocks of the test's own.
class Smoothing : public ::testing::Test {
 protected:
  Smoothing() : list_(16u << 20), render_(1u << 20) {
    memory_ = IMG_Memory_Create(list_.data(), render_.data(), static_cast<uint32_t>(list_.size()),
                                static_cast<uint32_t>(render_.size()), 2, "/tmp");
  }
  ~Smoothing() override { IMG_Memory_Destroy(memory_); }

  // The imager's order: analysis, the filter when it asks for one, doubling.
  Bytes Run(Bytes source, int32_t w, int32_t h, int32_t n, int32_t* analysis = nullptr) {
    Bytes out(static_cast<size_t>(4 * w * h * n), 0xEE);
    IMG_RasterSmoothing job;
    EXPECT_EQ(IMG_RasterSmoothing_Init(&job, memory_, n, w, h, source.data(), w * n, out.data()), 0);
    EXPECT_EQ(IMG_RasterSmoothing_AllocPrefilter(&job), 0);
    EXPECT_EQ(IMG_RasterSmoothing_Alloc(&job), 0);
    const int32_t r = IMG_RasterSmoothing_Analyze(job.rows, job.rowStride, w, h, 0.5, 1.0,
                                                  int64_t{w} * h <= 250000 ? 5.0 : 1.5, &job.mode,
                                                  &job.filterVariant, &job.noiseStrength, n);
    EXPECT_GE(r, 0);
    if (analysis) *analysis = r;
    if (r == 0) {
      EXPECT_EQ(IMG_RasterSmoothing_Prefilter(&job), 0);
    }
    EXPECT_EQ(IMG_RasterSmoothing_Upscale(&job, r), 0);
    IMG_RasterSmoothing_Free(&job);
    IMG_RasterSmoothing_FreePrefilter(&job);
    return out;
  }

  std::vector<unsigned char> list_, render_;
  IMG_MemoryContext* memory_ = nullptr;
};

Bytes Replicated(const Bytes& in, int32_t w, int32_t h, int32_t n) {
  Bytes out(static_cast<size_t>(4 * w * h * n));
  for (int32_t y = 0; y < 2 * h; ++y)
    for (int32_t x = 0; x < 2 * w; ++x)
      for (int32_t k = 0; k < n; ++k) out[(y * 2 * w + x) * n + k] = in[((y / 2) * w + x / 2) * n + k];
  return out;
}

TEST_F(Smoothing, ImagesOfAtMostSixteenLevelsArePixelReplicated) {
  std::mt19937 g(1);
  for (int32_t n : {1, 3}) {
    for (int32_t levels : {2, 16}) {
      const int32_t w = 37, h = 23;
      Bytes src(static_cast<size_t>(w * h * n));
      for (auto& v : src) v = static_cast<uint8_t>((g() % levels) * (255 / (levels - 1)));
      EXPECT_EQ(Run(src, w, h, n), Replicated(src, w, h, n)) << n << " " << levels;
    }
  }
}

// A smooth image with a hard diagonal step through its middle.
Bytes DiagonalStep(int32_t w, int32_t h, int32_t n) {
  Bytes src(static_cast<size_t>(w * h * n));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t k = 0; k < n; ++k) {
        const int32_t ramp = (x + y) / 3 + 10 * k;  // gentle: many levels, no edge
        src[(y * w + x) * n + k] = static_cast<uint8_t>(x > y ? 200 - ramp : 40 + ramp);
      }
  return src;
}

TEST_F(Smoothing, FlatAreasKeepTheBaseImageAndTheEdgeIsRedrawn) {
  for (int32_t n : {1, 3}) {
    const int32_t w = 48, h = 40;
    const Bytes src = DiagonalStep(w, h, n);
    int32_t analysis = -1;
    const Bytes out = Run(src, w, h, n, &analysis);
    // The base image: the sharpened source enlarged by interpolation.
    IMG_RasterSmoothing job;
    Bytes copy = src, base(out.size());
    ASSERT_EQ(IMG_RasterSmoothing_Init(&job, memory_, n, w, h, copy.data(), w * n, base.data()), 0);
    ASSERT_EQ(IMG_RasterSmoothing_Alloc(&job), 0);
    IMG_RasterSmoothing_Sharpen(job.sharpened, src.data(), w * n, w, h, n, -154);
    job.scaler = {static_cast<uint16_t>(n), static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                  static_cast<uint16_t>(w * n), 0, job.sharpened, base.data(), {job.scaler.lines[0], job.scaler.lines[1]}};
    ASSERT_EQ(IMG_Scaler_ScaleLine(&job.scaler, 2 * w, 2 * h), 0);
    IMG_RasterSmoothing_Free(&job);
    ASSERT_NE(analysis, 0);  // no block noise; a small image sharpens by -154

    int32_t far = 0, edge = 0, changed = 0;
    for (int32_t y = 0; y < 2 * h; ++y) {
      for (int32_t x = 0; x < 2 * w; ++x) {
        const int32_t distance = std::abs(x / 2 - y / 2);
        for (int32_t k = 0; k < n; ++k) {
          const size_t i = static_cast<size_t>((y * 2 * w + x) * n + k);
          if (distance >= 4) {
            ++far;
            ASSERT_EQ(out[i], base[i]) << n << " at " << x << "," << y;
          } else if (distance <= 1 && y / 2 < h - 5) {
            ++edge;
            changed += out[i] != base[i];
          }
        }
      }
    }
    EXPECT_GT(far, 0);
    EXPECT_GT(changed, edge / 4) << "the edge blocks are interpolated again";
  }
}

TEST_F(Smoothing, NarrowImagesUseTheInterpolatingScalerOnly) {
  const int32_t w = 3, h = 9;
  Bytes src(static_cast<size_t>(w * h));
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 9);
  const Bytes out = Run(src, w, h, 1);
  Bytes expected(out.size()), l0(6), l1(6);
  ASSERT_EQ(IMG_Scaler_Scale(expected.data(), 6, 18, 6, src.data(), 3, 9, 3, 1, l0.data(), l1.data(), true), 0);
  EXPECT_EQ(out, expected);
}

TEST_F(Smoothing, AnalysisResults) {
  uint8_t mode = 9, variant = 9;
  float strength = 9;
  // Too large to analyse: doubling with mode 1, no filter.
  Bytes big(1280 * 960, 128);
  EXPECT_EQ(IMG_RasterSmoothing_Analyze(big.data(), 1280, 1280, 960, 0.5, 1.0, 1.5, &mode, &variant, &strength, 1), 2);
  EXPECT_EQ(mode, 1);
  // No flat runs of four samples: nothing that looks like block noise.
  std::mt19937 g(4);
  Bytes noisy(200 * 100);
  for (size_t i = 0; i < noisy.size(); ++i) noisy[i] = static_cast<uint8_t>((i % 2) * 120 + g() % 40);
  EXPECT_EQ(IMG_RasterSmoothing_Analyze(noisy.data(), 200, 200, 100, 0.5, 1.0, 5.0, &mode, &variant, &strength, 1), 2);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(strength, 0);
  // Flat 8 x 8 blocks with steps between them: strong block noise.
  Bytes blocks(320 * 240);
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) blocks[y * 320 + x] = static_cast<uint8_t>(100 + ((x / 8 + y / 8) % 2) * 12);
  EXPECT_EQ(IMG_RasterSmoothing_Analyze(blocks.data(), 320, 320, 240, 0.5, 1.0, 5.0, &mode, &variant, &strength, 1),
            0);
  EXPECT_GE(strength, 1.0f);
  EXPECT_EQ(IMG_RasterSmoothing_Analyze(blocks.data(), 320, 320, 240, 0.5, 1.0, 5.0, &mode, &variant, &strength, 2),
            -1);
}

TEST_F(Smoothing, FilterModeBySizeAndSmallImagesUntouched) {
  IMG_RasterSmoothing job;
  Bytes src(160 * 100), out(4 * src.size());
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7);
  const Bytes before = src;
  ASSERT_EQ(IMG_RasterSmoothing_Init(&job, memory_, 1, 160, 100, src.data(), 160, out.data()), 0);
  ASSERT_EQ(IMG_RasterSmoothing_AllocPrefilter(&job), 0);
  EXPECT_EQ(IMG_RasterSmoothing_Prefilter(&job), 0);
  EXPECT_EQ(job.mode, 2);
  EXPECT_EQ(src, before);
  IMG_RasterSmoothing_FreePrefilter(&job);

  for (auto [w, h, mode] : {std::array{161, 100, 2}, std::array{300, 200, 1}, std::array{400, 300, 0}}) {
    Bytes image(static_cast<size_t>(w * h), 90), doubled(4 * image.size());
    ASSERT_EQ(IMG_RasterSmoothing_Init(&job, memory_, 1, w, h, image.data(), w, doubled.data()), 0);
    ASSERT_EQ(IMG_RasterSmoothing_AllocPrefilter(&job), 0);
    EXPECT_EQ(IMG_RasterSmoothing_Prefilter(&job), 0);
    EXPECT_EQ(job.mode, mode);
    EXPECT_EQ(job.activityThreshold, w * h / 3545 + 38);
    EXPECT_EQ(image, Bytes(image.size(), 90)) << "a flat image is its own average";
    IMG_RasterSmoothing_FreePrefilter(&job);
  }
}

// A steep ramp is a clean edge: the blocks on it take the fitted plane,
// which for a ramp is the ramp itself.
TEST_F(Smoothing, FilterFitsPlanesToCleanEdges) {
  for (int32_t n : {1, 3}) {
    const int32_t w = 200, h = 16;
    Bytes src(static_cast<size_t>(w * h * n)), out(4 * src.size());
    auto ramp = [](int32_t x) { return std::clamp(60 * (x - 98) + 60, 0, 240); };
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        for (int32_t k = 0; k < n; ++k) src[(y * w + x) * n + k] = static_cast<uint8_t>(ramp(x));
    const Bytes before = src;
    IMG_RasterSmoothing job;
    ASSERT_EQ(IMG_RasterSmoothing_Init(&job, memory_, n, w, h, src.data(), w * n, out.data()), 0);
    ASSERT_EQ(IMG_RasterSmoothing_AllocPrefilter(&job), 0);
    job.noiseStrength = 1.5f;
    job.filterVariant = 1;
    ASSERT_EQ(IMG_RasterSmoothing_Prefilter(&job), 0);
    IMG_RasterSmoothing_FreePrefilter(&job);
    for (size_t i = 0; i < src.size(); ++i) EXPECT_NEAR(src[i], before[i], 2) << n << " at " << i;
  }
}

TEST_F(Smoothing, BuffersComeFromTheHeapAndFailCleanly) {
  Bytes src(64 * 64), out(4 * src.size());
  IMG_RasterSmoothing job;
  EXPECT_EQ(IMG_RasterSmoothing_Init(&job, memory_, 2, 64, 64, src.data(), 64, out.data()), -1);
  EXPECT_EQ(IMG_RasterSmoothing_Init(&job, memory_, 3, 20000, 2, src.data(), 60000, out.data()), -1);
  ASSERT_EQ(IMG_RasterSmoothing_Init(&job, memory_, 1, 64, 64, src.data(), 64, out.data()), 0);
  // A heap too small for the doubling's buffers gives them all back.
  std::vector<unsigned char> small(120000), other(120000);
  IMG_MemoryContext* tight = IMG_Memory_Create(small.data(), other.data(), 120000, 120000, 2, "/tmp");
  ASSERT_NE(tight, nullptr);
  Bytes wide(1000 * 200), wideOut(4 * wide.size());
  ASSERT_EQ(IMG_RasterSmoothing_Init(&job, tight, 1, 1000, 200, wide.data(), 1000, wideOut.data()), 0);
  EXPECT_EQ(IMG_RasterSmoothing_Alloc(&job), -1);
  EXPECT_EQ(job.sharpened, nullptr);
  EXPECT_EQ(job.scaler.lines[0], nullptr);
  // What was free before is free again: the filter's rows still fit.
  EXPECT_EQ(IMG_RasterSmoothing_AllocPrefilter(&job), 0);
  IMG_RasterSmoothing_FreePrefilter(&job);
  IMG_Memory_Destroy(tight);
}

}  // namespace

namespace {

// The block kernel on a neighbourhood (row by row, the block's top left at
// index 5): the 16 output entries, each 50 times its value.
std::array<int32_t, 16> Kernel(int32_t code, const std::array<int32_t, 16>& around) {
  std::array<int32_t, 16> out{};
  IMG_RasterSmoothing_InterpolateBlock(code, around.data(), out.data());
  return out;
}

TEST(SmoothingKernel, EveryCodeKeepsAFlatAreaAndTheFixedSetsHold) {
  std::array<int32_t, 16> flat;
  flat.fill(100);
  std::array<int32_t, 16> ramp;
  for (int i = 0; i < 16; ++i) ramp[i] = 7 * i + (i % 3) * 11;
  for (int32_t code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    for (int32_t v : Kernel(code, flat)) EXPECT_EQ(v, 5000);
    const int32_t sector = code & 15;
    // Codes of no class (0x70) copy as the codes from 128 do.
    if (code >= 0x70 || sector > 8) {
      // The block's own pixels copied into their quadrants.
      const std::array<int32_t, 16> copy = Kernel(code, ramp);
      for (int oy = 0; oy < 4; ++oy)
        for (int ox = 0; ox < 4; ++ox) EXPECT_EQ(copy[oy * 4 + ox], 50 * ramp[(1 + oy / 2) * 4 + 1 + ox / 2]);
    } else if (sector == 4) {
      // Horizontal edges: one set, whatever the class.
      EXPECT_EQ(Kernel(code, ramp), Kernel(4, ramp));
      EXPECT_EQ(Kernel(code, ramp)[0], 32 * ramp[5] + 8 * ramp[1] + 10 * ramp[0]);
    }
  }
}

// An edge at 45 degrees that cuts off the block's bottom-right corner
// (dark where x + y >= 2, the block's top left at (0, 0)). The sector is
// the same for every case; the class says which corner or side lies across
// the edge, and entries on either side take nothing from the other.
TEST(SmoothingKernel, TheClassChoosesWhereTheEdgeCrossesTheBlock) {
  std::array<int32_t, 16> around;
  for (int i = 0; i < 16; ++i) around[i] = (i % 4 - 1) + (i / 4 - 1) >= 2 ? 0 : 250;
  const int32_t sector = 2;
  const auto corner = Kernel(0x20 | sector, around);  // bottom right alone
  // The corner's own output pixels and the entries beside them are dark,
  // the entries towards the top left light.
  for (int o : {15, 14, 11}) EXPECT_EQ(corner[o], 0) << o;
  for (int o : {0, 1, 4, 5}) EXPECT_EQ(corner[o], 250 * 50) << o;

  // Only the class differs: the edge is placed elsewhere, and so are the
  // entries it keeps apart.
  const auto top_left = Kernel(0x00 | sector, around);  // top left alone
  EXPECT_NE(top_left, corner);
  EXPECT_GT(top_left[15], 0);
  const auto split = Kernel(0x30 | sector, around);  // through the centre
  EXPECT_NE(split, corner);
  EXPECT_NE(split, top_left);
  // Far from the edge, every class leaves the light entry light.
  for (const auto* k : {&top_left, &split}) EXPECT_EQ((*k)[0], 250 * 50);
}

}  // namespace
