// Watermark bitmap files for page drawing.
#include "watermark_bitmap_file.h"

#include <algorithm>
#include <cstring>

#include "velwin/access.h"
#include "velwin/bitmap_file.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/image.h"

namespace Qvpf {

namespace {

constexpr int64_t kMaxSide = 0x8000;
constexpr int64_t kMaxPixels = int64_t(1) << 25;
constexpr DWORD kPiece = 32768;  // the bits are read in pieces of this size

uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

uint8_t Lighter(uint8_t c, int density) { return uint8_t(c + (255 - c) * (100 - density) / 100); }

// Three colour bytes in blue, green, red order.
void Grey(uint8_t* bgr) {
  if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) return;
  const uint8_t g = uint8_t(((bgr[2] + bgr[0]) * 85 + bgr[1] * 86) >> 8);
  bgr[0] = bgr[1] = bgr[2] = g;
}

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// The loader's packed picture made the block's: 32-bit pixels narrowed to
// the 24 the print path draws, then greyed and lightened as the file's kind
// asks.
bool Finish(std::vector<uint8_t> decoded, bool mono, int density, std::vector<uint8_t>* packed) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, decoded.data(), 40);
  const uint64_t entries = h.biClrUsed;
  if (h.biBitCount == 32) {
    const uint64_t from = uint64_t(h.biWidth) * 4, to = (uint64_t(h.biWidth) * 24 + 31) / 32 * 4;
    std::vector<uint8_t> narrow(40 + to * uint64_t(h.biHeight), 0);
    for (int32_t row = 0; row < h.biHeight; ++row) {
      const uint8_t* p = decoded.data() + 40 + uint64_t(row) * from;
      uint8_t* q = narrow.data() + 40 + uint64_t(row) * to;
      for (int32_t x = 0; x < h.biWidth; ++x, p += 4, q += 3) std::memcpy(q, p, 3);
    }
    h.biBitCount = 24;
    h.biSizeImage = uint32_t(to * uint64_t(h.biHeight));
    std::memcpy(narrow.data(), &h, 40);
    decoded = std::move(narrow);
  }
  *packed = std::move(decoded);
  uint8_t* palette = packed->data() + 40;
  for (uint64_t i = 0; i < entries; ++i) {
    uint8_t* q = palette + 4 * i;
    q[3] = 0;
    if (mono) Grey(q);
    for (int k = 0; k < 3; ++k) q[k] = Lighter(q[k], density);
  }
  if (h.biBitCount == 24) {
    const uint64_t stride = (uint64_t(h.biWidth) * 24 + 31) / 32 * 4;
    uint8_t* pixels = palette + 4 * entries;
    // Lightened first, then grey: the order the print path has always used.
    for (int32_t row = 0; row < h.biHeight; ++row) {
      uint8_t* p = pixels + uint64_t(row) * stride;
      for (int32_t x = 0; x < h.biWidth; ++x, p += 3) {
        if (density != 100)
          for (int k = 0; k < 3; ++k) p[k] = Lighter(p[k], density);
        if (mono) Grey(p);
      }
    }
  }
  return true;
}

}  // namespace

bool ParseWatermarkBitmap(std::span<const uint8_t> file, bool mono, int density, std::vector<uint8_t>* packed,
                          std::string* why) {
  density = std::clamp(density, 0, 100);
  if (file.size() < 2 || U16(file, 0) != 0x4D42) return Refuse(why, "is not a BMP file");
  if (file.size() < 14 + 12) return Refuse(why, "is cut short in its headers");
  const uint64_t offBits = U32(file, 10);
  const uint32_t headerSize = U32(file, 14);
  // The file as the system's loader takes it: a core header widened, and a
  // pixel offset of 0 meaning right after the colour table.
  std::vector<uint8_t> widened;
  BITMAPINFOHEADER h{};
  uint64_t paletteAt = 0, entries = 0, masks = 0;
  size_t entryBytes = 4;
  if (headerSize == 12) {
    h.biWidth = U16(file, 18);
    h.biHeight = U16(file, 20);
    h.biPlanes = U16(file, 22);
    h.biBitCount = U16(file, 24);
    paletteAt = 14 + 12;
    entryBytes = 3;
    entries = h.biBitCount <= 8 && h.biBitCount ? uint64_t(1) << h.biBitCount : 0;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
    if (file.size() < 14 + uint64_t(headerSize)) return Refuse(why, "is cut short in its headers");
    h.biWidth = int32_t(U32(file, 18));
    h.biHeight = int32_t(U32(file, 22));
    h.biPlanes = U16(file, 26);
    h.biBitCount = U16(file, 28);
    h.biCompression = U32(file, 30);
    h.biClrUsed = U32(file, 46);
    // A 40-byte header is followed by the three bit-field masks.
    masks = headerSize == 40 && h.biCompression == BI_BITFIELDS ? 12 : 0;
    paletteAt = 14 + headerSize + masks;
    entries = h.biClrUsed ? h.biClrUsed : h.biBitCount <= 8 && h.biBitCount ? uint64_t(1) << h.biBitCount : 0;
  } else {
    return Refuse(why, "has a header kind other than those of 12, 40, 52, 56, 108 and 124 bytes");
  }
  const uint16_t bits = h.biBitCount;
  const uint32_t kind = h.biCompression;
  const bool plain = kind == BI_RGB && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool fields = kind == BI_BITFIELDS && (bits == 16 || bits == 32);
  const bool runs = (kind == BI_RLE8 && bits == 8) || (kind == BI_RLE4 && bits == 4);
  if (!(plain || fields || runs) || h.biPlanes != 1)
    return Refuse(why, "is not a bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel, plain, in bit fields or run-length coded");
  if (runs && h.biHeight < 0) return Refuse(why, "has run-length coded rows top-down");
  const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  if (h.biWidth < 1 || rows < 1 || h.biWidth > kMaxSide || rows > kMaxSide || int64_t(h.biWidth) * rows > kMaxPixels)
    return Refuse(why, "has a width or height outside 1 to 32768 or more than 2^25 pixels");
  if (entries > 256 || (bits <= 8 && entries > (1u << bits)))
    return Refuse(why, "has more palette colours than its pixels can name");
  const uint64_t paletteEnd = paletteAt + entries * entryBytes;
  const uint64_t bitsAt = offBits ? offBits : paletteEnd;
  if (paletteEnd > file.size()) return Refuse(why, "is cut short in its palette");
  if (bitsAt < paletteEnd || bitsAt > file.size()) return Refuse(why, "places its pixels outside the file's pixel area");
  const uint64_t stride = (uint64_t(bits) * uint64_t(h.biWidth) + 31) / 32 * 4;
  if (!runs && file.size() - bitsAt < stride * uint64_t(rows)) return Refuse(why, "is cut short in its pixels");
  if (headerSize == 12) {
    const uint64_t table = 4 * entries, pixels = file.size() - bitsAt;
    widened.assign(14 + 40 + table + pixels, 0);
    const uint32_t at = uint32_t(14 + 40 + table);
    const uint8_t head[14] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(at), uint8_t(at >> 8), 0, 0};
    std::memcpy(widened.data(), head, 14);
    h.biSize = 40;
    std::memcpy(widened.data() + 14, &h, 40);
    for (uint64_t i = 0; i < entries; ++i)
      std::memcpy(widened.data() + 14 + 40 + 4 * i, file.data() + paletteAt + i * entryBytes, 3);
    std::memcpy(widened.data() + at, file.data() + bitsAt, size_t(pixels));
    file = widened;
  } else if (offBits == 0) {
    widened.assign(file.begin(), file.end());
    for (int k = 0; k < 4; ++k) widened[10 + k] = uint8_t(bitsAt >> (8 * k));
    file = widened;
  }
  std::vector<uint8_t> decoded;
  if (!velwin::DecodeBitmapFile(file, &decoded))
    return Refuse(why, "has bit masks, runs or pixels that cannot be read");
  return Finish(std::move(decoded), mono, density, packed);
}

bool ReadWatermarkBitmapFile(const std::u16string& path, std::vector<uint8_t>* out) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  std::vector<uint8_t>& bytes = *out;
  bytes.clear();
  // The largest file a bitmap within the bounds needs, and some room.
  const int64_t most = kMaxPixels * 4 + kMaxSide * 4 + 4096;
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= most) {
    bytes.resize(size_t(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD got = 0;
      const DWORD want = DWORD(std::min<size_t>(kPiece, bytes.size() - done));
      if (!ReadFile(file, bytes.data() + done, want, &got, nullptr) || got == 0) break;
      done += got;
    }
    bytes.resize(done);
  }
  CloseHandle(file);
  return true;
}

bool CheckWatermarkBitmapFile(const std::u16string& path, std::string* why) {
  std::vector<uint8_t> bytes, packed;
  if (!ReadWatermarkBitmapFile(path, &bytes)) return Refuse(why, "cannot be opened");
  return ParseWatermarkBitmap(bytes, false, 100, &packed, why);
}

HGLOBAL LoadWatermarkBitmap(const std::u16string& path, bool mono, int density) {
  std::vector<uint8_t> bytes, packed;
  if (!ReadWatermarkBitmapFile(path, &bytes) || !ParseWatermarkBitmap(bytes, mono, density, &packed)) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, packed.size());
  if (!block) return nullptr;
  void* data = GlobalLock(block);
  if (!data) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, packed.data(), packed.size());
  GlobalUnlock(block);
  return block;
}

bool GetWatermarkBitmapHeader(HGLOBAL block, BITMAPINFOHEADER* out) {
  if (!block || !out || GlobalSize(block) < sizeof(BITMAPINFOHEADER)) return false;
  const void* data = GlobalLock(block);
  if (!data) return false;
  std::memcpy(out, data, sizeof(BITMAPINFOHEADER));
  GlobalUnlock(block);
  if (out->biSizeImage == 0 && out->biSize != 12)
    out->biSizeImage = uint32_t((out->biBitCount * out->biWidth + 31) / 32 * 4 * out->biHeight);
  return true;
}

}  // namespace Qvpf
