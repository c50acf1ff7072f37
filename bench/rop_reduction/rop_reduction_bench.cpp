// A letter page at 300 dpi with 10,000 XOR-mask-XOR runs (XOR a rectangle,
// fill a smaller one black, XOR the first again), rendered by the shipped
// library through velgfx-run into a PDF. Reduced, each run becomes one
// copy-mode fill inside the mask; literal, the same script carries an
// RQ_AdjustStroke after every RQ_SetRopMode, which the reducing filter
// cannot hold in a run, so every step is rendered as it was written. The
// two take turns in three rounds; the table at the end gives the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 10000, kWidth = 2550, kHeight = 3300;

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("rop_reduction_bench." + std::to_string(getpid()));
    fs::create_directories(p / "c" / "Out");
    return p;
  }();
  return folder;
}

fs::path Script(bool literal) {
  const fs::path path = Folder() / (literal ? "literal.gfx" : "reduced.gfx");
  std::ofstream out(path);
  out << "RQ_Initialize res=300 formatter=0x6001 encoder=0 seta=\"2,4,2,0\" setb=\"2,4,2,0\" color=plain\n"
         "RQ_StartJob 0\nRQ_StartPage colour=2 width="
      << kWidth << " height=" << kHeight << "\nRQ_SetColorParameter plain\nRQ_SetDrawMode 2\n";
  std::mt19937 g(34);
  auto rop = [&](int code) {
    out << "RQ_SetRopMode 1 " << code << "\n";
    if (literal) out << "RQ_AdjustStroke 0\n";
  };
  for (int i = 0; i < kRuns; ++i) {
    const int x = int(g() % (kWidth - 200)), y = int(g() % (kHeight - 200));
    const int w = 40 + int(g() % 160), h = 40 + int(g() % 160);
    const int r = int(g() % 256), gr = int(g() % 256), b = int(g() % 256);
    rop(7);
    out << "RQ_SetSolidColor 2 4 " << r << " " << gr << " " << b << "\nRQ_DrawRectangle " << x << " " << y << " "
        << x + w << " " << y + h << " 1\n";
    rop(13);
    out << "RQ_SetSolidColor 2 4 0 0 0\nRQ_DrawRectangle " << x + w / 4 << " " << y + h / 4 << " " << x + w * 3 / 4
        << " " << y + h * 3 / 4 << " 1\n";
    rop(7);
    out << "RQ_SetSolidColor 2 4 " << r << " " << gr << " " << b << "\nRQ_DrawRectangle " << x << " " << y << " "
        << x + w << " " << y + h << " 1\n";
  }
  out << "RQ_SetRopMode 1 13\nRQ_ShowPage\nRQ_EndPage 0\nRQ_EndJob\nRQ_Finalize\n";
  return path;
}

std::string Program() {
  std::error_code error;
  return (fs::read_symlink("/proc/self/exe", error).parent_path() / "velgfx-run").string();
}

std::map<bool, std::vector<double>> g_seconds;

void BM_Page(benchmark::State& state) {
  const bool literal = state.range(0) != 0;
  static const fs::path scripts[2] = {Script(false), Script(true)};
  const std::string command = "VEL_SYSROOT='" + Folder().string() + "' '" + Program() + "' --out 'C:\\Out\\" +
                              (literal ? "literal" : "reduced") + ".pdf' '" + scripts[literal].string() +
                              "' > /dev/null";
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("velgfx-run failed");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  g_seconds[literal].push_back(seconds / static_cast<double>(state.iterations()));
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  for (int round = 0; round < 3; ++round)
    for (int literal : {0, 1})
      benchmark::RegisterBenchmark(((literal ? "page/literal/" : "page/reduced/") + std::to_string(round)).c_str(),
                                   BM_Page)
          ->Arg(literal)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double reduced = Mean(g_seconds[false]), literal = Mean(g_seconds[true]);
  std::printf("\n| page of %d XOR-mask-XOR runs | reduced ms | literal ms | reduced / literal |\n|---|---:|---:|---:|\n",
              kRuns);
  if (reduced > 0 && literal > 0)
    std::printf("| %d x %d at 300 dpi, PDF | %.0f | %.0f | %.2f |\n", kWidth, kHeight, reduced * 1000, literal * 1000,
                reduced / literal);
  std::error_code error;
  fs::remove_all(Folder(), error);
  return 0;
}
