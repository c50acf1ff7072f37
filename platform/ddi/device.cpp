// Devices and the lookup of a driver's hooked functions.
#include "base/handle_table.h"
#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace velwin::ddi {
namespace {

// The table is built on the first call, so code that runs during another file's static
// initialisation still finds it constructed.
HandleTable<Device>& Devices() {
  static HandleTable<Device> table;
  return table;
}

}  // namespace

HDEV CreateDevice(const DRVENABLEDATA& data) {
  if (!data.pdrvfn || data.c == 0 || data.c > kDrvIndexCount) return Fail(ERROR_INVALID_PARAMETER, HDEV{});
  auto device = std::make_shared<Device>();
  device->driver_version = data.iDriverVersion;
  for (ULONG i = 0; i < data.c; ++i) {
    const DRVFN& fn = data.pdrvfn[i];
    // The limit on data.c does not bound iFunc: a table of one entry may still name index 500.
    // This check keeps the write below inside the array, and returning here drops the half-filled
    // device before it has a handle.
    if (fn.iFunc >= kDrvIndexCount) return Fail(ERROR_INVALID_PARAMETER, HDEV{});
    // Entries are placed by iFunc, not by position. Indices the driver leaves out stay null, and
    // if one is listed twice the later entry wins.
    device->functions[fn.iFunc] = fn.pfn;
  }
  return Devices().Insert<HDEV>(std::move(device));
}

std::shared_ptr<Device> FindDevice(HDEV hdev) { return Devices().Find(hdev); }

bool DeleteDevice(HDEV hdev) { return Devices().Remove(hdev) != nullptr; }

FLONG HookFlagFor(ULONG index) {
  switch (index) {
    case INDEX_DrvBitBlt: return HOOK_BITBLT;
    case INDEX_DrvStretchBlt: return HOOK_STRETCHBLT;
    case INDEX_DrvPlgBlt: return HOOK_PLGBLT;
    case INDEX_DrvTextOut: return HOOK_TEXTOUT;
    case INDEX_DrvPaint: return HOOK_PAINT;
    case INDEX_DrvStrokePath: return HOOK_STROKEPATH;
    case INDEX_DrvFillPath: return HOOK_FILLPATH;
    case INDEX_DrvStrokeAndFillPath: return HOOK_STROKEANDFILLPATH;
    case INDEX_DrvLineTo: return HOOK_LINETO;
    case INDEX_DrvCopyBits: return HOOK_COPYBITS;
    case INDEX_DrvMovePanning: return HOOK_MOVEPANNING;
    case INDEX_DrvSynchronize: return HOOK_SYNCHRONIZE;
    case INDEX_DrvStretchBltROP: return HOOK_STRETCHBLTROP;
    case INDEX_DrvTransparentBlt: return HOOK_TRANSPARENTBLT;
    case INDEX_DrvAlphaBlend: return HOOK_ALPHABLEND;
    case INDEX_DrvGradientFill: return HOOK_GRADIENTFILL;
    default: return 0;
  }
}

PFN HookedFunction(const SURFOBJ* pso, ULONG index) {
  const Surface* surface = SurfaceFromObj(pso);
  if (!surface || !surface->so.hdev) return nullptr;
  const FLONG flag = HookFlagFor(index);
  // A call without a HOOK_* flag gives 0 here and goes straight to the device's table.
  if (flag && !(surface->hooks & flag)) return nullptr;
  auto device = FindDevice(surface->so.hdev);
  // The surface keeps only a handle, so a device deleted in the meantime gives null here.
  return device ? device->Function(index) : nullptr;
}

}  // namespace velwin::ddi
