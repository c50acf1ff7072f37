#pragma once
// GDI paths as library path commands, and the shapes the drawing code can
// send as one rectangle or ellipse command.
#include <cstdint>

#include "module/graphics/paths/path_range.h"
#include "velwin/winddi.h"

struct PageComposer;

// Shape classes of ClassifyPathShape.
inline constexpr int kPathEllipse = 1;
inline constexpr int kPathRectangle = 2;
inline constexpr int kPathGeneral = 3;

// Sends InitPath and the path's figures: from `path`, or from `count`
// copied records when `path` is null. FALSE on failure (last error 87 for
// a Bezier record whose points are not whole curves).
// A path reaching past the library's range goes out cut to it (every
// figure closed, as a fill or clip takes it).
BOOL SendPathObject(PageComposer* composer, PATHOBJ* path, const PATHDATA* records, uint32_t count);

// A drawing's path, cut to the library's range as the drawing closes its
// figures where it reaches past it. 1 sent, 0 nothing of it is left to
// draw, -1 failure.
int SendDrawingPath(PageComposer* composer, PATHOBJ* path, FigureClosing closing);

// kind 2 fill, any other stroke (line and transform may then be needed).
int ClassifyPathShape(PATHOBJ* path, const LINEATTRS* line, XFORMOBJ* transform, int kind);

// A closed 4-point record running (x0,y0) (x1,y0) (x1,y2) (x0,y2).
bool IsAxisAlignedRectangle(const PATHDATA& record);
