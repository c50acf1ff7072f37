// The devmode handler answering the core driver's SIZE, DEFAULT and MERGE
// requests for the sample model (its default part cached after the first
// request, as in a running plug-in), beside a plain copy of the same bytes
// as the floor, interleaved: every round times a batch of each in turn, so
// that load on the machine falls on both alike. Prints the median ns per
// sequence and the handler's time over the copy's, per owner.
//
// VEL_BENCH_ROUNDS sets the rounds (default 25).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "fuzz_machine.h"
#include "model/manager/device_model_mgr.h"
#include "storage/handler/devmode_handler.h"
#include "velwin/coredriver.h"

namespace {

struct Machine {
  HANDLE printer = nullptr;
  IPrintCoreHelperUni* core = nullptr;
  std::vector<BYTE> coreDevmode;
  std::unique_ptr<Qvpf::CDeviceModelMgr> manager;

  Machine() {
    velfuzz::MakeRoot("devmode-bench");
    printer = velfuzz::InstallSamplePrinter();
    velfuzz::Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &core) == S_OK, "core");
    IVelCoreDevmode* defaults = nullptr;
    core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
    coreDevmode.assign(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
    defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(coreDevmode.data()),
                                  static_cast<DWORD>(coreDevmode.size()));
    defaults->Release();
    manager = std::make_unique<Qvpf::CDeviceModelMgr>();
    manager->SetDescription(Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer));
    manager->SetPrinter(printer);
    manager->SetPublicDevmode(reinterpret_cast<DEVMODEW*>(coreDevmode.data()));
    manager->SetUniHelper(core);
    velfuzz::Check(manager->Initialize(1) == S_OK, "model");
  }
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// One DEVMODE as the core lays it out for the handler: public part, core's
// part, private part; and the application's copy merged into it.
struct Sequence {
  Qvpf::CDevmodeHandler handler;
  DWORD owner;
  std::vector<BYTE> devmode, application, part;

  explicit Sequence(DWORD ownerKind) : handler(TheMachine().printer, ownerKind), owner(ownerKind) {
    Run();  // builds and caches the default part
    application = devmode;
  }
  void Run() {
    Machine& m = TheMachine();
    OEMDMPARAM p{};
    p.cbSize = sizeof p;
    p.hPrinter = m.printer;
    auto manager = [&]() -> Qvpf::IDeviceModelMgr* { return m.manager.get(); };
    Qvpf::AnswerDevmodeRequest(handler, owner, OEMDM_SIZE, &p, manager, m.core);
    const DWORD size = p.cbBufSize;
    devmode.resize(m.coreDevmode.size() + size);
    std::memcpy(devmode.data(), m.coreDevmode.data(), m.coreDevmode.size());
    reinterpret_cast<DEVMODEW*>(devmode.data())->dmDriverExtra += static_cast<WORD>(size);
    BYTE* out = devmode.data() + m.coreDevmode.size();
    p.pPublicDMIn = reinterpret_cast<DEVMODEW*>(m.coreDevmode.data());
    p.pPublicDMOut = reinterpret_cast<DEVMODEW*>(devmode.data());
    p.pOEMDMOut = out;
    p.cbBufSize = size;
    velfuzz::Check(Qvpf::AnswerDevmodeRequest(handler, owner, OEMDM_DEFAULT, &p, manager, m.core) == S_OK, "default");
    if (application.empty()) return;
    part.assign(application.end() - size, application.end());
    p.pPublicDMIn = reinterpret_cast<DEVMODEW*>(application.data());
    p.pOEMDMIn = part.data();
    velfuzz::Check(Qvpf::AnswerDevmodeRequest(handler, owner, OEMDM_MERGE, &p, manager, m.core) == S_OK, "merge");
  }
};

int Rounds() {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  return std::max(env ? std::atoi(env) : 25, 1);
}

void PrintRatio(const char* name, Sequence& seq) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 20;
  std::vector<BYTE> copy(seq.devmode.size());
  std::vector<double> ours, floor;
  for (int round = 0; round < Rounds(); ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) seq.Run();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      std::memcpy(copy.data(), seq.application.data(), copy.size());
      benchmark::DoNotOptimize(copy.data());
      benchmark::ClobberMemory();
    }
    const auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
    floor.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / kBatch);
  }
  std::sort(ours.begin(), ours.end());
  std::sort(floor.begin(), floor.end());
  const double a = ours[ours.size() / 2], b = floor[floor.size() / 2];
  std::printf("| %s | %zu | %.0f | %.0f | %.1f |\n", name, seq.devmode.size(), a, b, a / b);
}

void BM_RenderSequence(benchmark::State& state) {
  Sequence seq(Qvpf::CDevmodeHandler::kOwnerRender);
  for (auto _ : state) seq.Run();
}
BENCHMARK(BM_RenderSequence);

void BM_UiSequence(benchmark::State& state) {
  Sequence seq(Qvpf::CDevmodeHandler::kOwnerUi);
  for (auto _ : state) seq.Run();
}
BENCHMARK(BM_UiSequence);

void BM_PlainCopy(benchmark::State& state) {
  Sequence seq(Qvpf::CDevmodeHandler::kOwnerRender);
  std::vector<BYTE> copy(seq.devmode.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), seq.application.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopy);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n| SIZE + DEFAULT + MERGE | DEVMODE bytes | handler ns | copy ns | handler / copy |\n"
              "|---|---:|---:|---:|---:|\n");
  Sequence render(Qvpf::CDevmodeHandler::kOwnerRender);
  PrintRatio("rendering plug-in", render);
  Sequence ui(Qvpf::CDevmodeHandler::kOwnerUi);
  PrintRatio("user-interface plug-in", ui);
  return 0;
}
