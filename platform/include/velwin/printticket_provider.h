#pragma once
// The interface through which the print system's PrintTicket service asks
// a core driver's UI plug-in to take part in the conversions between
// PrintTickets and DEVMODEs, with the Windows slot order.
#include "velwin/devmode.h"
#include "velwin/msxml.h"

enum OEMPTOPTS : DWORD {
  OEMPT_DEFAULT = 0x00000000,
  OEMPT_NOSNAPSHOT = 0x00000001,
};
using POEMPTOPTS = OEMPTOPTS*;

#ifndef E_VERSION_NOT_SUPPORTED
#define E_VERSION_NOT_SUPPORTED static_cast<HRESULT>(0x80040001)
#endif
#ifndef S_NO_CONFLICT
#define S_NO_CONFLICT static_cast<HRESULT>(0x00040001)
#endif
#ifndef S_CONFLICT_RESOLVED
#define S_CONFLICT_RESOLVED static_cast<HRESULT>(0x00040002)
#endif

// The class the print system asks a UI plug-in's class factory for.
inline constexpr CLSID CLSID_OEMPTPROVIDER = {
    0x91723892, 0x45D2, 0x48E2, {0x9E, 0xC9, 0x56, 0x23, 0x79, 0xDA, 0xF9, 0x92}};

inline constexpr IID IID_IPrintOemPrintTicketProvider = {
    0xBCF5E011, 0xF60A, 0x49FF, {0xAB, 0x2F, 0xE0, 0x6F, 0x4A, 0xBD, 0xF2, 0x81}};

struct IPrintOemPrintTicketProvider : public IUnknown {
  // The interface versions served, in an array the caller frees with
  // CoTaskMemFree.
  STDMETHOD(GetSupportedVersions)(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) PURE;
  // The private namespaces, in an array of BSTRs the caller frees (each
  // with SysFreeString, the array with CoTaskMemFree).
  STDMETHOD(BindPrinter)(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* cNamespaces,
                         BSTR** ppNamespaces) PURE;
  STDMETHOD(PublishPrintTicketHelper)(IUnknown* pHelper) PURE;
  STDMETHOD(QueryDeviceDefaultNamespace)(BSTR* pbstrNamespaceUri) PURE;
  STDMETHOD(ConvertPrintTicketToDevMode)(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode, PDEVMODEW pDevmode,
                                         ULONG cbDrvPrivateSize, PVOID pPrivateDevmode) PURE;
  STDMETHOD(ConvertDevModeToPrintTicket)(ULONG cbDevmode, PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                         PVOID pPrivateDevmode, IXMLDOMDocument2* pPrintTicket) PURE;
  STDMETHOD(CompletePrintCapabilities)(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities) PURE;
  STDMETHOD(ExpandIntentOptions)(IXMLDOMDocument2* pPrintTicket) PURE;
  STDMETHOD(ValidatePrintTicket)(IXMLDOMDocument2* pBaseTicket) PURE;
};
