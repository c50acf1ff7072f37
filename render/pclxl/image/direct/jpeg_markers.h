#pragma once
// The marker walk of a JPEG stream: how many colour components its frame
// declares.
#include <cstdint>

#include "velwin/win_types.h"

// Bits of the markers a walk saw when it ended without a frame.
enum : int { kJpegSawSegment = 0x1, kJpegSawRestart = 0x2, kJpegSawEnd = 0x4 };

// 0 with *components set from the first start-of-frame marker; -1 when the
// bytes do not begin with SOI, a marker's length is below 2, or the walk
// would read past `size`; otherwise (EOI or a second SOI before any frame)
// the nonzero bits of the markers seen.
int ParseJpegComponents(const BYTE* data, int* components, uint32_t size);
