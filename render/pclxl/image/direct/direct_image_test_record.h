#pragma once
// Direct-image escape inputs for the tests: the size word, the transfer
// header, the image description, the bitmap header, an optional clip
// rectangle and the data chunk.
#include <cstdint>
#include <cstring>
#include <vector>

namespace direct_image_test {

struct Record {
  uint32_t compression = 4;  // JPEG
  uint16_t rotation = 0;
  uint32_t continuation = 0;  // the chunk's offset in the image's data
  uint16_t transfer = 0;      // the transfer's number after its first call
  uint32_t rop = 0x00CC0020;  // SRCCOPY
  uint32_t totalData = 0;  // 0: the chunk's size
  uint32_t chunkLength = 0;  // the length the record states (0: the chunk's size)
  int16_t x = 40, y = 60;
  uint16_t destWidth = 32, destHeight = 16;
  uint16_t sourceWidth = 32, sourceHeight = 16;
  uint16_t sourceX = 0;
  int32_t biWidth = 32, biHeight = 16;
  bool clip = false;
  int16_t clipBox[4] = {0, 0, 200, 200};
  std::vector<uint8_t> chunk;
  // Overrides of stored offsets (0: the right one).
  uint32_t infoAt = 0, headerAt = 0, dataAt = 0;

  static constexpr uint32_t kInfo = 40, kBitmapHeader = 72, kClip = 112;

  std::vector<uint8_t> Build() const {
    const uint32_t data = kClip + (clip ? 8 : 0);
    std::vector<uint8_t> b(data + chunk.size());
    Put32(b, 0, static_cast<uint32_t>(b.size()));
    Put32(b, 4 + 4, infoAt != 0 ? infoAt : kInfo);
    Put32(b, 4 + 8, totalData != 0 ? totalData : static_cast<uint32_t>(chunk.size()));
    Put32(b, 4 + 12, continuation);
    Put32(b, 4 + 16, chunkLength != 0 ? chunkLength : static_cast<uint32_t>(chunk.size()));
    Put16(b, 4 + 20, transfer);
    Put16(b, 4 + 22, rotation);
    Put32(b, 4 + 32, clip ? kClip : 0);
    Put16(b, kInfo + 4, static_cast<uint16_t>(x));
    Put16(b, kInfo + 6, static_cast<uint16_t>(y));
    Put16(b, kInfo + 8, destWidth);
    Put16(b, kInfo + 10, destHeight);
    Put16(b, kInfo + 12, sourceX);
    Put16(b, kInfo + 16, sourceWidth);
    Put16(b, kInfo + 18, sourceHeight);
    Put32(b, kInfo + 20, dataAt != 0 ? dataAt : data);
    Put32(b, kInfo + 24, headerAt != 0 ? headerAt : kBitmapHeader);
    Put32(b, kInfo + 28, rop);
    Put32(b, kBitmapHeader, 40);
    Put32(b, kBitmapHeader + 4, static_cast<uint32_t>(biWidth));
    Put32(b, kBitmapHeader + 8, static_cast<uint32_t>(biHeight));
    Put16(b, kBitmapHeader + 12, 1);
    Put16(b, kBitmapHeader + 14, 24);
    Put32(b, kBitmapHeader + 16, compression);
    if (clip)
      for (int i = 0; i < 4; ++i) Put16(b, kClip + 2 * uint32_t(i), static_cast<uint16_t>(clipBox[i]));
    if (!chunk.empty()) std::memcpy(b.data() + data, chunk.data(), chunk.size());
    return b;
  }
  static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
  }
  static void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

}  // namespace direct_image_test
