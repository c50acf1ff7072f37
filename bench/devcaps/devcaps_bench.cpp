// DC_PAPERNAMES of the sample model three ways, interleaved: every round
// times a batch of each in turn, so that load on the machine falls on all
// alike. Cold: a new handler computes the list from the settings model and
// stores it; cached: a handler answers from the printer's stored answer
// before any model is prepared; floor: the same names read from the model.
// Prints the median ns per answer and the ratios to the floor.
//
// VEL_BENCH_ROUNDS sets the rounds (default 25).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "devcaps/devcaps_handler.h"
#include "fuzz_machine.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/coredriver.h"
#include "velwin/devcaps.h"

namespace {

// The settings model and the stored answers that all three ways work from. The members are
// destroyed in reverse order, so the manager goes before the devmode bytes whose address it was
// given.
struct Machine {
  HANDLE printer = nullptr;
  IPrintCoreHelperUni* core = nullptr;
  std::vector<BYTE> devmode;
  std::unique_ptr<Qvpf::CDeviceModelMgr> manager;
  // Number of papers, taken once from the DC_PAPERS answer. It sizes the name buffers, bounds the
  // writes in Floor and is the count that Cold and Cached must return.
  DWORD count = 0;

  Machine() {
    velfuzz::MakeRoot("devcaps-bench");
    printer = velfuzz::InstallSamplePrinter();
    velfuzz::Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &core) == S_OK, "core");
    IVelCoreDevmode* defaults = nullptr;
    core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
    devmode.assign(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
    defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), static_cast<DWORD>(devmode.size()));
    defaults->Release();
    manager = std::make_unique<Qvpf::CDeviceModelMgr>();
    // Description, printer, devmode and helper are all handed over before Initialize, which
    // prepares the model from them.
    manager->SetDescription(Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer));
    manager->SetPrinter(printer);
    manager->SetPublicDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()));
    manager->SetUniHelper(core);
    velfuzz::Check(manager->Initialize(1) == S_OK, "model");
    // The printer's stored answers, as a printer event leaves them.
    Qvpf::CDevCaps_Handler refresh(manager.get(), false, printer, true);
    // Fills the printer's store, which Cached depends on; it must therefore happen here, before
    // any way is timed.
    refresh.Precompute(Qvpf::kPrecomputeSix, std::size(Qvpf::kPrecomputeSix), Qvpf::kStorePrinter, false);
    // With no output buffer the call only reports the count. Zero is refused, as there would be no
    // names to time.
    velfuzz::Check(refresh.Answer(1, DC_PAPERS, nullptr, 0, &count) && count > 0, "papers");
  }
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// The handler is made inside the timed call, so its construction counts here just as it does in
// Cached. The two differ in Answer's first argument, 1 here and 0 there.
void Cold(std::vector<char16_t>* names) {
  Machine& m = TheMachine();
  Qvpf::CDevCaps_Handler handler(m.manager.get(), false, m.printer, true);
  DWORD n = 0;
  // The buffer must already hold count times kPaperNameChars characters. The returned count is
  // checked on each call, so a wrong answer can't pass as a fast one.
  velfuzz::Check(handler.Answer(1, DC_PAPERNAMES, names->data(), 0, &n) && n == m.count, "cold");
}

void Cached(std::vector<char16_t>* names) {
  Machine& m = TheMachine();
  Qvpf::CDevCaps_Handler handler(m.manager.get(), false, m.printer, true);
  DWORD n = 0;
  velfuzz::Check(handler.Answer(0, DC_PAPERNAMES, names->data(), 0, &n) && n == m.count, "cached");
}

void Floor(std::vector<char16_t>* names) {
  Machine& m = TheMachine();
  std::vector<std::string> options;
  m.manager->EnumOptions("PaperSize", &options, 23);
  size_t i = 0;
  for (const auto& option : options) {
    std::u16string name;
    // An option without a display name is skipped and uses up no slot, so the names stay packed.
    // The test against count keeps a longer option list from writing past the buffer.
    if (!m.manager->GetOptionDisplayName("PaperSize", option, &name) || i >= m.count) continue;
    // Each name gets a fixed slot: the first starts at 0, the second at kPaperNameChars. At most
    // kPaperNameChars - 1 characters are copied, and the slot's last one keeps the zero it had
    // when the caller's vector was made.
    std::copy_n(name.data(), std::min<size_t>(name.size(), kPaperNameChars - 1), names->data() + i * kPaperNameChars);
    ++i;
  }
  benchmark::DoNotOptimize(names->data());
}

int Rounds() {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  return std::max(env ? std::atoi(env) : 25, 1);
}

void PrintRatios() {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 10;
  // Asking for the count also builds the machine, so its setup falls before the first clock
  // reading.
  std::vector<char16_t> names(TheMachine().count * kPaperNameChars);
  // The order fixes the indexes used below: 0 is cold, 1 cached and 2 the floor, in the times, the
  // medians and the printed rows alike.
  const std::function<void(std::vector<char16_t>*)> ways[] = {Cold, Cached, Floor};
  std::vector<double> times[3];
  for (int round = 0; round < Rounds(); ++round) {
    for (int w = 0; w < 3; ++w) {
      // The clock is read anew for each way, so storing the previous result isn't counted.
      const auto t0 = Clock::now();
      for (int i = 0; i < kBatch; ++i) ways[w](&names);
      times[w].push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kBatch);
    }
  }
  double median[3];
  for (int w = 0; w < 3; ++w) {
    std::sort(times[w].begin(), times[w].end());
    // The times must be sorted first; the entry at size / 2 is the median, or the upper middle one
    // for an even number of rounds.
    median[w] = times[w][times[w].size() / 2];
  }
  std::printf("\n| DC_PAPERNAMES (%u names) | ns | / floor |\n|---|---:|---:|\n", TheMachine().count);
  std::printf("| cold (computed and stored) | %.0f | %.1f |\n", median[0], median[0] / median[2]);
  std::printf("| cached (from the printer's store) | %.0f | %.1f |\n", median[1], median[1] / median[2]);
  std::printf("| floor (names read from the model) | %.0f | 1.0 |\n", median[2]);
}

void BM_Cold(benchmark::State& state) {
  // Sized before the loop, which keeps the allocation and the machine's setup out of the measured
  // iterations.
  std::vector<char16_t> names(TheMachine().count * kPaperNameChars);
  for (auto _ : state) Cold(&names);
}
BENCHMARK(BM_Cold);

void BM_Cached(benchmark::State& state) {
  std::vector<char16_t> names(TheMachine().count * kPaperNameChars);
  for (auto _ : state) Cached(&names);
}
BENCHMARK(BM_Cached);

void BM_Floor(benchmark::State& state) {
  std::vector<char16_t> names(TheMachine().count * kPaperNameChars);
  for (auto _ : state) Floor(&names);
}
BENCHMARK(BM_Floor);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  return 0;
}
