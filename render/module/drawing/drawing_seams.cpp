// Stand-ins of the clip, brush and colour set-up for a job without them.
#include "drawing/drawing_seams.h"

#include <algorithm>
#include <cstring>

#include "graphics/page_composer.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr uint8_t kDrawFill = 2;
constexpr uint8_t kRopTwoOperandKind = 1;
constexpr uint8_t kSpaceGrey = 3;
constexpr uint8_t kSpaceColour = 4;

BOOL Unsupported() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

PageComposer* ComposerOf(DEVDATA* devdata) { return devdata->output.composer.get(); }

// The two-operand code (1..16) of a pattern-and-destination ROP3; one that
// reads the source copies the pen (13).
int TwoOperandCode(uint8_t rop3) {
  if (((rop3 ^ (rop3 >> 2)) & 0x33) != 0) return 13;
  return (((rop3 >> 4) & 0xC) | ((rop3 >> 2) & 0x3)) + 1;
}

}  // namespace

BOOL SetClipFromClipObject(DEVDATA* devdata, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* queued) {
  PageComposer* composer = ComposerOf(devdata);
  if (composer == nullptr) return FALSE;
  if (queued != nullptr) return Unsupported();
  if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL) return ComposerInitClip(composer) == 0;
  if (clip->iDComplexity != DC_RECT) return Unsupported();
  const RECTL& r = clip->rclBounds;
  if (ComposerInitClip(composer) != 0) return FALSE;
  if (bounds != nullptr && bounds->left >= r.left && bounds->top >= r.top && bounds->right <= r.right &&
      bounds->bottom <= r.bottom)
    return TRUE;
  return ComposerSetRectangleClip(composer, std::min(r.left, r.right), std::min(r.top, r.bottom),
                                  std::max(r.left, r.right), std::max(r.top, r.bottom)) == 0;
}

BOOL SelectBrush(DEVDATA* devdata, int target, POINTL*, BRUSHOBJ* brush, const ROP4* rop4) {
  PageComposer* composer = ComposerOf(devdata);
  if (composer == nullptr || brush == nullptr) return FALSE;
  if (brush->iSolidColor == 0xFFFFFFFF) return Unsupported();
  uint8_t colour[3];
  const int translated = TranslateDrawingColour(devdata, brush->iSolidColor, colour);
  if (translated < 0) return FALSE;
  if (ComposerSetSolidColor(composer, static_cast<uint8_t>(target), translated == 2 ? kSpaceGrey : kSpaceColour,
                            colour) != 0)
    return FALSE;
  if (rop4 == nullptr) return TRUE;
  return ComposerSetRopMode(composer, kRopTwoOperandKind, TwoOperandCode(static_cast<uint8_t>(*rop4))) == 0;
}

int TranslateDrawingColour(DEVDATA*, uint32_t colour, uint8_t out[3]) {
  out[0] = static_cast<uint8_t>(colour);
  out[1] = static_cast<uint8_t>(colour >> 8);
  out[2] = static_cast<uint8_t>(colour >> 16);
  return 1;
}

int CheckImageForColor(DEVDATA*, const uint8_t*, int, int, const uint8_t*, int, int, int) { return 0; }

int PrepareImageColorSteps(DEVDATA*, int, int, int, int, int) { return 0; }

bool ImagesHeldBack(const DEVDATA*) { return false; }

int ConvertImageColors(DEVDATA*, const uint8_t* pixelsIn, uint8_t* pixelsOut, int width, int height,
                       const uint8_t* paletteIn, uint8_t* paletteOut, int entries, int colourFormat, int bits,
                       bool) {
  constexpr int kFormatRgb = 4;
  constexpr int kFormatIndexed = 11;
  if (colourFormat == kFormatRgb && bits == 24) {
    std::memcpy(pixelsOut, pixelsIn, static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    return 1;
  }
  if (colourFormat == kFormatIndexed && (bits == 1 || bits == 4 || bits == 8)) {
    if (entries > 0) std::memcpy(paletteOut, paletteIn, static_cast<size_t>(entries) * 3);
    return 1;
  }
  return -1;
}

int ConvertQueuedImageColors(DEVDATA*, ImageQueue*, bool) { return 0; }
