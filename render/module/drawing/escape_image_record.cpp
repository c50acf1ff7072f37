/*
 * Finds the parts of one escape input by following stored offsets and copies their little-endian
 * fields into a record. Reading goes step by step: the header at a fixed place points to the image
 * description, which points to the bitmap header, and each part is bounds-checked before a field
 * of it is read. The caller's record is written once, at the end, so a failed read leaves it
 * untouched.
 */
#include "drawing/escape_image_record.h"

namespace {

constexpr int kRecordInconsistent = -5;

uint32_t Long(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); }
int16_t Short(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

EscapeInput::EscapeInput(const uint8_t* data, uint32_t size) : data_(data), size_(data == nullptr ? 0 : size) {
  total_ = size_ >= 4 ? Long(data) : 0;
}

// The sum is taken in 64 bits, so a large 32-bit offset cannot wrap round to a small end. A stated
// total of 0 sets no limit of its own, which leaves the arrived size.
bool EscapeInput::Fits(uint64_t offset, uint64_t length) const {
  const uint64_t end = offset + length;
  return end <= size_ && (total_ == 0 || end <= total_);
}

const uint8_t* EscapeInput::At(uint32_t offset, uint32_t length) const {
  return offset != 0 && Fits(offset, length) ? data_ + offset : nullptr;
}

int ReadEscapeImageRecord(const EscapeInput& input, EscapeImageRecord* record) {
  EscapeImageRecord r;
  r.header = input.Fits(kEscapeHeaderAt, kEscapeHeaderSize) ? input.data() + kEscapeHeaderAt : nullptr;
  if (r.header == nullptr) return kRecordInconsistent;
  r.info = input.At(Long(r.header + 4), kEscapeImageInfoSize);
  if (r.info == nullptr) return kRecordInconsistent;
  r.bitmapHeader = input.At(Long(r.info + 24), kEscapeBitmapHeaderSize);
  if (r.bitmapHeader == nullptr) return kRecordInconsistent;
  const uint32_t clipOffset = Long(r.header + 32);
  r.clip = input.At(clipOffset, kEscapeClipSize);
  // A zero offset means no clip; a nonzero one that does not fit refuses the record.
  if (clipOffset != 0 && r.clip == nullptr) return kRecordInconsistent;

  r.totalLength = Long(r.header + 8);
  r.first = Long(r.header + 12) == 0;
  r.chunkLength = Long(r.header + 16);
  r.rotation = Word(r.header + 22);
  r.chunkOffset = Long(r.info + 20);
  r.chunkFits = r.chunkLength == 0 || input.At(r.chunkOffset, r.chunkLength) != nullptr;
  r.x = Short(r.info + 4);
  r.y = Short(r.info + 6);
  r.destWidth = Word(r.info + 8);
  r.destHeight = Word(r.info + 10);
  r.sourceX = Word(r.info + 12);
  r.sourceY = Word(r.info + 14);
  r.sourceWidth = Word(r.info + 16);
  r.sourceHeight = Word(r.info + 18);
  r.rop = Long(r.info + 28);
  r.bitmapWidth = static_cast<int32_t>(Long(r.bitmapHeader + 4));
  r.bitmapHeight = static_cast<int32_t>(Long(r.bitmapHeader + 8));
  r.bitCount = Word(r.bitmapHeader + 14);
  r.compression = Long(r.bitmapHeader + 16);
  *record = r;
  return 0;
}
