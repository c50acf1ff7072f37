// The cost of the document events: a 100-page job printed by velprint on
// a driver whose UI plug-in takes the events (every page's STARTPAGE and
// ENDPAGE, the job data's private escapes, the job-information record
// handed to the render side) beside the same job on the same driver
// without the UI plug-in. The pages are small (one framed box each) so that
// the events weigh; a one-page job on both gives the start-up, subtracted
// for the net figures. Whole program runs, interleaved: every round prints
// each job on each machine in turn; the table gives medians and the ratio
// with events over without.
//
// VEL_BENCH_ROUNDS sets the rounds (default 5). Needs python3; velprint,
// veladmin and the driver's libraries are taken from this program's folder.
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

constexpr int kPages = 100;

using vel_bench::BinFolder;
using vel_bench::Quoted;

fs::path Folder() {
  static const fs::path folder = vel_bench::MakeTempFolder("docevent_bench");
  return folder;
}

bool Run(const std::string& command) { return vel_bench::RunQuietly(command, Folder() / "errors"); }

std::string LastLogLine() { return vel_bench::LastLine(Folder() / "errors"); }

// A machine with the sample model as the printer "Reference", with or
// without the UI plug-in.
bool Install(const std::string& name, bool ui) {
  const fs::path tools = fs::path(VEL_SOURCE_DIR) / "tools/velprint/reference";
  return Run("/usr/bin/python3 " + Quoted((tools / "print_compare.py").string()) + " --install-only" +
             (ui ? " --with-ui" : "") + " --bin " + Quoted(BinFolder().string()) + " --samples " +
             Quoted(std::string(VEL_SOURCE_DIR) + "/samples") + " --out " + Quoted((Folder() / name).string()));
}

bool Print(const std::string& machine, const fs::path& script) {
  return Run("VEL_SYSROOT=" + Quoted((Folder() / machine / "root").string()) + " " +
             Quoted((BinFolder() / "velprint").string()) + " print Reference " + Quoted(script.string()));
}

fs::path Script(int pages) {
  const fs::path path = Folder() / ("pages-" + std::to_string(pages) + ".prn");
  std::ofstream out(path);
  out << "vel-print 1\nresolution 600\n";
  for (int n = 0; n < pages; ++n) out << "page\nbrush solid #000000\nrect 600 600 1200 1200\n";
  return path;
}

void BM_DocumentEvents(benchmark::State& state) {
  if (!Install("plain", false) || !Install("events", true))
    return state.SkipWithError(("the sample could not be installed: " + LastLogLine()).c_str());
  const fs::path job = Script(kPages), one = Script(1);
  std::vector<double> plain, plainOne, events, eventsOne;
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(5); ++round) {
      bool ok = true;
      events.push_back(vel_bench::seconds([&] { ok = Print("events", job); }));
      if (!ok) return state.SkipWithError(("the job with events failed: " + LastLogLine()).c_str());
      plain.push_back(vel_bench::seconds([&] { ok = Print("plain", job); }));
      if (!ok) return state.SkipWithError(("the job without events failed: " + LastLogLine()).c_str());
      eventsOne.push_back(vel_bench::seconds([&] { ok = Print("events", one); }));
      if (!ok) return state.SkipWithError(("one page with events failed: " + LastLogLine()).c_str());
      plainOne.push_back(vel_bench::seconds([&] { ok = Print("plain", one); }));
      if (!ok) return state.SkipWithError(("one page without events failed: " + LastLogLine()).c_str());
    }
  }
  const double e = vel_bench::median(events), p = vel_bench::median(plain);
  const double e1 = vel_bench::median(eventsOne), p1 = vel_bench::median(plainOne);
  std::printf("\n%d-page job, %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n", kPages, vel_bench::rounds(5));
  std::printf("  with the document events:    %8.1f ms, one page %8.1f ms, net %8.1f ms\n", e * 1e3, e1 * 1e3,
              (e - e1) * 1e3);
  std::printf("  without them:                %8.1f ms, one page %8.1f ms, net %8.1f ms\n", p * 1e3, p1 * 1e3,
              (p - p1) * 1e3);
  std::printf("  with / without whole: %.3f   net: %.3f   events per page: %.2f ms\n", e / p,
              p > p1 ? (e - e1) / (p - p1) : 0.0, ((e - e1) - (p - p1)) * 1e3 / (kPages - 1));
}

}  // namespace

BENCHMARK(BM_DocumentEvents)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(Folder(), error);
  return 0;
}
