// The credential tool: each Ask answers with the host's entry for the
// tool's prompt (user ID, password, account ID), 1 when that entry is
// "cancel", and fails (2) when the host gave none or the reply does not fit.
// The field rules it is given are kept only to be answered S_OK.
#include <cstring>
#include <new>
#include <string>

#include "description/support/support.h"
#include "velwin/export.h"
#include "velwin/prompt_answers.h"
#include "velwin/sync.h"

namespace {

using Qvps::CLSID_CredentialTool;
using Qvps::IID_ICredentialTool;

constexpr LONG kConfirmed = 0;
constexpr LONG kCancelled = 1;
constexpr LONG kFailed = 2;

class Tool final : public Qvps::ICredentialTool {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ICredentialTool) {
      *ppv = static_cast<Qvps::ICredentialTool*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHODIMP SetResourceValue(LONG) override { return S_OK; }
  STDMETHODIMP Reserved() override { return E_NOTIMPL; }
  STDMETHODIMP SetFieldRule(const char* field, const char* rules) override {
    return field && rules ? S_OK : E_INVALIDARG;
  }
  STDMETHODIMP_(LONG) Ask(LONG_PTR, const char*, char* reply, DWORD replySize) override {
    const auto entry = velwin::prompts::Answer(velwin::prompts::kCredentialToolEntry);
    if (!entry || entry->empty()) return kFailed;
    if (entry->size() == 1 && (*entry)[0] == "cancel") return kCancelled;
    static constexpr const char* kKeys[] = {"UserID=", "Password=", "AccountID="};
    std::string pairs;
    for (size_t i = 0; i < 3; ++i) {
      pairs += kKeys[i];
      if (i < entry->size()) pairs += (*entry)[i];
      pairs += '\0';
    }
    pairs += '\0';
    const bool fits = reply && pairs.size() <= replySize;
    if (fits) std::memcpy(reply, pairs.data(), pairs.size());
    // The password was in this copy too.
    std::memset(pairs.data(), 0, pairs.size());
    return fits ? kConfirmed : kFailed;
  }

 private:
  LONG refs_ = 1;
};

class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* tool = new (std::nothrow) Tool;
    if (!tool) return E_OUTOFMEMORY;
    const HRESULT hr = tool->QueryInterface(riid, ppv);
    tool->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  LONG refs_ = 1;
};

}  // namespace

VEL_EXPORT_C HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_CredentialTool) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) Factory;
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}
