// A request block of the settings-management escape, from a management
// program: the block comes in with its input size, and the server answers
// it without reading or writing outside those bytes; an answer is always
// one of the channel's result codes.
//
// Input: the block (its input size is the input's size). Requests that
// save to the printer, load again or compile a customize file are turned
// into a settings-block size query, which keeps each run short and the
// machine unchanged between runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ddm/server/ddm_server.h"
#include "fuzz_machine.h"
#include "velwin/coredriver.h"
#include "velwin/spooler.h"

namespace {

HANDLE g_printer = nullptr;
IPrintCoreHelperUni* g_core = nullptr;
std::unique_ptr<Qvpf::CDdmServer> g_server;

void Check(bool condition, const char* what) { velfuzz::Check(condition, what); }

bool KnownResult(LONG result) {
  static constexpr LONG kResults[] = {1, -4, -5, -8, -10, -12, -21, -22, -26, -27, -28, -29,
                                      -30, -31, -32, -33, -34, -35, -36, -37};
  for (LONG r : kResults)
    if (r == result) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("ddm-request-fuzz");
  g_printer = velfuzz::InstallSamplePrinter();
  Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &g_core) == S_OK, "no core");
  IVelCoreDevmode* defaults = nullptr;
  g_core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
  defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), static_cast<DWORD>(devmode.size()));
  defaults->Release();
  PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  Check(SetPrinterW(g_printer, 8, reinterpret_cast<BYTE*>(&info), 0) != FALSE, "no default DEVMODE");
  Qvpf::DdmEscapeRequest request{-10, Qvpf::kDdmCommand, 1000, 1, 0};
  g_server = Qvpf::CreateDdmServer(g_printer, g_core, Qvpf::DDMESC_REQUEST, &request, sizeof request);
  Check(g_server != nullptr, "no server");
  request = {-10, Qvpf::kDdmCommand, 1001, 0, 0};
  Check(Qvpf::HandleDdmRequest(g_server.get(), g_core, Qvpf::DDMESC_REQUEST, &request, sizeof request, false) &&
            request.result == Qvpf::kDdmOk,
        "not initialised");
  std::atexit([] {
    g_server.reset();
    g_core->Release();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // Guard bytes after the input catch a write past it.
  constexpr size_t kGuard = 64;
  std::vector<uint8_t> buffer(size + kGuard, 0xC5);
  if (size) std::memcpy(buffer.data(), data, size);
  if (size >= sizeof(Qvpf::DdmEscapeRequest)) {
    Qvpf::DdmEscapeRequest header{};
    std::memcpy(&header, buffer.data(), sizeof header);
    const bool slow = (header.kind == Qvpf::kDdmCommand) || (header.kind == Qvpf::kDdmSetData && header.command == 15);
    if (slow) {
      header.kind = Qvpf::kDdmQuery;
      header.command = 1;
      std::memcpy(buffer.data(), &header, sizeof header);
    }
  }
  const std::vector<uint8_t> before(buffer);
  const bool handled = Qvpf::HandleDdmRequest(g_server.get(), g_core, Qvpf::DDMESC_REQUEST, buffer.data(),
                                              static_cast<DWORD>(size), false);
  for (size_t i = size; i < buffer.size(); ++i) Check(buffer[i] == 0xC5, "written past the input");
  if (!handled) {
    Check(buffer == before, "an unhandled block changed");
    return 0;
  }
  Qvpf::DdmEscapeRequest header{};
  std::memcpy(&header, buffer.data(), sizeof header);
  Check(KnownResult(header.result), "unknown result code");
  // A read writes only within the capacity it states; other requests
  // leave the data alone.
  const size_t limit = header.kind == Qvpf::kDdmGetData && header.size >= 0 ? 16 + static_cast<size_t>(header.size) : 16;
  for (size_t i = std::max<size_t>(limit, 16); i < size; ++i) Check(buffer[i] == before[i], "written past the data");
  return 0;
}
