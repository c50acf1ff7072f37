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
  // Deflated a row at a time behind its filter byte (none), at the fastest
  // level: pages of a printed job are large and mostly paper, and tools
  // write many of them.
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
  std::vector<uint8_t> idat;
  uint8_t chunk[1 << 16];
  bool ok = true;
  const auto feed = [&](const uint8_t* data, size_t size, int flush) {
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    int result;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      result = deflate(&z, flush);
      if (result == Z_STREAM_ERROR) {
        ok = false;
        return;
      }
      idat.insert(idat.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  };
  static const uint8_t kNoFilter = 0;
  for (int32_t y = 0; y < height && ok; ++y) {
    feed(&kNoFilter, 1, Z_NO_FLUSH);
    if (ok) feed(rgb.data() + row * size_t(y), row, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  if (!ok) return false;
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
