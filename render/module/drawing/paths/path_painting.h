#pragma once
// Stroked and filled paths: the body of DrvStrokePath, DrvFillPath and
// DrvStrokeAndFillPath.
#include "velwin/winddi.h"

inline constexpr int kPaintStroke = 1;
inline constexpr int kPaintFill = 2;
inline constexpr int kPaintStrokeAndFill = 3;

BOOL PaintPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
               LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG fillOptions, int kind);

struct DEVDATA;
// PaintPath on the device context the surface leads to.
BOOL PaintDevicePath(DEVDATA* devdata, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
                     LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG fillOptions, int kind);
