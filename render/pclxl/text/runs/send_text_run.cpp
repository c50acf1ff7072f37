/*
 * Writes one glyph run and remembers in the device's graphics state what the printer was last
 * told, so that later runs repeat only what changed. SendTextRun checks the arguments and hands
 * over to WriteTextRun, which sends the attributes, font, cursor and angle, and then the codes
 * with the spacing that ComputeTextSpacing derives. The fontNotSet flag ties them together: while
 * it is set every cached attribute goes out, a finished run clears it, and a failed one sets it
 * again.
 */
#include "pclxl/text/runs/send_text_run.h"

#include <algorithm>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"

namespace {

bool AllEqual(std::span<const GLYPHPOS> glyphs, LONG POINTL::*axis) {
  return std::all_of(glyphs.begin(), glyphs.end(),
                     [&](const GLYPHPOS& g) { return g.ptl.*axis == glyphs.front().ptl.*axis; });
}

// The last entry stays 0, as no glyph follows it. The subtraction runs in double, so far-apart
// LONG positions cannot overflow before the clamp: 0 and 70000 give 32767.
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
  // A lone glyph gets an explicit x advance of 0; the comparison below would find both axes equal
  // and leave both vectors empty.
  if (glyphs.size() == 1) {
    spacing.x.assign(1, 0);
    return spacing;
  }
  if (charIncrement != 0) {
    // The increment is unsigned, so it is converted before the sign changes; negating it as a
    // ULONG would wrap to a huge positive number.
    const double step = (flags & SO_REVERSED) ? -static_cast<double>(charIncrement) : static_cast<double>(charIncrement);
    std::vector<int16_t> steps(glyphs.size(), XlClampSInt16(step));
    // With an increment the glyph positions are not read at all: three glyphs at 30 give 30, 30,
    // 0.
    steps.back() = 0;
    ((flags & SO_HORIZONTAL) ? spacing.x : spacing.y) = std::move(steps);
    return spacing;
  }
  const bool sameX = AllEqual(glyphs, &POINTL::x);
  const bool sameY = AllEqual(glyphs, &POINTL::y);
  // An axis along which no glyph moves stays empty and is not sent. A row at x 0, 12, 30 gives x
  // 12, 18, 0 and no y.
  if (!sameX) spacing.x = Differences(glyphs, &POINTL::x);
  if (!sameY) spacing.y = Differences(glyphs, &POINTL::y);
  return spacing;
}

namespace {

int WriteTextRun(XlDevData* dev, std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags,
                 std::span<const uint16_t> codes, const TextRunState& state) {
  XlGraphicsState& gs = dev->gs;
  // Every attribute goes out after the printer's font state became unknown.
  // The writes go in sequence: after a failed one nothing more is written,
  // and the caller forgets the font state, so the cache entries taken on
  // the way are sent again.
  const bool all = gs.fontNotSet != 0;
  // An exact float comparison is enough, because the cache holds the very value that was last
  // sent.
  if (all || gs.fontBold != state.boldValue) {
    XlWriteAttr(dev, kXlAttrCharBoldValue, [&] { return XlWriteReal32(dev, state.boldValue); });
    Operator(dev, kXlOpSetCharBoldValue);
    gs.fontBold = state.boldValue;
  }
  if (all || gs.fontShearX != state.shearX || gs.fontShearY != state.shearY) {
    XlWriteAttr(dev, kXlAttrCharShear, [&] { return XlWriteReal32XY(dev, state.shearX, state.shearY); });
    Operator(dev, kXlOpSetCharShear);
    gs.fontShearX = state.shearX;
    gs.fontShearY = state.shearY;
  }
  if (all || gs.fontScaleX != state.scaleX || gs.fontScaleY != state.scaleY) {
    XlWriteAttr(dev, kXlAttrCharScale, [&] { return XlWriteReal32XY(dev, state.scaleX, state.scaleY); });
    Operator(dev, kXlOpSetCharScale);
    gs.fontScaleX = state.scaleX;
    gs.fontScaleY = state.scaleY;
  }
  if (all || gs.charSubMode != state.subMode) {
    XlWriteAttr(dev, kXlAttrCharSubModeArray, [&] { return XlWriteUByteArray(dev, 1, &state.subMode); });
    Operator(dev, kXlOpSetCharSubMode);
    gs.charSubMode = state.subMode;
  }
  if (all || gs.writingMode != state.writingMode) {
    XlWriteAttr(dev, kXlAttrWritingMode, [&] { return XlWriteUByte(dev, state.writingMode); });
    Operator(dev, kXlOpSetCharAttributes);
    gs.writingMode = state.writingMode;
  }
  const auto* name = reinterpret_cast<const BYTE*>(state.fontName.data());
  // Called for every run, unlike the attributes around it; the call itself leaves out a font that
  // is already set. It has to come while fontNotSet still holds its old value.
  XlSetFont(dev, static_cast<uint16_t>(std::min<size_t>(state.fontName.size(), 0xFFFF)), name, state.charSize,
            state.symbolSet);
  // The cursor is not compared with anything: each run names its own start.
  XlSetCursorAt(dev, glyphs.front().ptl);
  if (all || gs.charAngle != state.charAngle) {
    // The protocol types the angle as a signed number.
    XlWriteAttr(dev, kXlAttrCharAngle, [&] { return XlWriteSInt16(dev, state.charAngle); });
    Operator(dev, kXlOpSetCharAngle);
    gs.charAngle = state.charAngle;
  }
  const XlTextSpacing spacing = ComputeTextSpacing(glyphs, charIncrement, flags);
  // The cast cannot cut the number, since SendTextRun refuses more than 0xFFFF codes. The same
  // count fits the spacing arrays, which have one entry per glyph.
  const auto count = static_cast<uint16_t>(codes.size());
  XlWriteAttr(dev, kXlAttrTextData, [&] { return XlWriteUInt16Array(dev, count, codes.data()); });
  if (!spacing.x.empty())
    XlWriteAttr(dev, kXlAttrXSpacingData, [&] { return XlWriteSInt16Array(dev, count, spacing.x.data()); });
  if (!spacing.y.empty())
    XlWriteAttr(dev, kXlAttrYSpacingData, [&] { return XlWriteSInt16Array(dev, count, spacing.y.data()); });
  Operator(dev, kXlOpText);
  // The results of the single writes above are dropped; the stream's status collects a failure
  // from any of them.
  if (XlStreamStatus(dev) < 0) return -1;
  gs.fontNotSet = 0;
  return 0;
}

}  // namespace

int SendTextRun(XlDevData* dev, std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags,
                std::span<const uint16_t> codes, const TextRunState& state) {
  // These refusals come before any write, so the cached font state stays as it was.
  if (dev == nullptr || glyphs.empty() || codes.size() != glyphs.size() || codes.size() > 0xFFFF) return -1;
  // After a write failed the printer's text state is unknown: the next run
  // sends all of it.
  if (WriteTextRun(dev, glyphs, charIncrement, flags, codes, state) < 0) {
    dev->gs.fontNotSet = 1;
    return -1;
  }
  return 0;
}
