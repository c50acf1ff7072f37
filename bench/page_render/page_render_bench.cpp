// An A4 page at 600 dpi (4960 x 7016 pixels) of 10,000 mixed objects in
// colour: boxes, trapezoids, hairlines and one-bit glyph bitmaps, some of
// them combined with the page by exclusive or. Both sides end with the
// page's pixels in memory, one 32-bit word a pixel as cairo keeps them
// (0x00RRGGBB): ours, the page manager builds the display list, the
// renderer turns it into run lines and every line is written out into the
// page's raster; cairo (antialiasing off) draws the same objects into an
// RGB surface (exclusive or by its difference operator). Before timing the
// two pages are compared and the share of equal pixels printed. The two
// take turns in the same run; the table at the end gives pages per second
// and the ratio.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "EdgeSink/es_types.h"
#include "PageManager/pm_types.h"
#include "Renderer/src/rnd_distributor.h"
#include "Renderer/rnd_renderer.h"
#include "Imager/src/colour/cst_object.h"
#include "Imager/src/memory/img_memory.h"

namespace {

constexpr int32_t kWidth = 4960, kHeight = 7016, kObjects = 10000;

struct Object {
  int kind;  // 0 box, 1 trapezoid, 2 hairline, 3 glyph
  uint32_t colour;  // 0xRRGGBB00
  bool exclusiveOr;
  double x0, y0, x1, y1, leftStep, rightStep;
};

const uint8_t* GlyphBits() {
  // A 24 x 32 ring, one bit a pixel.
  static std::vector<uint8_t> bits = [] {
    std::vector<uint8_t> b(32 * 3, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 24; ++x) {
        const double dx = x - 11.5, dy = y - 15.5, r = dx * dx / 121.0 + dy * dy / 225.0;
        if (r <= 1.0 && r >= 0.45) b[static_cast<size_t>(y) * 3 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    return b;
  }();
  return bits.data();
}

const std::vector<Object>& Page() {
  static const std::vector<Object> page = [] {
    std::mt19937 random(27);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<Object> objects;
    for (int i = 0; i < kObjects; ++i) {
      Object o{};
      const int pick = i % 10;
      o.kind = pick < 4 ? 0 : pick < 7 ? 1 : pick < 9 ? 2 : 3;
      o.colour = static_cast<uint32_t>(random() & 0xFFFFFF) << 8;
      o.exclusiveOr = i % 17 == 0;
      o.x0 = real(0, kWidth - 400);
      o.y0 = real(0, kHeight - 400);
      o.x1 = o.x0 + real(2, 380);
      o.y1 = o.y0 + real(2, 380);
      o.leftStep = real(-0.5, 0.5);
      o.rightStep = real(-0.5, 0.5);
      objects.push_back(o);
    }
    return objects;
  }();
  return page;
}

// A distributor that hands out one line at a time and writes each line it
// gets back into the page's raster, top line first.
struct RasterDistributor {
  std::vector<ES_Run> runs = std::vector<ES_Run>(kWidth + 2);
  std::vector<uint8_t> data = std::vector<uint8_t>(static_cast<size_t>(kWidth) * 4 + 8);
  std::vector<uint32_t> page = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight);
  ES_RunLine line{};
  int32_t row = 0;
  int64_t lines = 0;
};
RasterDistributor* g_raster = nullptr;

// A pixel of the line (bytes red, green, blue, extra) as cairo's word.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

int32_t BeginPass(ES_Distributor*, int32_t, void*, int32_t, int32_t, int32_t, const ES_PlaneFormat*, ES_FilePair,
                  ES_FilePair, const ES_PageGeometry*) {
  g_raster->row = 0;
  return 0;
}
ES_RunLine* GetLine(ES_Distributor*) {
  g_raster->line = ES_RunLine{g_raster->runs.data(), g_raster->data.data(), 0, 0, nullptr, nullptr, nullptr, nullptr};
  return &g_raster->line;
}
int32_t PutLine(ES_Distributor*) {
  RasterDistributor& d = *g_raster;
  ++d.lines;
  if (d.row >= kHeight) return 1;
  uint32_t* out = d.page.data() + static_cast<size_t>(d.row++) * kWidth;
  for (int32_t i = 0; i < d.line.count; ++i) {
    const ES_Run& r = d.line.runs[i];
    const int32_t start = std::max<int32_t>(r.start, 0), end = std::min<int32_t>(r.end, kWidth - 1);
    if (end < start) continue;
    if (r.flags & ES_RUN_DATA) {
      const uint8_t* p = r.value.pixels + 4 * (start - r.start);
      for (int32_t x = start; x <= end; ++x, p += 4) out[x] = Word(p);
    } else {
      std::fill(out + start, out + end + 1, Word(r.value.color));
    }
  }
  return 0;
}
int32_t EndPass(ES_Distributor*) { return 0; }

class OurPage {
 public:
  OurPage() : list_(96u << 20), render_(32u << 20), converter_(new RQ_ColorParam{}) {
    memory_ = IMG_Memory_Create(list_.data(), render_.data(), static_cast<uint32_t>(list_.size()),
                                static_cast<uint32_t>(render_.size()), 2, "/tmp/");
    IMG_Memory_UseRenderHeap(memory_);
    renderer_ = RND_DLRenderer_Create(memory_, 600, 600, kWidth, kHeight, converter_);
    IMG_Memory_UseListHeap(memory_);
    manager_ = PM_PageManager_Create(memory_, renderer_, nullptr, 1, 1, kWidth, kHeight, 33);
    const RND_DistributorCalls calls{BeginPass, GetLine, PutLine, EndPass};
    RND_SetDistributorCalls(&calls);
    g_raster = &raster_;
  }
  ~OurPage() {
    RND_SetDistributorCalls(nullptr);
    g_raster = nullptr;
    if (manager_) PM_PageManager_Destroy(manager_);
    if (renderer_) RND_DLRenderer_Destroy(renderer_);
    IMG_Memory_Destroy(memory_);
    delete converter_;
  }
  // What could not be made, or null.
  const char* missing() const {
    return !memory_ ? "the memory context" : !renderer_ ? "the renderer" : !manager_ ? "the page manager" : nullptr;
  }

  bool Draw(const std::vector<Object>& objects) {
    const int32_t colourMode[4] = {3, 4, 2, 1};
    IMG_Memory_UseListHeap(memory_);
    if (PM_PageManager_StartPage(manager_, kWidth, kHeight, 0, colourMode)) return false;
    for (const Object& o : objects) {
      if (PM_PageManager_SetPaint(manager_, 0, o.colour, nullptr, o.exclusiveOr ? 6 : 12)) return false;
      int32_t r = 0;
      const int32_t top = static_cast<int32_t>(o.y0), bottom = static_cast<int32_t>(o.y1);
      switch (o.kind) {
        case 0: {
          const PM_Box box{top, bottom, o.x0, o.x1};
          r = PM_PageManager_DrawBox(manager_, &box);
          break;
        }
        case 1: {
          PM_Trapezoid t{top, bottom, o.x0, o.x1, o.leftStep, o.rightStep};
          r = PM_PageManager_DrawTrapezoid(manager_, &t);
          break;
        }
        case 2: {
          const PM_Line line{o.x0, o.y0, o.x1, o.y1};
          r = PM_PageManager_DrawHairline(manager_, &line);
          break;
        }
        default: {
          const PM_Bitmap glyph{static_cast<int32_t>(o.x0), top, 32, 24, 1, GlyphBits()};
          r = PM_PageManager_DrawBitmap(manager_, &glyph);
          break;
        }
      }
      if (r || PM_PageManager_EndObject(manager_)) return false;
    }
    PM_DLPage* page = nullptr;
    if (PM_PageManager_EndPage(manager_, &page) || !page) return false;
    IMG_Memory_UseRenderHeap(memory_);
    const ES_PlaneFormat format{2, 4, 2, 1};
    const int32_t rendered =
        RND_DLRenderer_RenderPage(renderer_, reinterpret_cast<ES_Distributor*>(&raster_), page, &format, 0, nullptr);
    IMG_Memory_UseListHeap(memory_);
    return rendered == 0 && raster_.row == kHeight && PM_PageManager_ReleasePage(manager_) == 0;
  }
  const RasterDistributor& raster() const { return raster_; }

 private:
  std::vector<uint8_t> list_, render_;
  RQ_ColorParam* converter_;
  IMG_MemoryContext* memory_ = nullptr;
  RND_DLRenderer* renderer_ = nullptr;
  PM_PageManager* manager_ = nullptr;
  RasterDistributor raster_;
};

void CairoDraw(cairo_t* cr, const std::vector<Object>& objects, cairo_surface_t* glyph) {
  for (const Object& o : objects) {
    cairo_set_operator(cr, o.exclusiveOr ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, (o.colour >> 24) / 255.0, ((o.colour >> 16) & 0xFF) / 255.0,
                         ((o.colour >> 8) & 0xFF) / 255.0);
    const double top = static_cast<int32_t>(o.y0), bottom = static_cast<int32_t>(o.y1) + 1;
    switch (o.kind) {
      case 0:
        cairo_rectangle(cr, o.x0, top, o.x1 - o.x0, bottom - top);
        cairo_fill(cr);
        break;
      case 1: {
        const double rows = bottom - top;
        cairo_move_to(cr, o.x0, top);
        cairo_line_to(cr, o.x1, top);
        cairo_line_to(cr, o.x1 + o.rightStep * rows, bottom);
        cairo_line_to(cr, o.x0 + o.leftStep * rows, bottom);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
      }
      case 2:
        cairo_move_to(cr, o.x0, o.y0);
        cairo_line_to(cr, o.x1, o.y1);
        cairo_stroke(cr);
        break;
      default:
        cairo_mask_surface(cr, glyph, static_cast<int32_t>(o.x0), top);
        break;
    }
  }
}

// Cairo's side: an RGB surface, the glyph as an A1 mask.
struct CairoPage {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_surface_t* glyph = cairo_image_surface_create(CAIRO_FORMAT_A1, 24, 32);
  cairo_t* cr = nullptr;
  CairoPage() {
    cairo_surface_flush(glyph);
    unsigned char* g = cairo_image_surface_get_data(glyph);
    const int stride = cairo_image_surface_get_stride(glyph);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 24; ++x) {
        const bool set = GlyphBits()[static_cast<size_t>(y) * 3 + x / 8] & (0x80 >> (x % 8));
        auto* word = reinterpret_cast<uint32_t*>(g + y * stride) + x / 32;
        if (set) *word |= 1u << (x % 32);
      }
    cairo_surface_mark_dirty(glyph);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
  }
  ~CairoPage() {
    cairo_destroy(cr);
    cairo_surface_destroy(glyph);
    cairo_surface_destroy(surface);
  }
  void Draw(const std::vector<Object>& objects) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    CairoDraw(cr, objects, glyph);
    cairo_surface_flush(surface);
  }
  uint32_t At(int32_t x, int32_t y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface) + static_cast<size_t>(y) *
                                                                          cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

enum Who { kOurs, kCairo };
std::map<int, std::vector<double>> g_seconds;  // who -> seconds per page

// The share of pixels both sides paint alike (the shapes' edges are
// rasterised by two rules, so a few differ).
double EqualShare() {
  OurPage ours;
  CairoPage theirs;
  if (ours.missing() || !ours.Draw(Page())) return -1;
  theirs.Draw(Page());
  int64_t equal = 0;
  const std::vector<uint32_t>& page = ours.raster().page;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) equal += page[static_cast<size_t>(y) * kWidth + x] == theirs.At(x, y);
  return static_cast<double>(equal) / (static_cast<double>(kWidth) * kHeight);
}

void BM_Page(benchmark::State& state) {
  const auto who = static_cast<Who>(state.range(0));
  const std::vector<Object>& objects = Page();
  double seconds = 0;
  if (who == kOurs) {
    OurPage page;
    if (const char* what = page.missing()) {
      state.SkipWithError((std::string(what) + " could not be made").c_str());
      return;
    }
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      if (!page.Draw(objects)) {
        state.SkipWithError("the page failed");
        return;
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["lines"] = static_cast<double>(page.raster().lines) / static_cast<double>(state.iterations());
  } else {
    CairoPage page;
    // The surface's memory is touched once before the clock runs, as the
    // raster of ours is when it is made.
    cairo_set_source_rgb(page.cr, 1, 1, 1);
    cairo_paint(page.cr);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      page.Draw(objects);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / seconds, benchmark::Counter::kDefaults);
  g_seconds[who].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const double equal = EqualShare();
  if (equal < 0) {
    std::fprintf(stderr, "page_render_bench: our page could not be drawn\n");
    return 1;
  }
  std::printf("pixels painted alike by both: %.2f%%\n", 100 * equal);
  // Rounds of ours and cairo taking turns, so that drift of the machine
  // falls on both alike.
  for (int round = 0; round < 3; ++round)
    for (int who : {kOurs, kCairo})
      benchmark::RegisterBenchmark(((who == kOurs ? "page/velgfx/" : "page/cairo/") + std::to_string(round)).c_str(),
                                   BM_Page)
          ->Arg(who)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double ours = vel_bench::mean(g_seconds[kOurs]), theirs = vel_bench::mean(g_seconds[kCairo]);
  std::printf("\n| A4 600 dpi page of %d objects | velgfx pages/s | cairo pages/s | velgfx time / cairo time |\n"
              "|---|---:|---:|---:|\n",
              kObjects);
  if (ours > 0 && theirs > 0) std::printf("| mixed | %.2f | %.2f | %.2f |\n", 1 / ours, 1 / theirs, ours / theirs);
  return 0;
}
