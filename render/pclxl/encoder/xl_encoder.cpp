#include "pclxl/encoder/xl_encoder.h"

#include <cmath>

#include "pclxl/encoder/xl_tags.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/output/stream_writers.h"

namespace {

// A count or size as the format sizes it: ubyte up to 255, else uint16.
int WriteCount(XlDevData* dev, uint16_t count) {
  return count <= 0xFF ? XlWriteUByte(dev, static_cast<BYTE>(count)) : XlWriteUInt16(dev, count);
}

int WriteBlock(XlDevData* dev, uint32_t length, const void* data) {
  if (length == 0) return 0;
  return PutStreamBlock(XlOutputState(dev), length, data) < 0 ? -1 : 0;
}

}  // namespace

int XlWriteAttributeId(XlDevData* dev, uint16_t id) {
  if (id <= 0xFF) {
    if (PutStreamByte(dev, kXlAttrUByte) < 0) return -1;
    return PutStreamByte(dev, static_cast<BYTE>(id));
  }
  if (PutStreamByte(dev, kXlAttrUInt16) < 0) return -1;
  return PutStreamUInt16(dev, id);
}

int XlWriteOperator(XlDevData* dev, BYTE op) { return PutStreamByte(dev, op); }

int XlWriteUByte(XlDevData* dev, BYTE value) {
  if (PutStreamByte(dev, kXlUByte) < 0) return -1;
  return PutStreamByte(dev, value);
}

int XlWriteUInt16(XlDevData* dev, uint16_t value) {
  if (PutStreamByte(dev, kXlUInt16) < 0) return -1;
  return PutStreamUInt16(dev, value);
}

int XlWriteUInt32(XlDevData* dev, uint32_t value) {
  if (PutStreamByte(dev, kXlUInt32) < 0) return -1;
  return PutStreamUInt32(dev, value);
}

int XlWriteSInt16(XlDevData* dev, int16_t value) {
  if (PutStreamByte(dev, kXlSInt16) < 0) return -1;
  return PutStreamUInt16(dev, static_cast<uint16_t>(value));
}

int XlWriteReal32(XlDevData* dev, float value) {
  if (PutStreamByte(dev, kXlReal32) < 0) return -1;
  return PutStreamReal32(dev, value);
}

int XlWriteUByteXY(XlDevData* dev, BYTE x, BYTE y) {
  if (PutStreamByte(dev, kXlUByteXY) < 0 || PutStreamByte(dev, x) < 0) return -1;
  return PutStreamByte(dev, y);
}

int XlWriteUInt16XY(XlDevData* dev, uint16_t x, uint16_t y) {
  if (PutStreamByte(dev, kXlUInt16XY) < 0 || PutStreamUInt16(dev, x) < 0) return -1;
  return PutStreamUInt16(dev, y);
}

int XlWriteSInt16XY(XlDevData* dev, int16_t x, int16_t y) {
  if (PutStreamByte(dev, kXlSInt16XY) < 0 || PutStreamUInt16(dev, static_cast<uint16_t>(x)) < 0) return -1;
  return PutStreamUInt16(dev, static_cast<uint16_t>(y));
}

int XlWriteReal32XY(XlDevData* dev, float x, float y) {
  if (PutStreamByte(dev, kXlReal32XY) < 0 || PutStreamReal32(dev, x) < 0) return -1;
  return PutStreamReal32(dev, y);
}

int XlWriteUByteBox(XlDevData* dev, BYTE x1, BYTE y1, BYTE x2, BYTE y2) {
  if (PutStreamByte(dev, kXlUByteBox) < 0) return -1;
  for (BYTE b : {x1, y1, x2, y2}) {
    if (PutStreamByte(dev, b) < 0) return -1;
  }
  return 0;
}

int XlWriteBox(XlDevData* dev, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const auto fits = [](int16_t v) { return static_cast<uint16_t>(v) <= 0xFF; };
  if (fits(x1) && fits(y1) && fits(x2) && fits(y2)) {
    return XlWriteUByteBox(dev, static_cast<BYTE>(x1), static_cast<BYTE>(y1), static_cast<BYTE>(x2),
                           static_cast<BYTE>(y2));
  }
  if (PutStreamByte(dev, kXlSInt16Box) < 0) return -1;
  for (int16_t v : {x1, y1, x2, y2}) {
    if (PutStreamUInt16(dev, static_cast<uint16_t>(v)) < 0) return -1;
  }
  return 0;
}

int XlWritePoint(XlDevData* dev, int16_t x, int16_t y) {
  if (x >= 0 && x <= 0xFF && y >= 0 && y <= 0xFF) {
    return XlWriteUByteXY(dev, static_cast<BYTE>(x), static_cast<BYTE>(y));
  }
  return XlWriteSInt16XY(dev, x, y);
}

int XlWriteUByteArray(XlDevData* dev, uint16_t count, const BYTE* bytes) {
  if (PutStreamByte(dev, kXlUByteArray) < 0 || WriteCount(dev, count) < 0) return -1;
  return WriteBlock(dev, count, bytes);
}

int XlWriteUByteArrayLong(XlDevData* dev, uint16_t count, const BYTE* bytes) {
  if (PutStreamByte(dev, kXlUByteArray) < 0 || XlWriteUInt16(dev, count) < 0) return -1;
  return WriteBlock(dev, count, bytes);
}

int XlWriteUInt16Array(XlDevData* dev, uint16_t count, const uint16_t* values) {
  if (PutStreamByte(dev, kXlUInt16Array) < 0 || WriteCount(dev, count) < 0) return -1;
  for (uint16_t i = 0; i < count; ++i) {
    if (PutStreamUInt16(dev, values[i]) < 0) return -1;
  }
  return 0;
}

int XlWriteSInt16Array(XlDevData* dev, uint16_t count, const int16_t* values) {
  if (PutStreamByte(dev, kXlSInt16Array) < 0 || WriteCount(dev, count) < 0) return -1;
  for (uint16_t i = 0; i < count; ++i) {
    if (PutStreamUInt16(dev, static_cast<uint16_t>(values[i])) < 0) return -1;
  }
  return 0;
}

int XlWriteDataLength(XlDevData* dev, uint32_t length) {
  if (length <= 0xFF) {
    if (PutStreamByte(dev, kXlDataLengthByte) < 0) return -1;
    return PutStreamByte(dev, static_cast<BYTE>(length));
  }
  if (PutStreamByte(dev, kXlDataLength) < 0) return -1;
  return PutStreamUInt32(dev, length);
}

int XlWriteEmbeddedData(XlDevData* dev, uint32_t length, const BYTE* bytes) {
  if (XlWriteDataLength(dev, length) < 0) return -1;
  return WriteBlock(dev, length, bytes);
}

uint16_t XlClampUInt16(double value) {
  if (!(value > 0.0)) return 0;  // NaN too
  if (value >= 65535.0) return 0xFFFF;
  return static_cast<uint16_t>(value);
}

int16_t XlClampSInt16(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -32768.0) return INT16_MIN;
  if (value >= 32767.0) return INT16_MAX;
  return static_cast<int16_t>(value);
}
