#pragma once
// The pixels a context draws on, for the blits: a window's bitmap through
// its canvas, or the bitmap selected into a memory context. Used with the
// GDI lock held.
#include "paint/canvas.h"

namespace velwin::paint {

struct Pixels {
  gdi::Dc* dc = nullptr;
  Canvas canvas;
  bool window = false;
  gdi::Dib* dib = nullptr;  // a memory context's

  int Bits() const { return window ? 32 : dib->header.biBitCount; }
  bool Mono() const { return !window && dib->header.biBitCount == 1; }
  // 0x00RRGGBB at a device point; false outside the bitmap.
  bool Read(int x, int y, uint32_t* px) const;
  // The mean of the pixels of [x0, x1) x [y0, y1) inside the bitmap, each
  // channel rounded; false when none is.
  bool Average(int x0, int y0, int x1, int y1, uint32_t* px) const;
  // Inside the bitmap (and a window context's clip) only; the nearest
  // colour of the table for bitmaps of 8 bits or fewer.
  void Write(int x, int y, uint32_t px);
};

// The pixels of a window context or of a memory context with a bitmap of
// 1, 4, 8, 16, 24 or 32 bits; false (last error set) for any other.
bool PixelsOfLocked(gdi::State& state, HDC hdc, Pixels* out);

}  // namespace velwin::paint
