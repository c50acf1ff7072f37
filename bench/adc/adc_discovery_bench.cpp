// Discovery of one printer by address (the wizard's search with a typed
// address: every row of the plan, each listed printer bound and named)
// beside Net-SNMP's snmpget of the objects a listing shows (sysObjectID,
// sysName), against one agent on loopback, interleaved in one run. snmpget
// runs as a process, as a user would run it; our side also binds the
// printer and reads its options, as the search does before it lists it.
// A search waits out its find time-out (2 s, as the UI sets it) on each
// row for further answers, so its time is mostly that wait.
// Counters: ours_us and snmpget_us per search, ratio = ours / snmpget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adc_device.h"
#include "api/printer_agent.h"
#include "velwin/sysroot.h"

namespace {

using Clock = std::chrono::steady_clock;

// Started once; stopped when the program ends.
pmc_test::PrinterAgent& Agent() {
  static pmc_test::PrinterAgent agent;
  static const bool started = [] {
    static const std::string root = std::string("/tmp/vel-adc-bench-") + std::to_string(::getpid());
    velwin::SetSystemRoot(root);
    std::string why;
    if (!agent.Start("profile_a.txt", &why)) {
      std::fprintf(stderr, "no agent: %s\n", why.c_str());
      return false;
    }
    agent.UseAsDevice();
    return true;
  }();
  if (!started) std::exit(1);
  return agent;
}

double OurSearch() {
  const auto start = Clock::now();
  adc::CAdcDevice device("veladdreso.dll", "velsnmp.dll");
  adc::CFoundList list;
  if (device.FindDevices(nullptr, "127.0.0.1", 1, &list) != adc::kWorkOk || list.entries.size() != 1) std::abort();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double SnmpGet() {
  const auto start = Clock::now();
  if (Agent().Get({"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.5.0"}).size() != 2) std::abort();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_DiscoveryByAddress(benchmark::State& state) {
  Agent();
  double ours = 0, peer = 0;
  for (auto _ : state) {
    ours += OurSearch();
    peer += SnmpGet();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours / n;
  state.counters["snmpget_us"] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_DiscoveryByAddress)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
