// Paths, shapes, glyph outlines and pictures drawn into the DIB section of a
// memory device context, with cairo (antialiasing off) as the window
// painting does; paths also on a window's context, onto its window's bitmap.
#include "gdi/memory_draw.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "gdi/dib/dib_decode.h"
#include "gdi/fix_points.h"
#include "gdi/text/font_engine.h"
#include "gdi/gdi_state.h"
#include "paint/paint_internal.h"
#include "paint/pixels.h"
#include "velwin/image.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"

namespace velwin::gdi {

namespace {

// The comparison is exact, so an eM11 of 0.9999999 already counts as a transform, and Find then
// refuses to draw.
bool Identity(const XFORM& x) {
  return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

// A context that draws its own paths: a memory context, or a window's.
bool DrawsPaths(const Dc& dc) { return dc.kind == Dc::kMemory || paint::IsWindowDcLocked(dc); }

// The memory or window context behind a handle with its drawing state, under the lock.
struct Memory {
  // Both pointers are borrowed and hold only while the caller keeps the state lock; draw is owned
  // by dc->memory.
  Dc* dc = nullptr;
  MemoryDraw* draw = nullptr;
};

// Every drawing entry point starts here with the lock held. On failure the last error is set and
// out is left alone. Callers that put nothing on the picture or path (MemoryEndPath,
// MemorySetPolyFillMode) pass drawing as false, so a world transform does not stop them.
bool Find(State& state, HDC hdc, Memory* out, bool drawing) {
  Dc* dc = FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, false);
  if (!DrawsPaths(*dc)) return Fail(ERROR_NOT_SUPPORTED, false);
  // Made before the transform is tested, so that the test and the callers can rely on a drawing
  // state being there.
  if (!dc->memory) dc->memory = std::make_shared<MemoryDraw>();
  // Drawing honours no world transform: refused rather than drawn in the wrong place.
  if (drawing && !Identity(dc->memory->transform)) return Fail(ERROR_NOT_SUPPORTED, false);
  out->dc = dc;
  out->draw = dc->memory.get();
  return true;
}

// The 24-bit picture selected into the context, or null (ERROR_NOT_SUPPORTED).
Dib* Picture(State& state, const Dc& dc) {
  Object* o = FindObject(state, dc.bitmap);
  // The depth test matters beyond the format: Canvas and MemoryStretchDIBits step through rows at
  // 3 bytes a pixel and would misread any other depth.
  if (!o || o->kind != Object::kBitmap || o->dib.header.biBitCount != 24)
    return Fail(ERROR_NOT_SUPPORTED, static_cast<Dib*>(nullptr));
  return &o->dib;
}

// cairo over a copy of the picture, written back when done.
class Canvas {
 public:
  // Widens each 3-byte pixel to cairo's 32-bit one: bytes 10, 20, 30 (hex; blue, green, red)
  // become 0x302010. Dib::Row hides whether the rows are stored bottom-up, so y counts from the
  // top here, and the two strides are kept apart because they differ.
  explicit Canvas(Dib& dib) : dib_(dib) {
    const int w = dib.header.biWidth, h = dib.Rows();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = dib.Row(y);
      auto* dst = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
      for (int x = 0; x < w; ++x) dst[x] = uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
    }
    // The pixels were written behind cairo's back; it must be told before it draws on them.
    cairo_surface_mark_dirty(surface_);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
  // The flush comes before the pixels are read, so that pending drawing is in them, and the
  // surface goes last because it owns that memory. The whole picture is rewritten, so a change
  // made directly to the DIB while a Canvas lives would be lost.
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < dib_.Rows(); ++y) {
      uint8_t* dst = dib_.Row(y);
      const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
      for (int x = 0; x < dib_.header.biWidth; ++x) {
        dst[3 * x] = uint8_t(src[x]);
        dst[3 * x + 1] = uint8_t(src[x] >> 8);
        dst[3 * x + 2] = uint8_t(src[x] >> 16);
      }
    }
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() { return cr_; }

 private:
  // Held by reference and written in the destructor, so the DIB must outlive the canvas.
  Dib& dib_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// cairo straight on a window's bitmap (cairo's own pixel layout), clipped
// to the context's area, in its coordinates.
class WindowCanvas {
 public:
  WindowCanvas(Surface& bitmap, const Dc& dc) : bitmap_(bitmap), clip_(dc.clip) {
    // No copy is made: cairo draws into the vector's own memory, which must not be resized while
    // the canvas lives. Rows are packed, hence a stride of width * 4.
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.pixels.data()),
                                                   CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height, bitmap.width * 4);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    // The clip is in bitmap coordinates, so it is set before the translation; the other way round
    // it would be shifted by the origin. Afterwards, with an origin of (10, 20), a path point (5,
    // 5) lands on bitmap pixel (15, 25).
    cairo_rectangle(cr_, clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top);
    cairo_clip(cr_);
    cairo_translate(cr_, dc.origin.x, dc.origin.y);
  }
  ~WindowCanvas() {
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
    // cairo fills the unused top byte; the bitmap keeps it clear.
    const int left = std::max(0, int(clip_.left)), right = std::min(bitmap_.width, int(clip_.right));
    // Only the part of the clip inside the bitmap is masked, since drawing could reach no other
    // pixel. The bounds also keep the index valid when a window hangs over the bitmap's edge.
    for (int y = std::max(0, int(clip_.top)); y < std::min(bitmap_.height, int(clip_.bottom)); ++y)
      for (int x = left; x < right; ++x) bitmap_.pixels[size_t(y) * size_t(bitmap_.width) + size_t(x)] &= 0xFFFFFFu;
  }
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;
  cairo_t* cr() { return cr_; }

 private:
  Surface& bitmap_;
  RECT clip_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// A COLORREF holds red in its low byte: 0x0000FF gives (1, 0, 0), pure red.
void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Replays the path into cairo, replacing whatever cairo's current path was. FIX counts sixteenths
// of a pixel: 24 is 1.5, and with an offset of 0.5 it becomes 2.0. The enumeration position is
// kept in the path object, so each trace rewinds it first.
void TracePath(cairo_t* cr, ddi::PathObject& path, double offset) {
  cairo_new_path(cr);
  auto at = [offset](FIX v) { return v / 16.0 + offset; };
  path.EnumStart();
  PATHDATA pd{};
  bool more = true;
  while (more) {
    // Enum's result tells whether more records follow, so the record just fetched is handled
    // before the loop tests it.
    more = path.Enum(&pd);
    ULONG i = 0;
    // Only a record that begins a subpath spends its first point on a move. One that continues a
    // subpath carries on from cairo's current point, so its points are all used as line or curve
    // points.
    if (pd.flags & PD_BEGINSUBPATH && pd.count > 0) {
      cairo_move_to(cr, at(pd.pptfx[0].x), at(pd.pptfx[0].y));
      i = 1;
    }
    if (pd.flags & PD_BEZIERS) {
      // Each curve takes two control points and an end point; the bound stops before a group of
      // fewer than three.
      for (; i + 3 <= pd.count; i += 3)
        cairo_curve_to(cr, at(pd.pptfx[i].x), at(pd.pptfx[i].y), at(pd.pptfx[i + 1].x), at(pd.pptfx[i + 1].y),
                       at(pd.pptfx[i + 2].x), at(pd.pptfx[i + 2].y));
    } else {
      for (; i < pd.count; ++i) cairo_line_to(cr, at(pd.pptfx[i].x), at(pd.pptfx[i].y));
    }
    if ((pd.flags & PD_ENDSUBPATH) && (pd.flags & PD_CLOSEFIGURE)) cairo_close_path(cr);
  }
}

// Fills and strokes the path with the context's brush and pen.
bool Render(State& state, Memory& m, ddi::PathObject& path, bool fill, bool stroke) {
  // The target, brush and pen are all checked before a canvas is made, so a refused call leaves
  // the pixels as they were.
  const bool window = m.dc->kind != Dc::kMemory;
  Dib* dib = nullptr;
  Surface* bitmap = nullptr;
  if (window) {
    const auto it = state.surfaces.find(m.dc->root);
    if (it == state.surfaces.end()) return Fail(ERROR_INVALID_HANDLE, false);
    bitmap = &it->second;
  } else if (!(dib = Picture(state, *m.dc))) {
    return false;
  }
  bool doFill = false, doStroke = false;
  COLORREF fillColour = 0, penColour = 0;
  int penWidth = 1;
  bool dashed = false;
  if (fill) {
    const auto stock = state.stock.find(DC_BRUSH);
    bool hollow = false;
    // The stock DC brush is one handle shared by all contexts, while its colour belongs to each
    // context. It is therefore recognised by handle and its colour read from the drawing state,
    // not from the brush object.
    if (stock != state.stock.end() && stock->second == m.dc->brush) {
      doFill = true;
      fillColour = m.draw->dcBrush;
    } else if (paint::BrushColorLocked(state, static_cast<HBRUSH>(m.dc->brush), &fillColour, &hollow)) {
      // Solid brushes, system colours, and the hollow brush.
      doFill = !hollow;
    } else {
      return Fail(ERROR_NOT_SUPPORTED, false);
    }
  }
  if (stroke) {
    Object* p = FindObject(state, m.dc->pen);
    if (!p || p->kind != Object::kPen) return Fail(ERROR_NOT_SUPPORTED, false);
    const DWORD style = p->pen.style & PS_STYLE_MASK;
    if (style == PS_SOLID || style == PS_INSIDEFRAME || style == PS_DASH) {
      doStroke = true;
      dashed = style == PS_DASH;
      penColour = p->pen.color;
      // A pen of width 0 still draws a line one pixel wide.
      penWidth = std::max<int>(1, int(p->pen.width));
    } else if (style != PS_NULL) {
      // PS_NULL falls through with doStroke false and succeeds without a line; the styles not
      // listed are refused rather than drawn solid.
      return Fail(ERROR_NOT_SUPPORTED, false);
    }
  }
  // Fill goes first so that the outline lies on top of it. The path is traced again for the
  // stroke, because cairo_fill consumes cairo's path and the stroke needs the half-pixel offset.
  auto paint = [&](cairo_t* cr) {
    if (doFill) {
      // Pixels whose centres lie inside, as GDI fills.
      TracePath(cr, path, 0);
      cairo_set_fill_rule(cr, m.draw->fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
      SetColour(cr, fillColour);
      cairo_fill(cr);
    }
    if (doStroke) {
      // Lines run through pixel centres.
      TracePath(cr, path, 0.5);
      cairo_set_line_width(cr, penWidth);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      if (dashed) {
        // A cosmetic dash: 18 pixels drawn, 6 left, butt ends.
        static constexpr double kDash[] = {18, 6};
        cairo_set_dash(cr, kDash, 2, 0);
        // Replaces the round cap set above: round ends would lengthen each dash by half the pen
        // width at both ends and eat into the gaps.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      }
      SetColour(cr, penColour);
      cairo_stroke(cr);
    }
  };
  if (window) {
    // The canvas is scoped to this block because its destructor finishes the job: it clears the
    // top bytes here, and in the other branch it copies the drawing back into the DIB.
    WindowCanvas canvas(*bitmap, *m.dc);
    paint(canvas.cr());
  } else {
    Canvas canvas(*dib);
    paint(canvas.cr());
  }
  return true;
}

// The path shapes go to: the open bracket's, or a fresh one drawn at once.
ddi::PathObject* Target(Memory& m, std::unique_ptr<ddi::PathObject>* own) {
  // Callers tell the two cases apart by own: it stays null inside a bracket, where the shape is
  // only recorded, and is set outside one, where the caller must pass it to Render before it goes
  // out of scope.
  if (m.draw->inPath) {
    if (!m.draw->path) m.draw->path = std::make_unique<ddi::PathObject>();
    return m.draw->path.get();
  }
  *own = std::make_unique<ddi::PathObject>();
  return own->get();
}

// Glyph outlines into the path, 26.6 units turned and placed at the pen.
struct OutlineSink {
  ddi::PathObject* path;
  double penX, penY;  // device pixels
  // True while a contour has been started and not yet closed.
  bool open = false;
  // Turns false at the first path call that fails and stays so; later points are then not added.
  bool ok = true;
  // The previous point in FreeType's units, kept because a conic segment is given without its
  // start.
  FT_Vector last{0, 0};
  POINTFIX At(const FT_Vector& v) const {
    // 26.6 units are 64 to the pixel and FIX units 16, hence the division by 4: a v.x of 64 adds
    // 16, one pixel. FreeType's y grows upward and the device's downward, so y is subtracted.
    return POINTFIX{FIX(std::lround(penX * 16 + v.x / 4.0)), FIX(std::lround(penY * 16 - v.y / 4.0))};
  }
};

// FreeType marks only the start of a contour, so a new start closes the one before it. The last
// contour of a glyph has no successor and is closed by MemoryTextToPath. The sinks return 0 even
// on failure, as a nonzero value would stop the decomposition; failure travels in ok.
int SinkMove(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  if (s->open) s->path->CloseFigure();
  s->ok = s->ok && s->path->MoveTo(s->At(*to));
  s->open = true;
  s->last = *to;
  return 0;
}
int SinkLine(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->ok = s->ok && s->path->LineTo(s->At(*to));
  s->last = *to;
  return 0;
}
int SinkCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  const POINTFIX pts[3] = {s->At(*c1), s->At(*c2), s->At(*to)};
  s->ok = s->ok && s->path->BezierTo(pts, 3);
  s->last = *to;
  return 0;
}
int SinkConic(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  // The quadratic as the cubic that traces it.
  const FT_Vector c1{s->last.x + (c->x - s->last.x) * 2 / 3, s->last.y + (c->y - s->last.y) * 2 / 3};
  // Each control point lies two thirds of the way from an end point to the conic's own control
  // point. On one axis, with start 0, control 96 and end 192, they are 64 and 128.
  const FT_Vector c2{to->x + (c->x - to->x) * 2 / 3, to->y + (c->y - to->y) * 2 / 3};
  return SinkCubic(&c1, &c2, to, user);
}

}  // namespace

// Takes the state lock itself, as the other public functions here do. The mutex is not recursive,
// so none of them may be called by code that already holds it.
bool IsMemoryDc(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  return dc && dc->kind == Dc::kMemory;
}

bool TakesPaths(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  return dc && DrawsPaths(*dc);
}

// True only for a window's context with an open bracket; a memory context gives false even while
// it records a path.
bool InWindowPath(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  return dc && paint::IsWindowDcLocked(*dc) && dc->memory && dc->memory->inPath;
}

BOOL MemoryBeginPath(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  // Drops any earlier path, finished or not, so calling this inside an open bracket starts the
  // recording afresh.
  m.draw->path = std::make_unique<ddi::PathObject>();
  m.draw->inPath = true;
  return TRUE;
}

// Closes the bracket but keeps the path, which then waits for MemoryUsePath, GetPath or AbortPath.
BOOL MemoryEndPath(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, false)) return FALSE;
  if (!m.draw->inPath) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  m.draw->inPath = false;
  return TRUE;
}

BOOL MemoryCloseFigure(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  // There must be an open bracket with something recorded in it, as closing needs a figure to act
  // on.
  if (!m.draw->inPath || !m.draw->path || m.draw->path->Empty()) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  return m.draw->path->CloseFigure();
}

BOOL MemoryMoveTo(HDC hdc, int x, int y, LPPOINT previous) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  if (!FitsFixPoint(x) || !FitsFixPoint(y)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Stored before the position changes, so the caller gets the old one.
  if (previous) *previous = m.dc->position;
  m.dc->position = POINT{x, y};
  // Outside a bracket only the position is remembered; MemoryLineTo and MemoryPolyBezierTo start
  // from it.
  if (m.draw->inPath && m.draw->path) return m.draw->path->MoveTo(FixPoint(x, y));
  return TRUE;
}

BOOL MemoryLineTo(HDC hdc, int x, int y) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  if (!FitsFixPoint(x) || !FitsFixPoint(y)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::unique_ptr<ddi::PathObject> own;
  ddi::PathObject* path = Target(m, &own);
  const POINT from = m.dc->position;
  // An empty path has no start yet, so the line begins at the current position. This covers both
  // the fresh path drawn at once and the first line in a bracket that had no MoveTo.
  if (path->Empty() && !path->MoveTo(FixPoint(from.x, from.y))) return FALSE;
  if (!path->LineTo(FixPoint(x, y))) {
    // A figure closed before takes a new start at the current position.
    if (!path->MoveTo(FixPoint(from.x, from.y)) || !path->LineTo(FixPoint(x, y))) return FALSE;
  }
  m.dc->position = POINT{x, y};
  // Stroke only, since a line encloses nothing. Inside a bracket own is null and the line waits
  // for MemoryUsePath.
  return own ? Render(state, m, *own, false, true) : TRUE;
}

BOOL MemoryPolyBezierTo(HDC hdc, const POINT* pts, DWORD count) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  // The current position supplies the start of the first curve, so the points come in groups of
  // three: 6 points make two joined curves.
  if (!pts || count == 0 || count % 3 != 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<POINTFIX> fixed;
  for (DWORD i = 0; i < count; ++i) {
    // All points are checked and converted before the path is touched, so one out of range leaves
    // an open bracket's path unchanged.
    if (!FitsFixPoint(pts[i].x) || !FitsFixPoint(pts[i].y)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fixed.push_back(FixPoint(pts[i].x, pts[i].y));
  }
  std::unique_ptr<ddi::PathObject> own;
  ddi::PathObject* path = Target(m, &own);
  const POINT from = m.dc->position;
  if (path->Empty() && !path->MoveTo(FixPoint(from.x, from.y))) return FALSE;
  if (!path->BezierTo(fixed.data(), fixed.size())) {
    // As in MemoryLineTo, a refused curve is tried once more after a new start at the current
    // position.
    if (!path->MoveTo(FixPoint(from.x, from.y)) || !path->BezierTo(fixed.data(), fixed.size())) return FALSE;
  }
  m.dc->position = pts[count - 1];
  return own ? Render(state, m, *own, false, true) : TRUE;
}

// Recorded or drawn as a closed figure of its own. The current position is neither read nor moved.
BOOL MemoryRectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  if (!FitsFixPoint(left) || !FitsFixPoint(top) || !FitsFixPoint(right) || !FitsFixPoint(bottom)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::unique_ptr<ddi::PathObject> own;
  ddi::PathObject* path = Target(m, &own);
  // From the top left the outline runs down, right and up, and CloseFigure adds the top edge. This
  // direction counts when overlapping figures are filled in WINDING mode.
  const POINTFIX corners[] = {FixPoint(left, bottom), FixPoint(right, bottom), FixPoint(right, top)};
  if (!path->MoveTo(FixPoint(left, top)) || !path->LineTo(corners, 3) || !path->CloseFigure()) return FALSE;
  return own ? Render(state, m, *own, true, true) : TRUE;
}

// Serves closed and open shapes alike: closed adds the last edge and the fill, otherwise the
// points are only stroked. It starts its own figure at pts[0] and leaves the current position
// alone.
BOOL MemoryPoly(HDC hdc, const POINT* pts, int count, bool closed) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  if (!pts || count < 2) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  for (int i = 0; i < count; ++i)
    if (!FitsFixPoint(pts[i].x) || !FitsFixPoint(pts[i].y)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::unique_ptr<ddi::PathObject> own;
  ddi::PathObject* path = Target(m, &own);
  if (!path->MoveTo(FixPoint(pts[0].x, pts[0].y))) return FALSE;
  for (int i = 1; i < count; ++i)
    if (!path->LineTo(FixPoint(pts[i].x, pts[i].y))) return FALSE;
  if (closed && !path->CloseFigure()) return FALSE;
  return own ? Render(state, m, *own, closed, true) : TRUE;
}

BOOL MemoryEllipse(HDC hdc, int left, int top, int right, int bottom) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  if (!FitsFixPoint(left) || !FitsFixPoint(top) || !FitsFixPoint(right) || !FitsFixPoint(bottom)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::unique_ptr<ddi::PathObject> own;
  ddi::PathObject* path = Target(m, &own);
  // The first point is the start and the rest are Bézier points in groups of three, which is why
  // the two calls below split the array after its first element.
  const auto curve = EllipseCurves(left, top, right, bottom);
  if (!path->MoveTo(curve[0]) || !path->BezierTo(curve.data() + 1, curve.size() - 1) || !path->CloseFigure())
    return FALSE;
  return own ? Render(state, m, *own, true, true) : TRUE;
}

BOOL MemoryUsePath(HDC hdc, bool fill, bool stroke) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return FALSE;
  // The bracket must have been ended: a path still being recorded cannot be used.
  if (m.draw->inPath || !m.draw->path) return Fail(ERROR_CAN_NOT_COMPLETE, FALSE);
  // Taking the path out of the context means it is used once, even if Render then fails; a second
  // call gets ERROR_CAN_NOT_COMPLETE.
  std::unique_ptr<ddi::PathObject> path = std::move(m.draw->path);
  return Render(state, m, *path, fill, stroke);
}

// Returns the mode it replaces, or 0 on failure, which is neither ALTERNATE nor WINDING. The mode
// is read when a path is filled, not when it is recorded.
int MemorySetPolyFillMode(HDC hdc, int mode) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, false)) return 0;
  if (mode != ALTERNATE && mode != WINDING) return Fail(ERROR_INVALID_PARAMETER, 0);
  return std::exchange(m.draw->fillMode, mode);
}

// False means that no path bracket is open here, and result is left untouched. True means that the
// call was dealt with, and result says whether it succeeded; that is why the failures below also
// return true.
bool MemoryTextToPath(HDC hdc, int x, int y, std::u16string_view text, BOOL* result) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  if (!dc || !DrawsPaths(*dc) || !dc->memory || !dc->memory->inPath) return false;
  Memory m;
  *result = FALSE;
  if (!Find(state, hdc, &m, true)) return true;
  Font* font = SelectedFont(state, hdc);
  if (!font) return Fail(ERROR_INVALID_HANDLE, true);
  if (!m.draw->path) m.draw->path = std::make_unique<ddi::PathObject>();
  // The escapement turns the baseline counter-clockwise; the reference
  // point is the cell's top left, as TextOutW draws.
  const double angle = font->logfont.lfEscapement / 10.0 * M_PI / 180.0;
  // lfEscapement is in tenths of a degree: 900 gives a quarter turn, with s = 1 and c = 0 (but for
  // rounding).
  const double c = std::cos(angle), s = std::sin(angle);
  // FreeType matrices are 16.16 fixed point, so 1.0 is 65536. The glyph turns in FreeType's y-up
  // space, and At flips it to the device afterwards.
  const FT_Matrix turn{FT_Fixed(std::lround(c * 65536)), FT_Fixed(std::lround(-s * 65536)),
                       FT_Fixed(std::lround(s * 65536)), FT_Fixed(std::lround(c * 65536))};
  const double ascent = font->tm.tmAscent;
  // Moves from the cell's top left to the baseline along the turned "down" direction. With an
  // ascent of 12 at (100, 50), level text starts at (100, 62) and text turned by 900 at (112, 50).
  OutlineSink sink{m.draw->path.get(), x + ascent * s, y + ascent * c};
  const FT_Outline_Funcs funcs{SinkMove, SinkLine, SinkConic, SinkCubic, 0, 0};
  for (char16_t ch : text) {
    FT_UInt index = 0;
    // The face may differ from one character to the next, and the index belongs to the face
    // returned, so the two are used together.
    Font& face = FontFor(*font, ch, &index);
    const int advance = Advance(face, index);
    if (LoadOutline(face, index, true)) {
      FT_Outline* outline = &face.face->glyph->outline;
      if (angle != 0) FT_Outline_Transform(outline, &turn);
      // Reset for each glyph, so that its first contour does not close a figure of the previous
      // one.
      sink.open = false;
      FT_Outline_Decompose(outline, &funcs, &sink);
      if (sink.open) m.draw->path->CloseFigure();
    }
    // Outside the outline test, so a character without an outline still takes up its advance. At
    // an escapement of 900 the pen climbs: penY falls by the advance and penX stays.
    sink.penX += advance * c;
    sink.penY -= advance * s;
  }
  if (!sink.ok) return true;
  *result = TRUE;
  return true;
}

// Copies a caller's DIB into the selected 24-bit picture, working from target to source: for each
// target pixel it finds the source pixel, or with HALFTONE the block of them. Pixels outside
// either picture are skipped one by one, so partly overlapping rectangles need no clipping
// beforehand.
int MemoryStretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Memory m;
  if (!Find(state, hdc, &m, true)) return 0;
  if (!bits || !info || usage != DIB_RGB_COLORS) return Fail(ERROR_INVALID_PARAMETER, 0);
  if (rop != SRCCOPY) return Fail(ERROR_NOT_SUPPORTED, 0);
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const uint16_t bpp = h.biBitCount;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
    return Fail(ERROR_INVALID_PARAMETER, 0);
  if (srcWidth <= 0 || srcHeight <= 0 || destWidth == 0 || destHeight == 0) return Fail(ERROR_INVALID_PARAMETER, 0);
  Dib* dib = Picture(state, *m.dc);
  if (!dib) return 0;
  // Widened before the sign is changed, because the most negative 32-bit height has no positive
  // counterpart in 32 bits.
  const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
  const size_t stride = (size_t(h.biWidth) * bpp + 31) / 32 * 4;
  // A biClrUsed of 0, or one larger than the depth allows, means the full table: 16 entries at 4
  // bits.
  const size_t colors = bpp <= 8 ? (h.biClrUsed && h.biClrUsed <= (1u << bpp) ? h.biClrUsed : (1u << bpp)) : 0;
  const auto* base = static_cast<const uint8_t*>(bits);
  const int w = std::abs(destWidth), hgt = std::abs(destHeight);
  // A bottom-up picture counts its source rectangle from its lower left.
  const int64_t top = h.biHeight > 0 ? rows - int64_t(ySrc) - srcHeight : ySrc;
  // HALFTONE: each target pixel the mean of the source pixels it covers.
  Dib source;
  // Refers to source through a pointer, so source has to live as long as it does; a null dib marks
  // the plain, unaveraged copy.
  paint::Pixels averaged;
  if (m.dc->stretchMode == HALFTONE) {
    if (!DecodeCallerDib(info, bits, &source)) return Fail(ERROR_INVALID_PARAMETER, 0);
    averaged.dib = &source;
  }
  for (int dy = 0; dy < hgt; ++dy) {
    // A negative height mirrors the picture: with yDest 10 and destHeight -3 the rows go to 9, 8,
    // 7. Columns do the same with destWidth.
    const int ty = yDest + (destHeight < 0 ? -1 - dy : dy);
    if (ty < 0 || ty >= dib->Rows()) continue;
    // The products are formed in 64 bits so that large sizes do not overflow. Stretching 2 rows to
    // 6 gives source rows 0, 0, 0, 1, 1, 1.
    const int64_t sy = top + int64_t(dy) * srcHeight / hgt;
    if (sy < 0 || sy >= rows) continue;
    // sy counts from the top of the picture; a bottom-up DIB stores that row counted from the
    // other end.
    const uint8_t* srow = base + size_t(h.biHeight > 0 ? rows - 1 - sy : sy) * stride;
    uint8_t* drow = dib->Row(ty);
    for (int dx = 0; dx < w; ++dx) {
      const int tx = xDest + (destWidth < 0 ? -1 - dx : dx);
      if (tx < 0 || tx >= dib->header.biWidth) continue;
      const int64_t sx = int64_t(xSrc) + int64_t(dx) * srcWidth / w;
      if (sx < 0 || sx >= h.biWidth) continue;
      uint8_t* d = drow + 3 * size_t(tx);
      if (averaged.dib) {
        // The block ends where the next target pixel's begins: 6 columns shrunk to 2 give 0 to 3
        // and 3 to 6. When enlarging, both ends can coincide, so the end is kept at least one past
        // the start and a block is never empty.
        const int64_t sx2 = std::max(sx + 1, int64_t(xSrc) + int64_t(dx + 1) * srcWidth / w);
        const int64_t sy2 = std::max(sy + 1, top + int64_t(dy + 1) * srcHeight / hgt);
        uint32_t px = 0;
        if (averaged.Average(int(sx), int(sy), int(sx2), int(sy2), &px)) {
          d[0] = uint8_t(px);
          d[1] = uint8_t(px >> 8);
          d[2] = uint8_t(px >> 16);
        }
        continue;
      }
      if (bpp >= 24) {
        // Both depths begin with blue, green, red as the target does; the fourth byte of a 32-bit
        // pixel is left out.
        std::memcpy(d, srow + size_t(sx) * (bpp / 8), 3);
        continue;
      }
      // The leftmost pixel sits in a byte's highest bits. At 4 bits, sx 3 is in byte 1 with shift
      // 0, the low half; at 1 bit, sx 10 is in byte 1 with shift 5.
      const unsigned perByte = 8u / bpp, shift = 8u - bpp - unsigned(sx % perByte) * bpp;
      const unsigned index = (srow[size_t(sx) / perByte] >> shift) & ((1u << bpp) - 1);
      // An index beyond a short colour table gives black instead of reading past the table.
      const RGBQUAD q = index < colors ? info->bmiColors[index] : RGBQUAD{0, 0, 0, 0};
      d[0] = q.rgbBlue;
      d[1] = q.rgbGreen;
      d[2] = q.rgbRed;
    }
  }
  return srcHeight;
}

}  // namespace velwin::gdi

using velwin::Fail;
using velwin::gdi::Dc;
using velwin::gdi::Gdi;

// Reports the finished path in whole pixels and leaves it in the context, so it can still be
// filled or stroked. The bracket must have been ended first.
int WINAPI GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, -1);
  if (!velwin::gdi::DrawsPaths(*dc)) return Fail(ERROR_NOT_SUPPORTED, -1);
  if (!dc->memory || dc->memory->inPath || !dc->memory->path) return Fail(ERROR_CAN_NOT_COMPLETE, -1);
  std::vector<POINT> points;
  std::vector<BYTE> types;
  velwin::ddi::PathObject& path = *dc->memory->path;
  // Rounds sixteenths to the nearest pixel, halves upward: 24 (1.5) gives 2 and -24 (-1.5) gives
  // -1.
  auto at = [](FIX v) { return LONG((v + 8) >> 4); };
  path.EnumStart();
  PATHDATA pd{};
  bool more = true;
  while (more) {
    more = path.Enum(&pd);
    for (ULONG i = 0; i < pd.count; ++i) {
      const bool start = (pd.flags & PD_BEGINSUBPATH) && i == 0;
      points.push_back(POINT{at(pd.pptfx[i].x), at(pd.pptfx[i].y)});
      // A record's first point is a move only when the record begins a subpath; its other points
      // are all curve points or all line points.
      types.push_back(start ? PT_MOVETO : (pd.flags & PD_BEZIERS) ? PT_BEZIERTO : PT_LINETO);
    }
    // Closing is no point of its own but a flag added to the type of the figure's last point.
    if ((pd.flags & PD_ENDSUBPATH) && (pd.flags & PD_CLOSEFIGURE) && !types.empty()) types.back() |= PT_CLOSEFIGURE;
  }
  // Asked before the pointers are checked, so a caller may pass null arrays with a count of 0 to
  // learn the size it needs.
  if (cpt == 0) return int(points.size());
  if (!apt || !aj || cpt < 0) return Fail(ERROR_INVALID_PARAMETER, -1);
  // The arrays are filled completely or not at all.
  if (size_t(cpt) < points.size()) return Fail(ERROR_BUFFER_OVERFLOW, -1);
  std::copy(points.begin(), points.end(), apt);
  std::copy(types.begin(), types.end(), aj);
  return int(points.size());
}

// Discards a path whether its bracket is open or already ended; having none is no error.
BOOL WINAPI AbortPath(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (dc->memory) {
    dc->memory->path.reset();
    dc->memory->inPath = false;
  }
  return TRUE;
}

namespace {

// The drawing state of a context that may take a world transform.
velwin::gdi::MemoryDraw* TransformState(velwin::gdi::State& state, HDC hdc) {
  Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, static_cast<velwin::gdi::MemoryDraw*>(nullptr));
  if (dc->kind != Dc::kMemory && dc->kind != Dc::kDisplay)
    return Fail(ERROR_NOT_SUPPORTED, static_cast<velwin::gdi::MemoryDraw*>(nullptr));
  if (!dc->memory) dc->memory = std::make_shared<velwin::gdi::MemoryDraw>();
  return dc->memory.get();
}

}  // namespace

int WINAPI SetGraphicsMode(HDC hdc, int iMode) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::MemoryDraw* m = TransformState(state, hdc);
  if (!m) return 0;
  if (iMode != GM_COMPATIBLE && iMode != GM_ADVANCED) return Fail(ERROR_INVALID_PARAMETER, 0);
  // Going back is refused while a transform is set, since SetWorldTransform accepts one only in
  // GM_ADVANCED; the caller must set the identity first.
  if (iMode == GM_COMPATIBLE && !velwin::gdi::Identity(m->transform)) return Fail(ERROR_CAN_NOT_COMPLETE, 0);
  return std::exchange(m->graphicsMode, iMode);
}

int WINAPI GetGraphicsMode(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::MemoryDraw* m = TransformState(state, hdc);
  return m ? m->graphicsMode : 0;
}

BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::MemoryDraw* m = TransformState(state, hdc);
  if (!m) return FALSE;
  // The graphics mode has to be GM_ADVANCED before a transform is given, so SetGraphicsMode comes
  // first.
  if (!lpxf || m->graphicsMode != GM_ADVANCED) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // A transform that cannot be inverted is refused, as Windows does.
  if (double(lpxf->eM11) * lpxf->eM22 - double(lpxf->eM12) * lpxf->eM21 == 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Replaces the old transform rather than combining with it. From now on Find refuses drawing on
  // this context until the identity is set again.
  m->transform = *lpxf;
  return TRUE;
}

BOOL WINAPI GetWorldTransform(HDC hdc, XFORM* lpxf) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::MemoryDraw* m = TransformState(state, hdc);
  if (!m) return FALSE;
  if (!lpxf) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *lpxf = m->transform;
  return TRUE;
}

// Applies only the world transform, converting the points in place. A count of 0 succeeds.
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::MemoryDraw* m = TransformState(state, hdc);
  if (!m) return FALSE;
  if (!lppt || c < 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const XFORM& t = m->transform;
  for (int i = 0; i < c; ++i) {
    const double x = lppt[i].x, y = lppt[i].y;
    // With eM11 = 2, eM21 = 0 and eDx = 10, an x of 5 becomes 20. Both results are computed before
    // the point is overwritten, as each needs the old x and y.
    const double dx = x * t.eM11 + y * t.eM21 + t.eDx, dy = x * t.eM12 + y * t.eM22 + t.eDy;
    // Tested before rounding, because a value beyond 32 bits could not be stored in a LONG.
    if (std::fabs(dx) > 2147483647.0 || std::fabs(dy) > 2147483647.0) return Fail(ERROR_ARITHMETIC_OVERFLOW, FALSE);
    lppt[i] = POINT{LONG(std::lround(dx)), LONG(std::lround(dy))};
  }
  return TRUE;
}

// Returns the colour it replaces. Render uses the new one only while the stock DC_BRUSH is
// selected; a path already recorded takes the colour in force when it is filled.
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::MemoryDraw* m = TransformState(state, hdc);
  if (!m) return CLR_INVALID;
  return std::exchange(m->dcBrush, color);
}
