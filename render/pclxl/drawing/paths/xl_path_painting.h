#pragma once
// Stroked and filled paths: the body of DrvStrokePath, DrvFillPath and
// DrvStrokeAndFillPath. An ellipse the engine marked as one goes out as an
// Ellipse, one axis-aligned rectangle as a Rectangle, anything else as a
// path painted with PaintPath.
#include <cstdint>

#include "velwin/winddi.h"

struct XlDevData;

// The drawing on a device context whose page is open and whose queue of
// held-back images is flushed. Kinds: 1 stroke, 2 fill, 3 both. TRUE or
// FALSE.
BOOL PaintPreparedPath(XlDevData* dev, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
                       LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG fillOptions,
                       int kind);

// Line attributes, pen, brush and fill mode of a path; pass 1 is a stamp's
// second pass. 1 done, 0 failed.
int ApplyPenAndBrushForPath(XlDevData* dev, BRUSHOBJ* strokeBrush, const LINEATTRS* line, BRUSHOBJ* fillBrush,
                            POINTL* brushOrigin, MIX mix, FLONG fillOptions, int kind, int pass,
                            double worldScale);

// Null brush for a stroke, null pen for a fill, then PaintPath. 0 or -1.
int PaintCurrentPath(XlDevData* dev, int kind);

// The length a world unit of a geometric line has on the device under the
// line's transform (1 for the identity or no transform).
double LineWorldScale(XFORMOBJ* transform);
