#include "pclxl/encoder/xl_operators.h"

#include <cstring>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/output/stream_writers.h"

int SendPclXlComment(XlDevData* dev, const char* text) {
  const size_t length = text == nullptr ? 0 : std::strlen(text);
  if (length > 0xFFFF) return -1;  // no array holds it
  const auto* bytes = reinterpret_cast<const BYTE*>(text);
  if (XlWriteAttr(dev, kXlAttrCommentData,
           [&] { return XlWriteUByteArray(dev, static_cast<uint16_t>(length), bytes); }) < 0) {
    return -1;
  }
  return XlWriteOperator(dev, kXlOpComment);
}

int XlPassThrough(XlDevData* dev, DWORD inputSize, const BYTE* record) {
  if (record == nullptr || inputSize < 2) return -1;
  const uint16_t count = static_cast<uint16_t>(record[0] | (record[1] << 8));
  if (count == 0 || count > inputSize - 2) return -1;
  const BYTE head[6] = {kXlOpPassThrough, kXlDataLength, record[0], record[1], 0, 0};
  if (PutStreamBlock(XlOutputState(dev), sizeof head, head) < 0) return -1;
  if (PutStreamBlock(XlOutputState(dev), count, record + 2) < 0) return -1;
  return count;
}

int XlBeginPage(XlDevData* dev, int16_t mediaSource, int16_t mediaSize, float customWidth, float customHeight) {
  if (XlWriteAttr(dev, kXlAttrOrientation, [&] { return XlWriteUByte(dev, kXlPortraitOrientation); }) < 0) return -1;
  if (mediaSource >= 0 &&
      XlWriteAttr(dev, kXlAttrMediaSource, [&] { return XlWriteUByte(dev, static_cast<BYTE>(mediaSource)); }) < 0) {
    return -1;
  }
  if (mediaSize >= 0) {
    if (XlWriteAttr(dev, kXlAttrMediaSize, [&] { return XlWriteUByte(dev, static_cast<BYTE>(mediaSize)); }) < 0) return -1;
  } else {
    if (XlWriteAttr(dev, kXlAttrCustomMediaSize, [&] { return XlWriteReal32XY(dev, customWidth, customHeight); }) < 0 ||
        XlWriteAttr(dev, kXlAttrCustomMediaSizeUnits, [&] { return XlWriteUByte(dev, kXlMillimeter); }) < 0) {
      return -1;
    }
  }
  const int written = XlWriteOperator(dev, kXlOpBeginPage);
  // The new page's clip is the whole page until its placement narrows it.
  if (written >= 0) dev->gs.printableClip = 0;
  return written;
}

int XlBeginFontHeader(XlDevData* dev, uint16_t nameLength, const BYTE* name) {
  if (XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); }) < 0 ||
      XlWriteAttr(dev, kXlAttrFontFormat, [&] { return XlWriteUByte(dev, 0); }) < 0) {
    return -1;
  }
  return XlWriteOperator(dev, kXlOpBeginFontHeader);
}

int XlReadFontHeader(XlDevData* dev, uint16_t length, const BYTE* header) {
  if (XlWriteAttr(dev, kXlAttrFontHeaderLength, [&] { return XlWriteUInt16(dev, length); }) < 0 ||
      XlWriteOperator(dev, kXlOpReadFontHeader) < 0) {
    return -1;
  }
  return XlWriteEmbeddedData(dev, length, header);
}

int XlEndFontHeader(XlDevData* dev) { return XlWriteOperator(dev, kXlOpEndFontHeader); }

int XlBeginChar(XlDevData* dev, uint16_t nameLength, const BYTE* name) {
  if (XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); }) < 0) return -1;
  return XlWriteOperator(dev, kXlOpBeginChar);
}

int XlReadChar(XlDevData* dev, uint16_t charCode, uint32_t dataSize, const BYTE* data) {
  if (XlWriteAttr(dev, kXlAttrCharCode, [&] { return XlWriteUInt16(dev, charCode); }) < 0 ||
      XlWriteAttr(dev, kXlAttrCharDataSize, [&] { return XlWriteUInt32(dev, dataSize); }) < 0 ||
      XlWriteOperator(dev, kXlOpReadChar) < 0) {
    return -1;
  }
  return XlWriteEmbeddedData(dev, dataSize, data);
}

int XlEndChar(XlDevData* dev) { return XlWriteOperator(dev, kXlOpEndChar); }

int XlRemoveFont(XlDevData* dev, uint16_t nameLength, const BYTE* name) {
  if (XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); }) < 0) return -1;
  return XlWriteOperator(dev, kXlOpRemoveFont);
}
