#pragma once
// Writer of the device command stream: one-letter commands, attributes of
// an attribute byte, a type byte and a little-endian value, data blocks
// with a typed length, and data records. Every item goes out in its own
// write call; a writer adds up the failed calls, so a sink can report a
// whole command group (a page header, a record head) as one answer.
#include <cstdint>

struct ES_Buffer;
struct SIF_FileStream;
struct SIF_OutputWriter;

// Type bytes of the attributes.
enum SIF_CmdType : uint8_t {
  SIF_CMD_U8 = 0xA1,
  SIF_CMD_U16 = 0xA2,
  SIF_CMD_U32 = 0xA4,
  SIF_CMD_DATA = 0xB1,
  SIF_CMD_PAIR16 = 0xC2,
  SIF_CMD_PAIR16_B = 0xC3,
  SIF_CMD_PAIR32 = 0xC4,
};

// Where the bytes go: answers 0 when all count bytes were taken.
using SIF_CmdSink = int32_t (*)(void* target, const void* bytes, int32_t count);

struct SIF_CmdWriter {
  SIF_CmdSink sink;
  void* target;
  int32_t failures;  // write calls that failed since the last take
};

// Writers over the device output stream, a first-generation code buffer
// (kept, or written through at once) and a plane file stream.
SIF_CmdWriter SIF_CmdWriter_ForOutput(SIF_OutputWriter* output);
SIF_CmdWriter SIF_CmdWriter_ForBuffer(ES_Buffer* buffer);
SIF_CmdWriter SIF_CmdWriter_ForBufferDirect(ES_Buffer* buffer);
SIF_CmdWriter SIF_CmdWriter_ForStream(SIF_FileStream* stream);

// The failures counted since the last call, and a fresh count.
int32_t SIF_Cmd_TakeFailures(SIF_CmdWriter* w);

// Raw bytes (one write call).
void SIF_Cmd_Bytes(SIF_CmdWriter* w, const void* bytes, int32_t count);
// A command letter.
void SIF_Cmd_Command(SIF_CmdWriter* w, uint8_t letter);
// Attributes: attribute byte, type byte, value.
void SIF_Cmd_U8(SIF_CmdWriter* w, uint8_t attribute, uint8_t value);
void SIF_Cmd_U16(SIF_CmdWriter* w, uint8_t attribute, uint16_t value);
void SIF_Cmd_U32(SIF_CmdWriter* w, uint8_t attribute, uint32_t value);
// Two 16-bit values with type 0xC2 or 0xC3.
void SIF_Cmd_Pair16(SIF_CmdWriter* w, uint8_t attribute, uint8_t type, uint16_t a, uint16_t b);
void SIF_Cmd_Pair32(SIF_CmdWriter* w, uint8_t attribute, uint32_t a, uint32_t b);
// A length as a typed integer: A1 and one byte below 256, A2 and two bytes
// below 32767, else A4 and four bytes.
void SIF_Cmd_TypedLength(SIF_CmdWriter* w, uint32_t length);
// Attribute, 0xB1 and the typed length; the data follows from the caller.
void SIF_Cmd_DataHead(SIF_CmdWriter* w, uint8_t attribute, uint32_t length);
// "R" A4 B1 length: a data record without plane attribute (JBIG records).
void SIF_Cmd_RecordHead(SIF_CmdWriter* w, uint32_t length);
// "R" A3 A1 plane A4 B1 length: a data record of one plane.
void SIF_Cmd_PlaneRecordHead(SIF_CmdWriter* w, uint8_t plane, uint32_t length);
// The bytes SIF_Cmd_TypedLength writes for a length (2, 3 or 5).
int32_t SIF_Cmd_TypedLengthSize(uint32_t length);

// Command letters and attribute bytes of the stream.
inline constexpr uint8_t SIF_CMD_JOB_START = 'A';
inline constexpr uint8_t SIF_CMD_JOB_END = 'B';
inline constexpr uint8_t SIF_CMD_PAGE_START = 'C';
inline constexpr uint8_t SIF_CMD_PAGE_HEAD_END = 'Q';
inline constexpr uint8_t SIF_CMD_RECORD = 'R';
inline constexpr uint8_t SIF_CMD_PAGE_END_1 = 'S';
inline constexpr uint8_t SIF_CMD_PAGE_END_2 = 'D';
inline constexpr uint8_t SIF_CMD_SKIP = 'T';
inline constexpr uint8_t SIF_CMD_ATTR_PLANE = 0xA3;
inline constexpr uint8_t SIF_CMD_ATTR_DATA = 0xA4;
