#pragma once
// The class factory of the rendering plug-in's one class.
#include <atomic>

#include "velwin/com.h"

namespace Qvpf {

class COemCF final : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override;
  STDMETHOD(LockServer)(BOOL lock) override;

 private:
  std::atomic<LONG> refs_{1};
};

}  // namespace Qvpf
