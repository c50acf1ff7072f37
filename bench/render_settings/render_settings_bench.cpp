// Every setting ID a render module can read, through CwrapperGetValue (the
// adapter of the ID over the device context's settings model); and for the
// IDs with one feature behind them, the callback beside a plain read of that
// feature from the same manager as the floor. Interleaved: every round times a pass of each in turn, so that
// load on the machine falls on both alike. Prints the median nanoseconds
// per ID and the callback's time over the floor's.
//
// VEL_BENCH_ROUNDS sets the rounds (default 25).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "exports/common_exports.h"
#include "fuzz_machine.h"
#include "oem_pdev.h"
#include "velwin/coredriver.h"

namespace {

struct Setting {
  WORD id;
  std::string feature;
};

struct Machine {
  IPrintCoreHelperUni* core = nullptr;
  std::vector<BYTE> devmode;
  Qvpf::COemPDEVUni object;
  std::vector<Setting> all;       // every ID the callback reads
  std::vector<Setting> settings;  // those with one feature behind them

  Machine() {
    velfuzz::MakeRoot("render-settings-bench");
    HANDLE printer = velfuzz::InstallSamplePrinter();
    velfuzz::Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &core) == S_OK, "core");
    IVelCoreDevmode* defaults = nullptr;
    core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
    devmode.assign(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
    defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), static_cast<DWORD>(devmode.size()));
    defaults->Release();
    object.printer = printer;
    object.description = Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer);
    object.model = Qvpf::MakeSettingsModel(reinterpret_cast<DEVMODEW*>(devmode.data()), {}, object.description,
                                           core, printer);
    velfuzz::Check(object.model != nullptr, "model");
    Qvpf::ExportSettings(*object.model, printer, Qvpf::kStoragePrintTime);
    Qvpf::DdmIdList ids;
    object.model->GetSupportedIds(&ids);
    std::set<WORD> seen;
    for (WORD id : ids) {
      int value = 0, kind = 0, size = 0;
      std::string feature;
      Qvpf::CDdmAdapter* adapter = object.model->FindAdapter(id);
      if (!seen.insert(id).second || !adapter || !CwrapperGetValue(&object, id, &value)) continue;
      all.push_back({id, {}});
      // The settings with one feature behind them: the floor reads that
      // feature.
      if (adapter->GetSettingInfo(id, &feature, &kind, &size) && !feature.empty()) settings.push_back({id, feature});
    }
    velfuzz::Check(!settings.empty(), "settings");
  }
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

double TimeCallbacks(Machine& m, const std::vector<Setting>& settings) {
  const auto start = std::chrono::steady_clock::now();
  int sum = 0;
  for (const Setting& s : settings) {
    int value = 0;
    CwrapperGetValue(&m.object, s.id, &value);
    sum += value;
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(settings.size());
}

double TimePlainReads(Machine& m) {
  const auto start = std::chrono::steady_clock::now();
  size_t sum = 0;
  std::string option;
  for (const Setting& s : m.settings) {
    m.object.model->GetOption(s.feature, &option);
    sum += option.size();
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(m.settings.size());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_SettingsById(benchmark::State& state) {
  Machine& m = TheMachine();
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  const int rounds = env ? std::max(1, std::atoi(env)) : 25;
  std::vector<double> every, callbacks, plain;
  for (auto _ : state) {
    every.clear();
    callbacks.clear();
    plain.clear();
    for (int r = 0; r < rounds; ++r) {
      every.push_back(TimeCallbacks(m, m.all));
      callbacks.push_back(TimeCallbacks(m, m.settings));
      plain.push_back(TimePlainReads(m));
    }
  }
  const double e = Median(every), c = Median(callbacks), p = Median(plain);
  state.counters["ids"] = static_cast<double>(m.all.size());
  state.counters["all_ns"] = e;
  state.counters["callback_ns"] = c;
  state.counters["plain_ns"] = p;
  state.counters["ratio"] = c / p;
  std::printf("%zu setting IDs through CwrapperGetValue: %.0f ns each\n", m.all.size(), e);
  std::printf("%zu of them with one feature: CwrapperGetValue %.0f ns, plain read %.0f ns, ratio %.2f\n",
              m.settings.size(), c, p, c / p);
}
BENCHMARK(BM_SettingsById)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
