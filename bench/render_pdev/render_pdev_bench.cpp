// One printer device context from creation to deletion (the core driver's
// EnablePDEV to DisablePDEV, with the surface between): through velrender,
// which builds its own settings model and binds its render module (the
// recording module stands in for it), beside the same through the recording
// plug-in, which does nothing of its own, as the floor. Interleaved: every
// round times a batch of each in turn, so that load on the machine falls on
// both alike. Prints the median microseconds per device context and
// velrender's time over the floor's.
//
// VEL_BENCH_ROUNDS sets the rounds (default 15).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "velwin/gdi.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

const std::u16string kDrivers = u"C:\\Windows\\System32\\spool\\drivers\\x64\\";

void Stage(const std::u16string& name, const fs::path& from) {
  const fs::path to = velwin::HostPath(kDrivers + name);
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void StageText(const std::u16string& name, const std::string& text) {
  const fs::path to = velwin::HostPath(kDrivers + name);
  fs::create_directories(to.parent_path());
  std::ofstream(to, std::ios::binary) << text;
}

// A driver of the sample model whose plug-in configuration names `plugIn`,
// and a printer on it.
void Install(const std::u16string& printer, const std::u16string& ini, const std::u16string& plugInFile) {
  std::u16string deps;
  for (const char16_t* name : {u"corvus.dxd", u"corvus.dxdt", u"corvus_paper.inc", u"corvus_computed.inc",
                               u"corvus_finishing.inc", u"corvus.cfg", u"corvus.gpd", u"libvelcorvusstr.so",
                               u"libvelcorvuslay.so", u"libvelrenda.so"}) {
    deps += name;
    deps.push_back(u'\0');
  }
  deps += ini + u'\0' + plugInFile + u'\0' + u'\0';
  std::u16string driver = printer + u" driver";
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = info.pConfigFile = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDataFile = const_cast<LPWSTR>(u"corvus.dxd");
  info.pDependentFiles = deps.data();
  velfuzz::Check(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES), "driver");
  std::u16string name = printer;
  PRINTER_INFO_2W p{};
  p.pPrinterName = name.data();
  p.pDriverName = driver.data();
  p.pPortName = const_cast<LPWSTR>(u"FILE:");
  p.pDatatype = const_cast<LPWSTR>(u"RAW");
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  velfuzz::Check(added != nullptr, "printer");
  ClosePrinter(added);
}

void MakeMachine() {
  velfuzz::MakeRoot("render-pdev-bench");
  for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                           "corvus_finishing.inc", "corvus.cfg", "corvus.gpd"})
    Stage(std::u16string(name, name + std::char_traits<char>::length(name)), velfuzz::SampleFile(name));
  for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so", "libvelrecplug.so"})
    Stage(std::u16string(name, name + std::char_traits<char>::length(name)), BinDir() / name);
  Stage(u"libvelrenda.so", BinDir() / "libvelrecmodule.so");
  StageText(u"veldrv.dll", "core");
  StageText(u"render.ini", "[OEMFiles]\nOEMDriverFile1=velrender.dll\n");
  StageText(u"floor.ini", "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  Install(u"Render", u"render.ini", u"libvelrender.so");
  Install(u"Floor", u"floor.ini", u"libvelrecplug.so");
}

// One device context of the printer, made and deleted.
void DeviceContext(const char16_t* printer) {
  HDC dc = CreateDCW(nullptr, printer, nullptr, nullptr);
  velfuzz::Check(dc != nullptr, "device context");
  DeleteDC(dc);
}

double TimeBatch(const char16_t* printer, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) DeviceContext(printer);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_DeviceContexts(benchmark::State& state) {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  const int rounds = env ? std::max(1, std::atoi(env)) : 15;
  constexpr int kBatch = 4;
  std::vector<double> render, floor;
  for (auto _ : state) {
    render.clear();
    floor.clear();
    for (int r = 0; r < rounds; ++r) {
      render.push_back(TimeBatch(u"Render", kBatch));
      floor.push_back(TimeBatch(u"Floor", kBatch));
    }
  }
  const double r = Median(render), f = Median(floor);
  state.counters["velrender_us"] = r;
  state.counters["floor_us"] = f;
  state.counters["ratio"] = r / f;
  std::printf("device context: velrender %.0f us, recording plug-in %.0f us, ratio %.2f\n", r, f, r / f);
}
BENCHMARK(BM_DeviceContexts)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MakeMachine();
  // Warm: the description's compiled image is cached after the first load.
  DeviceContext(u"Render");
  DeviceContext(u"Floor");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
