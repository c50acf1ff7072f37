// Reading stored command records back, chunk by chunk.
#include "module/output/command_reader.h"

#include <algorithm>
#include <cstring>

#include "module/output/output_state.h"
#include "module/output/page_index.h"

namespace {

// Empties the buffer along with recording the reason, so a later read sees position >= fill and
// goes through the refill again instead of handing out stale bytes.
int Fail(CommandReader* reader, int32_t status) {
  reader->endStatus = status;
  reader->fill = 0;
  reader->position = 0;
  return -1;
}

}  // namespace

// Drops what is left in the buffer and reads the next chunk from the cursor. With fill 1024 and
// position 1000 the cursor first steps back 24 bytes, so those are read again rather than lost.
int RefillCommandReader(CommandReader* reader) {
  if (reader == nullptr || reader->state == nullptr) return -1;
  PageCursor& cursor = reader->state->cursor;
  // The cursor names the next unread byte: give back what was not consumed.
  if (reader->position < reader->fill) cursor.readPosition -= reader->fill - reader->position;
  if (reader->chunkSize == 0) return Fail(reader, kReaderEndOfData);
  // Must come before the size is worked out: the subtraction there is unsigned, and a position
  // past readLimit would wrap to a huge count.
  if (cursor.state != kCursorReading || cursor.readPosition > cursor.pageEnd ||
      cursor.readPosition > cursor.readLimit)
    return Fail(reader, kReaderReadError);
  // With a 1024-byte chunk and buffer but 300 bytes up to readLimit, n is 300; the read after that
  // gets 0 and ends the data.
  const uint32_t n = std::min({static_cast<uint32_t>(reader->chunkSize), reader->bufferSize,
                               cursor.readLimit - cursor.readPosition});
  if (n == 0) return Fail(reader, kReaderEndOfData);
  if (reader->buffer == nullptr || ReadStoredPageBytes(reader->state, n, reader->buffer) != static_cast<int>(n))
    return Fail(reader, kReaderReadError);
  reader->fill = n;
  reader->position = 0;
  return 0;
}

int ReadCommandByte(CommandReader* reader, uint8_t* value) {
  if (reader == nullptr || value == nullptr) return -1;
  if (reader->position >= reader->fill && RefillCommandReader(reader) != 0) return -1;
  *value = reader->buffer[reader->position++];
  return 0;
}

// High byte first: 0x12, 0x34 gives 0x1234. On failure the value is left alone, but a high byte
// already read stays consumed.
int ReadCommandWord(CommandReader* reader, uint16_t* value) {
  uint8_t high = 0, low = 0;
  if (value == nullptr || ReadCommandByte(reader, &high) != 0 || ReadCommandByte(reader, &low) != 0) return -1;
  *value = static_cast<uint16_t>(high << 8 | low);
  return 0;
}

int ReadCommandLong(CommandReader* reader, uint32_t* value) {
  if (value == nullptr) return -1;
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t byte = 0;
    if (ReadCommandByte(reader, &byte) != 0) return -1;
    result = result << 8 | byte;
  }
  *value = result;
  return 0;
}

// Three shifts leave the top byte zero: FF, 80, 00 gives 0x00FF8000.
int ReadCommandColour(CommandReader* reader, uint32_t* value) {
  if (value == nullptr) return -1;
  uint32_t result = 0;
  for (int i = 0; i < 3; ++i) {
    uint8_t byte = 0;
    if (ReadCommandByte(reader, &byte) != 0) return -1;
    result = result << 8 | byte;
  }
  *value = result;
  return 0;
}

int ReadCommandGray(CommandReader* reader, uint32_t* value) {
  uint8_t grey = 0;
  if (value == nullptr || ReadCommandByte(reader, &grey) != 0) return -1;
  *value = grey * 0x010101u;
  return 0;
}

// Empties the buffer first, then lends the destination to the reader as its buffer. For 3000 bytes
// with 500 buffered it copies 500, then reads 1024, 1024 and 452 directly. After a failure the
// destination may be partly filled.
int ReadCommandBytes(CommandReader* reader, void* buffer, uint32_t length) {
  if (reader == nullptr || (buffer == nullptr && length > 0)) return -1;
  auto* out = static_cast<uint8_t*>(buffer);
  const uint32_t buffered = std::min(length, reader->fill - std::min(reader->position, reader->fill));
  if (buffered > 0) std::memcpy(out, reader->buffer + reader->position, buffered);
  reader->position += buffered;
  out += buffered;
  uint32_t missing = length - buffered;
  if (missing == 0) return 0;
  // The rest straight into the destination, a chunk at a time.
  uint8_t* const ownBuffer = reader->buffer;
  const uint32_t ownSize = reader->bufferSize;
  const uint16_t ownChunk = reader->chunkSize;
  int result = 0;
  while (missing > 0) {
    reader->buffer = out;
    reader->chunkSize = static_cast<uint16_t>(std::min<uint32_t>(missing, ownChunk));
    reader->bufferSize = reader->chunkSize;
    // The last chunk already belongs to the caller; without this reset the refill would give it
    // back to the cursor and read it twice.
    reader->fill = 0;
    reader->position = 0;
    if (ownChunk == 0 || RefillCommandReader(reader) != 0) {
      if (ownChunk == 0) reader->endStatus = kReaderEndOfData;
      result = -1;
      break;
    }
    out += reader->fill;
    missing -= reader->fill;
  }
  // Restored on success and failure alike, or the reader would go on writing into the caller's
  // memory.
  reader->buffer = ownBuffer;
  reader->bufferSize = ownSize;
  reader->chunkSize = ownChunk;
  // Equal fill and position mean an empty buffer: nothing is given back and the next byte read
  // refills.
  if (result == 0) reader->fill = reader->position = std::min<uint32_t>(ownChunk, ownSize);
  else reader->fill = reader->position = 0;
  return result;
}

// In the first byte 0x80 means more bytes follow, 0x40 is the sign and six bits start the
// magnitude; each later byte adds seven bits. C1 05 gives 1 << 7 | 5 = 133, negated to -133, and
// the count 2.
int ReadCommandVarInt(CommandReader* reader, int32_t* value) {
  uint8_t byte = 0;
  if (value == nullptr || ReadCommandByte(reader, &byte) != 0) return -1;
  int count = 1;
  const bool negative = (byte & 0x40) != 0;
  uint32_t magnitude = byte & 0x3Fu;
  while (byte & 0x80) {
    if (ReadCommandByte(reader, &byte) != 0) return -1;
    ++count;
    magnitude = magnitude << 7 | (byte & 0x7Fu);
  }
  *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return count;
}

// Stops at the first failure; the fields read before it keep their new values.
int ReadCommandVarTriple(CommandReader* reader, int16_t* a, int16_t* b, int16_t* c) {
  if (a == nullptr || b == nullptr || c == nullptr) return -1;
  int total = 0;
  for (int16_t* field : {a, b, c}) {
    int32_t value = 0;
    const int count = ReadCommandVarInt(reader, &value);
    if (count < 0) return -1;
    *field = static_cast<int16_t>(value);
    total += count;
  }
  return total;
}
