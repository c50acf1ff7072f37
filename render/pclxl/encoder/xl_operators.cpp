/*
 * Writes whole operators to the stream: the attributes first, then the operator byte, then any
 * embedded data. Results along the way are dropped because a write failure sticks, so the status
 * taken at the end covers the whole sequence. A font or character download is spread over begin,
 * read and end calls; nothing here tracks them, so the caller keeps their order. Apart from
 * BeginPage, which resets the cached printable clip, the device's graphics state is left alone.
 */
#include "pclxl/encoder/xl_operators.h"

#include <cstring>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/output/stream_writers.h"

int SendPclXlComment(XlDevData* dev, const char* text) {
  // Null text counts as empty: the comment still goes out, with a zero count and no bytes.
  const size_t length = text == nullptr ? 0 : std::strlen(text);
  // This has to come before the cast to 16 bits, which would turn a length of 65536 into 0.
  if (length > 0xFFFF) return -1;  // no array holds it
  const auto* bytes = reinterpret_cast<const BYTE*>(text);
  XlWriteAttr(dev, kXlAttrCommentData, [&] { return XlWriteUByteArray(dev, static_cast<uint16_t>(length), bytes); });
  XlWriteOperator(dev, kXlOpComment);
  return XlStreamStatus(dev);
}

int XlPassThrough(XlDevData* dev, DWORD inputSize, const BYTE* record) {
  // The two count bytes must be there to be read, and the check also keeps the unsigned `inputSize
  // - 2` below from wrapping.
  if (record == nullptr || inputSize < 2) return -1;
  const uint16_t count = static_cast<uint16_t>(record[0] | (record[1] << 8));
  // Input beyond the count is accepted and ignored. An input of 7 leaves room for 5 bytes, so a
  // count of 5 passes and 6 is refused.
  if (count == 0 || count > inputSize - 2) return -1;
  // The length goes in its 32-bit form even when it would fit a byte; the upper half is zero
  // because the count has 16 bits. A count of 5 gives BF FA 05 00 00 00.
  const BYTE head[6] = {kXlOpPassThrough, kXlDataLength, record[0], record[1], 0, 0};
  PutStreamBlock(XlOutputState(dev), sizeof head, head);
  PutStreamBlock(XlOutputState(dev), count, record + 2);
  return XlStreamStatus(dev) < 0 ? -1 : count;
}

int XlBeginPage(XlDevData* dev, int16_t mediaSource, int16_t mediaSize, float customWidth, float customHeight) {
  XlWriteAttr(dev, kXlAttrOrientation, [&] { return XlWriteUByte(dev, kXlPortraitOrientation); });
  if (mediaSource >= 0)
    XlWriteAttr(dev, kXlAttrMediaSource, [&] { return XlWriteUByte(dev, static_cast<BYTE>(mediaSource)); });
  if (mediaSize >= 0) {
    XlWriteAttr(dev, kXlAttrMediaSize, [&] { return XlWriteUByte(dev, static_cast<BYTE>(mediaSize)); });
  } else {
    // The custom size is two bare numbers, so the units attribute has to go with it.
    XlWriteAttr(dev, kXlAttrCustomMediaSize, [&] { return XlWriteReal32XY(dev, customWidth, customHeight); });
    XlWriteAttr(dev, kXlAttrCustomMediaSizeUnits, [&] { return XlWriteUByte(dev, kXlMillimeter); });
  }
  XlWriteOperator(dev, kXlOpBeginPage);
  // The cached clip changes only once the operator is out; after a failed write it keeps its old
  // value.
  if (XlStreamStatus(dev) < 0) return -1;
  // The new page's clip is the whole page until its placement narrows it.
  dev->gs.printableClip = 0;
  return 0;
}

int XlBeginFontHeader(XlDevData* dev, uint16_t nameLength, const BYTE* name) {
  XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); });
  XlWriteAttr(dev, kXlAttrFontFormat, [&] { return XlWriteUByte(dev, 0); });
  XlWriteOperator(dev, kXlOpBeginFontHeader);
  return XlStreamStatus(dev);
}

int XlReadFontHeader(XlDevData* dev, uint16_t length, const BYTE* header) {
  XlWriteAttr(dev, kXlAttrFontHeaderLength, [&] { return XlWriteUInt16(dev, length); });
  // The header bytes are embedded data, which follows its operator rather than preceding it like
  // an attribute.
  XlWriteOperator(dev, kXlOpReadFontHeader);
  return XlWriteEmbeddedData(dev, length, header);
}

int XlEndFontHeader(XlDevData* dev) { return XlWriteOperator(dev, kXlOpEndFontHeader); }

int XlBeginChar(XlDevData* dev, uint16_t nameLength, const BYTE* name) {
  XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); });
  XlWriteOperator(dev, kXlOpBeginChar);
  return XlStreamStatus(dev);
}

int XlReadChar(XlDevData* dev, uint16_t charCode, uint32_t dataSize, const BYTE* data) {
  XlWriteAttr(dev, kXlAttrCharCode, [&] { return XlWriteUInt16(dev, charCode); });
  // The size goes out twice, here as a uint32 attribute and again as the length before the data.
  // Both come from `dataSize`, so they agree.
  XlWriteAttr(dev, kXlAttrCharDataSize, [&] { return XlWriteUInt32(dev, dataSize); });
  XlWriteOperator(dev, kXlOpReadChar);
  return XlWriteEmbeddedData(dev, dataSize, data);
}

int XlEndChar(XlDevData* dev) { return XlWriteOperator(dev, kXlOpEndChar); }

int XlRemoveFont(XlDevData* dev, uint16_t nameLength, const BYTE* name) {
  XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); });
  XlWriteOperator(dev, kXlOpRemoveFont);
  return XlStreamStatus(dev);
}
