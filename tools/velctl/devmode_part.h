#pragma once
// The DEVMODE velctl works on, made as the print system makes it: the core
// driver's devmode sequence with the driver's devmode handler as its
// plug-in, from the user's default DEVMODE of the printer (GetPrinterW /
// SetPrinterW level 9) when there is one, so that devmode settings last
// from one run to the next.
#include <functional>
#include <vector>

#include "model/manager/device_model_mgr.h"
#include "velwin/coredriver.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace velctl {

class DevmodePart {
 public:
  // Runs the sequence of the core `core` (of kind `coreKind`) for a handler
  // of that owner kind (1 rendering side, 2 user interface) over `input` (none: the defaults alone). `manager`
  // gives a manager to build defaults with when none are stored.
  HRESULT Build(HANDLE printer, IUnknown* core, DWORD coreKind, DWORD owner, const std::vector<BYTE>* input,
                const std::function<Qvpf::IDeviceModelMgr*()>& manager, std::vector<BYTE>* devmode);
  void* PrivatePart() const { return private_; }
  // Stores the whole DEVMODE as the user's default.
  bool Save(HANDLE printer) const;

  // The user's default DEVMODE of the printer; empty when there is none.
  static std::vector<BYTE> StoredDevmode(HANDLE printer);

 private:
  std::vector<BYTE>* devmode_ = nullptr;
  void* private_ = nullptr;
};

}  // namespace velctl
