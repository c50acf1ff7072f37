// Watermark bitmap files for page drawing.
#include "watermark_bitmap_file.h"

#include <algorithm>
#include <cstring>

#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/handle.h"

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

}  // namespace

bool ParseWatermarkBitmap(std::span<const uint8_t> file, bool mono, int density, std::vector<uint8_t>* packed,
                          std::string* why) {
  density = std::clamp(density, 0, 100);
  if (file.size() < 2 || U16(file, 0) != 0x4D42) return Refuse(why, "is not a BMP file");
  if (file.size() < 14 + 12) return Refuse(why, "is cut short in its headers");
  const uint64_t offBits = U32(file, 10);
  const uint32_t headerSize = U32(file, 14);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  size_t paletteAt = 0, entryBytes = 4;
  uint64_t entries = 0;
  if (headerSize == 12) {
    h.biWidth = U16(file, 18);
    h.biHeight = U16(file, 20);
    h.biPlanes = U16(file, 22);
    h.biBitCount = U16(file, 24);
    paletteAt = 14 + 12;
    entryBytes = 3;
    entries = h.biBitCount <= 8 && h.biBitCount ? uint64_t(1) << h.biBitCount : 0;
  } else if (headerSize == 40) {
    if (file.size() < 14 + 40) return Refuse(why, "is cut short in its headers");
    h.biWidth = int32_t(U32(file, 18));
    h.biHeight = int32_t(U32(file, 22));
    h.biPlanes = U16(file, 26);
    h.biBitCount = U16(file, 28);
    h.biCompression = U32(file, 30);
    h.biClrUsed = U32(file, 46);
    paletteAt = 14 + 40;
    entries = h.biClrUsed ? h.biClrUsed : h.biBitCount <= 8 && h.biBitCount ? uint64_t(1) << h.biBitCount : 0;
  } else {
    return Refuse(why, "has a header kind other than the 40-byte and 12-byte ones");
  }
  const uint16_t bits = h.biBitCount;
  if ((bits != 1 && bits != 4 && bits != 8 && bits != 24) || h.biCompression != BI_RGB || h.biPlanes != 1)
    return Refuse(why, "is not an uncompressed bitmap of 1, 4, 8 or 24 bits per pixel");
  if (h.biHeight < 0) return Refuse(why, "has its rows top-down");
  if (h.biWidth < 1 || h.biHeight < 1 || h.biWidth > kMaxSide || h.biHeight > kMaxSide ||
      int64_t(h.biWidth) * h.biHeight > kMaxPixels)
    return Refuse(why, "has a width or height outside 1 to 32768 or more than 2^25 pixels");
  if (entries > 256 || (bits <= 8 && entries > (1u << bits)))
    return Refuse(why, "has more palette colours than its pixels can name");
  const uint64_t stride = (uint64_t(bits) * uint64_t(h.biWidth) + 31) / 32 * 4;
  // The size the rows take, whatever the header says.
  const uint64_t imageSize = stride * uint64_t(h.biHeight);
  const uint64_t paletteEnd = paletteAt + entries * entryBytes;
  const uint64_t bitsAt = offBits ? offBits : paletteEnd;
  if (paletteEnd > file.size()) return Refuse(why, "is cut short in its palette");
  if (bitsAt < paletteEnd || bitsAt > file.size()) return Refuse(why, "places its pixels outside the file's pixel area");
  if (file.size() - bitsAt < imageSize) return Refuse(why, "is cut short in its pixels");
  h.biSizeImage = uint32_t(imageSize);
  h.biClrUsed = uint32_t(entries);

  packed->assign(40 + 4 * entries + imageSize, 0);
  std::memcpy(packed->data(), &h, 40);
  uint8_t* palette = packed->data() + 40;
  for (uint64_t i = 0; i < entries; ++i) {
    uint8_t* q = palette + 4 * i;
    std::memcpy(q, file.data() + paletteAt + i * entryBytes, 3);
    q[3] = 0;
    if (mono) Grey(q);
    for (int k = 0; k < 3; ++k) q[k] = Lighter(q[k], density);
  }
  uint8_t* pixels = palette + 4 * entries;
  std::memcpy(pixels, file.data() + bitsAt, imageSize);
  if (bits == 24) {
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

bool ReadWatermarkBitmapFile(const std::u16string& path, std::vector<uint8_t>* out) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  std::vector<uint8_t>& bytes = *out;
  bytes.clear();
  // The largest file a bitmap within the bounds needs, and some room.
  const int64_t most = kMaxPixels * 3 + kMaxSide * 4 + 4096;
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
