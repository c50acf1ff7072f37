// Bitmap headers, masks and run-length coded rows, checked before any pixel
// is read: they come from files and callers.
#include "gdi/dib/dib_decode.h"

#include <bit>
#include <cstring>

namespace velwin::gdi {
namespace {

constexpr uint32_t kRle8 = 1, kRle4 = 2, kBitfields = 3;
constexpr int32_t kMaxSide = 0x8000;
// Coded rows expand without bound on the bytes (a delta skips 255 rows in
// four): their pictures are held to 2^25 pixels.
constexpr uint64_t kMaxCodedPixels = uint64_t(1) << 25;

uint32_t Dword(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Word(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// One run of set bits, inside the pixel's bits.
bool GoodMask(uint32_t mask, uint16_t bits) {
  if (mask == 0 || (bits == 16 && mask > 0xFFFF)) return false;
  const uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

}  // namespace

uint8_t MaskChannel(uint32_t px, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  uint32_t v = (px & mask) >> shift;
  if (width >= 8) return uint8_t(v >> (width - 8));
  uint32_t out = 0;
  for (int filled = 0; filled < 8; filled += width) out = out << width | v;
  const int total = (8 + width - 1) / width * width;
  return uint8_t(out >> (total - 8));
}

uint32_t MaskValue(uint8_t channel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const uint64_t most = (uint64_t(1) << width) - 1;
  return uint32_t((uint64_t(channel) * most + 127) / 255) << shift;
}

namespace {

void Start(const DibLayout& layout, uint16_t bits, Dib* out) {
  out->header = layout.header;
  out->header.biSize = sizeof(BITMAPINFOHEADER);
  out->header.biBitCount = bits;
  out->header.biCompression = 0;
  out->header.biClrImportant = 0;
  out->header.biClrUsed = uint32_t(out->palette.size());
  out->stride = uint32_t((uint64_t(layout.header.biWidth) * bits + 31) / 32 * 4);
  out->header.biSizeImage = out->stride * uint32_t(layout.Rows());
  out->bits.assign(size_t(out->header.biSizeImage), 0);
}

// BI_RLE8 and BI_RLE4: runs of one value (two alternating values of 4
// bits), absolute runs padded to 16 bits, end of line, delta and end of
// bitmap. Rows are counted from the bottom.
bool ExpandRuns(const DibLayout& layout, std::span<const uint8_t> in, Dib* out) {
  const bool four = layout.header.biCompression == kRle4;
  const int32_t rows = layout.Rows();
  // Runs may cover the padding of the uncompressed row (ImageMagick codes
  // it), which is dropped; nothing reaches past it.
  const int64_t width = int64_t(layout.stride) * (four ? 2 : 1);
  int64_t x = 0, y = 0;
  auto put = [&](uint8_t value) {
    if (x >= layout.header.biWidth) {
      ++x;
      return;
    }
    uint8_t* row = out->bits.data() + size_t(y) * out->stride;
    if (!four) {
      row[x] = value;
    } else {
      uint8_t& b = row[x / 2];
      b = x % 2 ? uint8_t((b & 0xF0) | (value & 0x0F)) : uint8_t((b & 0x0F) | (value << 4));
    }
    ++x;
  };
  size_t at = 0;
  while (at + 2 <= in.size()) {
    const uint8_t count = in[at], value = in[at + 1];
    at += 2;
    if (count > 0) {
      if (y >= rows || x + count > width) return false;
      for (unsigned k = 0; k < count; ++k) put(four ? ((k % 2) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return true;
      case 2: {  // delta
        if (at + 2 > in.size()) return false;
        x += in[at];
        y += in[at + 1];
        at += 2;
        if (x > width || y > rows || (y == rows && x > 0)) return false;
        break;
      }
      default: {  // absolute: value pixels
        const size_t bytes = four ? (value + 1u) / 2 : value;
        if (y >= rows || x + value > width || at + bytes > in.size()) return false;
        for (unsigned k = 0; k < value; ++k) put(four ? ((k % 2) ? in[at + k / 2] & 0x0F : in[at + k / 2] >> 4) : in[at + k]);
        at += (bytes + 1) / 2 * 2;
        break;
      }
    }
  }
  return false;  // no end-of-bitmap mark
}

}  // namespace

namespace {

// The header's own fields and the sizes they give; the masks are read
// once the bytes before the pixels are known to be there.
bool ReadHeader(std::span<const uint8_t> info, DibLayout* out) {
  if (info.size() < 40) return false;
  const uint32_t size = Dword(info, 0);
  if (size != 40 && size != 52 && size != 56 && size != 108 && size != 124) return false;
  if (info.size() < size) return false;
  BITMAPINFOHEADER& h = out->header;
  h.biSize = size;
  h.biWidth = int32_t(Dword(info, 4));
  h.biHeight = int32_t(Dword(info, 8));
  h.biPlanes = Word(info, 12);
  h.biBitCount = Word(info, 14);
  h.biCompression = Dword(info, 16);
  h.biSizeImage = Dword(info, 20);
  h.biXPelsPerMeter = int32_t(Dword(info, 24));
  h.biYPelsPerMeter = int32_t(Dword(info, 28));
  h.biClrUsed = Dword(info, 32);
  h.biClrImportant = Dword(info, 36);
  const uint16_t bits = h.biBitCount;
  if (h.biWidth < 1 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight > kMaxSide || h.biHeight < -kMaxSide ||
      h.biPlanes != 1)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  switch (h.biCompression) {
    case 0: break;
    case kRle8: if (bits != 8 || h.biHeight < 0) return false; break;
    case kRle4: if (bits != 4 || h.biHeight < 0) return false; break;
    case kBitfields: if (bits != 16 && bits != 32) return false; break;
    default: return false;
  }
  if ((h.biCompression == kRle8 || h.biCompression == kRle4) &&
      uint64_t(h.biWidth) * uint64_t(h.biHeight) > kMaxCodedPixels)
    return false;
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    if (h.biClrUsed > most) return false;
    out->colors = h.biClrUsed ? h.biClrUsed : most;
  } else {
    // An optional table for palette devices, skipped.
    if (h.biClrUsed > 256) return false;
    out->colors = h.biClrUsed;
  }
  // A 40-byte header is followed by the three masks; longer ones hold them.
  out->tableAt = size + (h.biCompression == kBitfields && size == 40 ? 12 : 0);
  out->infoSize = out->tableAt + uint64_t(out->colors) * 4;
  out->stride = (uint64_t(h.biWidth) * bits + 31) / 32 * 4;
  return true;
}

}  // namespace

bool ReadDibLayout(std::span<const uint8_t> info, DibLayout* out) {
  if (!ReadHeader(info, out) || info.size() < out->infoSize) return false;
  const uint16_t bits = out->header.biBitCount;
  if (out->header.biCompression == kBitfields) {
    for (int i = 0; i < 3; ++i) out->masks[i] = Dword(info, 40 + 4 * size_t(i));
    for (uint32_t m : out->masks)
      if (!GoodMask(m, bits)) return false;
    if ((out->masks[0] & out->masks[1]) || (out->masks[0] & out->masks[2]) || (out->masks[1] & out->masks[2]))
      return false;
  } else if (bits == 16) {
    out->masks[0] = 0x7C00;
    out->masks[1] = 0x03E0;
    out->masks[2] = 0x001F;
  } else if (bits == 32) {
    out->masks[0] = 0xFF0000;
    out->masks[1] = 0xFF00;
    out->masks[2] = 0xFF;
  }
  return true;
}

bool ReadCallerLayout(const BITMAPINFO* info, DibLayout* out) {
  if (!info) return false;
  // The caller's structure is as long as its header says: its size first.
  const auto* p = reinterpret_cast<const uint8_t*>(info);
  const uint32_t size = info->bmiHeader.biSize;
  return size >= 40 && size <= 124 && ReadHeader(std::span(p, size), out) &&
         ReadDibLayout(std::span(p, size_t(out->infoSize)), out);
}

bool DecodeCallerDib(const BITMAPINFO* info, const void* bits, Dib* out, uint32_t rows_given) {
  DibLayout layout;
  if (!bits || !ReadCallerLayout(info, &layout)) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(info);
  if (rows_given) {
    if (layout.Compressed() || rows_given > uint32_t(layout.Rows())) return false;
    layout.header.biHeight = layout.header.biHeight < 0 ? -int32_t(rows_given) : int32_t(rows_given);
  }
  // Uncompressed rows are as many as the header says; coded ones must
  // state their length.
  uint64_t length = layout.stride * uint64_t(layout.Rows());
  if (layout.Compressed()) {
    if (layout.header.biSizeImage == 0) return false;
    length = layout.header.biSizeImage;
  }
  return DecodeDibPixels(layout, std::span(p, size_t(layout.infoSize)),
                         std::span(static_cast<const uint8_t*>(bits), size_t(length)), out);
}

bool DecodeDibPixels(const DibLayout& layout, std::span<const uint8_t> info, std::span<const uint8_t> bits,
                     Dib* out) {
  const BITMAPINFOHEADER& h = layout.header;
  const uint16_t count = h.biBitCount;
  const int32_t rows = layout.Rows();
  if (info.size() < layout.infoSize) return false;
  out->device = false;
  out->palette.clear();
  if (count <= 8) {
    out->palette.resize(layout.colors);
    for (size_t i = 0; i < layout.colors; ++i) {
      const uint8_t* q = info.data() + layout.tableAt + 4 * i;
      out->palette[i] = RGBQUAD{q[0], q[1], q[2], 0};
    }
  }
  if (layout.Compressed()) {
    // The runs' length is the image size the header states, when it does.
    if (h.biSizeImage) {
      if (h.biSizeImage > bits.size()) return false;
      bits = bits.first(h.biSizeImage);
    }
    Start(layout, count, out);
    return ExpandRuns(layout, bits, out);
  }
  const uint64_t need = layout.stride * uint64_t(rows);
  if (bits.size() < need) return false;
  if (count != 16 && !(count == 32 && h.biCompression == kBitfields)) {
    Start(layout, count, out);
    std::memcpy(out->bits.data(), bits.data(), size_t(need));
    return true;
  }
  Start(layout, 32, out);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* src = bits.data() + size_t(r) * layout.stride;
    uint8_t* dst = out->bits.data() + size_t(r) * out->stride;
    for (int32_t x = 0; x < h.biWidth; ++x) {
      const uint8_t* p = src + size_t(x) * (count / 8);
      const uint32_t px = count == 16 ? uint32_t(p[0] | p[1] << 8)
                                      : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      dst[4 * x] = MaskChannel(px, layout.masks[2]);
      dst[4 * x + 1] = MaskChannel(px, layout.masks[1]);
      dst[4 * x + 2] = MaskChannel(px, layout.masks[0]);
    }
  }
  return true;
}

bool PlainDib(const BITMAPINFOHEADER& h) {
  const uint16_t bits = h.biBitCount;
  return h.biSize == sizeof(BITMAPINFOHEADER) && h.biCompression == 0 &&
         (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
}

std::vector<uint8_t> PlainInfo(const Dib& dib) {
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * dib.palette.size());
  std::memcpy(info.data(), &dib.header, sizeof(BITMAPINFOHEADER));
  if (!dib.palette.empty()) std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), dib.palette.data(), 4 * dib.palette.size());
  return info;
}

}  // namespace velwin::gdi
