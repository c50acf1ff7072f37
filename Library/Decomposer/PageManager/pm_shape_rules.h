#pragma once
// The rules that turn a primitive into pixel spans (row, first column, last
// column), shared by drawing and by clip figures so that a primitive used as
// a clip covers exactly the pixels it would paint. Rows off the page are not
// emitted; columns are clamped a little beyond the page.
#include <cstdint>

#include "PageManager/pm_types.h"

struct PM_SpanEmitter {
  int32_t (*put)(void* context, int32_t row, int32_t first, int32_t last);
  void* context;
  int32_t operator()(int32_t row, int32_t first, int32_t last) const { return put(context, row, first, last); }
};

// Floor rule only: whether the rows must be joined (steps of one sign whose
// edges jump past each other from row to row).
bool PM_TrapezoidIsSteep(const PM_Trapezoid& t);
int32_t PM_TrapezoidSpans(const PM_Trapezoid& t, bool centred, int32_t width, int32_t height,
                          const PM_SpanEmitter& emit);
int32_t PM_HairlineSpans(const PM_Line& line, int32_t width, int32_t height, const PM_SpanEmitter& emit);
// Maximal runs of painting bits (polarity 1: set bits) of rows of
// (columns + 7) / 8 bytes, most significant bit first.
int32_t PM_BitmapSpans(int32_t x, int32_t y, uint32_t rows, uint32_t columns, uint8_t polarity, const uint8_t* bits,
                       int32_t height, int32_t width, const PM_SpanEmitter& emit);
int32_t PM_ScaledMaskSpans(const PM_ScaledMask& mask, int32_t width, int32_t height, const PM_SpanEmitter& emit);
// x is read as signed. At most count runs are read in all.
int32_t PM_GlyphRunSpans(const PM_BitmapSet& set, int32_t width, const PM_SpanEmitter& emit);
// Whether every run lies inside the glyph box the set declares.
bool PM_GlyphRunsInBox(const PM_BitmapSet& set);
