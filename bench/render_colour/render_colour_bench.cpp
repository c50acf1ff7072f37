// The colour lines of a 600 dpi A4 page (three bytes blue, green, red)
// converted from a device profile to sRGB: the render module's transform
// (ConvertColorsLut) beside Little CMS's cmsDoTransform on the same profile
// and pixels, for a matrix/TRC display profile and a table-based input
// profile. The two take turns in each round; the table at the end gives the
// ratio of their mean times.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Imager/testing/icc_profiles.h"
#include "bench_timing.h"
#include "module/colour/icc_profile.h"

namespace {

using velgfx::testing::IccKind;

constexpr uint32_t kWidth = vel_bench::kA4Width, kHeight = vel_bench::kA4Height;

const std::vector<uint8_t>& Page() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kWidth) * 3 * 64);  // 64 distinct lines, repeated down the page
    std::mt19937 random(600);
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i / 3 % kWidth) * 223 / kWidth + random() % 32);
    return p;
  }();
  return pixels;
}

const std::vector<uint8_t>& ProfileOf(int kind) {
  static std::map<int, std::vector<uint8_t>> profiles;
  auto& p = profiles[kind];
  if (p.empty()) p = velgfx::testing::MakeIccProfile(kind == 0 ? IccKind::kDisplayGamma : IccKind::kInputLab16);
  return p;
}

enum Who { kOurs, kLcms };
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (profile, who) -> seconds per page

void BM_Page(benchmark::State& state) {
  const int kind = int(state.range(0));
  const auto who = static_cast<Who>(state.range(1));
  const auto& profile = ProfileOf(kind);
  const std::vector<uint8_t>& page = Page();
  std::vector<uint8_t> out(size_t(kWidth) * 3);
  const uint32_t lines = uint32_t(page.size() / (size_t(kWidth) * 3));
  double seconds = 0;
  if (who == kOurs) {
    ColorTransform transform;
    if (ParseIccProfile(&transform, profile) != 0) {
      state.SkipWithError("profile not read");
      return;
    }
    for (auto _ : state) {
      seconds += vel_bench::seconds([&] {
        for (uint32_t y = 0; y < kHeight; ++y)
          ConvertColorsLut(&transform, page.data() + size_t(y % lines) * kWidth * 3, out.data(), kWidth);
      });
      benchmark::DoNotOptimize(out.data());
    }
  } else {
    cmsHPROFILE in = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(in, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(in);
    cmsCloseProfile(srgb);
    for (auto _ : state) {
      seconds += vel_bench::seconds([&] {
        for (uint32_t y = 0; y < kHeight; ++y)
          cmsDoTransform(transform, page.data() + size_t(y % lines) * kWidth * 3, out.data(), kWidth);
      });
      benchmark::DoNotOptimize(out.data());
    }
    cmsDeleteTransform(transform);
  }
  g_seconds[{kind, who}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = vel_bench::rounds(3);
  for (int round = 0; round < rounds; ++round)
    for (int kind : {0, 1})
      for (int who : {kOurs, kLcms})
        benchmark::RegisterBenchmark((std::string(kind == 0 ? "matrix" : "table") + (who == kOurs ? "/ours/" : "/lcms/") +
                                      std::to_string(round))
                                         .c_str(),
                                     BM_Page)
            ->Args({kind, who})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vel_bench::print_pages_line(kWidth, kHeight, rounds);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| A4 page at 600 dpi | ConvertColorsLut ms | cmsDoTransform ms | ours / lcms |\n|---|---:|---:|---:|\n");
  for (int kind : {0, 1}) {
    const double ours = vel_bench::mean(g_seconds[{kind, kOurs}]), theirs = vel_bench::mean(g_seconds[{kind, kLcms}]);
    if (ours > 0 && theirs > 0)
      std::printf("| %s profile | %.1f | %.1f | %.2f |\n", kind == 0 ? "matrix/TRC" : "A2B0 table", ours * 1000,
                  theirs * 1000, ours / theirs);
  }
  return 0;
}
