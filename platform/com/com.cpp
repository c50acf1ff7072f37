#include "velwin/com.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "store/store.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/shobjidl.h"
#include "velwin/utf.h"
#include "velwin/wbem.h"

namespace velwin::com {
namespace {

// COM initialisation of the calling thread.
struct ThreadState {
  int count = 0;
  DWORD mode = 0;
};
thread_local ThreadState t_state;

bool Initialized() { return t_state.count > 0; }

struct Registration {
  CLSID clsid;
  IUnknown* object;
  DWORD context;
};

// Class objects registered in this process, by cookie.
struct Registry {
  std::mutex lock;
  std::map<DWORD, Registration> by_cookie;
  DWORD next_cookie = 1;
};

Registry& Reg() {
  static auto* registry = new Registry;
  return *registry;
}

std::string ClsidText(REFCLSID id) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1, id.Data2, id.Data3,
                id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS com_inproc_servers ("
    "  clsid TEXT PRIMARY KEY,"
    "  module TEXT NOT NULL)";

// The module registered for a class: REGDB_E_CLASSNOTREG when none is.
HRESULT RegisteredModule(REFCLSID clsid, std::u16string* module) {
  try {
    auto& db = store::Db::ForThread();
    db.EnsureSchema("com", kSchema);
    store::Statement query(db, "SELECT module FROM com_inproc_servers WHERE clsid = ?");
    query.Bind(1, ClsidText(clsid));
    if (!query.Step()) return REGDB_E_CLASSNOTREG;
    *module = ToUtf16(query.Text(0));
    return S_OK;
  } catch (const store::Error&) {
    return REGDB_E_READREGDB;
  }
}

// The class object from the server module: loaded as LoadLibraryW loads it
// and kept loaded for the rest of the process once it has served a class.
HRESULT ClassObjectFromModule(const std::u16string& module_name, REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  HMODULE module = LoadLibraryW(module_name.c_str());
  if (!module) return HRESULT_FROM_WIN32(GetLastError());
  auto get_class_object = ProcAs<PFN_DLLGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  if (!get_class_object) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  const HRESULT hr = get_class_object(clsid, riid, ppv);
  if (FAILED(hr)) {
    *ppv = nullptr;
    FreeLibrary(module);
  }
  return hr;
}

}  // namespace

bool ThreadInitialized() { return Initialized(); }

HRESULT RegisterInprocServer(REFCLSID clsid, std::u16string_view module) {
  if (module.empty() || module.find(u'\0') != std::u16string_view::npos) return E_INVALIDARG;
  try {
    auto& db = store::Db::ForThread();
    db.EnsureSchema("com", kSchema);
    store::Statement insert(db, "INSERT OR REPLACE INTO com_inproc_servers (clsid, module) VALUES (?, ?)");
    insert.Bind(1, ClsidText(clsid)).Bind(2, ToUtf8(module));
    insert.Run();
    return S_OK;
  } catch (const store::Error&) {
    return REGDB_E_WRITEREGDB;
  }
}

}  // namespace velwin::com

using namespace velwin;
using namespace velwin::com;

HRESULT WINAPI CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  constexpr DWORD kKnown = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
  if (pvReserved || (dwCoInit & ~kKnown)) return E_INVALIDARG;
  const DWORD mode = dwCoInit & COINIT_APARTMENTTHREADED;
  if (t_state.count > 0 && t_state.mode != mode) return RPC_E_CHANGED_MODE;
  t_state.mode = mode;
  return ++t_state.count == 1 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize() {
  if (t_state.count > 0) --t_state.count;
}

HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!Initialized()) return CO_E_NOTINITIALIZED;
  IUnknown* registered = nullptr;
  {
    auto& reg = Reg();
    std::lock_guard lock(reg.lock);
    for (const auto& [cookie, r] : reg.by_cookie) {
      if (r.clsid == rclsid && (r.context & dwClsContext)) {
        registered = r.object;
        registered->AddRef();
        break;
      }
    }
  }
  if (registered) {
    const HRESULT hr = registered->QueryInterface(riid, ppv);
    registered->Release();
    return hr;
  }
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  // The system's own classes that the platform layer serves.
  if (IClassFactory* system = filedialog::SystemClassFactory(rclsid)) return system->QueryInterface(riid, ppv);
  if (IClassFactory* system = wbem::SystemClassFactory(rclsid)) return system->QueryInterface(riid, ppv);
  std::u16string module;
  const HRESULT hr = RegisteredModule(rclsid, &module);
  if (FAILED(hr)) return hr;
  return ClassObjectFromModule(module, rclsid, riid, ppv);
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // An aggregating outer object may only ask for the inner IUnknown.
  if (pUnkOuter && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT WINAPI CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD, LPDWORD lpdwRegister) {
  if (lpdwRegister) *lpdwRegister = 0;
  if (!pUnk || !lpdwRegister || !dwClsContext) return E_INVALIDARG;
  if (!Initialized()) return CO_E_NOTINITIALIZED;
  auto& reg = Reg();
  pUnk->AddRef();
  std::lock_guard lock(reg.lock);
  const DWORD cookie = reg.next_cookie++;
  reg.by_cookie.emplace(cookie, Registration{rclsid, pUnk, dwClsContext});
  *lpdwRegister = cookie;
  return S_OK;
}

HRESULT WINAPI CoRevokeClassObject(DWORD dwRegister) {
  if (!Initialized()) return CO_E_NOTINITIALIZED;
  IUnknown* object = nullptr;
  {
    auto& reg = Reg();
    std::lock_guard lock(reg.lock);
    auto it = reg.by_cookie.find(dwRegister);
    if (it == reg.by_cookie.end()) return CO_E_OBJNOTREG;
    object = it->second.object;
    reg.by_cookie.erase(it);
  }
  object->Release();
  return S_OK;
}

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }

void WINAPI CoTaskMemFree(LPVOID pv) { std::free(pv); }

HRESULT WINAPI CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return HRESULT_FROM_WIN32(ErrorFromErrno(errno));
    }
    got += static_cast<size_t>(n);
  }
  std::memcpy(pguid, bytes, sizeof bytes);
  pguid->Data3 = static_cast<WORD>((pguid->Data3 & 0x0FFF) | 0x4000);
  pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}
