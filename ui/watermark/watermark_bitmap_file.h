#pragma once
// The bitmap file of a watermark read for page drawing: one moveable global
// block holding a packed device-independent bitmap (a 40-byte header, the
// palette, the bits), greyed for monochrome jobs and lightened by the
// watermark's density, ready for StretchDIBits.
//
// Files are outside input, read by the system's bitmap loader
// (velwin/bitmap_file.h) and what it takes, plus the 12-byte core header;
// 32-bit and decoded 16-bit and bit-field pixels become 24-bit rows, coded
// rows are expanded and top-down rows turned bottom-up. Anything else gives
// no block.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/memory.h"

namespace Qvpf {

// The packed bitmap of a file's bytes; false when the file is refused, with
// why (a phrase after "the file") when asked.
bool ParseWatermarkBitmap(std::span<const uint8_t> file, bool mono, int density, std::vector<uint8_t>* packed,
                          std::string* why = nullptr);
// The file's bytes, up to the largest a bitmap within the bounds needs;
// false when it cannot be opened.
bool ReadWatermarkBitmapFile(const std::u16string& path, std::vector<uint8_t>* bytes);
// Whether the page drawing can take the file, and why not.
bool CheckWatermarkBitmapFile(const std::u16string& path, std::string* why);
// The block (GMEM_MOVEABLE | GMEM_ZEROINIT; the caller frees it with
// GlobalFree), or null.
HGLOBAL LoadWatermarkBitmap(const std::u16string& path, bool mono, int density);
// The block's header; false for a block that holds none.
bool GetWatermarkBitmapHeader(HGLOBAL block, BITMAPINFOHEADER* out);

}  // namespace Qvpf
