#pragma once
// Values of the PCL XL binary stream: each typed value is its data-type tag
// then its bytes, little-endian. Every call returns 0, or -1 when a write
// failed, this one's or an earlier one's: the writers' failure sticks, so
// nothing after the failing byte is written.
#include <cstdint>

#include "velwin/win_types.h"

struct XlDevData;

int XlWriteAttributeId(XlDevData* dev, uint16_t id);
int XlWriteUByte(XlDevData* dev, BYTE value);
int XlWriteUInt16(XlDevData* dev, uint16_t value);
int XlWriteUInt32(XlDevData* dev, uint32_t value);
int XlWriteSInt16(XlDevData* dev, int16_t value);
int XlWriteReal32(XlDevData* dev, float value);
int XlWriteUByteXY(XlDevData* dev, BYTE x, BYTE y);
int XlWriteUInt16XY(XlDevData* dev, uint16_t x, uint16_t y);
int XlWriteSInt16XY(XlDevData* dev, int16_t x, int16_t y);
int XlWriteReal32XY(XlDevData* dev, float x, float y);
int XlWriteUByteBox(XlDevData* dev, BYTE x1, BYTE y1, BYTE x2, BYTE y2);
// ubyte_box when all four values, as unsigned 16-bit numbers, are at most
// 255; otherwise sint16_box.
int XlWriteBox(XlDevData* dev, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// ubyte_xy when both coordinates lie in 0..255; otherwise sint16_xy.
int XlWritePoint(XlDevData* dev, int16_t x, int16_t y);
int XlWriteUByteArray(XlDevData* dev, uint16_t count, const BYTE* bytes);
// The count always as a uint16 value.
int XlWriteUByteArrayLong(XlDevData* dev, uint16_t count, const BYTE* bytes);
int XlWriteUInt16Array(XlDevData* dev, uint16_t count, const uint16_t* values);
int XlWriteSInt16Array(XlDevData* dev, uint16_t count, const int16_t* values);
int XlWriteDataLength(XlDevData* dev, uint32_t length);
int XlWriteEmbeddedData(XlDevData* dev, uint32_t length, const BYTE* bytes);
// An operator tag.
int XlWriteOperator(XlDevData* dev, BYTE op);

// A typed value followed by its attribute identifier: the shape of every
// attribute. `write` writes the value.
template <typename Write>
int XlWriteAttr(XlDevData* dev, uint16_t attribute, Write write) {
  if (write() < 0) return -1;
  return XlWriteAttributeId(dev, attribute);
}

// Values that go out as 16-bit numbers but come from wider ones are
// clamped, so an out-of-range value keeps its sign and saturates instead of
// wrapping to a small or opposite one.
uint16_t XlClampUInt16(double value);
int16_t XlClampSInt16(double value);
