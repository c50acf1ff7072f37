#pragma once
// The DEVMODE velctl works on, as the print system keeps it per user: the
// public fields, the core driver's part and the driver's private part (a
// 32-byte header and the feature values). It is read from and written to
// the user's default DEVMODE of the printer (GetPrinterW/SetPrinterW level
// 9), so that devmode settings last from one run to the next.
#include <vector>

#include "description/dxd/lookup/device_description.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace velctl {

class DevmodePart {
 public:
  // `devmode` holds the core driver's defaults; the private part is added
  // behind them, from the user's stored DEVMODE when it has the same shape,
  // else from the features' defaults.
  void Build(HANDLE printer, Qvpf::CDeviceDescription_PlugIn* description, std::vector<BYTE>* devmode);
  void* PrivatePart() const { return private_; }
  bool Restored() const { return restored_; }
  // Stores the whole DEVMODE as the user's default.
  bool Save(HANDLE printer) const;

 private:
  std::vector<BYTE>* devmode_ = nullptr;
  void* private_ = nullptr;
  bool restored_ = false;
};

}  // namespace velctl
