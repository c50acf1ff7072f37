// An RGB picture written as a PNG file.
#include "cli/png_file.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace velcli {

namespace {

void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

void Chunk(std::FILE* out, const char* type, const std::vector<uint8_t>& data) {
  uint8_t head[8];
  PutBE32(head, uint32_t(data.size()));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (!data.empty()) crc = crc32(crc, data.data(), uInt(data.size()));
  uint8_t tail[4];
  PutBE32(tail, uint32_t(crc));
  std::fwrite(head, 1, 8, out);
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), out);
  std::fwrite(tail, 1, 4, out);
}

}  // namespace

bool WriteRgbPng(const std::string& path, int32_t width, int32_t height, std::span<const uint8_t> rgb) {
  const size_t row = size_t(width) * 3;
  if (width <= 0 || height <= 0 || rgb.size() < row * size_t(height)) return false;
  std::vector<uint8_t> raw;
  raw.reserve((row + 1) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + long(row * size_t(y)), rgb.begin() + long(row * size_t(y + 1)));
  }
  uLongf packed = compressBound(uLong(raw.size()));
  std::vector<uint8_t> idat(packed);
  if (compress2(idat.data(), &packed, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;
  idat.resize(packed);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite("\x89PNG\r\n\x1a\n", 1, 8, out);
  std::vector<uint8_t> ihdr(13, 0);
  PutBE32(ihdr.data(), uint32_t(width));
  PutBE32(ihdr.data() + 4, uint32_t(height));
  ihdr[8] = 8;  // bits a sample
  ihdr[9] = 2;  // RGB
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", idat);
  Chunk(out, "IEND", {});
  const bool written = !std::ferror(out);
  return std::fclose(out) == 0 && written;
}

}  // namespace velcli
