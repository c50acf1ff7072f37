// The drawing state of a printer's context: raster operation, fill mode,
// clip, saved states, and the path calls.
#include <cmath>

#include "gdi/fix_points.h"
#include "gdi/gdi_state.h"
#include "gdi/memory_draw.h"
#include "gdi/printer/printer_dc.h"
#include "paint/paint_internal.h"
#include "velwin/last_error.h"

namespace velwin::gdi {

// Looks the context up under the state lock and hands back shared ownership, so the printer's
// state outlives the unlock even if the context is deleted meanwhile. It takes the lock itself,
// and the mutex is not recursive, so a caller must have released it first. An unknown handle gives
// ERROR_INVALID_HANDLE, a context without an enabled printer device ERROR_NOT_SUPPORTED.
std::shared_ptr<PrinterDc> DrawingDc(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, std::shared_ptr<PrinterDc>());
  if (!dc->printer || !dc->printer->pdev) return Fail(ERROR_NOT_SUPPORTED, std::shared_ptr<PrinterDc>());
  return dc->printer;
}

namespace {

bool AllFit(const POINT* pts, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!FitsFixPoint(pts[i].x) || !FitsFixPoint(pts[i].y)) return false;
  return true;
}

// No clip at all counts as SIMPLEREGION, since the whole surface is one rectangle. That differs
// from a clip that is set but empty, which lets nothing through and gives NULLREGION.
int Complexity(const std::optional<ddi::Region>& clip) {
  if (!clip) return SIMPLEREGION;
  return clip->Empty() ? NULLREGION : clip->Count() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The surface's whole area, the clip where none is set.
ddi::Region Whole(const PrinterDc& p) {
  // The right and bottom edges are exclusive: a device of 600 by 800 pixels gives the rectangle 0,
  // 0, 600, 800.
  const GDIINFO& gi = p.pdev->gdiInfo;
  return ddi::Region(RECTL{0, 0, static_cast<LONG>(gi.ulHorzRes), static_cast<LONG>(gi.ulVertRes)});
}

// Applies one region to the clip and reports the shape of the result. An unset clip takes part as
// the whole surface, so cutting a rectangle out of the middle with RGN_DIFF leaves several
// rectangles and answers COMPLEXREGION. An unknown mode leaves the clip as it was.
int Combine(PrinterDc& p, const ddi::Region& region, int mode) {
  const ddi::Region current = p.draw.clip ? *p.draw.clip : Whole(p);
  switch (mode) {
    case RGN_AND: p.draw.clip = current.Intersect(region); break;
    case RGN_OR: p.draw.clip = current.Union(region); break;
    case RGN_XOR: p.draw.clip = current.Xor(region); break;
    case RGN_DIFF: p.draw.clip = current.Subtract(region); break;
    case RGN_COPY: p.draw.clip = region; break;
    default: return Fail(ERROR_INVALID_PARAMETER, RGN_ERROR);
  }
  return Complexity(p.draw.clip);
}

// The path shapes are added to: the open bracket's, or a fresh one drawn at once.
struct PathTarget {
  // Set only outside a bracket, where it keeps the path alive until Finish has drawn it. Inside
  // one, the context owns the path and this stays null.
  std::unique_ptr<ddi::PathObject> own;
  ddi::PathObject* path = nullptr;
};

// Outside a bracket the shape goes into a path of its own, so a path finished by EndPath and still
// waiting for FillPath or SelectClipPath is not disturbed by drawing in between.
PathTarget PathFor(PrinterDc& p) {
  PathTarget t;
  if (p.inPath) {
    if (!p.path) p.path = std::make_unique<ddi::PathObject>();
    t.path = p.path.get();
  } else {
    t.own = std::make_unique<ddi::PathObject>();
    t.path = t.own.get();
  }
  return t;
}

// Inside a bracket the shape is just recorded and nothing reaches the device. Outside, the path is
// stroked at once, and filled too when the caller asks.
BOOL Finish(HDC hdc, PrinterDc& p, PathTarget& t, bool fill) {
  if (p.inPath) return TRUE;
  return DrawPath(hdc, p, *t.path, fill, true);
}

}  // namespace

// Gives 13 points for one start and four Bezier curves of three points each, running from the
// rightmost point over the top, the left and the bottom back to the start. Ellipse relies on this
// layout when it passes the first point to MoveTo and the other twelve to BezierTo.
std::vector<POINTFIX> EllipseCurves(LONG left, LONG top, LONG right, LONG bottom) {
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  // The distance of a control point from its arc's end, as a share of the radius, at which a cubic
  // curve comes close to a quarter of an ellipse.
  const double k = 0.5522847498;
  // FIX holds sixteenths of a pixel. For the box 0, 0, 100, 50 the centre is 50, 25, so the start
  // 100, 25 becomes 1600, 400, and the next control point's y of 11.19 becomes 179.
  auto f = [](double x, double y) { return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))}; };
  return {f(cx + rx, cy),          f(cx + rx, cy - k * ry), f(cx + k * rx, cy - ry), f(cx, cy - ry),
          f(cx - k * rx, cy - ry), f(cx - rx, cy - k * ry), f(cx - rx, cy),          f(cx - rx, cy + k * ry),
          f(cx - k * rx, cy + ry), f(cx, cy + ry),          f(cx + k * rx, cy + ry), f(cx + rx, cy + k * ry),
          f(cx + rx, cy)};
}

}  // namespace velwin::gdi

using velwin::Fail;
using velwin::gdi::DrawingDc;

namespace {

// A context that draws without a driver (memory, window): null for a
// printer's or an unknown one. Called under the lock.
velwin::gdi::Dc* PlainDc(velwin::gdi::State& state, HDC hdc) {
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  return dc && !dc->printer ? dc : nullptr;
}

// Pushes a copy of the context's state and counts one more selection on each object in it, which
// RestorePlainDc takes back. The answer is the depth after the push, so the first save returns 1.
int SavePlainDc(velwin::gdi::State& state, velwin::gdi::Dc* dc) {
  dc->saved.push_back({dc->pen, dc->brush, dc->font, dc->textColor, dc->bkMode, dc->bkColor, dc->clip});
  for (HGDIOBJ o : {dc->pen, dc->brush, dc->font})
    if (auto* object = velwin::gdi::FindObject(state, o)) ++object->selected;
  return static_cast<int>(dc->saved.size());
}

BOOL RestorePlainDc(velwin::gdi::State& state, velwin::gdi::Dc* dc, int nSavedDC) {
  const int count = static_cast<int>(dc->saved.size());
  // A positive number names a level from the bottom, a negative one counts back from the newest.
  // With three saves, -1 is level 3 and -3 is level 1, while -4 gives 0 and is refused, as are 0
  // itself and 4.
  const int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  if (nSavedDC == 0 || level < 1 || level > count) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const velwin::gdi::Dc::Saved restored = dc->saved[static_cast<size_t>(level - 1)];
  velwin::gdi::SelectInto(state, &dc->pen, restored.pen);
  velwin::gdi::SelectInto(state, &dc->brush, restored.brush);
  velwin::gdi::SelectInto(state, &dc->font, restored.font);
  dc->textColor = restored.textColor;
  dc->bkMode = restored.bkMode;
  dc->bkColor = restored.bkColor;
  dc->clip = restored.clip;
  // The restored level goes as well as those above it. Restoring level 1 of three releases the
  // objects of all three entries and leaves the stack empty.
  for (size_t i = static_cast<size_t>(level - 1); i < dc->saved.size(); ++i)
    for (HGDIOBJ o : {dc->saved[i].pen, dc->saved[i].brush, dc->saved[i].font})
      if (auto* object = velwin::gdi::FindObject(state, o)) --object->selected;
  dc->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

}  // namespace

int WINAPI SetROP2(HDC hdc, int rop2) {
  {
    // Contexts without a driver always copy the pen.
    auto& state = velwin::gdi::Gdi();
    // The guard ends with this block, because DrawingDc below locks the same mutex.
    std::lock_guard<std::mutex> guard(state.lock);
    if (PlainDc(state, hdc)) return rop2 == R2_COPYPEN ? R2_COPYPEN : Fail(ERROR_NOT_SUPPORTED, 0);
  }
  auto p = DrawingDc(hdc);
  if (!p) return 0;
  // The modes run from R2_BLACK, which is 1, so the 0 returned on failure cannot be taken for a
  // previous mode.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return Fail(ERROR_INVALID_PARAMETER, 0);
  const int previous = p->draw.rop2;
  p->draw.rop2 = rop2;
  return previous;
}

// The mode set here decides how SelectClipPath turns a path into a region. The valid modes are 1
// and 2, which leaves 0 free to report failure.
int WINAPI SetPolyFillMode(HDC hdc, int mode) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemorySetPolyFillMode(hdc, mode);
  auto p = DrawingDc(hdc);
  if (!p) return 0;
  if (mode != ALTERNATE && mode != WINDING) return Fail(ERROR_INVALID_PARAMETER, 0);
  const int previous = p->draw.fillMode;
  p->draw.fillMode = mode;
  return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  if (velwin::paint::IsWindowDc(hdc) || velwin::gdi::IsMemoryDc(hdc))
    return velwin::paint::SetBkColorOnWindow(hdc, color);
  auto p = DrawingDc(hdc);
  if (!p) return CLR_INVALID;
  const COLORREF previous = p->draw.bkColor;
  // The high byte is dropped, so a stored colour never equals CLR_INVALID, and a later call's
  // answer can be told from a failure.
  p->draw.bkColor = color & 0x00FFFFFF;
  return previous;
}

int WINAPI SaveDC(HDC hdc) {
  {
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    if (velwin::gdi::Dc* dc = PlainDc(state, hdc)) return SavePlainDc(state, dc);
  }
  auto p = DrawingDc(hdc);
  if (!p) return 0;
  // The snapshot is put together from two places: clip, modes, background colour and position come
  // from the printer's state, pen, brush, font and text colour from the Dc entry below.
  velwin::gdi::DrawState saved = p->draw;
  {
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    // The lock was given up since DrawingDc, so the handle is looked up again. If it has gone, the
    // call fails before a selection has been counted or a state pushed.
    velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
    if (!dc) return Fail(ERROR_INVALID_HANDLE, 0);
    saved.pen = dc->pen;
    saved.brush = dc->brush;
    saved.font = dc->font;
    saved.textColor = dc->textColor;
    // Saved selections stay selected: they cannot be deleted meanwhile.
    for (HGDIOBJ o : {saved.pen, saved.brush, saved.font})
      if (auto* object = velwin::gdi::FindObject(state, o)) ++object->selected;
  }
  p->saved.push_back(std::move(saved));
  return static_cast<int>(p->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  {
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    if (velwin::gdi::Dc* dc = PlainDc(state, hdc)) return RestorePlainDc(state, dc, nSavedDC);
  }
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  const int count = static_cast<int>(p->saved.size());
  const int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  if (nSavedDC == 0 || level < 1 || level > count) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // A copy, not a reference: the resize further down destroys this entry, and the copy is still
  // needed after that for the drawing state.
  velwin::gdi::DrawState restored = p->saved[static_cast<size_t>(level - 1)];
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // The selected objects go back into the Dc entry, where SaveDC reads them. The copies that end
  // up in the printer's state are overwritten at the next save.
  velwin::gdi::SelectInto(state, &dc->pen, restored.pen);
  velwin::gdi::SelectInto(state, &dc->brush, restored.brush);
  velwin::gdi::SelectInto(state, &dc->font, restored.font);
  dc->textColor = restored.textColor;
  // The states given up release what they kept selected.
  for (size_t i = static_cast<size_t>(level - 1); i < p->saved.size(); ++i)
    for (HGDIOBJ o : {p->saved[i].pen, p->saved[i].brush, p->saved[i].font})
      if (auto* object = velwin::gdi::FindObject(state, o)) --object->selected;
  // The level restored from is used up too: after restoring level 2 of three, one saved state is
  // left.
  p->saved.resize(static_cast<size_t>(level - 1));
  p->draw = std::move(restored);
  return TRUE;
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  {
    // A window's context clips to a rectangle of its top-level bitmap.
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    velwin::gdi::Dc* dc = PlainDc(state, hdc);
    // Other contexts without a printer, such as memory ones, fall through to DrawingDc, which
    // refuses them.
    if (dc && dc->kind == velwin::gdi::Dc::kWindow && dc->root) {
      RECT r{left, top, right, bottom};
      // The caller's rectangle is relative to the window, the clip to the top-level bitmap. With
      // an origin of 10, 20 the rectangle 0, 0, 50, 50 becomes 10, 20, 60, 70.
      OffsetRect(&r, dc->origin.x, dc->origin.y);
      if (!IntersectRect(&dc->clip, &dc->clip, &r)) dc->clip = RECT{0, 0, 0, 0};
      return IsRectEmpty(&dc->clip) ? NULLREGION : SIMPLEREGION;
    }
  }
  auto p = DrawingDc(hdc);
  if (!p) return RGN_ERROR;
  // RGN_AND can only shrink the clip. Without a clip the rectangle is cut to the surface.
  return velwin::gdi::Combine(*p, velwin::ddi::Region(RECTL{left, top, right, bottom}), RGN_AND);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  {
    // Contexts without a driver have no clip region to set.
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    if (PlainDc(state, hdc)) return hrgn ? Fail(ERROR_NOT_SUPPORTED, RGN_ERROR) : NULLREGION;
  }
  auto p = DrawingDc(hdc);
  if (!p) return RGN_ERROR;
  // A null region removes the clip, so drawing reaches the whole surface again. This is not the
  // same as selecting an empty region.
  if (!hrgn) {
    p->draw.clip.reset();
    return SIMPLEREGION;
  }
  velwin::ddi::Region region;
  {
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    auto* object = velwin::gdi::FindObject(state, hrgn);
    if (!object || object->kind != velwin::gdi::Object::kRegion) return Fail(ERROR_INVALID_HANDLE, RGN_ERROR);
    // The region is copied under the lock, so the clip does not depend on the caller's object,
    // which may be changed or deleted afterwards.
    region = object->region;
  }
  return velwin::gdi::Combine(*p, region, RGN_COPY);
}

BOOL WINAPI SelectClipPath(HDC hdc, int mode) {
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  // Needs a finished path: BeginPath, shapes, then EndPath. Inside an open bracket, or once the
  // path has been used, the call fails.
  if (p->inPath || !p->path) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  const ULONG fill = p->draw.fillMode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE;
  const velwin::ddi::Region region = velwin::ddi::Region::FromPath(*p->path, fill);
  // The path is spent by becoming a region, so a second call needs a new bracket.
  p->path.reset();
  return velwin::gdi::Combine(*p, region, mode) != RGN_ERROR;
}

BOOL WINAPI BeginPath(HDC hdc) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemoryBeginPath(hdc);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  // Starts from an empty path; one left over from an earlier bracket, finished or not, is thrown
  // away.
  p->path = std::make_unique<velwin::ddi::PathObject>();
  p->inPath = true;
  return TRUE;
}

BOOL WINAPI EndPath(HDC hdc) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemoryEndPath(hdc);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  if (!p->inPath) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  // The path itself stays with the context until UsePath or SelectClipPath consumes it or
  // BeginPath replaces it.
  p->inPath = false;
  return TRUE;
}

BOOL WINAPI CloseFigure(HDC hdc) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemoryCloseFigure(hdc);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  if (!p->inPath || !p->path || p->path->Empty()) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  return p->path->CloseFigure();
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  if (velwin::gdi::IsMemoryDc(hdc) || velwin::gdi::InWindowPath(hdc)) return velwin::gdi::MemoryMoveTo(hdc, x, y, lppt);
  if (velwin::paint::IsWindowDc(hdc)) return velwin::paint::MoveToOnWindow(hdc, x, y, lppt);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  // Checked before the position is stored, because LineTo and PolyBezierTo later convert the
  // stored position to fixed point without checking it again.
  if (!velwin::gdi::FitsFixPoint(x) || !velwin::gdi::FitsFixPoint(y)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (lppt) *lppt = p->draw.position;
  p->draw.position = POINT{x, y};
  // In a bracket the move also starts a new figure. Outside, the position alone is kept, and the
  // next LineTo starts its own path from it.
  if (p->inPath && p->path) return p->path->MoveTo(velwin::gdi::FixPoint(x, y));
  return TRUE;
}

// A line from the current position; in a path it continues the figure.
BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  if (velwin::gdi::IsMemoryDc(hdc) || velwin::gdi::InWindowPath(hdc)) return velwin::gdi::MemoryLineTo(hdc, x, y);
  if (velwin::paint::IsWindowDc(hdc)) return velwin::paint::LineToOnWindow(hdc, x, y);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  if (!velwin::gdi::FitsFixPoint(x) || !velwin::gdi::FitsFixPoint(y)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto t = velwin::gdi::PathFor(*p);
  const POINT from = p->draw.position;
  // A fresh path, or a bracket with nothing in it yet, has no starting point, so the current
  // position supplies one. A bracket that already has a figure goes on from its last point.
  if ((!p->inPath || t.path->Empty()) && !t.path->MoveTo(velwin::gdi::FixPoint(from.x, from.y))) return FALSE;
  if (!t.path->LineTo(velwin::gdi::FixPoint(x, y))) {
    // A figure closed before takes a new start at the current position.
    if (!t.path->MoveTo(velwin::gdi::FixPoint(from.x, from.y)) || !t.path->LineTo(velwin::gdi::FixPoint(x, y))) return FALSE;
  }
  p->draw.position = POINT{x, y};
  return velwin::gdi::Finish(hdc, *p, t, false);
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemoryPolyBezierTo(hdc, apt, cpt);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  // Each curve takes two control points and an end point, with its start taken from where the last
  // one ended. Six points make two curves, and four are refused.
  if (!apt || cpt == 0 || cpt % 3 != 0 || !velwin::gdi::AllFit(apt, cpt)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto t = velwin::gdi::PathFor(*p);
  const POINT from = p->draw.position;
  std::vector<POINTFIX> pts;
  for (DWORD i = 0; i < cpt; ++i) pts.push_back(velwin::gdi::FixPoint(apt[i].x, apt[i].y));
  if ((!p->inPath || t.path->Empty()) && !t.path->MoveTo(velwin::gdi::FixPoint(from.x, from.y))) return FALSE;
  if (!t.path->BezierTo(pts.data(), pts.size())) {
    // As in LineTo, a refused curve is tried once more after a new start at the current position.
    if (!t.path->MoveTo(velwin::gdi::FixPoint(from.x, from.y)) || !t.path->BezierTo(pts.data(), pts.size())) return FALSE;
  }
  // The last point given is the end of the last curve, so the next line or curve joins on there.
  p->draw.position = apt[cpt - 1];
  return velwin::gdi::Finish(hdc, *p, t, false);
}

namespace {

// Builds one figure from its own first point, so it neither reads nor moves the current position.
// A closed figure is filled and stroked, an open one just stroked.
BOOL Poly(HDC hdc, const POINT* apt, int cpt, bool closed) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemoryPoly(hdc, apt, cpt, closed);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  // The count is tested before it is converted to size_t, so a negative one never reaches AllFit
  // as a huge number.
  if (!apt || cpt < 2 || !velwin::gdi::AllFit(apt, static_cast<size_t>(cpt)))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto t = velwin::gdi::PathFor(*p);
  if (!t.path->MoveTo(velwin::gdi::FixPoint(apt[0].x, apt[0].y))) return FALSE;
  for (int i = 1; i < cpt; ++i)
    if (!t.path->LineTo(velwin::gdi::FixPoint(apt[i].x, apt[i].y))) return FALSE;
  if (closed && !t.path->CloseFigure()) return FALSE;
  return velwin::gdi::Finish(hdc, *p, t, closed);
}

}  // namespace

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) { return Poly(hdc, apt, cpt, true); }
BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) { return Poly(hdc, apt, cpt, false); }

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (velwin::gdi::IsMemoryDc(hdc) || velwin::gdi::InWindowPath(hdc))
    return velwin::gdi::MemoryRectangle(hdc, left, top, right, bottom);
  if (velwin::paint::IsWindowDc(hdc)) return velwin::paint::RectangleOnWindow(hdc, left, top, right, bottom);
  // Four corners are enough, since Poly closes the figure and so draws the top edge back to the
  // first one.
  const POINT corners[] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  return Poly(hdc, corners, 4, true);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  if (velwin::gdi::IsMemoryDc(hdc) || velwin::gdi::InWindowPath(hdc))
    return velwin::gdi::MemoryEllipse(hdc, left, top, right, bottom);
  if (velwin::paint::IsWindowDc(hdc)) return velwin::paint::EllipseOnWindow(hdc, left, top, right, bottom);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  const POINT box[] = {{left, top}, {right, bottom}};
  // Two corners stand for the whole curve: its points and control points all lie within the box.
  if (!velwin::gdi::AllFit(box, 2)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto t = velwin::gdi::PathFor(*p);
  const auto curve = velwin::gdi::EllipseCurves(left, top, right, bottom);
  if (!t.path->MoveTo(curve[0]) || !t.path->BezierTo(curve.data() + 1, curve.size() - 1) || !t.path->CloseFigure())
    return FALSE;
  // Marked only when the path holds this one ellipse. A bracket's path may hold other shapes as
  // well.
  if (!p->inPath) t.path->MarkEllipse();
  return velwin::gdi::Finish(hdc, *p, t, true);
}

namespace {

BOOL UsePath(HDC hdc, bool fill, bool stroke) {
  if (velwin::gdi::TakesPaths(hdc)) return velwin::gdi::MemoryUsePath(hdc, fill, stroke);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  if (p->inPath || !p->path) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  // Taken out of the context before drawing, so the path is used up even when DrawPath fails, and
  // a second FillPath or StrokePath needs a new bracket.
  std::unique_ptr<velwin::ddi::PathObject> path = std::move(p->path);
  return velwin::gdi::DrawPath(hdc, *p, *path, fill, stroke);
}

}  // namespace

BOOL WINAPI FillPath(HDC hdc) { return UsePath(hdc, true, false); }
BOOL WINAPI StrokePath(HDC hdc) { return UsePath(hdc, false, true); }
BOOL WINAPI StrokeAndFillPath(HDC hdc) { return UsePath(hdc, true, true); }
