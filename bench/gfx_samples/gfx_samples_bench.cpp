// Sample pages from script to PDF, pages a second: the host's session runs
// rectangles.gfx and clips.gfx through the shipped library (loaded by name
// once, as velgfx-run does) into a PDF file, a whole job a page; cairo (antialiasing off) draws the
// same shapes into an RGB image of the page's 850 x 1100 pixels and writes
// it as a one-page PDF. The two take turns in three rounds, so that drift
// of the machine falls on both alike; the table at the end gives the ratios.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "gfx_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 850, kHeight = 1100;
const char* const kSamples[] = {"rectangles", "clips"};
enum Who { kOurs, kCairo };
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (sample, who) -> seconds per page

fs::path Scratch() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("gfx-samples-bench-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

std::string Text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The library bound once, as the host binds it for a job; each page is a
// whole job of the script (initialise to finalise) into the PDF.
struct Library {
  explicit Library(const fs::path& pdf) : quiet(std::fopen("/dev/null", "w")), session(Options(pdf), quiet) {
    bound = session.Bind() == velgfx::run::kOk;
  }
  ~Library() { std::fclose(quiet); }
  static velgfx::run::Options Options(const fs::path& pdf) {
    velgfx::run::Options options;
    options.outputFile = pdf.string();
    return options;
  }
  std::FILE* quiet;
  velgfx::run::Session session;
  bool bound = false;
};

void Box(cairo_t* cr, double x0, double y0, double x1, double y1, double r, double g, double b) {
  cairo_set_source_rgb(cr, r / 255, g / 255, b / 255);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_fill(cr);
}

// The clip of clips.gfx's panels as a region: the same five ways of
// combining (1 intersect, 2 replace, 3 subtract, 4 union, 5 exclusive or).
struct Step {
  int mode;
  int x0, y0, x1, y1;
};
void ClipPanel(cairo_t* cr, const std::vector<Step>& steps, const int panel[4], double r, double g, double b) {
  cairo_rectangle_int_t page{0, 0, kWidth, kHeight};
  cairo_region_t* clip = cairo_region_create_rectangle(&page);
  for (const Step& s : steps) {
    const cairo_rectangle_int_t rect{s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0};
    switch (s.mode) {
      case 1: {
        cairo_region_intersect_rectangle(clip, &rect);
        break;
      }
      case 2:
        cairo_region_destroy(clip);
        clip = cairo_region_create_rectangle(&rect);
        break;
      case 3: cairo_region_subtract_rectangle(clip, &rect); break;
      case 4: cairo_region_union_rectangle(clip, &rect); break;
      default: cairo_region_xor_rectangle(clip, &rect); break;
    }
  }
  cairo_save(cr);
  for (int i = 0; i < cairo_region_num_rectangles(clip); ++i) {
    cairo_rectangle_int_t rect;
    cairo_region_get_rectangle(clip, i, &rect);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  }
  cairo_clip(cr);
  Box(cr, panel[0], panel[1], panel[2], panel[3], r, g, b);
  cairo_restore(cr);
  cairo_region_destroy(clip);
}

void DrawRectangles(cairo_t* cr) {
  Box(cr, 100, 100, 400, 300, 255, 0, 0);
  Box(cr, 450, 100, 750, 300, 0, 160, 0);
  Box(cr, 100, 400, 500, 800, 0, 0, 255);
  Box(cr, 400, 700, 750, 1000, 127, 127, 127);
}

void DrawClips(cairo_t* cr) {
  const int p1[4] = {50, 50, 290, 290}, p2[4] = {300, 50, 540, 290}, p3[4] = {550, 50, 790, 290};
  const int p4[4] = {50, 350, 290, 590}, p5[4] = {300, 350, 540, 590}, p6[4] = {550, 350, 790, 590};
  ClipPanel(cr, {{2, 70, 70, 200, 200}, {1, 140, 140, 270, 270}}, p1, 255, 0, 0);
  ClipPanel(cr, {{2, 320, 70, 450, 200}, {2, 390, 140, 520, 270}}, p2, 0, 160, 0);
  ClipPanel(cr, {{2, 570, 70, 700, 200}, {3, 640, 140, 770, 270}}, p3, 0, 0, 255);
  ClipPanel(cr, {{2, 70, 370, 200, 500}, {4, 140, 440, 270, 570}}, p4, 255, 128, 0);
  ClipPanel(cr, {{2, 320, 370, 450, 500}, {5, 390, 440, 520, 570}}, p5, 128, 0, 160);
  ClipPanel(cr,
            {{2, 570, 370, 690, 490}, {4, 650, 450, 770, 570}, {3, 620, 420, 700, 500}, {5, 560, 360, 610, 410},
             {1, 565, 365, 765, 565}},
            p6, 127, 127, 127);
  Box(cr, 50, 650, 790, 1050, 0, 160, 160);
}

bool Cairo(int sample, const fs::path& pdf) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(image);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  sample == 0 ? DrawRectangles(cr) : DrawClips(cr);
  cairo_destroy(cr);
  // The page image at 100 dpi: 612 x 792 points.
  cairo_surface_t* document = cairo_pdf_surface_create(pdf.c_str(), kWidth * 0.72, kHeight * 0.72);
  cairo_t* out = cairo_create(document);
  cairo_scale(out, 0.72, 0.72);
  cairo_set_source_surface(out, image, 0, 0);
  cairo_paint(out);
  cairo_show_page(out);
  cairo_destroy(out);
  cairo_surface_finish(document);
  const bool ok = cairo_surface_status(document) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(document);
  cairo_surface_destroy(image);
  return ok;
}

void BM_Sample(benchmark::State& state) {
  const int sample = int(state.range(0)), who = int(state.range(1));
  const velgfx::run::Script script =
      velgfx::run::ReadScript(Text(fs::path(VEL_SAMPLES) / "gfx" / (std::string(kSamples[sample]) + ".gfx")));
  const fs::path pdf = Scratch() / (std::string(kSamples[sample]) + (who == kOurs ? "-ours.pdf" : "-cairo.pdf"));
  Library library(pdf);
  if (who == kOurs && !library.bound) {
    state.SkipWithError("velgfx could not be bound");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = who == kOurs ? library.session.Run(script, kSamples[sample]) == velgfx::run::kOk : Cairo(sample, pdf);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
      state.SkipWithError("the page was not written");
      return;
    }
  }
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["PDF bytes"] = double(fs::file_size(pdf));
  g_seconds[{sample, who}].push_back(seconds / double(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  // The library's machine: a folder of its own.
  const fs::path root = Scratch() / "root";
  fs::create_directories(root);
  ::setenv("VEL_SYSROOT", root.c_str(), 1);
  for (int round = 0; round < 3; ++round)
    for (int sample = 0; sample < 2; ++sample)
      for (int who : {kOurs, kCairo})
        benchmark::RegisterBenchmark((std::string(kSamples[sample]) + (who == kOurs ? "/velgfx/" : "/cairo/") +
                                      std::to_string(round))
                                         .c_str(),
                                     BM_Sample)
            ->Args({sample, who})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| letter page, 100 dpi, script to PDF | velgfx pages/s | cairo pages/s | velgfx time / cairo time |\n"
              "|---|---:|---:|---:|\n");
  for (int sample = 0; sample < 2; ++sample) {
    const double ours = vel_bench::median(g_seconds[{sample, kOurs}]), theirs = vel_bench::median(g_seconds[{sample, kCairo}]);
    if (ours > 0 && theirs > 0)
      std::printf("| %s | %.1f | %.1f | %.2f |\n", kSamples[sample], 1 / ours, 1 / theirs, ours / theirs);
  }
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
  return 0;
}
