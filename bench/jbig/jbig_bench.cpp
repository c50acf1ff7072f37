// Our JBIG encoder beside jbigkit's, with the same options, on 600 dpi A4
// bi-level pages (4960 x 7016 pixels) made up here: text-like and
// halftone-like. Reports input MB/s and the size of the coded page.
#include <benchmark/benchmark.h>

extern "C" {
#include <jbig.h>
}

#include <memory>
#include <vector>

#include "jbig/sif_jbig.h"
#include "jbig/test_images.h"

namespace {

using jbig_testing::BiLevel;

constexpr uint32_t kWidth = 4960;
constexpr uint32_t kHeight = 7016;

const BiLevel& Page(int kind) {
  static const BiLevel text = jbig_testing::TextLike(kWidth, kHeight, 1, 4);
  static const BiLevel halftone = jbig_testing::Halftone(kWidth, kHeight, 2);
  return kind == 0 ? text : halftone;
}

// Option sets: the encoder stage's (the page as one stripe, no options) and
// a facsimile-like one (stripes of 128 lines, typical prediction).
struct Options {
  uint32_t l0;  // 0 = the page height
  uint8_t options;
};
constexpr Options kOptionSets[] = {{0, 0}, {128, SIF_JBIG_TPBON}};

int CountByte(SIF_JBIG_Encoder*, int, void* user) {
  ++*static_cast<size_t*>(user);
  return 0;
}

void CountBytes(unsigned char*, size_t len, void* user) { *static_cast<size_t*>(user) += len; }

void Report(benchmark::State& state, const BiLevel& page, size_t outBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.bits.size()));
  state.counters["out_bytes"] = static_cast<double>(outBytes);
  state.counters["ratio"] = static_cast<double>(page.bits.size()) / static_cast<double>(outBytes);
}

void BM_Ours(benchmark::State& state) {
  const BiLevel& page = Page(static_cast<int>(state.range(0)));
  const Options& o = kOptionSets[state.range(1)];
  auto enc = std::make_unique<SIF_JBIG_Encoder>();
  size_t out = 0;
  for (auto _ : state) {
    out = 0;
    SIF_JBIG_Init(enc.get(), 0, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof *enc);
    SIF_JBIG_SetSize(enc.get(), page.width, page.height);
    SIF_JBIG_SetStripeLines(enc.get(), o.l0 ? o.l0 : page.height);
    SIF_JBIG_SetOptions(enc.get(), o.options);
    SIF_JBIG_SetOutput(enc.get(), CountByte, &out);
    SIF_JBIG_WriteHeader(enc.get());
    SIF_JBIG_Start(enc.get());
    for (uint32_t y = 0; y < page.height; ++y) SIF_JBIG_EncodeLine(enc.get(), page.Row(y));
    SIF_JBIG_Finish(enc.get());
    if (SIF_JBIG_GetError(enc.get())) state.SkipWithError("coder error");
  }
  Report(state, page, out);
}

void BM_Jbigkit(benchmark::State& state) {
  const BiLevel& page = Page(static_cast<int>(state.range(0)));
  const Options& o = kOptionSets[state.range(1)];
  BiLevel copy = page;  // jbigkit takes a non-const image
  unsigned char* planes[1] = {copy.bits.data()};
  size_t out = 0;
  for (auto _ : state) {
    out = 0;
    jbg_enc_state s;
    jbg_enc_init(&s, page.width, page.height, 1, planes, CountBytes, &out);
    jbg_enc_layers(&s, 0);
    jbg_enc_options(&s, 0, o.options, o.l0 ? o.l0 : page.height, 0, 0);
    jbg_enc_out(&s);
    jbg_enc_free(&s);
  }
  Report(state, page, out);
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"page", "opts"});
  for (int page : {0, 1})
    for (int opts : {0, 1}) b->Args({page, opts});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Ours)->Apply(Args);
BENCHMARK(BM_Jbigkit)->Apply(Args);

}  // namespace

BENCHMARK_MAIN();
