// The core's interface for its rendering plug-ins: the plug-in's printer
// data goes to the job of the device object's printer handle.
#include <atomic>

#include "coredriver/rendering/unidrv_core.h"
#include "velwin/spooler.h"

namespace velwin::coredriver {
namespace {

class OemDriverUni final : public IPrintOemDriverUni {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemDriverUni) {
      *ppv = static_cast<IPrintOemDriverUni*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  // The core keeps no settings of its own beyond its helper's options.
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }

  // All or nothing: a short write is a failure with the count written.
  STDMETHODIMP DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) override {
    if (pdwResult) *pdwResult = 0;
    if (!pdevobj || pdevobj->dwSize < sizeof(DEVOBJ) || (!pBuffer && cbSize) || !pdwResult) return E_INVALIDARG;
    DWORD written = 0;
    const BOOL ok = WritePrinter(pdevobj->hPrinter, pBuffer, cbSize, &written);
    *pdwResult = written;
    return ok && written == cbSize ? S_OK : E_FAIL;
  }

  // Cursor moves, standard variables and GPD data belong to the core's own
  // command output, which the stand-in does not have.
  STDMETHODIMP DrvXMoveTo(PDEVOBJ, INT, DWORD, INT* piResult) override {
    if (piResult) *piResult = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvYMoveTo(PDEVOBJ, INT, DWORD, INT* piResult) override {
    if (piResult) *piResult = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvGetStandardVariable(PDEVOBJ, DWORD, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DrvGetGPDData(PDEVOBJ, DWORD, PVOID, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUniTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
                             MIX) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvWriteAbortBuf(PDEVOBJ, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }

 private:
  ~OemDriverUni() = default;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

IPrintOemDriverUni* CreateOemDriverUni() { return new OemDriverUni; }

}  // namespace velwin::coredriver
