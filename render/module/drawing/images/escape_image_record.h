#pragma once
// The record of the direct-image escape, as both render modules receive
// it: the input's size word, the transfer header, the image description,
// the bitmap header, an optional clip rectangle and this call's image
// data. Offsets count from the start of the input; every part must lie
// within the bytes that arrived and within the size the input states.
#include <cstdint>

inline constexpr uint32_t kEscapeHeaderAt = 4;
inline constexpr uint32_t kEscapeHeaderSize = 36;
inline constexpr uint32_t kEscapeImageInfoSize = 32;
inline constexpr uint32_t kEscapeBitmapHeaderSize = 40;
inline constexpr uint32_t kEscapeClipSize = 8;
inline constexpr uint32_t kEscapeBiJpeg = 4;
inline constexpr uint32_t kEscapeBiPng = 5;

// The record's little-endian fields.
inline uint32_t EscapeLong(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
}
inline int16_t EscapeShort(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
inline uint16_t EscapeWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

class EscapeInput {
 public:
  EscapeInput(const uint8_t* data, uint32_t size);
  bool Fits(uint64_t offset, uint64_t length) const;
  // The part at a stored offset, or null when the offset is 0 or the part
  // does not fit.
  const uint8_t* At(uint32_t offset, uint32_t length) const;
  const uint8_t* data() const { return data_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t total_ = 0;
};

// The parts of one call, located and checked, with the fields both
// modules read.
struct EscapeImageRecord {
  const uint8_t* header = nullptr;
  const uint8_t* info = nullptr;
  const uint8_t* bitmapHeader = nullptr;
  const uint8_t* clip = nullptr;  // or null
  uint32_t totalLength = 0;       // of the whole image's data
  bool first = false;             // the call that opens the image
  uint32_t chunkOffset = 0;
  uint32_t chunkLength = 0;       // this call's image data
  bool chunkFits = false;         // the data lies within the input (or is empty)
  uint16_t rotation = 0;
  int16_t x = 0, y = 0;
  uint16_t destWidth = 0, destHeight = 0;
  uint16_t sourceX = 0, sourceY = 0;
  uint16_t sourceWidth = 0, sourceHeight = 0;
  uint32_t rop = 0;
  int32_t bitmapWidth = 0, bitmapHeight = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
};

// 0 with every part located; -5 when the header, the image description,
// the bitmap header or a stated clip rectangle does not fit. The data
// chunk is only checked (chunkFits).
int ReadEscapeImageRecord(const EscapeInput& input, EscapeImageRecord* record);
