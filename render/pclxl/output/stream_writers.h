#pragma once
// The five writers every byte of the PCL XL stream passes through: they
// append to the output state's buffer, little-endian. 0 (the block writer:
// the length) on success, -1 on failure.
#include <cstdint>

#include "module/pagestore/page_store.h"
#include "velwin/win_types.h"

struct XlDevData;
struct OutputState;

int PutStreamByte(XlDevData* dev, BYTE value);
int PutStreamUInt16(XlDevData* dev, uint16_t value);
int PutStreamUInt32(XlDevData* dev, uint32_t value);
int PutStreamReal32(XlDevData* dev, float value);
// The length, 0 for an empty block, -1 for missing data or a failed write.
int PutStreamBlock(OutputState* output, DWORD length, const void* data);

inline constexpr int kXlStoredPageEnd = 3;

// 0 with the next header read (the read position after it, the record limit
// at the record's end), kXlStoredPageEnd at the end of the page being played
// (playback then ends), -1 when the position is not at a record boundary or
// a read fails.
int ReadStoredRecordHeader(OutputState* output, ControlRecordHeader* header);
