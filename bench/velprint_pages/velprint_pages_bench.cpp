// A photo page and a text page (samples/print/photo.prn, text.prn, A5 at
// 600 dpi, colour), and a 10-page document (the page of shapes.prn ten
// times, Letter at 600 dpi, colour), printed by velprint through the
// driver into a spooled job, beside Ghostscript's pxlcolor device writing
// PCL XL for the same pages from a PDF that the reference renderer
// (tools/velprint/reference) makes of the same script. Both are whole
// program runs; every round runs ours and Ghostscript on the document and
// on an empty page (their start-up, subtracted for the net figures),
// interleaved; the table gives medians, pages per second and our time over
// Ghostscript's.
//
// A ten-page document printed as PCL XL (PDLKind=PCL): the single-page
// samples and the photo page, beside the same Ghostscript device on a PDF of
// the same ten pages.
//
// Beside them, layouts played from the page store: a 16-up job of 64 pages
// and a booklet of 32 pages, each against the same pages one a sheet.
//
// VEL_BENCH_ROUNDS sets the rounds (default 3). Needs gs and python3 with
// pycairo and Pillow; velprint, veladmin and the driver's libraries are
// taken from this program's folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_programs.h"
#include "bench_timing.h"

namespace fs = std::filesystem;

namespace {

using vel_bench::BinFolder;
using vel_bench::Quoted;

fs::path Folder() {
  static const fs::path folder = vel_bench::MakeTempFolder("velprint_bench");
  return folder;
}

fs::path Reference(const char* tool) { return fs::path(VEL_SOURCE_DIR) / "tools/velprint/reference" / tool; }

// Runs command; its errors replace the last run's in Folder()/errors.
bool Run(const std::string& command) { return vel_bench::RunQuietly(command, Folder() / "errors"); }

// A fresh machine with the sample model installed as the printer "Reference".
bool Install() {
  return Run("/usr/bin/python3 " + Quoted(Reference("print_compare.py").string()) + " --install-only --with-pclxl --bin " +
             Quoted(BinFolder().string()) + " --samples " + Quoted(std::string(VEL_SOURCE_DIR) + "/samples") +
             " --out " + Quoted((Folder() / "machine").string()));
}

// What is printed: a script, its paper and the page picture's size at
// 600 dpi.
struct Document {
  std::string name;
  fs::path script;
  const char* paper;      // velprint's PaperSize option
  const char* pixels;     // the reference's --size
  const char* emptyPage;  // PostScript page size in points, for the empty page
  int pages;
  const char* changes = "";  // further FEATURE=OPTION words for velprint
};

// velprint on the script with the changes given (FEATURE=OPTION words).
bool PrintOurs(const fs::path& script, const std::string& changes) {
  return Run("VEL_SYSROOT=" + Quoted((Folder() / "machine" / "root").string()) + " " +
             Quoted((BinFolder() / "velprint").string()) + " print Reference " + Quoted(script.string()) + " " +
             changes);
}

bool PrintOnPaper(const fs::path& script, const char* paper, const char* changes = "") {
  return PrintOurs(script, std::string("OutputColor=Color PaperSize=") + paper + changes);
}

// The script's pages as the reference draws them, in a PDF of its paper.
bool MakePdf(const Document& d, const fs::path& pdf) {
  return Run("/usr/bin/python3 " + Quoted(Reference("render_reference.py").string()) + " " +
             Quoted(d.script.string()) + " --pdf " + Quoted(pdf.string()) + " --dpi 600 --size " + d.pixels);
}

bool RunGhostscript(const fs::path& input) {
  return Run("gs -q -dNOPAUSE -dBATCH -dSAFER -r600 -sDEVICE=pxlcolor -sOutputFile=" +
             Quoted(fs::path(input).replace_extension(".pxl").string()) + " " + Quoted(input.string()));
}

// The last error the last command printed.
std::string LastLogLine() { return vel_bench::LastLine(Folder() / "errors"); }

// The page of shapes.prn (everything from its first "page" line) ten times
// under its header.
fs::path TenPageScript() {
  std::ifstream in(fs::path(VEL_SOURCE_DIR) / "samples/print/shapes.prn");
  std::string line, head, body;
  bool inPage = false;
  while (std::getline(in, line)) {
    if (line == "page") inPage = true;
    (inPage ? body : head) += line + "\n";
  }
  const fs::path path = Folder() / "ten-pages.prn";
  std::ofstream out(path);
  out << head;
  for (int i = 0; i < 10; ++i) out << body;
  return path;
}

// The single-page samples at 600 dpi, then the photo page with its
// coordinates doubled (it is drawn at 300 dpi): ten pages in one script.
fs::path SampleDocument() {
  const fs::path path = Folder() / "document10.prn";
  std::ofstream doc(path);
  doc << "vel-print 1\nresolution 600\n";
  auto body = [&](const char* name, bool toFirstPage) {
    std::ifstream in(fs::path(VEL_SOURCE_DIR) / "samples/print" / name);
    std::string line;
    while (std::getline(in, line)) {
      if (line == "vel-print 1" || line.rfind("resolution ", 0) == 0) continue;
      if (toFirstPage && line == "page") break;
      doc << line << '\n';
    }
  };
  for (const char* name : {"paths.prn", "pens.prn", "shapes.prn", "text.prn", "resident-text.prn", "boxes.prn"})
    body(name, false);
  body("photo.prn", true);
  doc << "page\nstretch photo 188 240 3120 2080\nplg photo 800 2600 2800 3000 500 4100\n";
  return path;
}

void BM_Document(benchmark::State& state, const Document& d) {
  const fs::path pdf = Folder() / (d.name + ".pdf");
  const fs::path emptyScript = Folder() / "empty.prn", emptyPs = Folder() / (d.name + "-empty.ps");
  std::ofstream(emptyScript) << "vel-print 1\npage\n";
  std::ofstream(emptyPs) << "%!PS\n<< /PageSize [" << d.emptyPage << "] >> setpagedevice\nshowpage\n";
  if (!MakePdf(d, pdf)) return state.SkipWithError(("the reference made no PDF: " + LastLogLine()).c_str());
  std::vector<double> ours, oursEmpty, gs, gsEmpty;
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(3); ++round) {
      bool ok = true;
      ours.push_back(vel_bench::seconds([&] { ok = PrintOnPaper(d.script, d.paper, d.changes); }));
      if (!ok) return state.SkipWithError(("velprint did not print the pages: " + LastLogLine()).c_str());
      oursEmpty.push_back(vel_bench::seconds([&] { ok = PrintOnPaper(emptyScript, d.paper, d.changes); }));
      if (!ok) return state.SkipWithError(("velprint did not print an empty page: " + LastLogLine()).c_str());
      gs.push_back(vel_bench::seconds([&] { ok = RunGhostscript(pdf); }));
      if (!ok) return state.SkipWithError(("gs failed: " + LastLogLine()).c_str());
      gsEmpty.push_back(vel_bench::seconds([&] { RunGhostscript(emptyPs); }));
    }
  }
  const double o = vel_bench::median(ours), oe = vel_bench::median(oursEmpty);
  const double g = vel_bench::median(gs), ge = vel_bench::median(gsEmpty);
  std::printf("\n%s, %d page(s), %s at 600 dpi in colour, %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n",
              d.name.c_str(), d.pages, d.paper, vel_bench::rounds(3));
  std::printf("  velprint to the spooled job:  %8.1f ms, less an empty page %8.1f ms, %6.2f pages/s\n", o * 1e3,
              (o - oe) * 1e3, d.pages / o);
  std::printf("  gs pxlcolor from the PDF:     %8.1f ms, less an empty page %8.1f ms, %6.2f pages/s (%.2f MB)\n",
              g * 1e3, (g - ge) * 1e3, d.pages / g,
              static_cast<double>(fs::file_size(fs::path(pdf).replace_extension(".pxl"))) / 1e6);
  std::printf("  ours / gs whole: %.3f   ours / gs net: %.3f\n", o / g, g > ge && o > oe ? (o - oe) / (g - ge) : 0.0);
}

// A document of A4 pages, each a framed block of boxes of its own, for the
// layouts that hold pages in the page store and play them back.
fs::path LayoutDocument(int pages) {
  const fs::path path = Folder() / ("layout-" + std::to_string(pages) + ".prn");
  std::ofstream out(path);
  out << "vel-print 1\nresolution 600\n";
  for (int n = 1; n <= pages; ++n) {
    out << "page\nbrush solid #000000\nrect 145 1169 4625 5649\n";
    for (int k = 5; k >= 0; --k)
      out << "brush solid " << ((n >> k & 1) ? "#000000" : "#FFFFFF") << "\nrect " << 2385 - (k + 1) * 320 << " "
          << 3409 - (k + 1) * 320 << " " << 2385 + (k + 1) * 320 << " " << 3409 + (k + 1) * 320 << "\n";
  }
  return path;
}

// The pages of a layout job printed through the page store (several pages
// a sheet, booklet sides) beside the same pages printed one a sheet, the
// floor: interleaved rounds, pages a second and the ratio.
void BM_Layout(benchmark::State& state, int pages, const char* layout) {
  const fs::path script = LayoutDocument(pages);
  std::vector<double> placed, plain;
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(3); ++round) {
      bool ok = true;
      placed.push_back(vel_bench::seconds([&] { ok = PrintOurs(script, layout); }));
      if (!ok) return state.SkipWithError(("velprint did not print the layout: " + LastLogLine()).c_str());
      plain.push_back(vel_bench::seconds([&] { ok = PrintOurs(script, "MultipleUp=1Up"); }));
      if (!ok) return state.SkipWithError(("velprint did not print the pages: " + LastLogLine()).c_str());
    }
  }
  const double p = vel_bench::median(placed), o = vel_bench::median(plain);
  std::printf("\n%d A4 pages at 600 dpi, %d interleaved rounds (VEL_BENCH_ROUNDS); medians to the spooled job:\n",
              pages, vel_bench::rounds(3));
  std::printf("  %-22s %8.1f ms  %7.1f pages/s\n", layout, p * 1e3, pages / p);
  std::printf("  %-22s %8.1f ms  %7.1f pages/s\n", "one page a sheet", o * 1e3, pages / o);
  std::printf("  layout / one a sheet: %.3f\n", p / o);
}

}  // namespace

int main(int argc, char** argv) {
  if (!Install()) {
    std::fprintf(stderr, "velprint_pages_bench: the printer could not be installed: %s\n", LastLogLine().c_str());
    return 1;
  }
  const fs::path samples = fs::path(VEL_SOURCE_DIR) / "samples/print";
  static const std::vector<Document> documents = {
      {"photo.prn", samples / "photo.prn", "A5", "3496x4961", "420 595", 1},
      {"text.prn", samples / "text.prn", "A5", "3496x4961", "420 595", 1},
      {"ten-pages", TenPageScript(), "Letter", "5100x6600", "612 792", 10},
      {"document10-pclxl", SampleDocument(), "A5", "3496x4961", "420 595", 10, " PDLKind=PCL"},
  };
  for (const Document& d : documents) {
    benchmark::RegisterBenchmark(("velprint/" + d.name + "/interleaved").c_str(), BM_Document, d)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("velprint/16-up/64-pages/interleaved", BM_Layout, 64, "MultipleUp=16Up")
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("velprint/booklet/32-pages/interleaved", BM_Layout, 32, "PageLayout=Booklet")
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
