// The 10,000-object A4 page at 600 dpi with text (page_objects.h), and its
// 1,000 text runs alone, as whole programs from script to a BMP file:
// velgfx-run driving the graphics library (the BMP formatter writes the
// page) beside page_cairo drawing the same script with cairo (antialiasing
// off, RGB24 surface) and writing the same BMP. Every round runs both on
// each page and on the empty page (their start-up), interleaved; the table
// gives medians of wall time and of the processes' processor time (user and
// system), and ours over cairo's.
// Before timing, the two pictures of each page are compared and the share
// of equal pixels printed. Ours writes more: the BMP formatter also writes
// the page's tag plane (8 bits a pixel) beside the picture.
//
// VEL_BENCH_ROUNDS sets the rounds (default 5); velgfx-run, libvelgfx and
// page_cairo are taken from this program's folder. "--scripts FOLDER" only
// writes the three scripts there (page.gfx, text.gfx, empty.gfx), to run or
// profile either program on them by hand.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_programs.h"
#include "bench_timing.h"
#include "page_objects.h"

namespace fs = std::filesystem;
using page_objects::Content;

namespace {

using vel_bench::BinFolder;
using vel_bench::Quoted;

fs::path Folder() {
  static const fs::path folder = vel_bench::MakeTempFolder("page_text_bench");
  return folder;
}

const char* Name(Content c) { return c == Content::kWholePage ? "page" : c == Content::kTextOnly ? "text" : "empty"; }
fs::path ScriptOf(Content c) { return Folder() / (std::string(Name(c)) + ".gfx"); }
// The BMP formatter writes the page (and its tags beside it) into the
// machine's temporary folder; velgfx-run's job file stays empty.
fs::path PictureOf(Content c, bool ours) {
  return ours ? Folder() / "root/c/Windows/Temp/ras_001.bmp" : Folder() / (std::string(Name(c)) + "-cairo.bmp");
}

bool Run(const std::string& command) { return vel_bench::RunQuietly(command, Folder() / "errors"); }

bool Draw(Content c, bool ours) {
  if (ours)
    return Run("VEL_SYSROOT=" + Quoted((Folder() / "root").string()) + " " + Quoted((BinFolder() / "velgfx-run").string()) +
               " --output " + Quoted((Folder() / "job.bin").string()) + " " + Quoted(ScriptOf(c).string()));
  return Run(Quoted((BinFolder() / "page_cairo").string()) + " " + Quoted(ScriptOf(c).string()) + " " +
             Quoted(PictureOf(c, false).string()));
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The share of pixels the two 24-bit BMP files of a page hold alike; -1
// when they differ in size or are not such files.
double EqualShare(Content c) {
  const std::vector<uint8_t> a = Bytes(PictureOf(c, true)), b = Bytes(PictureOf(c, false));
  auto word = [](const std::vector<uint8_t>& f, size_t at) {
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
  };
  if (a.size() < 54 || b.size() < 54 || a[0] != 'B' || b[0] != 'B') return -1;
  const uint32_t width = word(a, 18), height = word(a, 22);
  if (word(b, 18) != width || word(b, 22) != height || (a[28] | a[29] << 8) != 24 || (b[28] | b[29] << 8) != 24)
    return -1;
  const size_t row = (size_t(width) * 3 + 3) / 4 * 4, offsetA = word(a, 10), offsetB = word(b, 10);
  if (a.size() < offsetA + row * height || b.size() < offsetB + row * height) return -1;
  size_t equal = 0;
  for (size_t y = 0; y < height; ++y)
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* p = &a[offsetA + y * row + 3 * x];
      const uint8_t* q = &b[offsetB + y * row + 3 * x];
      equal += p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
    }
  return double(equal) / (double(width) * double(height));
}

// (content, ours) -> wall seconds and processor seconds (user and system) per run
std::map<std::pair<int, bool>, std::vector<double>> g_seconds, g_cpu;

double ChildrenCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_Program(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  const bool ours = state.range(1) != 0;
  for (auto _ : state) {
    bool ok = true;
    const double cpu0 = ChildrenCpu();
    const double s = vel_bench::seconds([&] { ok = Draw(content, ours); });
    g_cpu[{int(content), ours}].push_back(ChildrenCpu() - cpu0);
    if (!ok) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(s);
    g_seconds[{int(content), ours}].push_back(s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Content contents[] = {Content::kWholePage, Content::kTextOnly, Content::kNothing};
  if (argc == 3 && std::string(argv[1]) == "--scripts") {
    for (Content c : contents)
      if (!(std::ofstream(fs::path(argv[2]) / (std::string(Name(c)) + ".gfx")) << page_objects::Script(c))) return 1;
    return 0;
  }
  for (Content c : contents) {
    std::ofstream(ScriptOf(c)) << page_objects::Script(c);
    if (!Draw(c, true) || !Draw(c, false)) {
      std::fprintf(stderr, "page_text_bench: the %s page could not be drawn (see %s)\n", Name(c),
                   (Folder() / "errors").c_str());
      return 1;
    }
    std::printf("%s: pixels alike in both pictures: %.2f%%\n", Name(c), 100 * EqualShare(c));
  }
  const int rounds = vel_bench::rounds(5);
  for (int round = 0; round < rounds; ++round)
    for (Content c : contents)
      for (bool ours : {true, false})
        benchmark::RegisterBenchmark(
            (std::string(Name(c)) + (ours ? "/velgfx-run/" : "/cairo/") + std::to_string(round)).c_str(), BM_Program)
            ->Args({int(c), ours ? 1 : 0})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto median = [](const auto& table, Content c, bool ours) {
    const auto it = table.find({int(c), ours});
    return it == table.end() ? 0.0 : vel_bench::median(it->second);
  };
  std::printf("\n| A4 600 dpi, script to BMP | velgfx-run ms | cairo ms | time ÷ cairo | velgfx-run CPU ms | cairo CPU ms "
              "| CPU ÷ cairo |\n|---|---:|---:|---:|---:|---:|---:|\n");
  for (Content c : contents) {
    const double ours = median(g_seconds, c, true), theirs = median(g_seconds, c, false);
    const double oursCpu = median(g_cpu, c, true), theirsCpu = median(g_cpu, c, false);
    std::printf("| %s | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f |\n",
                c == Content::kWholePage  ? "10,000 objects with text"
                : c == Content::kTextOnly ? "1,000 text runs alone"
                                          : "empty page (start-up)",
                1000 * ours, 1000 * theirs, ours / theirs, 1000 * oursCpu, 1000 * theirsCpu, oursCpu / theirsCpu);
  }
  std::error_code error;
  fs::remove_all(Folder(), error);
  return 0;
}
