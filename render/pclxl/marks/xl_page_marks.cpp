// Page marks through the PCL XL state and path operators; the lines
// themselves come from the core's mark geometry.
#include "pclxl/marks/xl_page_marks.h"

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/output/stream_writers.h"
#include "module/pagestore/page_marks.h"
#include "module/placement/page_matrix.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr BYTE kRoundCap = 1;
constexpr BYTE kRoundJoin = 1;
constexpr BYTE kRopSourceOnly = 0xF0;
constexpr float kIdentity[6] = {1, 0, 0, 1, 0, 0};

// The cast truncates: 2.08 dots at 600 become 2 and 1.04 at 300 become 1. Below 288 the result is
// 0.
int32_t QuarterPoint(uint16_t resolution) { return static_cast<int32_t>((resolution == 0 ? 600 : resolution) * 0.25 / 72); }

// The operators' own results are not checked, because a failed write sticks to the stream and
// shows in XlStreamStatus at the end. The clip's result is kept apart and fails the call too.
int SetMarkPen(XlDevData* dev, bool dashed) {
  const PageLayout& layout = dev->pageLayout;
  const XlMarkPen pen = XlMarkPenFor(layout.resolutionX, layout.resolutionY);
  const int clipped = XlSetClipToPage(dev);
  if (clipped == 0) dev->clip.kind = kClipNone;
  XlSetPenWidth(dev, pen.width);
  XlSetLineCap(dev, kRoundCap);
  XlSetLineJoin(dev, kRoundJoin);
  if (dashed) {
    int32_t resolution = ReadSettingNumber(dev, SettingId::kResolutionX);
    if (resolution <= 0) resolution = layout.resolutionX == 0 ? 600 : layout.resolutionX;
    // Dash and gap in device dots: 40 and 10 at 600, 80 and 20 at 1200. The modulo keeps both
    // below 256.
    const uint16_t dash[2] = {static_cast<uint16_t>(resolution / 15 % 256), static_cast<uint16_t>(resolution / 60 % 256)};
    XlSetLineDash(dev, 2, dash, 0);
  } else {
    XlSetSolidLine(dev);
  }
  XlSetColorSpace(dev, kXlRGB);
  // With no brush, PaintPath strokes the line and fills nothing.
  XlSetBrushNull(dev);
  XlSetRop(dev, kRopSourceOnly);
  XlSetPenRgb(dev, 0, 0, 0);
  return clipped != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
}

// Runs `draw` with the page store's recording bit off, then sets the
// identity page transform and gives the bit back whatever happened.
template <typename Draw>
int WithMarkState(XlDevData* dev, bool dashed, Draw draw) {
  // Remembers this bit alone, so giving it back changes no other state and does not switch
  // recording on where it was off.
  const uint32_t recording = dev->jobPage.pageStoreState & kStoreRecording;
  dev->jobPage.pageStoreState &= ~kStoreRecording;
  int result = SetMarkPen(dev, dashed);
  if (result == 0) result = draw();
  // Runs after a failed pen or draw as well; the OR keeps the earlier failure in the result.
  result |= SetPageTransformFromMatrix(dev, kIdentity);
  dev->jobPage.pageStoreState |= recording;
  return result != 0 ? -1 : 0;
}

}  // namespace

XlMarkPen XlMarkPenFor(uint16_t resolutionX, uint16_t resolutionY) {
  const int32_t qx = QuarterPoint(resolutionX), qy = QuarterPoint(resolutionY);
  XlMarkPen pen;
  pen.width = static_cast<uint16_t>((qx + qy + 1) / 2);
  // Half the quarter point, rounded up: 4 gives 2.9995 and so 2, and 1 gives 1.4995 and so 1.
  // Adding a full 2 would push even values one dot too far.
  pen.halfX = static_cast<int32_t>((qx + 1.999) * 0.5);
  pen.halfY = static_cast<int32_t>((qy + 1.999) * 0.5);
  return pen;
}

int XlDrawMarkLine(XlDevData* dev, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  XlWriteOperator(dev, kXlOpNewPath);
  XlSetCursorAt(dev, POINTL{x1, y1});
  XlLineTo(dev, POINTL{x2, y2});
  XlWriteOperator(dev, kXlOpPaintPath);
  return XlStreamStatus(dev);
}

int XlDrawNupFrames(XlDevData* dev, int cellCount) {
  if (dev == nullptr) return -1;
  // With a cellCount of 0 no frame is drawn, but the pen state and the identity transform still go
  // out.
  return WithMarkState(dev, false, [&] {
    const PageLayout& layout = dev->pageLayout;
    const XlMarkPen pen = XlMarkPenFor(layout.resolutionX, layout.resolutionY);
    const int side = dev->jobPage.sideIndex % 2;
    int result = 0;
    for (int i = 0; i < cellCount; ++i) {
      PlacementRect cell;
      if (NupCellRect(layout, i, side, &cell) != 0) {
        result = -1;
        // A cell without a rectangle fails the call, yet the remaining frames are still drawn.
        continue;
      }
      for (const MarkLine& line : CellFrameLines(cell, pen.halfX, pen.halfY))
        XlDrawMarkLine(dev, line.x0, line.y0, line.x1, line.y1);
    }
    return result != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
  });
}

int XlDrawPosterCutMarks(XlDevData* dev) {
  if (dev == nullptr) return -1;
  return WithMarkState(dev, true, [&] {
    const PageLayout& layout = dev->pageLayout;
    const XlMarkPen pen = XlMarkPenFor(layout.resolutionX, layout.resolutionY);
    for (const MarkLine& line : PosterCutMarkLines(layout, pen.halfX, pen.halfY))
      XlDrawMarkLine(dev, line.x0, line.y0, line.x1, line.y1);
    return XlStreamStatus(dev);
  });
}

// The order matters: placement, first flip, second flip, then the shift. With heights 80 and 100,
// a y of 30 becomes 50 and then 50 again, which is y plus the difference of 20; equal heights
// cancel out.
int ComposeStoredPageTransform(const PageMatrix& placement, PageMatrix* result, float secondHeight, float translateX,
                               float translateY, float firstHeight) {
  PageMatrix m = ComposeMatrix(placement, PageMatrix{1, 0, 0, -1, 0, firstHeight});
  m = ComposeMatrix(m, PageMatrix{1, 0, 0, -1, 0, secondHeight});
  m = ComposeMatrix(m, TranslateMatrix(translateX, translateY));
  // Written only once m is complete, so result may point at placement itself; with a null result
  // the matrix is dropped.
  if (result != nullptr) *result = m;
  return 0;
}
