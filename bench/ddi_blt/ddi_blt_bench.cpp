// EngBitBlt on one band of an A4 page at 600 dpi (4960 x 256 pixels, 24 bits
// a pixel): a solid PATCOPY fill and a SRCCOPY of a same-format bitmap,
// beside pixman's solid fill and copy of the same area (the floor), and
// PATINVERT with a hatch brush (the generic path: pattern rows packed and the
// code's span function) beside the same fill. The two take turns in the same
// run; the table at the end gives the ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "ddi/brush.h"
#include "ddi/owned_surface.h"

namespace {

using namespace velwin::ddi;

constexpr LONG kWidth = vel_bench::kA4Width, kBand = 256;
// The values serve as benchmark arguments, as map keys and as indexes into the two name arrays
// below, so the order must be the same in all three.
enum Op { kFill, kCopy, kHatchInvert };
constexpr const char* kOpNames[] = {"patcopy-solid", "srccopy", "patinvert-hatch"};
constexpr const char* kOpRows[] = {"PATCOPY, solid brush", "SRCCOPY", "PATINVERT, hatch brush (beside the fill)"};
enum Who { kEngine, kPixman };
// Gets one entry from each round that succeeds; main takes the median over the rounds.
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (op, who) -> seconds per band

void BM_Band(benchmark::State& state) {
  const auto op = static_cast<Op>(state.range(0));
  const auto who = static_cast<Who>(state.range(1));
  double seconds = 0;
  if (who == kEngine) {
    OwnedSurface target, source;
    // Bitmaps and brush are made outside the timed part, so only the blit itself is measured.
    if (!MakeBitmap(target, SIZEL{kWidth, kBand}, BMF_24BPP) || !MakeBitmap(source, SIZEL{kWidth, kBand}, BMF_24BPP)) {
      state.SkipWithError("no bitmap");
      return;
    }
    auto brush = op == kHatchInvert ? CreateHatchBrush(target.so, HS_DIAGCROSS, 0x996633, 0xFFFFFF)
                                    : CreateSolidBrush(target.so, 0x336699, 0x996633);
    RECTL rect{0, 0, kWidth, kBand};
    POINTL at{0, 0};
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      // The operation code holds a ternary raster operation in each of its two bytes, the same one
      // twice as no mask is used: 0xCC copies the source, 0xF0 the pattern, and 0x5A combines
      // pattern and target by exclusive or. The copy gets a source and its origin, the others a
      // brush.
      const BOOL ok = op == kCopy ? EngBitBlt(target.so, source.so, nullptr, nullptr, nullptr, &rect, &at, nullptr,
                                              nullptr, nullptr, 0xCCCC)
                                  : EngBitBlt(target.so, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr,
                                              &brush->obj, nullptr, op == kFill ? 0xF0F0 : 0x5A5A);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (!ok) {
        state.SkipWithError("EngBitBlt failed");
        return;
      }
      benchmark::DoNotOptimize(target.so->pvBits);
    }
  } else {
    // Rows are rounded up to whole 32-bit words, as pixman requires. Here 4960 * 3 = 14880 is
    // already a multiple of four and stays as it is.
    const int stride = (kWidth * 3 + 3) / 4 * 4;
    // Counted in words, not bytes: 14880 / 4 = 3720 for each of the 256 rows.
    std::vector<uint32_t> dst_bits(static_cast<size_t>(stride / 4) * kBand), src_bits(dst_bits.size());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kBand, dst_bits.data(), stride);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kBand, src_bits.data(), stride);
    // pixman takes 16 bits a channel, so 0x33 is widened to 0x3333; alpha is full.
    const pixman_color_t color{0x3333, 0x6666, 0x9999, 0xFFFF};
    const pixman_rectangle16_t rect{0, 0, static_cast<uint16_t>(kWidth), static_cast<uint16_t>(kBand)};
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      // The hatch case also lands here, so its ratio is against a plain solid fill and not against
      // a pattern.
      if (op != kCopy)
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &color, 1, &rect);
      else
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kBand);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(dst_bits.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
  }
  // The mean for one band in this run. The failure paths return earlier and so leave no entry.
  g_seconds[{op, who}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = vel_bench::rounds(3);
  // Rounds are the outer loop so that engine and pixman alternate; a slow spell of the machine
  // then falls on both and not on one side's whole set of runs.
  for (int round = 0; round < rounds; ++round)
    for (int op : {kFill, kCopy, kHatchInvert})
      for (int who : {kEngine, kPixman})
        benchmark::RegisterBenchmark((std::string(kOpNames[op]) +
                                      (who == kEngine ? "/EngBitBlt/" : "/pixman/") + std::to_string(round))
                                         .c_str(),
                                     BM_Band)
            ->Args({op, who})
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| 4960 x 256 band, 24 bpp | EngBitBlt us | pixman us | EngBitBlt / pixman |\n|---|---:|---:|---:|\n");
  for (int op : {kFill, kCopy, kHatchInvert}) {
    // Medians are in seconds and are printed times 1e6. A row needs a positive time on both sides,
    // or its ratio would mean nothing.
    const double ours = vel_bench::median(g_seconds[{op, kEngine}]), floor = vel_bench::median(g_seconds[{op, kPixman}]);
    if (ours > 0 && floor > 0)
      std::printf("| %s | %.1f | %.1f | %.2f |\n", kOpRows[op], ours * 1e6,
                  floor * 1e6, ours / floor);
  }
  return 0;
}
