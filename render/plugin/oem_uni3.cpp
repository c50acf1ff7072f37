#include "oem_uni3.h"

#include <cstring>

#include "ddi_hooks.h"
#include "oem_pdev.h"
#include "settings_model.h"
#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "velwin/last_error.h"

namespace Qvpf {
namespace {

constexpr DWORD kPlugInInterfaceVersion = 0x00010000;

}  // namespace

COemUni3::COemUni3() = default;

COemUni3::~COemUni3() = default;

STDMETHODIMP COemUni3::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IPrintOemUni3) {
    *out = static_cast<IPrintOemUni3*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COemUni3::AddRef() { return static_cast<ULONG>(++refs_); }

STDMETHODIMP_(ULONG) COemUni3::Release() {
  const LONG left = --refs_;
  if (left == 0) {
    if (driver_) driver_->Release();
    devmodeHandler_.reset();
    if (coreHelper_) coreHelper_->Release();
    delete this;
  }
  return static_cast<ULONG>(left);
}

STDMETHODIMP COemUni3::GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) {
  if (!needed) return velwin::Fail(ERROR_INVALID_PARAMETER, E_FAIL);
  switch (mode) {
    case OEMGI_GETSIGNATURE:
    case OEMGI_GETVERSION:
    case OEMGI_GETPUBLISHERINFO:
    case OEMGI_GETREQUESTED_HELPER_INTERFACES:
      break;
    default:
      return velwin::Fail(ERROR_INVALID_PARAMETER, E_FAIL);
  }
  *needed = sizeof(DWORD);
  if (!buffer || size < sizeof(DWORD)) return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, E_FAIL);
  DWORD value = 0;
  switch (mode) {
    case OEMGI_GETSIGNATURE: value = kPluginSignature; break;
    case OEMGI_GETVERSION: value = PackVersionString("6.13.0.4"); break;
    case OEMGI_GETREQUESTED_HELPER_INTERFACES: value = OEMPUBLISH_IPRINTCOREHELPER; break;
    default:
      *needed = 0;
      return velwin::Fail(ERROR_NOT_SUPPORTED, E_FAIL);
  }
  std::memcpy(buffer, &value, sizeof value);
  return S_OK;
}

CDevmodeHandler* COemUni3::DevmodeHandlerFor(HANDLE printer) {
  // Two threads may ask for the printer's devmode at once; one handler.
  std::lock_guard lock(handlerLock_);
  if (!devmodeHandler_) devmodeHandler_ = std::make_unique<CDevmodeHandler>(printer, CDevmodeHandler::kOwnerRender);
  return devmodeHandler_.get();
}

STDMETHODIMP COemUni3::DevMode(DWORD mode, POEMDMPARAM param) {
  if (!param) return E_FAIL;
  CDevmodeHandler* handler = DevmodeHandlerFor(param->hPrinter);
  if (!handler) return S_OK;
  // A temporary model of the printer's defaults, made only when the
  // handler has no stored default part.
  std::unique_ptr<SettingsModel> model;
  auto makeModel = [&]() -> IDeviceModelMgr* {
    if (!description_) description_ = DescriptionOf(param->hPrinter);
    model = MakeSettingsModel(nullptr, {}, description_, coreHelper_, param->hPrinter);
    if (model) ExportSettings(*model, param->hPrinter, kStorageDefaults);
    return model.get();
  };
  return AnswerDevmodeRequest(*handler, CDevmodeHandler::kOwnerRender, mode, param, makeModel, coreHelper_);
}

STDMETHODIMP COemUni3::EnableDriver(DWORD, DWORD, PDRVENABLEDATA ded) {
  if (!ded) return E_POINTER;
  const auto table = HookTable();
  ded->iDriverVersion = kPlugInInterfaceVersion;
  ded->c = static_cast<ULONG>(table.size());
  ded->pdrvfn = const_cast<DRVFN*>(table.data());
  return S_OK;
}

STDMETHODIMP COemUni3::DisableDriver() {
  if (driver_) {
    driver_->Release();
    driver_ = nullptr;
  }
  return S_OK;
}

STDMETHODIMP COemUni3::EnablePDEV(PDEVOBJ pdevobj, PWSTR printerName, ULONG patternCount, HSURF* patterns,
                                  ULONG gdiInfoSize, GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                                  DRVENABLEDATA* ded, PDEVOEM* out) {
  COemPDEVUni* object = EnablePDEVWorker(pdevobj, printerName, patternCount, patterns, gdiInfoSize, gdiInfo,
                                         devInfoSize, devInfo, ded, coreHelper_, &adjustment_);
  if (out) *out = object;
  return object ? S_OK : E_FAIL;
}

STDMETHODIMP COemUni3::DisablePDEV(PDEVOBJ pdevobj) {
  DisablePDEVWorker(pdevobj);
  return S_OK;
}

STDMETHODIMP COemUni3::ResetPDEV(PDEVOBJ oldObj, PDEVOBJ newObj) {
  return ResetPDEVWorker(oldObj, newObj) ? S_OK : E_FAIL;
}

STDMETHODIMP COemUni3::PublishDriverInterface(IUnknown* core) {
  if (!core) return E_POINTER;
  if (!coreHelper_) {
    IPrintCoreHelperUni* helper = nullptr;
    // The settings models learn their core from the helper they are given.
    if (SUCCEEDED(core->QueryInterface(IID_IPrintCoreHelperUni, reinterpret_cast<void**>(&helper))) && helper)
      coreHelper_ = helper;
  }
  if (driver_) return S_OK;
  IPrintOemDriverUni* driver = nullptr;
  const HRESULT hr = core->QueryInterface(IID_IPrintOemDriverUni, reinterpret_cast<void**>(&driver));
  if (SUCCEEDED(hr)) driver_ = driver;
  return hr;
}

STDMETHODIMP COemUni3::GetImplementedMethod(PSTR) { return S_FALSE; }

STDMETHODIMP COemUni3::DriverDMS(PVOID devobj, PVOID buffer, DWORD size, PDWORD needed) {
  if (!buffer || size < sizeof(DWORD)) {
    if (needed) *needed = sizeof(DWORD);
    return E_NOTIMPL;
  }
  DWORD hooks = kPluginHookFlags;
  auto* device = static_cast<PDEVOBJ>(devobj);
  auto* object = device ? static_cast<COemPDEVUni*>(device->pdevOEM) : nullptr;
  SettingsModel* model = object ? object->GetSettingsModel() : nullptr;
  if (model) {
    std::string method;
    if (model->GetOption("TransparentProcessMethod", &method) == S_OK) {
      if (method == "Type1") hooks |= HOOK_ALPHABLEND;
      if (method == "Type2") hooks |= HOOK_ALPHABLEND | HOOK_TRANSPARENTBLT;
      if (method == "Type3") hooks |= HOOK_TRANSPARENTBLT;
    }
  }
  std::memcpy(buffer, &hooks, sizeof hooks);
  return S_OK;
}

STDMETHODIMP COemUni3::CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT* result) {
  if (result) *result = 0;
  return S_OK;
}

STDMETHODIMP COemUni3::FilterGraphics(PDEVOBJ pdevobj, PBYTE buffer, DWORD length) {
  if (!driver_) return S_FALSE;
  DWORD written = 0;
  driver_->DrvWriteSpoolBuf(pdevobj, buffer, length, &written);
  return written == length ? S_OK : S_FALSE;
}

STDMETHODIMP COemUni3::GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD type, PVOID buffer, DWORD size, BOOL* done) {
  if (!pdevobj || !buffer || !done) return S_FALSE;
  if (type != PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE && type != PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE) return S_FALSE;
  // The buffer must hold the record of its type.
  if (type == PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE && size < sizeof(PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA))
    return S_FALSE;
  if (type == PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE && size < sizeof(PDEV_ADJUST_PHYSICAL_PAPER_SIZE)) return S_FALSE;
  if (!adjustment_.valid &&
      !SurfaceSizeWorker(pdevobj, pdevobj->hEngine, pdevobj->hPrinter, coreHelper_, &adjustment_))
    return S_OK;
  if (type == PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE) {
    auto* area = static_cast<PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA*>(buffer);
    if (area->szlImageableArea.cx != adjustment_.printableWidth ||
        area->szlImageableArea.cy != adjustment_.printableHeight) {
      area->szlImageableArea = SIZEL{adjustment_.printableWidth, adjustment_.printableHeight};
      *done = TRUE;
    }
  } else {
    auto* paper = static_cast<PDEV_ADJUST_PHYSICAL_PAPER_SIZE*>(buffer);
    if (paper->szlPhysicalPaperSize.cx != adjustment_.paperWidth ||
        paper->szlPhysicalPaperSize.cy != adjustment_.paperHeight) {
      paper->szlPhysicalPaperSize = SIZEL{adjustment_.paperWidth, adjustment_.paperHeight};
      *done = TRUE;
    }
  }
  return S_OK;
}

// The core's optional methods; GetImplementedMethod names none of them.
STDMETHODIMP COemUni3::ImageProcessing(PDEVOBJ, PBYTE, BITMAPINFOHEADER*, PBYTE, DWORD, IPPARAMS*, PBYTE*) {
  return E_NOTIMPL;
}
STDMETHODIMP COemUni3::Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) {
  return E_NOTIMPL;
}
STDMETHODIMP COemUni3::MemoryUsage(PDEVOBJ, OEMMEMORYUSAGE*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::DownloadFontHeader(PDEVOBJ, UNIFONTOBJ*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::DownloadCharGlyph(PDEVOBJ, UNIFONTOBJ*, HGLYPH, PDWORD, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::TTDownloadMethod(PDEVOBJ, UNIFONTOBJ*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::OutputCharStr(PDEVOBJ, UNIFONTOBJ*, DWORD, DWORD, PVOID) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::SendFontCmd(PDEVOBJ, UNIFONTOBJ*, FINVOCATION*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                       POINTL*, MIX) {
  return E_NOTIMPL;
}
STDMETHODIMP COemUni3::TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::WritePrinter(PDEVOBJ, PVOID, DWORD, PDWORD) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::DownloadPattern(PDEVOBJ, SURFOBJ*, LONG) { return E_NOTIMPL; }
STDMETHODIMP COemUni3::SetBandSize(PDEVOBJ, INT, DWORD, DWORD, DWORD, PDWORD) { return E_NOTIMPL; }

}  // namespace Qvpf
