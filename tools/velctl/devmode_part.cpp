/*
 * Runs the core driver's devmode sequence with a single plug-in whose callback forwards requests
 * to a CDevmodeHandler, and remembers where the result lies. Build comes before Save and
 * PrivatePart. The result vector stays the caller's: it must outlive their use and not be resized,
 * since private_ points into its bytes.
 */
#include "devmode_part.h"

#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "velwin/spooler.h"

namespace velctl {

std::vector<BYTE> DevmodePart::StoredDevmode(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 9, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_9W)) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 9, buffer.data(), needed, &needed)) return {};
  const DEVMODEW* dm = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
  if (!dm) return {};
  // pDevMode points into buffer, so public and driver parts are copied out before buffer goes.
  const auto* bytes = reinterpret_cast<const BYTE*>(dm);
  return std::vector<BYTE>(bytes, bytes + dm->dmSize + dm->dmDriverExtra);
}

HRESULT DevmodePart::Build(HANDLE printer, IUnknown* core, DWORD coreKind, DWORD owner,
                           const std::vector<BYTE>* input, const std::function<Qvpf::IDeviceModelMgr*()>& manager,
                           std::vector<BYTE>* devmode) {
  devmode_ = devmode;
  private_ = nullptr;
  IPrintCoreHelper* helper = nullptr;
  if (FAILED(core->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper)))) return E_NOINTERFACE;
  Qvpf::CDevmodeHandler handler(printer, owner, coreKind);
  velwin::coredriver::DevmodePlugIn plugIn;
  plugIn.signature = Qvpf::kPrivateSignature;
  // Captures locals by reference, so it is valid only during this call; helper is released after
  // the sequence has run.
  plugIn.devMode = [&](DWORD mode, POEMDMPARAM param) {
    return Qvpf::AnswerDevmodeRequest(handler, owner, mode, param, manager, helper);
  };
  const auto* in = input && !input->empty() ? reinterpret_cast<const DEVMODEW*>(input->data()) : nullptr;
  const HRESULT hr = velwin::coredriver::BuildPlugInDevmode(core, printer, {plugIn}, in,
                                                             in ? static_cast<DWORD>(input->size()) : 0, devmode);
  helper->Release();
  // Any result but S_OK, even another success code, leaves private_ null.
  if (hr == S_OK)
    private_ = Qvpf::FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(devmode->data()), coreKind);
  return hr;
}

bool DevmodePart::Save(HANDLE printer) const {
  if (!devmode_ || devmode_->empty()) return false;
  PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode_->data())};
  return SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0) != FALSE;
}

}  // namespace velctl
