// The JBIG encoder stage beside jbigkit's T.85 encoder on 600 dpi A4 pages
// (4960 x 7016 pixels) made up here: text, mostly blank, a dithered photo.
// The stage is driven as the JBIG device sink drives it (a page, one band,
// one band-buffer row at a time) and writes its "R" records into plane
// streams kept in memory; jbigkit's encoder is fed the same rows a line at
// a time with the same options (one stripe, or the fax set-up). Every round
// codes the page with each in turn (interleaved); before timing, the
// stage's records cut back to their data are decoded by jbigkit and
// compared with the page. Reports median MB/s of packed input, the output
// size and the stage's time over jbigkit's.
//
// VEL_BENCH_ROUNDS sets the rounds per page (default 5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "EdgeSink2/Codec2/es2_memory_streams.h"
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "jbig_peers.h"
#include "Imager/sif_device.h"
#include "sif/encoders/sif_es_jbig_encoder.h"

namespace {

using vel_bench::BiLevel;
using vel_bench::Bytes;
using vel_bench::median;
using vel_bench::rounds;
using vel_bench::seconds;

constexpr uint32_t kWidth = vel_bench::kA4Width;
constexpr uint32_t kHeight = vel_bench::kA4Height;
constexpr ES_PlaneFormat kMono{0, 1, 0, 0};

using Page = vel_bench::BiLevelPage;

const std::vector<Page>& pages() {
  static const std::vector<Page> all = vel_bench::bilevel_pages(jbig_testing::TextLike(kWidth, kHeight, 3, 40));
  return all;
}

// The device heap, the pool and the stage, made once.
struct Stage {
  std::vector<uint8_t> block = std::vector<uint8_t>(size_t(64) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  ES_LinePool* pool = nullptr;
  es2_support::MemoryStreams streams;
  SIF_DeviceContext device{};
  ES_Encoder2* stage = nullptr;

  Stage() {
    const ES_Descriptor d{0, 0, 2, 2, 0, 0, 1, 1};
    pool = ES_LinePool_Create(heap, int32_t(kWidth), int32_t(kHeight), 1, &d);
    ES_Encoder2Args args{};
    args.lineUnit = 1;
    args.a = ES_Variant2{1, 0, kMono, nullptr};
    args.b = ES_Variant2{8, 0, kMono, nullptr};
    args.pool = pool;
    args.streams = &streams;
    args.memory = heap;
    stage = SIF_ES_JBIGEncoder_Create(&args);
  }
  ~Stage() {
    if (stage) stage->ops.Destroy(stage);
    SIF_Memory_Destroy(heap);
  }

  // One page; false when the stage refused anything.
  bool Code(const BiLevel& page, bool fax) {
    device.faxMode = fax ? 1 : 0;
    ES_SinkConfig config{};
    config.device = &device;
    SIF_ES_JBIGEncoder_InstallOps(stage, &config);
    bool ok = stage->ops.SelectVariant(stage, 1) == 0 &&
              stage->ops.Start(stage, int32_t(page.width), int32_t(page.height), &kMono) == 0;
    for (uint32_t y = 0; ok && y < page.height; ++y) {
      ES_BandBuffer* b = ES_LinePool_GetBandBuffer(pool, ES_BAND_INTERLEAVED);
      std::memcpy(b->rows[0], page.Row(y), page.Stride());
      ok = stage->ops.PutBuffer(stage, b) == 0;
    }
    ok = stage->ops.End(stage) == 0 && ok;
    stage->ops.Reset(stage);
    return ok;
  }
};

Stage& stage() {
  static Stage s;
  return s;
}

// The data of the "R" records of plane stream 0.
Bytes Strip(const Bytes& s) {
  Bytes out;
  size_t i = 0;
  while (i + 5 <= s.size() && s[i] == 0x52) {
    const size_t size = s[i + 3] == 0xA1 ? 1 : s[i + 3] == 0xA2 ? 2 : 4;
    size_t n = 0;
    for (size_t k = 0; k < size; ++k) n |= size_t(s[i + 4 + k]) << (8 * k);
    i += 4 + size;
    out.insert(out.end(), s.begin() + long(i), s.begin() + long(std::min(i + n, s.size())));
    i += n;
  }
  return out;
}

// jbigkit's T.85 encoder with the stage's set-up: one stripe, or stripes of
// 128 lines with VLENGTH.
void Jbg85(const BiLevel& page, bool fax, Bytes& out, const Bytes& white) {
  vel_bench::jbg85_encode(page, fax ? JBG_VLENGTH : 0, fax ? 128 : 0, out, white);
}

struct Row {
  std::string page;
  std::string setup;
  size_t bytes = 0;
  double ours = 0, jbg85 = 0;
};
std::map<int64_t, Row> g_table;

void BM_Stage(benchmark::State& state) {
  const Page& page = pages()[size_t(state.range(0))];
  const bool fax = state.range(1) != 0;
  const Bytes white(page.image.Stride(), 0);
  Stage& s = stage();
  Bytes t85;
  if (!s.stage || !s.Code(page.image, fax) || !vel_bench::jbig_decodes_to(Strip(s.streams.bytes[0]), page.image)) {
    state.SkipWithError("jbigkit does not decode the stage's records to the page");
    return;
  }
  std::vector<double> a, b;
  for (auto _ : state) {
    a.push_back(seconds([&] { s.Code(page.image, fax); }));
    b.push_back(seconds([&] { Jbg85(page.image, fax, t85, white); }));
  }
  const Row r{page.name, fax ? "fax" : "one stripe", s.streams.bytes[0].size(), median(a), median(b)};
  const double mb = double(page.image.bits.size()) / 1e6;
  state.counters["stage MB/s"] = mb / r.ours;
  state.counters["jbg85 MB/s"] = mb / r.jbg85;
  state.counters["stage/jbg85"] = r.ours / r.jbg85;
  state.counters["out_bytes"] = double(r.bytes);
  state.SetLabel(std::string(page.name) + ", " + r.setup);
  g_table[state.range(0) * 2 + state.range(1)] = r;
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"page", "fax"});
  for (int page : {0, 1, 2})
    for (int fax : {0, 1}) b->Args({page, fax});
  b->Iterations(rounds())->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Stage)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vel_bench::print_pages_line(kWidth, kHeight, rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\n| page | set-up | stage bytes (records) | stage MB/s | T.85 MB/s | stage / T.85 time |\n"
      "|---|---|---:|---:|---:|---:|\n");
  const double mb = double(size_t{(kWidth + 7) / 8} * kHeight) / 1e6;
  for (const auto& [key, r] : g_table)
    std::printf("| %s | %s | %zu | %.0f | %.0f | %.2f |\n", r.page.c_str(), r.setup.c_str(), r.bytes, mb / r.ours,
                mb / r.jbg85, r.ours / r.jbg85);
  return 0;
}
