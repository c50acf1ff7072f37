// The core's interface for its UI plug-ins. The stand-in core keeps no
// settings of its own beyond its helper's options and has no property
// sheet of its own, so each call says it is not available.
#include <atomic>

#include "coredriver/ui/ui_core.h"

namespace velwin::coredriver {
namespace {

class OemDriverUi final : public IPrintOemDriverUI {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemDriverUI) {
      *ppv = static_cast<IPrintOemDriverUI*>(this);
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
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace

IPrintOemDriverUI* CreateOemDriverUi() { return new OemDriverUi; }

}  // namespace velwin::coredriver
