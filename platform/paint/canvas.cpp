// Drawing on window contexts: fills, lines, shapes and blits.
#include "paint/canvas.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>

#include "gdi/text/font_engine.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"

namespace velwin::paint {

// The surface pointer leads into the state's own table, so the result is only good while the
// caller keeps the lock. Origin and clip are copied, which lets a caller narrow the clip for one
// drawing without changing the context.
bool CanvasOfLocked(gdi::State& state, HDC hdc, Canvas* out) {
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, false);
  if (!IsWindowDcLocked(*dc)) return Fail(ERROR_NOT_SUPPORTED, false);
  auto it = state.surfaces.find(dc->root);
  if (it == state.surfaces.end()) return Fail(ERROR_INVALID_HANDLE, false);
  out->surface = &it->second;
  out->dc = dc;
  out->origin = dc->origin;
  out->clip = dc->clip;
  return true;
}

// A false result sets no last error, so callers report their own. When hollow comes back true the
// colour is left unwritten and must not be used.
bool BrushColorLocked(gdi::State& state, HBRUSH brush, COLORREF* color, bool* hollow) {
  *hollow = false;
  const auto value = reinterpret_cast<uintptr_t>(brush);
  // Such a brush is a small number and not a handle, so it has to be recognised before the object
  // lookup. For example, COLOR_WINDOW + 1 is 6 and yields system colour 5.
  if (value >= 1 && value <= COLOR_MENUBAR + 1) {  // a system colour plus one
    *color = GetSysColor(int(value - 1));
    return true;
  }
  gdi::Object* o = gdi::FindObject(state, brush);
  if (!o || o->kind != gdi::Object::kBrush) return false;
  if (o->brush.style == BS_NULL) {
    *hollow = true;
    return true;
  }
  if (o->brush.style != BS_SOLID) return false;
  *color = o->brush.color;
  return true;
}

namespace {

struct Pen {
  bool none = false;
  bool dotted = false;
  int width = 1;
  uint32_t px = 0;
};

// With no pen object found, the defaults stand: solid, one pixel wide, black. A width of 0 becomes
// 1, and styles other than null, dot and alternate are drawn solid.
Pen SelectedPen(gdi::State& state, const gdi::Dc& dc) {
  Pen pen;
  gdi::Object* o = gdi::FindObject(state, dc.pen);
  if (!o) return pen;
  const DWORD style = o->pen.style & PS_STYLE_MASK;
  pen.none = style == PS_NULL;
  pen.dotted = style == PS_DOT || style == PS_ALTERNATE;
  pen.width = std::max<int>(1, int(o->pen.width));
  pen.px = Px(o->pen.color);
  return pen;
}

// A one-pixel line without its end point, as GDI draws it.
void Line(Canvas& c, const Pen& pen, int x0, int y0, int x1, int y1) {
  // Bresenham's steps, with dy kept negative so that one error term serves both axes. From (0,0)
  // to (3,1) err starts at 2 and the dots fall on (0,0), (1,0) and (2,1); the loop stops on
  // reaching (3,1) before drawing it.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, n = 0;
  while (x0 != x1 || y0 != y1) {
    if (!pen.dotted || (n & 1) == 0) {
      // Each step stamps a square around the point: width 3 covers x0-1 to x0+1, width 2 covers
      // x0-1 and x0.
      const int half = pen.width / 2;
      c.Fill(RECT{x0 - half, y0 - half, x0 - half + pen.width, y0 - half + pen.width}, pen.px);
    }
    ++n;
    // Both tests must use the error from before either update, since a diagonal step takes both
    // branches.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// cairo over the bitmap, clipped to the canvas, without antialiasing.
struct Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  explicit Cairo(Canvas& c) {
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(c.surface->pixels.data()),
                                                  CAIRO_FORMAT_RGB24, c.surface->width, c.surface->height,
                                                  c.surface->width * 4);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The clip is in bitmap coordinates, so it is set before the translation to device
    // coordinates.
    cairo_rectangle(cr, c.clip.left, c.clip.top, c.clip.right - c.clip.left, c.clip.bottom - c.clip.top);
    cairo_clip(cr);
    cairo_translate(cr, c.origin.x, c.origin.y);
  }
  ~Cairo() {
    cairo_destroy(cr);
    // Finishes pending drawing before other code touches the pixels directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  void Colour(uint32_t px) {
    cairo_set_source_rgb(cr, ((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0);
  }
};

void EllipsePath(cairo_t* cr, double left, double top, double right, double bottom) {
  cairo_save(cr);
  cairo_translate(cr, (left + right) / 2, (top + bottom) / 2);
  // The floor keeps an empty or reversed box from giving a zero or negative scale; cairo puts the
  // context into an error state on a matrix it can't invert.
  cairo_scale(cr, std::max(0.01, (right - left) / 2), std::max(0.01, (bottom - top) / 2));
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring drops the scale but keeps the path, so a later stroke has an even width all round.
  cairo_restore(cr);
}

}  // namespace

BOOL MoveToOnWindow(HDC hdc, int x, int y, LPPOINT previous) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL LineToOnWindow(HDC hdc, int x, int y) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hdc, &c)) return FALSE;
  const Pen pen = SelectedPen(state, *c.dc);
  // A null pen draws nothing, yet the position still moves to the end point, where the next
  // segment begins.
  if (!pen.none) Line(c, pen, c.dc->position.x, c.dc->position.y, x, y);
  c.dc->position = POINT{x, y};
  return TRUE;
}

BOOL RectangleOnWindow(HDC hdc, int left, int top, int right, int bottom) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hdc, &c)) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const Pen pen = SelectedPen(state, *c.dc);
  COLORREF colour = 0;
  bool hollow = false;
  if (!BrushColorLocked(state, static_cast<HBRUSH>(c.dc->brush), &colour, &hollow))
    return Fail(ERROR_NOT_SUPPORTED, FALSE);
  // Without a pen the shape is a pixel smaller on the right and at the bottom.
  if (pen.none) {
    if (!hollow) c.Fill(RECT{left, top, right - 1, bottom - 1}, Px(colour));
    return TRUE;
  }
  if (!hollow) c.Fill(RECT{left + 1, top + 1, right - 1, bottom - 1}, Px(colour));
  // The four sides run head to tail, each leaving its end point to the next, so a one-pixel pen
  // draws each corner once. For 0,0,4,3 they join (0,0), (3,0), (3,2) and (0,2).
  Line(c, pen, left, top, right - 1, top);
  Line(c, pen, right - 1, top, right - 1, bottom - 1);
  Line(c, pen, right - 1, bottom - 1, left, bottom - 1);
  Line(c, pen, left, bottom - 1, left, top);
  return TRUE;
}

BOOL EllipseOnWindow(HDC hdc, int left, int top, int right, int bottom) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hdc, &c)) return FALSE;
  const Pen pen = SelectedPen(state, *c.dc);
  COLORREF colour = 0;
  bool hollow = false;
  if (!BrushColorLocked(state, static_cast<HBRUSH>(c.dc->brush), &colour, &hollow))
    return Fail(ERROR_NOT_SUPPORTED, FALSE);
  Cairo cairo(c);
  if (!hollow) {
    EllipsePath(cairo.cr, left, top, right - 1, bottom - 1);
    cairo.Colour(Px(colour));
    cairo_fill(cairo.cr);
  }
  if (!pen.none) {
    // The half-pixel inset centres the stroke on pixels: for 0 to 10 the path runs from 0.5 to
    // 8.5, so a one-pixel pen reaches from 0 to 9, the edges of the fill.
    EllipsePath(cairo.cr, left + 0.5, top + 0.5, right - 1.5, bottom - 1.5);
    cairo.Colour(pen.px);
    cairo_set_line_width(cairo.cr, pen.width);
    cairo_stroke(cairo.cr);
  }
  return TRUE;
}

COLORREF SetBkColorOnWindow(HDC hdc, COLORREF color) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, CLR_INVALID);
  const COLORREF previous = dc->bkColor;
  dc->bkColor = color;
  return previous;
}

BOOL TextOnWindow(HDC hdc, int x, int y, UINT options, const RECT* rect, std::u16string_view text) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hdc, &c)) return FALSE;
  gdi::Font* font = gdi::SelectedFont(state, hdc);
  if (!font) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // The whole width is measured first because the background must be painted before any glyph.
  int width = 0;
  for (char16_t ch : text) {
    FT_UInt index = 0;
    gdi::Font& face = gdi::FontFor(*font, ch, &index);
    width += gdi::Advance(face, index);
  }
  if (rect && (options & ETO_OPAQUE)) c.Fill(*rect, Px(c.dc->bkColor));
  if (rect && (options & ETO_CLIPPED)) {
    RECT r = *rect, placed;
    // Place gives bitmap coordinates, as the clip needs. The opaque fill above comes before this,
    // and an empty result means no text can show.
    if (!c.Place(r, &placed)) return TRUE;
    c.clip = placed;
  }
  if (c.dc->bkMode == OPAQUE) c.Fill(RECT{x, y, x + width, y + int(font->tm.tmHeight)}, Px(c.dc->bkColor));
  const uint32_t ink = Px(c.dc->textColor);
  int pen = x;
  const int baseline = y + int(font->tm.tmAscent);
  for (char16_t ch : text) {
    FT_UInt index = 0;
    gdi::Font& face = gdi::FontFor(*font, ch, &index);
    const int advance = gdi::Advance(face, index);
    if (gdi::LoadOutline(face, index, true)) {
      FT_GlyphSlot slot = face.face->glyph;
      // Glyphs without an outline, such as a space, skip rendering but still advance the pen.
      if (slot->outline.n_points > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& b = slot->bitmap;
        // FreeType measures bitmap_top upwards from the baseline, hence the subtraction.
        const int left = pen + slot->bitmap_left, top = baseline - slot->bitmap_top;
        for (unsigned r = 0; r < b.rows; ++r) {
          // The signed offset keeps a negative pitch from wrapping; the mono bitmap holds eight
          // pixels to a byte, highest bit first, so column 10 is mask 0x20 of byte 1.
          const uint8_t* row = b.buffer + ptrdiff_t(r) * b.pitch;
          for (unsigned col = 0; col < b.width; ++col)
            if (row[col >> 3] & (0x80 >> (col & 7))) c.Dot(left + int(col), top + int(r), ink);
        }
      }
    }
    pen += advance;
  }
  return TRUE;
}

}  // namespace velwin::paint

namespace velwin::paint {

// Draws one row in the text colour, x1 excluded; without a canvas it draws nothing.
void RuleOnWindow(HDC hdc, int x0, int x1, int y) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (CanvasOfLocked(state, hdc, &c)) c.Fill(RECT{x0, y, x1, y + 1}, Px(c.dc->textColor));
}

}  // namespace velwin::paint
