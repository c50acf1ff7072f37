// Writer of the device command stream.
#include "sif_cmd_stream.h"

#include "EdgeSink/es_types.h"
#include "Imager/sif_streams.h"

namespace {

int32_t ToOutput(void* target, const void* bytes, int32_t count) {
  auto* output = static_cast<SIF_OutputWriter*>(target);
  SIF_WriteRecord record{bytes, static_cast<uint32_t>(count)};
  return output->ops->control(output, SIF_WRITER_WRITE, &record) == 0 ? 0 : -1;
}

// A code buffer's write answers the count, or 0 when it failed.
int32_t ToBuffer(void* target, const void* bytes, int32_t count) {
  auto* buffer = static_cast<ES_Buffer*>(target);
  return buffer->ops.Write(buffer, bytes, count) == count ? 0 : -1;
}

int32_t ToBufferDirect(void* target, const void* bytes, int32_t count) {
  auto* buffer = static_cast<ES_Buffer*>(target);
  return buffer->ops.WriteDirect(buffer, bytes, count) == count ? 0 : -1;
}

int32_t ToStream(void* target, const void* bytes, int32_t count) {
  auto* stream = static_cast<SIF_FileStream*>(target);
  return stream->ops->transfer(stream, const_cast<void*>(bytes), count) == count ? 0 : -1;
}

void Put(SIF_CmdWriter* w, const void* bytes, int32_t count) {
  if (w->sink(w->target, bytes, count) != 0) ++w->failures;
}

void Byte(SIF_CmdWriter* w, uint8_t b) { Put(w, &b, 1); }

void Le16(SIF_CmdWriter* w, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  Put(w, b, 2);
}

void Le32(SIF_CmdWriter* w, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Put(w, b, 4);
}

}  // namespace

SIF_CmdWriter SIF_CmdWriter_ForOutput(SIF_OutputWriter* output) { return {ToOutput, output, 0}; }
SIF_CmdWriter SIF_CmdWriter_ForBuffer(ES_Buffer* buffer) { return {ToBuffer, buffer, 0}; }
SIF_CmdWriter SIF_CmdWriter_ForBufferDirect(ES_Buffer* buffer) { return {ToBufferDirect, buffer, 0}; }
SIF_CmdWriter SIF_CmdWriter_ForStream(SIF_FileStream* stream) { return {ToStream, stream, 0}; }

int32_t SIF_Cmd_TakeFailures(SIF_CmdWriter* w) {
  const int32_t n = w->failures;
  w->failures = 0;
  return n;
}

void SIF_Cmd_Bytes(SIF_CmdWriter* w, const void* bytes, int32_t count) { Put(w, bytes, count); }
void SIF_Cmd_Command(SIF_CmdWriter* w, uint8_t letter) { Byte(w, letter); }

void SIF_Cmd_U8(SIF_CmdWriter* w, uint8_t attribute, uint8_t value) {
  Byte(w, attribute);
  Byte(w, SIF_CMD_U8);
  Byte(w, value);
}

void SIF_Cmd_U16(SIF_CmdWriter* w, uint8_t attribute, uint16_t value) {
  Byte(w, attribute);
  Byte(w, SIF_CMD_U16);
  Le16(w, value);
}

void SIF_Cmd_U32(SIF_CmdWriter* w, uint8_t attribute, uint32_t value) {
  Byte(w, attribute);
  Byte(w, SIF_CMD_U32);
  Le32(w, value);
}

void SIF_Cmd_Pair16(SIF_CmdWriter* w, uint8_t attribute, uint8_t type, uint16_t a, uint16_t b) {
  Byte(w, attribute);
  Byte(w, type);
  Le16(w, a);
  Le16(w, b);
}

void SIF_Cmd_Pair32(SIF_CmdWriter* w, uint8_t attribute, uint32_t a, uint32_t b) {
  Byte(w, attribute);
  Byte(w, SIF_CMD_PAIR32);
  Le32(w, a);
  Le32(w, b);
}

int32_t SIF_Cmd_TypedLengthSize(uint32_t length) { return length < 256 ? 2 : length < 32767 ? 3 : 5; }

void SIF_Cmd_TypedLength(SIF_CmdWriter* w, uint32_t length) {
  if (length < 256) {
    Byte(w, SIF_CMD_U8);
    Byte(w, uint8_t(length));
  } else if (length < 32767) {
    Byte(w, SIF_CMD_U16);
    Le16(w, uint16_t(length));
  } else {
    Byte(w, SIF_CMD_U32);
    Le32(w, length);
  }
}

void SIF_Cmd_DataHead(SIF_CmdWriter* w, uint8_t attribute, uint32_t length) {
  Byte(w, attribute);
  Byte(w, SIF_CMD_DATA);
  SIF_Cmd_TypedLength(w, length);
}

void SIF_Cmd_RecordHead(SIF_CmdWriter* w, uint32_t length) {
  Byte(w, SIF_CMD_RECORD);
  SIF_Cmd_DataHead(w, SIF_CMD_ATTR_DATA, length);
}

void SIF_Cmd_PlaneRecordHead(SIF_CmdWriter* w, uint8_t plane, uint32_t length) {
  Byte(w, SIF_CMD_RECORD);
  SIF_Cmd_U8(w, SIF_CMD_ATTR_PLANE, plane);
  SIF_Cmd_DataHead(w, SIF_CMD_ATTR_DATA, length);
}
