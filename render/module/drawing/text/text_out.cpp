// DrvTextOut: the call's rectangles, its glyph runs and the red-text
// emphasis, drawn by the module itself, never through the engine.
#include "module/drawing/text/text_out.h"

#include <algorithm>
#include <span>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/drawing/paths/brush.h"
#include "module/drawing/device_colour.h"
#include "module/drawing/drawing_composer.h"
#include "module/drawing/normalised_rect.h"
#include "module/drawing/raster_codes.h"
#include "module/drawing/text/text_colour.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/graphics/page_composer.h"
#include "module/job/document.h"
#include "module/job/document_objects.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/job/flow_seams.h"
#include "module/job/job_flow.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint8_t kFillRuleAlternate = 1;
// The value iSolidColor has when the brush is a pattern and not one colour.
constexpr uint32_t kNoSolidColour = 0xFFFFFFFFu;
constexpr int kColourNotKnown = 4;  // the colour test's "not tested"

std::span<const char16_t> StringText(const STROBJ* string) {
  // Without characters the span is empty, which IsRedText treats as all spaces, so such a string
  // is never red.
  if (string->pwszOrg == nullptr) return {};
  return {reinterpret_cast<const char16_t*>(string->pwszOrg), string->cGlyphs};
}

// Every glyph position of the string, enumerating when it does not hold
// them itself; false when the enumeration fails.
bool AllGlyphPositions(STROBJ* string, std::vector<GLYPHPOS>* positions) {
  positions->clear();
  // Positions held by the string itself are copied at once and the enumeration is left untouched.
  if (string->pgp != nullptr) {
    positions->assign(string->pgp, string->pgp + string->cGlyphs);
    return true;
  }
  STROBJ_vEnumStart(string);
  for (;;) {
    ULONG count = 0;
    GLYPHPOS* batch = nullptr;
    const BOOL more = STROBJ_bEnum(string, &count, &batch);
    // Tested before anything else, since DDI_ERROR is not zero and would otherwise pass for "more
    // to come".
    if (more == static_cast<BOOL>(DDI_ERROR)) return false;
    // Added before the end test, because the last batch comes together with FALSE.
    if (count != 0 && batch != nullptr) positions->insert(positions->end(), batch, batch + count);
    if (!more) break;
  }
  // Rewound, so the string can be enumerated again from its first glyph when it is drawn.
  STROBJ_vEnumStart(string);
  return true;
}

bool IsMonochromeJob(DEVDATA* devdata) {
  return GetEffectiveSettingValue(devdata, SettingId::kOutputColor, Qvpf::kSettingUShort, 2) == 1;
}

bool StampTextPattern(const DEVDATA* devdata) {
  const JobSettings& job = devdata->jobSettings;
  // All three must hold: stamp mode on, at least one of the two kinds set, and a pattern chosen.
  return StampModeOn(devdata) && (job.stampKindA != 0 || job.stampKindB != 0) && job.stampPattern != 0;
}

}  // namespace

BOOL FillOpaqueRectangle(DEVDATA* devdata, const RECTL& rect, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix) {
  // An opaque rectangle without a brush is a failure, and PerformTextOut then gives up before it
  // draws any glyph.
  if (brush == nullptr) return FALSE;
  PageComposer* composer = ComposerOf(devdata);
  const ROP4 rop4 = MixToRop4(mix);
  if (!SelectBrush(devdata, kBrushFill, brushOrigin, brush, &rop4)) return FALSE;
  if (ComposerSetFillMode(composer, kFillRuleAlternate) != 0) return FALSE;
  // Edges given in the wrong order are swapped into place before drawing.
  const RECTL r = NormalisedRect(rect);
  if (ComposerSetDrawMode(composer, kComposerDrawFill) != 0) return FALSE;
  return ComposerDrawRectangleInts(composer, r.left, r.top, r.right, r.bottom) == 0;
}

// The list must not be null, which PerformTextOut checks. No draw mode is set here: the call comes
// after DrawGlyphRuns, which has already chosen kComposerDrawFill.
BOOL FillExtraRectangles(DEVDATA* devdata, const RECTL* rects, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix) {
  PageComposer* composer = ComposerOf(devdata);
  const ROP4 rop4 = MixToRop4(mix);
  if (!SelectBrush(devdata, kBrushFill, brushOrigin, brush, &rop4)) return FALSE;
  if (ComposerSetFillMode(composer, kFillRuleAlternate) != 0) return FALSE;
  // The list ends at a rectangle of four zeros.
  for (const RECTL* r = rects; r->left != 0 || r->top != 0 || r->right != 0 || r->bottom != 0; ++r) {
    const RECTL n = NormalisedRect(*r);
    if (ComposerDrawRectangleInts(composer, n.left, n.top, n.right, n.bottom) != 0) return FALSE;
  }
  return TRUE;
}

BOOL TranslateTextColour(DEVDATA* devdata, uint32_t colour, uint8_t* space, uint8_t bytes[3]) {
  // One pixel, blue first, through the job's text colour steps; whether it
  // is grey is not known beforehand.
  const uint8_t pixel[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16)};
  uint8_t out[3] = {};
  // A negative result is a failure, 1 means three colour bytes came back, and anything else means
  // a single grey byte.
  const int result = TranslateColors(ColorObjectsOf(devdata), kColourNotKnown, devdata, pixel, out, 1, 1,
                                     kTranslateText, 0);
  if (result < 0) return FALSE;
  if (result == 1) {
    *space = kComposerSpaceRgb;
    // The result is blue first like the input, while the composer takes red first. If 0x112233
    // comes back unchanged, out is 33 22 11 and bytes becomes 11 22 33.
    bytes[0] = out[2];
    bytes[1] = out[1];
    bytes[2] = out[0];
  } else {
    *space = kComposerSpaceGrey;
    bytes[0] = out[0];
    bytes[1] = 0;
    bytes[2] = 0;
  }
  return TRUE;
}

BOOL SetTextColour(DEVDATA* devdata, const BRUSHOBJ& brush, MIX mix) {
  PageComposer* composer = ComposerOf(devdata);
  // Only the low byte of the mix, the foreground part, is used.
  if (ComposerSetRopMode(composer, kRopTwoOperand, static_cast<int32_t>(mix & 0xFF)) != 0) return FALSE;
  // Text with a patterned brush is drawn black.
  const uint32_t colour = brush.iSolidColor == kNoSolidColour ? 0 : brush.iSolidColor;
  uint8_t space = kComposerSpaceRgb;
  uint8_t bytes[3];
  // Stamps and headers bypass the job's colour steps. With a stamp pattern the shade replaces the
  // solid colour altogether, so the function returns without setting one.
  if (IsStampOrHeaderDrawing(devdata)) {
    if (StampTextPattern(devdata)) return ComposerSetShadePattern(composer, kComposerFill, colour) == 0;
    DeviceColourToRgb(colour, bytes);
  } else if (!TranslateTextColour(devdata, colour, &space, bytes)) {
    return FALSE;
  }
  return ComposerSetSolidColor(composer, kComposerFill, space == kComposerSpaceRgb ? kComposerSpaceRgb : kComposerSpaceGrey, bytes) == 0;
}

BOOL DrawGlyphRuns(DEVDATA* devdata, STROBJ* string, FONTOBJ* font, const BRUSHOBJ& brush, MIX mix) {
  PageComposer* composer = ComposerOf(devdata);
  const bool bitmaps = UseGlyphBitmaps(devdata, font);
  if (ComposerSetDrawMode(composer, kComposerDrawFill) != 0) return FALSE;
  if (!SetTextColour(devdata, brush, mix)) return FALSE;

  GlyphRun run;
  run.composer = composer;
  run.font = font;
  run.resolution = ReadSettingNumber(devdata, SettingId::kResolutionX);
  run.systemGeneration = SystemGeneration();
  // The bold setting is read only when the engine asks for simulated bold; otherwise 0 is passed
  // on.
  run.boldNumber = (font->flFontType & FO_SIM_BOLD) ? ReadBoldNumber() : 0;
  run.accel = string->flAccel;
  run.charInc = string->ulCharInc;
  const auto draw = [&](std::span<const GLYPHPOS> glyphs, std::span<const char16_t> text) {
    return bitmaps ? DrawBitmapGlyphs(run, glyphs, text) : DrawOutlineGlyphs(run, glyphs, text);
  };

  std::span<const char16_t> text = StringText(string);
  // All glyphs are at hand, so they are drawn as one run with the whole text.
  if (string->pgp != nullptr) return draw({string->pgp, string->cGlyphs}, text);
  STROBJ_vEnumStart(string);
  for (;;) {
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    const BOOL more = STROBJ_bEnum(string, &count, &glyphs);
    // Batches drawn before the error stay drawn; the caller only learns that the string as a whole
    // failed.
    if (more == static_cast<BOOL>(DDI_ERROR)) return FALSE;
    if (count != 0) {
      if (glyphs == nullptr) return FALSE;
      // Each batch takes its share of the characters and the rest moves on to the next. With 5
      // characters and batches of 3 and 3, the second gets 2; without the minimum, first() would
      // be asked for more than the span holds.
      const size_t used = std::min<size_t>(count, text.size());
      if (!draw({glyphs, count}, text.first(used))) return FALSE;
      text = text.subspan(used);
    }
    if (!more) return TRUE;
  }
}

BOOL PerformTextOut(DEVDATA* devdata, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                    RECTL* extraRects, RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin,
                    MIX mix) {
  // Everything is checked before the image queue is flushed, so a refused call changes nothing in
  // the output.
  if (surface == nullptr || string == nullptr || font == nullptr || foreground == nullptr ||
      !IsValidDevData(devdata) || (devdata->flags & kDevDataDocumentFailed))
    return FALSE;
  FlushImageQueue(devdata, true);  // its result does not stop the text
  const int ready = PrepareDrawing(devdata);
  // Reported as success, so the engine sees the text as drawn although nothing was output.
  if (ready == kDrawingIgnored) return TRUE;
  // The composer is looked up only after PrepareDrawing; the drawing functions called from here on
  // use it without testing it again.
  if (ready != 0 || ComposerOf(devdata) == nullptr) return FALSE;
  if (!ClipExemptForStampOrHeader(devdata) && !SetClipFromClipObject(devdata, clip, nullptr, nullptr)) return FALSE;
  // Drawn before the glyphs, since the text has to lie on top of its background.
  if (opaqueRect != nullptr && !FillOpaqueRectangle(devdata, *opaqueRect, opaque, brushOrigin, mix)) return FALSE;

  // A local copy, so turning the colour black below does not touch the caller's brush. The extra
  // rectangles and the emphasis use this copy too and follow the change.
  BRUSHOBJ brush = *foreground;
  const int emphasis = devdata->jobSettings.emphasis;
  bool red = false;
  // The positions are collected only when an emphasis is chosen, as nothing else here needs them
  // all at once.
  if (emphasis != 0) {
    std::vector<GLYPHPOS> positions;
    if (!AllGlyphPositions(string, &positions)) return FALSE;
    // Must come before the colour is set to black, which has no hue and would never count as red.
    // A brush without a solid colour reads as white here, so it is not red either.
    red = IsRedText(brush.iSolidColor, StringText(string), string->flAccel, positions);
  }
  if (red && IsMonochromeJob(devdata)) brush.iSolidColor = 0;  // red text printed black

  if (!DrawGlyphRuns(devdata, string, font, brush, mix)) return FALSE;
  if (extraRects != nullptr && !FillExtraRectangles(devdata, extraRects, &brush, brushOrigin, mix)) return FALSE;
  // Last, so the shade or bar goes over the finished text. Slanted text also returns TRUE, having
  // drawn nothing.
  if (red && !DrawRedTextEmphasis(devdata, ComposerOf(devdata), string, font, emphasis, brush.iSolidColor))
    return FALSE;
  return TRUE;
}
