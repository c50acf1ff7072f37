// Reading every setting of the sample printer by setting ID through the
// settings-management channel (the size query and the settings-block read,
// as a management program does), beside reading the features behind them
// from a data manager over the same settings as the floor, interleaved:
// every round times a batch of each in turn, so that load on the machine
// falls on both alike. Prints the median ns per pass and the ratio.
//
// VEL_BENCH_ROUNDS sets the rounds (default 25).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ddm/server/ddm_server.h"
#include "description/dxdset/dxd_singleton.h"
#include "fuzz_machine.h"
#include "model/datamgr/cdata_mgr.h"
#include "velwin/coredriver.h"
#include "velwin/spooler.h"

namespace {

// Features the special adapters read (those the model lacks are dropped).
constexpr const char* kAdapterFeatures[] = {
    "OffsetStacking", "WatermarkOptions", "MultipleUp", "ImageOrder", "PageLayout", "BookletLayout",
    "OutputPaperSize", "FitToNewPage", "BookletFitToNewPage", "BookletOutputPaperSize", "BodyPaperSize",
    "FinishingSize", "CoverPaperSize", "FeedmapPaperSize", "MixPageOrientation", "wmScale", "HFFontSize",
    "FontSetupNotAppFontSize", "StapleInMenu", "1Staple", "2Staple", "PunchHoleInMenu", "EnableMixSizePrint",
    "FoldingType", "CenterMargin", "SeparatorOptions", "TrayComposition", "HCFTray", "InstalledMemory",
    "LowDensity_Cyan", "MiddleDensity_Cyan", "HighDensity_Cyan", "LowDensity_Magenta", "MiddleDensity_Magenta",
    "HighDensity_Magenta", "LowDensity_Yellow", "MiddleDensity_Yellow", "HighDensity_Yellow", "LowDensity_Black",
    "MiddleDensity_Black", "HighDensity_Black", "TonerSave", "GraphicsMode", "ImageAdjustmentMode",
    "GradationCorrection", "ProfileInputImage", "RasterModePrint", "JobType", "AccountingSystem", "MailboxNumber",
    "DelayedPrintTime", "NetworkAddress", "GetTrayInfomation", "JobOwnerNamePassword_Admin",
    "JobOwnerNamePassword_User", "PDLKind"};

// One installed sample printer that both readings share. The data manager is built over the
// server's own model, so the request path and the floor see the same settings. The constructor
// does all the setup, and the timed functions only use what it leaves here.
struct Machine {
  HANDLE printer = nullptr;
  IPrintCoreHelperUni* core = nullptr;
  std::unique_ptr<Qvpf::CDdmServer> server;
  std::unique_ptr<Qvpf::CDataMgr> data;
  std::vector<std::string> features;

  Machine() {
    velfuzz::MakeRoot("ddm-bench");
    printer = velfuzz::InstallSamplePrinter();
    velfuzz::Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &core) == S_OK, "core");
    IVelCoreDevmode* defaults = nullptr;
    core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
    // Room for the public DEVMODEW plus the core's extra bytes, zeroed; the core is asked for that
    // size first because the buffer must hold both parts in one block.
    std::vector<BYTE> devmode(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
    defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), static_cast<DWORD>(devmode.size()));
    defaults->Release();
    // Level 8 is the printer's global default DEVMODE. It is set on the handle before the server
    // is created for that same handle. SetPrinterW is passed the address of the info structure,
    // which in turn points into the buffer above.
    PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
    velfuzz::Check(SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0) != FALSE, "default DEVMODE");
    // Two requests in order: this one goes to CreateDdmServer, and the next, to the server it
    // returned, initialises it. Nothing can be read before the second has reported kDdmOk.
    Qvpf::DdmEscapeRequest request{-10, Qvpf::kDdmCommand, 1000, 1, 0};
    server = Qvpf::CreateDdmServer(printer, core, Qvpf::DDMESC_REQUEST, &request, sizeof request);
    request = {-10, Qvpf::kDdmCommand, 1001, 0, 0};
    velfuzz::Check(Qvpf::HandleDdmRequest(server.get(), core, Qvpf::DDMESC_REQUEST, &request, sizeof request,
                                          false) && request.result == Qvpf::kDdmOk,
                   "initialise");
    // The floor reads through a data manager over the server's own model.
    data = std::make_unique<Qvpf::CDataMgr>(server->Manager());
    // A set, because several setting IDs may name the same feature; each name is kept once, so the
    // feature count in the printed table can be lower than the count of settings.
    std::set<std::string> names;
    Qvpf::DdmIdList ids;
    server->Manager()->GetSupportedIds(&ids);
    for (WORD id : ids) {
      std::string feature;
      // An ID adds nothing when it has no adapter, when GetSettingInfo fails or when the feature
      // name comes back empty. The null test comes first, so the adapter is only called when it
      // exists.
      if (Qvpf::CDdmAdapter* a = server->Manager()->FindAdapter(id); a && a->GetSettingInfo(id, &feature, nullptr, nullptr) &&
                                                                      !feature.empty())
        names.insert(feature);
    }
    // These names are tried against the data manager and kept only if it can read them now, so the
    // floor isn't timed on listed features that the model lacks. A name already found through an
    // ID changes nothing.
    for (const char* feature : kAdapterFeatures) {
      std::string option;
      if (data->GetOption(feature, &option) == S_OK) names.insert(feature);
    }
    features.assign(names.begin(), names.end());
  }
  // The order matters: the data manager works over the server's model, so it goes before the
  // server, and the server was created with the core, so the core is released last. Left to the
  // members' own destructors, both would go only after the core's release.
  ~Machine() {
    data.reset();
    server.reset();
    core->Release();
  }
};

// Built on the first call and shared from then on, so the setup is paid once, by whichever caller
// comes first.
Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// The size query and the read of the settings block.
void ReadByRequest(std::vector<BYTE>* block) {
  Machine& m = TheMachine();
  Qvpf::DdmEscapeRequest query{-10, Qvpf::kDdmQuery, 1, 0, 0};
  Qvpf::HandleDdmRequest(m.server.get(), m.core, Qvpf::DDMESC_REQUEST, &query, sizeof query, false);
  // The query is answered in place, so its size field now holds the length of the settings data.
  // The block needs the request header in front of that. Assign also zeroes what the previous pass
  // left, and reuses the vector's memory while the size doesn't grow.
  block->assign(sizeof(Qvpf::DdmEscapeRequest) + static_cast<size_t>(query.size), 0);
  const Qvpf::DdmEscapeRequest read{-10, Qvpf::kDdmGetData, 1, 0, query.size};
  // The header is written afresh on each pass, because the answer overwrites the block it came in.
  std::memcpy(block->data(), &read, sizeof read);
  Qvpf::HandleDdmRequest(m.server.get(), m.core, Qvpf::DDMESC_REQUEST, block->data(),
                         static_cast<DWORD>(block->size()), false);
  velfuzz::Check(reinterpret_cast<const Qvpf::DdmEscapeRequest*>(block->data())->result == Qvpf::kDdmOk, "read");
}

// The strings stay with the caller between passes, so after the first pass resize does nothing and
// the strings' own memory can be used again.
void ReadFeatures(std::vector<std::string>* options) {
  Machine& m = TheMachine();
  options->resize(m.features.size());
  for (size_t i = 0; i < m.features.size(); ++i) m.data->GetOption(m.features[i], &(*options)[i]);
}

// At least 1, since the median is taken from a vector with one entry per round and needs it not to
// be empty. Unset gives 25; "abc" reads as 0 and "-3" as -3, and both become 1.
int Rounds() {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  return std::max(env ? std::atoi(env) : 25, 1);
}

void BM_SettingsByRequest(benchmark::State& state) {
  std::vector<BYTE> block;
  for (auto _ : state) {
    ReadByRequest(&block);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_SettingsByRequest);

void BM_FeaturesFromDataManager(benchmark::State& state) {
  std::vector<std::string> options;
  for (auto _ : state) {
    ReadFeatures(&options);
    benchmark::DoNotOptimize(options.data());
  }
}
BENCHMARK(BM_FeaturesFromDataManager);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 20;
  std::vector<BYTE> block;
  std::vector<std::string> options;
  std::vector<double> ours, floor;
  for (int round = 0; round < Rounds(); ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ReadByRequest(&block);
    // One clock reading ends the first batch and starts the second, so nothing untimed lies
    // between them.
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ReadFeatures(&options);
    const auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
    floor.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / kBatch);
  }
  std::sort(ours.begin(), ours.end());
  std::sort(floor.begin(), floor.end());
  // The middle entry after sorting: with 25 rounds index 12, the 13th time; with an even number
  // the upper of the two middle ones, such as index 2 of 4. The ratio is that of the two medians,
  // not a median of ratios per round.
  const double a = ours[ours.size() / 2], b = floor[floor.size() / 2];
  Qvpf::DdmIdList ids;
  TheMachine().server->Manager()->GetSupportedIds(&ids);
  std::printf("\n| read | settings | features | request ns | data manager ns | request / data manager |\n"
              "|---|---:|---:|---:|---:|---:|\n| every setting ID | %zu | %zu | %.0f | %.0f | %.1f |\n",
              ids.size(), TheMachine().features.size(), a, b, a / b);
  return 0;
}
