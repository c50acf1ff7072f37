#pragma once
// The JBIG encoder stage (type 0x2101): codes each band's 1-bit rows as one
// JBIG bi-level image and writes the code, in "R" data records, into plane
// stream 0 of its stream set; run lines pass through uncoded.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_ENCODER_JBIG = 0x2101;
// Bytes the stage gathers before it writes them as one record.
inline constexpr int32_t SIF_ES_JBIG_BUFFER_SIZE = 14336;

// The factory's arguments (the line unit is the input kind). Null when the
// heap has no room.
ES_Encoder2* SIF_ES_JBIGEncoder_Create(const ES_Encoder2Args* args);
// The stage table has no room for the device context at page start: the
// stage takes it (for the fax flag) from the configuration here (null keeps
// the one it has).
// The head of a data record of n bytes on plane 0: "R", the data
// attribute, the data type, then n as a typed integer (0xA1 and one byte
// below 256, 0xA2 and two below 32767, else 0xA4 and four), each part its
// own write. The bytes written, or -1 when a write failed.
int32_t SIF_ES_JBIGEncoder_WriteBlockHeader(ES_Encoder2* stage, int32_t n);
// Lowers the bytes a record may hold (1 .. SIF_ES_JBIG_BUFFER_SIZE). Real
// rows rarely fill the buffer; tests reach the split with this.
void SIF_ES_JBIGEncoder_LimitRecords(ES_Encoder2* stage, int32_t bytes);
void SIF_ES_JBIGEncoder_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
