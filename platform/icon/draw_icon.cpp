// Drawing icons on window contexts and on memory contexts' bitmaps.
#include <mutex>

#include "icon/icon_table.h"
#include "paint/canvas.h"
#include "velwin/icon.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"

namespace velwin::icon {
namespace {

// One pixel of the destination as the flags say (0x00RRGGBB in and out).
uint32_t Compose(uint32_t dst, uint32_t src, bool show_through, bool alpha, UINT flags) {
  const uint32_t rgb = src & 0xFFFFFFu;
  if (alpha) {
    if (!(flags & DI_IMAGE)) return dst;  // an alpha picture's mask is its alpha
    // The image asked for without its mask is copied unblended.
    if ((flags & DI_NORMAL) != DI_NORMAL) return rgb;
    const uint32_t a = src >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
      // Adding 127 rounds to the nearest value: source 200 over 100 at alpha 128 is (25600 + 12700
      // + 127) / 255 = 150.
      out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
  }
  // The mask step keeps the destination where the mask is 1 and blackens it where it is 0, so the
  // XOR after it lays the colour on black. Where the mask is 1, a white pixel inverts instead:
  // 0x00FF00 becomes 0xFF00FF.
  if (flags & DI_MASK) dst = show_through ? dst : 0;
  if (flags & DI_IMAGE) dst = (flags & DI_MASK) ? dst ^ rgb : rgb;
  return dst;
}

// A memory context's 24- or 32-bit bitmap, pixel by pixel.
struct DibTarget {
  gdi::Dib* dib = nullptr;
  // False for a point outside the bitmap, which is how an icon partly off the edge gets clipped.
  bool At(int x, int y, uint8_t** p) const {
    if (x < 0 || y < 0 || x >= dib->header.biWidth || y >= dib->Rows()) return false;
    *p = dib->Row(y) + size_t(x) * (dib->header.biBitCount / 8);
    return true;
  }
};

}  // namespace
}  // namespace velwin::icon

using namespace velwin;

// Scales the picture once, then composes it pixel by pixel onto a window's canvas or a memory
// bitmap. The GDI lock is held to the end, since the icon, context and bitmap pointers all come
// from the shared tables.
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  if (istepIfAniCur || hbrFlickerFreeDraw || cxWidth < 0 || cyWidth < 0 || !(diFlags & DI_NORMAL))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  const gdi::IconData* data = icon::FindIconLocked(state, hIcon);
  if (!data) return Fail(ERROR_INVALID_CURSOR_HANDLE, FALSE);
  if (data->cursor) return Fail(ERROR_NOT_SUPPORTED, FALSE);  // cursors are never drawn
  // A zero side means the system icon size with DI_DEFAULTSIZE, else the picture's own; each side
  // is settled separately.
  if (!cxWidth) cxWidth = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : data->picture.width;
  if (!cyWidth) cyWidth = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : data->picture.height;
  // Limits each side to 4 * 256 = 1024 before Scaled allocates the pixels.
  if (cxWidth > 4 * icon::kMaxSide || cyWidth > 4 * icon::kMaxSide) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const icon::Picture p = icon::Scaled(data->picture, cxWidth, cyWidth);
  auto pixel = [&](int dx, int dy, uint32_t dst) {
    // Destination coordinates become an index into the scaled picture: with width 16, the point 2
    // right of and 1 below the corner is 1 * 16 + 2 = 18.
    const size_t k = size_t(dy - yTop) * size_t(p.width) + size_t(dx - xLeft);
    return icon::Compose(dst, p.pixels[k], p.mask[k] != 0, p.alpha, diFlags);
  };
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (paint::IsWindowDcLocked(*dc)) {
    paint::Canvas c;
    if (!paint::CanvasOfLocked(state, hdc, &c)) return FALSE;
    c.Each(RECT{xLeft, yTop, xLeft + p.width, yTop + p.height},
           [&](uint32_t& px, int dx, int dy) { px = pixel(dx, dy, px); });
    return TRUE;
  }
  gdi::Object* bitmap = dc->kind == gdi::Dc::kMemory ? gdi::FindObject(state, dc->bitmap) : nullptr;
  if (!bitmap || (bitmap->dib.header.biBitCount != 24 && bitmap->dib.header.biBitCount != 32))
    return Fail(ERROR_NOT_SUPPORTED, FALSE);
  const icon::DibTarget target{&bitmap->dib};
  for (int y = yTop; y < yTop + p.height; ++y)
    for (int x = xLeft; x < xLeft + p.width; ++x) {
      uint8_t* q = nullptr;
      if (!target.At(x, y, &q)) continue;
      // The bytes lie blue, green, red. The fourth byte of a 32-bit pixel is neither read nor
      // written.
      const uint32_t v = pixel(x, y, uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
      q[0] = uint8_t(v);
      q[1] = uint8_t(v >> 8);
      q[2] = uint8_t(v >> 16);
    }
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  // Zero sides with DI_DEFAULTSIZE give the system icon size, whatever size the picture has.
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
