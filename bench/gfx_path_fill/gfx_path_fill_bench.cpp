// One path of N sub-paths filled at 600 dpi (A4, 4960 x 7016 pixels), for N
// from 2,500 to 40,000, in four kinds: the same square N times, the same
// bow-tie N times (every copy crosses every other at one point), squares
// and triangles at random places over the page (each spot under about ten
// of them), and rings of triangles around one centre; each by the filler
// as it chooses its ways and, at the smaller counts, by its walks alone
// (the reference of the data model). The table at the end gives the times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench_timing.h"
#include "Imager/Path/img_path.h"
#include "Imager/Path/fill/outline_fill.h"
#include "Imager/Path/testing/raster_page.h"

namespace {

constexpr int32_t kWidth = 4960, kHeight = 7016;
const char* const kKinds[] = {"same square", "same bow-tie", "scattered", "rings"};

using Figure = std::vector<IMG_Point>;

std::vector<Figure> Figures(int kind, int count) {
  std::mt19937 random(count * 4 + kind);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Figure> out;
  for (int i = 0; i < count; ++i) {
    if (kind == 0) {
      out.push_back({{1000, 1000}, {3000.5f, 1000}, {3000.5f, 3000}, {1000, 3000}});
    } else if (kind == 1) {
      out.push_back({{1000, 1000}, {3000, 3000}, {3000, 1000}, {1000, 3000}});
    } else if (kind == 2) {
      const float x = uniform(50, kWidth - 250), y = uniform(50, kHeight - 250), s = uniform(60, 200);
      if (i % 2)
        out.push_back({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
      else
        out.push_back({{x, y}, {x + s, y + s * 0.3f}, {x + s * 0.4f, y + s}});
    } else {
      const double a = 6.283185307179586 * i / count;
      const float r = 200 + 1800.0f * float(i % 7) / 7;
      const float cx = 2480 + r * float(std::cos(a)), cy = 3500 + r * float(std::sin(a));
      out.push_back({{cx, cy}, {cx + 150, cy + 40}, {cx + 30, cy + 170}});
    }
  }
  return out;
}

std::map<std::tuple<int, int, int>, std::vector<double>> g_seconds;  // (kind, count, walks) -> seconds

void BM_Fill(benchmark::State& state) {
  const int kind = int(state.range(0)), count = int(state.range(1)), walks = int(state.range(2));
  const std::vector<Figure> figures = Figures(kind, count);
  velgfx::testing::RasterPage page(kWidth, kHeight, 256u << 20);
  page.record = false;
  page.count = false;
  page.gc().fillRule = 1;
  double seconds = 0;
  for (auto _ : state) {
    page.clear();
    IMG_Path* path = IMG_Path_Create(page.context(), &page.gc());
    for (const Figure& f : figures) {
      IMG_Path_MoveTo(path, f.data(), int32_t(f.size()), 0);
      IMG_Path_Close(path);
    }
    // The outline filler as the path's fill calls it (the outline is no
    // rectangle), with the ways asked for.
    const auto t0 = std::chrono::steady_clock::now();
    IMG_EdgeTable table;
    table.ways = walks ? IMG_FillWays::kWalks : IMG_FillWays::kBySize;
    int32_t r = IMG_OutlineFill_BuildEdges(0, path->buffer, &page.gc(), page.context(), page.pi(), &table);
    if (r == 0) r = IMG_OutlineFill_Fill(&page.gc(), page.context(), page.pi(), 0, &table);
    IMG_OutlineFill_FreeBands(page.context(), &table);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    IMG_Path_Destroy(path);
    if (r != 0) {
      state.SkipWithError("the fill failed");
      return;
    }
    benchmark::DoNotOptimize(page.pixels().data());
  }
  g_seconds[{kind, count, walks}].push_back(seconds / double(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  for (int kind = 0; kind < 4; ++kind)
    for (int count : {2500, 5000, 10000, 20000, 40000})
      for (int walks : {0, 1}) {
        if (walks && count > 5000) continue;
        benchmark::RegisterBenchmark(
            (std::string(kKinds[kind]) + (walks ? "/walks/" : "/") + std::to_string(count)).c_str(), BM_Fill)
            ->Args({kind, count, walks})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
      }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| sub-paths | kind | ways | ms | microseconds a sub-path |\n|---:|---|---|---:|---:|\n");
  for (const auto& [key, runs] : g_seconds) {
    const auto [kind, count, walks] = key;
    const double s = vel_bench::mean(runs);
    std::printf("| %d | %s | %s | %.1f | %.3f |\n", count, kKinds[kind], walks ? "walks" : "chosen", s * 1000,
                s * 1e6 / count);
  }
  return 0;
}
