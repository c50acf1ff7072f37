// Which full bytes of a line code as white: the byte, its neighbours on the
// line and the bytes above it in the template are all zero. One bit a byte,
// bit j % 64 of word j / 64.
#pragma once

#include <cstdint>

// The ways of finding them: sixteen bytes at a time with SSE2 where the
// processor has it, eight at a time in a 64-bit word elsewhere.
enum SIF_JBIG_WhiteScan { SIF_JBIG_SCAN_WIDEST, SIF_JBIG_SCAN_EIGHT };

// Bytes 0 .. full - 1 of y0 (the line), y1 and y2 (the lines above; y2 null
// for the two-line template). Each line is read from the byte before it to
// 16 bytes past byte full - 1, which must lie in its margins. Words up to
// (full - 1) / 64 are written; bits of bytes at or past full are undefined.
void SIF_JBIG_MarkWhiteBytes(const uint8_t* y0, const uint8_t* y1, const uint8_t* y2, uint32_t full, uint64_t* bits,
                             SIF_JBIG_WhiteScan scan = SIF_JBIG_SCAN_WIDEST);
