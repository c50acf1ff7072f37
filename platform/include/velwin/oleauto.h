#pragma once
// Automation basics with their Windows layouts: BSTR (a length-prefixed
// UTF-16 string whose pointer is its first character), VARIANT (24 bytes on
// x64) and the IDispatch slots that scriptable interfaces start with.
#include <cstddef>

#include "velwin/com.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using VARIANT_BOOL = int16_t;
using VARTYPE = uint16_t;
using DISPID = LONG;
using LCID = DWORD;

#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_UI4 = 19,
  VT_INT = 22,
  VT_UINT = 23,
};

#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005)
#endif
#ifndef DISP_E_BADVARTYPE
#define DISP_E_BADVARTYPE static_cast<HRESULT>(0x80020008)
#endif
#ifndef DISP_E_OVERFLOW
#define DISP_E_OVERFLOW static_cast<HRESULT>(0x8002000A)
#endif

struct IDispatch;
struct ITypeInfo;
struct DISPPARAMS;
struct EXCEPINFO;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    SHORT iVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    // The record form (two pointers) sets the union's size.
    struct {
      void* pvRecord;
      void* pRecInfo;
    } brecVal;
  };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, lVal) == 8);

inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IDispatch : public IUnknown {
  STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) PURE;
  STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) PURE;
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) PURE;
  STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                    VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) PURE;
};

// Null `psz` allocates without copying; the string is always terminated.
VELWIN_API BSTR WINAPI SysAllocString(const OLECHAR* psz);
VELWIN_API BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
VELWIN_API void WINAPI SysFreeString(BSTR bstrString);
// Characters held (the prefix's bytes / 2); 0 for null.
VELWIN_API UINT WINAPI SysStringLen(BSTR pbstr);
VELWIN_API UINT WINAPI SysStringByteLen(BSTR bstr);

VELWIN_API void WINAPI VariantInit(VARIANTARG* pvarg);
// Frees a BSTR, releases an interface; leaves VT_EMPTY.
VELWIN_API HRESULT WINAPI VariantClear(VARIANTARG* pvarg);
VELWIN_API HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Conversions between the integer, boolean and string types (decimal text,
// "True"/"False" read back as the booleans' -1/0); anything else
// DISP_E_TYPEMISMATCH.
VELWIN_API HRESULT WINAPI VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                                            VARTYPE vt);
