#pragma once
// The rendering plug-in object the Unidrv core drives: bring-up, devmode
// requests, the hook table, the device contexts and their adjustments.
#include <atomic>
#include <memory>
#include <mutex>

#include "velwin/coredriver.h"
#include "velwin/printoem.h"

namespace Qvpf {

class CDevmodeHandler;
class CDeviceDescription_PlugIn;

// What GetPDEVAdjustment learnt from the render module, in device pixels.
struct PDEVAdjustmentCache {
  LONG valid = 0;
  LONG printableWidth = 0;
  LONG printableHeight = 0;
  LONG paperWidth = 0;
  LONG paperHeight = 0;
};

inline constexpr DWORD kPluginSignature = 0x51565046;  // 'QVPF'
inline constexpr DWORD kPluginHookFlags = 0x24EB;

class COemUni3 final : public IPrintOemUni3 {
 public:
  COemUni3();
  COemUni3(const COemUni3&) = delete;
  COemUni3& operator=(const COemUni3&) = delete;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetInfo)(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) override;
  STDMETHOD(DevMode)(DWORD mode, POEMDMPARAM param) override;
  STDMETHOD(EnableDriver)(DWORD version, DWORD size, PDRVENABLEDATA ded) override;
  STDMETHOD(DisableDriver)() override;
  STDMETHOD(EnablePDEV)(PDEVOBJ pdevobj, PWSTR printerName, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                        GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, DRVENABLEDATA* ded,
                        PDEVOEM* out) override;
  STDMETHOD(DisablePDEV)(PDEVOBJ pdevobj) override;
  STDMETHOD(ResetPDEV)(PDEVOBJ oldObj, PDEVOBJ newObj) override;
  STDMETHOD(PublishDriverInterface)(IUnknown* core) override;
  STDMETHOD(GetImplementedMethod)(PSTR name) override;
  STDMETHOD(DriverDMS)(PVOID devobj, PVOID buffer, DWORD size, PDWORD needed) override;
  STDMETHOD(CommandCallback)(PDEVOBJ, DWORD, DWORD, PDWORD, INT* result) override;
  STDMETHOD(ImageProcessing)(PDEVOBJ, PBYTE, BITMAPINFOHEADER*, PBYTE, DWORD, IPPARAMS*, PBYTE*) override;
  STDMETHOD(FilterGraphics)(PDEVOBJ pdevobj, PBYTE buffer, DWORD length) override;
  STDMETHOD(Compression)(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) override;
  STDMETHOD(HalftonePattern)(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) override;
  STDMETHOD(MemoryUsage)(PDEVOBJ, OEMMEMORYUSAGE*) override;
  STDMETHOD(DownloadFontHeader)(PDEVOBJ, UNIFONTOBJ*, DWORD*) override;
  STDMETHOD(DownloadCharGlyph)(PDEVOBJ, UNIFONTOBJ*, HGLYPH, PDWORD, DWORD*) override;
  STDMETHOD(TTDownloadMethod)(PDEVOBJ, UNIFONTOBJ*, DWORD*) override;
  STDMETHOD(OutputCharStr)(PDEVOBJ, UNIFONTOBJ*, DWORD, DWORD, PVOID) override;
  STDMETHOD(SendFontCmd)(PDEVOBJ, UNIFONTOBJ*, FINVOCATION*) override;
  STDMETHOD(TextOutAsBitmap)(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
                             MIX) override;
  STDMETHOD(TTYGetInfo)(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) override;
  STDMETHOD(WritePrinter)(PDEVOBJ, PVOID, DWORD, PDWORD) override;
  STDMETHOD(DownloadPattern)(PDEVOBJ, SURFOBJ*, LONG) override;
  STDMETHOD(GetPDEVAdjustment)(PDEVOBJ pdevobj, DWORD type, PVOID buffer, DWORD size, BOOL* done) override;
  STDMETHOD(SetBandSize)(PDEVOBJ, INT, DWORD, DWORD, DWORD, PDWORD) override;

  const PDEVAdjustmentCache& AdjustmentCache() const { return adjustment_; }

 private:
  ~COemUni3();
  // The handler of the first DevMode call, made once even when calls race.
  CDevmodeHandler* DevmodeHandlerFor(HANDLE printer);

  std::atomic<LONG> refs_{1};
  CDeviceDescription_PlugIn* description_ = nullptr;  // not owned
  IPrintOemDriverUni* driver_ = nullptr;
  std::mutex handlerLock_;
  std::unique_ptr<CDevmodeHandler> devmodeHandler_;
  IPrintCoreHelperUni* coreHelper_ = nullptr;
  PDEVAdjustmentCache adjustment_;
};

}  // namespace Qvpf
