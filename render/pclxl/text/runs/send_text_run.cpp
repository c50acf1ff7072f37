#include "pclxl/text/runs/send_text_run.h"

#include <algorithm>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/state/state_operators.h"

namespace {

bool AllEqual(std::span<const GLYPHPOS> glyphs, LONG POINTL::*axis) {
  return std::all_of(glyphs.begin(), glyphs.end(),
                     [&](const GLYPHPOS& g) { return g.ptl.*axis == glyphs.front().ptl.*axis; });
}

std::vector<int16_t> Differences(std::span<const GLYPHPOS> glyphs, LONG POINTL::*axis) {
  std::vector<int16_t> out(glyphs.size(), 0);
  for (size_t i = 0; i + 1 < glyphs.size(); ++i)
    out[i] = XlClampSInt16(static_cast<double>(glyphs[i + 1].ptl.*axis) - glyphs[i].ptl.*axis);
  return out;
}

int Operator(XlDevData* dev, uint8_t op) { return XlWriteOperator(dev, op); }

}  // namespace

XlTextSpacing ComputeTextSpacing(std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags) {
  XlTextSpacing spacing;
  if (glyphs.empty()) return spacing;
  if (glyphs.size() == 1) {
    spacing.x.assign(1, 0);
    return spacing;
  }
  if (charIncrement != 0) {
    const double step = (flags & SO_REVERSED) ? -static_cast<double>(charIncrement) : static_cast<double>(charIncrement);
    std::vector<int16_t> steps(glyphs.size(), XlClampSInt16(step));
    steps.back() = 0;
    ((flags & SO_HORIZONTAL) ? spacing.x : spacing.y) = std::move(steps);
    return spacing;
  }
  const bool sameX = AllEqual(glyphs, &POINTL::x);
  const bool sameY = AllEqual(glyphs, &POINTL::y);
  if (!sameX) spacing.x = Differences(glyphs, &POINTL::x);
  if (!sameY) spacing.y = Differences(glyphs, &POINTL::y);
  return spacing;
}

namespace {

int WriteTextRun(XlDevData* dev, std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags,
                 std::span<const uint16_t> codes, const TextRunState& state) {
  XlGraphicsState& gs = dev->gs;
  // Every attribute goes out after the printer's font state became unknown.
  const bool all = gs.fontNotSet != 0;
  if (all || gs.fontBold != state.boldValue) {
    if (XlWriteAttr(dev, kXlAttrCharBoldValue, [&] { return XlWriteReal32(dev, state.boldValue); }) < 0 ||
        Operator(dev, kXlOpSetCharBoldValue) < 0)
      return -1;
    gs.fontBold = state.boldValue;
  }
  if (all || gs.fontShearX != state.shearX || gs.fontShearY != state.shearY) {
    if (XlWriteAttr(dev, kXlAttrCharShear, [&] { return XlWriteReal32XY(dev, state.shearX, state.shearY); }) < 0 ||
        Operator(dev, kXlOpSetCharShear) < 0)
      return -1;
    gs.fontShearX = state.shearX;
    gs.fontShearY = state.shearY;
  }
  if (all || gs.fontScaleX != state.scaleX || gs.fontScaleY != state.scaleY) {
    if (XlWriteAttr(dev, kXlAttrCharScale, [&] { return XlWriteReal32XY(dev, state.scaleX, state.scaleY); }) < 0 ||
        Operator(dev, kXlOpSetCharScale) < 0)
      return -1;
    gs.fontScaleX = state.scaleX;
    gs.fontScaleY = state.scaleY;
  }
  if (all || gs.charSubMode != state.subMode) {
    if (XlWriteAttr(dev, kXlAttrCharSubModeArray, [&] { return XlWriteUByteArray(dev, 1, &state.subMode); }) < 0 ||
        Operator(dev, kXlOpSetCharSubMode) < 0)
      return -1;
    gs.charSubMode = state.subMode;
  }
  if (all || gs.writingMode != state.writingMode) {
    if (XlWriteAttr(dev, kXlAttrWritingMode, [&] { return XlWriteUByte(dev, state.writingMode); }) < 0 ||
        Operator(dev, kXlOpSetCharAttributes) < 0)
      return -1;
    gs.writingMode = state.writingMode;
  }
  const auto* name = reinterpret_cast<const BYTE*>(state.fontName.data());
  if (XlSetFont(dev, static_cast<uint16_t>(std::min<size_t>(state.fontName.size(), 0xFFFF)), name, state.charSize,
                state.symbolSet) < 0)
    return -1;
  if (XlSetCursorAt(dev, glyphs.front().ptl) < 0) return -1;
  if (all || gs.charAngle != state.charAngle) {
    // The protocol types the angle as a signed number.
    if (XlWriteAttr(dev, kXlAttrCharAngle, [&] { return XlWriteSInt16(dev, state.charAngle); }) < 0 ||
        Operator(dev, kXlOpSetCharAngle) < 0)
      return -1;
    gs.charAngle = state.charAngle;
  }
  const XlTextSpacing spacing = ComputeTextSpacing(glyphs, charIncrement, flags);
  const auto count = static_cast<uint16_t>(codes.size());
  if (XlWriteAttr(dev, kXlAttrTextData, [&] { return XlWriteUInt16Array(dev, count, codes.data()); }) < 0) return -1;
  if (!spacing.x.empty() &&
      XlWriteAttr(dev, kXlAttrXSpacingData, [&] { return XlWriteSInt16Array(dev, count, spacing.x.data()); }) < 0)
    return -1;
  if (!spacing.y.empty() &&
      XlWriteAttr(dev, kXlAttrYSpacingData, [&] { return XlWriteSInt16Array(dev, count, spacing.y.data()); }) < 0)
    return -1;
  if (Operator(dev, kXlOpText) < 0) return -1;
  gs.fontNotSet = 0;
  return 0;
}

}  // namespace

int SendTextRun(XlDevData* dev, std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags,
                std::span<const uint16_t> codes, const TextRunState& state) {
  if (dev == nullptr || glyphs.empty() || codes.size() != glyphs.size() || codes.size() > 0xFFFF) return -1;
  // After a write failed the printer's text state is unknown: the next run
  // sends all of it.
  if (WriteTextRun(dev, glyphs, charIncrement, flags, codes, state) < 0) {
    dev->gs.fontNotSet = 1;
    return -1;
  }
  return 0;
}
