#pragma once
// Pixels of a window context: device coordinates in, the top-level
// window's bitmap out, clipped. Used with the GDI lock held.
#include <algorithm>
#include <cstdint>

#include "paint/paint_internal.h"

namespace velwin::paint {

inline uint32_t Px(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline COLORREF FromPx(uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

struct Canvas {
  gdi::Surface* surface = nullptr;
  gdi::Dc* dc = nullptr;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};

  // The device rectangle on the bitmap, clipped; false when nothing is left.
  bool Place(RECT r, RECT* out) const {
    OffsetRect(&r, origin.x, origin.y);
    return IntersectRect(out, &r, &clip) != FALSE;
  }
  template <typename F>
  void Each(const RECT& device, F&& f) {
    RECT r;
    if (!Place(device, &r)) return;
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = surface->pixels.data() + size_t(y) * size_t(surface->width);
      for (int x = r.left; x < r.right; ++x) f(row[x], x - origin.x, y - origin.y);
    }
  }
  void Fill(const RECT& device, uint32_t px) {
    Each(device, [px](uint32_t& p, int, int) { p = px; });
  }
  void Xor(const RECT& device, uint32_t px) {
    Each(device, [px](uint32_t& p, int, int) { p ^= px; });
  }
  void Dot(int x, int y, uint32_t px) { Fill(RECT{x, y, x + 1, y + 1}, px); }
  bool Read(int x, int y, uint32_t* px) const {
    x += origin.x;
    y += origin.y;
    if (x < 0 || y < 0 || x >= surface->width || y >= surface->height) return false;
    *px = surface->pixels[size_t(y) * size_t(surface->width) + size_t(x)];
    return true;
  }
};

// The canvas of a window context; false (last error set) for another one.
bool CanvasOfLocked(gdi::State& state, HDC hdc, Canvas* out);

}  // namespace velwin::paint
