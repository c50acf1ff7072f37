#pragma once
// Drawing on memory device contexts: the path bracket, shapes, glyph
// outlines and pictures rendered into the selected 24-bit DIB section. A
// window's context takes the same path bracket, shapes and glyph outlines,
// rendered onto its window's bitmap.
#include <memory>
#include <string_view>
#include <vector>

#include "ddi/regions/pathobj.h"
#include "velwin/gdi_path.h"

namespace velwin::gdi {

// The four Beziers of the ellipse in the box, counter-clockwise from the right.
std::vector<POINTFIX> EllipseCurves(LONG left, LONG top, LONG right, LONG bottom);

struct MemoryDraw {
  std::unique_ptr<ddi::PathObject> path;  // built in the bracket, used up by the call that takes it
  bool inPath = false;
  int graphicsMode = GM_COMPATIBLE;
  XFORM transform{1, 0, 0, 1, 0, 0};
  COLORREF dcBrush = RGB(255, 255, 255);
  int fillMode = ALTERNATE;
};

// The context is a memory context (takes the lock).
bool IsMemoryDc(HDC hdc);
// The context draws paths itself: a memory context or a window's (takes the lock).
bool TakesPaths(HDC hdc);
// A window's context inside a path bracket: its lines, shapes and text join
// the path rather than being drawn (takes the lock).
bool InWindowPath(HDC hdc);

// The GDI calls on a memory or window context; each takes the lock.
BOOL MemoryBeginPath(HDC hdc);
BOOL MemoryEndPath(HDC hdc);
BOOL MemoryCloseFigure(HDC hdc);
BOOL MemoryMoveTo(HDC hdc, int x, int y, LPPOINT previous);
BOOL MemoryLineTo(HDC hdc, int x, int y);
BOOL MemoryPolyBezierTo(HDC hdc, const POINT* pts, DWORD count);
BOOL MemoryRectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL MemoryEllipse(HDC hdc, int left, int top, int right, int bottom);
// Polygon (closed: filled and stroked) and Polyline.
BOOL MemoryPoly(HDC hdc, const POINT* pts, int count, bool closed);
BOOL MemoryUsePath(HDC hdc, bool fill, bool stroke);
int MemorySetPolyFillMode(HDC hdc, int mode);
// TextOutW inside a path bracket: the glyph outlines join the path. False
// (nothing done, no error) when the context has no open bracket.
bool MemoryTextToPath(HDC hdc, int x, int y, std::u16string_view text, BOOL* result);
int MemoryStretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

}  // namespace velwin::gdi
