// The PCL XL reader on a page of 10,000 shapes (A4 at 600 dpi): rectangles,
// polygons of three or four points as point lists, and ellipses, each filled
// and outlined. The stream is written here byte by byte. Three measures take
// turns in every round: the reader without drawing (its MB/s), the reader
// drawing the page, and cairo (antialiasing off) drawing the same geometry
// directly, the floor of what drawing costs; the table gives the ratios.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "pclxl/testing/reader/pxl_reader.h"

namespace {

// Job() and the cairo pass both draw this same list, so the reader and the floor always cover
// identical geometry.
constexpr int kShapes = 10000;
constexpr int kWidth = vel_bench::kA4Width, kHeight = vel_bench::kA4Height;

struct Shape {
  int kind;  // 0 rectangle, 1 polygon, 2 ellipse
  // A polygon holds three or four corners in drawing order. For the other kinds the second corner
  // is at least 20 pixels right of and below the first, so widths and heights are never zero.
  std::vector<std::pair<int16_t, int16_t>> points;  // rectangle and ellipse: two corners
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    // The fixed seed makes the page repeatable from run to run, so timings can be compared.
    std::mt19937 random(600);
    auto uniform = [&](int lo, int hi) { return int16_t(std::uniform_int_distribution<int>(lo, hi)(random)); };
    std::vector<Shape> out;
    for (int i = 0; i < kShapes; ++i) {
      Shape s;
      // Out of every four shapes, i % 4 == 0 gives a rectangle, 1 and 2 a polygon, 3 an ellipse.
      // With n = 3 + i % 2 below, remainder 1 gets four corners and remainder 2 gets three.
      s.kind = i % 4 == 3 ? 2 : i % 4 == 0 ? 0 : 1;
      // The 450 leaves room for the largest shape: boxes reach at most x + 400 and polygons stay
      // within 200 of (x + 200, y + 200), so everything ends at least 50 pixels inside the page.
      const int x = uniform(50, kWidth - 450), y = uniform(50, kHeight - 450);
      if (s.kind == 1) {
        const int n = 3 + i % 2;
        for (int k = 0; k < n; ++k) {
          // Corners sit at equal angles around the centre, each at its own radius, so they come in
          // order round the outline. For n = 4 and k = 1 the angle is a quarter turn and the
          // corner lies r below the centre.
          const double a = 6.2831853 * k / n;
          const int r = uniform(40, 200);
          s.points.push_back({int16_t(x + 200 + r * std::cos(a)), int16_t(y + 200 + r * std::sin(a))});
        }
      } else {
        s.points = {{int16_t(x), int16_t(y)}, {int16_t(x + uniform(20, 400)), int16_t(y + uniform(20, 400))}};
      }
      out.push_back(std::move(s));
    }
    return out;
  }();
  return shapes;
}

void Put(std::vector<uint8_t>* s, std::initializer_list<int> bytes) {
  for (int b : bytes) s->push_back(uint8_t(b));
}
// Low byte first: 600 (0x0258) is written as 58 02. Coordinates and counts in the job go through
// here.
void Put16(std::vector<uint8_t>* s, int v) { Put(s, {v & 0xFF, (v >> 8) & 0xFF}); }

// The page as a PCL XL job: 600 units per inch, A4, a gray brush and a
// black pen 8 units wide.
const std::vector<uint8_t>& Job() {
  static const std::vector<uint8_t> job = [] {
    std::vector<uint8_t> s;
    const std::string head = "\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\n) HP-PCL XL;2;1;bench\n";
    s.insert(s.end(), head.begin(), head.end());
    Put(&s, {0xD1, 0x58, 0x02, 0x58, 0x02, 0xF8, 0x89, 0xC0, 0x00, 0xF8, 0x86, 0xC0, 0x00, 0xF8, 0x8F, 0x41});
    Put(&s, {0xC0, 0x00, 0xF8, 0x88, 0xC0, 0x01, 0xF8, 0x82, 0x48});
    Put(&s, {0xC0, 0x00, 0xF8, 0x28, 0xC0, 0x02, 0xF8, 0x25, 0x43});
    Put(&s, {0xC0, 0x01, 0xF8, 0x03, 0x6A, 0xC0, 0x80, 0xF8, 0x09, 0x63, 0xC0, 0x00, 0xF8, 0x09, 0x79});
    Put(&s, {0xC1, 0x08, 0x00, 0xF8, 0x4B, 0x7A});
    for (const Shape& sh : Shapes()) {
      if (sh.kind == 1) {
        // The first corner is written on its own and the others follow as a list, hence the size()
        // - 1 in the count and in the byte length.
        Put(&s, {0x85, 0xD3});
        Put16(&s, sh.points[0].first);
        Put16(&s, sh.points[0].second);
        Put(&s, {0xF8, 0x4C, 0x6B, 0xC1});
        Put16(&s, int(sh.points.size() - 1));
        // The last value is the length in bytes of the points that follow, four for each: a
        // four-cornered polygon sends 3 points and 12 bytes. Put keeps only the low eight bits, so
        // this form holds at most 63 listed points.
        Put(&s, {0xF8, 0x4D, 0xC0, 0x03, 0xF8, 0x50, 0x9B, 0xFB, int(sh.points.size() - 1) * 4});
        for (size_t k = 1; k < sh.points.size(); ++k) {
          Put16(&s, sh.points[k].first);
          Put16(&s, sh.points[k].second);
        }
        Put(&s, {0x84, 0x86});
      } else {
        Put(&s, {0xE3});
        for (const auto& p : sh.points) {
          Put16(&s, p.first);
          Put16(&s, p.second);
        }
        // Rectangles and ellipses share the corner encoding and differ only in this final byte.
        Put(&s, {0xF8, 0x42, sh.kind == 0 ? 0xA0 : 0x98});
      }
    }
    Put(&s, {0x44, 0x49, 0x42});
    const std::string tail = "\x1b%-12345X@PJL EOJ\n\x1b%-12345X";
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
  }();
  return job;
}

void Cairo(cairo_t* cr, const Shape& s) {
  const double x1 = s.points[0].first, y1 = s.points[0].second;
  if (s.kind == 0) {
    cairo_rectangle(cr, x1, y1, s.points[1].first - x1, s.points[1].second - y1);
  } else if (s.kind == 1) {
    cairo_move_to(cr, x1, y1);
    for (size_t k = 1; k < s.points.size(); ++k) cairo_line_to(cr, s.points[k].first, s.points[k].second);
    cairo_close_path(cr);
  } else {
    // A unit circle is stretched to the box: one 100 wide and 40 high scales by 50 and 20. The
    // restore comes before the stroke so that the pen keeps its even width; the path itself
    // survives the restore.
    cairo_save(cr);
    cairo_translate(cr, (x1 + s.points[1].first) / 2, (y1 + s.points[1].second) / 2);
    cairo_scale(cr, (s.points[1].first - x1) / 2, (s.points[1].second - y1) / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  // Preserving the path lets the stroke below reuse it. The stroke then clears it, so the next
  // shape starts from an empty path.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
}

// The values serve as benchmark argument, as key into g_seconds and as index into names in main,
// so their order must match that array.
enum Who { kRead, kReadAndDraw, kCairo };
// Each BM_Page call that completes adds one average. The library may call it several times per
// registration while settling the iteration count, so a list can be longer than the number of
// rounds.
std::map<int, std::vector<double>> g_seconds;  // who -> seconds per page

void BM_Page(benchmark::State& state) {
  const auto who = static_cast<Who>(state.range(0));
  // Fetched even for cairo: this builds the job and the shapes before any timing starts.
  const std::vector<uint8_t>& job = Job();
  double seconds = 0;
  if (who == kCairo) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 8);
    for (auto _ : state) {
      seconds += vel_bench::seconds([&] {
        // Every pass repaints the page white, so each begins from the same state and the clearing
        // counts as drawing time.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Shape& s : Shapes()) Cairo(cr, s);
        cairo_surface_flush(surface);
      });
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  } else {
    pxl_testing::Options o;
    o.draw = who == kReadAndDraw;
    for (auto _ : state) {
      pxl_testing::Result r;
      // The result lives outside the timed lambda, so checking and destroying it are not measured.
      seconds += vel_bench::seconds([&] { r = pxl_testing::ReadPclXl(job, o); });
      // A failed read returns before anything is added to g_seconds.
      if (!r.ok()) {
        state.SkipWithError(r.Describe().c_str());
        return;
      }
      benchmark::DoNotOptimize(r.operations.data());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(job.size()));
  g_seconds[who].push_back(seconds / double(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const char* names[] = {"read", "read+draw", "cairo"};
  const int rounds = vel_bench::rounds(3);
  // Registration order is running order: read, read+draw and cairo for round 0, then the same
  // three for round 1, which spreads machine load over all three.
  for (int round = 0; round < rounds; ++round)
    for (int who : {kRead, kReadAndDraw, kCairo})
      benchmark::RegisterBenchmark((std::string(names[who]) + "/" + std::to_string(round)).c_str(), BM_Page)
          ->Arg(who)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double read = vel_bench::median(g_seconds[kRead]), draw = vel_bench::median(g_seconds[kReadAndDraw]),
               cairo = vel_bench::median(g_seconds[kCairo]);
  const double mb = double(Job().size()) / 1e6;
  std::printf("\npage: %d shapes, %d x %d pixels, %.2f MB of PCL XL; %d interleaved rounds (VEL_BENCH_ROUNDS)\n", kShapes,
              kWidth, kHeight, mb, rounds);
  std::printf("| measure | ms | MB/s | / cairo drawing |\n|---|---:|---:|---:|\n");
  // The rows divide by these medians, so they are printed only when all three are positive.
  if (read > 0 && draw > 0 && cairo > 0) {
    // For example, 0.3 MB read in 0.002 s with cairo at 0.004 s prints 2.0 ms, 150 MB/s and 0.50.
    std::printf("| reader, no drawing | %.1f | %.0f | %.2f |\n", read * 1000, mb / read, read / cairo);
    std::printf("| reader, drawing | %.1f | %.0f | %.2f |\n", draw * 1000, mb / draw, draw / cairo);
    std::printf("| cairo drawing the geometry | %.1f | | 1.00 |\n", cairo * 1000);
  }
  return 0;
}
