// A page of 10,000 shapes at 600 dpi (A4, 4960 x 7016 pixels): rectangles,
// triangles, quadrilaterals and ellipses, filled, then their outlines
// stroked 8 pixels wide. The imager's shapes paint through a page
// interface that rasterises its primitives into a byte a pixel; cairo
// (antialiasing off) draws the same geometry into an A8 surface. The two
// take turns in the same run; the table at the end gives the ratio.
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
#include "Imager/Path/shapes/ellipse_shapes.h"
#include "Imager/Path/img_path.h"
#include "Imager/Path/shapes/shapes.h"
#include "Imager/Path/testing/raster_page.h"

namespace {

// Page makes one fixed list of random shapes, and BM_Page draws the whole list once per iteration,
// through Ours or Cairo, either filled or stroked. Both sides clear their surface before the clock
// starts, so the times in g_seconds cover drawing alone. The stroke width and miter limit are set
// separately on each side and have to agree for the ratio to mean anything. main averages
// g_seconds after the last run.
constexpr int32_t kWidth = 4960, kHeight = 7016, kShapes = 10000;
constexpr float kStrokeWidth = 8;

// kind decides how points is read, and Ours and Cairo both branch on it. A polygon has three or
// four corners; rx and ry count only for an ellipse.
struct Shape {
  int kind;  // 0 rectangle, 1 polygon, 2 ellipse
  std::vector<IMG_Point> points;  // rectangle: two corners; ellipse: the centre
  float rx = 0, ry = 0;
};

const std::vector<Shape>& Page() {
  static const std::vector<Shape> shapes = [] {
    std::mt19937 random(600);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<Shape> out;
    for (int i = 0; i < kShapes; ++i) {
      Shape s;
      // Out of four shapes in a row, the first is a rectangle, the next two are polygons and the
      // last is an ellipse, which makes 2500, 5000 and 2500 on the page.
      s.kind = i % 4 == 3 ? 2 : i % 4 == 0 ? 0 : 1;
      // No shape reaches further than 400 pixels right of x or below y, so x stays under 4510 and
      // the shape under 4910. That leaves a margin of about 50 pixels on every side, well over the
      // 4 pixels by which half the stroke width sticks out.
      const float x = uniform(50, kWidth - 450), y = uniform(50, kHeight - 450);
      if (s.kind == 0) {
        s.points = {{x, y}, {x + uniform(20, 400), y + uniform(20, 400)}};
      } else if (s.kind == 1) {
        // Polygons have i % 4 equal to 1 or 2: i = 1 gives four corners, i = 2 gives three.
        const int n = 3 + i % 2;
        for (int k = 0; k < n; ++k) {
          // Corners sit at even steps round the centre, each turned by up to 0.8 radians more. The
          // smallest step, 1.57 for four corners, is larger than that, so the corners keep their
          // order and the outline never crosses itself.
          const double a = 6.2831853 * k / n + uniform(0, 0.8f);
          const float r = uniform(40, 200);
          s.points.push_back({x + 200 + r * static_cast<float>(std::cos(a)), y + 200 + r * static_cast<float>(std::sin(a))});
        }
      } else {
        s.points = {{x + 200, y + 200}};
        s.rx = uniform(10, 200);
        s.ry = uniform(10, 200);
      }
      out.push_back(std::move(s));
    }
    return out;
  }();
  return shapes;
}

// Rectangles and ellipses go through shape objects; a polygon leaves shape null and takes the path
// branch. The result is kept in r because the shape or path is destroyed before returning. True
// means the library returned 0.
bool Ours(velgfx::testing::RasterPage& page, const Shape& s, bool stroke) {
  IMG_Context* c = page.context();
  IMG_GraphicsContext& gc = page.gc();
  IMG_GeometricShape* shape = nullptr;
  if (s.kind == 0) shape = IMG_RectangleShape_Create(c, &s.points[0], &s.points[1], 1);
  if (s.kind == 2) shape = IMG_EllipseShape_Create(c, s.rx, s.ry, &s.points[0], 0, 360, IMG_CHORD);
  int32_t r;
  if (shape) {
    r = stroke ? shape->stroke(shape, page.pi(), page.filter(), &gc) : shape->fill(shape, page.pi(), page.filter(), &gc);
    shape->destroy(shape);
  } else {
    IMG_Path* path = IMG_Path_Create(c, &gc);
    IMG_Path_MoveTo(path, s.points.data(), static_cast<int32_t>(s.points.size()), 1);
    IMG_Path_Close(path);
    r = stroke ? IMG_Path_Stroke(path, c, page.pi(), page.filter(), &gc)
               : IMG_Path_Fill(path, c, page.pi(), page.filter(), &gc);
    IMG_Path_Destroy(path);
  }
  return r == 0;
}

void Cairo(cairo_t* cr, const Shape& s, bool stroke) {
  if (s.kind == 0) {
    cairo_rectangle(cr, s.points[0].x, s.points[0].y, s.points[1].x - s.points[0].x, s.points[1].y - s.points[0].y);
  } else if (s.kind == 1) {
    cairo_move_to(cr, s.points[0].x, s.points[0].y);
    for (size_t k = 1; k < s.points.size(); ++k) cairo_line_to(cr, s.points[k].x, s.points[k].y);
    cairo_close_path(cr);
  } else {
    // The unit circle is stretched to rx by ry while the path is built. cairo keeps the path
    // across the restore but drops the scale, so the stroke is 8 pixels wide all round; with the
    // scale still on, rx = 200 would make the pen 1600 pixels wide.
    cairo_save(cr);
    cairo_translate(cr, s.points[0].x, s.points[0].y);
    cairo_scale(cr, s.rx, s.ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  // Both calls also empty the current path, so the next shape starts afresh.
  stroke ? cairo_stroke(cr) : cairo_fill(cr);
}

enum Who { kOurs, kCairo };
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (stroke, who) -> seconds per page

void BM_Page(benchmark::State& state) {
  const bool stroke = state.range(0) != 0;
  const auto who = static_cast<Who>(state.range(1));
  const std::vector<Shape>& shapes = Page();
  double seconds = 0;
  if (who == kOurs) {
    velgfx::testing::RasterPage page(kWidth, kHeight, 16u << 20);
    page.record = false;
    page.count = false;
    page.gc().lineWidth = kStrokeWidth;
    page.gc().miterLimit = 10;
    for (auto _ : state) {
      page.clear();
      const auto t0 = std::chrono::steady_clock::now();
      for (const Shape& s : shapes) {
        // Both counters go back to zero for each shape, so nothing adds up over the 10,000 shapes
        // of a page.
        page.filter()->beginCount = page.filter()->endCount = 0;
        if (!Ours(page, s, stroke)) {
          state.SkipWithError("a shape failed");
          return;
        }
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(page.pixels().data());
    }
  } else {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, kStrokeWidth);
    cairo_set_miter_limit(cr, 10);
    for (auto _ : state) {
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      // OVER has to be set again before drawing, since under CLEAR the shapes would erase instead
      // of paint.
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      const auto t0 = std::chrono::steady_clock::now();
      for (const Shape& s : shapes) Cairo(cr, s, stroke);
      // The flush is inside the timing so that any drawing cairo still holds back is counted.
      cairo_surface_flush(surface);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // This rate comes from the library's own clock, which also covers the clearing between pages;
  // the table uses the narrower time in seconds.
  state.counters["shapes"] = benchmark::Counter(kShapes, benchmark::Counter::kIsIterationInvariantRate);
  g_seconds[{stroke, who}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  // Three rounds, ours and cairo taking turns, so that drift of the machine
  // falls on both alike.
  for (int round = 0; round < 3; ++round)
    for (int stroke : {0, 1})
      for (int who : {kOurs, kCairo})
        benchmark::RegisterBenchmark((std::string(stroke ? "stroke" : "fill") + (who == kOurs ? "/imager/" : "/cairo/") +
                                      std::to_string(round))
                                         .c_str(),
                                     BM_Page)
            ->Args({stroke, who})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| page of %d shapes | imager ms | cairo ms | imager / cairo |\n|---|---:|---:|---:|\n", kShapes);
  for (int stroke : {0, 1}) {
    const double ours = vel_bench::mean(g_seconds[{stroke, kOurs}]), theirs = vel_bench::mean(g_seconds[{stroke, kCairo}]);
    // With a filter on the command line one side may have no times, and then the row is left out.
    if (ours > 0 && theirs > 0)
      std::printf("| %s | %.1f | %.1f | %.2f |\n", stroke ? "stroke" : "fill", ours * 1000, theirs * 1000, ours / theirs);
  }
  return 0;
}
