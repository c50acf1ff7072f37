// A colour image of an A4 page at 600 dpi (4960 x 7016 pixels) brought to
// 300 dpi (2480 x 3508) by the image orientation transform, beside cairo
// (pixman) scaling the same pixels: nearest pixel turned a quarter (the
// transform's nearest walk against cairo's nearest filter with a rotation),
// and 2 x 2 averaging upright (the transform's window average against
// cairo's good filter, which box-filters a reduction). The two take turns
// in the same run; the table at the end gives the ratio.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "Imager/Image/image_transform.h"

namespace {

constexpr int kWidth = 4960, kHeight = 7016, kOutWidth = 2480, kOutHeight = 3508;

// Three bytes a pixel; cairo gets the same pixels widened to its four.
const std::vector<uint8_t>& Source() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
    std::mt19937 random(600);
    for (size_t i = 0; i < p.size(); i += 3) {
      const size_t x = (i / 3) % kWidth, y = (i / 3) / kWidth;
      p[i] = uint8_t(x * 255 / kWidth), p[i + 1] = uint8_t(y * 255 / kHeight), p[i + 2] = uint8_t(random());
    }
    return p;
  }();
  return pixels;
}

enum Who { kOurs, kCairo };
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (case, who) -> seconds per page

void BM_Page(benchmark::State& state) {
  const int which = int(state.range(0));  // 0 nearest, quarter turn; 1 averaging, upright
  const auto who = static_cast<Who>(state.range(1));
  const std::vector<uint8_t>& source = Source();
  double seconds = 0;
  if (who == kOurs) {
    const IMG_Matrix m = which == 0 ? IMG_Matrix{0, 0.5f, -0.5f, 0, 0, 0} : IMG_Matrix{0.5f, 0, 0, 0.5f, 0, 0};
    const int outW = which == 0 ? kOutHeight : kOutWidth, outH = which == 0 ? kOutWidth : kOutHeight;
    std::vector<uint8_t> out(size_t(outW) * outH * 3);
    IMG_ImageTransform r{};
    r.matrix = &m;
    r.colourKind = 0, r.depth = 8, r.interleaved = 1;
    r.width = kWidth, r.stride = kWidth * 3, r.height = kHeight;
    r.data = uint64_t(uintptr_t(source.data()));
    r.orientation = which == 0 ? 9 : 0;
    r.outWidth = uint16_t(outW), r.outRowBytes = uint16_t(outW * 3), r.outHeight = uint16_t(outH);
    r.outBuffer = out.data();
    r.smoothing = which == 0 ? 0 : 2;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      if (IMG_ImageTransform_Run(&r) != 0) {
        state.SkipWithError("transform failed");
        return;
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(out.data());
    }
  } else {
    // cairo wants four bytes a pixel: the same pixels widened once, outside the timing.
    std::vector<uint32_t> wide(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < wide.size(); ++i)
      wide[i] = uint32_t(source[3 * i + 2]) << 16 | uint32_t(source[3 * i + 1]) << 8 | source[3 * i];
    cairo_surface_t* in = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(wide.data()),
                                                              CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
    const int outW = which == 0 ? kOutHeight : kOutWidth, outH = which == 0 ? kOutWidth : kOutHeight;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, outW, outH);
    cairo_t* cr = cairo_create(out);
    if (which == 0) {
      cairo_translate(cr, outW, 0);
      cairo_rotate(cr, M_PI / 2);
    }
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, in, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), which == 0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      cairo_paint(cr);
      cairo_surface_flush(out);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(out);
    cairo_surface_destroy(in);
  }
  g_seconds[{which, who}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  // Three rounds, ours and cairo taking turns, so that drift of the machine
  // falls on both alike.
  for (int round = 0; round < 3; ++round)
    for (int which : {0, 1})
      for (int who : {kOurs, kCairo})
        benchmark::RegisterBenchmark((std::string(which == 0 ? "nearest-quarter" : "average") +
                                      (who == kOurs ? "/transform/" : "/cairo/") + std::to_string(round))
                                         .c_str(),
                                     BM_Page)
            ->Args({which, who})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| A4 600 to 300 dpi | transform ms | cairo ms | transform / cairo |\n|---|---:|---:|---:|\n");
  for (int which : {0, 1}) {
    const double ours = vel_bench::mean(g_seconds[{which, kOurs}]), theirs = vel_bench::mean(g_seconds[{which, kCairo}]);
    if (ours > 0 && theirs > 0)
      std::printf("| %s | %.1f | %.1f | %.2f |\n", which == 0 ? "nearest, quarter turn" : "2 x 2 average", ours * 1000,
                  theirs * 1000, ours / theirs);
  }
  return 0;
}
