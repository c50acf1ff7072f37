// Raster operations on spans: every ternary code (32-bit and 8-bit spans)
// and every binary code (spans and the solid form) against a reference that
// evaluates the code's bit formula for every element with the code known
// only at run time. The two take turns, code by code, in three rounds; the
// table at the end gives each code's reference time over the library's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Renderer/rnd_renderer.h"

namespace {

constexpr uint32_t kCount = 4096;

template <typename T>
void ReferenceRop3(uint32_t n, T* d, const T* s, const T* p, uint8_t code) {
  for (uint32_t i = 0; i < n; ++i) {
    T r = 0;
    for (unsigned m = 0; m < 8; ++m) {
      if (((code >> m) & 1) == 0) continue;
      const T pm = (m & 4) ? p[i] : T(~p[i]), sm = (m & 2) ? s[i] : T(~s[i]), dm = (m & 1) ? d[i] : T(~d[i]);
      r |= pm & sm & dm;
    }
    d[i] = r;
  }
}

template <typename T>
void ReferenceRop2(uint32_t n, T* d, const T* s, uint8_t code) {
  for (uint32_t i = 0; i < n; ++i) {
    T r = 0;
    for (unsigned m = 0; m < 4; ++m) {
      if (((code >> m) & 1) == 0) continue;
      r |= ((m & 2) ? s[i] : T(~s[i])) & ((m & 1) ? d[i] : T(~d[i]));
    }
    d[i] = r;
  }
}

enum Form { kRop3Span32, kRop3Span8, kRop2Span32, kRop2Solid32, kForms };
const char* const kFormNames[] = {"Rop3_Span32", "Rop3_Span8", "Rop2_Span32", "Rop2_Solid32"};
int Codes(int form) { return form <= kRop3Span8 ? 256 : 16; }

struct Buffers {
  std::vector<uint32_t> d32, s32, p32, keep32;
  std::vector<uint8_t> d8, s8, p8, keep8;
  Buffers() {
    std::mt19937 g(5);
    for (auto* v : {&d32, &s32, &p32}) {
      v->resize(kCount);
      for (auto& x : *v) x = g();
    }
    for (auto* v : {&d8, &s8, &p8}) {
      v->resize(kCount);
      for (auto& x : *v) x = uint8_t(g());
    }
    keep32 = d32;
    keep8 = d8;
  }
};

// Seconds per call, by form, implementation (0 library, 1 reference), code.
std::map<int, std::map<int, std::map<int, std::vector<double>>>> g_seconds;

void Run(int form, int reference, int code, Buffers& b) {
  const auto c = uint8_t(code);
  switch (form) {
    case kRop3Span32:
      if (reference) ReferenceRop3(kCount, b.d32.data(), b.s32.data(), b.p32.data(), c);
      else RND_Rop3_Span32(nullptr, kCount, b.d32.data(), b.s32.data(), b.p32.data(), c);
      break;
    case kRop3Span8:
      if (reference) ReferenceRop3(kCount, b.d8.data(), b.s8.data(), b.p8.data(), c);
      else RND_Rop3_Span8(nullptr, kCount, b.d8.data(), b.s8.data(), b.p8.data(), c);
      break;
    case kRop2Span32:
      if (reference) ReferenceRop2(kCount, b.d32.data(), b.s32.data(), c);
      else RND_Rop2_Span32(nullptr, kCount, b.d32.data(), b.s32.data(), c);
      break;
    default: {
      if (reference) {
        std::vector<uint32_t>& s = b.p32;  // one value repeated
        std::fill(s.begin(), s.end(), 0x5A3C96E1u);
        ReferenceRop2(kCount, b.d32.data(), s.data(), c);
      } else {
        RND_Rop2_Solid32(nullptr, kCount, b.d32.data(), 0x5A3C96E1u, c);
      }
    }
  }
}

void BM_Form(benchmark::State& state) {
  const int form = int(state.range(0)), reference = int(state.range(1));
  Buffers b;
  for (auto _ : state) {
    for (int code = 0; code < Codes(form); ++code) {
      b.d32 = b.keep32;
      b.d8 = b.keep8;
      const auto t0 = std::chrono::steady_clock::now();
      Run(form, reference, code, b);
      benchmark::DoNotOptimize(b.d32.data());
      benchmark::DoNotOptimize(b.d8.data());
      g_seconds[form][reference][code].push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  state.counters["elements"] =
      benchmark::Counter(double(kCount) * Codes(form), benchmark::Counter::kIsIterationInvariantRate);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  for (int round = 0; round < 3; ++round)
    for (int form = 0; form < kForms; ++form)
      for (int reference : {0, 1})
        benchmark::RegisterBenchmark((std::string(kFormNames[form]) + (reference ? "/reference/" : "/library/") +
                                      std::to_string(round))
                                         .c_str(),
                                     BM_Form)
            ->Args({form, reference})
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.05);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| operation | code | library ns/element | reference ns/element | reference over library |\n");
  std::printf("|---|---:|---:|---:|---:|\n");
  for (int form = 0; form < kForms; ++form) {
    if (g_seconds[form][0].empty() || g_seconds[form][1].empty()) continue;
    double worst = 1e30;
    for (int code = 0; code < Codes(form); ++code) {
      const double lib = Median(g_seconds[form][0][code]) * 1e9 / kCount;
      const double ref = Median(g_seconds[form][1][code]) * 1e9 / kCount;
      const double ratio = lib > 0 ? ref / lib : 0;
      worst = std::min(worst, ratio);
      std::printf("| %s | 0x%02X | %.3f | %.3f | %.1f |\n", kFormNames[form], code, lib, ref, ratio);
    }
    std::printf("| %s | smallest ratio | | | %.1f |\n", kFormNames[form], worst);
  }
  return 0;
}
