// The size-limiting re-coder on an over-budget CMYK A4 page (600 dpi, coded
// as the ALLA2 sink codes it, five streams), interleaved with zstd -1 over
// the same page's raster: every round runs the measuring, chosen and reduced
// passes, the limiter's whole run over the page, and zstd, in turn. The
// passes' time is split into the decoder stage, the encoder stages and the
// rest (block simplifier, line copies) by timing every stage call. Reports
// medians and the re-coder's time over zstd's.
//
// VEL_BENCH_ROUNDS sets the rounds (default 3).
#include <benchmark/benchmark.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "sif/recoder/sif_es_alla_stage.h"
#include "sif/recoder/sif_es_recoder.h"
#include "sif/recoder/sif_es_recoder_testing.h"

namespace {

using namespace recoder_testing;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4960;
constexpr int kHeight = 7016;

int rounds() {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  return std::max(env ? std::atoi(env) : 3, 1);
}

struct Page {
  alla::testing::Page page = alla::testing::cmyk_photo_page(kWidth, kHeight);
  Streams coded = encode(page);
  int32_t budget = int32_t(total(coded) / 8);
};

const Page& page() {
  static const Page p;
  return p;
}

// --- stage calls, timed ----------------------------------------------------

double g_decode = 0, g_encode = 0;
const SIF_ES_RecoderStageOps* g_real = SIF_ES_AllaStage_Table(2);

template <class F>
auto timed(double& sum, F&& f) {
  const auto t0 = Clock::now();
  auto r = f();
  sum += std::chrono::duration<double>(Clock::now() - t0).count();
  return r;
}

SIF_ES_RecoderStageOps timed_ops() {
  SIF_ES_RecoderStageOps ops = *g_real;
  ops.StartDecoder = [](void* s, SIF_ES_RecoderReadFn f, void* const* c) {
    return timed(g_decode, [&] { return g_real->StartDecoder(s, f, c); });
  };
  ops.DecodeLine = [](void* s, uint8_t* l) { return timed(g_decode, [&] { return g_real->DecodeLine(s, l); }); };
  ops.DecodeFirstLine = [](void* s, uint8_t* l) {
    return timed(g_decode, [&] { return g_real->DecodeFirstLine(s, l); });
  };
  ops.FinishDecoder = [](void* s) { return timed(g_decode, [&] { return g_real->FinishDecoder(s); }); };
  ops.StartEncoder = [](void* s, SIF_ES_RecoderWriteFn f, void* const* c, int32_t n) {
    return timed(g_encode, [&] { return g_real->StartEncoder(s, f, c, n); });
  };
  ops.EncodeLine = [](void* s, const uint8_t* l) {
    return timed(g_encode, [&] { return g_real->EncodeLine(s, l); });
  };
  ops.EncodeFirstLine = [](void* s, const uint8_t* l) {
    return timed(g_encode, [&] { return g_real->EncodeFirstLine(s, l); });
  };
  ops.FinishEncoder = [](void* s) { return timed(g_encode, [&] { return g_real->FinishEncoder(s); }); };
  return ops;
}

struct Split {
  double total = 0, decode = 0, encode = 0;
  size_t bytes = 0;
  int passes = 1;
};

SIF_ES_Recoder* make_recoder() {
  const Page& p = page();
  SIF_ES_Recoder* r = SIF_ES_Recoder_CreateDefault(kWidth, kHeight, 4, int32_t(total(p.coded)), 2);
  SIF_ES_Recoder_SetBandLines(r, kHeight);
  const double ratio = double(kWidth) * kHeight * 4 / p.budget;
  SIF_ES_Recoder_SetRatio(r, ratio, ratio);
  r->ops = timed_ops();
  return r;
}

Split run_pass(SIF_ES_Recoder* r, const Streams& in, Streams* out) {
  PassIO io(in);
  g_decode = g_encode = 0;
  const auto t0 = Clock::now();
  SIF_ES_Recoder_EncodePass(r, Reader::read, io.readCtx.data(), Writer::write, io.writeCtx.data());
  Split s{std::chrono::duration<double>(Clock::now() - t0).count(), g_decode, g_encode, 0};
  if (out) *out = io.candidate(0);
  s.bytes = out ? total(*out) : 0;
  return s;
}

// The limiter's run through memory sets, as SIF_ES_Recoder_RecodePage does.
struct Sets {
  Streams sets[2];
  Reader readers[5];
  void* readCtx[5];
  Bytes* targets[5] = {};
  void* writeCtx[5];
  int passes = 0;
  static int write(unsigned char* data, int size, void* ctx) {
    auto* bytes = *static_cast<Bytes**>(ctx);
    bytes->insert(bytes->end(), data, data + size);
    return size;
  }
  static int32_t begin(void* ctx, int32_t source, int32_t target, int32_t* coded) {
    auto* s = static_cast<Sets*>(ctx);
    ++s->passes;
    *coded = int32_t(total(s->sets[source]));
    for (int k = 0; k < 5; ++k) {
      s->readers[k] = Reader{};
      s->readers[k].bytes = &s->sets[source][size_t(k)];
      s->readCtx[k] = &s->readers[k];
      if (target >= 0) {
        s->sets[target][size_t(k)].clear();
        s->targets[k] = &s->sets[target][size_t(k)];
      }
      s->writeCtx[k] = &s->targets[k];
    }
    return 0;
  }
  static void end(void*) {}
};

std::map<std::string, std::vector<Split>> g_rows;
std::vector<double> g_zstd;
size_t g_zstd_bytes = 0;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_Recoder(benchmark::State& state) {
  const Page& p = page();
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  Bytes zcode(ZSTD_compressBound(p.page.pixels.size()));
  for (auto _ : state) {
    // Measuring, chosen and reduced passes, each split.
    SIF_ES_Recoder* r = make_recoder();
    g_rows["measuring pass"].push_back(run_pass(r, p.coded, nullptr));
    const int32_t choice = std::max(SIF_ES_Recoder_GetChoice(r), 0);
    SIF_ES_Recoder_StartChosen(r, SIF_ES_RECODER_THRESHOLDS[choice]);
    Streams chosen;
    g_rows["chosen pass"].push_back(run_pass(r, p.coded, &chosen));
    if (SIF_ES_Recoder_Reestimate(r) == 0) {
      Streams reduced;
      g_rows["reduced pass"].push_back(run_pass(r, chosen, &reduced));
    }
    SIF_ES_Recoder_Destroy(r);
    // The whole run as the limiter makes it.
    Sets sets;
    sets.sets[0] = p.coded;
    const SIF_ES_RecoderPageIO io{Sets::begin, Sets::end, Reader::read, sets.readCtx, Sets::write, sets.writeCtx,
                                  &sets};
    const auto t0 = Clock::now();
    const int32_t set = SIF_ES_Recoder_RecodePage(kWidth, kHeight, int32_t(total(p.coded)), p.budget, nullptr,
                                                  nullptr, nullptr, nullptr, &io);
    const double whole = std::chrono::duration<double>(Clock::now() - t0).count();
    g_rows["whole re-coding"].push_back({whole, 0, 0, set >= 0 ? total(sets.sets[set]) : 0, sets.passes});
    // The peer: zstd -1 over the same page.
    const auto z0 = Clock::now();
    g_zstd_bytes = ZSTD_compressCCtx(cctx, zcode.data(), zcode.size(), p.page.pixels.data(), p.page.pixels.size(), 1);
    g_zstd.push_back(std::chrono::duration<double>(Clock::now() - z0).count());
  }
  ZSTD_freeCCtx(cctx);
  state.counters["whole s"] = median([] {
    std::vector<double> v;
    for (const auto& s : g_rows["whole re-coding"]) v.push_back(s.total);
    return v;
  }());
  state.counters["zstd -1 s"] = median(g_zstd);
}

BENCHMARK(BM_Recoder)->Iterations(rounds())->Unit(benchmark::kSecond);

void print_table() {
  const Page& p = page();
  const double raw = double(p.page.pixels.size());
  const double z = median(g_zstd);
  std::printf("\npage: CMYK photo %d x %d, raster %.1f MB, coded %zu bytes, budget %d bytes; zstd -1 over the raster: "
              "%zu bytes in %.3f s (%.0f MB/s)\n",
              kWidth, kHeight, raw / 1e6, total(p.coded), p.budget, g_zstd_bytes, z, raw / 1e6 / z);
  std::printf("| step | bytes out | total s | decode s | encodes s | rest s | MB/s of raster | time / zstd -1 |\n"
              "|---|---:|---:|---:|---:|---:|---:|---:|\n");
  std::vector<double> pass_total, pass_decode, pass_encode;
  for (const char* name : {"measuring pass", "chosen pass", "reduced pass", "whole re-coding"}) {
    const auto& rows = g_rows[name];
    if (rows.empty()) continue;
    std::vector<double> t, d, e;
    for (const auto& s : rows) {
      t.push_back(s.total);
      d.push_back(s.decode);
      e.push_back(s.encode);
    }
    const double mt = median(t), md = median(d), me = median(e);
    if (std::string(name) == "whole re-coding") {
      // Its split: the passes it ran, as timed one by one above.
      double sd = 0, se = 0, st = 0;
      for (size_t i = 0; i < size_t(rows.back().passes) && i < pass_total.size(); ++i) {
        st += pass_total[i];
        sd += pass_decode[i];
        se += pass_encode[i];
      }
      std::printf("| %s (%d passes) | %zu | %.3f | (%.3f) | (%.3f) | (%.3f) | %.0f | %.2f |\n", name,
                  rows.back().passes, rows.back().bytes, mt, sd, se, st - sd - se, raw / 1e6 / mt, mt / z);
    } else {
      pass_total.push_back(mt);
      pass_decode.push_back(md);
      pass_encode.push_back(me);
      std::printf("| %s | %zu | %.3f | %.3f | %.3f | %.3f | %.0f | %.2f |\n", name, rows.back().bytes, mt, md, me,
                  mt - md - me, raw / 1e6 / mt, mt / z);
    }
  }
  std::printf("(whole re-coding: decode, encodes and rest in parentheses are those of the passes it ran, timed one "
              "by one above; the limiter runs the reduced pass only when the chosen pass ends over the budget)\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("%d interleaved rounds (VEL_BENCH_ROUNDS)\n", rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
