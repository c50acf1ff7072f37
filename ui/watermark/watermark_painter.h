#pragma once
// Draws one watermark on one page through the mini-GDI: for the preview on
// screen and for print-time drawing. All geometry is in screen pixels; the
// last step of the transform scales to the back end's resolution.
#include <memory>

#include "gdi_info.h"
#include "mini_graphics.h"
#include "watermark/watermark_settings.h"

namespace Qvpf {

class CWatermarkPainter {
 public:
  CWatermarkPainter(CGraphics* graphics, HDC measuringDC, SIZE pageSize, RECT pageRect, RECT margins);
  virtual ~CWatermarkPainter() = default;

  bool DrawTextMark();
  bool DrawBitmapMark();
  // {0, 0, width, height} in screen pixels.
  bool GetExtent(RECT* out);
  // The watermark's box on the page, y downwards, half the border around it.
  bool GetPlacement(RECT* out);
  // The preview thumbnail; only with a thumbnail scale other than 1.
  bool DrawThumbnail();

  WatermarkSettings settings{};
  BYTE inColor = 1;
  BYTE transparent = 0;
  float thumbnailScale = 1.0f;
  float fontScale = 1.0f;

  // Pieces of the geometry, open to the tests.
  LOGFONTW ScaledFont() const;
  SIZE TextSize();
  float BorderWidth() const;
  SIZE BorderedSize(SIZE text, float border) const;
  SIZE RotatedSize(SIZE size) const;
  SIZE BitmapPageSize(int32_t pixelsX, int32_t pixelsY, int32_t ppmX, int32_t ppmY) const;
  void Anchor(SIZE size, float border, float* x, float* y) const;
  COLORREF MarkColor() const;
  void SetPlacement(float originX, float originY, float x, float y, float angle);

 private:
  std::unique_ptr<CBrush> MakeBrush() const;
  bool BorderedText(SIZE text, SIZE box, float border);
  bool RepeatedText(SIZE text, SIZE box, float border);
  bool OutlinedText(SIZE text, SIZE box, float border);
  bool RepeatedBitmap(CBitmap& bitmap, SIZE size);

  CGraphics* graphics_;
  HDC measuringDC_;
  SIZE pageSize_;
  RECT pageRect_;
  RECT margins_;
  std::unique_ptr<GDIInfo> screen_ = std::make_unique<GDIInfo>();
};

}  // namespace Qvpf
