// Point lists: each chunk of points goes absolute or relative to the
// previous point, in whichever PCL XL type holds it in the fewest bytes.
#include <algorithm>
#include <array>
#include <vector>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/geometry/path_operators.h"

namespace {

enum : uint8_t { kFitsUByte = 1, kFitsSByte = 2, kFitsUInt16 = 4, kFitsSInt16 = 8, kFitsAll = 15 };

// The ranges overlap, so a value can set several bits: 200 gives ubyte, uint16 and sint16 (13), -5
// gives sbyte and sint16 (10), and 13 & 10 = 8 leaves sint16 for a run holding both. A value
// outside -32768 to 65535 gives 0.
uint8_t ValueClass(int64_t v) {
  uint8_t c = 0;
  if (v >= 0 && v <= 255) c |= kFitsUByte;
  if (v >= -128 && v <= 127) c |= kFitsSByte;
  if (v >= 0 && v <= 65535) c |= kFitsUInt16;
  if (v >= -32768 && v <= 32767) c |= kFitsSInt16;
  return c;
}

struct Choice {
  bool fits = false;
  XlPointType type = kXlPointUByte;
  int bytesPerPoint = 0;
};

// Preference: sbyte, ubyte, sint16, uint16.
Choice ChooseType(uint8_t cls) {
  if (cls & kFitsSByte) return {true, kXlPointSByte, 2};
  if (cls & kFitsUByte) return {true, kXlPointUByte, 2};
  if (cls & kFitsSInt16) return {true, kXlPointSInt16, 4};
  if (cls & kFitsUInt16) return {true, kXlPointUInt16, 4};
  return {};
}

// Walk picks a chunk and Pack turns it into bytes. Both step the reference with the same
// arithmetic and have to be changed together, or the values would no longer fit the type Walk
// chose.
struct Packer {
  const XlFrame& frame;
  // Curves are relative to their own start: the reference moves only at
  // every third point.
  uint32_t referenceStep;

  int64_t Scale() const { return static_cast<int64_t>(frame.scaleX); }
  int64_t Abs(LONG v, int32_t origin) const { return (int64_t{v} - origin) / Scale(); }

  // Values of point i of the walk in both forms; `ref` is the pen position
  // the relative form would have reached, advanced as the printer would.
  struct Chunk {
    uint32_t count = 0;
    bool relative = false;
    Choice type;
  };

  // Takes points as long as at least one of the two forms holds every point so far, then picks the
  // form. A count of 0 means that not even the first point, or the first whole curve, fits this
  // frame.
  Chunk Walk(uint32_t count, const POINTL* pts, POINTL ref) const {
    uint8_t absClass = kFitsAll, relClass = kFitsAll;
    POINTL curveRef = ref;
    uint32_t taken = 0;
    // The point count goes out as 16 bits. 65535 is also a multiple of 3, so a full chunk of
    // curves ends on a whole curve.
    const uint32_t limit = std::min<uint32_t>(count, 65535);
    for (; taken < limit; ++taken) {
      const POINTL& p = pts[taken];
      const int64_t ax = Abs(p.x, frame.originX), ay = Abs(p.y, frame.originY);
      const int64_t rx = (int64_t{p.x} - curveRef.x) / Scale(), ry = (int64_t{p.y} - curveRef.y) / Scale();
      const uint8_t nextAbs = absClass & ValueClass(ax) & ValueClass(ay);
      const uint8_t nextRel = relClass & ValueClass(rx) & ValueClass(ry);
      if (nextAbs == 0 && nextRel == 0) break;
      absClass = nextAbs;
      relClass = nextRel;
      if ((taken + 1) % referenceStep == 0) {
        // Moves by the rounded step, not to the point itself, so that what one division drops is
        // carried into the next. With scale 4 and a start of 0, points 6 and 12 give steps 1 and
        // (12 - 4) / 4 = 2.
        curveRef.x = static_cast<LONG>(curveRef.x + rx * Scale());
        curveRef.y = static_cast<LONG>(curveRef.y + ry * Scale());
      }
    }
    // Drops a curve that was cut short. The classes may still count its points, but that only
    // narrows them, so the points kept fit the chosen type.
    if (referenceStep == 3) taken -= taken % 3;
    Chunk chunk;
    chunk.count = taken;
    if (taken == 0) return chunk;
    const Choice a = ChooseType(absClass), r = ChooseType(relClass);
    // On equal size the relative form wins. At least one form fits here, because the loop stops
    // before both classes reach 0.
    chunk.relative = !a.fits || (r.fits && r.bytesPerPoint <= a.bytesPerPoint);
    chunk.type = chunk.relative ? r : a;
    return chunk;
  }

  // The chunk's values in its type, x then y a point; *ref ends at the pen
  // position after the chunk.
  std::vector<BYTE> Pack(const Chunk& chunk, const POINTL* pts, POINTL* ref) const {
    std::vector<BYTE> out(static_cast<size_t>(chunk.count) * chunk.type.bytesPerPoint, 0);
    size_t at = 0;
    const auto put = [&](int64_t v) {
      // The cast keeps the two's complement bits: -2 goes out as FE in a byte type and as FE FF,
      // low byte first, in a 16-bit one.
      const auto u = static_cast<uint16_t>(v);
      out[at++] = static_cast<BYTE>(u);
      if (chunk.type.bytesPerPoint == 4) out[at++] = static_cast<BYTE>(u >> 8);
    };
    POINTL curveRef = *ref;
    for (uint32_t i = 0; i < chunk.count; ++i) {
      const POINTL& p = pts[i];
      if (chunk.relative) {
        const int64_t rx = (int64_t{p.x} - curveRef.x) / Scale(), ry = (int64_t{p.y} - curveRef.y) / Scale();
        put(rx);
        put(ry);
        if ((i + 1) % referenceStep == 0) {
          curveRef.x = static_cast<LONG>(curveRef.x + rx * Scale());
          curveRef.y = static_cast<LONG>(curveRef.y + ry * Scale());
        }
      } else {
        const int64_t ax = Abs(p.x, frame.originX), ay = Abs(p.y, frame.originY);
        put(ax);
        put(ay);
        // An absolute chunk moves the reference too, to the position as rounded by the frame,
        // since the next chunk may be relative.
        if ((i + 1) % referenceStep == 0) {
          curveRef.x = static_cast<LONG>(frame.originX + ax * Scale());
          curveRef.y = static_cast<LONG>(frame.originY + ay * Scale());
        }
      }
    }
    *ref = curveRef;
    return out;
  }
};

// The attributes come before their operator and the points follow it as embedded data. Success is
// judged once, by the stream's status at the end.
int WriteChunk(XlDevData* dev, const XlFrame& frame, uint32_t count, XlPointType type, BYTE op,
               const std::vector<BYTE>& data) {
  EnterCoordinateFrame(dev, frame);
  XlWriteAttr(dev, kXlAttrNumberOfPoints, [&] { return XlWriteUInt16(dev, static_cast<uint16_t>(count)); });
  XlWriteAttr(dev, kXlAttrPointType, [&] { return XlWriteUByte(dev, type); });
  XlWriteOperator(dev, op);
  XlWriteEmbeddedData(dev, static_cast<uint32_t>(data.size()), data.data());
  LeaveCoordinateFrame(dev, frame);
  return XlStreamStatus(dev);
}

// Writes chunk after chunk until all points are out; a count of 0 returns 0 without output.
// *current moves only once a chunk is written, so after a failed write it stands at the end of the
// last chunk that succeeded.
int AddPoints(XlDevData* dev, uint32_t count, const POINTL* points, POINTL* current, bool curves) {
  if (current == nullptr || (count != 0 && points == nullptr)) return -1;
  if (curves && count % 3 != 0) return -1;
  XlFrame frame;
  bool retried = false;
  uint32_t done = 0;
  while (done < count) {
    const Packer packer{frame, curves ? 3u : 1u};
    const Packer::Chunk chunk = packer.Walk(count - done, points + done, *current);
    // Nothing fitted, so the frame is set anew from the next points and tried once more. For lines
    // the origin becomes the point itself, whose absolute values are then 0, 0; for curves a
    // second miss ends the call.
    if (chunk.count == 0) {
      if (retried) return -1;
      retried = true;
      if (curves) {
        std::array<POINTL, 3> next{points[done], points[done + 1], points[done + 2]};
        if (ComputeCoordinateFrame(dev, 3, next.data(), &frame) < 0) return -1;
      } else {
        frame.originX = points[done].x;
        frame.originY = points[done].y;
      }
      continue;
    }
    retried = false;
    POINTL ref = *current;
    const std::vector<BYTE> data = packer.Pack(chunk, points + done, &ref);
    const BYTE op = curves ? (chunk.relative ? kXlOpBezierRelPath : kXlOpBezierPath)
                           : (chunk.relative ? kXlOpLineRelPath : kXlOpLinePath);
    if (WriteChunk(dev, frame, chunk.count, chunk.type.type, op, data) < 0) return -1;
    *current = ref;
    done += chunk.count;
  }
  return 0;
}

}  // namespace

int XlAddLinePoints(XlDevData* dev, uint32_t count, const POINTL* points, POINTL* current) {
  return AddPoints(dev, count, points, current, false);
}

int XlAddBezierPoints(XlDevData* dev, uint32_t count, const POINTL* points, POINTL* current) {
  return AddPoints(dev, count, points, current, true);
}
