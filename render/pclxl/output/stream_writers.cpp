// The PCL XL stream's writers over the core's output state: values go in
// little-endian order through the state's buffer, which passes a value or
// block that does not fit straight to the destination after a flush.
#include "pclxl/output/stream_writers.h"

#include <bit>

#include "pclxl/context/xl_devdata.h"
#include "module/output/output_state.h"

namespace {

// One write through the sticky status: nothing goes out after a failure.
int Put(OutputState* state, const void* bytes, uint32_t length) {
  if (state == nullptr || state->failed) return -1;
  if (state->mode == kOutputNone || OutputWriteBytes(state, length, bytes) < 0) {
    state->failed = true;
    return -1;
  }
  return 0;
}

int Put(XlDevData* dev, const BYTE* bytes, uint32_t length) { return Put(XlOutputState(dev), bytes, length); }

}  // namespace

int PutStreamByte(XlDevData* dev, BYTE value) { return Put(dev, &value, 1); }

int PutStreamUInt16(XlDevData* dev, uint16_t value) {
  const BYTE bytes[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
  return Put(dev, bytes, 2);
}

int PutStreamUInt32(XlDevData* dev, uint32_t value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  return Put(dev, bytes, 4);
}

int PutStreamReal32(XlDevData* dev, float value) { return PutStreamUInt32(dev, std::bit_cast<uint32_t>(value)); }

int PutStreamBlock(OutputState* output, DWORD length, const void* data) {
  if (output == nullptr || output->failed) return -1;
  if (length == 0 && output->mode != kOutputNone) return 0;
  // A block without its data leaves the stream short of bytes its count
  // announced: a failed write like any other.
  if (data == nullptr || length > 0x7FFFFFFFu) {
    output->failed = true;
    return -1;
  }
  return Put(output, data, length) < 0 ? -1 : static_cast<int>(length);
}

int XlStreamStatus(XlDevData* dev) {
  const OutputState* state = XlOutputState(dev);
  return state == nullptr || state->failed ? -1 : 0;
}

void XlClearStreamStatus(XlDevData* dev) {
  if (OutputState* state = XlOutputState(dev); state != nullptr) state->failed = false;
}

int ReadStoredRecordHeader(OutputState* output, ControlRecordHeader* header) {
  if (output == nullptr || header == nullptr) return -1;
  PageCursor& cursor = output->cursor;
  if (cursor.readPosition > cursor.pageEnd || cursor.readPosition != cursor.readLimit) return -1;
  if (cursor.readPosition == cursor.pageEnd) {
    if (cursor.state != kCursorReading) return -1;
    cursor.state = kCursorIdle;
    return kXlStoredPageEnd;
  }
  const uint32_t start = cursor.readPosition;
  uint8_t raw[kControlHeaderSize];
  if (uint64_t{start} + sizeof raw > cursor.pageEnd || SpoolFileSeek(&output->spool, start) < 0 ||
      SpoolFileRead(&output->spool, raw, sizeof raw) != sizeof raw) {
    return -1;
  }
  const ControlRecordHeader read = DecodeControlRecordHeader(raw);
  uint32_t limit = 0;
  if (!ControlRecordLimit(read, start, cursor.pageEnd, &limit)) return -1;
  *header = read;
  cursor.readPosition = start + sizeof raw;
  cursor.readLimit = limit;
  return 0;
}
