#include "module/pagestore/booklet/booklet_layout.h"

#include <algorithm>

int RotationForSide(int number, bool flag, int code) {
  if (code < 0 || code > 4) return 4;
  if (number % 2 == 0 || code == 4) return code;
  static constexpr int kEndForEnd[] = {3, 2, 1, 0};
  static constexpr int kInPairs[] = {1, 0, 3, 2};
  return flag ? kEndForEnd[code] : kInPairs[code];
}

int ComputeHalfSheetPlacement(uint16_t resolution, const LayoutPaperRecord& paper, int32_t originX, int32_t originY,
                              int32_t shift1, int32_t shift2, HalfSheetPlacement* out) {
  if (out == nullptr || resolution == 0) return -1;
  const float r = resolution;
  const auto device = [r](float tenthMm) { return tenthMm * r / 254.0f; };
  const float w = device(paper.width), h = device(paper.height);
  // A paper without width or height has no half to place a page on.
  if (!(w > 0) || !(h > 0)) return -1;
  const float k = std::min(w / h, (h / 2) / w);
  HalfSheetPlacement p;
  p.scale = k;
  p.target.left = device(static_cast<float>(originX));
  p.target.bottom = device(static_cast<float>(originY));
  p.target.right = p.target.left + (h / 2) / k;
  p.target.top = p.target.bottom + w / k;
  p.virtualWidth = device(paper.leftMargin) + (h / 2) / k + device(paper.rightMargin);
  p.virtualHeight = device(paper.topMargin) + w / k + device(paper.bottomMargin);
  for (const int32_t shift : {shift1, shift2}) {
    if (shift == 0) continue;
    const float cut = device(static_cast<float>(shift)) / k;
    p.target.right -= cut;
    p.virtualWidth -= cut;
  }
  *out = p;
  return 0;
}

int HalfSheetVirtualPage(const PageLayout& layout, float* width, float* height, PlacementRect* area) {
  if (width == nullptr || height == nullptr || area == nullptr) return -1;
  const LayoutPaperRecord& paper = layout.outputPaper;
  HalfSheetPlacement half;
  if (ComputeHalfSheetPlacement(layout.resolutionX, paper, paper.originX, paper.originY, 0, 0, &half) != 0) return -1;
  const float r = layout.resolutionX;
  const float left = static_cast<float>(paper.leftMargin) * r / 254.0f;
  const float top = static_cast<float>(paper.topMargin) * r / 254.0f;
  *width = half.virtualWidth;
  *height = half.virtualHeight;
  // The placement record's page rectangle: the edge nearer the page's top
  // as its bottom value, as the page papers give theirs.
  const float across = half.target.right - half.target.left, down = half.target.top - half.target.bottom;
  *area = PlacementRect{left, top + down, left + across, top};
  return 0;
}
