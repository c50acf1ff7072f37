#pragma once
// Marks drawn on the whole sheet in device pixels: frames around the
// logical pages of an N-up sheet and the cut marks of poster tiles.
#include <array>
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_matrix.h"

// The pens: a line of 0.25 point at the layout's resolution, black.
struct MarkPen {
  float width = 0;       // (w + h + 1) / 2
  int32_t halfX = 0;     // the inset that keeps a line inside its edge
  int32_t halfY = 0;
  float dashes[2] = {};  // the cut marks' dash and gap
};
MarkPen MarkPenFor(uint16_t resolutionX, uint16_t resolutionY);

// Every state is sent while marks are drawn; the clip is removed and the
// pen set. EndMarkDrawing returns to the device axis and the cache the
// caller had. 0 or -1.
struct MarkDrawing {
  int32_t cacheValid = 1;
};
int BeginMarkDrawing(DEVDATA* devdata, bool dashed, MarkDrawing* frame);
int EndMarkDrawing(DEVDATA* devdata, const MarkDrawing& frame);
int SetMarkPen(DEVDATA* devdata);
int SetDashedMarkPen(DEVDATA* devdata);
// One line between two pixel positions.
int DrawMarkLine(DEVDATA* devdata, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The lines of the marks in device pixels, kept inside the sheet by the
// pen's half widths; each module draws them with its own pen.
struct MarkLine {
  int32_t x0, y0, x1, y1;
};
// A cell's frame: left side downwards, bottom to the right, right side
// upwards, top to the left.
std::array<MarkLine, 4> CellFrameLines(const PlacementRect& cell, int32_t halfX, int32_t halfY);
// The poster sheet's corner marks (two lines a corner) and the centres of
// its four edges, 100 layout units long.
std::array<MarkLine, 12> PosterCutMarkLines(const PageLayout& layout, int32_t halfX, int32_t halfY);

// A frame inside each of the first cellCount cells of the current side.
int DrawNupBorders(DEVDATA* devdata, int cellCount);
// Corner and centre cut marks of a poster sheet.
int DrawPosterCutMarks(DEVDATA* devdata);

// What the end of a side draws: the poster's cut marks where the job asks
// for them, the N-up frames where setting 1337 does. 0 or -1.
int DrawSideMarks(DEVDATA* devdata);
