#include "hybrid_mng.h"

#include "oem_pdev.h"
#include "velwin/win_error.h"

namespace Qvpf {

CHybridMng& CHybridMng::Instance() {
  static CHybridMng instance;
  return instance;
}

DWORD CHybridMng::SetDeviceHandler(COemPDEVUni* object, CRMDllHandler* handler) {
  if (!object || !handler) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(deviceLock_);
  devices_[object] = handler;
  return 0;
}

CRMDllHandler* CHybridMng::GetDeviceHandler(COemPDEVUni* object) {
  if (!object) return nullptr;
  std::lock_guard lock(deviceLock_);
  const auto it = devices_.find(object);
  return it == devices_.end() ? nullptr : it->second;
}

void CHybridMng::RemoveDevice(COemPDEVUni* object) {
  std::lock_guard lock(deviceLock_);
  devices_.erase(object);
}

CRMDllHandler* CHybridMng::GetPrinterHandler(HANDLE printer) {
  std::lock_guard lock(printerLock_);
  const auto it = printers_.find(printer);
  return it == printers_.end() ? nullptr : it->second;
}

void CHybridMng::AddPrinter(HANDLE printer, CRMDllHandler* handler) {
  std::lock_guard lock(printerLock_);
  printers_.emplace(printer, handler);
}

BOOL CHybridMng::RemovePrinter(HANDLE printer) {
  std::lock_guard lock(printerLock_);
  return printers_.erase(printer) > 0 ? TRUE : FALSE;
}

ULONG EscapeToModule(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  CRMDllHandler* handler = CHybridMng::Instance().GetDeviceHandler(PdevOf(DevobjOf(surface)));
  if (!handler || !handler->IsLoaded()) return 0;
  return handler->Entries().IF_OEM_DrvEscape(surface, escape, inSize, in, outSize, out);
}

}  // namespace Qvpf
