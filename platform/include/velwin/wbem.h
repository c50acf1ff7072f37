/*
 * Describes, as COM interfaces, the path a client takes to read management data. The locator's
 * ConnectServer yields a services object, ExecQuery on that yields an enumerator, and Next on the
 * enumerator yields class objects whose properties Get reads by name. Each object on that path
 * comes back through an out pointer as a counted reference, so the caller releases every one it
 * receives. Process security is set before the first connection, and the proxy blanket goes on the
 * services object between ConnectServer and the first query.
 */
#pragma once
// The management service's client side (WMI): the locator, a namespace's
// services, result enumerators and class objects with the Windows slot
// order, and the COM security calls a client makes before it asks.
//
// The platform serves the local namespace "ROOT\CIMV2" with one class,
// Win32_ServerFeature: its rows are the feature IDs listed in the machine
// setting "wmi.server_features" (decimal, comma-separated; none when the
// setting is unset). Only WQL "SELECT * FROM <class> [WHERE ID=<n>]" is
// answered; every other operation says WBEM_E_NOT_SUPPORTED.
#include "velwin/oleauto.h"
#include "velwin/security.h"

using CIMTYPE = LONG;
// Only pointers to these five types appear in the signatures below, so incomplete types are
// enough. Code that sees nothing more than these declarations can pass such a pointer on or give
// null, but can't look inside it.
struct SAFEARRAY;
struct IWbemContext;
struct IWbemCallResult;
struct IWbemObjectSink;
struct IWbemQualifierSet;

// The two flags are separate bits and are usually joined: 0x10 | 0x20 is 0x30. A forward-only
// enumerator lets rows be dropped once they are handed out, so don't combine it with a later Reset
// or Clone.
#define WBEM_FLAG_RETURN_IMMEDIATELY 0x10L
#define WBEM_FLAG_FORWARD_ONLY 0x20L
// As a 32-bit LONG this is -1, not a large positive number. Code that takes a timeout must test
// for it before it compares or adds milliseconds.
#define WBEM_INFINITE static_cast<LONG>(0xFFFFFFFF)

#define WBEM_S_NO_ERROR static_cast<HRESULT>(0)
// This is 1, so it counts as success in a test for hr >= 0. Next uses it to say that fewer objects
// came back than were asked for, which is how a loop learns that the rows are at an end; a loop
// that looks only for failure would not stop.
#define WBEM_S_FALSE static_cast<HRESULT>(1)
// The casts keep the failure codes negative: 0x80041001 becomes -2147217407 as an int32_t. The
// bare literal is unsigned, and a test for < 0 on it would be false.
#define WBEM_E_FAILED static_cast<HRESULT>(0x80041001)
#define WBEM_E_NOT_FOUND static_cast<HRESULT>(0x80041002)
#define WBEM_E_INVALID_PARAMETER static_cast<HRESULT>(0x80041008)
#define WBEM_E_NOT_SUPPORTED static_cast<HRESULT>(0x8004100C)
#define WBEM_E_INVALID_NAMESPACE static_cast<HRESULT>(0x8004100E)
#define WBEM_E_INVALID_CLASS static_cast<HRESULT>(0x80041010)
#define WBEM_E_INVALID_OPERATION static_cast<HRESULT>(0x80041016)
// A bad query text and an unknown query language are told apart: this code is about the strQuery
// argument of ExecQuery, the next one about strQueryLanguage.
#define WBEM_E_INVALID_QUERY static_cast<HRESULT>(0x80041017)
#define WBEM_E_INVALID_QUERY_TYPE static_cast<HRESULT>(0x80041018)
// Belongs to ConnectServer: a user name and password can't be given for a connection to the local
// machine, where the caller's own identity is used.
#define WBEM_E_LOCAL_CREDENTIALS static_cast<HRESULT>(0x80041064)

// Values for the dwAuthnSvc argument of CoSetProxyBlanket. NONE and DEFAULT are opposite ends of
// the DWORD range, so a zeroed argument asks for no authentication and not for the default.
#define RPC_C_AUTHN_NONE 0u
#define RPC_C_AUTHN_WINNT 10u
#define RPC_C_AUTHN_DEFAULT 0xFFFFFFFFu
#define RPC_C_AUTHZ_NONE 0u
// The levels from NONE to PKT_PRIVACY rise in strength, so a greater number protects more: 5 adds
// integrity to each packet and 6 adds encryption. Zero stands outside that order and leaves the
// choice to the system.
#define RPC_C_AUTHN_LEVEL_DEFAULT 0u
#define RPC_C_AUTHN_LEVEL_NONE 1u
#define RPC_C_AUTHN_LEVEL_CONNECT 2u
#define RPC_C_AUTHN_LEVEL_CALL 3u
#define RPC_C_AUTHN_LEVEL_PKT 4u
#define RPC_C_AUTHN_LEVEL_PKT_INTEGRITY 5u
#define RPC_C_AUTHN_LEVEL_PKT_PRIVACY 6u
// How far the server may act as the client, again rising from 1 to 4 with 0 as the system's
// choice. Keep these apart from the authentication levels: both are plain DWORDs and sit side by
// side in the security calls, so the compiler won't notice a swap.
#define RPC_C_IMP_LEVEL_DEFAULT 0u
#define RPC_C_IMP_LEVEL_ANONYMOUS 1u
#define RPC_C_IMP_LEVEL_IDENTIFY 2u
#define RPC_C_IMP_LEVEL_IMPERSONATE 3u
#define RPC_C_IMP_LEVEL_DELEGATE 4u
#define EOAC_NONE 0u
#ifndef RPC_E_TOO_LATE
// The guard lets another header define the same code first without a macro redefinition.
#define RPC_E_TOO_LATE static_cast<HRESULT>(0x80010119)
#endif

// The class ID says what to create and the interface IDs say which view of an object is wanted;
// creating the locator takes this one together with IID_IWbemLocator. Being inline, each constant
// is a single object across all source files.
inline constexpr CLSID CLSID_WbemLocator = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemLocator = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemServices = {0x9556DC99, 0x828C, 0x11CF, {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};
inline constexpr IID IID_IEnumWbemClassObject = {
    0x027947E1, 0xD731, 0x11CE, {0xA3, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
// Differs from IID_IWbemLocator only in the last digit of the first field, 0xDC12A681 against
// 0xDC12A687, so compare the whole value when checking or copying it.
inline constexpr IID IID_IWbemClassObject = {
    0xDC12A681, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

// One row or class. Callers reach methods by their slot in the virtual table, after the three of
// IUnknown, so the declaration order is part of the binary interface. A method that is not
// supported still needs its slot: removing or moving one would send every later call to the wrong
// function.
struct IWbemClassObject : public IUnknown {
  STDMETHOD(GetQualifierSet)(IWbemQualifierSet** ppQualSet) PURE;
  // The value is written to the caller's VARIANT, which the caller clears afterwards because it
  // may own a string or an array. The type and flavor are extra outputs, for which COM clients
  // commonly pass null.
  STDMETHOD(Get)(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE* pType, LONG* plFlavor) PURE;
  STDMETHOD(Put)(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE Type) PURE;
  STDMETHOD(Delete)(LPCWSTR wszName) PURE;
  STDMETHOD(GetNames)(LPCWSTR wszQualifierName, LONG lFlags, VARIANT* pQualifierVal, SAFEARRAY** pNames) PURE;
  // Starts a walk over the properties; Next then gives one at a time until EndEnumeration. The
  // position belongs to the object and not to a separate cursor, so two walks over the same object
  // would disturb each other.
  STDMETHOD(BeginEnumeration)(LONG lEnumFlags) PURE;
  STDMETHOD(Next)(LONG lFlags, BSTR* strName, VARIANT* pVal, CIMTYPE* pType, LONG* plFlavor) PURE;
  STDMETHOD(EndEnumeration)() PURE;
  STDMETHOD(GetPropertyQualifierSet)(LPCWSTR wszProperty, IWbemQualifierSet** ppQualSet) PURE;
  STDMETHOD(Clone)(IWbemClassObject** ppCopy) PURE;
  STDMETHOD(GetObjectText)(LONG lFlags, BSTR* pstrObjectText) PURE;
  STDMETHOD(SpawnDerivedClass)(LONG lFlags, IWbemClassObject** ppNewClass) PURE;
  STDMETHOD(SpawnInstance)(LONG lFlags, IWbemClassObject** ppNewInstance) PURE;
  STDMETHOD(CompareTo)(LONG lFlags, IWbemClassObject* pCompareTo) PURE;
  STDMETHOD(GetPropertyOrigin)(LPCWSTR wszName, BSTR* pstrClassName) PURE;
  STDMETHOD(InheritsFrom)(LPCWSTR strAncestor) PURE;
  // A method's parameters are themselves described as class objects, one for the inputs and one
  // for the outputs, which is why both results have the type of this interface.
  STDMETHOD(GetMethod)(LPCWSTR wszName, LONG lFlags, IWbemClassObject** ppInSignature,
                       IWbemClassObject** ppOutSignature) PURE;
  STDMETHOD(PutMethod)(LPCWSTR wszName, LONG lFlags, IWbemClassObject* pInSignature,
                       IWbemClassObject* pOutSignature) PURE;
  STDMETHOD(DeleteMethod)(LPCWSTR wszName) PURE;
  STDMETHOD(BeginMethodEnumeration)(LONG lEnumFlags) PURE;
  STDMETHOD(NextMethod)(LONG lFlags, BSTR* pstrName, IWbemClassObject** ppInSignature,
                        IWbemClassObject** ppOutSignature) PURE;
  STDMETHOD(EndMethodEnumeration)() PURE;
  STDMETHOD(GetMethodQualifierSet)(LPCWSTR wszMethod, IWbemQualifierSet** ppQualSet) PURE;
  STDMETHOD(GetMethodOrigin)(LPCWSTR wszMethodName, BSTR* pstrClassName) PURE;
};

// A cursor over the rows of a query. As with the class object, the slot order is fixed.
struct IEnumWbemClassObject : public IUnknown {
  STDMETHOD(Reset)() PURE;
  // Fills the caller's array, which must have room for uCount pointers, and stores the number
  // filled in puReturned. Asking for 10 with 3 rows left gives 3 pointers, a count of 3 and
  // WBEM_S_FALSE. Release just that many; the count, not the return code alone, tells which
  // entries can be used.
  STDMETHOD(Next)(LONG lTimeout, ULONG uCount, IWbemClassObject** apObjects, ULONG* puReturned) PURE;
  STDMETHOD(NextAsync)(ULONG uCount, IWbemObjectSink* pSink) PURE;
  STDMETHOD(Clone)(IEnumWbemClassObject** ppEnum) PURE;
  STDMETHOD(Skip)(LONG lTimeout, ULONG nCount) PURE;
};

// The operations of one namespace. Most come in pairs: the plain form answers through out
// pointers, the Async form through the caller's sink. Strings are BSTRs, which carry their length
// in front of the text, so a plain literal must not be passed in their place.
struct IWbemServices : public IUnknown {
  STDMETHOD(OpenNamespace)(const BSTR strNamespace, LONG lFlags, IWbemContext* pCtx,
                           IWbemServices** ppWorkingNamespace, IWbemCallResult** ppResult) PURE;
  STDMETHOD(CancelAsyncCall)(IWbemObjectSink* pSink) PURE;
  STDMETHOD(QueryObjectSink)(LONG lFlags, IWbemObjectSink** ppResponseHandler) PURE;
  STDMETHOD(GetObject)(const BSTR strObjectPath, LONG lFlags, IWbemContext* pCtx, IWbemClassObject** ppObject,
                       IWbemCallResult** ppCallResult) PURE;
  STDMETHOD(GetObjectAsync)(const BSTR strObjectPath, LONG lFlags, IWbemContext* pCtx,
                            IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(PutClass)(IWbemClassObject* pObject, LONG lFlags, IWbemContext* pCtx,
                      IWbemCallResult** ppCallResult) PURE;
  STDMETHOD(PutClassAsync)(IWbemClassObject* pObject, LONG lFlags, IWbemContext* pCtx,
                           IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(DeleteClass)(const BSTR strClass, LONG lFlags, IWbemContext* pCtx, IWbemCallResult** ppCallResult) PURE;
  STDMETHOD(DeleteClassAsync)(const BSTR strClass, LONG lFlags, IWbemContext* pCtx,
                              IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(CreateClassEnum)(const BSTR strSuperclass, LONG lFlags, IWbemContext* pCtx,
                             IEnumWbemClassObject** ppEnum) PURE;
  STDMETHOD(CreateClassEnumAsync)(const BSTR strSuperclass, LONG lFlags, IWbemContext* pCtx,
                                  IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(PutInstance)(IWbemClassObject* pInst, LONG lFlags, IWbemContext* pCtx,
                         IWbemCallResult** ppCallResult) PURE;
  STDMETHOD(PutInstanceAsync)(IWbemClassObject* pInst, LONG lFlags, IWbemContext* pCtx,
                              IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(DeleteInstance)(const BSTR strObjectPath, LONG lFlags, IWbemContext* pCtx,
                            IWbemCallResult** ppCallResult) PURE;
  STDMETHOD(DeleteInstanceAsync)(const BSTR strObjectPath, LONG lFlags, IWbemContext* pCtx,
                                 IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(CreateInstanceEnum)(const BSTR strFilter, LONG lFlags, IWbemContext* pCtx,
                                IEnumWbemClassObject** ppEnum) PURE;
  STDMETHOD(CreateInstanceEnumAsync)(const BSTR strFilter, LONG lFlags, IWbemContext* pCtx,
                                     IWbemObjectSink* pResponseHandler) PURE;
  // The language and the query text are separate strings, the first being "WQL". If the setting
  // lists 6 and 7, "SELECT * FROM Win32_ServerFeature WHERE ID=7" selects one row. An ID that is
  // not listed selects none, which shows up as an empty enumeration.
  STDMETHOD(ExecQuery)(const BSTR strQueryLanguage, const BSTR strQuery, LONG lFlags, IWbemContext* pCtx,
                       IEnumWbemClassObject** ppEnum) PURE;
  STDMETHOD(ExecQueryAsync)(const BSTR strQueryLanguage, const BSTR strQuery, LONG lFlags, IWbemContext* pCtx,
                            IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(ExecNotificationQuery)(const BSTR strQueryLanguage, const BSTR strQuery, LONG lFlags,
                                   IWbemContext* pCtx, IEnumWbemClassObject** ppEnum) PURE;
  STDMETHOD(ExecNotificationQueryAsync)(const BSTR strQueryLanguage, const BSTR strQuery, LONG lFlags,
                                        IWbemContext* pCtx, IWbemObjectSink* pResponseHandler) PURE;
  STDMETHOD(ExecMethod)(const BSTR strObjectPath, const BSTR strMethodName, LONG lFlags, IWbemContext* pCtx,
                        IWbemClassObject* pInParams, IWbemClassObject** ppOutParams,
                        IWbemCallResult** ppCallResult) PURE;
  STDMETHOD(ExecMethodAsync)(const BSTR strObjectPath, const BSTR strMethodName, LONG lFlags, IWbemContext* pCtx,
                             IWbemClassObject* pInParams, IWbemObjectSink* pResponseHandler) PURE;
};

// The entry point, created from CLSID_WbemLocator; the other interfaces are reached from here.
struct IWbemLocator : public IUnknown {
  // Connects to the namespace named by the first string, where a C++ literal must write the
  // backslash of ROOT\CIMV2 twice. Null for user, password, locale and authority means the
  // caller's own identity and settings, the usual form for a local connection.
  STDMETHOD(ConnectServer)(const BSTR strNetworkResource, const BSTR strUser, const BSTR strPassword,
                           const BSTR strLocale, LONG lSecurityFlags, const BSTR strAuthority, IWbemContext* pCtx,
                           IWbemServices** ppNamespace) PURE;
};

// The process's default security: once per process, on a thread that has
// initialised COM; later calls answer RPC_E_TOO_LATE.
VELWIN_API HRESULT WINAPI CoInitializeSecurity(PSECURITY_DESCRIPTOR pSecDesc, LONG cAuthSvc, void* asAuthSvc,
                                               void* pReserved1, DWORD dwAuthnLevel, DWORD dwImpLevel,
                                               void* pAuthList, DWORD dwCapabilities, void* pReserved3);
// The security of calls through a proxy: accepted for the service objects
// of this layer (their calls stay in the process), E_NOINTERFACE for
// other objects, which are no proxies.
VELWIN_API HRESULT WINAPI CoSetProxyBlanket(IUnknown* pProxy, DWORD dwAuthnSvc, DWORD dwAuthzSvc,
                                            OLECHAR* pServerPrincName, DWORD dwAuthnLevel, DWORD dwImpLevel,
                                            void* pAuthInfo, DWORD dwCapabilities);

namespace velwin::wbem {
// The class factory of the locator, null for another class (CoGetClassObject
// asks it before the registered servers).
IClassFactory* SystemClassFactory(REFCLSID clsid);
}  // namespace velwin::wbem
