#include "pclxl/geometry/coordinate_frame.h"

#include <algorithm>
#include <cmath>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/printable_clip.h"

namespace {

// A page-coordinate operator changes how the printer maps later clip
// operators; a clip we set is no longer known to match.
void ForgetSetClip(XlDevData* dev) {
  if (dev->gs.clipState != kXlClipPage) dev->gs.clipState = kXlUnknownKind;
}

// SetPageOrigin in steps that each fit sint16, until nothing remains.
int MoveOriginBy(XlDevData* dev, int64_t x, int64_t y) {
  do {
    const int64_t stepX = std::clamp<int64_t>(x, INT16_MIN, INT16_MAX);
    const int64_t stepY = std::clamp<int64_t>(y, INT16_MIN, INT16_MAX);
    XlSetPageOrigin(dev, static_cast<int16_t>(stepX), static_cast<int16_t>(stepY));
    x -= stepX;
    y -= stepY;
  } while ((x != 0 || y != 0) && XlStreamStatus(dev) == 0);
  return XlStreamStatus(dev);
}

bool Moves(const XlFrame& frame) { return frame.originX != 0 || frame.originY != 0; }
bool Scales(const XlFrame& frame) { return frame.scaleX != 1.0f || frame.scaleY != 1.0f; }

// The smallest power of two at least n.
int64_t PowerOfTwoAtLeast(int64_t n) {
  int64_t m = 1;
  while (m < n) m <<= 1;
  return m;
}

// The Moler-Morrison Pythagorean sum, three rounds.
double PythagoreanSum(double a, double b) {
  double p = std::max(std::fabs(a), std::fabs(b));
  double q = std::min(std::fabs(a), std::fabs(b));
  if (p == 0.0) return 0.0;
  for (int i = 0; i < 3; ++i) {
    const double r = (q / p) * (q / p);
    const double s = r / (4.0 + r);
    p += 2.0 * s * p;
    q *= s;
  }
  return p;
}

}  // namespace

int ComputeCoordinateFrame(XlDevData*, uint32_t count, POINTL* points, XlFrame* frame) {
  if (frame == nullptr || (count != 0 && points == nullptr)) return -1;
  *frame = XlFrame{};
  const auto fits = [](LONG v) { return v >= INT16_MIN && v <= INT16_MAX; };
  if (std::all_of(points, points + count, [&](const POINTL& p) { return fits(p.x) && fits(p.y); })) return 0;

  int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (uint32_t i = 1; i < count; ++i) {
    minX = std::min<int64_t>(minX, points[i].x);
    maxX = std::max<int64_t>(maxX, points[i].x);
    minY = std::min<int64_t>(minY, points[i].y);
    maxY = std::max<int64_t>(maxY, points[i].y);
  }
  const int64_t width = maxX - minX;
  const int64_t height = maxY - minY;
  const int64_t originX = minX + width / 2;
  const int64_t originY = minY + height / 2;
  // Centred on the origin, a span of 65535 or more reaches 32768 on one
  // side; the scale keeps every value inside sint16.
  const int64_t span = std::max(width, height);
  const int64_t scale = span > 65534 ? PowerOfTwoAtLeast(span / 65535 + 1) : 1;
  for (uint32_t i = 0; i < count; ++i) {
    points[i].x = static_cast<LONG>((points[i].x - originX) / scale);
    points[i].y = static_cast<LONG>((points[i].y - originY) / scale);
  }
  frame->originX = static_cast<int32_t>(originX);
  frame->originY = static_cast<int32_t>(originY);
  frame->scaleX = frame->scaleY = static_cast<float>(scale);
  return 0;
}

// The identity frame writes nothing and cannot fail.
int EnterCoordinateFrame(XlDevData* dev, const XlFrame& frame) {
  if (!Moves(frame) && frame.rotation == 0 && !Scales(frame)) return 0;
  if (Moves(frame)) MoveOriginBy(dev, frame.originX, frame.originY);
  if (frame.rotation != 0) XlSetPageRotation(dev, frame.rotation);
  if (Scales(frame)) XlSetPageScale(dev, frame.scaleX, frame.scaleY);
  return XlStreamStatus(dev);
}

int LeaveCoordinateFrame(XlDevData* dev, const XlFrame& frame) {
  if (!Moves(frame) && frame.rotation == 0 && !Scales(frame)) return 0;
  // The scales are powers of two, so the reciprocals are exact.
  if (Scales(frame)) XlSetPageScale(dev, 1.0f / frame.scaleX, 1.0f / frame.scaleY);
  if (frame.rotation != 0) XlSetPageRotation(dev, -frame.rotation);
  if (Moves(frame)) MoveOriginBy(dev, -int64_t{frame.originX}, -int64_t{frame.originY});
  return XlStreamStatus(dev);
}

int XlSetPageOrigin(XlDevData* dev, int16_t x, int16_t y) {
  ForgetSetClip(dev);
  XlWriteAttr(dev, kXlAttrPageOrigin, [&] { return XlWriteSInt16XY(dev, x, y); });
  XlWriteOperator(dev, kXlOpSetPageOrigin);
  return XlStreamStatus(dev);
}

int32_t XlNormalizePageAngle(int32_t angle) {
  const int64_t a = angle;
  if (a < -360) return static_cast<int32_t>(-(((-a - 361) % 360) + 1));
  if (a > 360) return static_cast<int32_t>(((a - 361) % 360) + 1);
  return angle;
}

int XlSetPageRotation(XlDevData* dev, int32_t angle) {
  ForgetSetClip(dev);
  const auto folded = static_cast<int16_t>(XlNormalizePageAngle(angle));
  XlWriteAttr(dev, kXlAttrPageAngle, [&] { return XlWriteSInt16(dev, folded); });
  XlWriteOperator(dev, kXlOpSetPageRotation);
  return XlStreamStatus(dev);
}

int XlSetPageScale(XlDevData* dev, float sx, float sy) {
  ForgetSetClip(dev);
  XlWriteAttr(dev, kXlAttrPageScale, [&] { return XlWriteReal32XY(dev, sx, sy); });
  XlWriteOperator(dev, kXlOpSetPageScale);
  return XlStreamStatus(dev);
}

int SetPageTransformFromMatrix(XlDevData* dev, const float matrix[6]) {
  if (matrix == nullptr) return -1;
  const float m11 = matrix[0], m12 = matrix[1], m21 = matrix[2], m22 = matrix[3];
  int32_t angle = 0;
  float scaleX = 0.0f, scaleY = 0.0f;
  const char* comment = nullptr;
  if (m12 != 0.0f || m21 != 0.0f) {
    if (m11 != 0.0f || m22 != 0.0f) {
      // A free angle or a shear: sent unrotated, at the lengths of the axes.
      scaleX = static_cast<float>(PythagoreanSum(m11, m12));
      scaleY = static_cast<float>(PythagoreanSum(m21, m22));
      comment = "CTM!!!";
    } else {
      if (m12 < 0.0f && m21 > 0.0f) {
        angle = 90;
      } else if (m12 > 0.0f && m21 < 0.0f) {
        angle = 270;
      } else {
        angle = 90;
        comment = "MIRROR!!!";
      }
      scaleX = std::fabs(m12);
      scaleY = std::fabs(m21);
    }
  } else {
    if (m11 > 0.0f && m22 > 0.0f) {
      angle = 0;
    } else if (m11 < 0.0f && m22 < 0.0f) {
      angle = 180;
    } else {
      comment = "MIRROR!!!";
    }
    scaleX = std::fabs(m11);
    scaleY = std::fabs(m22);
  }
  if (comment != nullptr) SendPclXlComment(dev, comment);
  ForgetSetClip(dev);
  XlWriteOperator(dev, kXlOpSetPageDefaultCTM);
  // Offsets outside 32 bits saturate; a NaN offset is no offset.
  const auto offset = [](float v) -> int64_t {
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0));
  };
  MoveOriginBy(dev, offset(matrix[4]), offset(matrix[5]));
  XlSetPageRotation(dev, angle);
  XlSetPageScale(dev, scaleX, scaleY);
  if (XlStreamStatus(dev) < 0) return -1;
  std::copy(matrix, matrix + 6, dev->gs.pageMatrix.begin());
  // The first placement of a page: its clip, still the whole page, keeps
  // to the image area from here on.
  return dev->gs.printableClip ? 0 : XlClipToPrintableArea(dev, matrix);
}
