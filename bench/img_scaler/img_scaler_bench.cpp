// Enlarging a 1200 x 800 image twice and 3.3 times, grey (one byte a pixel)
// and 4-byte pixels: the image scaler by linear interpolation beside
// pixman's bilinear filter (a8 and x8r8g8b8). The two take turns in three
// rounds; the table at the end gives the scaler's time over pixman's.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench_timing.h"
#include "Imager/RopReduction/smoothing/img_scaler.h"

namespace {

constexpr int32_t kWidth = 1200, kHeight = 800;
enum Who { kScaler, kPixman };
struct Case {
  int32_t bytes;  // 1 or 4
  double factor;
};
// The index into this table is the first benchmark argument and part of the g_seconds key. Both
// loops in main count to 4, so they must follow its length.
const Case kCases[] = {{1, 2.0}, {1, 3.3}, {4, 2.0}, {4, 3.3}};

std::map<std::tuple<int, int>, std::vector<double>> g_seconds;

// The generator has a fixed seed, so both scalers get identical pixels in every round.
std::vector<uint32_t> Source(int32_t bytes) {
  // Smooth content with some noise, rows padded to 4 bytes for pixman.
  std::mt19937 g(7);
  // The stride here counts 32-bit words: 300 for grey rows, 1200 for 4-byte rows. BM_Scale
  // computes the same length in bytes, and the two must agree.
  const size_t stride = static_cast<size_t>((kWidth * bytes + 3) / 4);
  std::vector<uint32_t> words(stride * kHeight);
  auto* p = reinterpret_cast<uint8_t*>(words.data());
  // The cast keeps the low 8 bits, so the ramp wraps to 0 past 255, first where (x + y) / 5 plus
  // the noise reaches 256. For 4-byte pixels x counts bytes, not pixels.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth * bytes; ++x) p[y * stride * 4 + x] = static_cast<uint8_t>((x + y) / 5 + g() % 16);
  return words;
}

void BM_Scale(benchmark::State& state) {
  const Case c = kCases[state.range(0)];
  const Who who = static_cast<Who>(state.range(1));
  // Factor 2.0 gives 2400 x 1600 and 3.3 gives 3960 x 2640; a fraction would be cut off.
  const int32_t width = static_cast<int32_t>(kWidth * c.factor), height = static_cast<int32_t>(kHeight * c.factor);
  // Strides are in bytes, rounded up to a multiple of 4 as pixman requires: a 3960-pixel row takes
  // 3960 bytes in grey and 15840 with 4-byte pixels.
  const int32_t srcStride = (kWidth * c.bytes + 3) / 4 * 4, dstStride = (width * c.bytes + 3) / 4 * 4;
  std::vector<uint32_t> src = Source(c.bytes);
  std::vector<uint32_t> dst(static_cast<size_t>(dstStride / 4) * height);
  double seconds = 0;
  if (who == kScaler) {
    IMG_Scaler_ProbeSse2();
    // Two work lines, each one output row long, allocated ahead of the loop so that their
    // allocation is not timed.
    std::vector<uint8_t> l0(static_cast<size_t>(width * c.bytes)), l1(l0.size());
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      // Any result but 0 is a failure. The return then skips the push into g_seconds, so a failed
      // run adds nothing to the table.
      if (IMG_Scaler_Scale(reinterpret_cast<uint8_t*>(dst.data()), width, height, dstStride,
                           reinterpret_cast<const uint8_t*>(src.data()), kWidth, kHeight, srcStride, c.bytes,
                           l0.data(), l1.data(), true) != 0) {
        state.SkipWithError("scaling failed");
        return;
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(dst.data());
    }
  } else {
    const pixman_format_code_t format = c.bytes == 1 ? PIXMAN_a8 : PIXMAN_x8r8g8b8;
    // The pixman images use the vectors' memory directly rather than a copy, so src and dst must
    // stay in place until both images are released.
    pixman_image_t* in = pixman_image_create_bits(format, kWidth, kHeight, src.data(), srcStride);
    pixman_image_t* out = pixman_image_create_bits(format, width, height, dst.data(), dstStride);
    pixman_transform_t t;
    // The transform maps output positions back to source positions, so enlarging needs the inverse
    // factor: 2.0 becomes 0.5, which is 32768 in 16.16 fixed point.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / c.factor), pixman_double_to_fixed(1 / c.factor));
    pixman_image_set_transform(in, &t);
    pixman_image_set_filter(in, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Samples beyond the border repeat the nearest edge pixel. With pixman's default they would be
    // transparent and the outer rows and columns would blend towards zero.
    pixman_image_set_repeat(in, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, 0, 0, 0, 0, 0, 0, width, height);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(dst.data());
    }
    pixman_image_unref(out);
    pixman_image_unref(in);
  }
  // Counts output pixels, 3.84 million per iteration for factor 2.0; the flag multiplies by the
  // iterations and divides by the time, giving a rate.
  state.counters["Mpixel"] =
      benchmark::Counter(static_cast<double>(width) * height / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  g_seconds[{static_cast<int>(state.range(0)), who}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  for (int round = 0; round < 3; ++round)
    for (int c = 0; c < 4; ++c)
      for (int who : {kScaler, kPixman}) {
        // to_string writes six decimals, so 3.3 becomes "3.300000" and the first three characters
        // give "3.3", as in 4byte/x3.3/pixman/0. That suits factors below 10 with one decimal.
        const std::string name = std::string(kCases[c].bytes == 1 ? "grey" : "4byte") + "/x" +
                                 std::to_string(kCases[c].factor).substr(0, 3) + (who == kScaler ? "/scaler/" : "/pixman/") +
                                 std::to_string(round);
        benchmark::RegisterBenchmark(name.c_str(), BM_Scale)->Args({c, who})->Unit(benchmark::kMillisecond)->MinTime(0.3);
      }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| enlarging %d x %d | scaler ms | pixman ms | scaler / pixman |\n|---|---:|---:|---:|\n", kWidth,
              kHeight);
  for (int c = 0; c < 4; ++c) {
    const double ours = vel_bench::mean(g_seconds[{c, kScaler}]), theirs = vel_bench::mean(g_seconds[{c, kPixman}]);
    // Cases without a positive mean on both sides are left out, so the ratio never divides by
    // zero.
    if (ours > 0 && theirs > 0)
      std::printf("| %s x%.1f | %.2f | %.2f | %.2f |\n", kCases[c].bytes == 1 ? "grey" : "4-byte", kCases[c].factor,
                  ours * 1000, theirs * 1000, ours / theirs);
  }
  return 0;
}
