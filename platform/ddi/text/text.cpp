// Text conversion for drivers: Unicode to the ANSI code page.
#include <string>

#include "ddi/engine.h"
#include "text/codepage.h"
#include "velwin/text.h"

VOID APIENTRY EngUnicodeToMultiByteN(LPSTR MultiByteString, ULONG MaxBytesInMultiByteString,
                                     ULONG* BytesInMultiByteString, PWSTR UnicodeString,
                                     ULONG BytesInUnicodeString) {
  ULONG written = 0;
  const UINT page = velwin::text::ResolveCodePage(CP_ACP);
  if (MultiByteString && UnicodeString && page) {
    std::string bytes;
    bool used_default = false;
    // The length is in bytes and is halved to UTF-16 units, so an odd last byte is ignored: 5
    // bytes give 2 units.
    const std::u16string_view in(reinterpret_cast<const char16_t*>(UnicodeString), BytesInUnicodeString / 2);
    velwin::text::Encode(page, in, false, {}, &used_default, &bytes);
    // Whole characters only: a double-byte character that does not fit is left out.
    size_t i = 0;
    while (i < bytes.size()) {
      const auto lead = static_cast<BYTE>(bytes[i]);
      size_t len = velwin::text::IsLeadByte(page, lead) ? 2 : 1;
      // IsLeadByte only tells one byte from two, so for UTF-8 the length comes from the lead byte.
      // With room for 5 bytes, "a" and two euro signs (1 + 3 + 3) stop at i = 4.
      if (page == CP_UTF8) len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (i + len > MaxBytesInMultiByteString || i + len > bytes.size()) break;
      i += len;
    }
    bytes.copy(MultiByteString, i);
    written = static_cast<ULONG>(i);
  }
  // Stored on every path, with 0 when an input was null. No terminating zero is added or counted.
  if (BytesInMultiByteString) *BytesInMultiByteString = written;
}
