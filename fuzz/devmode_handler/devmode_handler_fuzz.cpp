// A DEVMODE from outside (an application, a file) handed to the core driver
// and the devmode handler of either plug-in: the core's sequence converts
// and merges it, then the handler's CONVERT and MERGE get it directly. The
// result is always a complete current private part of the announced size;
// nothing is read or written outside the bytes given.
//
// Input: one byte of flags (bit 0: the rendering plug-in), then the DEVMODE
// (its size is the rest).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "fuzz_machine.h"
#include "model/manager/device_model_mgr.h"
#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "velwin/coredriver.h"

namespace {

HANDLE g_printer = nullptr;
IPrintCoreHelperUni* g_core = nullptr;
std::vector<BYTE> g_coreDevmode;
std::unique_ptr<Qvpf::CDeviceModelMgr> g_manager;
std::unique_ptr<Qvpf::CDevmodeHandler> g_handlers[2];

Qvpf::IDeviceModelMgr* Manager() { return g_manager.get(); }

void Check(bool condition, const char* what) { velfuzz::Check(condition, what); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("devmode-handler-fuzz");
  g_printer = velfuzz::InstallSamplePrinter();
  Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &g_core) == S_OK, "no core");
  IVelCoreDevmode* defaults = nullptr;
  g_core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
  g_coreDevmode.assign(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
  defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(g_coreDevmode.data()),
                                static_cast<DWORD>(g_coreDevmode.size()));
  defaults->Release();
  g_manager = std::make_unique<Qvpf::CDeviceModelMgr>();
  g_manager->SetDescription(Qvpf::CDXDSingleton::GetInstance()->GetDescription(g_printer));
  g_manager->SetPrinter(g_printer);
  g_manager->SetPublicDevmode(reinterpret_cast<DEVMODEW*>(g_coreDevmode.data()));
  g_manager->SetUniHelper(g_core);
  Check(g_manager->Initialize(1) == S_OK, "no model");
  g_handlers[0] = std::make_unique<Qvpf::CDevmodeHandler>(g_printer, Qvpf::CDevmodeHandler::kOwnerUi);
  g_handlers[1] = std::make_unique<Qvpf::CDevmodeHandler>(g_printer, Qvpf::CDevmodeHandler::kOwnerRender);
  std::atexit([] {
    for (auto& h : g_handlers) h.reset();
    g_manager.reset();
    g_core->Release();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  const DWORD owner = (data[0] & 1) ? Qvpf::CDevmodeHandler::kOwnerRender : Qvpf::CDevmodeHandler::kOwnerUi;
  Qvpf::CDevmodeHandler& handler = *g_handlers[data[0] & 1];
  // The input in a buffer of exactly its size, so that any read past it is
  // caught.
  std::vector<BYTE> input(data + 1, data + size);
  const DWORD partSize = handler.GetPrivateSize(nullptr);

  velwin::coredriver::DevmodePlugIn plugIn;
  plugIn.signature = Qvpf::kPrivateSignature;
  plugIn.devMode = [&](DWORD mode, POEMDMPARAM param) {
    return Qvpf::AnswerDevmodeRequest(handler, owner, mode, param, Manager, g_core);
  };
  std::vector<BYTE> out;
  const auto* in = input.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(input.data());
  if (velwin::coredriver::BuildPlugInDevmode(g_core, g_printer, {plugIn}, in, static_cast<DWORD>(input.size()),
                                             &out) == S_OK) {
    const Qvpf::PrivatePart part =
        Qvpf::GetPrivatePart(reinterpret_cast<DEVMODEW*>(out.data()), Qvpf::kCoreUnidrv);
    Check(part && part.Header()->size == partSize, "merged DEVMODE without a whole part");
    Check(part.Header()->version == Qvpf::kPrivateVersion, "merged part not current");
  }

  // The handler's requests with the input's bytes as the incoming part.
  if (input.size() < sizeof(DEVMODEW)) return 0;
  std::vector<BYTE> outPart(partSize);
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.hPrinter = g_printer;
  param.pOEMDMOut = outPart.data();
  param.cbBufSize = partSize;
  param.pPublicDMIn = reinterpret_cast<DEVMODEW*>(g_coreDevmode.data());
  Check(handler.PrepareDefault(&param, false) == S_OK, "no default part");
  std::vector<BYTE> publicOut(g_coreDevmode);
  auto* dmIn = reinterpret_cast<DEVMODEW*>(input.data());
  // Only a DEVMODE whose sizes hold together is taken for one, as the core does.
  if (dmIn->dmSize < sizeof(DEVMODEW) || DWORD{dmIn->dmSize} + dmIn->dmDriverExtra > input.size()) return 0;
  param.pPublicDMIn = dmIn;
  param.pPublicDMOut = reinterpret_cast<DEVMODEW*>(publicOut.data());
  param.pOEMDMIn = Qvpf::FindPrivateDevmode(dmIn, Qvpf::kCoreUnidrv);
  if (!param.pOEMDMIn) return 0;
  Check(handler.Convert(&param) == S_OK, "conversion failed");
  Check(handler.Merge(&param) == S_OK, "merge failed");
  Check(Qvpf::BoundPrivatePart(outPart.data(), nullptr, partSize).usable == partSize, "part size changed");
  return 0;
}
