// GetGlyphOutline: a glyph's metrics, its monochrome bitmap or its native
// (quadratic) outline, transformed by the caller's 2 x 2 matrix.
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/text/font_engine.h"
#include "gdi/gdi_state.h"
#include "velwin/last_error.h"

namespace {

using velwin::gdi::Font;

// FIXED pairs a signed whole part with an unsigned fraction that is added to it, so -0.5 is value
// -1, fract 0x8000. The halves are joined as unsigned and then read as signed: 0xFFFF8000 is
// -32768, or -0.5 in 16.16.
FT_Fixed Fixed(FIXED f) { return FT_Fixed(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract)); }
FIXED ToFixed(FT_Pos v26_6) {
  const int32_t v = int32_t(v26_6 * 1024);  // 26.6 to 16.16
  // The shift rounds down and the low half stays positive, the form Fixed reads back: -32 in 26.6
  // becomes -32768, stored as value -1, fract 0x8000.
  return FIXED{WORD(v & 0xFFFF), short(v >> 16)};
}
POINTFX ToPointFx(const FT_Vector& v) { return POINTFX{ToFixed(v.x), ToFixed(v.y)}; }

// The outline as polygon headers and curve records: a run of lines is one
// record, a run of quadratic curves whose joints are the midpoints of their
// control points is one spline record, as Windows writes them.
struct Native {
  std::vector<uint8_t> bytes;
  size_t polygon = 0;  // offset of the open polygon's header
  // Zero can stand for none because a polygon header always comes before the first record.
  size_t record = 0;   // offset of the last curve record, 0 when none
  // Both are in 26.6 units. lastControl has a meaning only while the last record is a spline,
  // which ConicTo checks first.
  FT_Vector current{}, lastControl{};
  bool open = false;

  // Worked out anew on each call, since growing the vector may move its bytes. Don't keep the
  // pointer across Start or Point.
  TTPOLYCURVE* Record() { return reinterpret_cast<TTPOLYCURVE*>(bytes.data() + record); }
  void Close() {
    if (!open) return;
    // The size counts the header and all its records, so it can be written only once the contour
    // has ended.
    reinterpret_cast<TTPOLYGONHEADER*>(bytes.data() + polygon)->cb = DWORD(bytes.size() - polygon);
    open = false;
  }
  // Appends to the end of the buffer, so the record being filled must be the last thing in it.
  // Start has to run first.
  void Point(const FT_Vector& v) {
    const POINTFX p = ToPointFx(v);
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&p), reinterpret_cast<const uint8_t*>(&p) + sizeof p);
    ++Record()->cpfx;
  }
  void Start(WORD type) {
    record = bytes.size();
    // Only the type and a zero count are written, not the point array declared in TTPOLYCURVE;
    // Point adds the points and raises the count.
    const WORD head[2] = {type, 0};
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(head), reinterpret_cast<const uint8_t*>(head) + 4);
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* n = static_cast<Native*>(user);
  // FreeType gives no signal at the end of a contour, so the next contour closes the one before
  // it. GlyphOutline closes the last.
  n->Close();
  n->polygon = n->bytes.size();
  TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, ToPointFx(*to)};
  n->bytes.insert(n->bytes.end(), reinterpret_cast<const uint8_t*>(&header),
                  reinterpret_cast<const uint8_t*>(&header) + sizeof header);
  // Without this the new contour's first segment could be added to a record of the previous
  // polygon.
  n->record = 0;
  n->current = *to;
  n->open = true;
  // Zero lets FT_Outline_Decompose go on; any other value would stop it and become its result.
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* n = static_cast<Native*>(user);
  if (!n->record || n->Record()->wType != TT_PRIM_LINE) n->Start(TT_PRIM_LINE);
  n->Point(*to);
  n->current = *to;
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* n = static_cast<Native*>(user);
  // A joint can be left out only if a reader gets it back exactly as a midpoint. Controls at x 0
  // and 64 with the joint at 32 qualify; 0 and 65 do not, as the half unit would be lost, hence
  // the remainder tests.
  const bool joins = n->record && n->Record()->wType == TT_PRIM_QSPLINE &&
                     (n->lastControl.x + control->x) / 2 == n->current.x &&
                     (n->lastControl.y + control->y) / 2 == n->current.y &&
                     (n->lastControl.x + control->x) % 2 == 0 && (n->lastControl.y + control->y) % 2 == 0;
  if (joins) {
    // The implied on-curve point is dropped: the last point becomes the
    // new control point.
    n->bytes.resize(n->bytes.size() - sizeof(POINTFX));
    // Keeps the count in step with the bytes removed. Two joined curves end up with 3 points: 2,
    // less 1, plus 2.
    --n->Record()->cpfx;
  } else {
    n->Start(TT_PRIM_QSPLINE);
  }
  n->Point(*control);
  n->Point(*to);
  n->lastControl = *control;
  n->current = *to;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* n = static_cast<Native*>(user);
  // Each cubic gets a record of its own with three points, so a conic after it starts a new spline
  // record.
  n->Start(TT_PRIM_CSPLINE);
  n->Point(*c1);
  n->Point(*c2);
  n->Point(*to);
  n->current = *to;
  return 0;
}

DWORD Finish(const std::vector<uint8_t>& data, DWORD cjBuffer, void* pvBuffer) {
  // A null buffer or a zero size asks for the size needed; a buffer that is too small fails below
  // without a partial copy.
  if (!pvBuffer || cjBuffer == 0) return DWORD(data.size());
  if (cjBuffer < data.size()) return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, DWORD(GDI_ERROR));
  if (!data.empty()) std::memcpy(pvBuffer, data.data(), data.size());
  return DWORD(data.size());
}

DWORD GlyphOutline(HDC hdc, UINT uChar, UINT format, GLYPHMETRICS* lpgm, DWORD cjBuffer, void* pvBuffer,
                   const MAT2* lpmat2, bool ansi) {
  const UINT kind = format & ~UINT(GGO_GLYPH_INDEX | GGO_UNHINTED);
  if (!lpmat2 || !lpgm || (kind != GGO_METRICS && kind != GGO_BITMAP && kind != GGO_NATIVE))
    return velwin::Fail(ERROR_INVALID_PARAMETER, DWORD(GDI_ERROR));
  auto& state = velwin::gdi::Gdi();
  // Held to the end, because the outline is transformed and rendered in place in the face's one
  // glyph slot.
  std::lock_guard<std::mutex> guard(state.lock);
  Font* font = velwin::gdi::FindDc(state, hdc) ? velwin::gdi::SelectedFont(state, hdc) : nullptr;
  if (!font) return velwin::Fail(ERROR_INVALID_HANDLE, DWORD(GDI_ERROR));
  FT_UInt index = uChar;
  if (!(format & GGO_GLYPH_INDEX)) {
    index = velwin::gdi::GlyphIndex(*font, ansi ? velwin::gdi::CharacterFromA(*font, uChar) : uChar);
  }
  // The advance first: measuring it may load the glyph into the slot.
  const double advance = velwin::gdi::Advance(*font, index);
  const bool hinted = !(format & GGO_UNHINTED);
  if (!velwin::gdi::LoadOutline(*font, index, hinted)) return velwin::Fail(ERROR_INVALID_PARAMETER, DWORD(GDI_ERROR));
  FT_GlyphSlot slot = font->face->glyph;
  // FT_Matrix lists xx, xy, yx, yy, and GDI's x' is eM11 * x + eM21 * y, so eM21 comes second and
  // eM12 third.
  const FT_Matrix matrix{Fixed(lpmat2->eM11), Fixed(lpmat2->eM21), Fixed(lpmat2->eM12), Fixed(lpmat2->eM22)};
  FT_Outline_Transform(&slot->outline, &matrix);
  // The advance, turned by the matrix.
  lpgm->gmCellIncX = short(std::lround(advance * matrix.xx / 65536.0));
  // With xx 0 and yx 65536, a quarter turn, an advance of 10 gives increments 0 and 10.
  lpgm->gmCellIncY = short(std::lround(advance * matrix.yx / 65536.0));

  if (slot->outline.n_points == 0) {
    // A blank glyph: a one-pixel black box and no data, as Windows answers.
    lpgm->gmBlackBoxX = lpgm->gmBlackBoxY = 1;
    lpgm->gmptGlyphOrigin = POINT{0, 0};
    return 0;
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // Minimums round down and maximums round up to whole pixels: xMin -10 and xMax 70 give left -1,
  // right 2 and a width of 3. The control box also spans off-curve points, so it may be larger
  // than the ink.
  const LONG left = LONG(box.xMin >> 6), bottom = LONG(box.yMin >> 6);
  const LONG right = LONG((box.xMax + 63) >> 6), top = LONG((box.yMax + 63) >> 6);
  lpgm->gmBlackBoxX = UINT(std::max<LONG>(1, right - left));
  lpgm->gmBlackBoxY = UINT(std::max<LONG>(1, top - bottom));
  lpgm->gmptGlyphOrigin = POINT{left, top};

  if (kind == GGO_METRICS) return 0;
  if (kind == GGO_NATIVE) {
    Native native;
    // The zero shift and delta leave the coordinates in 26.6, as ToFixed expects.
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &native) != 0)
      return velwin::Fail(ERROR_INVALID_PARAMETER, DWORD(GDI_ERROR));
    native.Close();
    return Finish(native.bytes, cjBuffer, pvBuffer);
  }
  // The bitmap: rows of whole 32-bit words, top row first.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return velwin::Fail(ERROR_INVALID_PARAMETER, DWORD(GDI_ERROR));
  const FT_Bitmap& bitmap = slot->bitmap;
  const UINT width = std::max(1u, bitmap.width), rows = std::max(1u, bitmap.rows);
  // The rendered bitmap replaces the box computed above, so the metrics describe exactly the rows
  // returned.
  lpgm->gmBlackBoxX = width;
  lpgm->gmBlackBoxY = rows;
  lpgm->gmptGlyphOrigin = POINT{slot->bitmap_left, slot->bitmap_top};
  // A width of 32 takes 4 bytes and 33 takes 8.
  const size_t stride = (width + 31) / 32 * 4;
  std::vector<uint8_t> data(stride * rows, 0);
  for (unsigned r = 0; r < bitmap.rows; ++r) {
    // A negative pitch means the bottom row is stored first, so row 0 is then read from the end of
    // the buffer.
    const uint8_t* row = bitmap.buffer + (bitmap.pitch >= 0 ? ptrdiff_t(r) * bitmap.pitch
                                                             : ptrdiff_t(bitmap.rows - 1 - r) * -bitmap.pitch);
    std::memcpy(data.data() + r * stride, row, (bitmap.width + 7) / 8);
  }
  return Finish(data, cjBuffer, pvBuffer);
}

}  // namespace

DWORD WINAPI GetGlyphOutlineW(HDC hdc, UINT uChar, UINT fuFormat, GLYPHMETRICS* lpgm, DWORD cjBuffer, void* pvBuffer,
                              const MAT2* lpmat2) {
  return GlyphOutline(hdc, uChar, fuFormat, lpgm, cjBuffer, pvBuffer, lpmat2, false);
}

DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, GLYPHMETRICS* lpgm, DWORD cjBuffer, void* pvBuffer,
                              const MAT2* lpmat2) {
  // The ANSI flag matters only when uChar is a character; with GGO_GLYPH_INDEX it is used as the
  // index unchanged.
  return GlyphOutline(hdc, uChar, fuFormat, lpgm, cjBuffer, pvBuffer, lpmat2, true);
}
