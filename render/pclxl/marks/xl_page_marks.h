#pragma once
// Marks on a finished sheet in PCL XL: frames around the logical pages of
// an N-up sheet and poster cut marks, drawn in the sheet's own coordinates
// with a pen of their own; and the transform that plays a stored page onto
// its place on the sheet.
#include <cstdint>

#include "module/placement/page_layout_record.h"

struct XlDevData;

// A line of a quarter point: its width and the half widths that keep a
// line inside the edge it follows (resolution 0 counts as 600).
struct XlMarkPen {
  uint16_t width = 0;
  int32_t halfX = 0;
  int32_t halfY = 0;
};
XlMarkPen XlMarkPenFor(uint16_t resolutionX, uint16_t resolutionY);

// NewPath, the cursor at the first point, a line to the second, PaintPath.
// 0 or -1.
int XlDrawMarkLine(XlDevData* dev, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A frame inside each of the first cellCount N-up cells of the sheet, then
// the identity page transform. Every line is tried; -1 when any failed.
// The page store's recording bit is off while marks are drawn and comes
// back afterwards.
int XlDrawNupFrames(XlDevData* dev, int cellCount);
// Corner and edge-centre cut marks of a poster sheet, dashed, then the
// identity page transform; as XlDrawNupFrames.
int XlDrawPosterCutMarks(XlDevData* dev);

// The placement transform, flipped about the first height, flipped about
// the second and translated. Always 0.
int ComposeStoredPageTransform(const PageMatrix& placement, PageMatrix* result, float secondHeight, float translateX,
                               float translateY, float firstHeight);
