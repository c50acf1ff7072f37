#pragma once
// The one class factory of the module. It serves both classes: the
// interface asked for decides which object is handed out, the IOemUI object
// (IUnknown, IPrintOemUI, IPrintOemUI2) or, for any other interface while
// the process has not met the PostScript core, the PrintTicket provider.
#include <atomic>

#include "velwin/com.h"

class COemUICF final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  STDMETHODIMP LockServer(BOOL fLock) override;

 private:
  ~COemUICF() = default;
  std::atomic<LONG> refs_{1};
};
