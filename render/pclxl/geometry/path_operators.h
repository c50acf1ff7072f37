#pragma once
// Operators that carry coordinates: the cursor, single lines, rectangles,
// ellipses and point lists. Points are device coordinates. 0, or -1 when a
// write failed.
#include <cstdint>

#include "velwin/win_types.h"
#include "velwin/winddi.h"

struct XlDevData;

int XlSetCursorAt(XlDevData* dev, POINTL point);
int XlLineTo(XlDevData* dev, POINTL point);
int XlDrawRectangle(XlDevData* dev, POINTL leftTop, POINTL rightBottom);
int XlDrawEllipse(XlDevData* dev, POINTL leftTop, POINTL rightBottom);

// Lines from *current through the points, as LinePath or LineRelPath with
// embedded points in the smallest type, in chunks. *current becomes the
// position the printer's pen was left at (the last point, as the frame's
// scale rounded it), so that later relative values start from there.
int XlAddLinePoints(XlDevData* dev, uint32_t count, const POINTL* points, POINTL* current);
// Curves from *current: count is a multiple of three (two control points
// and an end point a curve).
int XlAddBezierPoints(XlDevData* dev, uint32_t count, const POINTL* points, POINTL* current);

// NewPath and the path: from the engine path's enumeration when `path` is
// given, else from the stored records (28.4 points). TRUE, or FALSE when a
// write failed or a curve record holds no whole curves (last error 87).
BOOL XlSendPath(XlDevData* dev, PATHOBJ* path, const PATHDATA* records, ULONG recordCount);
