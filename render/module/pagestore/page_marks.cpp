#include "module/pagestore/page_marks.h"

#include <cmath>

#include "module/graphics/page_composer.h"
#include "module/pagestore/page_store.h"
#include "module/pagestore/poster/poster_layout.h"
#include "module/placement/page_matrix.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {
constexpr uint8_t kSolidStyle = 1;
constexpr uint8_t kDashedStyle = 6;
constexpr uint8_t kRoundJoinCap = 2;
constexpr uint8_t kStrokeTarget = 1;
constexpr uint8_t kRgbSpace = 4;
constexpr int32_t kMarkLengthTenthMm = 100;

PageComposer* Composer(DEVDATA* devdata) { return devdata->output.composer.get(); }

float LineWidthAt(uint16_t resolution) { return (resolution == 0 ? 600.0f : resolution) * 0.25f / 72.0f; }

int32_t Fix(int32_t pixels) { return static_cast<int32_t>(static_cast<uint32_t>(pixels) << 4); }

int SetPen(DEVDATA* devdata, bool dashed) {
  PageComposer* composer = Composer(devdata);
  const PageLayout& layout = devdata->pageLayout;
  const MarkPen pen = MarkPenFor(layout.resolutionX, layout.resolutionY);
  static const uint8_t kBlack[3] = {0, 0, 0};
  int result = ComposerSetLineWidth(composer, pen.width);
  result |= ComposerSetLineJoin(composer, kRoundJoinCap);
  result |= ComposerSetLineCap(composer, kRoundJoinCap);
  result |= ComposerSetDrawMode(composer, 1);
  result |= ComposerSetRopMode(composer, 1, 13);
  result |= ComposerSetSolidColor(composer, kStrokeTarget, kRgbSpace, kBlack);
  result |= dashed ? ComposerSetLineType(composer, kDashedStyle, 0.0f, 2, pen.dashes)
                   : ComposerSetLineType(composer, kSolidStyle, 0.0f, 0, nullptr);
  return result != 0 ? -1 : 0;
}

}  // namespace

MarkPen MarkPenFor(uint16_t resolutionX, uint16_t resolutionY) {
  MarkPen pen;
  const float w = LineWidthAt(resolutionX);
  const float h = LineWidthAt(resolutionY);
  pen.width = (w + h + 1.0f) / 2.0f;
  pen.halfX = static_cast<int32_t>((w + 1.999f) * 0.5f);
  pen.halfY = static_cast<int32_t>((h + 1.999f) * 0.5f);
  const float r = resolutionX == 0 ? 600.0f : resolutionX;
  pen.dashes[0] = r * 40.0f / 600.0f;
  pen.dashes[1] = r * 10.0f / 600.0f;
  return pen;
}

int SetMarkPen(DEVDATA* devdata) { return SetPen(devdata, false); }
int SetDashedMarkPen(DEVDATA* devdata) { return SetPen(devdata, true); }

int BeginMarkDrawing(DEVDATA* devdata, bool dashed, MarkDrawing* frame) {
  PageComposer* composer = Composer(devdata);
  if (composer == nullptr || frame == nullptr) return -1;
  frame->cacheValid = composer->cache.valid;
  composer->cache.valid = 0;
  int result = ComposerInitClip(composer);
  result |= SetPen(devdata, dashed);
  return result != 0 ? -1 : 0;
}

int EndMarkDrawing(DEVDATA* devdata, const MarkDrawing& frame) {
  PageComposer* composer = Composer(devdata);
  if (composer == nullptr) return -1;
  static const float kIdentity[6] = {1, 0, 0, 1, 0, 0};
  const int result = ComposerSetAxis(composer, kIdentity);
  composer->cache.valid = frame.cacheValid;
  ComposerResetState(composer);
  return result != 0 ? -1 : 0;
}

int DrawMarkLine(DEVDATA* devdata, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  PageComposer* composer = Composer(devdata);
  const FixPoint end{Fix(x1), Fix(y1)};
  int result = ComposerMovePoint(composer, FixPoint{Fix(x0), Fix(y0)});
  result |= ComposerAddLinePath(composer, 1, &end);
  result |= ComposerDrawPath(composer);
  return result != 0 ? -1 : 0;
}

std::array<MarkLine, 4> CellFrameLines(const PlacementRect& cell, int32_t halfX, int32_t halfY) {
  const int32_t l = static_cast<int32_t>(cell.left) + halfX;
  const int32_t t = static_cast<int32_t>(cell.top) + halfY;
  const int32_t r = static_cast<int32_t>(cell.right) - halfX;
  const int32_t b = static_cast<int32_t>(cell.bottom) - halfY;
  return {{{l, t, l, b}, {l, b, r, b}, {r, b, r, t}, {r, t, l, t}}};
}

std::array<MarkLine, 12> PosterCutMarkLines(const PageLayout& layout, int32_t halfX, int32_t halfY) {
  // The device draws from the printable area's corner and a tile is that
  // area of the poster: the marks stand at its edges, where the sheets are
  // cut and joined (the paper's edges lie outside what the device draws).
  int32_t width = static_cast<int32_t>(TenthMmToDevice(layout.outputPaper.printableWidth, layout.resolutionX));
  int32_t height = static_cast<int32_t>(TenthMmToDevice(layout.outputPaper.printableHeight, layout.resolutionY));
  int32_t gx = static_cast<int32_t>(TenthMmToDevice(kMarkLengthTenthMm, layout.resolutionX));
  int32_t gy = static_cast<int32_t>(TenthMmToDevice(kMarkLengthTenthMm, layout.resolutionY));
  if (layout.orientation == 1) {
    std::swap(width, height);
    std::swap(gx, gy);
  }
  const int32_t left = halfX, right = width - halfX;
  const int32_t top = halfY, bottom = height - halfY;
  return {{
      // Corners: each mark runs along both edges into the sheet.
      {left, bottom, left + gx, bottom},
      {left, bottom, left, bottom - gy},
      {left, top, left + gx, top},
      {left, top, left, top + gy},
      {right, bottom, right - gx, bottom},
      {right, bottom, right, bottom - gy},
      {right, top, right - gx, top},
      {right, top, right, top + gy},
      // Centres of the four edges.
      {width / 2 - gx / 2, bottom, width / 2 + gx / 2, bottom},
      {width / 2 - gx / 2, top, width / 2 + gx / 2, top},
      {left, height / 2 - gy / 2, left, height / 2 + gy / 2},
      {right, height / 2 - gy / 2, right, height / 2 + gy / 2},
  }};
}

int DrawNupBorders(DEVDATA* devdata, int cellCount) {
  if (devdata == nullptr) return -1;
  MarkDrawing frame;
  int result = BeginMarkDrawing(devdata, false, &frame);
  if (result != 0) return -1;
  const PageLayout& layout = devdata->pageLayout;
  const MarkPen pen = MarkPenFor(layout.resolutionX, layout.resolutionY);
  const int sideIndex = devdata->jobPage.sideIndex % 2;
  for (int i = 0; i < cellCount; ++i) {
    PlacementRect cell;
    if (NupCellRect(layout, i, sideIndex, &cell) != 0) {
      result = -1;
      continue;
    }
    for (const MarkLine& line : CellFrameLines(cell, pen.halfX, pen.halfY))
      result |= DrawMarkLine(devdata, line.x0, line.y0, line.x1, line.y1);
  }
  result |= EndMarkDrawing(devdata, frame);
  return result != 0 ? -1 : 0;
}

int DrawPosterCutMarks(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  const PageLayout& layout = devdata->pageLayout;
  MarkDrawing frame;
  if (BeginMarkDrawing(devdata, true, &frame) != 0) return -1;
  const MarkPen pen = MarkPenFor(layout.resolutionX, layout.resolutionY);
  int result = 0;
  for (const MarkLine& line : PosterCutMarkLines(layout, pen.halfX, pen.halfY))
    result |= DrawMarkLine(devdata, line.x0, line.y0, line.x1, line.y1);
  result |= EndMarkDrawing(devdata, frame);
  return result != 0 ? -1 : 0;
}

int DrawSideMarks(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  int result = 0;
  if (devdata->jobSettings.poster && devdata->jobSettings.posterCutMarks) result |= OutputPosterCutMarks(devdata);
  int64_t borders = 0;
  if (ReadSettingNumber(devdata, SettingId::kNupFrames, &borders) && borders != 0) {
    if (devdata->pageLayout.halfSheetMode) {
      // A booklet half's frames go with its page onto the half.
      result |= SetPageTransform(devdata, HalfSheetOrigin(devdata->pageLayout));
    } else {
      static const float kSheet[6] = {1, 0, 0, 1, 0, 0};
      result |= ComposerSetAxis(Composer(devdata), kSheet);
    }
    result |= DrawNupBorders(devdata, devdata->jobPage.logicalIndex);
  }
  return result != 0 ? -1 : 0;
}
