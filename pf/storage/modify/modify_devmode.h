#pragma once
// Keeps the public DEVMODE fields and the driver's features that mirror them
// consistent: public fields into features when an application's document
// properties open, features into public fields when a sheet reports its
// result, and after every merge of an application's DEVMODE.
#include <string>

#include "storage/devmode/private_devmode.h"
#include "velwin/coredriver.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;
class CDMLiteAccess;

class CModifyDevmode {
 public:
  // `coreKind`: the core driver the DEVMODE is for (kCoreUnidrv,
  // kCorePostScript); through the lite access, the access's own.
  explicit CModifyDevmode(IDeviceModelMgr* manager, DWORD coreKind = kCoreUnidrv)
      : manager_(manager), coreKind_(coreKind) {}
  explicit CModifyDevmode(CDMLiteAccess* lite);
  virtual ~CModifyDevmode() = default;

  // Each answers the AND of its steps; every step runs.
  bool ReadPublicFields();
  bool WritePublicFields();
  bool SyncAfterMerge(IPrintCoreHelper* helper, HANDLE printer);
  bool SyncTrueType(const char* target);

  // The steps of the three moments, each on its own.
  bool SyncSource(const char* target);
  // dmColor from "OutputColor" and the colour rules, and back.
  bool ReadColorMode();
  bool WriteColorMode();
  // dmICMMethod and DM_ICMMETHOD.
  bool WriteIcmMethod();
  // DM_SCALE (and dmScale 100 when the zoom stays in the driver).
  bool WriteZoom();
  // DM_COLLATE cleared where neither the printer nor spooling collates.
  bool WriteCollate(IPrintCoreHelper* helper, HANDLE printer);
  bool ReadCustomSize();
  bool RefreshPaperSize();
  bool WritePaperSize();
  // The "PaperSize" option of a form number whose dimensions are the
  // public paper length and width.
  bool FindPaperOption(int paperSize, std::string* option);

 private:
  bool IsPs() const { return coreKind_ == kCorePostScript; }
  HRESULT GetOption(const char* feature, std::string* out);
  HRESULT GetValue(const char* feature, int* out);
  HRESULT SetOption(const char* feature, const char* option);
  HRESULT SetValue(const char* feature, int value);
  bool Is(const char* feature, const char* option);
  bool IsSelvor() { return Is("pfsst_DevicePF", "Selvor"); }
  bool ClearFieldBit(DWORD bit);

  IDeviceModelMgr* manager_ = nullptr;  // not owned
  CDMLiteAccess* lite_ = nullptr;       // not owned
  DWORD coreKind_;
};

// The printer's collation capability kept by the device-capabilities cache;
// 0 without a printer or a value.
DWORD GetCollateCapability(HANDLE printer);

}  // namespace Qvpf
