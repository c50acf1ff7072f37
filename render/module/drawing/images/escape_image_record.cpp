/*
 * Turns the raw bytes of one escape call into pointers and decoded fields. EscapeInput answers
 * whether a range lies inside both the arrived bytes and the stated total, and
 * ReadEscapeImageRecord asks it before following each offset, in the order header, image
 * description, bitmap header, clip. The pointers refer to the caller's buffer, so that buffer must
 * outlive the record.
 */
#include "module/drawing/images/escape_image_record.h"

namespace {

constexpr int kRecordInconsistent = -5;

}  // namespace

EscapeInput::EscapeInput(const uint8_t* data, uint32_t size) : data_(data), size_(data == nullptr ? 0 : size) {
  // Fewer than 4 bytes cannot hold the size word; total_ is then 0 and size_ alone sets the limit.
  total_ = size_ >= 4 ? EscapeLong(data) : 0;
}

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
  r.info = input.At(EscapeLong(r.header + 4), kEscapeImageInfoSize);
  if (r.info == nullptr) return kRecordInconsistent;
  r.bitmapHeader = input.At(EscapeLong(r.info + 24), kEscapeBitmapHeaderSize);
  if (r.bitmapHeader == nullptr) return kRecordInconsistent;
  const uint32_t clipOffset = EscapeLong(r.header + 32);
  r.clip = input.At(clipOffset, kEscapeClipSize);
  if (clipOffset != 0 && r.clip == nullptr) return kRecordInconsistent;

  r.totalLength = EscapeLong(r.header + 8);
  r.first = EscapeLong(r.header + 12) == 0;
  r.chunkLength = EscapeLong(r.header + 16);
  r.rotation = EscapeWord(r.header + 22);
  r.chunkOffset = EscapeLong(r.info + 20);
  // A misplaced chunk does not fail the read: the flag lets the caller cancel an open image first.
  // An empty chunk fits whatever its offset.
  r.chunkFits = r.chunkLength == 0 || input.At(r.chunkOffset, r.chunkLength) != nullptr;
  r.x = EscapeShort(r.info + 4);
  r.y = EscapeShort(r.info + 6);
  r.destWidth = EscapeWord(r.info + 8);
  r.destHeight = EscapeWord(r.info + 10);
  r.sourceX = EscapeWord(r.info + 12);
  r.sourceY = EscapeWord(r.info + 14);
  r.sourceWidth = EscapeWord(r.info + 16);
  r.sourceHeight = EscapeWord(r.info + 18);
  r.rop = EscapeLong(r.info + 28);
  r.bitmapWidth = static_cast<int32_t>(EscapeLong(r.bitmapHeader + 4));
  r.bitmapHeight = static_cast<int32_t>(EscapeLong(r.bitmapHeader + 8));
  r.bitCount = EscapeWord(r.bitmapHeader + 14);
  r.compression = EscapeLong(r.bitmapHeader + 16);
  *record = r;
  return 0;
}
