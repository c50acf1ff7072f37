// Our JBIG encoder beside jbigkit's on 600 dpi A4 bi-level pages (4960 x
// 7016 pixels) made up here: text, mostly blank and a dithered photo. The
// peers are jbigkit's T.85 encoder fed a line at a time, the way the JBIG
// encoder stage is fed, and its whole-image T.82 encoder. Every round codes
// the page with each encoder in turn (interleaved); before timing, our
// output and the T.85 encoder's are decoded by jbigkit and compared with the
// page, and, without VLENGTH, our bytes with the T.82 encoder's. Reports median MB/s of packed input, the output size
// and our time over each peer's.
//
// VEL_BENCH_ROUNDS sets the rounds per page (default 5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alla/testing/pages.h"
#include "jbig/sif_jbig.h"
#include "jbig_peers.h"

namespace {

using vel_bench::BiLevel;
using vel_bench::Bytes;
using vel_bench::median;
using vel_bench::rounds;
using vel_bench::seconds;

constexpr uint32_t kWidth = vel_bench::kA4Width;
constexpr uint32_t kHeight = vel_bench::kA4Height;

BiLevel threshold(const alla::testing::Page& grey) {
  BiLevel img(static_cast<uint32_t>(grey.width), static_cast<uint32_t>(grey.height));
  for (uint32_t y = 0; y < img.height; ++y)
    for (uint32_t x = 0; x < img.width; ++x)
      if (grey.pixels[size_t{y} * img.width + x] >= 128) img.Set(x, y);
  return img;
}

using Page = vel_bench::BiLevelPage;

const std::vector<Page>& pages() {
  static const std::vector<Page> all = vel_bench::bilevel_pages(
      threshold(alla::testing::blank_page(static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight))));
  return all;
}

// The encoder stage's two set-ups: the band as one stripe without options,
// and the fax set-up (stripes of 128 lines, VLENGTH); and stripes of 128
// lines with typical prediction.
struct Options {
  const char* name;
  uint32_t l0;  // 0: the page height
  uint8_t options;
};
constexpr Options kOptionSets[] = {
    {"one stripe", 0, 0}, {"fax", 128, SIF_JBIG_VLENGTH}, {"128 lines, TPBON", 128, SIF_JBIG_TPBON}};

int CollectByte(SIF_JBIG_Encoder*, int byte, void* user) {
  static_cast<Bytes*>(user)->push_back(static_cast<uint8_t>(byte));
  return 0;
}

void Ours(const BiLevel& page, const Options& o, Bytes& out) {
  out.clear();
  auto enc = std::make_unique<SIF_JBIG_Encoder>();
  SIF_JBIG_Init(enc.get(), 0, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof *enc);
  SIF_JBIG_SetSize(enc.get(), page.width, page.height);
  SIF_JBIG_SetStripeLines(enc.get(), o.l0 ? o.l0 : page.height);
  SIF_JBIG_SetOptions(enc.get(), o.options);
  SIF_JBIG_SetOutput(enc.get(), CollectByte, &out);
  SIF_JBIG_WriteHeader(enc.get());
  SIF_JBIG_Start(enc.get());
  for (uint32_t y = 0; y < page.height; ++y) SIF_JBIG_EncodeLine(enc.get(), page.Row(y));
  SIF_JBIG_Finish(enc.get());
}

// T.85, a line at a time.
void Jbg85(const BiLevel& page, const Options& o, Bytes& out, const Bytes& white) {
  vel_bench::jbg85_encode(page, o.options, o.l0, out, white);
}

// T.82, the whole image at once.
void Jbg(BiLevel& copy, const Options& o, Bytes& out) {
  out.clear();
  unsigned char* planes[1] = {copy.bits.data()};
  jbg_enc_state s;
  jbg_enc_init(&s, copy.width, copy.height, 1, planes, vel_bench::collect_bytes, &out);
  jbg_enc_layers(&s, 0);
  jbg_enc_options(&s, 0, o.options, o.l0 ? o.l0 : copy.height, 0, 0);
  jbg_enc_out(&s);
  jbg_enc_free(&s);
}

struct Row {
  std::string page;
  std::string options;
  size_t bytes = 0;
  double ours = 0, jbg85 = 0, jbg = 0;  // median seconds
};
std::map<int64_t, Row> g_table;

void BM_Encoders(benchmark::State& state) {
  const Page& page = pages()[static_cast<size_t>(state.range(0))];
  const Options& o = kOptionSets[state.range(1)];
  BiLevel copy = page.image;  // jbigkit's T.82 encoder takes a non-const image
  const Bytes white(page.image.Stride(), 0);
  Bytes ours, t85, t82;
  Ours(page.image, o, ours);
  Jbg85(page.image, o, t85, white);
  Jbg(copy, o, t82);
  if (!vel_bench::jbig_decodes_to(ours, page.image) || !vel_bench::jbig_decodes_to(t85, page.image)) {
    state.SkipWithError("jbigkit does not decode the output to the page");
    return;
  }
  // Without VLENGTH both write the same bytes; the fax set-up writes a
  // NEWLEN after its last full stripe, which jbigkit does not.
  if (!(o.options & SIF_JBIG_VLENGTH) && ours != t82) {
    state.SkipWithError("our bytes differ from jbigkit's T.82 encoder's");
    return;
  }
  std::vector<double> a, b, c;
  for (auto _ : state) {
    a.push_back(seconds([&] { Ours(page.image, o, ours); }));
    b.push_back(seconds([&] { Jbg85(page.image, o, t85, white); }));
    c.push_back(seconds([&] { Jbg(copy, o, t82); }));
  }
  const Row r{page.name, o.name, ours.size(), median(a), median(b), median(c)};
  const double mb = static_cast<double>(page.image.bits.size()) / 1e6;
  state.counters["ours MB/s"] = mb / r.ours;
  state.counters["jbg85 MB/s"] = mb / r.jbg85;
  state.counters["jbg MB/s"] = mb / r.jbg;
  state.counters["ours/jbg85"] = r.ours / r.jbg85;
  state.counters["ours/jbg"] = r.ours / r.jbg;
  state.counters["out_bytes"] = static_cast<double>(r.bytes);
  state.SetLabel(std::string(page.name) + ", " + o.name);
  g_table[state.range(0) * 3 + state.range(1)] = r;
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"page", "opts"});
  for (int page : {0, 1, 2})
    for (int opts : {0, 1, 2}) b->Args({page, opts});
  b->Iterations(rounds())->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Encoders)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vel_bench::print_pages_line(kWidth, kHeight, rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\n| page | set-up | output bytes | ours MB/s | T.85 MB/s | T.82 MB/s | ours / T.85 time | ours / T.82 time |\n"
      "|---|---|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& [key, r] : g_table) {
    const double mb = static_cast<double>(size_t{(kWidth + 7) / 8} * kHeight) / 1e6;
    std::printf("| %s | %s | %zu | %.0f | %.0f | %.0f | %.2f | %.2f |\n", r.page.c_str(), r.options.c_str(), r.bytes,
                mb / r.ours, mb / r.jbg85, mb / r.jbg, r.ours / r.jbg85, r.ours / r.jbg);
  }
  return 0;
}
