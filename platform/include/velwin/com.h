#pragma once
// COM basics: IUnknown and IClassFactory with the Windows slot order, the
// per-thread initialisation count, and creation of in-process classes. A
// class is served either by a class object registered in this process
// (CoRegisterClassObject) or by a module registered in the machine database
// (velwin::com::RegisterInprocServer), whose exported DllGetClassObject
// makes its class factory.
#include <string_view>

#include "velwin/win_error.h"
#include "velwin/win_types.h"

#ifndef STDMETHOD
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0
#endif
#ifndef STDAPI_
#define STDAPI_(type) extern "C" type
#endif

#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u
#define COINIT_DISABLE_OLE1DDE 0x4u
#define COINIT_SPEED_OVER_MEMORY 0x8u

#define REGCLS_SINGLEUSE 0u
#define REGCLS_MULTIPLEUSE 1u
#define REGCLS_MULTI_SEPARATE 2u

#ifndef CO_E_ERRORINDLL
#define CO_E_ERRORINDLL static_cast<HRESULT>(0x800401F9)
#endif
#ifndef CO_E_OBJNOTREG
#define CO_E_OBJNOTREG static_cast<HRESULT>(0x800401FB)
#endif
#ifndef REGDB_E_READREGDB
#define REGDB_E_READREGDB static_cast<HRESULT>(0x80040150)
#endif
#ifndef REGDB_E_WRITEREGDB
#define REGDB_E_WRITEREGDB static_cast<HRESULT>(0x80040151)
#endif

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// No virtual destructor: the vtable holds exactly the Windows slots.
struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : public IUnknown {
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) PURE;
  STDMETHOD(LockServer)(BOOL fLock) PURE;
};
using LPCLASSFACTORY = IClassFactory*;

// The export of an in-process server module.
using PFN_DLLGETCLASSOBJECT = HRESULT (*)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

VELWIN_API HRESULT WINAPI CoInitialize(LPVOID pvReserved);
VELWIN_API HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
VELWIN_API void WINAPI CoUninitialize();

VELWIN_API HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                           LPVOID* ppv);
VELWIN_API HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid,
                                           LPVOID* ppv);
VELWIN_API HRESULT WINAPI CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                                                LPDWORD lpdwRegister);
VELWIN_API HRESULT WINAPI CoRevokeClassObject(DWORD dwRegister);

VELWIN_API LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb);
VELWIN_API void WINAPI CoTaskMemFree(LPVOID pv);

// A random (version 4) GUID.
VELWIN_API HRESULT WINAPI CoCreateGuid(GUID* pguid);

namespace velwin::com {

// Registers the module (a name such as "velui.dll", found as LoadLibraryW
// finds it from the platform layer, or a full path) as the in-process
// server of a class, for every process of the machine.
VELWIN_EXPORT HRESULT RegisterInprocServer(REFCLSID clsid, std::u16string_view module);

}  // namespace velwin::com
