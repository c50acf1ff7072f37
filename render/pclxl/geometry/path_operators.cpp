// Single coordinate operators, each inside the frame its points need, and
// the conversion of an engine path into path operators.
#include "pclxl/geometry/path_operators.h"

#include <array>
#include <vector>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/output/stream_writers.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// One point through the point rule, attribute, then operator.
int PointOperator(XlDevData* dev, POINTL point, uint16_t attribute, BYTE op) {
  XlFrame frame;
  if (ComputeCoordinateFrame(dev, 1, &point, &frame) < 0 || EnterCoordinateFrame(dev, frame) < 0) return -1;
  XlWriteAttr(dev, attribute,
              [&] { return XlWritePoint(dev, static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)); });
  XlWriteOperator(dev, op);
  LeaveCoordinateFrame(dev, frame);
  return XlStreamStatus(dev);
}

int BoxOperator(XlDevData* dev, POINTL leftTop, POINTL rightBottom, BYTE op) {
  std::array<POINTL, 2> corners{leftTop, rightBottom};
  XlFrame frame;
  if (ComputeCoordinateFrame(dev, 2, corners.data(), &frame) < 0 || EnterCoordinateFrame(dev, frame) < 0) return -1;
  XlWriteAttr(dev, kXlAttrBoundingBox, [&] {
    return XlWriteBox(dev, static_cast<int16_t>(corners[0].x), static_cast<int16_t>(corners[0].y),
                      static_cast<int16_t>(corners[1].x), static_cast<int16_t>(corners[1].y));
  });
  XlWriteOperator(dev, op);
  LeaveCoordinateFrame(dev, frame);
  return XlStreamStatus(dev);
}

POINTL FromFix(const POINTFIX& p) { return {p.x >> 4, p.y >> 4}; }

// One enumeration record; false with the last error set for a curve record
// without whole curves, or false after a failed write.
bool SendRecord(XlDevData* dev, const PATHDATA& record, POINTL* current) {
  ULONG first = 0;
  if (record.count != 0 && record.pptfx == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if ((record.flags & PD_BEGINSUBPATH) && record.count > 0) {
    *current = FromFix(record.pptfx[0]);
    if (XlSetCursorAt(dev, *current) < 0) return false;
    first = 1;
  }
  const ULONG remaining = record.count - first;
  if ((record.flags & PD_BEZIERS) && remaining % 3 != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (remaining > 0) {
    std::vector<POINTL> points(remaining);
    for (ULONG i = 0; i < remaining; ++i) points[i] = FromFix(record.pptfx[first + i]);
    const int result = (record.flags & PD_BEZIERS) ? XlAddBezierPoints(dev, remaining, points.data(), current)
                                                   : XlAddLinePoints(dev, remaining, points.data(), current);
    if (result < 0) return false;
  }
  if ((record.flags & PD_ENDSUBPATH) && (record.flags & PD_CLOSEFIGURE)) {
    return XlWriteOperator(dev, kXlOpCloseSubPath) >= 0;
  }
  return true;
}

}  // namespace

int XlSetCursorAt(XlDevData* dev, POINTL point) { return PointOperator(dev, point, kXlAttrPoint, kXlOpSetCursor); }

int XlLineTo(XlDevData* dev, POINTL point) { return PointOperator(dev, point, kXlAttrEndPoint, kXlOpLinePath); }

int XlDrawRectangle(XlDevData* dev, POINTL leftTop, POINTL rightBottom) {
  return BoxOperator(dev, leftTop, rightBottom, kXlOpRectangle);
}

int XlDrawEllipse(XlDevData* dev, POINTL leftTop, POINTL rightBottom) {
  return BoxOperator(dev, leftTop, rightBottom, kXlOpEllipse);
}

BOOL XlSendPath(XlDevData* dev, PATHOBJ* path, const PATHDATA* records, ULONG recordCount) {
  if (path == nullptr && recordCount != 0 && records == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (XlWriteOperator(dev, kXlOpNewPath) < 0) return FALSE;
  POINTL current{0, 0};
  if (path != nullptr) {
    PATHOBJ_vEnumStart(path);
    BOOL more = TRUE;
    while (more) {
      PATHDATA record{};
      more = PATHOBJ_bEnum(path, &record);
      if (record.count == 0 && !more) break;
      if (!SendRecord(dev, record, &current)) return FALSE;
    }
    return TRUE;
  }
  for (ULONG i = 0; i < recordCount; ++i) {
    if (!SendRecord(dev, records[i], &current)) return FALSE;
  }
  return TRUE;
}
