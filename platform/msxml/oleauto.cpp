// BSTR and VARIANT basics.
#include "velwin/oleauto.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "velwin/utf.h"

namespace {

// The length prefix is a 32-bit byte count just before the characters.
constexpr size_t kPrefix = sizeof(UINT);

// A BSTR points at its first character, so the count lies directly in front of it.
UINT* PrefixOf(BSTR s) { return reinterpret_cast<UINT*>(reinterpret_cast<char*>(s) - kPrefix); }

// A null BSTR counts as an empty string, and any nonzero boolean reads as "True". Types not listed
// are a mismatch, not an empty text.
HRESULT ToText(const VARIANT& in, std::u16string* out) {
  switch (in.vt) {
    case VT_EMPTY: out->clear(); return S_OK;
    case VT_BSTR: *out = in.bstrVal ? std::u16string(in.bstrVal, SysStringLen(in.bstrVal)) : u""; return S_OK;
    case VT_I2: *out = velwin::ToUtf16(std::to_string(in.iVal)); return S_OK;
    case VT_I4:
    case VT_INT: *out = velwin::ToUtf16(std::to_string(in.lVal)); return S_OK;
    case VT_UI4:
    case VT_UINT: *out = velwin::ToUtf16(std::to_string(in.ulVal)); return S_OK;
    case VT_BOOL: *out = in.boolVal ? u"True" : u"False"; return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Widens every source to 64 bits, so that the range check can wait until the target type is known.
// A true value becomes -1, the numeric value of VARIANT_TRUE.
HRESULT ToNumber(const VARIANT& in, LONGLONG* out) {
  switch (in.vt) {
    case VT_EMPTY: *out = 0; return S_OK;
    case VT_I2: *out = in.iVal; return S_OK;
    case VT_I4:
    case VT_INT: *out = in.lVal; return S_OK;
    case VT_UI4:
    case VT_UINT: *out = in.ulVal; return S_OK;
    case VT_BOOL: *out = in.boolVal ? -1 : 0; return S_OK;
    case VT_BSTR: {
      const std::string text = in.bstrVal ? velwin::ToUtf8({in.bstrVal, SysStringLen(in.bstrVal)}) : "";
      if (text == "True" || text == "False") {
        *out = text == "True" ? -1 : 0;
        return S_OK;
      }
      // Leading spaces are skipped by hand so that end can be compared with begin. Otherwise a
      // blank string would look as if something had been parsed once the trailing spaces are
      // passed. " 42 " gives 42, while "4x" and "" are mismatches.
      const char* begin = text.c_str();
      while (*begin == ' ') ++begin;
      char* end = nullptr;
      // strtoll sets errno only on failure, so an old value would otherwise be taken for an
      // overflow.
      errno = 0;
      const long long v = std::strtoll(begin, &end, 10);
      while (end && *end == ' ') ++end;
      if (end == begin || !end || *end != '\0') return DISP_E_TYPEMISMATCH;
      if (errno == ERANGE) return DISP_E_OVERFLOW;
      *out = v;
      return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Compares as signed 64-bit values, which keeps a negative number from wrapping when T is
// unsigned: -1 does not fit ULONG.
template <typename T>
bool Fits(LONGLONG v) {
  return v >= static_cast<LONGLONG>(std::numeric_limits<T>::min()) &&
         v <= static_cast<LONGLONG>(std::numeric_limits<T>::max());
}

}  // namespace

BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::char_traits<char16_t>::length(psz)));
}

// Stores the length explicitly, so the text may contain null characters. With a null source the
// characters are left unset for the caller to fill; only the prefix and the terminator are
// written.
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // The byte count must fit the 32-bit prefix.
  if (ui > (std::numeric_limits<UINT>::max() - kPrefix - sizeof(OLECHAR)) / sizeof(OLECHAR)) return nullptr;
  const size_t bytes = static_cast<size_t>(ui) * sizeof(OLECHAR);
  // Prefix, characters and terminator share one block. Three characters take 4 + 6 + 2 = 12 bytes,
  // and the prefix holds 6, leaving out the terminator.
  char* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const UINT prefix = static_cast<UINT>(bytes);
  std::memcpy(block, &prefix, kPrefix);
  BSTR s = reinterpret_cast<BSTR>(block + kPrefix);
  if (strIn) std::memcpy(s, strIn, bytes);
  s[ui] = u'\0';
  return s;
}

void WINAPI SysFreeString(BSTR bstrString) {
  // The allocation starts at the prefix, so that is the address free needs, not the string's own.
  if (bstrString) std::free(PrefixOf(bstrString));
}

UINT WINAPI SysStringLen(BSTR pbstr) { return pbstr ? *PrefixOf(pbstr) / sizeof(OLECHAR) : 0; }

UINT WINAPI SysStringByteLen(BSTR bstr) { return bstr ? *PrefixOf(bstr) : 0; }

void WINAPI VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  std::memset(pvarg, 0, sizeof *pvarg);
  pvarg->vt = VT_EMPTY;
}

// Releases what the variant owns and leaves it as VT_EMPTY, so clearing it twice does no harm. The
// variant must have been initialized, as its type decides what is freed.
HRESULT WINAPI VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  switch (pvarg->vt) {
    case VT_BSTR: SysFreeString(pvarg->bstrVal); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (pvarg->punkVal) pvarg->punkVal->Release();
      break;
    default: break;
  }
  VariantInit(pvarg);
  return S_OK;
}

HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  // The duplicate is completed before the destination is touched. A failed allocation leaves the
  // destination unchanged, and copying a variant onto itself works although the clear below frees
  // the original string.
  VARIANT copy = *pvargSrc;
  if (copy.vt == VT_BSTR && copy.bstrVal) {
    copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if ((copy.vt == VT_UNKNOWN || copy.vt == VT_DISPATCH) && copy.punkVal) {
    copy.punkVal->AddRef();
  }
  VariantClear(pvargDest);
  *pvargDest = copy;
  return S_OK;
}

HRESULT WINAPI VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT, VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  VARIANT result;
  VariantInit(&result);
  // An unchanged type is a plain copy, which is also the only way an interface pointer gets
  // through; the conversions below reject it.
  if (vt == pvarSrc->vt) {
    const HRESULT hr = VariantCopy(&result, pvarSrc);
    if (FAILED(hr)) return hr;
  } else if (vt == VT_BSTR) {
    std::u16string text;
    const HRESULT hr = ToText(*pvarSrc, &text);
    if (FAILED(hr)) return hr;
    result.vt = VT_BSTR;
    result.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!result.bstrVal) return E_OUTOFMEMORY;
  } else {
    LONGLONG v = 0;
    const HRESULT hr = ToNumber(*pvarSrc, &v);
    if (FAILED(hr)) return hr;
    // Can be set before the range checks, because a numeric result owns nothing and is simply
    // dropped on an early return.
    result.vt = vt;
    switch (vt) {
      case VT_I2:
        // Out of range values are refused, not truncated: the text "70000" converts to VT_I4 but
        // gives an overflow for VT_I2, with the destination unchanged.
        if (!Fits<SHORT>(v)) return DISP_E_OVERFLOW;
        result.iVal = static_cast<SHORT>(v);
        break;
      case VT_I4:
      case VT_INT:
        if (!Fits<LONG>(v)) return DISP_E_OVERFLOW;
        result.lVal = static_cast<LONG>(v);
        break;
      case VT_UI4:
      case VT_UINT:
        if (!Fits<ULONG>(v)) return DISP_E_OVERFLOW;
        result.ulVal = static_cast<ULONG>(v);
        break;
      case VT_BOOL: result.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; break;
      default: return DISP_E_BADVARTYPE;
    }
  }
  // The destination may be the source.
  VariantClear(pvargDest);
  *pvargDest = result;
  return S_OK;
}
