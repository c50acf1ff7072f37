#pragma once
// Block reduction of a group of pixel lines: square blocks of c columns and
// the group's n lines get block means by one of three methods, in place.
#include <cstdint>

// lines: n + 2 line pointers, the line above the group, the n group lines,
// the line below (the outer two are read, never written). Does nothing for
// c = n = 1, c or n above 16 (or below 1), a method other than 0, 1, 2, a
// kind other than 0, 3, 256, 257, or a negative width.
void ES_Reduce_ProcessGroup(int32_t width, int32_t c, int32_t n, uint8_t* const* lines, int32_t kind, int32_t method);
