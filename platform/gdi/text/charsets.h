#pragma once
// The character sets Windows knows a code page and a code-page bit
// (FONTSIGNATURE fsCsb) for.
#include <span>

#include "velwin/win_types.h"

namespace velwin::gdi {

struct Charset {
  BYTE charset;
  UINT codePage;
  int bit;  // in fsCsb: 0-31 the first word, 32-63 the second
};

// In code-page bit order.
std::span<const Charset> Charsets();

}  // namespace velwin::gdi
