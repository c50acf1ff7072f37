#pragma once
// The cover page's texts as filled outlines: each text is laid out in
// screen pixels, recorded as a path and filled in black through the
// drawing run, scaled to the device's resolution.
#include "fax_cover_layout.h"
#include "mini_graphics.h"

namespace Qvpf {

class CCoverSheetPathCanvas : public ICoverSheetCanvas {
 public:
  // screen: the context the texts are measured on (its default font).
  CCoverSheetPathCanvas(CGraphics& graphics, HDC screen, int screenDpiX, int screenDpiY)
      : graphics_(graphics), screen_(screen), dpiX_(screenDpiX), dpiY_(screenDpiY) {}

  int MeasureHeight(std::u16string_view text, int width) override;
  // 0 also when scaling, recording or filling failed.
  int DrawText(const RECT& rect, CoverFont font, std::u16string_view text, UINT format) override;

 private:
  CGraphics& graphics_;
  HDC screen_;
  int dpiX_, dpiY_;
};

}  // namespace Qvpf
