// The colour lines of a 600 dpi A4 page (4960 x 7016 pixels, three bytes
// blue, green, red) converted from a device profile to sRGB: the colour
// object's line conversion (profile 2, RGB kept) beside Little CMS's
// cmsDoTransform on the same profile and pixels, for a matrix/TRC display
// profile and a table-based input profile. The two take turns in the same
// run; the table at the end gives the ratio.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "Imager/src/colour/cst_convert.h"
#include "Imager/src/colour/cst_object.h"
#include "Imager/testing/icc_profiles.h"

namespace {

using velgfx::testing::IccKind;

// Page and ProfileOf build the inputs on first use and keep them in function-local statics, so
// every run works on the same pixels and profiles. BM_Page pushes 7016 lines through one
// converter, clocks the conversion alone and files the seconds per page in g_seconds under profile
// and converter. main registers the runs, lets the library carry them out and only then reads
// g_seconds for the table.
constexpr uint32_t kWidth = 4960, kHeight = 7016;

const std::vector<uint8_t>& Page() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kWidth) * 3 * 64);  // 64 distinct lines, repeated down the page
    std::mt19937 random(600);
    // The column gives a ramp from 0 to 254 and the noise adds 0 to 31. The sum is cut to a byte,
    // so it can wrap near the right edge: 254 + 31 = 285 is stored as 29. The fixed seed makes the
    // pixels the same in each process.
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i / 3 % kWidth) * 255 / kWidth + random() % 32);
    return p;
  }();
  return pixels;
}

struct Profile {
  std::vector<uint8_t> bytes;
  std::string path;
};

// An empty byte vector marks a profile not made yet, so the first call for a kind builds it and
// writes the file, and later calls just look it up. Little CMS reads the bytes, the colour object
// gets the path. References into a std::map stay valid when another kind is added.
const Profile& ProfileOf(int kind) {
  static std::map<int, Profile> profiles;
  Profile& p = profiles[kind];
  if (p.bytes.empty()) {
    p.bytes = velgfx::testing::MakeIccProfile(kind == 0 ? IccKind::kDisplayGamma : IccKind::kInputLab16);
    p.path = "/tmp/velgfx_colour_bench_" + std::to_string(kind) + ".icc";
    velgfx::testing::WriteFile(p.path, p.bytes);
  }
  return p;
}

enum Who { kOurs, kLcms };
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (profile, who) -> seconds per page

void BM_Page(benchmark::State& state) {
  const int kind = int(state.range(0));
  const auto who = static_cast<Who>(state.range(1));
  const Profile& profile = ProfileOf(kind);
  const std::vector<uint8_t>& page = Page();
  std::vector<uint8_t> out(size_t(kWidth) * 3);
  // 952320 bytes at 14880 a line give 64 lines. The output has room for a single line, which each
  // conversion overwrites.
  const uint32_t lines = uint32_t(page.size() / (size_t(kWidth) * 3));
  double seconds = 0;
  if (who == kOurs) {
    CST_MemoryServices memory{nullptr, [](void*, uint32_t n) -> void* { return ::operator new(n); },
                              [](void*, void* p) { ::operator delete(p); }};
    auto block = std::make_unique<RQ_ColorParam>();
    for (int t = 0; t < 3; ++t) CST_Set<uint32_t>(block.get(), CST_TYPE_FLAGS + 4 * size_t(t), 0x0C41);
    CST_Set<int16_t>(block.get(), CST_COLOR_MODE, 1);
    std::snprintf(reinterpret_cast<char*>(block->bytes + CST_PROFILE_PATH_2), 512, "%s", profile.path.c_str());
    RQ_ColorParam* object = CST_Create(block.get(), &memory, nullptr);
    // The profile pointer is looked at only after CST_Prepare has returned 0.
    if (!object || CST_Prepare(object) != 0 || !CST_Get<void*>(object, CST_PROFILE_OBJECT_2)) {
      state.SkipWithError("no profile");
      return;
    }
    uint8_t* oc[4] = {out.data(), out.data() + 1, out.data() + 2, out.data() + 2};
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      for (uint32_t y = 0; y < kHeight; ++y) {
        uint8_t* line = const_cast<uint8_t*>(page.data()) + size_t(y % lines) * kWidth * 3;
        uint8_t* ic[3] = {line, line + 1, line + 2};
        const CST_Line in{0, 3, kWidth, ic}, to{0, 3, kWidth, oc};
        CST_ConvertLine(object, &in, &to, 0);
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(out.data());
    }
    CST_ReleaseProfiles(object);
    CST_Destroy(object);
  } else {
    cmsHPROFILE in = cmsOpenProfileFromMem(profile.bytes.data(), cmsUInt32Number(profile.bytes.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // BGR at both ends matches the byte order of the page. The finished transform no longer needs
    // the two profiles, so they are closed at once.
    cmsHTRANSFORM transform = cmsCreateTransform(in, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(in);
    cmsCloseProfile(srgb);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      for (uint32_t y = 0; y < kHeight; ++y)
        cmsDoTransform(transform, page.data() + size_t(y % lines) * kWidth * 3, out.data(), kWidth);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(out.data());
    }
    cmsDeleteTransform(transform);
  }
  // One iteration is one page. A run that was skipped has returned earlier and adds no entry.
  g_seconds[{kind, who}].push_back(seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  // Three rounds, ours and Little CMS taking turns, so that drift of the
  // machine falls on both alike.
  for (int round = 0; round < 3; ++round)
    for (int kind : {0, 1})
      for (int who : {kOurs, kLcms})
        benchmark::RegisterBenchmark((std::string(kind == 0 ? "matrix" : "table") + (who == kOurs ? "/cst/" : "/lcms/") +
                                      std::to_string(round))
                                         .c_str(),
                                     BM_Page)
            ->Args({kind, who})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
  // Initialize takes the library's own flags out of argv, so whatever is left over is an unknown
  // argument and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| A4 page at 600 dpi | CST_ConvertLine ms | cmsDoTransform ms | ours / lcms |\n|---|---:|---:|---:|\n");
  for (int kind : {0, 1}) {
    const double ours = vel_bench::mean(g_seconds[{kind, kOurs}]), theirs = vel_bench::mean(g_seconds[{kind, kLcms}]);
    // A filter on the command line can leave one side without times; the row needs both. A ratio
    // below 1 means the colour object was faster: 30 ms against 60 ms prints 0.50.
    if (ours > 0 && theirs > 0)
      std::printf("| %s profile | %.1f | %.1f | %.2f |\n", kind == 0 ? "matrix/TRC" : "A2B0 table", ours * 1000,
                  theirs * 1000, ours / theirs);
  }
  return 0;
}
