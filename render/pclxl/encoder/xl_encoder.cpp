/*
 * Builds PCL XL values out of tag and payload writes on the device's output stream. The 16-bit
 * scalars and the two-byte attribute ids go through one helper, while the arrays and embedded data
 * share the helpers for counts and blocks. Attribute ids, boxes, points, array counts and data
 * lengths take a byte form when their numbers fit, so the length of the output depends on the
 * values. The two clamps touch no stream: they bring a double into 16-bit range before it is
 * written.
 */
#include "pclxl/encoder/xl_encoder.h"

#include <cmath>

#include "pclxl/encoder/xl_tags.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/output/stream_writers.h"

namespace {

// A count or size as the format sizes it: ubyte up to 255, else uint16.
void WriteCount(XlDevData* dev, uint16_t count) {
  if (count <= 0xFF)
    XlWriteUByte(dev, static_cast<BYTE>(count));
  else
    XlWriteUInt16(dev, count);
}

// An empty block makes no writer call and `data` is not looked at, so a zero-length array may come
// with a null pointer. SendPclXlComment relies on this for null text.
void WriteBlock(XlDevData* dev, uint32_t length, const void* data) {
  if (length != 0) PutStreamBlock(XlOutputState(dev), length, data);
}

// A data-type tag and one 16-bit value after it.
int TaggedUInt16(XlDevData* dev, BYTE tag, uint16_t value) {
  PutStreamByte(dev, tag);
  PutStreamUInt16(dev, value);
  return XlStreamStatus(dev);
}

}  // namespace

// Each value is its writes in sequence: a failed one stops the rest (the
// writers' status sticks), and the status is asked once at the end.

int XlWriteAttributeId(XlDevData* dev, uint16_t id) {
  // The id's size picks the tag: 0x81 goes out as F8 81, 0x1234 as F9 34 12.
  if (id <= 0xFF) {
    PutStreamByte(dev, kXlAttrUByte);
    PutStreamByte(dev, static_cast<BYTE>(id));
    return XlStreamStatus(dev);
  }
  return TaggedUInt16(dev, kXlAttrUInt16, id);
}

int XlWriteOperator(XlDevData* dev, BYTE op) { return PutStreamByte(dev, op); }

int XlWriteUByte(XlDevData* dev, BYTE value) {
  PutStreamByte(dev, kXlUByte);
  PutStreamByte(dev, value);
  return XlStreamStatus(dev);
}

int XlWriteUInt16(XlDevData* dev, uint16_t value) { return TaggedUInt16(dev, kXlUInt16, value); }

int XlWriteUInt32(XlDevData* dev, uint32_t value) {
  PutStreamByte(dev, kXlUInt32);
  PutStreamUInt32(dev, value);
  return XlStreamStatus(dev);
}

// The cast keeps the two's-complement bits, so -1 goes out as FF FF and only the tag tells a
// reader that the number is signed.
int XlWriteSInt16(XlDevData* dev, int16_t value) { return TaggedUInt16(dev, kXlSInt16, static_cast<uint16_t>(value)); }

int XlWriteReal32(XlDevData* dev, float value) {
  PutStreamByte(dev, kXlReal32);
  PutStreamReal32(dev, value);
  return XlStreamStatus(dev);
}

int XlWriteUByteXY(XlDevData* dev, BYTE x, BYTE y) {
  PutStreamByte(dev, kXlUByteXY);
  PutStreamByte(dev, x);
  PutStreamByte(dev, y);
  return XlStreamStatus(dev);
}

int XlWriteUInt16XY(XlDevData* dev, uint16_t x, uint16_t y) {
  PutStreamByte(dev, kXlUInt16XY);
  PutStreamUInt16(dev, x);
  PutStreamUInt16(dev, y);
  return XlStreamStatus(dev);
}

int XlWriteSInt16XY(XlDevData* dev, int16_t x, int16_t y) {
  PutStreamByte(dev, kXlSInt16XY);
  PutStreamUInt16(dev, static_cast<uint16_t>(x));
  PutStreamUInt16(dev, static_cast<uint16_t>(y));
  return XlStreamStatus(dev);
}

int XlWriteReal32XY(XlDevData* dev, float x, float y) {
  PutStreamByte(dev, kXlReal32XY);
  PutStreamReal32(dev, x);
  PutStreamReal32(dev, y);
  return XlStreamStatus(dev);
}

int XlWriteUByteBox(XlDevData* dev, BYTE x1, BYTE y1, BYTE x2, BYTE y2) {
  PutStreamByte(dev, kXlUByteBox);
  for (BYTE b : {x1, y1, x2, y2}) PutStreamByte(dev, b);
  return XlStreamStatus(dev);
}

int XlWriteBox(XlDevData* dev, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The unsigned cast folds the lower bound into one comparison: -1 becomes 0xFFFF and fails, so a
  // negative corner forces the wide form.
  const auto fits = [](int16_t v) { return static_cast<uint16_t>(v) <= 0xFF; };
  if (fits(x1) && fits(y1) && fits(x2) && fits(y2)) {
    return XlWriteUByteBox(dev, static_cast<BYTE>(x1), static_cast<BYTE>(y1), static_cast<BYTE>(x2),
                           static_cast<BYTE>(y2));
  }
  // One tag covers all four values, so a single wide one widens the rest: (0, 0, 256, 10) takes
  // nine bytes instead of five.
  PutStreamByte(dev, kXlSInt16Box);
  for (int16_t v : {x1, y1, x2, y2}) PutStreamUInt16(dev, static_cast<uint16_t>(v));
  return XlStreamStatus(dev);
}

int XlWritePoint(XlDevData* dev, int16_t x, int16_t y) {
  if (x >= 0 && x <= 0xFF && y >= 0 && y <= 0xFF) {
    return XlWriteUByteXY(dev, static_cast<BYTE>(x), static_cast<BYTE>(y));
  }
  return XlWriteSInt16XY(dev, x, y);
}

int XlWriteUByteArray(XlDevData* dev, uint16_t count, const BYTE* bytes) {
  PutStreamByte(dev, kXlUByteArray);
  // The count is a tagged value of its own: 3 bytes of data start with C8 C0 03, 256 bytes with C8
  // C1 00 01.
  WriteCount(dev, count);
  WriteBlock(dev, count, bytes);
  return XlStreamStatus(dev);
}

int XlWriteUByteArrayLong(XlDevData* dev, uint16_t count, const BYTE* bytes) {
  PutStreamByte(dev, kXlUByteArray);
  // Skipping WriteCount keeps the header at four bytes for any count; 3 bytes of data start with
  // C8 C1 03 00.
  XlWriteUInt16(dev, count);
  WriteBlock(dev, count, bytes);
  return XlStreamStatus(dev);
}

int XlWriteUInt16Array(XlDevData* dev, uint16_t count, const uint16_t* values) {
  PutStreamByte(dev, kXlUInt16Array);
  WriteCount(dev, count);
  // Elements carry no tag of their own. They go one by one through the 16-bit writer, which fixes
  // the byte order; a block copy would send the host's order.
  for (uint16_t i = 0; i < count; ++i) PutStreamUInt16(dev, values[i]);
  return XlStreamStatus(dev);
}

int XlWriteSInt16Array(XlDevData* dev, uint16_t count, const int16_t* values) {
  PutStreamByte(dev, kXlSInt16Array);
  WriteCount(dev, count);
  for (uint16_t i = 0; i < count; ++i)
    PutStreamUInt16(dev, static_cast<uint16_t>(values[i]));
  return XlStreamStatus(dev);
}

int XlWriteDataLength(XlDevData* dev, uint32_t length) {
  // There is no 16-bit form between the two: 255 goes as FB FF, 256 already as FA 00 01 00 00.
  if (length <= 0xFF) {
    PutStreamByte(dev, kXlDataLengthByte);
    PutStreamByte(dev, static_cast<BYTE>(length));
  } else {
    PutStreamByte(dev, kXlDataLength);
    PutStreamUInt32(dev, length);
  }
  return XlStreamStatus(dev);
}

int XlWriteEmbeddedData(XlDevData* dev, uint32_t length, const BYTE* bytes) {
  // The result can be dropped, because a failure here also shows in the status read after the
  // block.
  XlWriteDataLength(dev, length);
  WriteBlock(dev, length, bytes);
  return XlStreamStatus(dev);
}

uint16_t XlClampUInt16(double value) {
  if (!(value > 0.0)) return 0;  // NaN too
  // The range is settled before the cast, since converting an out-of-range double to an integer is
  // undefined in C++. Inside the range the fraction is cut: 12.9 gives 12.
  if (value >= 65535.0) return 0xFFFF;
  return static_cast<uint16_t>(value);
}

int16_t XlClampSInt16(double value) {
  // NaN fails both comparisons below and would reach the cast, so it needs its own test.
  if (std::isnan(value)) return 0;
  if (value <= -32768.0) return INT16_MIN;
  if (value >= 32767.0) return INT16_MAX;
  return static_cast<int16_t>(value);
}
