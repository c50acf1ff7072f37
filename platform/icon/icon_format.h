#pragma once
// Icon and cursor pictures as resources and .ico files hold them: the
// group directory (RT_GROUP_ICON) that lists the sizes, and each picture
// (RT_ICON), a DIB of twice its height whose lower half is the AND mask.
// Everything here is outside input: every size and offset is checked
// against the bytes there are.
#include <cstdint>
#include <span>
#include <vector>

#include "velwin/export.h"

namespace velwin::icon {

// The largest side of an icon picture.
inline constexpr int kMaxSide = 256;

// One picture the directory lists: its size and colours, and where it is
// (the RT_ICON id of a group, the byte range of a file).
struct DirEntry {
  int width = 0, height = 0;  // 0 in the directory means 256
  int bit_count = 0;
  uint16_t id = 0;
  uint32_t offset = 0, size = 0;
};

// A group directory (resource: 14-byte entries with an id) or an .ico file
// (16-byte entries with an offset, each range inside the file); false for
// anything else, or a directory of no picture.
VELWIN_EXPORT bool ParseGroup(std::span<const uint8_t> data, std::vector<DirEntry>* out);
VELWIN_EXPORT bool ParseIconFile(std::span<const uint8_t> file, std::vector<DirEntry>* out);

// The entry that serves a wanted size best: the nearest in size (the sum
// of both sides' differences), then the most bits a pixel; -1 for none.
VELWIN_EXPORT int ChooseEntry(const std::vector<DirEntry>& entries, int want_width, int want_height);

// A picture ready to draw: 0xAARRGGBB pixels, rows top first, and the AND
// mask (1: the screen shows through). Pictures with an alpha channel are
// blended by it; the others show through where the mask says and are
// XORed on elsewhere.
struct Picture {
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> mask;
};

// An RT_ICON picture: BITMAPINFOHEADER (40 bytes) of 1, 4, 8, 24 or 32
// bits a pixel, BI_RGB, height twice the picture's, its colour table,
// XOR rows and AND rows. PNG pictures and anything else are refused.
VELWIN_EXPORT bool DecodePicture(std::span<const uint8_t> data, Picture* out);

// The picture at another size (nearest pixel).
VELWIN_EXPORT Picture Scaled(const Picture& p, int width, int height);

}  // namespace velwin::icon
