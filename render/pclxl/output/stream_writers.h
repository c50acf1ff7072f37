#pragma once
// The five writers every byte of the PCL XL stream passes through: they
// append to the output state's buffer, little-endian. 0 (the block writer:
// the length) on success, -1 on failure.
//
// A failure sticks to the output state: the first failed write (closed or
// missing output included) sets its failed flag, and every later write
// fails at once without writing. A body writes its values in sequence and
// asks XlStreamStatus once at the end; the stream never holds bytes that
// follow a lost one.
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

// 0 while every write of the stream has gone out, -1 from its first failed
// write on (or without an output state).
int XlStreamStatus(XlDevData* dev);
// A job's output begins afresh: a failure of the one before (a fax's other
// destination, the pages recorded before a kept job starts) stays with it.
void XlClearStreamStatus(XlDevData* dev);

inline constexpr int kXlStoredPageEnd = 3;

// 0 with the next header read (the read position after it, the record limit
// at the record's end), kXlStoredPageEnd at the end of the page being played
// (playback then ends), -1 when the position is not at a record boundary or
// a read fails.
int ReadStoredRecordHeader(OutputState* output, ControlRecordHeader* header);
