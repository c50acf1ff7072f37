#pragma once
// The ALLA token reader: bits from a byte buffer, a byte at a time through
// its Reserve; past the end of the data it reads 0 bits and counts them as
// missing, so a truncated page fails where its code stops making sense.
#include "EdgeSink/src/es_internal.h"

struct ES_ALLATokenReader {
  int32_t row;
  uint64_t window;  // the next bits at the bottom: bit held - 1 is next
  int32_t held;
  int32_t missing;  // held bits supplied as 0
  ES_Buffer* input;
  ES_Buffer* second;
};

void ES_ALLATokenReader_Start(ES_ALLATokenReader* reader, ES_Buffer* input, ES_Buffer* second);
// ES_ALLAToken: 0 literal, 1 to 5 run tokens, 6 escape.
int32_t ES_ALLATokenReader_Mode(ES_ALLATokenReader* reader);
// 1 to 17057.
int32_t ES_ALLATokenReader_RunLength(ES_ALLATokenReader* reader);
// One signed difference, as a byte.
uint8_t ES_ALLATokenReader_Difference(ES_ALLATokenReader* reader);
// ES_ALLAEscape; after the end code the reader drops to the byte boundary.
int32_t ES_ALLATokenReader_Escape(ES_ALLATokenReader* reader);
// The separated form's tag value (0 to 3).
int32_t ES_ALLATokenReader_PlaneTag(ES_ALLATokenReader* reader);
void ES_ALLATokenReader_SwitchRow(ES_ALLATokenReader* reader);
// Whole bytes taken from the buffer and not yet read, less missing ones.
int32_t ES_ALLATokenReader_BytesHeld(const ES_ALLATokenReader* reader);
