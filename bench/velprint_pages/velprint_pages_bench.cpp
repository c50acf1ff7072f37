// Printed pages beside Ghostscript doing the same work. velprint prints a
// script through the driver into a spooled job; the reference renderer
// (tools/velprint/reference) writes the same script as the vector PDF an
// application's PDF printer makes of it (text as text in its fonts, figures
// as paths, bitmaps as pictures), and Ghostscript turns that PDF into a job
// of the same kind: an RQTM job (600 dpi raster, coded) beside a compressed
// raster device (pwgraster, CUPS' driverless raster, in 8-bit CMYK as the
// RQTM page is separated, and pclm when this Ghostscript has it), a PCL XL
// job beside pxlcolor at 600 dpi. Whole program runs; every round runs ours
// and each peer on the document and on an empty page (their start-up,
// subtracted for the net figures), interleaved; the table gives medians,
// pages per second and our time over each peer's.
//
// Documents: the photo page and the text page (A5), the page of shapes.prn
// ten times (Letter), the single-page samples as one ten-page A5 document,
// and a ten-page A4 document (seven text pages, the photo page, two mixed
// pages) printed both as RQTM and as PCL XL.
//
// Beside them, layouts played from the page store: a 16-up job of 64 pages
// and a booklet of 32 pages, each against the same pages one a sheet.
//
// VEL_BENCH_ROUNDS sets the rounds (default 3). "--scripts FOLDER" only
// writes each document's script and vector PDF there, to print, profile or
// compare by hand. Needs gs and python3 with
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

// A Ghostscript device that writes the same kind of job as ours.
struct Peer {
  const char* name;
  const char* device;  // gs -sDEVICE= and further options
};

const std::vector<Peer>& RasterPeers() {
  static const std::vector<Peer> peers = [] {
    std::vector<Peer> p = {{"gs pwgraster CMYK 8", "pwgraster -dcupsColorSpace=6 -dcupsBitsPerColor=8"}};
    if (vel_bench::RunQuietly("gs -h | grep -qw pclm", "/dev/null")) p.push_back({"gs pclm", "pclm"});
    return p;
  }();
  return peers;
}

const std::vector<Peer>& PclXlPeers() {
  static const std::vector<Peer> peers = {{"gs pxlcolor", "pxlcolor"}};
  return peers;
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
  bool pclxl = false;        // printed as PCL XL (changes hold PDLKind=PCL)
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

// The script's drawing as a vector PDF of its paper.
bool MakePdf(const Document& d, const fs::path& pdf) {
  return Run("/usr/bin/python3 " + Quoted(Reference("render_reference.py").string()) + " " +
             Quoted(d.script.string()) + " --vector-pdf " + Quoted(pdf.string()) + " --dpi 600 --size " + d.pixels);
}

// What a peer writes of input: beside it, named after the peer's device.
fs::path PeerOutput(const fs::path& input, const Peer& peer) {
  std::string device = peer.device;
  device = device.substr(0, device.find(' '));
  return fs::path(input).replace_extension("." + device);
}

bool RunGhostscript(const fs::path& input, const Peer& peer) {
  return Run(std::string("gs -q -dNOPAUSE -dBATCH -dSAFER -r600 -sDEVICE=") + peer.device +
             " -sOutputFile=" + Quoted(PeerOutput(input, peer).string()) + " " + Quoted(input.string()));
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

// Lines of running text for the A4 document: words from a fixed list, each
// line under 86 characters, so the pages are the same in every run.
std::string TextLines(int page, int first, int lines, int y) {
  static const char* const words[] = {"the",     "printer", "driver", "renders",  "every", "page",  "of",
                                      "a",       "job",     "into",   "bands",    "and",   "codes", "them",
                                      "before",  "they",    "leave",  "for",      "paper", "trays", "colour",
                                      "quickly", "while",   "fonts",  "settings", "come",  "from",  "model"};
  static const char* const faces[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
  std::string out;
  unsigned n = static_cast<unsigned>(page * 7919 + first * 31);
  for (int i = 0; i < lines; ++i, y += 105) {
    if (i % 14 == 0) out += std::string("font \"") + faces[(page + i / 14) % 3] + "\" 10\n";
    std::string line;
    while (line.size() < 78) {
      n = n * 1103515245u + 12345u;
      line += std::string(line.empty() ? "" : " ") + words[(n >> 16) % (sizeof words / sizeof *words)];
    }
    out += "text 400 " + std::to_string(y) + " \"" + line + "\"\n";
  }
  return out;
}

// A page of a sample script (its first page's commands), without the
// script's own header.
std::string SamplePage(const char* name) {
  std::ifstream in(fs::path(VEL_SOURCE_DIR) / "samples/print" / name);
  std::string line, body;
  bool inPage = false;
  while (std::getline(in, line)) {
    if (line == "page") {
      if (inPage) break;
      inPage = true;
      continue;
    }
    if (inPage) body += line + "\n";
  }
  return body;
}

// Ten A4 pages at 600 dpi: seven pages of running text under a heading, the
// photo page (its coordinates doubled: it is drawn at 300 dpi), and two
// mixed pages (the shapes page; the paths page with text below).
fs::path A4Document() {
  const fs::path path = Folder() / "document10-a4.prn";
  std::ofstream doc(path);
  doc << "vel-print 1\nresolution 600\n";
  std::ifstream photo(fs::path(VEL_SOURCE_DIR) / "samples/print/photo.prn");
  for (std::string line; std::getline(photo, line) && line != "page";)
    if (line != "vel-print 1" && line.rfind("resolution ", 0) != 0) doc << line << '\n';
  for (int page = 1; page <= 7; ++page) {
    doc << "page\nfont \"DejaVu Sans\" 20 bold\ntextcolor #1F3F7F\ntext 400 300 \"Chapter " << page
        << ": how a page is printed\"\ntextcolor #000000\n"
        << TextLines(page, 0, 58, 600);
  }
  doc << "page\nstretch photo 188 240 3120 2080\nplg photo 800 2600 2800 3000 500 4100\n";
  doc << "page\n" << SamplePage("shapes.prn");
  doc << "page\n" << SamplePage("paths.prn") << "textcolor #000000\n" << TextLines(9, 0, 15, 5100);
  return path;
}

void BM_Document(benchmark::State& state, const Document& d) {
  const fs::path pdf = Folder() / (d.name + ".pdf");
  const fs::path emptyScript = Folder() / "empty.prn", emptyPs = Folder() / (d.name + "-empty.ps");
  std::ofstream(emptyScript) << "vel-print 1\npage\n";
  std::ofstream(emptyPs) << "%!PS\n<< /PageSize [" << d.emptyPage << "] >> setpagedevice\nshowpage\n";
  if (!MakePdf(d, pdf)) return state.SkipWithError(("the reference made no PDF: " + LastLogLine()).c_str());
  const std::vector<Peer>& peers = d.pclxl ? PclXlPeers() : RasterPeers();
  std::vector<double> ours, oursEmpty;
  std::vector<std::vector<double>> gs(peers.size()), gsEmpty(peers.size());
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(3); ++round) {
      bool ok = true;
      ours.push_back(vel_bench::seconds([&] { ok = PrintOnPaper(d.script, d.paper, d.changes); }));
      if (!ok) return state.SkipWithError(("velprint did not print the pages: " + LastLogLine()).c_str());
      oursEmpty.push_back(vel_bench::seconds([&] { ok = PrintOnPaper(emptyScript, d.paper, d.changes); }));
      if (!ok) return state.SkipWithError(("velprint did not print an empty page: " + LastLogLine()).c_str());
      for (size_t p = 0; p < peers.size(); ++p) {
        gs[p].push_back(vel_bench::seconds([&] { ok = RunGhostscript(pdf, peers[p]); }));
        if (!ok) return state.SkipWithError(("gs failed: " + LastLogLine()).c_str());
        gsEmpty[p].push_back(vel_bench::seconds([&] { RunGhostscript(emptyPs, peers[p]); }));
      }
    }
  }
  const double o = vel_bench::median(ours), oe = vel_bench::median(oursEmpty);
  std::printf("\n%s, %d page(s), %s at 600 dpi in colour as %s, %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n",
              d.name.c_str(), d.pages, d.paper, d.pclxl ? "PCL XL" : "RQTM", vel_bench::rounds(3));
  std::printf("  %-28s %8.1f ms, less an empty page %8.1f ms, %6.2f pages/s\n", "velprint to the spooled job",
              o * 1e3, (o - oe) * 1e3, d.pages / o);
  std::printf("  %-28s %8.2f MB\n", "vector PDF given to gs", static_cast<double>(fs::file_size(pdf)) / 1e6);
  for (size_t p = 0; p < peers.size(); ++p) {
    const double g = vel_bench::median(gs[p]), ge = vel_bench::median(gsEmpty[p]);
    std::printf("  %-28s %8.1f ms, less an empty page %8.1f ms, %6.2f pages/s (%.2f MB)\n", peers[p].name, g * 1e3,
                (g - ge) * 1e3, d.pages / g, static_cast<double>(fs::file_size(PeerOutput(pdf, peers[p]))) / 1e6);
    std::printf("    ours / %s: whole %.3f, net %.3f, empty page %.3f\n", peers[p].name, o / g,
                g > ge && o > oe ? (o - oe) / (g - ge) : 0.0, oe / ge);
  }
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
      {"document10-pclxl", SampleDocument(), "A5", "3496x4961", "420 595", 10, " PDLKind=PCL", true},
      {"document10-a4", A4Document(), "A4", "4961x7016", "595 842", 10},
      {"document10-a4-pclxl", A4Document(), "A4", "4961x7016", "595 842", 10, " PDLKind=PCL", true},
  };
  if (argc == 3 && std::string(argv[1]) == "--scripts") {
    for (const Document& d : documents) {
      const fs::path out = fs::path(argv[2]) / d.name;
      std::error_code error;
      fs::copy_file(d.script, fs::path(out).replace_extension(".prn"), fs::copy_options::overwrite_existing, error);
      if (error || !MakePdf(d, fs::path(out).replace_extension(".pdf"))) {
        std::fprintf(stderr, "velprint_pages_bench: %s: %s\n", d.name.c_str(),
                     error ? error.message().c_str() : LastLogLine().c_str());
        return 1;
      }
    }
    fs::remove_all(Folder());
    return 0;
  }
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
