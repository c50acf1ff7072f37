// Line attributes to the pen state. Dash lengths and offsets are formed
// wide and saturate into the stream's 16-bit values: a long style times a
// large scale must not wrap into a short dash.
#include "pclxl/drawing/paint/xl_line_attributes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr uint16_t kCosmeticStyleUnit = 467;
constexpr int32_t kDefaultStyleUnit = 24;
constexpr BYTE kBevelJoin = 2, kMiterJoin = 0, kRoundJoin = 1;
constexpr BYTE kButtCap = 0, kRoundCap = 1, kSquareCap = 2;

BYTE JoinOf(ULONG join) { return join == JOIN_BEVEL ? kBevelJoin : join == JOIN_MITER ? kMiterJoin : kRoundJoin; }
BYTE CapOf(ULONG cap) { return cap == ENDCAP_ROUND ? kRoundCap : cap == ENDCAP_SQUARE ? kSquareCap : kButtCap; }

// A fractional limit goes as a real32 MiterLength; the integral cache then
// holds a value no integral limit has, so the next integral one is sent.
int SetMiterLimit(XlDevData* dev, float limit) {
  limit = std::max(limit, 1.0f);
  if (limit == std::floor(limit)) return XlSetMiterLimit(dev, XlClampUInt16(limit));
  XlGraphicsState& gs = dev->gs;
  if (gs.miterLimitReal == limit) return 0;
  if (XlWriteAttr(dev, kXlAttrMiterLength, [&] { return XlWriteReal32(dev, limit); }) < 0 ||
      XlWriteOperator(dev, kXlOpSetMiterLimit) < 0)
    return -1;
  gs.miterLimitReal = limit;
  gs.miterLimit = 0xFFFF;
  return 0;
}

}  // namespace

int32_t CosmeticStyleScale(XlDevData* dev) {
  int32_t unit = ReadSettingNumber(dev, kCosmeticStyleUnit, 0) & 0xFF;
  if (unit < 1 || unit > 24) unit = kDefaultStyleUnit;
  return unit * ReadSettingNumber(dev, SettingId::kResolutionX, 600) / 600;
}

int SetDashFromLineAttrs(XlDevData* dev, ULONG count, const XlStyleElement* elements, uint32_t stateIndex,
                         double stateUnits, FLONG flags, double scale) {
  if (count == 0 || elements == nullptr) return XlSetSolidLine(dev) == 0 ? 1 : 0;
  if (count > 0xFFFF) return 0;
  std::vector<uint16_t> out(count);
  double total = 0;
  for (ULONG i = 0; i < count; ++i) {
    out[i] = XlClampUInt16(elements[i].length * scale);
    total += out[i];
  }
  // Where the line starts in the pattern: the elements before the one it
  // starts in, and the units already gone inside that one.
  double offset = stateUnits * scale;
  for (uint32_t i = 0; i < stateIndex % count; ++i) offset += out[i];
  if (flags & LA_STARTGAP) {
    std::rotate(out.rbegin(), out.rbegin() + 1, out.rend());
    offset += out.front();
  }
  // One period of the pattern is the same dash: the offset stays in range.
  if (total > 0) offset = std::fmod(offset, total);
  return XlSetLineDash(dev, static_cast<uint16_t>(count), out.data(), XlClampUInt16(offset)) == 0 ? 1 : 0;
}

int ApplyLineAttributes(XlDevData* dev, const LINEATTRS* line) { return ApplyScaledLineAttributes(dev, line, 1.0); }

int ApplyScaledLineAttributes(XlDevData* dev, const LINEATTRS* line, double worldScale) {
  if (dev == nullptr || line == nullptr) return 0;
  std::vector<XlStyleElement> style;
  if (line->fl & LA_GEOMETRIC) {
    if (XlSetLineJoin(dev, JoinOf(line->iJoin)) < 0 || XlSetLineCap(dev, CapOf(line->iEndCap)) < 0 ||
        SetMiterLimit(dev, line->eMiterLimit) < 0 ||
        XlSetPenWidth(dev, XlClampUInt16(std::trunc(line->elWidth.e * worldScale))) < 0)
      return 0;
    if (line->pstyle != nullptr) {
      for (ULONG i = 0; i < line->cstyle; ++i) style.push_back({line->pstyle[i].e});
    }
    return SetDashFromLineAttrs(dev, static_cast<ULONG>(style.size()), style.data(), 0, line->elStyleState.e,
                                line->fl, worldScale);
  }
  if (XlSetPenWidth(dev, XlClampUInt16(line->elWidth.l)) < 0) return 0;
  // The style state of a cosmetic line holds two 16-bit halves: the style
  // element the line starts in (high) and the units gone inside it (low).
  const ULONG state = static_cast<ULONG>(line->elStyleState.l);
  const uint32_t index = state >> 16;
  const double units = state & 0xFFFF;
  if (line->fl & LA_ALTERNATE) {
    const XlStyleElement alternate[2] = {{1}, {1}};
    return SetDashFromLineAttrs(dev, 2, alternate, index, units, line->fl, 1.0);
  }
  if (line->pstyle != nullptr) {
    for (ULONG i = 0; i < line->cstyle; ++i) style.push_back({static_cast<double>(line->pstyle[i].l)});
  }
  return SetDashFromLineAttrs(dev, static_cast<ULONG>(style.size()), style.data(), index, units, line->fl,
                              CosmeticStyleScale(dev));
}
