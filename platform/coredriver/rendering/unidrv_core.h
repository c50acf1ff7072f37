#pragma once
// The stand-in of the Unidrv render core: it loads the rendering plug-in
// that the printer's plug-in configuration file names, brings it up as the
// core does (class factory, GetInfo, PublishDriverInterface, EnableDriver),
// and runs the device contexts' PDEVs through it (devmode sequence,
// GetPDEVAdjustment, EnablePDEV, DriverDMS, the device surface, ResetPDEV,
// DisablePDEV).
//
// The core's PDEV starts with the DEVOBJ, and the device surface carries
// the PDEV as its dhpdev, so a plug-in's hook reads pso->dhpdev as its
// DEVOBJ. The engine's device holds the plug-in's hook table and the
// surface the DriverDMS hook flags: ddi::HookedFunction() is the dispatch,
// and a call the plug-in does not hook goes to the engine's fallback.
//
// Only device-managed surfaces are run: the stand-in has no raster
// rendering of its own, so a plug-in that hooks nothing is refused.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ddi/engine.h"
#include "velwin/coredriver.h"
#include "velwin/printoem.h"

namespace velwin::coredriver {

class UnidrvDriver;

inline constexpr ULONG kCorePdevMagic = 0x56444F43u;  // "CODV"
// Largest side of a device surface in pixels; a plug-in's answer beyond it
// is refused.
inline constexpr ULONG kMaxSurfaceSide = 0x10000;
// Version of the plug-in interface the core speaks (EnableDriver).
inline constexpr DWORD kOemInterfaceVersion = 0x00010000;

// What a hook reaches through dhpdev: the DEVOBJ first, as Unidrv's PDEV.
struct CorePdevHead {
  DEVOBJ devobj;
  ULONG magic;
};
static_assert(std::is_standard_layout_v<CorePdevHead> && offsetof(CorePdevHead, devobj) == 0);

struct CorePdev {
  CorePdevHead head{{}, kCorePdevMagic};  // SURFOBJ::dhpdev is its address
  DEVOBJ& devobj = head.devobj;
  UnidrvDriver* driver = nullptr;
  std::vector<BYTE> devmode;  // public part, the core's part, the plug-in's part
  std::u16string deviceName;
  HDEV hdev = nullptr;
  HSURF surface = nullptr;
  SURFOBJ* pso = nullptr;
  GDIINFO gdiInfo{};
  DEVINFO devInfo{};
  HPALETTE ownPalette = nullptr;  // made by the core when the plug-in gives none
  FLONG hooks = 0;
  std::array<HSURF, HS_DDI_MAX> patterns{};
  bool enabled = false;  // the plug-in's EnablePDEV succeeded

  CorePdev() = default;
  CorePdev(const CorePdev&) = delete;
  CorePdev& operator=(const CorePdev&) = delete;
};
class UnidrvDriver {
 public:
  // Loads and enables the rendering plug-in of the printer's driver; null
  // with the last error set when the driver has no GPD file, no plug-in
  // configuration file or plug-in, or the plug-in refuses a step.
  static std::unique_ptr<UnidrvDriver> Load(HANDLE printer);
  ~UnidrvDriver();
  UnidrvDriver(const UnidrvDriver&) = delete;
  UnidrvDriver& operator=(const UnidrvDriver&) = delete;

  // A PDEV for the application's DEVMODE (null: the core's and the
  // plug-in's defaults; `size` bytes readable at `devmode`). Null with the
  // last error set when the DEVMODE does not hold together or the plug-in
  // refuses.
  std::unique_ptr<CorePdev> EnablePdev(std::u16string_view deviceName, const DEVMODEW* devmode, DWORD size);
  // The plug-in's ResetPDEV from the old PDEV to the new one.
  bool ResetPdev(CorePdev& oldPdev, CorePdev& newPdev);
  void DisablePdev(std::unique_ptr<CorePdev> pdev);

  HANDLE Printer() const { return printer_; }
  HMODULE Module() const { return module_; }
  DWORD Signature() const { return signature_; }

 private:
  explicit UnidrvDriver(HANDLE printer) : printer_(printer) {}
  bool Start(const std::u16string& folder, const std::u16string& gpd, const std::u16string& plugIn);
  bool PlanGeometry(CorePdev& pdev);
  bool EnableSurface(CorePdev& pdev);
  void Teardown(CorePdev& pdev);
  // Makes `pdev`'s DEVMODE the helper's current one; unbinds it if bound.
  bool BindCurrent(CorePdev& pdev);
  void UnbindCurrent(const CorePdev& pdev);

  HANDLE printer_;
  HMODULE module_ = nullptr;
  IPrintOemUni3* oem_ = nullptr;
  IPrintCoreHelperUni* helper_ = nullptr;
  IPrintOemDriverUni* driverUni_ = nullptr;
  DWORD signature_ = 0;
  bool driverEnabled_ = false;
  DWORD driverVersion_ = 0;
  std::vector<DRVFN> hooks_;  // the plug-in's table, copied when it answers EnableDriver
};

// The core's own IPrintOemDriverUni, with one reference.
IPrintOemDriverUni* CreateOemDriverUni();

// The rendering plug-in that a Unidrv plug-in configuration file names
// ("[OEMFiles]", "OEMDriverFile1"); empty when it names none.
VELWIN_EXPORT std::u16string RenderPlugInOf(const std::u16string& iniFile);

// The application's DEVMODE made safe for the core: the sizes must hold
// together (dmSize at least up to dmFields, dmSize + dmDriverExtra within
// `size`, else false); a public field the application marks in dmFields
// is taken only when its value is in range, every other public field is the
// core's default. The driver's parts after the public part are kept.
VELWIN_EXPORT bool SanitizePublicDevmode(const DEVMODEW* input, DWORD size, const DEVMODEW& defaults, std::vector<BYTE>* out);

// ---- The core's DDI entry points on a device context's PDEV: the plug-in's
// hook when it has one, else the core's own answer. ----
BOOL CoreStartDoc(CorePdev& pdev, LPWSTR docName, DWORD jobId);
BOOL CoreStartPage(CorePdev& pdev);
BOOL CoreSendPage(CorePdev& pdev);
BOOL CoreEndDoc(CorePdev& pdev, FLONG flags);
ULONG CoreEscape(CorePdev& pdev, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

}  // namespace velwin::coredriver
