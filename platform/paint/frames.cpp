// Rectangles, edges, focus rectangles, frame controls and stock objects.
#include "paint/canvas.h"
#include "paint/pixels.h"

#include <cmath>
#include <iterator>

#include "velwin/gdi_path.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"

namespace velwin::paint {
namespace {

// The caller holds the GDI lock. The first request for a key stores the object under a new handle;
// later requests return that same handle and discard the object passed in.
HGDIOBJ StockLocked(gdi::State& state, int key, gdi::Object object) {
  auto it = state.stock.find(key);
  if (it != state.stock.end()) return it->second;
  object.stock = true;
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  state.objects.emplace(handle, std::move(object));
  state.stock.emplace(key, handle);
  return handle;
}

// The style parameter lets the hollow stock brush be built the same way, with BS_NULL and a colour
// that does not matter.
gdi::Object SolidBrush(COLORREF colour, UINT style = BS_SOLID) {
  gdi::Object o(gdi::Object::kBrush);
  o.brush.style = style;
  o.brush.color = colour;
  return o;
}

gdi::Object SolidPen(COLORREF colour, DWORD style = PS_SOLID) {
  gdi::Object o(gdi::Object::kPen);
  o.pen.style = style;
  o.pen.color = colour;
  return o;
}

uint32_t Sys(int index) { return Px(GetSysColor(index)); }

// One ring of an edge: top and left in one colour, bottom and right in another.
void Ring(Canvas& c, RECT& r, UINT flags, uint32_t top_left, uint32_t bottom_right) {
  // The order of the fills decides the shared corners: right and bottom come last, so the
  // top-right and bottom-left pixels take the bottom_right colour.
  if (flags & BF_LEFT) c.Fill(RECT{r.left, r.top, r.left + 1, r.bottom}, top_left);
  if (flags & BF_TOP) c.Fill(RECT{r.left, r.top, r.right, r.top + 1}, top_left);
  if (flags & BF_RIGHT) c.Fill(RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  if (flags & BF_BOTTOM) c.Fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  // Only sides that were drawn move inwards, and only after all four fills, so a second call with
  // the same r draws the next ring directly inside this one.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// Draws the outer ring, then the inner one, on a copy of the rectangle that shrinks as it goes.
// The caller's rectangle changes only with BF_ADJUST. BF_MONO takes precedence over BF_FLAT, and
// both take precedence over the shaded colours.
void Edge(Canvas& c, RECT* rect, UINT edge, UINT flags) {
  RECT r = *rect;
  if (flags & BF_MONO) {
    if (edge & (BDR_OUTER | BDR_INNER)) Ring(c, r, flags, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
  } else if (flags & BF_FLAT) {
    if (edge & (BDR_OUTER | BDR_INNER)) Ring(c, r, flags, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
    // A flat edge with both an outer and an inner part gets a second ring in the face colour, so
    // it takes up two pixels a side like a shaded one.
    if ((edge & BDR_OUTER) && (edge & BDR_INNER)) Ring(c, r, flags, Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE));
  } else {
    // BF_SOFT swaps the top-left colours of the outer and the inner ring and leaves the
    // bottom-right ones alone. If raised and sunken bits are both set for a ring, raised wins.
    if (edge & BDR_RAISEDOUTER)
      Ring(c, r, flags, Sys((flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
      Ring(c, r, flags, Sys((flags & BF_SOFT) ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    if (edge & BDR_RAISEDINNER)
      Ring(c, r, flags, Sys((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
    else if (edge & BDR_SUNKENINNER)
      Ring(c, r, flags, Sys((flags & BF_SOFT) ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
  }
  // By now r excludes the rings, so the fill cannot paint over them.
  if (flags & BF_MIDDLE) c.Fill(r, Sys(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
}

// The tick of a check box, seven pixels wide, centred in the box.
void Tick(Canvas& c, const RECT& box, uint32_t px) {
  // In an 11-pixel box at 0 the offset is (11 - 7) / 2 = 2, so the tick covers columns 2 to 8.
  const int x = box.left + (box.right - box.left - 7) / 2, y = box.top + (box.bottom - box.top - 7) / 2;
  // The stroke goes down for three columns and then climbs for four. Each column is three pixels
  // tall, so the lowest one ends at 4 + 3 = 7 and the tick is as high as it is wide.
  static constexpr int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};  // the top of each column
  for (int i = 0; i < 7; ++i) c.Fill(RECT{x + i, y + kDrop[i], x + i + 1, y + kDrop[i] + 3}, px);
}

// A disc inside the rectangle, made of horizontal runs of a circle.
void Disc(Canvas& c, const RECT& r, uint32_t px) {
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double radius = std::min(r.right - r.left, r.bottom - r.top) / 2.0;
  for (int y = r.top; y < r.bottom; ++y) {
    // Measured from the middle of the pixel row, which keeps the upper and lower halves alike.
    const double dy = y + 0.5 - cy;
    // Rows beyond the circle occur when the rectangle is taller than it is wide; skipping them
    // also keeps the square root's argument from going negative.
    if (dy * dy > radius * radius) continue;
    const double half = std::sqrt(radius * radius - dy * dy);
    // In a 4 by 4 square at 0 the top row has half = 1.32 and fills columns 1 and 2; the next has
    // half = 1.94 and fills 0 to 3.
    c.Fill(RECT{int(std::lround(cx - half)), y, int(std::lround(cx + half)), y + 1}, px);
  }
}

}  // namespace
}  // namespace velwin::paint

using namespace velwin;
using namespace velwin::paint;

int WINAPI SetBkMode(HDC hdc, int mode) {
  // Neither valid mode is 0, so a return of 0 can only mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return Fail(ERROR_INVALID_PARAMETER, 0);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, 0);
  const int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

int WINAPI GetBkMode(HDC hdc) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  return dc ? dc->bkMode : Fail(ERROR_INVALID_HANDLE, 0);
}

HGDIOBJ WINAPI GetStockObject(int i) {
  auto& state = gdi::Gdi();
  // Held over both lookup and creation, so two threads asking for the same object cannot each make
  // one.
  std::lock_guard lock(state.lock);
  switch (i) {
    case WHITE_BRUSH: return StockLocked(state, i, SolidBrush(RGB(255, 255, 255)));
    case LTGRAY_BRUSH: return StockLocked(state, i, SolidBrush(RGB(192, 192, 192)));
    case GRAY_BRUSH: return StockLocked(state, i, SolidBrush(RGB(128, 128, 128)));
    case DKGRAY_BRUSH: return StockLocked(state, i, SolidBrush(RGB(64, 64, 64)));
    case BLACK_BRUSH: return StockLocked(state, i, SolidBrush(RGB(0, 0, 0)));
    case NULL_BRUSH: return StockLocked(state, i, SolidBrush(0, BS_NULL));
    case WHITE_PEN: return StockLocked(state, i, SolidPen(RGB(255, 255, 255)));
    case BLACK_PEN: return StockLocked(state, i, SolidPen(RGB(0, 0, 0)));
    case NULL_PEN: return StockLocked(state, i, SolidPen(0, PS_NULL));
    case DC_BRUSH: return StockLocked(state, i, SolidBrush(RGB(255, 255, 255)));  // coloured by SetDCBrushColor
    case DEFAULT_PALETTE: return gdi::DefaultPaletteLocked(state);
    case DEFAULT_GUI_FONT: {
      gdi::Object font(gdi::Object::kFont);
      // A negative height asks for the character height in pixels, not the height of the whole
      // cell.
      font.logfont.lfHeight = -11;
      font.logfont.lfWeight = FW_NORMAL;
      font.logfont.lfCharSet = DEFAULT_CHARSET;
      const char16_t face[] = u"MS Shell Dlg";
      // std::end takes in the terminating null, so 13 characters are copied.
      std::copy(std::begin(face), std::end(face), font.logfont.lfFaceName);
      return StockLocked(state, i, font);
    }
    default:
      return nullptr;
  }
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex > COLOR_MENUBAR) return nullptr;
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  // Offset by 100 so that a colour index cannot meet a stock object's index in the shared map:
  // colour 0 is kept under 100, while WHITE_BRUSH is 0 itself.
  return static_cast<HBRUSH>(StockLocked(state, 100 + nIndex, SolidBrush(GetSysColor(nIndex))));
}

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return Fail(ERROR_INVALID_PARAMETER, 0);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Pixels p;
  if (!PixelsOfLocked(state, hDC, &p)) return 0;
  // A pattern brush tiles its bitmap from the context's origin.
  gdi::Object* brush = gdi::FindObject(state, hbr);
  // Patterns are handled first because BrushColorLocked refuses a brush that is not solid. A
  // system colour plus one is not an object of its own and goes on to that call.
  if (brush && brush->kind == gdi::Object::kBrush && brush->brush.style == BS_PATTERN) {
    Pixels tile;
    // Borrows the bitmap inside the brush without a copy; it stays valid because the lock is held
    // until return.
    tile.dib = &brush->brush.pattern;
    const int w = tile.dib->header.biWidth, h = tile.dib->Rows();
    // Also keeps the remainders below from dividing by zero.
    if (w <= 0 || h <= 0) return Fail(ERROR_INVALID_HANDLE, 0);
    for (int y = lprc->top; y < lprc->bottom; ++y)
      for (int x = lprc->left; x < lprc->right; ++x) {
        // The doubled remainder handles coordinates left of or above the origin: x = -1 with w = 8
        // gives -1, then 7, so the tiling runs on without a seam.
        uint32_t px = 0;
        if (tile.Read(((x % w) + w) % w, ((y % h) + h) % h, &px)) p.Write(x, y, px);
      }
    return 1;
  }
  COLORREF colour = 0;
  bool hollow = false;
  if (!BrushColorLocked(state, hbr, &colour, &hollow)) return Fail(ERROR_INVALID_HANDLE, 0);
  // A hollow brush paints nothing, yet the call succeeds.
  if (hollow) return 1;
  if (p.window) {
    p.canvas.Fill(*lprc, Px(colour));
    return 1;
  }
  for (int y = lprc->top; y < lprc->bottom; ++y)
    for (int x = lprc->left; x < lprc->right; ++x) p.Write(x, y, Px(colour));
  return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return Fail(ERROR_INVALID_PARAMETER, 0);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hDC, &c)) return 0;
  COLORREF colour = 0;
  bool hollow = false;
  if (!BrushColorLocked(state, hbr, &colour, &hollow)) return Fail(ERROR_INVALID_HANDLE, 0);
  // An empty rectangle must stop here, because Ring would still paint a one-pixel strip for it.
  if (hollow || IsRectEmpty(lprc)) return 1;
  // Ring shrinks the rectangle it is given, and the caller's is const.
  RECT r = *lprc;
  Ring(c, r, BF_RECT, Px(colour), Px(colour));
  return 1;
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hDC, &c)) return FALSE;
  // Flips all 24 colour bits, so inverting the same rectangle again restores it.
  c.Xor(*lprc, 0xFFFFFF);
  return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  if (!qrc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hdc, &c)) return FALSE;
  Edge(c, qrc, edge, grfFlags);
  return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hDC, &c)) return FALSE;
  const RECT& r = *lprc;
  if (IsRectEmpty(&r)) return TRUE;
  // Every other pixel of the border, inverted: the same call takes it away.
  auto on_border = [&](int x, int y) {
    return x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
  };
  c.Each(r, [&](uint32_t& p, int x, int y) {
    // Parity of x + y makes the dots alternate along all four sides. Visiting each pixel once
    // matters at the corners, which lie on two sides and would be flipped back by a side-by-side
    // drawing.
    if (on_border(x, y) && ((x + y) & 1) == 0) p ^= 0xFFFFFF;
  });
  return TRUE;
}

BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  if (!lprc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (uType != DFC_BUTTON) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Canvas c;
  if (!CanvasOfLocked(state, hdc, &c)) return FALSE;
  const bool inactive = (uState & DFCS_INACTIVE) != 0;
  const bool pushed = (uState & DFCS_PUSHED) != 0;
  // The low byte is the kind and the flags lie above it. DFCS_BUTTONCHECK is 0, so kinds have to
  // be compared as values and cannot be tested as bits.
  const UINT kind = uState & 0x00FF;
  if (kind == DFCS_BUTTONPUSH) {
    RECT r = *lprc;
    // Without BF_ADJUST r keeps its size; BF_FLAT, when added, overrides the soft colours inside
    // Edge.
    Edge(c, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT | ((uState & DFCS_FLAT) ? BF_FLAT : 0u));
    return TRUE;
  }
  // Check boxes and radio buttons: a square (or circle) of the menu-check
  // size, centred in the rectangle.
  const int size = std::min<int>({GetSystemMetrics(SM_CXMENUCHECK) - 2, int(lprc->right - lprc->left), int(lprc->bottom - lprc->top)});
  const int x = lprc->left + (lprc->right - lprc->left - size) / 2, y = lprc->top + (lprc->bottom - lprc->top - size) / 2;
  RECT box{x, y, x + size, y + size};
  const uint32_t inside = Sys((inactive || pushed) ? COLOR_BTNFACE : COLOR_WINDOW);
  const uint32_t mark = Sys(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  if (kind == DFCS_BUTTONRADIO) {
    // The second disc, one pixel smaller on each side, covers all but a thin ring of the first.
    Disc(c, box, Sys(COLOR_BTNSHADOW));
    RECT in = box;
    InflateRect(&in, -1, -1);
    Disc(c, in, inside);
    if (uState & DFCS_CHECKED) {
      RECT dot = box;
      // For a size of 13 this takes 13 / 2 - 2 = 4 from each side and leaves a dot of 5.
      InflateRect(&dot, -(size / 2 - 2), -(size / 2 - 2));
      Disc(c, dot, mark);
    }
    return TRUE;
  }
  if (kind == DFCS_BUTTONCHECK) {
    // BF_ADJUST moves the box inside the two rings, so 13 pixels become 9. The fill then spares
    // the edge, and the 7-pixel tick is left a margin of one.
    Edge(c, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((uState & DFCS_FLAT) ? BF_FLAT : 0u));
    c.Fill(box, inside);
    if (uState & DFCS_CHECKED) Tick(c, box, mark);
    return TRUE;
  }
  return Fail(ERROR_NOT_SUPPORTED, FALSE);
}
