// Strings for drivers: glyph positions from the text layer's advances (or
// the caller's), the string's flags and background box, and enumeration in
// batches that never run past the string.
#include "ddi/text/strobj.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "ddi/text/device_faces.h"
#include "ddi/text/font_state.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// Device coordinates from sums of caller advances: clamped, never wrapped.
LONG ToLong(double v) {
  // Converting a double outside the range of LONG is undefined in C++, so the value is clamped
  // before the cast.
  return static_cast<LONG>(std::clamp(v, double(std::numeric_limits<LONG>::min()),
                                      double(std::numeric_limits<LONG>::max())));
}
LONG RoundToLong(double v) { return ToLong(std::round(v)); }

// Points the glyph's position at its bits or outline, made on first use.
bool Define(StringObject& so, size_t i) {
  // With FO_HGLYPHS the driver gets only the handle, so there is nothing to make. Call this with
  // EngineFontLock held, as both callers do.
  if (so.glyph_mode == FO_HGLYPHS || so.defined[i]) return true;
  GLYPHPOS& gp = so.positions[i];
  CachedGlyph* glyph = so.glyph_mode == FO_GLYPHBITS ? GlyphBits(*so.font, gp.hg) : GlyphPath(*so.font, gp.hg);
  if (!glyph) return false;
  // The definition is copied into the string and pgdf points at the copy, so defs must not be
  // resized once a glyph is defined.
  so.defs[i] = so.glyph_mode == FO_GLYPHBITS ? glyph->bits_data.gdf : glyph->path_data.gdf;
  gp.pgdf = &so.defs[i];
  so.defined[i] = true;
  return true;
}

// The escapement's axis: the flags a driver may use to skip coordinates.
FLONG DirectionFlags(LONG escapement) {
  // The remainder keeps the sign in C++, so 3600 is added and the remainder taken again: -900
  // becomes 2700, text running down the page. 900 runs up it and is therefore reversed.
  switch (((escapement % 3600) + 3600) % 3600) {
    case 0: return SO_HORIZONTAL;
    case 1800: return SO_HORIZONTAL | SO_REVERSED;
    case 2700: return SO_VERTICAL;
    case 900: return SO_VERTICAL | SO_REVERSED;
    default: return 0;
  }
}

// A device font's handles and advances: the driver's glyph set and widths.
bool DeviceGlyphs(const TextRequest& request, FontObject& font, std::vector<GLYPHPOS>& positions,
                  std::vector<LONG>& advances) {
  const size_t n = positions.size();
  std::vector<HGLYPH> handles(n);
  for (size_t i = 0; i < n; ++i) {
    HGLYPH hg = request.glyph_indices ? HGLYPH(request.text[i]) : 0;
    if (!request.glyph_indices) font.device->Glyph(request.text[i], &hg);
    handles[i] = positions[i].hg = hg;
  }
  // The caller's advances make the driver's widths unnecessary. CreateTextObjects has already
  // refused a dx shorter than the text, so n entries can be read.
  if (!request.dx.empty()) {
    std::copy_n(request.dx.begin(), n, advances.begin());
    return true;
  }
  // An empty string succeeds even when the driver has no width function.
  if (n == 0) return true;
  auto device = FindDevice(request.hdev);
  auto query = device ? reinterpret_cast<PFN_DrvQueryAdvanceWidths>(device->Function(INDEX_DrvQueryAdvanceWidths))
                      : nullptr;
  std::vector<USHORT> widths(n);
  // The engine has no widths of its own for a printer's font.
  if (!query || query(device->dhpdev, &font.obj, QAW_GETWIDTHS, handles.data(), widths.data(), ULONG(n)) != TRUE)
    return Fail(ERROR_NOT_SUPPORTED, false);
  // Adding 8 rounds to the nearest pixel: 100 is 6.25 and gives 6, 104 is 6.5 and gives 7.
  for (size_t i = 0; i < n; ++i) advances[i] = LONG((widths[i] + 8) >> 4);  // 12.4 fixed point
  return true;
}

}  // namespace

StringObject::~StringObject() = default;

StringObject* StringFromObj(STROBJ* pstro) {
  return LiveRecord::Find<StringObject>(pstro, kStringMagic);
}

std::unique_ptr<StringObject> CreateTextObjects(const TextRequest& request) {
  const size_t n = request.text.size();
  if ((request.glyph_mode != FO_GLYPHBITS && request.glyph_mode != FO_PATHOBJ && request.glyph_mode != FO_HGLYPHS) ||
      n > kMaxStringGlyphs || (!request.dx.empty() && request.dx.size() < n))
    return Fail(ERROR_INVALID_PARAMETER, nullptr);
  // Declared before the lock is taken: the last reference to a font is
  // dropped without the lock held.
  std::shared_ptr<FontObject> font = RealizeFont({request.hdev, request.logfont, request.resolution, request.device});
  if (!font) return nullptr;
  auto so = std::make_unique<StringObject>();
  so->font = font;
  so->text.assign(request.text);
  // A device font has no bits or outlines from the engine, so it falls back to handles whatever
  // mode was asked for.
  so->glyph_mode = font->device ? FO_HGLYPHS : request.glyph_mode;
  // A batch of 0 would make STROBJ_bEnum return TRUE for ever without moving its cursor.
  so->batch = std::max<ULONG>(1, request.batch);
  so->positions.resize(n);
  so->defs.resize(n);
  so->defined.assign(n, false);

  std::vector<LONG> advances(n);
  // The driver is asked without the engine's lock.
  if (font->device && !DeviceGlyphs(request, *font, so->positions, advances)) return nullptr;
  std::lock_guard<std::mutex> guard(EngineFontLock());
  if (!font->device) {
    gdi::Font& f = *font->font;
    for (size_t i = 0; i < n; ++i) {
      const HGLYPH hg = request.glyph_indices ? HGLYPH(request.text[i]) : gdi::GlyphIndex(f, request.text[i]);
      so->positions[i].hg = hg;
      advances[i] = request.dx.empty() ? gdi::Advance(f, hg) : request.dx[i];
    }
  }
  // Summed as a double, so large caller advances cannot overflow a LONG.
  double total = 0;
  for (LONG a : advances) total += a;

  // Along the baseline (dir) and across it towards the descent (down).
  const double c = font->cos_escapement, s = font->sin_escapement;
  // Device y grows downwards, hence the minus sign. At 900 the baseline runs along (0, -1), up the
  // page, and the descent lies along (1, 0), to the right.
  const double dir_x = c, dir_y = -s, down_x = s, down_y = c;
  const double ascent = font->Ascent(), descent = font->Descent();
  double across = 0, along = 0;
  const UINT align = request.align;
  // TA_BASELINE contains the bit of TA_BOTTOM, so it is compared whole and first; TA_CENTER and
  // TA_RIGHT below overlap in the same way.
  if ((align & TA_BASELINE) == TA_BASELINE) across = 0;
  else if (align & TA_BOTTOM) across = -descent;
  else across = ascent;
  if ((align & TA_CENTER) == TA_CENTER) along = -total / 2;
  else if (align & TA_RIGHT) along = -total;
  const double base_x = request.origin.x + along * dir_x + across * down_x;
  const double base_y = request.origin.y + along * dir_y + across * down_y;

  double at = 0;
  for (size_t i = 0; i < n; ++i) {
    // Each position is rounded from the unrounded sum, so errors do not add up. At 45 degrees with
    // advances of 10 the eleventh glyph is 70.7 along x and lands on 71; adding a rounded 7 each
    // time would give 70.
    so->positions[i].ptl = POINTL{RoundToLong(base_x + at * dir_x), RoundToLong(base_y + at * dir_y)};
    at += advances[i];
  }
  so->end = POINTL{RoundToLong(request.origin.x + total * dir_x), RoundToLong(request.origin.y + total * dir_y)};

  // The cells' box: every corner of the turned rectangle.
  double left = base_x, right = base_x, top = base_y, bottom = base_y;
  // The total can be negative with the caller's advances, so the box is found by minimum and
  // maximum and not by assuming an order of corners.
  for (double a : {0.0, total}) {
    for (double b : {-ascent, descent}) {
      const double x = base_x + a * dir_x + b * down_x, y = base_y + a * dir_y + b * down_y;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  STROBJ& obj = so->obj;
  // The small slack absorbs floating-point noise: a right edge of 100.0000000001 stays 100 and
  // does not grow to 101.
  obj.rclBkGround = RECTL{ToLong(std::floor(left + 1e-9)), ToLong(std::floor(top + 1e-9)),
                          ToLong(std::ceil(right - 1e-9)), ToLong(std::ceil(bottom - 1e-9))};
  obj.cGlyphs = ULONG(n);
  obj.flAccel = DirectionFlags(request.logfont.lfEscapement) | (request.dx.empty() ? SO_FLAG_DEFAULT_PLACEMENT : 0) |
                (request.glyph_indices ? SO_GLYPHINDEX_TEXTOUT : 0);
  // Being fixed pitch is not enough for ulCharInc, as this string's advances may still differ. The
  // test for n > 0 also guards the reads of advances[0].
  const bool even = n > 0 && std::all_of(advances.begin(), advances.end(), [&](LONG a) { return a == advances[0]; });
  const bool fixed = font->device ? (font->device->Ifi().jWinPitchAndFamily & 3) == FIXED_PITCH
                                  : FT_IS_FIXED_WIDTH(font->font->face);
  if (fixed && request.dx.empty() && (obj.flAccel & (SO_HORIZONTAL | SO_VERTICAL)) && even &&
      advances[0] > 0)
    obj.ulCharInc = ULONG(advances[0]);
  obj.pwszOrg = so->text.data();
  // A string that fits one batch is defined now and handed over whole through pgp. A longer one is
  // left to STROBJ_bEnum, which defines each batch as it is reached.
  if (n > 0 && n <= so->batch) {
    for (size_t i = 0; i < n; ++i)
      if (!Define(*so, i)) return nullptr;
    obj.pgp = so->positions.data();
  }
  return so;
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

VOID APIENTRY STROBJ_vEnumStart(STROBJ* pstro) {
  if (StringObject* so = StringFromObj(pstro)) so->cursor = 0;
}

BOOL APIENTRY STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) {
  StringObject* so = StringFromObj(pstro);
  if (!so || !pc || !ppgpos) return Fail(ERROR_INVALID_PARAMETER, static_cast<BOOL>(DDI_ERROR));
  const size_t n = so->positions.size();
  // Once the string is used up, first equals n, and the call gives a count of 0 and a null
  // pointer.
  const size_t first = std::min(so->cursor, n);
  const size_t count = std::min<size_t>(so->batch, n - first);
  {
    std::lock_guard<std::mutex> guard(EngineFontLock());
    for (size_t i = first; i < first + count; ++i)
      if (!Define(*so, i)) return static_cast<BOOL>(DDI_ERROR);
  }
  *pc = ULONG(count);
  *ppgpos = count ? &so->positions[first] : nullptr;
  // The cursor moves only after the whole batch is defined, so a failed call leaves it in place.
  // Five glyphs in batches of 2 come as 2, 2 and 1, the last together with FALSE, so a driver must
  // draw the batch before it looks at the result.
  so->cursor = first + count;
  return so->cursor < n ? TRUE : FALSE;
}
