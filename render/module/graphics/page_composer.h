#pragma once
// The drawing code's way to the graphics library: each composer operation
// calls the library at once (modes 1 and 4), writes its command record
// (modes 2, 3 and 4, the call first), or does nothing (modes 0 and 5). A
// cache of the last state sent suppresses repeated state.
#include <array>
#include <cstdint>
#include <vector>

struct OutputState;

struct GraphicsStateCache {
  int32_t valid = 1;  // 0 while stored pages are played: every state is sent
  std::array<float, 6> axis{};
  float lineWidth = 0.0f;
  int16_t lineJoin = -1;
  int16_t lineCap = -1;
  float miterLimit = -1.0f;
  int16_t strokeAdjust = -1;
  int16_t fillRule = 0;
  int16_t drawMode = 0;
  int32_t ropKind = 0;
  int32_t ropValue = 0;
  int16_t solidTarget = 0;
  int16_t solidSpace = 0;
  int32_t solidColour = -1;
  int16_t lineStyle = 255;
  struct {
    int32_t startX = 0, startY = 0;
    int16_t target = 0, space = 0, depth = 0, width = 0, height = 0, order = 0;
    int32_t size = 0;
    std::vector<uint8_t> bytes;  // empty: no pattern cached
  } rasterPattern;
  struct {
    int16_t target = 0, space = 0, mode = 0;
    int32_t colour = 0;
  } patternBackground;
  int16_t lineFlag = -1;
  int16_t fillFlag = -1;
  int32_t patternResolution = 0;
};

// An image or mask header waiting for its data. Nothing of it reaches the
// library or a record until all the data it announced have come, so an
// image that never completes leaves no trace and no record stands without
// its data.
struct ImageDataCollector {
  std::vector<uint8_t> header;   // copy of the composer's header
  std::vector<uint8_t> palette;  // copy of its palette
  int16_t kind = 0;              // 0 none, 1 mask, 2 image
  std::vector<uint8_t> buffer;
  uint32_t expected = 0;
  uint32_t collected = 0;
};
inline constexpr int16_t kCollectNone = 0;
inline constexpr int16_t kCollectMask = 1;
inline constexpr int16_t kCollectImage = 2;

struct PageComposer {
  GraphicsStateCache cache;
  OutputState* output = nullptr;
  int32_t layout = 0;  // 1 when the job places pages with N-up, poster, booklet or similar
  int32_t pointKnown = 0;
  int32_t pointX = 0;
  int32_t pointY = 0;
  // The image or mask whose data are still due; more data than its
  // header announced are refused.
  ImageDataCollector pendingImage;
  // Filled by the job settings at document start.
  int32_t state = 1;
  int32_t fontStream = 0;
  int32_t systemGeneration = 0;
  int32_t fontOptions = 0;  // setting 8205
};

// Header of "Cp": a 1-bit mask painted with the current fill.
struct ComposerMaskHeader {
  float x = 0, y = 0;
  uint16_t width = 0, height = 0;
  uint8_t polarity = 0;
  std::array<float, 6> matrix{};
  uint32_t dataLength = 0;
};

// Header of "Cq": an image with an optional mask.
struct ComposerImageHeader {
  float x = 0, y = 0;
  std::array<float, 6> matrix{};
  uint16_t width = 0, height = 0;
  uint8_t maskKind = 1;  // 1 none, 2 mask
  uint8_t maskFormat = 0;
  uint32_t maskLength = 0;
  uint8_t imageKind = 1;  // 1 none, 2 image
  uint8_t colourFormat = 0;
  uint8_t paletteBits = 0;  // palette formats 8..11 only
  uint16_t paletteCount = 0;
  uint16_t paletteLength = 0;
  const uint8_t* palette = nullptr;
  uint8_t imageFlag = 0;
  uint8_t bitsPerComponent = 0;
  uint8_t compression = 0;
  uint32_t dataLength = 0;
};

// 28.4 fixed-point point (1/16 pixel).
struct FixPoint {
  int32_t x, y;
};

// Every operation gives 0 or -1.
int ComposerSetAxis(PageComposer* composer, const float matrix[6]);
int ComposerSetRectangleClip(PageComposer* composer, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int ComposerClipPath(PageComposer* composer);
int ComposerInitClip(PageComposer* composer);
int ComposerSetLineWidth(PageComposer* composer, float width);
int ComposerSetLineCap(PageComposer* composer, uint8_t cap);
int ComposerSetLineJoin(PageComposer* composer, uint8_t join);
int ComposerSetMiterLimit(PageComposer* composer, float limit);
int ComposerSetLineType(PageComposer* composer, uint8_t style, float offset, uint8_t count, const float* values);
int ComposerSetLineTypeInts(PageComposer* composer, uint8_t style, int32_t offset, uint8_t count,
                            const int32_t* values);
int ComposerAdjustStrokeOff(PageComposer* composer);
int ComposerSetFillMode(PageComposer* composer, uint8_t rule);
int ComposerSetDrawMode(PageComposer* composer, uint8_t mode);
int ComposerSetRopMode(PageComposer* composer, uint8_t kind, int32_t value);
int ComposerSetSolidColor(PageComposer* composer, uint8_t target, uint8_t space, const uint8_t colour[3]);
int ComposerSetPatternBackground(PageComposer* composer, uint8_t target, uint8_t space, uint8_t mode,
                                 const uint8_t colour[3]);
int ComposerSetHatchPattern(PageComposer* composer, int32_t startX, int32_t startY, uint8_t target,
                            uint8_t foregroundSpace, uint8_t hatch, const uint8_t colour[3]);
int ComposerSetMaskPattern(PageComposer* composer, int32_t startX, int32_t startY, uint8_t target, uint8_t space,
                           const uint8_t colour[3], uint16_t width, uint16_t height, const uint8_t* rows);
int ComposerSetRasterPattern(PageComposer* composer, int32_t startX, int32_t startY, uint8_t target, uint8_t space,
                             uint16_t width, uint16_t height, uint32_t size, const uint8_t* bytes);
int ComposerSetShadePattern(PageComposer* composer, uint8_t target, uint32_t colour);
int ComposerInitPath(PageComposer* composer);
int ComposerClosePath(PageComposer* composer);
int ComposerMovePoint(PageComposer* composer, FixPoint point);
int ComposerAddLinePath(PageComposer* composer, uint16_t count, const FixPoint* points);
int ComposerAddBezierPath(PageComposer* composer, uint16_t segments, const FixPoint* points);
int ComposerDrawPath(PageComposer* composer);
int ComposerDrawRectangle(PageComposer* composer, FixPoint topLeft, FixPoint bottomRight);
int ComposerDrawRectangleInts(PageComposer* composer, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int ComposerDrawEllipseArc(PageComposer* composer, const float values[6]);
// A mask or image header waits for its data (ComposerImageData): once all
// the bytes it announced have come, the library is called and the record
// with its data written, by the mode of that moment. A new header drops
// the one still waiting.
int ComposerDrawImageMask(PageComposer* composer, const ComposerMaskHeader& header);
int ComposerDrawImage(PageComposer* composer, const ComposerImageHeader& header);
int ComposerImageData(PageComposer* composer, const uint8_t* bytes, uint32_t length);
// Gives up the image whose data are still due: neither the library nor
// the recorded output gets any of it.
int ComposerCancelImage(PageComposer* composer);
// "DE": one glyph given as data; the block starts with 4 bytes and its
// total length (32 bits, little-endian).
int ComposerDrawDataFont(PageComposer* composer, float x, float y, int32_t value, const uint8_t* glyph);

// Job and page records of the page flow.
int ComposerStartJob(PageComposer* composer, uint8_t colourDeviceKind, uint16_t smoothing);  // "EA"
int WriteStartPage(PageComposer* composer);                                                  // "Ec"
int ComposerShowPage(PageComposer* composer);                                                // "FB"
int ComposerEndPage(PageComposer* composer);                                                 // "ED"
int ComposerEndJob(PageComposer* composer);                                                  // "EB"
int ComposerSetPatternResolution(PageComposer* composer, uint16_t resolution);               // "FA"
int WriteGraphicsMode(PageComposer* composer, int line, int fill);                           // "FF"
// Marks every cached value unknown (each page and layout change).
void ComposerResetState(PageComposer* composer);
