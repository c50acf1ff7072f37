#pragma once
// The COM plumbing and the option calls both stand-in cores answer alike:
// reference counting, the interfaces each helper answers, and the
// IPrintCoreHelper methods that go straight to the shared option logic.
#include <atomic>

#include "coredriver/core_options.h"
#include "velwin/msxml.h"

namespace velwin::coredriver {

template <typename Interface>
class CoreHelperBase : public Interface, public IVelCoreDevmode {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintCoreHelper || riid == own_iid_) {
      *ppv = static_cast<Interface*>(this);
    } else if (riid == IID_IVelCoreDevmode) {
      *ppv = static_cast<IVelCoreDevmode*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    this->AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  STDMETHODIMP GetOption(const DEVMODEW* dm, DWORD cb, PCSTR feature, PCSTR* option) override {
    return options_.GetOption(dm, cb, feature, option);
  }
  STDMETHODIMP SetOptions(PDEVMODEW dm, DWORD cb, BOOL, const PRINT_FEATURE_OPTION* pairs, DWORD count,
                          PDWORD written, PDWORD result) override {
    return options_.SetOptions(dm, cb, pairs, count, written, result);
  }
  // The stand-ins do not evaluate the data file's constraints.
  STDMETHODIMP EnumConstrainedOptions(const DEVMODEW*, DWORD, PCSTR, PCSTR**, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP WhyConstrained(const DEVMODEW*, DWORD, PCSTR, PCSTR, const PRINT_FEATURE_OPTION**, DWORD*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP EnumFeatures(PCSTR** list, DWORD* count) override { return options_.EnumFeatures(list, count); }
  STDMETHODIMP EnumOptions(PCSTR feature, PCSTR** list, DWORD* count) override {
    return options_.EnumOptions(feature, list, count);
  }
  STDMETHODIMP CreateInstanceOfMSXMLObject(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid,
                                           LPVOID* ppv) override {
    return velwin::msxml::CreateObject(clsid, outer, riid, ppv);
  }

  STDMETHODIMP_(DWORD) GetCoreExtraSize() override { return options_.ExtraSize(); }
  STDMETHODIMP WriteDefaultDevmode(PDEVMODEW dm, DWORD cb) override { return options_.WriteDefaultDevmode(dm, cb); }
  STDMETHODIMP BindCurrentDevmode(PDEVMODEW dm, DWORD cb) override { return options_.BindCurrent(dm, cb); }
  STDMETHODIMP_(void) UnbindCurrentDevmode(const DEVMODEW* dm) override { options_.UnbindCurrent(dm); }

 protected:
  CoreHelperBase(std::vector<CoreFeature> features, const IID& own_iid, DWORD size_offset)
      : own_iid_(own_iid), options_(std::move(features), size_offset) {}
  virtual ~CoreHelperBase() = default;

  const IID& own_iid_;
  std::atomic<ULONG> refs_{1};
  CoreOptions options_;
};

}  // namespace velwin::coredriver
