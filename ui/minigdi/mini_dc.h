#pragma once
// Device-context objects of the mini-GDI: where shapes are built and which
// back end draws them (the screen, or PostScript / PCL XL by the printer's
// page-description language).
#include <memory>

#include "xdriver.h"

namespace Qvpf {

class CDC {
 public:
  CDC(HDC dc, int kind, IDeviceModelMgr* model, const DEVMODEW* devmode)
      : hdc(dc), kind(kind), model(model), devmode(devmode) {}
  virtual ~CDC() = default;
  // A new back end, owned by the caller; none from the base.
  virtual std::unique_ptr<IXDriver> CreateDriver() { return nullptr; }

  HDC hdc;
  int kind;  // 1 printing, 0 screen
  IDeviceModelMgr* model;
  const DEVMODEW* devmode;
  CXSpooler* spooler = nullptr;  // the print output; set before drawing
};

class CPaintDC : public CDC {
 public:
  CPaintDC(HDC dc, IDeviceModelMgr* model) : CDC(dc, 0, model, nullptr) {}
  std::unique_ptr<IXDriver> CreateDriver() override;
};

class CPrintDC : public CDC {
 public:
  CPrintDC(HDC dc, IDeviceModelMgr* model, const DEVMODEW* devmode) : CDC(dc, 1, model, devmode) {}
  // "PS": PostScript, "PCL": PCL XL, with the spooler attached; none for
  // any other language.
  std::unique_ptr<IXDriver> CreateDriver() override;
};

}  // namespace Qvpf
