// The device filters on A4 pages at 600 dpi (4960 x 7016 pixels): trapping,
// edge enhancement, digital filter and tone curve on a CMYK page, the
// halftone on the same page (four components) and on a gray one. The
// filters take the page as the renderer hands it over (run lines: fill runs
// where the page stays, image rows as copy runs); a stage behind them takes
// every line back. Peers in the same rounds: ImageMagick's ordered dither
// (o8x8, one thread) beside the halftone, and a separable seven-tap
// convolution (the horizontal pass, written plainly, and ImageMagick's
// morphology "Convolve" with a 7x1 kernel) beside the digital filter. Every
// round runs each contender once in turn, so that load on the machine
// falls on all alike; the table gives median seconds and each filter's
// time over its peer's. "feed" is the cost of handing the page's lines to
// a stage that takes them back, which every filter's time includes.
//
// VEL_BENCH_ROUNDS sets the rounds (default 3).
// Magick++ declares assert's helper inside its namespace unless <cassert>
// came first.
#include <benchmark/benchmark.h>

#include <cassert>

#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "Imager/sif_device.h"
#include "sif/filters/tone/sif_es_filter_digital.h"
#include "sif/filters/window/sif_es_filter_edge_enhance.h"
#include "sif/filters/tone/sif_es_filter_halftone.h"
#include "sif/filters/window/sif_es_filter_trapping.h"
#include "sif/filters/tone/sif_es_filter_trc.h"

namespace {

constexpr int32_t kWidth = 4960;
constexpr int32_t kHeight = 7016;

int rounds() {
  const char* v = std::getenv("VEL_BENCH_ROUNDS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 3;
}

// One page: its pixels and, per line, its runs (copy runs point at offsets).
struct Page {
  int32_t components;
  std::vector<uint8_t> pixels;
  std::vector<std::vector<ES_Run>> runs;
  const uint8_t* Row(int32_t y) const { return pixels.data() + size_t(y) * kWidth * components; }
};

// Text lines, rules and tinted areas, with a photo in the lower third.
Page MakePage(int32_t components) {
  Page p{components, std::vector<uint8_t>(size_t(kWidth) * kHeight * components, 0), {}};
  std::mt19937 random(11);
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* row = p.pixels.data() + size_t(y) * kWidth * components;
    std::vector<ES_Run> runs;
    auto fill = [&](int32_t a, int32_t b, const uint8_t* c, int32_t tag) {
      ES_Run r{};
      r.flags = tag;
      r.start = int16_t(a);
      r.end = int16_t(b);
      std::memcpy(r.value.color, c, size_t(components));
      for (int32_t x = a; x <= b; ++x) std::memcpy(row + size_t(x) * components, c, size_t(components));
      runs.push_back(r);
    };
    const uint8_t white[4] = {0, 0, 0, 0}, ink[4] = {230, 10, 0, 0}, tint[4] = {0, 90, 40, 0};
    if (y > (2 * kHeight) / 3 && y < kHeight - 300) {
      fill(0, 399, white, 0);
      ES_Run r{};
      r.flags = ES_RUN_DATA | 2;
      r.start = 400;
      r.end = kWidth - 401;
      for (int32_t x = 400; x < kWidth - 400; ++x)
        for (int32_t k = 0; k < components; ++k)
          row[size_t(x) * components + k] = uint8_t((x * (k + 1) + y * 3 + int32_t(random() % 24)) & 0xFF);
      runs.push_back(r);
      fill(kWidth - 400, kWidth - 1, white, 0);
    } else if ((y / 60) % 2 == 0 && y > 300 && y < (2 * kHeight) / 3) {
      // A text line: glyph strokes of 3 to 9 pixels with gaps.
      int32_t x = 0;
      fill(0, 299, white, 0);
      x = 300;
      while (x < kWidth - 300) {
        const int32_t stroke = 3 + int32_t(random() % 7), gap = 2 + int32_t(random() % 12);
        fill(x, x + stroke - 1, (y / 60) % 4 ? ink : tint, 1);
        fill(x + stroke, x + stroke + gap - 1, (y / 120) % 3 == 1 ? tint : white, 0);
        x += stroke + gap;
      }
      fill(x, kWidth - 1, white, 0);
    } else {
      fill(0, kWidth - 1, (y / 200) % 5 == 3 ? tint : white, 0);
    }
    p.runs.push_back(std::move(runs));
  }
  return p;
}

// The stage behind a filter: hands out the pool's lines, takes them back.
struct Sink {
  ES_Encoder2Ops ops;
  ES_LinePool* pool;
  uint64_t runs = 0;
};
Sink* Of(ES_Encoder2* s) { return reinterpret_cast<Sink*>(s); }
void InstallSink(Sink* s) {
  s->ops.SelectVariant = [](ES_Encoder2*, int32_t) { return 0; };
  s->ops.Reset = [](ES_Encoder2*) { return 0; };
  s->ops.Start = [](ES_Encoder2*, int32_t, int32_t, const ES_PlaneFormat*) { return 0; };
  s->ops.End = [](ES_Encoder2*) { return 0; };
  s->ops.GetLine = [](ES_Encoder2* e) { return ES_LinePool_GetRunLine(Of(e)->pool); };
  s->ops.GetBand = [](ES_Encoder2*) { return 0; };
  s->ops.PutRunLine = [](ES_Encoder2* e, ES_RunLine* line) {
    Of(e)->runs += uint64_t(line->count);
    line->count = 0;
    ES_LinePool_PutRunLine(Of(e)->pool, line);
    return 0;
  };
  s->ops.PutBuffer = [](ES_Encoder2* e, ES_BandBuffer* b) {
    ES_LinePool_PutBandBuffer(Of(e)->pool, b);
    return 0;
  };
  s->ops.Destroy = [](ES_Encoder2*) { return 0; };
}

// The resource library: velres-like tables (a sharpening kernel pair, an
// 8 x 8 dispersed screen, edge and trapping parameters).
std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>>& Blocks() {
  static std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> b;
  return b;
}
void* GetBuffer(int32_t table, int32_t number, int32_t, void*) {
  auto it = Blocks().find({table, number});
  return it == Blocks().end() ? nullptr : it->second.data();
}
int32_t GetNumber(int32_t, int32_t) { return 0; }
void Put16(std::vector<uint8_t>& b, size_t at, int32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// The kernel of both the filter and the convolution peers.
constexpr int32_t kKernel[4] = {5376, -512, -128, 0};
// Bayer 8 x 8, the matrix of ImageMagick's o8x8, as thresholds 1..255.
uint8_t Bayer(int32_t x, int32_t y) {
  int32_t v = 0;
  for (int32_t bit = 0; bit < 3; ++bit) {
    const int32_t xb = (x >> bit) & 1, yb = (y >> bit) & 1;
    v |= ((xb ^ yb) << (5 - 2 * bit)) | (yb << (4 - 2 * bit));
  }
  return uint8_t(1 + v * 254 / 63);
}

void SetUpResources() {
  std::vector<uint8_t> k(36, 0);
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t t = 0; t < 4; ++t) Put16(k, size_t(4 + 8 * c + 2 * t), kKernel[t]);
  Blocks()[{106, 2}] = k;
  Blocks()[{106, 5}] = k;
  std::vector<uint8_t> s(12 + 64, 0);
  Put16(s, 0, 8);
  Put16(s, 2, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) s[size_t(12 + 8 * y + x)] = Bayer(x, y);
  Blocks()[{102, 3001}] = s;
  std::vector<uint8_t> e(1068, 0);
  e[4] = 0xE0;
  for (int32_t c = 0; c < 4; ++c) {
    e[size_t(8 + 8 * c)] = 32, e[size_t(9 + 8 * c)] = 16, e[size_t(10 + 8 * c)] = 8;
    Put16(e, size_t(12 + 8 * c), 200);
    e[size_t(14 + 8 * c)] = 40;
  }
  for (int32_t n = 0; n < 256; ++n)
    for (int32_t i = 0; i < 4; ++i) e[size_t(40 + 4 * n + i)] = uint8_t(std::min(255, n + 16));
  e[1064] = 0xFC, e[1065] = 0x03;
  Blocks()[{105, 1}] = e;
  std::vector<uint8_t> t(28, 0);
  t[4] = 2;
  t[8] = 128, t[9] = 64, t[10] = 32, t[11] = 200, t[12] = 16, t[16] = 0x58, t[17] = 2;
  t[20] = t[21] = t[22] = 40, t[23] = 200, t[24] = t[25] = t[26] = 64;
  Blocks()[{104, 1}] = t;
}

using Create = ES_Encoder2* (*)(int32_t, int32_t, int32_t, const ES_PlaneFormat*, int32_t, const ES_PlaneFormat*,
                                ES_Encoder2*, ES_LinePool*, ES_Heap*);
using Install = void (*)(ES_Encoder2*, const ES_SinkConfig*);

struct Rig {
  std::vector<uint8_t> block = std::vector<uint8_t>(size_t(64) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  SIF_DeviceContext device{};
  ES_SinkConfig config{};
  Rig() {
    device.getBuffer = GetBuffer;
    device.getNumber = GetNumber;
    device.formatterType = 0x6200;
    config.device = &device;
  }
  ~Rig() { SIF_Memory_Destroy(heap); }
};

const ES_PlaneFormat kGray{1, 1, 0, 0}, kCmyk{4, 4, 1, 3};

// One page through a filter (null: straight to the stage behind); false on
// a failure.
bool Run(Rig& rig, const Page& page, Create create, Install install, int32_t value) {
  const ES_Descriptor d{0, 0, 4, 2, 0, 0, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(rig.heap, kWidth, 8, 4, &d);
  Sink sink{};
  sink.pool = pool;
  InstallSink(&sink);
  ES_Encoder2* f = reinterpret_cast<ES_Encoder2*>(&sink);
  if (create) {
    f = create(value, 1, 8, &kGray, 8, &kCmyk, f, pool, rig.heap);
    if (!f) return false;
    install(f, &rig.config);
  }
  const int32_t kind = page.components == 1 ? 1 : 0;
  bool ok = f->ops.SelectVariant(f, kind) == 0 && f->ops.Start(f, kWidth, kHeight, kind ? &kGray : &kCmyk) == 0;
  for (int32_t y = 0; ok && y < kHeight; ++y) {
    ES_RunLine* line = f->ops.GetLine(f);
    if (!line) return false;
    const std::vector<ES_Run>& runs = page.runs[size_t(y)];
    std::memcpy(line->data, page.Row(y), size_t(kWidth) * size_t(page.components));
    for (size_t i = 0; i < runs.size(); ++i) {
      line->runs[i] = runs[i];
      if (runs[i].flags & ES_RUN_DATA) line->runs[i].value.pixels = line->data + runs[i].start * page.components;
    }
    line->count = int32_t(runs.size());
    line->hasData = 2;
    ok = f->ops.PutRunLine(f, line) == 0;
  }
  ok = ok && f->ops.End(f) == 0;
  f->ops.Reset(f);
  if (create) f->ops.Destroy(f);
  ES_LinePool_Release(pool);
  return ok;
}

// The horizontal pass of a separable 7-tap convolution, plainly written.
void Convolve(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int32_t components) {
  const int32_t stride = kWidth * components;
  for (int32_t y = 0; y < kHeight; ++y) {
    const uint8_t* s = in.data() + size_t(y) * stride;
    uint8_t* d = out.data() + size_t(y) * stride;
    for (int32_t i = 3 * components; i < stride - 3 * components; ++i) {
      const int32_t c = components;
      int32_t h = kKernel[0] * s[i] + kKernel[1] * (s[i - c] + s[i + c]) + kKernel[2] * (s[i - 2 * c] + s[i + 2 * c]) +
                  kKernel[3] * (s[i - 3 * c] + s[i + 3 * c]);
      h = h < 0 ? 0 : (h >> 12) + ((h >> 11) & 1);
      d[i] = uint8_t(h > 255 ? 255 : h);
    }
  }
}

template <class F>
double seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Contender {
  std::string name;
  std::string peerOf;  // the filter this one is a peer of ("" for filters)
  std::function<bool()> run;
  std::vector<double> times;
  std::function<void()> prepare = [] {};  // untimed, before each run
};
std::vector<Contender> g_results;

void BM_Filters(benchmark::State& state) {
  SetUpResources();
  Magick::InitializeMagick(nullptr);
  Magick::ResourceLimits::thread(1);
  Rig rig;
  const Page cmyk = MakePage(4), gray = MakePage(1);
  Magick::Image grayImage(kWidth, kHeight, "I", Magick::CharPixel, gray.pixels.data());
  std::vector<uint8_t> convolved(cmyk.pixels.size());
  std::vector<Contender> all;
  all.push_back({"feed (CMYK)", "", [&] { return Run(rig, cmyk, nullptr, nullptr, 0); }, {}});
  all.push_back({"trapping (CMYK)", "", [&] {
                   return Run(rig, cmyk, SIF_ES_Trapping_Create, SIF_ES_Trapping_InstallOps, 5);
                 }, {}});
  all.push_back({"edge enhancement (CMYK)", "", [&] {
                   return Run(rig, cmyk, SIF_ES_EdgeEnhance_Create, SIF_ES_EdgeEnhance_InstallOps, 1);
                 }, {}});
  all.push_back({"digital filter (CMYK)", "", [&] {
                   return Run(rig, cmyk, SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, 517);
                 }, {}});
  all.push_back({"separable convolution, horizontal pass (CMYK)", "digital filter (CMYK)", [&] {
                   Convolve(cmyk.pixels, convolved, 4);
                   return true;
                 }, {}});
  all.push_back({"tone curve 70% (CMYK)", "", [&] {
                   return Run(rig, cmyk, SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, 70);
                 }, {}});
  all.push_back({"halftone (CMYK, band rows)", "", [&] {
                   return Run(rig, cmyk, SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, 1);
                 }, {}});
  all.push_back({"feed (gray)", "", [&] { return Run(rig, gray, nullptr, nullptr, 0); }, {}});
  all.push_back({"digital filter (gray)", "", [&] {
                   return Run(rig, gray, SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, 517);
                 }, {}});
  // ImageMagick works in place: each run gets its own copy of the page,
  // made before its time starts.
  Magick::Image working;
  const auto copy = [&] {
    working = grayImage;
    working.modifyImage();
  };
  all.push_back({"ImageMagick morphology Convolve 7x1 (gray)", "digital filter (gray)", [&] {
                   working.morphology(MagickCore::ConvolveMorphology,
                                      "7x1: 0,-0.03125,-0.125,1.3125,-0.125,-0.03125,0");
                   return true;
                 }, {}, copy});
  all.push_back({"halftone (gray, run lines)", "", [&] {
                   return Run(rig, gray, SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, 1);
                 }, {}});
  all.push_back({"ImageMagick ordered dither o8x8 (gray)", "halftone (gray, run lines)", [&] {
                   working.orderedDither("o8x8");
                   return true;
                 }, {}, copy});
  for (Contender& c : all)
    if (c.prepare(), !c.run()) {
      state.SkipWithError((c.name + " failed").c_str());
      return;
    }
  for (auto _ : state)
    for (Contender& c : all) {
      c.prepare();
      c.times.push_back(seconds([&] { benchmark::DoNotOptimize(c.run()); }));
    }
  for (Contender& c : all) state.counters[c.name] = median(c.times);
  g_results = std::move(all);
}

BENCHMARK(BM_Filters)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void print_table() {
  std::printf("\n| contender | median s | Mpixel/s | time / peer's |\n|---|---:|---:|---:|\n");
  for (const Contender& c : g_results) {
    const double t = median(c.times);
    std::string ratio = "";
    for (const Contender& p : g_results)
      if (p.peerOf == c.name) ratio += p.name + ": " + std::to_string(t / median(p.times)).substr(0, 5) + " ";
    std::printf("| %s | %.3f | %.1f | %s |\n", c.name.c_str(), t, double(kWidth) * kHeight / 1e6 / t, ratio.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("pages: %d x %d pixels (A4, 600 dpi), CMYK and gray; %d interleaved rounds (VEL_BENCH_ROUNDS)\n", kWidth,
              kHeight, rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
