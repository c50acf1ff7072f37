// Pens, brushes and rectangular regions as GDI objects.
#include <algorithm>

#include "gdi/gdi_state.h"
#include "velwin/last_error.h"

namespace velwin::gdi {
namespace {

// Dashes a user style may have, as GDI allows.
constexpr DWORD kMaxDashes = 16;
// Widest pen in pixels.
constexpr DWORD kMaxPenWidth = 0x8000;

// Takes the state lock itself, so no caller may hold it; std::mutex cannot be locked twice by one
// thread.
HGDIOBJ Add(Object object) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  state.objects.emplace(handle, std::move(object));
  return handle;
}

HPEN AddPen(PenData pen) {
  Object object(Object::kPen);
  object.pen = std::move(pen);
  return static_cast<HPEN>(Add(std::move(object)));
}

HBRUSH AddBrush(BrushData brush) {
  Object object(Object::kBrush);
  object.brush = std::move(brush);
  return static_cast<HBRUSH>(Add(std::move(object)));
}

}  // namespace
}  // namespace velwin::gdi

using velwin::Fail;
using velwin::gdi::BrushData;
using velwin::gdi::PenData;

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  const int style = iStyle & PS_STYLE_MASK;
  // Comparing iStyle with its masked form refuses any type, end cap or join bits, and user dashes
  // need the array that only ExtCreatePen takes. When a wide pen is turned solid, styles above
  // PS_DASHDOTDOT are left alone: PS_DASH at width 5 becomes PS_SOLID, while PS_NULL stays
  // PS_NULL.
  if (iStyle != style || style == PS_USERSTYLE || style == PS_ALTERNATE || cWidth < 0 ||
      static_cast<DWORD>(cWidth) > velwin::gdi::kMaxPenWidth)
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HPEN>(nullptr));
  // A wide pen draws only solid lines, as GDI's do.
  PenData pen{static_cast<DWORD>(cWidth > 1 && style <= PS_DASHDOTDOT ? PS_SOLID : style),
              static_cast<DWORD>(cWidth), color & 0x00FFFFFF, {}};
  return velwin::gdi::AddPen(std::move(pen));
}

HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle) {
  const DWORD style = iPenStyle & PS_STYLE_MASK;
  const DWORD type = iPenStyle & PS_TYPE_MASK;
  const DWORD cap = iPenStyle & PS_ENDCAP_MASK, join = iPenStyle & PS_JOIN_MASK;
  // Bits outside the four masks are refused, as are values within a mask beyond the known types,
  // caps and joins.
  const bool known = (iPenStyle & ~(PS_STYLE_MASK | PS_TYPE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK)) == 0 &&
                     (type == PS_COSMETIC || type == PS_GEOMETRIC) && cap <= PS_ENDCAP_FLAT &&
                     join <= PS_JOIN_MITER && style != PS_INSIDEFRAME;
  if (!known || !plbrush || plbrush->lbStyle != BS_SOLID || cWidth > velwin::gdi::kMaxPenWidth)
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HPEN>(nullptr));
  // Cosmetic pens are one pixel wide; only geometric ones have user dashes.
  if (type == PS_COSMETIC && (cWidth != 1 || style == PS_USERSTYLE))
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HPEN>(nullptr));
  // The whole style word is kept, type, cap and join included, whereas CreatePen stores the line
  // style alone. The mask drops the top byte of the colour.
  PenData pen{iPenStyle, cWidth, plbrush->lbColor & 0x00FFFFFF, {}};
  if (style == PS_USERSTYLE) {
    // The null test must come before the scan of the array. Dashes of {0, 0} are refused because
    // the pattern would have no length; {3, 0} passes.
    if (cStyle == 0 || cStyle > velwin::gdi::kMaxDashes || !pstyle ||
        std::all_of(pstyle, pstyle + cStyle, [](DWORD d) { return d == 0; }))
      return Fail(ERROR_INVALID_PARAMETER, static_cast<HPEN>(nullptr));
    pen.dashes.assign(pstyle, pstyle + cStyle);
  } else if (cStyle || pstyle) {
    // Dashes given with any other style are an error, not ignored.
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HPEN>(nullptr));
  }
  return velwin::gdi::AddPen(std::move(pen));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return velwin::gdi::AddBrush(BrushData{BS_SOLID, color & 0x00FFFFFF, 0, {}});
}

HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return Fail(ERROR_INVALID_PARAMETER, static_cast<HBRUSH>(nullptr));
  return velwin::gdi::AddBrush(BrushData{BS_HATCHED, color & 0x00FFFFFF, static_cast<ULONG>(iHatch), {}});
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
  BrushData brush{BS_PATTERN, 0, 0, {}};
  {
    // This inner block ends the lock before AddBrush, which takes it again through Add; holding it
    // across that call would lock the mutex twice.
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    velwin::gdi::Object* bitmap = velwin::gdi::FindObject(state, hbm);
    if (!bitmap || bitmap->kind != velwin::gdi::Object::kBitmap)
      return Fail(ERROR_INVALID_HANDLE, static_cast<HBRUSH>(nullptr));
    // The brush takes the picture's data and keeps no handle, and the bitmap's selected count is
    // untouched, so the bitmap can be deleted while the brush lives on.
    brush.pattern = bitmap->dib;
  }
  return velwin::gdi::AddBrush(std::move(brush));
}

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
  velwin::gdi::Object region(velwin::gdi::Object::kRegion);
  // The region is stored like a pen or brush, but SelectObject refuses its kind.
  region.region = velwin::ddi::Region(RECTL{x1, y1, x2, y2});
  return static_cast<HRGN>(velwin::gdi::Add(std::move(region)));
}
