#pragma once
// Which render-module handler serves each device context, and which one the
// running document of each printer handle uses.
#include <map>
#include <mutex>

#include "rm_dll_handler.h"
#include "velwin/winddi.h"

namespace Qvpf {

class COemPDEVUni;

class CHybridMng {
 public:
  static CHybridMng& Instance();

  // 87 when either is null, else 0.
  DWORD SetDeviceHandler(COemPDEVUni* object, CRMDllHandler* handler);
  CRMDllHandler* GetDeviceHandler(COemPDEVUni* object);
  void RemoveDevice(COemPDEVUni* object);

  CRMDllHandler* GetPrinterHandler(HANDLE printer);
  // Adds the entry only when the printer has none.
  void AddPrinter(HANDLE printer, CRMDllHandler* handler);
  BOOL RemovePrinter(HANDLE printer);

 private:
  std::mutex deviceLock_;
  std::map<COemPDEVUni*, CRMDllHandler*> devices_;
  std::mutex printerLock_;
  std::map<HANDLE, CRMDllHandler*> printers_;
};

// The escape through the render module of the surface's device context; 0
// when it has no loaded module.
ULONG EscapeToModule(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

}  // namespace Qvpf
