// Glyphs of a realised font as drivers get them: a monochrome GLYPHBITS
// (rows byte-aligned, top row first) or the outline as a PATHOBJ in device
// FIX 28.4 relative to the glyph origin, quadratic curves as Beziers. Each is
// made once per realisation and kept with it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ddi/text/font_state.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

bool Turned(const FontObject& font) { return font.sin_escapement != 0 || font.cos_escapement != 1; }

// The escapement as FreeType's matrix (y up: counter-clockwise on the page).
FT_Matrix Turn(const FontObject& font) {
  const double c = font.cos_escapement, s = font.sin_escapement;
  return FT_Matrix{FT_Fixed(std::lround(c * 65536)), FT_Fixed(std::lround(-s * 65536)),
                   FT_Fixed(std::lround(s * 65536)), FT_Fixed(std::lround(c * 65536))};
}

FIX FromF26Dot6(double v) { return static_cast<FIX>(std::lround(v / 4)); }

LARGE_INTEGER Quad(double fix) {
  LARGE_INTEGER q;
  q.QuadPart = static_cast<LONGLONG>(std::llround(fix * 4294967296.0));
  return q;
}

// Increment and bearings along the baseline, ink extent along the ascent,
// from the glyph's outline before the escapement turns it.
void FillMetrics(const FontObject& font, HGLYPH hg, int advance, const FT_BBox& box, bool inked, GLYPHDATA* gd) {
  gd->hg = hg;
  gd->fxD = advance * 16;
  if (inked) {
    gd->fxA = FromF26Dot6(double(box.xMin));
    gd->fxAB = FromF26Dot6(double(box.xMax));
    gd->fxInkTop = FromF26Dot6(double(box.yMax));
    gd->fxInkBottom = FromF26Dot6(double(box.yMin));
  }
  gd->ptqD.x = Quad(gd->fxD * font.cos_escapement);
  gd->ptqD.y = Quad(-gd->fxD * font.sin_escapement);
}

CachedGlyph* Entry(FontObject& font, HGLYPH hg) {
  if (!font.font) return Fail(ERROR_NOT_SUPPORTED, nullptr);  // a device font's glyphs are the printer's
  if (hg >= HGLYPH(std::max<FT_Long>(0, font.font->face->num_glyphs))) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  auto& slot = font.state->glyphs[hg];
  if (!slot) slot = std::make_unique<CachedGlyph>();
  return slot.get();
}

// Collects FreeType's contours into the path: every contour is a closed figure.
struct PathBuilder {
  PathObject* path;
  FT_Vector last{};
  bool open = false;

  static POINTFIX Fix(double x, double y) { return POINTFIX{FromF26Dot6(x), FromF26Dot6(-y)}; }

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    if (b->open && !b->path->CloseFigure()) return 1;
    b->open = true;
    b->last = *to;
    return b->path->MoveTo(Fix(double(to->x), double(to->y))) ? 0 : 1;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    b->last = *to;
    return b->path->LineTo(Fix(double(to->x), double(to->y))) ? 0 : 1;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    // The cubic with the same curve: controls two thirds of the way to the quadratic's.
    auto* b = static_cast<PathBuilder*>(user);
    const double cx = double(control->x), cy = double(control->y);
    const POINTFIX pts[3] = {
        Fix(b->last.x + 2.0 / 3 * (cx - b->last.x), b->last.y + 2.0 / 3 * (cy - b->last.y)),
        Fix(to->x + 2.0 / 3 * (cx - to->x), to->y + 2.0 / 3 * (cy - to->y)),
        Fix(double(to->x), double(to->y))};
    b->last = *to;
    return b->path->BezierTo(pts, 3) ? 0 : 1;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    const POINTFIX pts[3] = {Fix(double(c1->x), double(c1->y)), Fix(double(c2->x), double(c2->y)),
                             Fix(double(to->x), double(to->y))};
    b->last = *to;
    return b->path->BezierTo(pts, 3) ? 0 : 1;
  }
};

// Loads the glyph into the face's slot (hinted for bitmaps, the plain
// design for outlines), fills its metrics and turns it by the escapement;
// null with the last error when the face gives no outline.
FT_GlyphSlot LoadTurned(FontObject& font, HGLYPH hg, bool hinted, GLYPHDATA* gd) {
  gdi::Font& f = *font.font;
  // The advance first: measuring it may load another form of the glyph into the slot.
  const int advance = gdi::Advance(f, hg);
  if (!gdi::LoadOutline(f, hg, hinted)) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  FT_GlyphSlot slot = f.face->glyph;
  FT_BBox box{};
  FT_Outline_Get_CBox(&slot->outline, &box);
  FillMetrics(font, hg, advance, box, slot->outline.n_points > 0, gd);
  if (Turned(font)) {
    const FT_Matrix turn = Turn(font);
    FT_Outline_Transform(&slot->outline, &turn);
  }
  return slot;
}

}  // namespace

CachedGlyph* GlyphBits(FontObject& font, HGLYPH hg) {
  CachedGlyph* glyph = Entry(font, hg);
  if (!glyph || !glyph->bits.empty()) return glyph;
  FT_GlyphSlot slot = LoadTurned(font, hg, true, &glyph->bits_data);
  if (!slot) return nullptr;
  const bool inked = slot->outline.n_points > 0;
  const FT_Bitmap* bitmap = nullptr;
  if (inked) {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return Fail(ERROR_INVALID_PARAMETER, nullptr);
    if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) bitmap = &slot->bitmap;
  }
  // A glyph without ink is one blank pixel, as the text layer answers it.
  const LONG width = bitmap ? LONG(bitmap->width) : 1, rows = bitmap ? LONG(bitmap->rows) : 1;
  const LONG left = bitmap ? slot->bitmap_left : 0, top = bitmap ? -slot->bitmap_top : 0;
  const size_t row_bytes = size_t(width + 7) / 8;
  const size_t bytes = std::max(offsetof(GLYPHBITS, aj) + row_bytes * size_t(rows), sizeof(GLYPHBITS));
  glyph->bits.assign((bytes + 3) / 4, 0);
  auto* gb = reinterpret_cast<GLYPHBITS*>(glyph->bits.data());
  gb->ptlOrigin = POINTL{left, top};
  gb->sizlBitmap = SIZEL{width, rows};
  if (bitmap) {
    for (LONG r = 0; r < rows; ++r) {
      const ptrdiff_t at = bitmap->pitch >= 0 ? ptrdiff_t(r) * bitmap->pitch : ptrdiff_t(rows - 1 - r) * -bitmap->pitch;
      std::memcpy(gb->aj + size_t(r) * row_bytes, bitmap->buffer + at, row_bytes);
    }
    glyph->bits_data.rclInk = RECTL{left, top, left + width, top + rows};
  }
  glyph->bits_data.gdf.pgb = gb;
  return glyph;
}

CachedGlyph* GlyphPath(FontObject& font, HGLYPH hg) {
  CachedGlyph* glyph = Entry(font, hg);
  if (!glyph || glyph->path) return glyph;
  FT_GlyphSlot slot = LoadTurned(font, hg, false, &glyph->path_data);
  if (!slot) return nullptr;
  auto path = std::make_unique<PathObject>();
  PathBuilder builder{path.get()};
  const FT_Outline_Funcs funcs{PathBuilder::MoveTo, PathBuilder::LineTo, PathBuilder::ConicTo, PathBuilder::CubicTo,
                               0, 0};
  if (FT_Outline_Decompose(&slot->outline, &funcs, &builder) != 0) return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  if (builder.open && !path->CloseFigure()) return nullptr;
  if (!path->Empty()) {
    const RECTFX b = path->Bounds();
    glyph->path_data.rclInk = RECTL{FXTOLFLOOR(b.xLeft), FXTOLFLOOR(b.yTop), FXTOLCEILING(b.xRight),
                                    FXTOLCEILING(b.yBottom)};
  }
  glyph->path = std::move(path);
  glyph->path_data.gdf.ppo = &glyph->path->obj;
  return glyph;
}

}  // namespace velwin::ddi
