// Icon directories and pictures, read with every offset checked.
#include "icon/icon_format.h"

#include <cstdlib>

namespace velwin::icon {
namespace {

// Turns icon bytes into directory entries and top-first pixel arrays, then picks and resizes among
// them. Both directory parsers check the header, share the fields common to their entries, and add
// an id or a byte range. The entry ChooseEntry picks leads the caller to the bytes for
// DecodePicture, whose result Scaled can resize. The little-endian readers do not check bounds
// themselves, so each caller compares sizes first.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

constexpr size_t kDirHeader = 6;

// The directory header: reserved 0, type 1 (icon), the count.
bool Header(std::span<const uint8_t> data, size_t entry_size, size_t* count) {
  if (data.size() < kDirHeader || U16(data, 0) != 0 || U16(data, 2) != 1) return false;
  *count = U16(data, 4);
  // Proves that all entries are present, so the parsers may read them without further checks: 2
  // entries of 16 bytes need 6 + 32 = 38 bytes.
  return *count > 0 && data.size() >= kDirHeader + *count * entry_size;
}

DirEntry Common(std::span<const uint8_t> data, size_t at) {
  DirEntry e;
  e.width = data[at] ? data[at] : 256;
  e.height = data[at + 1] ? data[at + 1] : 256;
  e.bit_count = U16(data, at + 6);
  e.size = U32(data, at + 8);
  // Old directories leave the bit count 0 and give the colour count.
  if (e.bit_count == 0) {
    const unsigned colours = data[at + 2];
    // Rounds the colour count up to a depth that holds it: 2 gives 1 bit, 16 gives 4, and 0 or
    // more than 16 gives 8.
    e.bit_count = colours == 0 ? 8 : colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
  }
  return e;
}

}  // namespace

// A bad header leaves the caller's list untouched; otherwise its old entries are replaced.
bool ParseGroup(std::span<const uint8_t> data, std::vector<DirEntry>* out) {
  constexpr size_t kEntry = 14;
  size_t count = 0;
  if (!Header(data, kEntry, &count)) return false;
  out->clear();
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDirHeader + i * kEntry;
    DirEntry e = Common(data, at);
    e.id = U16(data, at + 12);
    out->push_back(e);
  }
  return true;
}

bool ParseIconFile(std::span<const uint8_t> file, std::vector<DirEntry>* out) {
  constexpr size_t kEntry = 16;
  size_t count = 0;
  if (!Header(file, kEntry, &count)) return false;
  out->clear();
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDirHeader + i * kEntry;
    DirEntry e = Common(file, at);
    e.offset = U32(file, at + 12);
    // The offset is tested first so that the subtraction cannot wrap; adding offset and size
    // instead could overflow. A failure here leaves the entries read so far in the list.
    if (e.offset > file.size() || e.size > file.size() - e.offset) return false;
    out->push_back(e);
  }
  return true;
}

int ChooseEntry(const std::vector<DirEntry>& entries, int want_width, int want_height) {
  int best = -1;
  long best_distance = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const DirEntry& e = entries[i];
    const long distance = std::labs(long(e.width) - want_width) + std::labs(long(e.height) - want_height);
    // A tie in distance goes to more bits, and a full tie to the earlier entry. For 24 x 24,
    // pictures of 16 and 32 are both 8 + 8 = 16 away, so depth decides.
    if (best < 0 || distance < best_distance ||
        (distance == best_distance && e.bit_count > entries[size_t(best)].bit_count)) {
      best = int(i);
      best_distance = distance;
    }
  }
  return best;
}

bool DecodePicture(std::span<const uint8_t> data, Picture* out) {
  constexpr size_t kInfo = 40;
  if (data.size() < kInfo || U32(data, 0) != kInfo) return false;  // PNG pictures start otherwise
  const int32_t width = int32_t(U32(data, 4));
  const int32_t doubled = int32_t(U32(data, 8));
  const uint16_t planes = U16(data, 12), bits = U16(data, 14);
  const uint32_t compression = U32(data, 16), used = U32(data, 32);
  // These limits also keep the size arithmetic below small. A negative height, which marks a
  // top-down DIB, fails the test for less than 2.
  if (width < 1 || width > kMaxSide || doubled < 2 || doubled % 2 || doubled / 2 > kMaxSide || planes != 1 ||
      compression != 0 /* BI_RGB */)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const int32_t height = doubled / 2;
  size_t colours = 0;
  if (bits <= 8) {
    const size_t most = size_t(1) << bits;
    if (used > most) return false;
    // A used count of 0 means the full table, 256 colours at 8 bits. Above 8 bits the count stays
    // 0 and the pixels follow the header directly.
    colours = used ? used : most;
  }
  // Rows are padded to 4 bytes: 33 pixels of 1 bit take (33 + 31) / 32 * 4 = 8 bytes.
  const size_t xor_stride = (size_t(width) * bits + 31) / 32 * 4;
  const size_t and_stride = (size_t(width) + 31) / 32 * 4;
  const size_t table = kInfo, xor_at = table + colours * 4, and_at = xor_at + xor_stride * size_t(height);
  // Some 32-bit pictures leave the AND rows out: their alpha says it all.
  const bool has_mask = data.size() >= and_at + and_stride * size_t(height);
  if (data.size() < and_at || (!has_mask && bits != 32)) return false;
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(size_t(width) * size_t(height));
  p.mask.assign(p.pixels.size(), 0);
  bool any_alpha = false;
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = size_t(height - 1 - y);  // bottom-up
    const uint8_t* src = data.data() + xor_at + row * xor_stride;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t px = 0;
      if (bits == 24 || bits == 32) {
        const uint8_t* s = src + size_t(x) * (bits / 8);
        px = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
        if (bits == 32) {
          px |= uint32_t(s[3]) << 24;
          any_alpha |= s[3] != 0;
        }
      } else {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const unsigned per_byte = 8 / bits, shift = 8 - bits - (unsigned(x) % per_byte) * bits;
        const unsigned index = (src[size_t(x) / per_byte] >> shift) & ((1u << bits) - 1);
        // An index beyond a shortened colour table stays black instead of reading into the pixel
        // rows.
        if (index < colours) {
          const uint8_t* q = data.data() + table + 4 * size_t(index);
          px = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
      }
      p.pixels[size_t(y) * size_t(width) + size_t(x)] = px;
      if (has_mask) {
        const uint8_t* m = data.data() + and_at + row * and_stride;
        p.mask[size_t(y) * size_t(width) + size_t(x)] = (m[size_t(x) / 8] >> (7 - x % 8)) & 1;
      }
    }
  }
  // A 32-bit picture whose alpha bytes are all 0 counts as having no alpha: it is drawn by its
  // mask, and its pixels are made opaque below.
  p.alpha = any_alpha;
  if (!p.alpha)
    for (uint32_t& px : p.pixels) px |= 0xFF000000u;
  *out = std::move(p);
  return true;
}

Picture Scaled(const Picture& p, int width, int height) {
  if (width == p.width && height == p.height) return p;
  Picture s;
  s.width = width;
  s.height = height;
  s.alpha = p.alpha;
  s.pixels.resize(size_t(width) * size_t(height));
  s.mask.resize(s.pixels.size());
  for (int y = 0; y < height; ++y) {
    // Rounds down to a source row: from 2 rows to 3, rows 0, 1 and 2 read 0, 0 and 1. Products
    // stay below the source size, so the index is in range.
    const size_t sy = size_t(y) * size_t(p.height) / size_t(height);
    for (int x = 0; x < width; ++x) {
      const size_t sx = size_t(x) * size_t(p.width) / size_t(width);
      s.pixels[size_t(y) * size_t(width) + size_t(x)] = p.pixels[sy * size_t(p.width) + sx];
      s.mask[size_t(y) * size_t(width) + size_t(x)] = p.mask[sy * size_t(p.width) + sx];
    }
  }
  return s;
}

}  // namespace velwin::icon
