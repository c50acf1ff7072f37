#include "pclxl/state/printable_clip.h"

#include <algorithm>
#include <cmath>

#include "module/placement/page_matrix.h"
#include "pclxl/state/state_operators.h"

namespace {

// The page matrix as the printer applies it: SetPageTransformFromMatrix
// sends whole-unit offsets and a rotation by quarter turns with positive
// scales, so a mirror or a shear reaches the printer as that.
std::array<double, 6> MatrixAsSent(const std::array<float, 6>& m) {
  const double m11 = m[0], m12 = m[1], m21 = m[2], m22 = m[3];
  std::array<double, 6> sent{};
  if (m12 != 0 || m21 != 0) {
    if (m11 != 0 || m22 != 0) {
      sent = {std::hypot(m11, m12), 0, 0, std::hypot(m21, m22)};
    } else if (m12 > 0 && m21 < 0) {
      sent = {0, std::fabs(m12), -std::fabs(m21), 0};
    } else {
      sent = {0, -std::fabs(m12), std::fabs(m21), 0};
    }
  } else if (m11 < 0 && m22 < 0) {
    sent = {m11, 0, 0, m22};
  } else {
    sent = {std::fabs(m11), 0, 0, std::fabs(m22)};
  }
  const auto offset = [](float v) {
    return std::isnan(v) ? 0.0 : std::trunc(std::clamp<double>(v, -2147483648.0, 2147483647.0));
  };
  sent[4] = offset(m[4]);
  sent[5] = offset(m[5]);
  return sent;
}

}  // namespace

bool PrintableAreaInPage(const XlDevData* dev, const float* matrix, std::array<int32_t, 4>* rect) {
  if (dev == nullptr || rect == nullptr) return false;
  const PageLayout& layout = dev->pageLayout;
  const PlacementParams sheet = BuildPlacementParams(layout);
  if (!(sheet.targetWidth > 0) || !(sheet.targetHeight > 0)) return false;
  // The printable area in the sheet's pixels, y downward (the placement
  // measures y upward from the sheet's bottom), out to whole pixels.
  const double left = std::floor(sheet.target.left);
  const double right = std::ceil(sheet.target.right);
  const double top = std::floor(sheet.targetHeight - sheet.target.top);
  const double bottom = std::ceil(sheet.targetHeight - sheet.target.bottom);
  if (!(right > left) || !(bottom > top)) return false;

  std::array<float, 6> page = dev->gs.pageMatrix;
  if (matrix != nullptr) std::copy(matrix, matrix + 6, page.begin());
  const std::array<double, 6> m = MatrixAsSent(page);
  const double det = m[0] * m[3] - m[1] * m[2];
  if (!(std::fabs(det) > 1e-9)) return false;
  // The sheet's corners back in page coordinates: the rectangle they span.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const double sx : {left, right}) {
    for (const double sy : {top, bottom}) {
      const double dx = sx - m[4], dy = sy - m[5];
      const double x = (dx * m[3] - dy * m[2]) / det;
      const double y = (dy * m[0] - dx * m[1]) / det;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // Whole units outward, a little slack for the division's rounding.
  constexpr double kSlack = 1e-6;
  const auto fit = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); };
  *rect = {fit(std::floor(x0 + kSlack)), fit(std::floor(y0 + kSlack)), fit(std::ceil(x1 - kSlack)),
           fit(std::ceil(y1 - kSlack))};
  return true;
}

int XlClipToPrintableArea(XlDevData* dev, const float* matrix) {
  std::array<int32_t, 4> r{};
  if (!PrintableAreaInPage(dev, matrix, &r)) return 0;
  XlGraphicsState& gs = dev->gs;
  const int32_t state = gs.clipState;
  const uint8_t written = gs.clipWritten;
  const std::array<int32_t, 4> kept = gs.clipRect;
  // SetClipRectangle intersects: with the clip at the page, the clip
  // becomes the image area.
  gs.clipState = kXlUnknownKind;
  const int result = XlSetClipRectangle(dev, POINTL{r[0], r[1]}, POINTL{r[2], r[3]});
  gs.clipState = state;
  gs.clipWritten = written;
  gs.clipRect = kept;
  gs.printableClip = 1;
  return result;
}
