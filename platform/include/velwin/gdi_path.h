#pragma once
// Paths read back, world transforms and the DC brush.
//
// Memory device contexts with a 24-bit DIB section selected draw paths and
// shapes there (cairo, antialiasing off): BeginPath ... EndPath records
// MoveToEx, LineTo, PolyBezierTo, Rectangle, Ellipse and TextOutW (glyph
// outlines of the selected font, from the FreeType text layer) and
// CloseFigure; FillPath, StrokePath and StrokeAndFillPath use it up with the
// selected solid (or DC) brush, the fill mode and the selected pen (PS_SOLID,
// PS_INSIDEFRAME, PS_DASH of 18 pixels drawn and 6 left, or PS_NULL, its
// width); outside a path LineTo, Rectangle
// and Ellipse draw at once. StretchDIBits copies (SRCCOPY) a 1, 4, 8, 24 or
// 32-bit picture there, nearest neighbour. Other brushes and pens, other
// raster operations and other pictures are refused (ERROR_NOT_SUPPORTED).
//
// The world transform (GM_ADVANCED) maps logical points in LPtoDP; drawing on
// a memory context while it is not the identity is refused
// (ERROR_NOT_SUPPORTED), and only memory and display contexts take one.
#include "velwin/gdi.h"

#define PT_CLOSEFIGURE 0x01
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06

#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

#define DC_BRUSH 18

#pragma pack(push, 4)
struct XFORM {
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
};
#pragma pack(pop)
static_assert(sizeof(XFORM) == 24);

// The recorded path (after EndPath) in logical units, left in place: with
// cpt 0 the number of points, else the points copied (-1 when cpt is too
// small: ERROR_BUFFER_OVERFLOW; no path: ERROR_CAN_NOT_COMPLETE).
VELWIN_API int WINAPI GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt);
// Ends the bracket and drops its path.
VELWIN_API BOOL WINAPI AbortPath(HDC hdc);

// The previous mode; 0 for a bad mode, or for GM_COMPATIBLE while the
// transform is not the identity (as Windows refuses it).
VELWIN_API int WINAPI SetGraphicsMode(HDC hdc, int iMode);
VELWIN_API int WINAPI GetGraphicsMode(HDC hdc);
// GM_ADVANCED only; memory and display contexts.
VELWIN_API BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf);
VELWIN_API BOOL WINAPI GetWorldTransform(HDC hdc, XFORM* lpxf);
// Through the world transform, rounded to the nearest pixel.
VELWIN_API BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c);

// The colour the stock DC_BRUSH paints with in this context (white at first);
// the previous colour, CLR_INVALID for an unknown context.
VELWIN_API COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color);
