// The SQ21 encoder on A4 pages at 600 dpi (a text page and a photo, gray),
// once in each of its four modes, beside zstd -1 on the same pixels.
// Budgets are wide, so every page is coded once at its mode's only level
// (quality 0 in mode 0, 300 in the others; Round21 in groups of 2 by block
// average). The lines reach the encoder as run lines: runs of 16 or more
// equal pixels as fill runs, the rest as data (image data, tag 2, on the
// photo), made before timing. Interleaved: every round codes
// the page once with each codec in turn. Reports the median MB/s of raster,
// the coded size, and SQ21's time and size over zstd's.
//
// VEL_BENCH_ROUNDS sets the rounds per page (default 3); VEL_BENCH_LINES
// codes only that many lines from the middle of every page (for instruction
// counts); VEL_BENCH_DIGEST=1 also prints a digest of every coded page
// (taken while timing: for comparing the bytes of two builds, not speed).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "alla/testing/pages.h"
#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"
#include "Imager/sif_device.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kWidth = 4960;
constexpr int32_t kHeight = 7016;

int32_t lines() {
  const char* env = std::getenv("VEL_BENCH_LINES");
  const int32_t n = env ? std::atoi(env) : kHeight;
  return n > 0 && n < kHeight ? n : kHeight;
}
constexpr const char* kModes[4] = {"SQ21-ALLA", "SQ21-ImageReduction", "SQ21-FullRaster", "SQ21-Round21"};

// The run lines of a row: runs of 16 or more equal pixels as fill runs,
// the pixels between as data runs of the tag (their pixels set when the
// row is handed over).
std::vector<ES_Run> RunsOf(const uint8_t* row, int32_t dataTag) {
  std::vector<ES_Run> runs;
  for (int32_t x = 0; x < kWidth;) {
    int32_t e = x;
    while (e + 1 < kWidth && row[e + 1] == row[x]) ++e;
    if (e - x >= 15) {
      ES_Run r{};
      r.start = int16_t(x);
      r.end = int16_t(e);
      r.value.color[0] = row[x];
      runs.push_back(r);
    } else if (!runs.empty() && (runs.back().flags & ES_RUN_DATA)) {
      // Pixels join the data run before them.
      runs.back().end = int16_t(e);
    } else {
      ES_Run r{};
      r.flags = ES_RUN_DATA | dataTag;
      r.start = int16_t(x);
      r.end = int16_t(e);
      runs.push_back(r);
    }
    x = e + 1;
  }
  return runs;
}

struct Case {
  const char* name;
  Bytes pixels;
  std::vector<std::vector<ES_Run>> runs;  // by row

  Case(const char* n, Bytes p, int32_t dataTag) : name(n), pixels(std::move(p)) {
    for (size_t y = 0; y < pixels.size() / size_t(kWidth); ++y) runs.push_back(RunsOf(&pixels[y * kWidth], dataTag));
  }
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = [] {
    std::vector<Case> c;
    const size_t size = size_t(kWidth) * size_t(lines());
    for (auto [name, page, tag] : {std::tuple{"text, gray", alla::testing::grey_text_page(kWidth, kHeight), 0},
                                   std::tuple{"photo, gray", alla::testing::grey_photo_page(kWidth, kHeight), 2}}) {
      const auto from = page.pixels.begin() + std::ptrdiff_t(size_t(kWidth) * size_t((kHeight - lines()) / 2));
      c.emplace_back(name, Bytes(from, from + std::ptrdiff_t(size)), tag);
    }
    return c;
  }();
  return all;
}

int rounds() {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  return std::max(env ? std::atoi(env) : 3, 1);
}

ES_SQ21Params g_rates[4];
void* GetBuffer(int32_t table, int32_t number, int32_t, void*) {
  return table == 100 && number >= 1000 && number <= 1001 ? g_rates : nullptr;
}

size_t g_written = 0;
const bool g_digest = std::getenv("VEL_BENCH_DIGEST") != nullptr;
uint64_t g_hash = 0;
int Count(void*, const char* bytes, unsigned length, int* written) {
  g_written += length;
  // FNV-1a over the coded bytes.
  if (g_digest)
    for (unsigned i = 0; i < length; ++i) g_hash = (g_hash ^ uint8_t(bytes[i])) * 0x100000001B3ull;
  *written = int(length);
  return 1;
}

struct Encoder {
  std::vector<uint8_t> block = std::vector<uint8_t>(size_t(96) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\");
  std::unique_ptr<SIF_DeviceContext> device = std::make_unique<SIF_DeviceContext>();
  ES_LinePool* pool = nullptr;
  ES_Buffer* out = nullptr;
  ES_Stage* encoder = nullptr;
  ES_PlaneFormat format{0, 1, 0, 0};

  const char* name;

  explicit Encoder(int32_t mode) : name(kModes[mode]) {
    device->getBuffer = GetBuffer;
    // The device asks the library's numbers too (none are used here: no
    // plane streams).
    device->getNumber = [](int32_t, int32_t) { return 0; };
    const ES_Descriptor d{0, 0, 6, 0, 32, 3, 1, 1};
    pool = ES_LinePool_Create(heap, kWidth, lines(), 4, &d);
    out = ES_Buffer_Create(ES_BUFFER_TEMP_READER, 1 << 20, 0, Count, heap);
    const int32_t word = int32_t(uint32_t(mode) << 28 | uint32_t(mode) << 24);
    encoder = ES_SQ21Encoder_Create(word, 8, 0, &format, 8, 0, &format, pool, out, nullptr, heap);
  }
  ~Encoder() {
    if (encoder) encoder->ops.Destroy(encoder);
    if (out) out->ops.Destroy(out);
    SIF_Memory_Destroy(heap);
  }

  // Hands a row over as the renderer does: its runs, made before timing,
  // and the row's pixels in the line's data area.
  static void Fill(ES_RunLine* line, const uint8_t* row, const std::vector<ES_Run>& runs) {
    std::memcpy(line->runs, runs.data(), runs.size() * sizeof(ES_Run));
    for (size_t i = 0; i < runs.size(); ++i)
      if (runs[i].flags & ES_RUN_DATA) line->runs[i].value.pixels = line->data + runs[i].start;
    std::memcpy(line->data, row, size_t(kWidth));
    line->count = int32_t(runs.size());
    line->hasData = 2;
  }

  // The page's coded bytes; 0 when a stage failed.
  size_t Encode(const Case& c) {
    g_written = 0;
    g_hash = 0xCBF29CE484222325ull;
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    ES_SQ21Encoder_SelectPlaneSet(encoder, 1, device.get());
    if (encoder->ops.StartPage(encoder, kWidth, lines(), &format) != 0) return 0;
    for (int32_t y = 0; y < lines(); ++y) {
      ES_RunLine* line = encoder->ops.GetLine(encoder);
      Fill(line, c.pixels.data() + size_t(y) * kWidth, c.runs[size_t(y)]);
      encoder->ops.PutLine(encoder, line);
    }
    const int32_t n = encoder->ops.EndPage(encoder);
    out->ops.FinishPage(out);
    encoder->ops.ReleasePlaneSet(encoder);
    if (g_digest) std::printf("%s, %s: %zu bytes, digest %016llx\n", c.name, name, g_written, (unsigned long long)g_hash);
    return n > 0 ? g_written : 0;
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Result {
  std::string codec;
  size_t size;
  double seconds;
};
std::vector<std::pair<const Case*, std::vector<Result>>> g_table;

void BM_SQ21(benchmark::State& state) {
  const Case& c = cases()[size_t(state.range(0))];
  std::vector<std::unique_ptr<Encoder>> modes;
  for (int32_t m = 0; m < 4; ++m) modes.push_back(std::make_unique<Encoder>(m));
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  Bytes zcode(ZSTD_compressBound(c.pixels.size()));
  std::vector<size_t> sizes(5);
  std::vector<std::vector<double>> times(5);
  bool ok = true;
  for (auto _ : state) {
    for (size_t k = 0; k < 4 && ok; ++k) {
      times[k].push_back(seconds([&] { sizes[k] = modes[k]->Encode(c); }));
      if (sizes[k] == 0) {
        ok = false;
        state.SkipWithError((std::string(kModes[k]) + " failed").c_str());
      }
    }
    times[4].push_back(seconds([&] {
      sizes[4] = ZSTD_compressCCtx(cctx, zcode.data(), zcode.size(), c.pixels.data(), c.pixels.size(), 1);
    }));
    if (!ok) break;
  }
  ZSTD_freeCCtx(cctx);
  if (!ok) return;
  const double mb = double(c.pixels.size()) / 1e6;
  std::vector<Result> rows;
  for (size_t k = 0; k < 5; ++k) {
    rows.push_back({k < 4 ? kModes[k] : "zstd -1", sizes[k], median(times[k])});
    state.counters[rows.back().codec + " MB/s"] = mb / rows.back().seconds;
    state.counters[rows.back().codec + " KB"] = double(sizes[k]) / 1e3;
  }
  state.SetLabel(c.name);
  g_table.emplace_back(&c, rows);
}

BENCHMARK(BM_SQ21)->DenseRange(0, 1)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void print_table() {
  std::printf(
      "\n| page | codec | size (KB) | ratio | encode MB/s | time / zstd time | size / zstd size |\n"
      "|---|---|---:|---:|---:|---:|---:|\n");
  for (const auto& [c, rows] : g_table) {
    const double raw = double(c->pixels.size());
    const Result& z = rows.back();
    for (const Result& r : rows)
      std::printf("| %s | %s | %.0f | %.1f | %.0f | %.2f | %.2f |\n", c->name, r.codec.c_str(), double(r.size) / 1e3,
                  raw / double(r.size), raw / 1e6 / r.seconds, r.seconds / z.seconds,
                  double(r.size) / double(z.size));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The encoder's stored page goes to temporary files under a private root.
  std::string root = (std::filesystem::temp_directory_path() / "vel-sq21-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 1;
  std::filesystem::create_directories(std::filesystem::path(root) / "c" / "Temp");
  setenv("VEL_SYSROOT", root.c_str(), 1);
  for (int32_t m = 0; m < 4; ++m) {
    ES_SQ21Params& b = g_rates[m];
    b.lineRatio = 1.0f / 64;
    b.pageRatio = 1.0f / 64;
    b.levelCount = 1;
    b.levels[0] = ES_SQ21Level{m == 0 ? 0 : 300, 8, 0x1E, 0x1E, 2, 2};
  }
  std::printf("pages: %d x %d pixels (A4, 600 dpi); %d interleaved rounds per page (VEL_BENCH_ROUNDS)\n", kWidth,
              lines(), rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  std::filesystem::remove_all(root);
  return 0;
}
