#pragma once
// A bitmap file's picture as LoadImageW reads it, for callers that work on
// the pixels themselves rather than on a GDI object.
#include <cstdint>
#include <span>
#include <vector>

#include "velwin/export.h"

namespace velwin {

// The file decoded by the loader LoadImageW uses (the forms and checks of
// velwin/image.h), as a packed DIB: a 40-byte BI_RGB header with a positive
// height, biClrUsed colour entries (none beside 24 and 32 bits), then
// biSizeImage bytes of bottom-up rows of 1, 4, 8, 24 or 32 bits (coded rows
// expanded, 16 bits and bit fields made 32). False (ERROR_INVALID_DATA) for
// anything the loader refuses.
VELWIN_EXPORT bool DecodeBitmapFile(std::span<const uint8_t> file, std::vector<uint8_t>* packed);

}  // namespace velwin
