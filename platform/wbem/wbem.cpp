// The management service of this platform: the local namespace ROOT\CIMV2
// with the class Win32_ServerFeature, whose rows the machine setting
// "wmi.server_features" lists.
#include "velwin/wbem.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/sysroot.h"

namespace velwin::com {
bool ThreadInitialized();
}  // namespace velwin::com

namespace velwin::wbem {
namespace {

constexpr std::string_view kServerFeatureClass = "win32_serverfeature";
constexpr std::string_view kFeatureSetting = "wmi.server_features";

// Reference counting and IUnknown for one interface.
template <class Interface>
class Object : public Interface {
 public:
  explicit Object(REFIID iid) : iid_(iid) {}
  virtual ~Object() = default;
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == iid_) {
      *ppv = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  const IID& iid_;
  std::atomic<ULONG> refs_{1};
};

std::string Lower(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '?';
  return out;
}

std::u16string_view Text(const BSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// One row of Win32_ServerFeature: its ID.
class ServerFeature final : public Object<IWbemClassObject> {
 public:
  explicit ServerFeature(LONG id) : Object(IID_IWbemClassObject), id_(id) {}

  STDMETHODIMP Get(LPCWSTR name, LONG, VARIANT* value, CIMTYPE* type, LONG* flavor) override {
    if (!name) return WBEM_E_INVALID_PARAMETER;
    if (Lower(name) != "id") return WBEM_E_NOT_FOUND;
    if (value) {
      *value = VARIANT{};
      value->vt = VT_I4;
      value->lVal = id_;
    }
    if (type) *type = 19;  // CIM_UINT32
    if (flavor) *flavor = 0;
    return WBEM_S_NO_ERROR;
  }
  STDMETHODIMP GetQualifierSet(IWbemQualifierSet**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP Put(LPCWSTR, LONG, VARIANT*, CIMTYPE) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP Delete(LPCWSTR) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetNames(LPCWSTR, LONG, VARIANT*, SAFEARRAY**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP BeginEnumeration(LONG) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP Next(LONG, BSTR*, VARIANT*, CIMTYPE*, LONG*) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP EndEnumeration() override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetPropertyQualifierSet(LPCWSTR, IWbemQualifierSet**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP Clone(IWbemClassObject**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetObjectText(LONG, BSTR*) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP SpawnDerivedClass(LONG, IWbemClassObject**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP SpawnInstance(LONG, IWbemClassObject**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP CompareTo(LONG, IWbemClassObject*) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetPropertyOrigin(LPCWSTR, BSTR*) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP InheritsFrom(LPCWSTR) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetMethod(LPCWSTR, LONG, IWbemClassObject**, IWbemClassObject**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP PutMethod(LPCWSTR, LONG, IWbemClassObject*, IWbemClassObject*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP DeleteMethod(LPCWSTR) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP BeginMethodEnumeration(LONG) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP NextMethod(LONG, BSTR*, IWbemClassObject**, IWbemClassObject**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP EndMethodEnumeration() override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetMethodQualifierSet(LPCWSTR, IWbemQualifierSet**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetMethodOrigin(LPCWSTR, BSTR*) override { return WBEM_E_NOT_SUPPORTED; }

 private:
  LONG id_;
};

// The rows of one query, handed out in order.
class Rows final : public Object<IEnumWbemClassObject> {
 public:
  Rows(std::vector<LONG> ids, bool forwardOnly)
      : Object(IID_IEnumWbemClassObject), ids_(std::move(ids)), forwardOnly_(forwardOnly) {}

  STDMETHODIMP Reset() override {
    if (forwardOnly_) return WBEM_E_INVALID_OPERATION;
    next_ = 0;
    return WBEM_S_NO_ERROR;
  }
  STDMETHODIMP Next(LONG, ULONG count, IWbemClassObject** objects, ULONG* returned) override {
    if (!objects || !returned) return WBEM_E_INVALID_PARAMETER;
    *returned = 0;
    while (*returned < count && next_ < ids_.size()) {
      auto* row = new (std::nothrow) ServerFeature(ids_[next_]);
      if (!row) return E_OUTOFMEMORY;
      objects[(*returned)++] = row;
      ++next_;
    }
    return *returned == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
  }
  STDMETHODIMP NextAsync(ULONG, IWbemObjectSink*) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP Clone(IEnumWbemClassObject**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP Skip(LONG, ULONG count) override {
    const size_t left = ids_.size() - next_;
    next_ += count < left ? count : left;
    return count <= left ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
  }

 private:
  std::vector<LONG> ids_;
  size_t next_ = 0;
  bool forwardOnly_;
};

// The machine's server features; none without the setting, nothing when
// the setting holds anything but decimal IDs.
std::optional<std::vector<LONG>> InstalledFeatures() {
  const std::string list = GetMachineSetting(kFeatureSetting, "");
  std::vector<LONG> ids;
  if (list.empty()) return ids;
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    std::string_view item(list.data() + at, end - at);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    LONG id = 0;
    const auto [stop, error] = std::from_chars(item.data(), item.data() + item.size(), id);
    if (item.empty() || error != std::errc() || stop != item.data() + item.size() || id < 0) return std::nullopt;
    ids.push_back(id);
    at = end + 1;
  }
  return ids;
}

// Splits a WQL text into words; "=" stands alone.
std::vector<std::string> Words(const std::string& query) {
  std::vector<std::string> words;
  std::string word;
  const auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (char c : query) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      flush();
    } else if (c == '=') {
      flush();
      words.emplace_back("=");
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

// The IDs a query asks for: every row, or the one of "WHERE ID = n".
HRESULT RunQuery(const std::string& query, std::vector<LONG>* rows) {
  const std::vector<std::string> w = Words(query);
  if (w.size() < 4 || w[0] != "select" || w[1] != "*" || w[2] != "from") return WBEM_E_INVALID_QUERY;
  if (w[3] != kServerFeatureClass) return WBEM_E_INVALID_CLASS;
  std::optional<LONG> wanted;
  if (w.size() != 4) {
    LONG id = 0;
    if (w.size() != 8 || w[4] != "where" || w[5] != "id" || w[6] != "=") return WBEM_E_INVALID_QUERY;
    const auto [stop, error] = std::from_chars(w[7].data(), w[7].data() + w[7].size(), id);
    if (error != std::errc() || stop != w[7].data() + w[7].size()) return WBEM_E_INVALID_QUERY;
    wanted = id;
  }
  const auto installed = InstalledFeatures();
  if (!installed) return WBEM_E_FAILED;
  for (LONG id : *installed)
    if (!wanted || id == *wanted) rows->push_back(id);
  return WBEM_S_NO_ERROR;
}

class Services final : public Object<IWbemServices> {
 public:
  Services() : Object(IID_IWbemServices) {}

  STDMETHODIMP ExecQuery(const BSTR language, const BSTR query, LONG flags, IWbemContext*,
                         IEnumWbemClassObject** rows) override {
    if (!rows) return WBEM_E_INVALID_PARAMETER;
    *rows = nullptr;
    if (!language || !query) return WBEM_E_INVALID_PARAMETER;
    if (Lower(Text(language)) != "wql") return WBEM_E_INVALID_QUERY_TYPE;
    std::vector<LONG> ids;
    if (const HRESULT hr = RunQuery(Lower(Text(query)), &ids); FAILED(hr)) return hr;
    auto* found = new (std::nothrow) Rows(std::move(ids), (flags & WBEM_FLAG_FORWARD_ONLY) != 0);
    if (!found) return E_OUTOFMEMORY;
    *rows = found;
    return WBEM_S_NO_ERROR;
  }

  STDMETHODIMP OpenNamespace(const BSTR, LONG, IWbemContext*, IWbemServices**, IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP CancelAsyncCall(IWbemObjectSink*) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP QueryObjectSink(LONG, IWbemObjectSink**) override { return WBEM_E_NOT_SUPPORTED; }
  STDMETHODIMP GetObject(const BSTR, LONG, IWbemContext*, IWbemClassObject**, IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP GetObjectAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP PutClass(IWbemClassObject*, LONG, IWbemContext*, IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP PutClassAsync(IWbemClassObject*, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP DeleteClass(const BSTR, LONG, IWbemContext*, IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP DeleteClassAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP CreateClassEnum(const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP CreateClassEnumAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP PutInstance(IWbemClassObject*, LONG, IWbemContext*, IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP PutInstanceAsync(IWbemClassObject*, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP DeleteInstance(const BSTR, LONG, IWbemContext*, IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP DeleteInstanceAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP CreateInstanceEnum(const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP CreateInstanceEnumAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP ExecQueryAsync(const BSTR, const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP ExecNotificationQuery(const BSTR, const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP ExecNotificationQueryAsync(const BSTR, const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP ExecMethod(const BSTR, const BSTR, LONG, IWbemContext*, IWbemClassObject*, IWbemClassObject**,
                          IWbemCallResult**) override {
    return WBEM_E_NOT_SUPPORTED;
  }
  STDMETHODIMP ExecMethodAsync(const BSTR, const BSTR, LONG, IWbemContext*, IWbemClassObject*,
                               IWbemObjectSink*) override {
    return WBEM_E_NOT_SUPPORTED;
  }
};

class Locator final : public Object<IWbemLocator> {
 public:
  Locator() : Object(IID_IWbemLocator) {}
  STDMETHODIMP ConnectServer(const BSTR resource, const BSTR user, const BSTR password, const BSTR, LONG,
                             const BSTR authority, IWbemContext*, IWbemServices** services) override {
    if (!services) return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    if (!resource) return WBEM_E_INVALID_PARAMETER;
    // Only this machine's namespace; a local connection takes no
    // credentials of its own.
    const std::string name = Lower(Text(resource));
    if (name != "root\\cimv2" && name != "\\\\.\\root\\cimv2") return WBEM_E_INVALID_NAMESPACE;
    if (!Text(user).empty() || !Text(password).empty() || !Text(authority).empty()) return WBEM_E_LOCAL_CREDENTIALS;
    auto* connected = new (std::nothrow) Services;
    if (!connected) return E_OUTOFMEMORY;
    *services = connected;
    return WBEM_S_NO_ERROR;
  }
};

class LocatorFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // A process-wide object: counting keeps it alive, nothing more.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* locator = new (std::nothrow) Locator;
    if (!locator) return E_OUTOFMEMORY;
    const HRESULT hr = locator->QueryInterface(riid, ppv);
    locator->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

std::atomic<bool> g_securitySet{false};

}  // namespace

IClassFactory* SystemClassFactory(REFCLSID clsid) {
  static LocatorFactory locator;
  return clsid == CLSID_WbemLocator ? &locator : nullptr;
}

}  // namespace velwin::wbem

HRESULT WINAPI CoInitializeSecurity(PSECURITY_DESCRIPTOR, LONG, void*, void*, DWORD, DWORD, void*, DWORD, void*) {
  if (!velwin::com::ThreadInitialized()) return CO_E_NOTINITIALIZED;
  bool expected = false;
  return velwin::wbem::g_securitySet.compare_exchange_strong(expected, true) ? S_OK : RPC_E_TOO_LATE;
}

HRESULT WINAPI CoSetProxyBlanket(IUnknown* proxy, DWORD, DWORD, OLECHAR*, DWORD, DWORD, void*, DWORD) {
  if (!proxy) return E_INVALIDARG;
  IWbemServices* services = nullptr;
  if (FAILED(proxy->QueryInterface(IID_IWbemServices, reinterpret_cast<void**>(&services)))) return E_NOINTERFACE;
  services->Release();
  return S_OK;
}
