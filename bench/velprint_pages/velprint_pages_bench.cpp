// A photo page and a text page (samples/print/photo.prn, text.prn, A5 at
// 600 dpi, colour) printed by velprint through the driver into a spooled
// job, beside Ghostscript's pxlcolor device writing PCL XL for the same
// page from a PDF that the reference renderer (tools/velprint/reference)
// makes of the same script. Both are whole program runs; every round runs
// ours and Ghostscript on the page and on an empty page (their start-up,
// subtracted for the net figures), interleaved; the table gives medians
// and our time over Ghostscript's.
//
// A ten-page document printed as PCL XL (PDLKind=PCL) beside the same
// Ghostscript device on a PDF of the same ten pages: pages a second, whole
// and less an empty page, and the bytes of both jobs.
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

#include "bench_timing.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

fs::path BinFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "velprint_bench_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    return fs::path(made);
  }();
  return folder;
}

fs::path Reference(const char* tool) { return fs::path(VEL_SOURCE_DIR) / "tools/velprint/reference" / tool; }

// Runs command; its errors replace the last run's in Folder()/errors.
bool Run(const std::string& command) {
  return std::system((command + " >" + Quoted((Folder() / "output").string()) + " 2>" +
                      Quoted((Folder() / "errors").string()))
                         .c_str()) == 0;
}

// A fresh machine with the sample model installed as the printer "Reference".
bool Install() {
  return Run("/usr/bin/python3 " + Quoted(Reference("print_compare.py").string()) + " --install-only --with-pclxl --bin " +
             Quoted(BinFolder().string()) + " --samples " + Quoted(std::string(VEL_SOURCE_DIR) + "/samples") +
             " --out " + Quoted((Folder() / "machine").string()));
}

bool PrintOurs(const fs::path& script, const std::string& changes = "") {
  return Run("VEL_SYSROOT=" + Quoted((Folder() / "machine" / "root").string()) + " " +
             Quoted((BinFolder() / "velprint").string()) + " print Reference " + Quoted(script.string()) +
             " OutputColor=Color PaperSize=A5" + changes);
}

// The bytes of the job the last print spooled, as the spooler keeps it (job
// ticket, PJL header and trailer included); 0 when it names none.
uintmax_t LastJobBytes() {
  std::ifstream in(Folder() / "output");
  std::string line;
  unsigned job = 0;
  while (std::getline(in, line))
    if (const auto at = line.find("spooled job "); at != std::string::npos) job = std::stoul(line.substr(at + 12));
  if (job == 0) return 0;
  char name[16];
  std::snprintf(name, sizeof name, "%05u.SPL", job);
  std::error_code error;
  const uintmax_t size =
      fs::file_size(Folder() / "machine/root/c/Windows/System32/spool/PRINTERS" / name, error);
  return error ? 0 : size;
}

// The single-page samples at 600 dpi, then the photo page with its
// coordinates doubled (it is drawn at 300 dpi): ten pages in one script.
bool ComposeDocument(const fs::path& out) {
  std::ofstream doc(out);
  doc << "vel-print 1\nresolution 600\n";
  auto body = [&](const char* name, bool toFirstPage) {
    std::ifstream in(fs::path(VEL_SOURCE_DIR) / "samples/print" / name);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
      if (line == "vel-print 1" || line.rfind("resolution ", 0) == 0) continue;
      if (toFirstPage && line == "page") break;
      doc << line << '\n';
      any = true;
    }
    return any;
  };
  bool ok = true;
  for (const char* name : {"paths.prn", "pens.prn", "shapes.prn", "text.prn", "resident-text.prn", "boxes.prn"})
    ok = body(name, false) && ok;
  ok = body("photo.prn", true) && ok;
  doc << "page\nstretch photo 188 240 3120 2080\nplg photo 800 2600 2800 3000 500 4100\n";
  return ok && static_cast<bool>(doc);
}

// The script's page as the reference draws it, in a PDF of the A5 page.
bool MakePdf(const fs::path& script, const fs::path& pdf) {
  return Run("/usr/bin/python3 " + Quoted(Reference("render_reference.py").string()) + " " + Quoted(script.string()) +
             " --pdf " + Quoted(pdf.string()) + " --dpi 600 --size 3496x4961");
}

bool RunGhostscript(const fs::path& input) {
  return Run("gs -q -dNOPAUSE -dBATCH -dSAFER -r600 -sDEVICE=pxlcolor -sOutputFile=" +
             Quoted(fs::path(input).replace_extension(".pxl").string()) + " " + Quoted(input.string()));
}

// The last error the last command printed.
std::string LastLogLine() {
  std::ifstream in(Folder() / "errors");
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// Medians of the interleaved rounds: ours on the document and on an empty
// page, Ghostscript on the PDF and on an empty page.
struct Medians {
  double ours = 0, oursEmpty = 0, gs = 0, gsEmpty = 0;
  uintmax_t ourBytes = 0;  // of our last job
};

// Runs the rounds; false (with the state's error set) when a run failed.
bool RunRounds(benchmark::State& state, const fs::path& script, const fs::path& pdf, const std::string& changes,
               Medians* out) {
  const fs::path emptyScript = Folder() / "empty.prn", emptyPs = Folder() / "empty.ps";
  std::ofstream(emptyScript) << "vel-print 1\npage\n";
  std::ofstream(emptyPs) << "%!PS\n<< /PageSize [420 595] >> setpagedevice\nshowpage\n";
  std::vector<double> ours, oursEmpty, gs, gsEmpty;
  auto fail = [&](const std::string& what) {
    state.SkipWithError((what + ": " + LastLogLine()).c_str());
    return false;
  };
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(3); ++round) {
      bool ok = true;
      ours.push_back(vel_bench::seconds([&] { ok = PrintOurs(script, changes); }));
      if (!ok) return fail("velprint did not print the document");
      out->ourBytes = LastJobBytes();
      oursEmpty.push_back(vel_bench::seconds([&] { ok = PrintOurs(emptyScript, changes); }));
      if (!ok) return fail("velprint did not print an empty page");
      gs.push_back(vel_bench::seconds([&] { ok = RunGhostscript(pdf); }));
      if (!ok) return fail("gs failed");
      gsEmpty.push_back(vel_bench::seconds([&] { RunGhostscript(emptyPs); }));
    }
  }
  out->ours = vel_bench::median(ours);
  out->oursEmpty = vel_bench::median(oursEmpty);
  out->gs = vel_bench::median(gs);
  out->gsEmpty = vel_bench::median(gsEmpty);
  return true;
}

double GhostscriptMegabytes(const fs::path& pdf) {
  std::error_code error;
  const uintmax_t size = fs::file_size(fs::path(pdf).replace_extension(".pxl"), error);
  return error ? 0.0 : static_cast<double>(size) / 1e6;
}

void PrintRatios(const Medians& m) {
  const double net = m.gs > m.gsEmpty && m.ours > m.oursEmpty ? (m.ours - m.oursEmpty) / (m.gs - m.gsEmpty) : 0.0;
  std::printf("  ours / gs whole: %.3f   ours / gs net: %.3f\n", m.ours / m.gs, net);
}

void BM_Page(benchmark::State& state, const char* name) {
  const fs::path script = fs::path(VEL_SOURCE_DIR) / "samples/print" / name;
  const fs::path pdf = Folder() / (std::string(name) + ".pdf");
  if (!MakePdf(script, pdf)) return state.SkipWithError(("the reference made no PDF: " + LastLogLine()).c_str());
  Medians m;
  if (!RunRounds(state, script, pdf, "", &m)) return;
  std::printf("\n%s, A5 at 600 dpi in colour, %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n", name,
              vel_bench::rounds(3));
  std::printf("  velprint to the spooled job:  %8.1f ms, less an empty page %8.1f ms\n", m.ours * 1e3,
              (m.ours - m.oursEmpty) * 1e3);
  std::printf("  gs pxlcolor from the PDF:     %8.1f ms, less an empty page %8.1f ms (%.2f MB)\n", m.gs * 1e3,
              (m.gs - m.gsEmpty) * 1e3, GhostscriptMegabytes(pdf));
  PrintRatios(m);
}

void BM_Document(benchmark::State& state) {
  constexpr int kPages = 10;
  const fs::path script = Folder() / "document10.prn", pdf = Folder() / "document10.pdf";
  if (!ComposeDocument(script)) return state.SkipWithError("the samples could not be read");
  if (!MakePdf(script, pdf)) return state.SkipWithError(("the reference made no PDF: " + LastLogLine()).c_str());
  Medians m;
  if (!RunRounds(state, script, pdf, " PDLKind=PCL", &m)) return;
  auto rate = [](double whole, double empty) { return whole > empty ? kPages / (whole - empty) : 0.0; };
  std::printf("\n%d-page document (the single-page samples and the photo), A5 at 600 dpi in colour, as PCL XL,\n"
              "%d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n",
              kPages, vel_bench::rounds(3));
  std::printf("  velprint to the spooled job:  %8.1f ms, %6.2f pages/s; less an empty page %6.2f pages/s (%.2f MB)\n",
              m.ours * 1e3, kPages / m.ours, rate(m.ours, m.oursEmpty), static_cast<double>(m.ourBytes) / 1e6);
  std::printf("  gs pxlcolor from the PDF:     %8.1f ms, %6.2f pages/s; less an empty page %6.2f pages/s (%.2f MB)\n",
              m.gs * 1e3, kPages / m.gs, rate(m.gs, m.gsEmpty), GhostscriptMegabytes(pdf));
  PrintRatios(m);
}

}  // namespace

int main(int argc, char** argv) {
  if (!Install()) {
    std::fprintf(stderr, "velprint_pages_bench: the printer could not be installed: %s\n", LastLogLine().c_str());
    return 1;
  }
  for (const char* name : {"photo.prn", "text.prn"}) {
    benchmark::RegisterBenchmark((std::string("velprint/") + name + "/interleaved").c_str(), BM_Page, name)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("velprint/document10-pclxl/interleaved", BM_Document)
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
