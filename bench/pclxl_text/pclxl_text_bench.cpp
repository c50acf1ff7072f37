// A text-heavy page: 5,000 words in lines of twelve, the lines taking the
// resident Courier, Helvetica and Times in turn at 10 points, encoded to
// PCL XL by our text layer (attributes through the state cache, cursor,
// codes and spacing) into a dump file, beside Ghostscript's pxlcolor device
// writing the same text from a PostScript file that sets it in the same
// three fonts. Every round runs ours, Ghostscript on the page and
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
#include "module/output/output_state.h"
#include "pclxl/state/state_operators.h"
#include "pclxl/text/runs/send_text_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWords = 5000;
constexpr int kWordsPerLine = 12;
constexpr int kDpi = 600;
constexpr float kPoints = 10.0f;
constexpr float kEm = kPoints * kDpi / 72.0f;  // device pixels
constexpr int kLineStep = 100;                  // device pixels between baselines
constexpr int kLinesPerColumn = 60;

struct Line {
  std::string text;
  int font;  // 0 Courier, 1 Helvetica, 2 Times
  int x, y;
};

const std::vector<Line>& Lines() {
  static const std::vector<Line> lines = [] {
    std::mt19937 rng(122);
    std::uniform_int_distribution<int> length(2, 9), letter(0, 25);
    std::vector<Line> out;
    for (int w = 0; w < kWords; w += kWordsPerLine) {
      Line line;
      for (int k = 0; k < kWordsPerLine && w + k < kWords; ++k) {
        if (k != 0) line.text += ' ';
        for (int n = length(rng); n > 0; --n) line.text += static_cast<char>('a' + letter(rng));
      }
      const int index = static_cast<int>(out.size());
      line.font = index % 3;
      // Two columns a page's height tall, overprinting where they overflow.
      line.x = 150 + (index / kLinesPerColumn % 2) * 2400;
      line.y = 200 + (index % kLinesPerColumn) * kLineStep;
      out.push_back(std::move(line));
    }
    return out;
  }();
  return lines;
}

// Advance of a character in the stand-in metrics: monospaced 0.6 em,
// proportional faces by a rough class of letter.
int Advance(int font, char c) {
  if (font == 0) return static_cast<int>(kEm * 0.6f);
  const float narrow = c == 'i' || c == 'l' || c == 'j' || c == 't' || c == 'f' || c == ' ' ? 0.28f : 0.0f;
  const float wide = c == 'm' || c == 'w' ? 0.83f : 0.0f;
  return static_cast<int>(kEm * (narrow != 0 ? narrow : wide != 0 ? wide : 0.52f));
}

fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "pclxl_text_bench_XXXXXX").string();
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
  static const char* const kNames[3] = {"Courier         ", "Helvetica       ", "Times New       "};
  XlDevData dev;
  dev.output.state.reset(new OutputState);
  if (OpenDumpFile(dev.output.state.get(), u"C:\\page.pxl") != 0) return false;
  ResetGraphicsStateCache(&dev);
  bool ok = XlBeginPage(&dev, -1, 2, 0, 0) == 0 && XlSetColorSpace(&dev, 1) == 0 && XlSetBrushGray(&dev, 0) == 0;
  std::vector<GLYPHPOS> glyphs;
  std::vector<uint16_t> codes;
  for (const Line& line : Lines()) {
    TextRunState state;
    state.fontName = kNames[line.font];
    state.charSize = kEm;
    state.symbolSet = 590;
    glyphs.assign(line.text.size(), GLYPHPOS{});
    codes.assign(line.text.begin(), line.text.end());
    LONG x = line.x;
    for (size_t i = 0; i < line.text.size(); ++i) {
      glyphs[i].ptl = {x, line.y};
      x += Advance(line.font, line.text[i]);
    }
    ok = ok && SendTextRun(&dev, glyphs, 0, SO_HORIZONTAL, codes, state) == 0;
  }
  ok = ok && XlWriteOperator(&dev, 0x44) == 0;  // EndPage
  return CloseDumpFile(dev.output.state.get()) == 0 && ok;
}

// The same text as PostScript, in device pixels (600 dpi, top-left origin),
// each character placed where ours places it.
fs::path PostScript(bool empty) {
  static const char* const kFonts[3] = {"/Courier", "/Helvetica", "/Times-Roman"};
  const fs::path path = Folder() / (empty ? "empty.ps" : "page.ps");
  std::ofstream out(path);
  out << "%!PS\n<< /PageSize [595 842] >> setpagedevice\n0 842 translate 0.12 -0.12 scale\n";
  if (!empty) {
    for (int f = 0; f < 3; ++f)
      out << "/F" << f << ' ' << kFonts[f] << " findfont [" << kEm << " 0 0 " << -kEm << " 0 0] makefont def\n";
    for (const Line& line : Lines()) {
      out << 'F' << line.font << " setfont " << line.x << ' ' << line.y << " moveto (" << line.text << ") [";
      for (char c : line.text) out << Advance(line.font, c) << " 0 ";
      out << "] xyshow\n";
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
  // A page that Ghostscript could not set would time its error path.
  if (fs::file_size(GhostscriptOutput(page)) <= fs::file_size(GhostscriptOutput(empty)) + 10000) {
    return state.SkipWithError("gs wrote no text");
  }
  const double o = vel_bench::median(ours), g = vel_bench::median(gs), e = vel_bench::median(gsEmpty);
  std::printf("\n5,000 words in 3 fonts, %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n", vel_bench::rounds());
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
  benchmark::RegisterBenchmark("pclxl/5000-words-3-fonts/interleaved", BM_Interleaved)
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
