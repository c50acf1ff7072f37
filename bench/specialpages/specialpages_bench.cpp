// The special-pages summary of the largest list (2 covers, 250 inserts, 250
// exceptions) written and parsed, with a copy of its 8,283 bytes as the
// floor; one run of every special-pages rule over a cover, an insert and an
// exception of the sample, with one CheckAllConstraints as the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "constraint/handler/cst_handler.h"
#include "description/driver/driver_test_support.h"
#include "fuzz_machine.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"
#include "sp_constraint_rules.h"
#include "sp_list_model.h"
#include "specialpages/summary_parser.h"
#include "specialpages/summary_writer.h"

namespace {

using Buffer = std::array<BYTE, Qvpf::kSpecialPagesSummarySize>;

std::vector<Qvpf::SummaryEntry> LargestList() {
  std::vector<Qvpf::SummaryEntry> list;
  Qvpf::SummaryEntry cover;
  cover.type = Qvpf::kSummaryFrontCover;
  cover.paperSize = 9;
  list.push_back(cover);
  for (int i = 0; i < 250; ++i) {
    Qvpf::SummaryEntry e;
    e.type = Qvpf::kSummaryInsert;
    e.page = static_cast<uint16_t>(i * 2 + 1);
    e.quantity = 1;
    list.push_back(e);
  }
  for (int i = 0; i < 250; ++i) {
    Qvpf::SummaryEntry e;
    e.type = Qvpf::kSummaryException;
    e.fromPage = e.toPage = static_cast<uint16_t>(i * 2 + 2);
    e.tray8Inserter = Qvpf::kNoTray8Inserter;
    list.push_back(e);
  }
  cover.type = Qvpf::kSummaryBackCover;
  list.push_back(cover);
  return list;
}

struct Summary {
  std::vector<Qvpf::SummaryEntry> list = LargestList();
  Buffer bytes{};
  Buffer copy{};
  Qvpf::SummaryEntryList parsed;
  Summary() {
    if (!Qvpf::WriteSpecialPagesSummary(list, bytes)) std::abort();
  }
  void Write() {
    if (!Qvpf::WriteSpecialPagesSummary(list, bytes)) std::abort();
  }
  void Parse() {
    if (Qvpf::ParseSpecialPagesSummary(&parsed, bytes.data(), static_cast<DWORD>(bytes.size())) != 502) std::abort();
  }
  void Copy() {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
};

Summary& TheSummary() {
  static Summary summary;
  return summary;
}

struct Sample {
  HANDLE printer = nullptr;
  std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> description;
  DEVMODEW devmode{};
  int helper = 0;
  Qvpf::CDeviceModelMgr manager;
  std::unique_ptr<Qvpf::CCstHandler> handler;
  std::unique_ptr<Qvpf::CDataMgr> data;

  Sample() {
    velfuzz::MakeRoot("specialpages-bench");
    const std::vector<std::u16string> files = {u"corvus.dxd", u"corvus.dxdt", u"corvus_paper.inc",
                                               u"corvus_computed.inc", u"corvus_finishing.inc"};
    for (const auto& file : files)
      Qvpf::testing::StageHostFile(file, velfuzz::SampleFile(velwin::ToUtf8(file).c_str()));
    Qvpf::testing::InstallPrinter(u"Sample", u"VEL Corvus C40", files);
    std::u16string name = u"Sample";
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name.data(), &printer, &access)) std::abort();
    description = velfuzz::LoadSample();
    Qvpf::GetCoreModelFactory().makeGpd = [](IPrintCoreHelperUni*) -> Qvpf::CDeviceModel* {
      auto* core = new Qvpf::testing::FakeCoreModel;
      core->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "CUSTOMSIZE"});
      core->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
      return core;
    };
    devmode.dmSize = sizeof(DEVMODEW);
    manager.SetDescription(description.get());
    manager.SetPrinter(printer);
    manager.SetPublicDevmode(&devmode);
    manager.SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper));
    if (manager.Initialize(1) != S_OK || !manager.CheckAllConstraints()) std::abort();
    handler = Qvpf::CCstHandler::Create(description.get(), &manager);
    data = std::make_unique<Qvpf::CDataMgr>(&manager);
    data->SetCstHandler(handler.get());
    auto& list = Qvpf::CSP_ListViewDisplayInfo::GetInstance(data.get(), 0)->Elements();
    list.push_back(std::make_unique<Qvpf::CSP_CoverElement>("FrontOnly", "A4", "White", "Thick1", "Blank", "Off",
                                                            "Millimeter", 0, 0, Qvpf::kSPFrontCover, 0));
    list.push_back(std::make_unique<Qvpf::CSP_InsertElement>("After", "SpecifySize", "Blue", "Plain", "Off",
                                                             "Millimeter", 1, 3, 2970, 2100, 0));
    list.push_back(std::make_unique<Qvpf::CSP_ExceptionElement>("Legal", "White", "Coated1", "Millimeter", 0, 0, 0,
                                                                "DuplexShortEdge", 5, 9));
  }
  void Rules() { Qvpf::CSPConstraintRules(data.get()).Run(); }
  void Floor() {
    if (!manager.CheckAllConstraints()) std::abort();
  }
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

void WriteSummary(benchmark::State& state) {
  for (auto _ : state) TheSummary().Write();
}
BENCHMARK(WriteSummary);

void ParseSummary(benchmark::State& state) {
  for (auto _ : state) TheSummary().Parse();
}
BENCHMARK(ParseSummary);

void CopySummary(benchmark::State& state) {
  for (auto _ : state) TheSummary().Copy();
}
BENCHMARK(CopySummary);

void RunRules(benchmark::State& state) {
  for (auto _ : state) TheSample().Rules();
}
BENCHMARK(RunRules);

void CheckAllConstraints(benchmark::State& state) {
  for (auto _ : state) TheSample().Floor();
}
BENCHMARK(CheckAllConstraints);

// Each operation timed in turns with its floor, so that both see the same
// machine load; the median of the rounds.
void Ratio(const char* name, const char* floorName, int batch, const std::function<void()>& work,
           const std::function<void()>& floor) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 15;
  std::vector<double> a, b;
  for (int round = 0; round < kRounds; ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) work();
    const auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) floor();
    const auto t2 = Clock::now();
    a.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / batch);
    b.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / batch);
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  const double x = a[kRounds / 2], y = b[kRounds / 2];
  std::printf("| %s | %.2f | %s | %.2f | %.1f |\n", name, x, floorName, y, x / y);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary& s = TheSummary();
  Sample& m = TheSample();
  std::printf("\n| operation | us | floor | floor us | ratio |\n|---|---:|---|---:|---:|\n");
  Ratio("write the largest summary", "copy its bytes", 2000, [&] { s.Write(); }, [&] { s.Copy(); });
  Ratio("parse the largest summary", "copy its bytes", 2000, [&] { s.Parse(); }, [&] { s.Copy(); });
  Ratio("every rule over 3 elements", "CheckAllConstraints", 10, [&] { m.Rules(); }, [&] { m.Floor(); });
  return 0;
}
