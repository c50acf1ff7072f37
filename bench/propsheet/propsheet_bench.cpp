// The sample's printing preferences as an application opens them: the core
// driver loads the UI plug-in, builds the DEVMODE, the plug-in adds its
// tabs, the sheet shows and every tab is chosen and painted, then the sheet
// is cancelled. Cold: a new core each time (the first one in the process
// also loads the plug-in's module and reads the description); warm: the
// same core opened again. The floor: a bare property sheet over the same
// two page templates of the layout library, with pages that do nothing,
// chosen and painted alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "coredriver/ui/ui_core.h"
#include "description/driver/driver_test_support.h"
#include "fuzz_machine.h"
#include "velwin/module.h"
#include "velwin/paint.h"
#include "velwin/prsht.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"

namespace {

using velwin::coredriver::UiCore;

constexpr int kTabs = 2;

// Every tab chosen in turn and the sheet painted into its bitmap.
void PaintTabs(HWND sheet) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  for (int tab = 0; tab < kTabs; ++tab) {
    velwin::testing::ChooseTab(sheet, tab);
    velwin::testing::PumpUntilIdle();
    if (!velwin::paint::SnapshotPixels(sheet, &width, &height, &pixels)) std::abort();
  }
}

struct Machine {
  HANDLE printer = nullptr;
  HMODULE layouts = nullptr;
  std::unique_ptr<UiCore> warm;

  Machine() {
    velfuzz::MakeRoot("propsheet-bench");
    const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
    std::vector<std::u16string> files;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                             "corvus_finishing.inc", "corvus.cfg", "corvus.gpd"}) {
      Qvpf::testing::StageHostFile(velwin::ToUtf16(name), samples / name);
      files.push_back(velwin::ToUtf16(name));
    }
    for (const char* name : {"libvelui.so", "libvelcorvusstr.so", "libvelcorvuslay.so"}) {
      Qvpf::testing::StageHostFile(velwin::ToUtf16(name), velwin::testing::BinDir() / name);
      files.push_back(velwin::ToUtf16(name));
    }
    Qvpf::testing::StageFile(u"corvus.ini", "[OEMFiles]\nOEMDriverFile1=velrender.dll\nOEMConfigFile1=velui.dll\n");
    files.push_back(u"corvus.ini");
    Qvpf::testing::InstallPrinter(u"Corvus", u"VEL Corvus C40", files);
    std::u16string name = u"Corvus";
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name.data(), &printer, &access)) std::abort();
    const std::u16string library = velwin::ToUtf16((velwin::testing::BinDir() / "libvelcorvuslay.so").string());
    layouts = LoadLibraryW(library.c_str());
    if (!layouts) std::abort();
  }

  static void Open(UiCore& core) {
    std::vector<BYTE> devmode;
    if (FAILED(core.BuildDevmode(nullptr, 0, &devmode))) std::abort();
    UiCore::SheetRun run;
    if (FAILED(core.OpenPropertySheet(true, &devmode, 0, PaintTabs, &run)) || run.pages != kTabs) std::abort();
  }
  void Cold() {
    auto core = UiCore::Load(printer);
    if (!core) std::abort();
    Open(*core);
  }
  void Warm() {
    if (!warm) warm = UiCore::Load(printer);
    if (!warm) std::abort();
    Open(*warm);
  }
  void Floor() {
    PROPSHEETPAGEW pages[kTabs] = {};
    HPROPSHEETPAGE handles[kTabs] = {};
    for (int i = 0; i < kTabs; ++i) {
      pages[i].dwSize = sizeof(PROPSHEETPAGEW);
      pages[i].hInstance = layouts;
      pages[i].pszTemplate = MAKEINTRESOURCEW(2001 + i);
      pages[i].pfnDlgProc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
      handles[i] = CreatePropertySheetPageW(&pages[i]);
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_MODELESS;
    header.pszCaption = u"Corvus Printing Preferences";
    header.nPages = kTabs;
    header.phpage = handles;
    auto sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    if (!sheet || reinterpret_cast<INT_PTR>(sheet) == -1) std::abort();
    velwin::testing::PumpUntilIdle();
    PaintTabs(sheet);
    DestroyWindow(sheet);
    velwin::testing::PumpUntilIdle();
  }
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

void OpenCold(benchmark::State& state) {
  for (auto _ : state) TheMachine().Cold();
}
BENCHMARK(OpenCold)->Unit(benchmark::kMillisecond);

void OpenWarm(benchmark::State& state) {
  for (auto _ : state) TheMachine().Warm();
}
BENCHMARK(OpenWarm)->Unit(benchmark::kMillisecond);

void BareSheet(benchmark::State& state) {
  for (auto _ : state) TheMachine().Floor();
}
BENCHMARK(BareSheet)->Unit(benchmark::kMillisecond);

double Milliseconds(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The three in turns in every round, so that all see the same machine
// load; the medians.
void Ratios(Machine& m, int rounds) {
  std::vector<double> cold, warm, floor;
  for (int round = 0; round < rounds; ++round) {
    cold.push_back(Milliseconds([&] { m.Cold(); }));
    warm.push_back(Milliseconds([&] { m.Warm(); }));
    floor.push_back(Milliseconds([&] { m.Floor(); }));
  }
  for (auto* list : {&cold, &warm, &floor}) std::sort(list->begin(), list->end());
  const double c = cold[rounds / 2], w = warm[rounds / 2], f = floor[rounds / 2];
  std::printf("\n| open the printing preferences, paint both tabs | ms | ÷ floor |\n|---|---:|---:|\n");
  std::printf("| cold (a new core) | %.2f | %.1f |\n", c, c / f);
  std::printf("| warm (the same core again) | %.2f | %.1f |\n", w, w / f);
  std::printf("| bare sheet of the same templates (floor) | %.2f | 1.0 |\n", f);
}

int Rounds() {
  const char* text = std::getenv("VEL_BENCH_ROUNDS");
  const int n = text ? std::atoi(text) : 9;
  return n > 0 ? n : 9;
}

}  // namespace

int main(int argc, char** argv) {
  // The first opening in the process: the plug-in's module loaded and the
  // description read for the first time.
  Machine& m = TheMachine();
  const double first = Milliseconds([&] { m.Cold(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nfirst opening in the process: %.2f ms\n", first);
  Ratios(m, Rounds());
  return 0;
}
