// Timing helpers of the interleaved benchmarks: every round times each
// codec once in turn, so that load on the machine falls on all alike, and
// the tables report medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vel_bench {

// A4 at 600 dpi.
constexpr int kA4Width = 4960;
constexpr int kA4Height = 7016;

// Rounds per page: VEL_BENCH_ROUNDS, else the benchmark's own default.
inline int rounds(int fallback = 5) {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  const int n = env ? std::atoi(env) : fallback;
  return std::max(n, 1);
}

// The line every interleaved benchmark starts with.
inline void print_pages_line(long width, long height, int rounds) {
  std::printf("pages: %ld x %ld pixels (A4, 600 dpi); %d interleaved rounds per page (VEL_BENCH_ROUNDS)\n", width,
              height, rounds);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// Wall seconds f takes.
template <class F>
double seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace vel_bench
