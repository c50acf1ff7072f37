// Pages from run lines through the distributor to a PDF, beside the floor
// of copying the same raster; and the delta run encoder beside zlib level 1
// on the same lines. The kinds take turns in three rounds, so that drift of
// the machine falls on all alike; the table at the end gives the ratios.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "EdgeSink/src/es_internal.h"

namespace {

// 210 mm / 25.4 * 300 gives 2480 pixels and 297 mm / 25.4 * 300 gives 3508.
constexpr int32_t kWidth = 2480, kHeight = 3508;  // A4 at 300 dpi
constexpr ES_PlaneFormat kRGBX{2, 4, 2, 0};

// Output bytes of the running benchmark: Discard adds to it for the PDF and delta kinds, the zlib
// loop adds its own, and the plain copy leaves it at 0. BM_Page clears it at the start.
size_t g_bytes = 0;
// Counts the bytes and drops them, reporting the full length as written, so that no disk time
// enters the figures.
int Discard(void*, const char*, unsigned length, int* written) {
  g_bytes += length;
  *written = int(length);
  return 1;
}

// A page as the renderer hands it over: per row a few fill runs and a data
// run of varying pixels (an image strip).
struct Row {
  std::vector<ES_Run> runs;
  std::vector<uint8_t> pixels;  // the data run's pixels
  int16_t dataStart = 0;
};

const std::vector<Row>& Page() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> page(kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
      Row& r = page[size_t(y)];
      // Both ends are inclusive: 0-299, 300-1499 and 1500-2479 together cover the 2480 pixels
      // without gap or overlap.
      auto fill = [&](int32_t a, int32_t b, uint8_t c0, uint8_t c1, uint8_t c2) {
        ES_Run run{};
        run.flags = 1;
        run.start = int16_t(a);
        run.end = int16_t(b);
        run.value.color[0] = c0, run.value.color[1] = c1, run.value.color[2] = c2;
        r.runs.push_back(run);
      };
      // Rows 878 to 1753, as 3508 / 4 is 877 and 3508 / 2 is 1754 and both bounds are exclusive.
      const bool image = y > kHeight / 4 && y < kHeight / 2;
      fill(0, 299, 255, 255, 255);
      if (image) {
        // The run's pixel pointer stays null here, because the address depends on the line that is
        // painted later; Paint fills it in.
        ES_Run run{};
        run.flags = ES_RUN_DATA | 1;
        run.start = 300;
        run.end = 1499;
        r.runs.push_back(run);
        r.dataStart = 300;
        for (int32_t x = 300; x <= 1499; ++x) {
          // For x = 300 and y = 1000 the sum is 5100, whose low byte is 236, so the pixel is 236,
          // 19, 118, 0. At four bytes each the strip takes 4800 bytes per row.
          const uint8_t v = uint8_t((x * 7 + y * 3) & 0xFF);
          r.pixels.insert(r.pixels.end(), {v, uint8_t(255 - v), uint8_t(v / 2), 0});
        }
      } else {
        // Even rows get 255 and odd rows 40, so neighbouring rows differ and the delta encoder
        // always has something to encode.
        fill(300, 1499, uint8_t(y % 2 ? 40 : 255), 80, 200);
      }
      fill(1500, kWidth - 1, 255, 255, 255);
    }
    return page;
  }();
  return rows;
}

// Paints row y into the line (what the renderer does).
void Paint(ES_RunLine* line, const Row& row) {
  line->count = int32_t(row.runs.size());
  std::memcpy(line->runs, row.runs.data(), row.runs.size() * sizeof(ES_Run));
  if (!row.pixels.empty()) {
    // Four bytes per pixel, so a strip starting at pixel 300 begins 1200 bytes into the line.
    uint8_t* at = line->data + 4 * row.dataStart;
    std::memcpy(at, row.pixels.data(), row.pixels.size());
    for (int32_t i = 0; i < line->count; ++i)
      if (line->runs[i].flags & ES_RUN_DATA) line->runs[i].value.pixels = at;
    line->hasData = 1;
  }
}

// The values index kNames, key g_seconds and are passed as the benchmark's argument, so the names
// must stay in this order.
enum Kind { kPdf, kCopy, kDelta, kZlib };
const char* const kNames[] = {"run lines to PDF", "copy of the raster", "delta run encoder", "zlib level 1"};
// One mean per call of BM_Page, in seconds per page. The library may call it several times while
// it settles the iteration count, and each call adds an entry.
std::map<int, std::vector<double>> g_seconds;

void BM_Page(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  // 64 MiB that back the memory context; the vector has to outlive the context, which is destroyed
  // by hand at the end.
  std::vector<uint8_t> block(size_t(64) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  const ES_Descriptor d{0, 0, 4, 2, 1, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, kWidth, kHeight, 4, &d);
  ES_SinkConfig config{};
  config.formatterType = ES_FORMATTER_PDF;
  config.setA = config.setB = ES_PlaneSet{8, 0, kRGBX};
  ES_Formatter* pdf = kind == kPdf ? ES_Formatter_Create(&config, pool, 1, Discard, 300, 300, heap) : nullptr;
  ES_Distributor* dist = pdf ? ES_Distributor_Create(&config, pdf, &config, nullptr, nullptr, nullptr, pool, heap)
                             : nullptr;
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 1 << 20, 0, Discard, heap);
  ES_Stage* delta = kind == kDelta ? ES_DeltaRunEncoder_Create(ES_LinePool_AddRef(pool), out, nullptr, heap) : nullptr;
  if (delta) ES_DeltaRunEncoder_Rebind(delta);
  std::vector<uint8_t> raster(size_t(kWidth) * 3 * kHeight), work(1 << 20);
  // Bounds one row at four bytes per pixel, although the rows fed in have three. Output held back
  // from earlier rows can still fill it, which the deflate loop allows for.
  std::vector<uint8_t> packed(compressBound(uLong(kWidth) * 4));
  z_stream z{};
  if (kind == kZlib) deflateInit(&z, 1);
  // Fetched before the loop, so building the rows isn't timed.
  const std::vector<Row>& page = Page();
  double seconds = 0;
  g_bytes = 0;
  if (dist) ES_Distributor_StartJob(dist, 0, 0, 0);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (kind == kPdf) {
      // Each page nests a pass, and each row is a GetLine, Paint, PutLine triple; the job itself
      // was started once, outside the timing.
      ES_Distributor_StartPage(dist, 1, 0);
      ES_Distributor_BeginPass(dist, 0, work.data(), int32_t(work.size()), kWidth, kHeight, &kRGBX, {-1, -1},
                               {0, -1}, nullptr);
      for (int32_t y = 0; y < kHeight; ++y) {
        Paint(ES_Distributor_GetLine(dist), page[size_t(y)]);
        ES_Distributor_PutLine(dist);
      }
      ES_Distributor_EndPass(dist);
      ES_Distributor_EndPage(dist, 0);
    } else if (kind == kDelta) {
      // The buffer opens before the encoder starts its page and finishes after the encoder has
      // ended it, since the encoder writes into it.
      out->ops.Open(out, work.data(), int32_t(work.size()), ES_WINDOW_WRITE, 0);
      delta->ops.StartPage(delta, kWidth, kHeight, &kRGBX);
      for (int32_t y = 0; y < kHeight; ++y) {
        ES_RunLine* line = delta->ops.GetLine(delta);
        Paint(line, page[size_t(y)]);
        delta->ops.PutLine(delta, line);
      }
      delta->ops.EndPage(delta);
      out->ops.FinishPage(out);
    } else {
      // The same lines expanded to pixels, then copied or compressed.
      ES_RunLine* line = ES_LinePool_GetRunLine(pool);
      // The last row ends the stream with Z_FINISH, so the next page can't be compressed until the
      // state is reset. A reset also saves allocating the state again.
      if (kind == kZlib) deflateReset(&z);
      for (int32_t y = 0; y < kHeight; ++y) {
        Paint(line, page[size_t(y)]);
        const int32_t map[4] = {0, 1, 2, -3};
        // Four bytes per pixel become three before the runs are expanded with that same pixel
        // size. Painting and expanding are timed for the copy as well as for zlib, so the floor is
        // more than a bare memcpy.
        ES_RunLine_ConvertPixels(line, 4, 3, map, 0);
        ES_RunLine_Expand(line, 3);
        if (kind == kCopy) {
          std::memcpy(raster.data() + size_t(y) * kWidth * 3, line->data, size_t(kWidth) * 3);
        } else {
          z.next_in = line->data;
          z.avail_in = uInt(kWidth * 3);
          // A full output buffer means deflate may hold more, so it is called again until some
          // room is left over.
          do {
            z.next_out = packed.data();
            z.avail_out = uInt(packed.size());
            deflate(&z, y == kHeight - 1 ? Z_FINISH : Z_NO_FLUSH);
            g_bytes += packed.size() - z.avail_out;
          } while (z.avail_out == 0);
        }
      }
      ES_LinePool_PutRunLine(pool, line);
      benchmark::DoNotOptimize(raster.data());
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  // Counted as three bytes per pixel for each kind, about 26.1 MB a page, whatever form the lines
  // were handed over in.
  state.counters["MB/s in"] =
      benchmark::Counter(double(state.iterations()) * kWidth * kHeight * 3 / 1e6, benchmark::Counter::kIsRate);
  state.counters["bytes out"] = double(g_bytes) / double(state.iterations());
  g_seconds[kind].push_back(seconds / double(state.iterations()));
  if (kind == kZlib) deflateEnd(&z);
  if (delta) delta->ops.Destroy(delta);
  if (pdf) pdf->ops.Destroy(pdf);
  ES_Distributor_Destroy(dist);
  out->ops.Destroy(out);
  // Last, because the pool, the buffer and the stages were created on this context.
  SIF_Memory_Destroy(heap);
}

}  // namespace

int main(int argc, char** argv) {
  // Rounds outside, kinds inside: the benchmarks are registered as PDF, copy, delta, zlib, three
  // times over.
  for (int round = 0; round < 3; ++round)
    for (int kind : {kPdf, kCopy, kDelta, kZlib})
      benchmark::RegisterBenchmark(("page/" + std::string(kNames[kind]) + "/" + std::to_string(round)).c_str(),
                                   BM_Page)
          ->Arg(kind)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| work (A4, 300 dpi, RGB) | ms per page | pages/s | ratio |\n|---|---:|---:|---|\n");
  auto row = [](int kind, int peer) {
    const double t = vel_bench::mean(g_seconds[kind]), p = vel_bench::mean(g_seconds[peer]);
    // Skips the row unless both means are above zero, which keeps 1 / t and t / p finite.
    if (t <= 0 || p <= 0) return;
    std::printf("| %s | %.2f | %.1f | %.2f x the time of %s |\n", kNames[kind], t * 1000, 1 / t, t / p,
                kNames[peer]);
  };
  row(kPdf, kCopy);
  // A kind set against itself prints 1.00 and shows the base for the row above it.
  row(kCopy, kCopy);
  row(kDelta, kZlib);
  row(kZlib, kZlib);
  return 0;
}
