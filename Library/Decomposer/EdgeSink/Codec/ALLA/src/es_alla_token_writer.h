#pragma once
// The ALLA token writers: one stream (plain form) or one stream a plane in
// step (separated form), written straight into the output buffer's window.
#include "EdgeSink/src/es_internal.h"

struct ES_ALLATokenWriter;

struct ES_ALLATokenWriterOps {
  int32_t (*StartStream)(ES_ALLATokenWriter* writer, ES_Buffer* output, int32_t values, int32_t tagPresent,
                         int32_t tagFirst);
  int32_t (*CloseStream)(ES_ALLATokenWriter* writer);
  int32_t (*PutLiteral)(ES_ALLATokenWriter* writer, const uint8_t values[]);
  int32_t (*PutRun)(ES_ALLATokenWriter* writer, int32_t token, int32_t length);
  int32_t (*PutRowSwitch)(ES_ALLATokenWriter* writer);
  int32_t (*PutEndCode)(ES_ALLATokenWriter* writer);
  int32_t (*PadToByte)(ES_ALLATokenWriter* writer);
  int32_t (*Unused)(ES_ALLATokenWriter* writer);
  int32_t (*Destroy)(ES_ALLATokenWriter* writer);
};

// One stream's bits: pending bits at the bottom of the accumulator.
struct ES_ALLABitStream {
  ES_Buffer* buffer;
  uint64_t accumulator;
  int32_t bits;  // pending, fewer than 8 between operations
  int32_t bytes;  // written this stream
};

// Both writers share this head, so that the encoder calls them alike and
// reads the row and the overflow mark.
struct ES_ALLATokenWriter {
  ES_ALLATokenWriterOps ops;
  ES_Heap* heap;
  ES_Buffer* output;
  int32_t row;
  // Set when a byte found no room even after the buffer made room: the
  // page's code is incomplete and the page must fail.
  int32_t overflow;
  int32_t values;  // values a literal, a tag included
  int32_t tagPresent;
  int32_t tagFirst;
  int32_t planes;  // 1 for the plain writer
  int32_t separated;  // the plane writer: planes padded to 4 bytes at the end
  ES_ALLABitStream streams[4];
};

// Plain writer: one stream. Plane writer: one stream a plane of a kind-5
// buffer set. Null when the heap has no block.
ES_ALLATokenWriter* ES_ALLATokenWriter_Create(ES_Heap* heap);
ES_ALLATokenWriter* ES_ALLAPlaneTokenWriter_Create(ES_Heap* heap);

// The byte count each plane stream holds so far.
int32_t ES_ALLAPlaneTokenWriter_Count(const ES_ALLATokenWriter* writer, int32_t plane);
