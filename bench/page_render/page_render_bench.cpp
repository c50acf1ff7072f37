// An A4 page at 600 dpi (4960 x 7016 pixels) of 10,000 mixed objects in
// colour: boxes, trapezoids, hairlines and one-bit glyph bitmaps, some of
// them combined with the page by exclusive or. Ours: the page manager
// builds the display list and the renderer turns it into run lines for a
// distributor that takes them as they come. Cairo (antialiasing off) draws
// the same objects into an RGB surface (exclusive or by its difference
// operator). The two take turns in the same run; the table at the end gives
// pages per second and the ratio.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "es_types.h"
#include "pm_types.h"
#include "src/rnd_distributor.h"
#include "rnd_renderer.h"
#include "src/cst_object.h"
#include "src/img_memory.h"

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

// A distributor that hands out one line and lets every line go.
struct NullDistributor {
  std::vector<ES_Run> runs = std::vector<ES_Run>(kWidth + 2);
  std::vector<uint8_t> data = std::vector<uint8_t>(static_cast<size_t>(kWidth) * 4 + 8);
  ES_RunLine line{};
  int64_t lines = 0;
  int64_t runCount = 0;
};
NullDistributor* g_null = nullptr;

int32_t BeginPass(ES_Distributor*, int32_t, void*, int32_t, int32_t, int32_t, const ES_PlaneFormat*, ES_FilePair,
                  ES_FilePair, const ES_PageGeometry*) {
  return 0;
}
ES_RunLine* GetLine(ES_Distributor*) {
  g_null->line = ES_RunLine{g_null->runs.data(), g_null->data.data(), 0, 0, nullptr, nullptr, nullptr, nullptr};
  return &g_null->line;
}
int32_t PutLine(ES_Distributor*) {
  ++g_null->lines;
  g_null->runCount += g_null->line.count;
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
    g_null = &null_;
  }
  ~OurPage() {
    RND_SetDistributorCalls(nullptr);
    g_null = nullptr;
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
        RND_DLRenderer_RenderPage(renderer_, reinterpret_cast<ES_Distributor*>(&null_), page, &format, 0, nullptr);
    IMG_Memory_UseListHeap(memory_);
    return rendered == 0 && PM_PageManager_ReleasePage(manager_) == 0;
  }
  const NullDistributor& lines() const { return null_; }

 private:
  std::vector<uint8_t> list_, render_;
  RQ_ColorParam* converter_;
  IMG_MemoryContext* memory_ = nullptr;
  RND_DLRenderer* renderer_ = nullptr;
  PM_PageManager* manager_ = nullptr;
  NullDistributor null_;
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

enum Who { kOurs, kCairo };
std::map<int, std::vector<double>> g_seconds;  // who -> seconds per page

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
    state.counters["lines"] = static_cast<double>(page.lines().lines) / static_cast<double>(state.iterations());
  } else {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    // The glyph as an A1 mask.
    cairo_surface_t* glyph = cairo_image_surface_create(CAIRO_FORMAT_A1, 24, 32);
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
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    // The surface's memory is touched once before the clock runs.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      CairoDraw(cr, objects, glyph);
      cairo_surface_flush(surface);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(glyph);
    cairo_surface_destroy(surface);
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / seconds, benchmark::Counter::kDefaults);
  g_seconds[who].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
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
