// The Unidrv render core's sequence with its rendering plug-in.
#include "coredriver/rendering/unidrv_core.h"

#include <algorithm>
#include <cstring>

#include "coredriver/driver_files.h"
#include "coredriver/plugin_object.h"
#include "ddi/text/fontobj.h"
#include "forms/builtin_forms.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"

namespace velwin::coredriver {
namespace {

// The planned page at the DEVMODE's resolution: the whole paper, in pixels.
struct Geometry {
  LONG dpiX = 600, dpiY = 600;
  SIZEL paper{};
};

// Works out the paper in three steps whose order counts: the form's size, then explicit width and
// length over it, then the turn to landscape.
Geometry PlannedGeometry(const DEVMODEW& dm) {
  Geometry g;
  // dmPrintQuality may also hold a negative DMRES_ value, which is no number of dots; 600 dpi then
  // stays.
  if (dm.dmPrintQuality > 0) g.dpiX = g.dpiY = dm.dmPrintQuality;
  // The vertical resolution counts only next to a positive print quality. Quality 1200 with
  // dmYResolution 600 gives 1200 x 600 dpi.
  if (dm.dmYResolution > 0 && dm.dmPrintQuality > 0) g.dpiY = dm.dmYResolution;
  // Thousandths of a millimetre; A4 when the paper is none of the forms.
  LONG width = 210000, length = 297000;
  const auto forms = velwin::spooler::BuiltinForms();
  // Paper sizes count from 1 and the forms from 0, so paper 9 reads forms[8]. The test for a
  // positive value comes first because the cast would turn a negative one into a huge index.
  if (dm.dmPaperSize > 0 && static_cast<size_t>(dm.dmPaperSize) <= forms.size()) {
    width = forms[dm.dmPaperSize - 1].width;
    length = forms[dm.dmPaperSize - 1].length;
  }
  // The DEVMODE counts tenths of a millimetre, so 2100 becomes 210000 here. Either side can be
  // replaced alone; the other keeps the form's value.
  if ((dm.dmFields & DM_PAPERWIDTH) && dm.dmPaperWidth > 0) width = LONG{dm.dmPaperWidth} * 100;
  if ((dm.dmFields & DM_PAPERLENGTH) && dm.dmPaperLength > 0) length = LONG{dm.dmPaperLength} * 100;
  if (dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(width, length);
  // An inch is 25400 of these units. A4 at 600 dpi gives 210000 * 600 / 25400 = 4960 by 7015
  // pixels, fractions dropped. The product is taken in 64 bits because a long side at a high
  // resolution exceeds 32.
  g.paper.cx = static_cast<LONG>(int64_t{width} * g.dpiX / 25400);
  g.paper.cy = static_cast<LONG>(int64_t{length} * g.dpiY / 25400);
  return g;
}

// The core's defaults of the public fields its GPD features do not give.
void CompleteDefaults(DEVMODEW* dm) {
  // Zero and negative values count as unset. The field's bit is set in either case, so a value
  // that was already there is marked as valid too.
  auto fill = [dm](short* field, short value, DWORD bit) {
    if (*field <= 0) *field = value;
    dm->dmFields |= bit;
  };
  fill(&dm->dmOrientation, DMORIENT_PORTRAIT, DM_ORIENTATION);
  fill(&dm->dmScale, 100, DM_SCALE);
  fill(&dm->dmCopies, 1, DM_COPIES);
  fill(&dm->dmPrintQuality, 600, DM_PRINTQUALITY);
  fill(&dm->dmYResolution, 600, DM_YRESOLUTION);
  fill(&dm->dmColor, DMCOLOR_COLOR, DM_COLOR);
  // The fill turns a negative value into 0 and the next line brings anything above 1 down to 1, so
  // the result is DMCOLLATE_FALSE or DMCOLLATE_TRUE.
  fill(&dm->dmCollate, 0, DM_COLLATE);
  dm->dmCollate = dm->dmCollate > 1 ? 1 : dm->dmCollate;
}

// The sign is tested before the cast to unsigned. A side of exactly 65536 pixels still fits.
bool SideFits(LONG v) { return v > 0 && static_cast<ULONG>(v) <= kMaxSurfaceSide; }

// The BMF_ formats start at 1, which leaves 0 free to mean that no format matches; EnableSurface
// refuses on it.
ULONG FormatOfBits(ULONG bits) {
  switch (bits) {
    case 1: return BMF_1BPP;
    case 4: return BMF_4BPP;
    case 8: return BMF_8BPP;
    case 16: return BMF_16BPP;
    case 24: return BMF_24BPP;
    case 32: return BMF_32BPP;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<UnidrvDriver> UnidrvDriver::Load(HANDLE printer) {
  DriverFiles files;
  if (!FindDriverFiles(printer, &files)) return nullptr;
  if (files.gpd.empty()) return Fail(ERROR_FILE_NOT_FOUND, std::unique_ptr<UnidrvDriver>());
  // Without a rendering plug-in nothing would render: the stand-in core has
  // no raster path of its own.
  const std::u16string plugIn = files.ini.empty() ? std::u16string() : RenderPlugInOf(files.ini);
  if (plugIn.empty()) return Fail(ERROR_NOT_SUPPORTED, std::unique_ptr<UnidrvDriver>());
  // The driver is owned from here on, so when Start fails halfway the destructor gives back just
  // what had been acquired.
  std::unique_ptr<UnidrvDriver> driver(new UnidrvDriver(printer));
  if (!driver->Start(files.folder, files.gpd, plugIn)) return nullptr;
  return driver;
}

// Brings the plug-in up in the order it relies on: identity and version, then the published
// interfaces, then EnableDriver. Each object goes into its member as soon as it exists, which lets
// the destructor clean up after a failure at any step.
bool UnidrvDriver::Start(const std::u16string& folder, const std::u16string& gpd, const std::u16string& plugIn) {
  if (FAILED(CreateUniHelper(HostPath(gpd), &helper_))) return Fail(ERROR_INVALID_DATA, false);
  if (!CreatePlugInObject(folder, plugIn, CLSID_OEMRENDER, IID_IPrintOemUni3, &module_, reinterpret_cast<void**>(&oem_)))
    return false;

  // Signature and version are required; the helper request is optional.
  DWORD needed = 0, version = 0, requested = OEMPUBLISH_DEFAULT;
  if (oem_->GetInfo(OEMGI_GETSIGNATURE, &signature_, sizeof signature_, &needed) != S_OK)
    return Refuse(ERROR_INVALID_FUNCTION, false);
  if (oem_->GetInfo(OEMGI_GETVERSION, &version, sizeof version, &needed) != S_OK)
    return Refuse(ERROR_INVALID_FUNCTION, false);
  // A call that fails may still have written to the variable, so the default is put back.
  if (oem_->GetInfo(OEMGI_GETREQUESTED_HELPER_INTERFACES, &requested, sizeof requested, &needed) != S_OK)
    requested = OEMPUBLISH_DEFAULT;

  driverUni_ = CreateOemDriverUni();
  if (oem_->PublishDriverInterface(driverUni_) != S_OK) return Refuse(ERROR_INVALID_FUNCTION, false);
  // The helper is published only on request, and a plug-in that asked for it and then rejects it
  // is refused.
  if ((requested & OEMPUBLISH_IPRINTCOREHELPER) && oem_->PublishDriverInterface(helper_) != S_OK)
    return Refuse(ERROR_INVALID_FUNCTION, false);

  DRVENABLEDATA ded{};
  if (oem_->EnableDriver(kOemInterfaceVersion, sizeof ded, &ded) != S_OK) return Refuse(ERROR_INVALID_FUNCTION, false);
  // Set before the table is checked: a plug-in with a bad table has still been enabled, and the
  // destructor must call its DisableDriver.
  driverEnabled_ = true;
  // The plug-in's table is checked and copied before the engine uses it.
  if (!ded.pdrvfn || ded.c == 0 || ded.c > ddi::kDrvIndexCount) return Fail(ERROR_INVALID_DATA, false);
  // Every entry needs an index within the DDI's range and a function. One bad entry refuses the
  // whole plug-in instead of being skipped.
  for (ULONG i = 0; i < ded.c; ++i) {
    if (ded.pdrvfn[i].iFunc >= ddi::kDrvIndexCount || !ded.pdrvfn[i].pfn) return Fail(ERROR_INVALID_DATA, false);
    hooks_.push_back(ded.pdrvfn[i]);
  }
  driverVersion_ = ded.iDriverVersion;
  return true;
}

// The module goes last because the plug-in's code lives in it. The plug-in is released before the
// two interfaces published to it, since its own final Release may still call Release on them.
UnidrvDriver::~UnidrvDriver() {
  if (oem_) {
    if (driverEnabled_) oem_->DisableDriver();
    oem_->Release();
  }
  if (driverUni_) driverUni_->Release();
  if (helper_) helper_->Release();
  if (module_) FreeLibrary(module_);
}

std::unique_ptr<CorePdev> UnidrvDriver::EnablePdev(std::u16string_view deviceName, const DEVMODEW* devmode,
                                                   DWORD size) {
  // The PDEV is built on the heap at an address that must not change: the device and its surface
  // will carry the address of its head, and its devobj member is a reference into itself.
  auto pdev = std::make_unique<CorePdev>();
  pdev->driver = this;
  pdev->deviceName.assign(deviceName);

  // The job's DEVMODE: the application's, made safe, through the devmode
  // sequence with the plug-in.
  IVelCoreDevmode* core = nullptr;
  if (FAILED(helper_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core))))
    return Fail(ERROR_INVALID_FUNCTION, std::unique_ptr<CorePdev>());
  // This size is needed again below, to find where the plug-in's part of the finished DEVMODE
  // begins.
  const DWORD coreExtra = core->GetCoreExtraSize();
  std::vector<BYTE> defaults(sizeof(DEVMODEW) + coreExtra);
  const HRESULT made = core->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(defaults.data()),
                                                 static_cast<DWORD>(defaults.size()));
  core->Release();
  if (FAILED(made)) return Fail(ERROR_INVALID_DATA, std::unique_ptr<CorePdev>());
  // Completed before either use: the defaults are the whole input when the application gives no
  // DEVMODE, and the source of replacement values when it gives one.
  CompleteDefaults(reinterpret_cast<DEVMODEW*>(defaults.data()));
  // Without an application's DEVMODE the core's defaults are the input, so
  // that every public field the plug-in sees is set and in range.
  std::vector<BYTE> input;
  if (!devmode) {
    input = defaults;
  } else if (!SanitizePublicDevmode(devmode, size, *reinterpret_cast<const DEVMODEW*>(defaults.data()), &input)) {
    return Fail(ERROR_INVALID_PARAMETER, std::unique_ptr<CorePdev>());
  }
  // The DEVOBJ for the devmode calls lives on this lambda's stack, so the pointer to it is taken
  // back out of the parameter block before returning. It has no engine handle yet, as the device
  // is created later.
  const DevmodePlugIn part{signature_, [this](DWORD mode, POEMDMPARAM param) {
                             DEVOBJ devobj{sizeof(DEVOBJ), nullptr, nullptr, printer_, module_,
                                           param->pPublicDMOut, param->pOEMDMOut, nullptr};
                             param->pdriverobj = &devobj;
                             param->hModule = module_;
                             const HRESULT hr = oem_->DevMode(mode, param);
                             param->pdriverobj = nullptr;
                             return hr;
                           }};
  const auto* in = reinterpret_cast<const DEVMODEW*>(input.data());
  // Compared with S_OK and not through FAILED, so another success code such as S_FALSE counts as a
  // refusal too.
  if (BuildPlugInDevmode(helper_, printer_, {part}, in, static_cast<DWORD>(input.size()), &pdev->devmode) != S_OK)
    return Fail(ERROR_INVALID_PARAMETER, std::unique_ptr<CorePdev>());
  // Points into the vector. From here on the vector must not be resized, because the DEVOBJ and
  // the helper's binding hold addresses inside it.
  auto* dm = reinterpret_cast<DEVMODEW*>(pdev->devmode.data());

  DRVENABLEDATA table{driverVersion_, static_cast<ULONG>(hooks_.size()), hooks_.data()};
  pdev->hdev = ddi::CreateDevice(table);
  if (!pdev->hdev) return nullptr;
  // The plug-in's private part follows the public part and the core's: with dmSize 220 and 100
  // core bytes it would start at byte 320. pdevOEM stays null until EnablePDEV has answered.
  pdev->devobj = DEVOBJ{sizeof(DEVOBJ), nullptr, pdev->hdev, printer_, module_, dm,
                        pdev->devmode.data() + dm->dmSize + coreExtra, nullptr};
  // From here on the plug-in's model reads and writes this device
  // context's DEVMODE through the helper's null-DEVMODE calls.
  if (!BindCurrent(*pdev)) {
    Teardown(*pdev);
    // The error is set after Teardown, so nothing in the cleanup can overwrite it.
    return Fail(ERROR_INVALID_DATA, std::unique_ptr<CorePdev>());
  }
  if (!PlanGeometry(*pdev)) {
    Teardown(*pdev);
    return nullptr;
  }

  // Cleared so that an error found after a failing EnablePDEV does not date from an earlier call.
  SetLastError(ERROR_SUCCESS);
  PDEVOEM oemPdev = nullptr;
  DRVENABLEDATA ded{driverVersion_, static_cast<ULONG>(hooks_.size()), hooks_.data()};
  const HRESULT enabled = oem_->EnablePDEV(&pdev->devobj, pdev->deviceName.data(), HS_DDI_MAX,
                                           pdev->patterns.data(), sizeof(GDIINFO), &pdev->gdiInfo, sizeof(DEVINFO),
                                           &pdev->devInfo, &ded, &oemPdev);
  // Success without an object counts as a failure as well. The enabled flag is still false here,
  // so Teardown does not call DisablePDEV.
  if (enabled != S_OK || !oemPdev) {
    Teardown(*pdev);
    return Refuse(ERROR_INVALID_FUNCTION, std::unique_ptr<CorePdev>());
  }
  // Stored before EnableSurface runs, because the plug-in's DriverDMS gets this DEVOBJ and may
  // look for its object there.
  pdev->devobj.pdevOEM = oemPdev;
  pdev->enabled = true;
  if (!EnableSurface(*pdev)) {
    Teardown(*pdev);
    return nullptr;
  }
  return pdev;
}

// The core's plan of the page, as the plug-in may adjust it, in the
// capabilities the plug-in's EnablePDEV receives.
bool UnidrvDriver::PlanGeometry(CorePdev& pdev) {
  const Geometry g = PlannedGeometry(*pdev.devobj.pPublicDM);
  // The proposal is the whole paper, with the imageable area starting at its corner. A plug-in
  // that changes nothing keeps it.
  PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA area{{0, 0}, g.paper};
  PDEV_ADJUST_PHYSICAL_PAPER_SIZE paper{g.paper};
  BOOL done = FALSE;
  // E_NOTIMPL means that the proposal stands. The structure is read back whatever `done` says, so
  // its contents alone decide.
  HRESULT hr = oem_->GetPDEVAdjustment(&pdev.devobj, PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE, &area, sizeof area, &done);
  if (FAILED(hr) && hr != E_NOTIMPL) return Refuse(ERROR_INVALID_FUNCTION, false);
  done = FALSE;
  hr = oem_->GetPDEVAdjustment(&pdev.devobj, PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE, &paper, sizeof paper, &done);
  if (FAILED(hr) && hr != E_NOTIMPL) return Refuse(ERROR_INVALID_FUNCTION, false);
  // The plug-in's answer must describe a page the engine can hold.
  const SIZEL& p = paper.szlPhysicalPaperSize;
  const SIZEL& a = area.szlImageableArea;
  if (!SideFits(p.cx) || !SideFits(p.cy) || !SideFits(a.cx) || !SideFits(a.cy) || area.ptImageOrigin.x < 0 ||
      area.ptImageOrigin.y < 0 || area.ptImageOrigin.x > p.cx || area.ptImageOrigin.y > p.cy)
    return Fail(ERROR_INVALID_DATA, false);
  GDIINFO& gi = pdev.gdiInfo;
  gi.ulVersion = GDI_DRIVER_VERSION;
  gi.ulTechnology = DT_RASPRINTER;
  gi.ulHorzRes = static_cast<ULONG>(a.cx);
  gi.ulVertRes = static_cast<ULONG>(a.cy);
  // Whole millimetres, 25.4 to the inch, in integers: 4960 pixels at 600 dpi give 4960 * 254 /
  // 6000 = 209.
  gi.ulHorzSize = static_cast<ULONG>(int64_t{a.cx} * 254 / (int64_t{g.dpiX} * 10));
  gi.ulVertSize = static_cast<ULONG>(int64_t{a.cy} * 254 / (int64_t{g.dpiY} * 10));
  gi.cBitsPixel = pdev.devobj.pPublicDM->dmColor == DMCOLOR_COLOR ? 24 : 1;
  gi.cPlanes = 1;
  gi.ulNumColors = gi.cBitsPixel == 24 ? 0xFFFFFF : 2;
  gi.ulLogPixelsX = static_cast<ULONG>(g.dpiX);
  gi.ulLogPixelsY = static_cast<ULONG>(g.dpiY);
  // The aspects take the other axis's resolution because they describe the shape of a pixel: at
  // 1200 x 600 dpi it is half as wide as it is tall.
  gi.ulAspectX = static_cast<ULONG>(g.dpiY);
  gi.ulAspectY = static_cast<ULONG>(g.dpiX);
  // The diagonal, by 1.414 for the square root of two: 600 gives 848.
  gi.ulAspectXY = static_cast<ULONG>(int64_t{g.dpiX} * 1414 / 1000);
  gi.ptlPhysOffset = POINTL{area.ptImageOrigin.x, area.ptImageOrigin.y};
  gi.szlPhysSize = p;
  gi.ulHTOutputFormat = gi.cBitsPixel == 24 ? HT_FORMAT_24BPP : HT_FORMAT_1BPP;
  pdev.devInfo.iDitherFormat = gi.cBitsPixel == 24 ? BMF_24BPP : BMF_1BPP;
  pdev.devInfo.flGraphicsCaps = GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE;
  return true;
}

// The device surface the DriverDMS hook flags are associated with.
bool UnidrvDriver::EnableSurface(CorePdev& pdev) {
  // The plug-in's EnablePDEV had write access to these capabilities after PlanGeometry filled
  // them, so the values are checked again before a surface is made from them.
  const GDIINFO& gi = pdev.gdiInfo;
  const ULONG format = FormatOfBits(gi.cBitsPixel);
  if (!format || gi.cPlanes != 1 || gi.ulHorzRes == 0 || gi.ulHorzRes > kMaxSurfaceSide || gi.ulVertRes == 0 ||
      gi.ulVertRes > kMaxSurfaceSide || gi.ulLogPixelsX == 0 || gi.ulLogPixelsY == 0)
    return Fail(ERROR_INVALID_DATA, false);
  if (pdev.devInfo.hpalDefault) {
    // A palette handle from the plug-in must be one that the engine knows.
    if (!ddi::FindPalette(pdev.devInfo.hpalDefault)) return Fail(ERROR_INVALID_DATA, false);
  } else {
    // The plug-in gave no palette: the core's default for the format.
    ULONG mono[2] = {0x000000, 0xFFFFFF};
    pdev.ownPalette = format == BMF_1BPP ? EngCreatePalette(PAL_INDEXED, 2, mono, 0, 0, 0)
                                         : EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    if (!pdev.ownPalette) return false;
    // The handle is kept in both places: devInfo is what the device uses, while ownPalette tells
    // Teardown that this palette is the core's to delete.
    pdev.devInfo.hpalDefault = pdev.ownPalette;
  }

  DWORD hooks = 0, needed = 0;
  if (oem_->DriverDMS(&pdev.devobj, &hooks, sizeof hooks, &needed) != S_OK || (hooks & HOOK_FLAGS) == 0)
    return Fail(ERROR_NOT_SUPPORTED, false);
  pdev.hooks = hooks & HOOK_FLAGS;

  auto device = ddi::FindDevice(pdev.hdev);
  if (!device) return Fail(ERROR_INVALID_HANDLE, false);
  // Hooks cast dhpdev to a DEVOBJ, which works because the DEVOBJ is the first member of head.
  device->dhpdev = reinterpret_cast<DHPDEV>(&pdev.head);
  device->palette = pdev.devInfo.hpalDefault;
  const SIZEL size{static_cast<LONG>(gi.ulHorzRes), static_cast<LONG>(gi.ulVertRes)};
  // The surface is created, then associated with the hook flags, then locked. A failure partway
  // leaves its handles in the PDEV for the caller's Teardown.
  pdev.surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(&pdev.head), size, format);
  if (!pdev.surface || !EngAssociateSurface(pdev.surface, pdev.hdev, pdev.hooks)) return false;
  pdev.pso = EngLockSurface(pdev.surface);
  return pdev.pso != nullptr;
}

bool UnidrvDriver::BindCurrent(CorePdev& pdev) {
  IVelCoreDevmode* core = nullptr;
  if (FAILED(helper_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core))) || !core) return false;
  const HRESULT hr = core->BindCurrentDevmode(reinterpret_cast<DEVMODEW*>(pdev.devmode.data()),
                                              static_cast<DWORD>(pdev.devmode.size()));
  core->Release();
  return SUCCEEDED(hr);
}

void UnidrvDriver::UnbindCurrent(const CorePdev& pdev) {
  IVelCoreDevmode* core = nullptr;
  // With an empty DEVMODE there is nothing bound to undo.
  if (pdev.devmode.empty() || FAILED(helper_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core))) ||
      !core)
    return;
  core->UnbindCurrentDevmode(reinterpret_cast<const DEVMODEW*>(pdev.devmode.data()));
  core->Release();
}

// Copes with a PDEV stopped at any stage: each handle is tested before use and cleared afterwards,
// so nothing is released twice.
void UnidrvDriver::Teardown(CorePdev& pdev) {
  if (pdev.enabled) {
    // The driver's DrvDestroyFont needs its device still enabled.
    if (pdev.hdev) ddi::ReleaseDeviceFonts(pdev.hdev);
    oem_->DisablePDEV(&pdev.devobj);
    pdev.enabled = false;
  }
  // The reverse of EnableSurface: unlock, delete the surface, then the device it belongs to. The
  // palette goes after the device that refers to it.
  if (pdev.pso) EngUnlockSurface(pdev.pso);
  if (pdev.surface) EngDeleteSurface(pdev.surface);
  if (pdev.hdev) ddi::DeleteDevice(pdev.hdev);
  if (pdev.ownPalette) EngDeletePalette(pdev.ownPalette);
  pdev.pso = nullptr;
  pdev.surface = nullptr;
  pdev.hdev = nullptr;
  pdev.ownPalette = nullptr;
  // Only now: the plug-in's DisablePDEV may still read its settings.
  UnbindCurrent(pdev);
}

bool UnidrvDriver::ResetPdev(CorePdev& oldPdev, CorePdev& newPdev) {
  if (!oldPdev.enabled || !newPdev.enabled) return Fail(ERROR_INVALID_PARAMETER, false);
  SetLastError(ERROR_SUCCESS);
  // EnablePdev has already made the new DEVMODE the current one by now, so a refusal has to bind
  // the old one again.
  if (oem_->ResetPDEV(&oldPdev.devobj, &newPdev.devobj) != S_OK) {
    // The old device context stays in use, and with it its DEVMODE.
    BindCurrent(oldPdev);
    return Refuse(ERROR_INVALID_FUNCTION, false);
  }
  BindCurrent(newPdev);
  return true;
}

void UnidrvDriver::DisablePdev(std::unique_ptr<CorePdev> pdev) {
  // Teardown needs the object intact; the unique_ptr frees it only when this function returns.
  if (pdev) Teardown(*pdev);
}

}  // namespace velwin::coredriver
