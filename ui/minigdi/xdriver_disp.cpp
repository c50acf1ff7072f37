// The screen back end.
#include "xdriver_disp.h"

#include "gdi_info.h"
#include "velwin/gdi_path.h"
#include "velwin/paint.h"

namespace Qvpf {

namespace {

// The mode decides which descriptions DrawOnScreen reads: pen and penColor may be null only for
// kFill, fill only for kStroke. The methods below check this before calling. As DrawOnScreen is a
// free function, StrokePath(dc) and its like inside it mean the GDI calls, not the class's
// methods.
enum Mode { kStroke, kStrokeAndFill, kFill };

// Hatches are drawn as their solid colour on screen.
bool DrawOnScreen(HDC dc, const XPath& path, Mode mode, const XBrushInfo* penColor, const XPenInfo* pen,
                  const XBrushInfo* fill) {
  // An empty path is a success that leaves the device context untouched.
  if (path.empty()) return true;
  BeginPath(dc);
  for (size_t i = 0; i < path.size(); ++i) {
    const XPathPoint& p = path[i];
    // The close bit is taken from the last point a segment uses, which for a curve is its third.
    uint8_t last = p.type;
    switch (XPointKind(p.type)) {
      case kXPointMove: MoveToEx(dc, p.x, p.y, nullptr); break;
      case kXPointLine: LineTo(dc, p.x, p.y); break;
      case kXPointBezier: {
        // With 4 points, a curve starting at index 1 fits (1 + 2 < 4), but one starting at index 2
        // does not. Moving i to the end leaves the loop and skips the close test too.
        if (i + 2 >= path.size()) {  // a cut-off curve draws nothing
          i = path.size();
          continue;
        }
        // PolyBezierTo starts at the current position, so two control points and the end point are
        // enough.
        const POINT c[3] = {{path[i].x, path[i].y}, {path[i + 1].x, path[i + 1].y}, {path[i + 2].x, path[i + 2].y}};
        PolyBezierTo(dc, c, 3);
        last = path[i + 2].type;
        i += 2;
        break;
      }
      default: break;
    }
    if (last & kXPointClose) CloseFigure(dc);
  }
  // GDI strokes or fills only a finished path, and doing so uses it up.
  EndPath(dc);
  HPEN createdPen = nullptr;
  HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
  if (mode != kFill) {
    createdPen = CreatePen(pen->style, pen->width, penColor->color);
    oldPen = SelectObject(dc, createdPen);
  }
  if (mode != kStroke) {
    // The stock brush takes its colour from the device context, so there is no brush to create or
    // delete.
    oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, fill->color);
  }
  const BOOL done = mode == kStroke ? StrokePath(dc) : mode == kFill ? FillPath(dc) : StrokeAndFillPath(dc);
  // The old objects go back first, because a pen still selected cannot be deleted.
  if (oldPen) SelectObject(dc, oldPen);
  if (oldBrush) SelectObject(dc, oldBrush);
  if (createdPen) DeleteObject(createdPen);
  return done != FALSE;
}

}  // namespace

// The context is not read, so it may be null.
bool CXDriverDisp::GetResolution(const XDrawContext*, int out[2]) {
  const GDIInfo screen;
  out[0] = screen.logPixelsX;
  out[1] = screen.logPixelsY;
  return true;
}

bool CXDriverDisp::StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                              const XPenInfo* pen) {
  if (!context || !path || !penColor || !pen) return false;
  return DrawOnScreen(context->dc, *path, kStroke, penColor, pen, nullptr);
}

bool CXDriverDisp::StrokeAndFillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                                     const XPenInfo* pen, const XBrushInfo* fill) {
  if (!context || !path || !penColor || !pen || !fill) return false;
  return DrawOnScreen(context->dc, *path, kStrokeAndFill, penColor, pen, fill);
}

bool CXDriverDisp::FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) {
  if (!context || !path || !fill) return false;
  return DrawOnScreen(context->dc, *path, kFill, nullptr, nullptr, fill);
}

bool CXDriverDisp::DrawBitmap(const XDrawContext* context, const RECT* destination, const XImage* image,
                              uint32_t rop) {
  if (!context || !destination || !image || !image->info || !image->bits) return false;
  const RECT& d = *destination;
  // The mini-GDI's images are 24-bit without a colour table, so the header
  // alone is the whole BITMAPINFO the call reads.
  const int lines = StretchDIBits(context->dc, d.left, d.top, d.right - d.left, d.bottom - d.top, 0, 0,
                                  image->info->biWidth, image->info->biHeight, image->bits,
                                  reinterpret_cast<const BITMAPINFO*>(image->info), DIB_RGB_COLORS, rop);
  // Both 0 and GDI_ERROR mean failure; the cast is needed because the constant is unsigned and the
  // line count is signed.
  return lines != 0 && lines != int(GDI_ERROR);
}

}  // namespace Qvpf
