#pragma once
// Windows bitmap files read into the DIBs of GDI objects.
#include <cstdint>
#include <span>

#include "gdi/gdi_state.h"
#include "velwin/export.h"

namespace velwin::gdi {

// The largest width and height of a bitmap read from a file.
inline constexpr int32_t kMaxFileBitmapSide = 0x8000;

// The picture of a bitmap file; false (ERROR_INVALID_DATA) for anything
// outside what LoadImageW takes (velwin/image.h).
VELWIN_EXPORT bool ReadBitmapFile(std::span<const uint8_t> file, Dib* out);
// A bitmap resource: the file without its 14-byte header, the pixels right
// after the colour table; the same checks.
VELWIN_EXPORT bool ReadPackedDib(std::span<const uint8_t> dib, Dib* out);

}  // namespace velwin::gdi
