// IOemUI::DevMode: the process-wide lock, the lazy devmode handler and the
// model the default mode needs around the handler's answers.
#include <mutex>
#include <new>

#include "com_guard.h"
#include "description/log/log.h"
#include "oem_ui.h"
#include "velwin/win_error.h"

namespace {

std::mutex& DevModeLock() {
  static std::mutex lock;
  return lock;
}
DWORD g_handlersMade = 0;  // under the lock

}  // namespace

namespace velui {
// Decided by the first devmode handler of the process.
std::atomic<bool> g_callTrace{false};
}  // namespace velui

std::unique_ptr<Qvpf::CDevmodeHandler> IOemUI::MakeDevmodeHandler(HANDLE printer) const {
  return std::make_unique<Qvpf::CDevmodeHandler>(printer, Qvpf::CDevmodeHandler::kOwnerUi,
                                                 psFlag_ ? Qvpf::kCorePostScript : Qvpf::kCoreUnidrv);
}

STDMETHODIMP IOemUI::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return velui::Guarded([&] { return DevModeLocked(dwMode, pOemDMParam); });
}

HRESULT IOemUI::DevModeLocked(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  std::lock_guard<std::mutex> hold(DevModeLock());
  if (!devmodeHandler_) {
    if (!pOemDMParam) return E_INVALIDARG;
    // A handler that cannot be made fails the call (E_OUTOFMEMORY from the
    // guard): nothing can be answered without it.
    devmodeHandler_ = MakeDevmodeHandler(pOemDMParam->hPrinter);
    if (++g_handlersMade == 1) {
      { Qvpf::CLog probe; }
      velui::g_callTrace = (Qvpf::CLog::Level() & Qvpf::kLogCallTrace) != 0;
    }
  }
  HANDLE printer = pOemDMParam ? pOemDMParam->hPrinter : nullptr;
  // Built only when no stored default part can be copied; a model that
  // cannot be built gives no manager, and the default then fails.
  // Other modes only hand the manager the merged paper.
  auto manager = [this, printer, dwMode]() -> Qvpf::IDeviceModelMgr* {
    if (dwMode != OEMDM_DEFAULT) return &manager_;
    PrepareDescription(printer);
    manager_.SetPrinter(printer);
    if (FAILED(InitializeModel(nullptr, 0))) return nullptr;
    manager_.LoadSettings(printer, 0, false, false);
    return &manager_;
  };
  return Qvpf::AnswerDevmodeRequest(*devmodeHandler_, Qvpf::CDevmodeHandler::kOwnerUi, dwMode, pOemDMParam, manager,
                                    CoreHelper());
}
