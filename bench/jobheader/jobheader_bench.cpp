// MakeHeader of the sample model for each language, beside one
// CheckAllConstraints (the first thing MakeHeader does) as the floor.
// Secure print with a passcode and plain accounting, so that the PIN record
// is encrypted in every header.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "description/driver/driver_test_support.h"
#include "fuzz_machine.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/maker/pjl_maker.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"

namespace {

struct Sample {
  HANDLE printer = nullptr;
  std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> description;
  DEVMODEW devmode{};
  int helper = 0;
  Qvpf::CDeviceModelMgr manager;
  Qvpf::JobInfoRecord job;

  Sample() {
    velfuzz::MakeRoot("jobheader-bench");
    // The sample installed as a driver, so that the description set over
    // the printer gives the constraints their rules.
    const std::vector<std::u16string> files = {u"corvus.dxd", u"corvus.dxdt", u"corvus_paper.inc",
                                               u"corvus_computed.inc", u"corvus_finishing.inc"};
    for (const auto& file : files)
      Qvpf::testing::StageHostFile(file, velfuzz::SampleFile(velwin::ToUtf8(file).c_str()));
    Qvpf::testing::InstallPrinter(u"Sample", u"VEL Corvus C40", files);
    std::u16string name = u"Sample";
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name.data(), &printer, &access)) std::abort();
    description = velfuzz::LoadSample();
    // The core driver's features held in memory, as the model tests do.
    Qvpf::GetCoreModelFactory().makeGpd = [](IPrintCoreHelperUni*) -> Qvpf::CDeviceModel* {
      auto* core = new Qvpf::testing::FakeCoreModel;
      core->Add("Orientation", {"PORTRAIT", "LANDSCAPE_CC90"});
      core->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "CUSTOMSIZE"});
      core->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
      core->Add("InputBin", {"AUTO", "UPPER", "LOWER", "MIDDLE", "MANUAL"});
      return core;
    };
    devmode.dmSize = sizeof(DEVMODEW);
    manager.SetDescription(description.get());
    manager.SetPrinter(printer);
    manager.SetPublicDevmode(&devmode);
    manager.SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper));
    if (manager.Initialize(1) != S_OK || !manager.CheckAllConstraints()) std::abort();
    manager.SetOption("AccountMode", "User");
    manager.SetOption("JobOwnerNamePassword_User", "pw-1234");
    job.Init();
    job.SetStringA(Qvpf::kJobType, "SecurePrint");
    job.SetStringA(Qvpf::kSecurePrintPasscode, "4711");
    job.SetStringA(Qvpf::kSecurePrintUserId, "u1");
    job.SetStringA(Qvpf::kDocumentName, "Quarterly report");
    for (const char* name : {"SECRET", "SALT", "IV", "HASHKEY", "RSAENCRYPTEDKEY"}) {
      auto field = job.GetEncryptionBlockField(name);
      for (size_t i = 0; i < field.size(); ++i) field[i] = static_cast<BYTE>(i * 13 + 5);
    }
  }
  // A header of the language; aborts when it is not made.
  size_t Header(const char* pdl) {
    manager.SetOption("PDLKind", pdl);
    Qvpf::CPjlMaker maker(&manager, &job);
    std::string header;
    if (!maker.MakeHeader(header) || header.size() < 100) std::abort();
    return header.size();
  }
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

constexpr const char* kPdls[] = {"PS", "PCL", "DQZ", "RQTM"};

void CheckAllConstraints(benchmark::State& state) {
  Sample& s = TheSample();
  for (auto _ : state) benchmark::DoNotOptimize(s.manager.CheckAllConstraints());
}
BENCHMARK(CheckAllConstraints);

void MakeHeader(benchmark::State& state) {
  Sample& s = TheSample();
  const char* pdl = kPdls[state.range(0)];
  state.SetLabel(pdl);
  for (auto _ : state) benchmark::DoNotOptimize(s.Header(pdl));
}
BENCHMARK(MakeHeader)->DenseRange(0, 3);

// Each header timed in turns with the floor, so that both see the same
// machine load; the median of the rounds.
void PrintRatios() {
  using Clock = std::chrono::steady_clock;
  Sample& s = TheSample();
  constexpr int kRounds = 15;
  constexpr int kBatch = 20;
  std::printf("\n| language | MakeHeader us | CheckAllConstraints us | ratio (header / floor) |\n|---|---:|---:|---:|\n");
  for (const char* pdl : kPdls) {
    std::vector<double> header, floor;
    for (int round = 0; round < kRounds; ++round) {
      const auto t0 = Clock::now();
      for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(s.Header(pdl));
      const auto t1 = Clock::now();
      for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(s.manager.CheckAllConstraints());
      const auto t2 = Clock::now();
      header.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kBatch);
      floor.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kBatch);
    }
    std::sort(header.begin(), header.end());
    std::sort(floor.begin(), floor.end());
    const double h = header[kRounds / 2], f = floor[kRounds / 2];
    std::printf("| %s | %.1f | %.1f | %.2f |\n", pdl, h, f, h / f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  return 0;
}
