// A page of 10,000 filled paths (polygons with a curve each, in eight grey
// levels) encoded to PCL XL by our path and state layers into a dump file,
// beside Ghostscript's pxlcolor device writing the same page from a
// PostScript file. Every round runs ours, Ghostscript on the page and
// Ghostscript on an empty page (its start-up, subtracted for the net
// figure), interleaved; the table gives medians and our time over each.
//
// VEL_BENCH_ROUNDS sets the rounds (default 5). Needs gs on the PATH.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/geometry/path_operators.h"
#include "module/output/output_state.h"
#include "pclxl/state/state_operators.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPaths = 10000;

struct Shape {
  std::vector<POINTFIX> line;   // start point and the polygon's corners
  std::vector<POINTFIX> curve;  // one Bezier back towards the start
  BYTE gray;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::mt19937 rng(53);
    std::uniform_int_distribution<int> x(0, vel_bench::kA4Width - 1), y(0, vel_bench::kA4Height - 1);
    std::uniform_int_distribution<int> d(-150, 150), corners(3, 8);
    std::vector<Shape> out;
    for (int i = 0; i < kPaths; ++i) {
      Shape s;
      int px = x(rng), py = y(rng);
      s.line.push_back({px << 4, py << 4});
      for (int k = corners(rng); k > 0; --k) {
        px += d(rng);
        py += d(rng);
        s.line.push_back({px << 4, py << 4});
      }
      for (int k = 0; k < 3; ++k) s.curve.push_back({(px + d(rng)) << 4, (py + d(rng)) << 4});
      s.gray = static_cast<BYTE>((i % 8) * 32);
      out.push_back(std::move(s));
    }
    return out;
  }();
  return shapes;
}

fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "pclxl_bench_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    fs::create_directories(fs::path(made) / "c");
    setenv("VEL_SYSROOT", made, 1);
    return fs::path(made);
  }();
  return folder;
}

// Ours: the page into a dump file.
bool EncodePage() {
  XlDevData dev;
  dev.output.state.reset(new OutputState);
  if (OpenDumpFile(dev.output.state.get(), u"C:\\page.pxl") != 0) return false;
  ResetGraphicsStateCache(&dev);
  bool ok = XlBeginPage(&dev, -1, 2, 0, 0) == 0 && XlSetColorSpace(&dev, 1) == 0 && XlSetPenNull(&dev) == 0;
  for (const Shape& s : Shapes()) {
    PATHDATA records[2] = {
        {PD_BEGINSUBPATH, static_cast<ULONG>(s.line.size()), const_cast<POINTFIX*>(s.line.data())},
        {PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE, 3, const_cast<POINTFIX*>(s.curve.data())}};
    ok = ok && XlSetBrushGray(&dev, s.gray) == 0 && XlSendPath(&dev, nullptr, records, 2) &&
         XlWriteOperator(&dev, 0x86) == 0;  // PaintPath
  }
  ok = ok && XlWriteOperator(&dev, 0x44) == 0;  // EndPage
  return CloseDumpFile(dev.output.state.get()) == 0 && ok;
}

// The same page as PostScript, in device pixels (600 dpi, top-left origin).
fs::path PostScript(bool empty) {
  const fs::path path = Folder() / (empty ? "empty.ps" : "page.ps");
  std::ofstream out(path);
  out << "%!PS\n<< /PageSize [595 842] >> setpagedevice\n0 842 translate 0.12 -0.12 scale\n";
  if (!empty) {
    for (const Shape& s : Shapes()) {
      out << s.gray / 255.0 << " setgray " << (s.line[0].x >> 4) << ' ' << (s.line[0].y >> 4) << " moveto";
      for (size_t k = 1; k < s.line.size(); ++k) out << ' ' << (s.line[k].x >> 4) << ' ' << (s.line[k].y >> 4) << " lineto";
      for (const POINTFIX& p : s.curve) out << ' ' << (p.x >> 4) << ' ' << (p.y >> 4);
      out << " curveto closepath fill\n";
    }
  }
  out << "showpage\n";
  return path;
}

fs::path GhostscriptOutput(const fs::path& ps) { return fs::path(ps).replace_extension(".pxl"); }

bool RunGhostscript(const fs::path& ps) {
  const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -r600 -sDEVICE=pxlcolor -sOutputFile='" +
                              GhostscriptOutput(ps).string() + "' '" + ps.string() + "' > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void BM_Interleaved(benchmark::State& state) {
  const fs::path page = PostScript(false), empty = PostScript(true);
  std::vector<double> ours, gs, gsEmpty;
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(); ++round) {
      bool ok = true;
      ours.push_back(vel_bench::seconds([&] { ok = EncodePage(); }));
      if (!ok) return state.SkipWithError("our encoding failed");
      gs.push_back(vel_bench::seconds([&] { ok = RunGhostscript(page); }));
      if (!ok) return state.SkipWithError("gs failed");
      gsEmpty.push_back(vel_bench::seconds([&] { RunGhostscript(empty); }));
    }
  }
  // A page that Ghostscript could not draw would time its error path.
  if (fs::file_size(GhostscriptOutput(page)) <= fs::file_size(GhostscriptOutput(empty)) + 10000) {
    return state.SkipWithError("gs wrote no paths");
  }
  const double o = vel_bench::median(ours), g = vel_bench::median(gs), e = vel_bench::median(gsEmpty);
  std::printf("\n10,000 paths, %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n", vel_bench::rounds());
  std::printf("  ours (encode to a dump file):    %8.2f ms  (%.2f MB)\n", o * 1e3,
              static_cast<double>(fs::file_size(Folder() / "c" / "page.pxl")) / 1e6);
  std::printf("  gs pxlcolor, whole run:          %8.2f ms  (%.2f MB)\n", g * 1e3,
              static_cast<double>(fs::file_size(GhostscriptOutput(page))) / 1e6);
  std::printf("  gs pxlcolor, less an empty page: %8.2f ms\n", (g - e) * 1e3);
  std::printf("  ours / gs whole: %.3f   ours / gs net: %.3f\n", o / g, g > e ? o / (g - e) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  Folder();
  benchmark::RegisterBenchmark("pclxl/10000-paths/interleaved", BM_Interleaved)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(Folder(), error);
  return 0;
}
