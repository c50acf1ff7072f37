// Clip regions of an A4 page at 600 dpi: building the region from a list of
// rectangles, tracing its outline (CLIPOBJ_ppoGetPath) and enumerating that
// path's records (PATHOBJ_bEnum), each beside pixman building the same
// region from the same rectangles. The runs take turns in three rounds; the
// table at the end gives each step's time over pixman's.
//
// malloc keeps freed memory for reuse in this run (both sides alike): on a
// virtual machine the page faults of freshly mapped blocks otherwise
// outweigh the work measured (VEL_BENCH_FRESH_PAGES=1 measures with them).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench_timing.h"
#include "ddi/regions/clipobj.h"

namespace {

using namespace velwin::ddi;

// The order must match kStepNames. kStepCount is not a step but the bound of the loop in main.
enum Step { kPixman, kBuild, kOutline, kEnumerate, kStepCount };
const char* const kStepNames[] = {"pixman", "build", "outline", "enumerate"};

struct Shape {
  const char* name;
  std::vector<RECTL> rects;
};

// Overlapping rectangles scattered over the page.
std::vector<RECTL> Scattered() {
  // The fixed seed gives the same rectangles in every run, so results can be compared between
  // runs.
  std::mt19937 g(46);
  // Only the left top corner is kept on the page. A rectangle at x = 4959 with size 400 reaches
  // 5359, past the right edge.
  std::uniform_int_distribution<LONG> x(0, vel_bench::kA4Width - 1), y(0, vel_bench::kA4Height - 1), size(8, 400);
  std::vector<RECTL> v;
  for (int i = 0; i < 3000; ++i) {
    const LONG l = x(g), t = y(g);
    v.push_back({l, t, l + size(g), t + size(g)});
  }
  return v;
}

// A ring of discs: a clip made from a filled path, one band per row.
std::vector<RECTL> Discs() {
  PathObject path;
  // The usual factor for drawing a quarter circle as one cubic Bezier curve, 4/3 * (sqrt(2) - 1).
  // With a radius of 300 the control points lie about 165.7 pixels along the tangents.
  constexpr double kK = 0.5522847498;
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * M_PI / 24, r = 300;
    // The centres lie 15 degrees apart on a circle of radius 1800, about 470 pixels from one to
    // the next. That is less than a diameter of 600, so neighbouring discs overlap.
    const double cx = vel_bench::kA4Width / 2.0 + 1800 * std::cos(a), cy = vel_bench::kA4Height / 2.0 + 1800 * std::sin(a);
    // FIX coordinates count sixteenths of a pixel: 2.5 becomes 40.
    auto fx = [](double v) { return static_cast<FIX>(std::lround(v * 16)); };
    path.MoveTo({fx(cx + r), fx(cy)});
    // Four quarter arcs of three points each, from the rightmost point round and back to it.
    const POINTFIX arcs[] = {{fx(cx + r), fx(cy + kK * r)}, {fx(cx + kK * r), fx(cy + r)}, {fx(cx), fx(cy + r)},
                             {fx(cx - kK * r), fx(cy + r)}, {fx(cx - r), fx(cy + kK * r)}, {fx(cx - r), fx(cy)},
                             {fx(cx - r), fx(cy - kK * r)}, {fx(cx - kK * r), fx(cy - r)}, {fx(cx), fx(cy - r)},
                             {fx(cx + kK * r), fx(cy - r)}, {fx(cx + r), fx(cy - kK * r)}, {fx(cx + r), fx(cy)}};
    path.BezierTo(arcs, 12);
    path.CloseFigure();
  }
  // The winding rule keeps the overlaps of neighbouring discs filled, as all are drawn in the same
  // direction; the alternate rule would leave holes there.
  return Region::FromPath(path, FP_WINDINGMODE).Rects();
}

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {{"scattered rectangles", Scattered()}, {"ring of discs", Discs()}};
  return shapes;
}

std::map<std::tuple<int, int>, std::vector<double>> g_seconds;

void BM_Clip(benchmark::State& state) {
  const Shape& shape = Shapes()[static_cast<size_t>(state.range(0))];
  const auto step = static_cast<Step>(state.range(1));
  // Serves the outline and enumeration steps and the rectangle counter. It is built before timing,
  // and the build and pixman steps make regions of their own from the same list.
  const Region region = Region::FromRects(shape.rects.data(), shape.rects.size());
  ClipObject clip(region);
  double seconds = 0;
  size_t points = 0;
  for (auto _ : state) {
    switch (step) {
      case kPixman:
        seconds += vel_bench::seconds([&] {
          pixman_region32_t r;
          // The cast relies on both types being four 32-bit integers in the order left, top,
          // right, bottom.
          pixman_region32_init_rects(&r, reinterpret_cast<const pixman_box32_t*>(shape.rects.data()),
                                     static_cast<int>(shape.rects.size()));
          benchmark::DoNotOptimize(pixman_region32_n_rects(&r));
          pixman_region32_fini(&r);
        });
        break;
      case kBuild:
        // The temporary region is destroyed inside the timed call, just as pixman's region is
        // released inside its own.
        seconds += vel_bench::seconds(
            [&] { benchmark::DoNotOptimize(Region::FromRects(shape.rects.data(), shape.rects.size()).Count()); });
        break;
      case kOutline:
        seconds += vel_bench::seconds([&] {
          PATHOBJ* ppo = CLIPOBJ_ppoGetPath(&clip.obj);
          benchmark::DoNotOptimize(ppo);
          // Deleting the path is part of the measured time.
          EngDeletePath(ppo);
        });
        break;
      case kEnumerate: {
        // The path is fetched and deleted outside the timer, so this step measures the walk over
        // its records alone.
        PATHOBJ* ppo = CLIPOBJ_ppoGetPath(&clip.obj);
        seconds += vel_bench::seconds([&] {
          PATHOBJ_vEnumStart(ppo);
          PATHDATA pd;
          BOOL more;
          points = 0;
          do {
            // The last batch arrives together with a FALSE answer, so its points are counted
            // before the answer is tested.
            more = PATHOBJ_bEnum(ppo, &pd);
            // Touches both coordinates of every point so that the reads cannot be dropped; the sum
            // itself has no meaning.
            for (ULONG i = 0; i < pd.count; ++i) points += static_cast<size_t>(pd.pptfx[i].x ^ pd.pptfx[i].y) & 1;
          } while (more);
          benchmark::DoNotOptimize(points);
        });
        EngDeletePath(ppo);
        break;
      }
      default: break;
    }
  }
  state.counters["rects"] = static_cast<double>(region.Count());
  g_seconds[{static_cast<int>(state.range(0)), step}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("VEL_BENCH_FRESH_PAGES")) {
    // Set before the first call of Shapes(), so that the settings are in place when the rectangle
    // lists and regions are allocated.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
  }
  const int shapes = static_cast<int>(Shapes().size());
  for (int round = 0; round < 3; ++round)
    for (int s = 0; s < shapes; ++s)
      for (int step = 0; step < kStepCount; ++step) {
        // The round is part of the name, which keeps the repeated registrations of one step apart
        // in the report.
        const std::string name = std::string(Shapes()[s].name) + "/" + kStepNames[step] + "/" + std::to_string(round);
        benchmark::RegisterBenchmark(name.c_str(), BM_Clip)->Args({s, step})->Unit(benchmark::kMicrosecond)->MinTime(0.2);
      }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| A4 600 dpi clip | rectangles | pixman build us | build / pixman | outline / pixman | "
              "enumerate / pixman |\n|---|---:|---:|---:|---:|---:|\n");
  for (int s = 0; s < shapes; ++s) {
    const double floor = vel_bench::median(g_seconds[{s, kPixman}]);
    // Without a pixman time there is nothing to divide by, so the shape is left out of the table.
    if (floor <= 0) continue;
    // Built again only for its count: the table shows the rectangles of the finished region, not
    // those of the input list.
    const Region region = Region::FromRects(Shapes()[s].rects.data(), Shapes()[s].rects.size());
    std::printf("| %s | %zu | %.1f | %.3f | %.3f | %.3f |\n", Shapes()[s].name, region.Count(), floor * 1e6,
                vel_bench::median(g_seconds[{s, kBuild}]) / floor, vel_bench::median(g_seconds[{s, kOutline}]) / floor,
                vel_bench::median(g_seconds[{s, kEnumerate}]) / floor);
  }
  return 0;
}
