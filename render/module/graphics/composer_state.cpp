// The composer's graphics-state operations and the cache that keeps
// repeated state off the output.
#include <algorithm>
#include <cstring>
#include <vector>

#include "module/graphics/composer_record.h"

using namespace composer;

namespace {

// Sets a page's graphics state, either through the bound library functions or by writing a record
// with a two-letter opcode, and skips values the composer already holds. An operation resolves a
// Route, gives -1 without a state and 0 when idle, compares the value where it is cached, then
// hands Send both ways of doing the work. Cached values are stored only after success, and are
// trusted only while the valid field is non-zero. Solid and pattern fills share the output's fill,
// so setting one can drop another's entry. The pattern background lives in the session and must be
// set before the hatch or mask using it.
bool Cached(const PageComposer* composer) { return composer->cache.valid != 0; }

// Empties the entry, byte buffer included. ComposerSetRasterPattern takes an empty buffer to mean
// that no raster is known, so the next raster goes out even if it repeats the last one.
void ForgetRasterPattern(GraphicsStateCache& cache) {
  cache.rasterPattern = {};
}

// ColourValue returns 0 to 0xFFFFFF, so no requested colour can match -1.
void ForgetSolidColour(GraphicsStateCache& cache) { cache.solidColour = -1; }

// Packs a colour into one integer for comparing and storing. Space 3 uses the first byte alone and
// repeats it, so 0x80 becomes 0x808080 and the other two bytes play no part in the comparison.
// Other spaces pack the bytes in order: {0x12, 0x34, 0x56} becomes 0x123456.
int32_t ColourValue(uint8_t space, const uint8_t colour[3]) {
  return space == 3 ? colour[0] * 0x010101 : colour[0] << 16 | colour[1] << 8 | colour[2];
}

}  // namespace

// Changes the cache only: nothing is written to the output, and the valid field keeps its value.
void ComposerResetState(PageComposer* composer) {
  if (composer == nullptr) return;
  GraphicsStateCache& c = composer->cache;
  // No byte value equals -1, so the first cap, join or stroke adjustment after a reset is sent.
  // The fields have to be wider than a byte to keep -1 apart from 255.
  c.lineJoin = c.lineCap = c.strokeAdjust = -1;
  c.miterLimit = -1.0f;
  c.lineStyle = 255;
  c.lineFlag = c.fillFlag = -1;
  c.solidColour = -1;
  ForgetRasterPattern(c);
  // Zero is a real value here, not a mark for "unknown". While the cache is valid, a width of 0,
  // fill rule 0 or draw mode 0 requested straight after a reset counts as already set and is not
  // sent.
  c.lineWidth = 0.0f;
  c.fillRule = c.drawMode = 0;
  c.ropKind = 0;
  c.patternBackground = {};
  c.axis = {};
  // In other layouts the resolution outlives the reset, so asking for the same one again is still
  // skipped.
  if (composer->layout == 1) c.patternResolution = 0;
}

int ComposerSetAxis(PageComposer* composer, const float matrix[6]) {
  const Route route = RouteOf(composer);
  // The matrix is tested before the idle check, so a null matrix gives -1 even on an idle route.
  if (matrix == nullptr || !route.state) return -1;
  if (route.Idle()) return 0;
  // All six numbers must match exactly; one changed number sends the whole matrix again.
  if (Cached(composer) && std::equal(matrix, matrix + 6, composer->cache.axis.begin())) return 0;
  const int r = Send(
      route, [&] { return route.Rq().SetAxis(route.Handle(), matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]); },
      [&] {
        Record record(route.state, Op('A', 'a'));
        for (int i = 0; i < 6; ++i) record.Real(matrix[i]);
        return record.Result();
      });
  // A failed send leaves the old matrix in the cache, so a repeat of the call tries again instead
  // of being skipped.
  if (r == 0) std::copy(matrix, matrix + 6, composer->cache.axis.begin());
  return r;
}

// The clip has no cache entry, so a repeated rectangle is sent again.
int ComposerSetRectangleClip(PageComposer* composer, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // One opcode covers all four coordinates, so a single one that does not fit a word turns the
  // whole record into reals.
  const bool words = FitsWord(x0) && FitsWord(y0) && FitsWord(x1) && FitsWord(y1);
  return Send(
      route,
      [&] {
        // The library takes arrays of corners; the count of 1 goes with one x, y pair in each
        // array.
        const int p1[2] = {x0, y0};
        const int p2[2] = {x1, y1};
        return route.Rq().SetRectangleClip(route.Handle(), 1, p1, p2);
      },
      [&] {
        Record record(route.state, words ? Op('A', 'B') : Op('A', 'b'));
        // A negative coordinate keeps its bit pattern through the cast: -5 becomes 0xFFFFFFFB,
        // whose low 16 bits, 0xFFFB, still read as -5.
        for (int32_t v : {x0, y0, x1, y1}) words ? record.Word(static_cast<uint32_t>(v)) : record.Real(static_cast<float>(v));
        return record.Result();
      });
}

int ComposerClipPath(PageComposer* composer) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  return Send(
      route, [&] { return route.Rq().ClipPath(route.Handle(), 2); },
      [&] { return Record(route.state, Op('A', 'C')).Result(); });
}

// As the clip is not cached, resetting it leaves no cache entry to update.
int ComposerInitClip(PageComposer* composer) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  return Send(
      route, [&] { return route.Rq().InitClip(route.Handle()); },
      [&] { return Record(route.state, Op('A', 'R')).Result(); });
}

int ComposerSetLineWidth(PageComposer* composer, float width) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // This is an exact float comparison. A NaN never equals itself, so it is sent on each call.
  if (Cached(composer) && composer->cache.lineWidth == width) return 0;
  const bool word = FitsWord(width);
  const int r = Send(
      route, [&] { return route.Rq().SetLineWidth(route.Handle(), width); },
      [&] {
        Record record(route.state, word ? Op('A', 'D') : Op('A', 'd'));
        // The cast goes through int32_t because converting a negative float straight to an
        // unsigned type is undefined.
        word ? record.Word(static_cast<uint32_t>(static_cast<int32_t>(width))) : record.Real(width);
        return record.Result();
      });
  if (r == 0) composer->cache.lineWidth = width;
  return r;
}

namespace {

// Line cap, line join, fill rule and draw mode: a byte, cached.
int SendCachedByte(PageComposer* composer, int16_t* cached, uint8_t value, uint16_t opcode,
                   int (*RQFunctionTable::*call)(RQ_Handle*, int16_t)) {
  // The call argument selects a member of the function table that is itself a function pointer,
  // which lets one body serve four library functions. The cached pointer must point into this same
  // composer's cache.
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  if (Cached(composer) && *cached == value) return 0;
  const int r = Send(
      route, [&] { return (route.Rq().*call)(route.Handle(), value); },
      [&] { return Record(route.state, opcode).Byte(value).Result(); });
  if (r == 0) *cached = value;
  return r;
}

}  // namespace

int ComposerSetLineCap(PageComposer* composer, uint8_t cap) {
  // The check has to be here, because the address of a cache field is taken before SendCachedByte
  // can look at the composer.
  if (composer == nullptr) return -1;
  return SendCachedByte(composer, &composer->cache.lineCap, cap, Op('A', 'E'), &RQFunctionTable::SetLineCap);
}

int ComposerSetLineJoin(PageComposer* composer, uint8_t join) {
  if (composer == nullptr) return -1;
  return SendCachedByte(composer, &composer->cache.lineJoin, join, Op('A', 'F'), &RQFunctionTable::SetLineJoin);
}

int ComposerSetFillMode(PageComposer* composer, uint8_t rule) {
  if (composer == nullptr) return -1;
  return SendCachedByte(composer, &composer->cache.fillRule, rule, Op('A', 'J'), &RQFunctionTable::SetFillMode);
}

int ComposerSetDrawMode(PageComposer* composer, uint8_t mode) {
  if (composer == nullptr) return -1;
  return SendCachedByte(composer, &composer->cache.drawMode, mode, Op('A', 'K'), &RQFunctionTable::SetDrawMode);
}

int ComposerSetMiterLimit(PageComposer* composer, float limit) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  if (Cached(composer) && composer->cache.miterLimit == limit) return 0;
  // The short form needs a whole number in signed byte range: 10.0 is written as a byte, while
  // 10.5 and 200.0 are written as reals. A NaN fails the first test and also goes as a real.
  const bool byte = std::nearbyint(limit) == limit && limit >= -128.0f && limit <= 127.0f;
  const int r = Send(
      route, [&] { return route.Rq().SetMiterLimit(route.Handle(), limit); },
      [&] {
        Record record(route.state, byte ? Op('A', 'G') : Op('A', 'g'));
        byte ? record.Byte(static_cast<uint32_t>(static_cast<int32_t>(limit))) : record.Real(limit);
        return record.Result();
      });
  if (r == 0) composer->cache.miterLimit = limit;
  return r;
}

// The dash list counts only for style 6. For other styles the library gets a count of 0 and a null
// list, whatever the caller passed.
int ComposerSetLineType(PageComposer* composer, uint8_t style, float offset, uint8_t count, const float* values) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  constexpr uint8_t kUserDashes = 6;
  const bool dashes = style == kUserDashes;
  if (dashes && count > 0 && values == nullptr) return -1;
  // A user dash list is sent every time; other styles only when they change.
  if (!dashes && Cached(composer) && composer->cache.lineStyle == style) return 0;
  // Offset and dashes share one form, so one length that does not fit a word makes all of them
  // reals. For other styles the offset still picks the opcode, although the record then ends after
  // the style byte.
  bool words = FitsWord(offset);
  // Testing the dashes flag in the loop condition keeps the list unread for other styles, where it
  // may be null.
  for (int i = 0; dashes && i < count; ++i) words = words && FitsWord(values[i]);
  const int r = Send(
      route,
      [&] { return route.Rq().SetLineType(route.Handle(), style, offset, dashes ? count : 0, dashes ? values : nullptr); },
      [&] {
        Record record(route.state, words ? Op('A', 'H') : Op('A', 'h'));
        record.Byte(style);
        if (dashes) {
          words ? record.Word(static_cast<uint32_t>(static_cast<int32_t>(offset))) : record.Real(offset);
          record.Byte(count);
          for (int i = 0; i < count; ++i)
            words ? record.Word(static_cast<uint32_t>(static_cast<int32_t>(values[i]))) : record.Real(values[i]);
        }
        return record.Result();
      });
  // After a dash list the cache holds 255 instead of 6, so going back to a style such as 0 is seen
  // as a change and sent.
  if (r == 0) composer->cache.lineStyle = dashes ? 255 : style;
  return r;
}

int ComposerSetLineTypeInts(PageComposer* composer, uint8_t style, int32_t offset, uint8_t count,
                            const int32_t* values) {
  // Offset and list are dropped for other styles, so a null list is accepted there with any count.
  if (style != 6) return ComposerSetLineType(composer, style, 0.0f, 0, nullptr);
  // This must come before the vector, whose constructor would read through the null pointer. With
  // a count of 0 the vector is empty and its data pointer may be null, which ComposerSetLineType
  // accepts.
  if (count > 0 && values == nullptr) return -1;
  std::vector<float> reals(values, values + count);
  return ComposerSetLineType(composer, style, static_cast<float>(offset), count, reals.data());
}

int ComposerAdjustStrokeOff(PageComposer* composer) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // Only 0 is stored here, so after one success further calls are skipped until a reset puts back
  // -1.
  if (Cached(composer) && composer->cache.strokeAdjust == 0) return 0;
  const int r = Send(
      route, [&] { return route.Rq().AdjustStroke(route.Handle(), 0); },
      [&] { return Record(route.state, Op('A', 'I')).Byte(0).Result(); });
  if (r == 0) composer->cache.strokeAdjust = 0;
  return r;
}

int ComposerSetRopMode(PageComposer* composer, uint8_t kind, int32_t value) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // Kind and value are compared together: the same value under another kind is sent.
  if (Cached(composer) && composer->cache.ropKind == kind && composer->cache.ropValue == value) return 0;
  const int r = Send(
      route, [&] { return route.Rq().SetRopMode(route.Handle(), kind, value); },
      [&] { return Record(route.state, Op('A', 'L')).Byte(kind).Long(value).Result(); });
  if (r == 0) {
    composer->cache.ropKind = kind;
    composer->cache.ropValue = value;
  }
  return r;
}

int ComposerSetSolidColor(PageComposer* composer, uint8_t target, uint8_t space, const uint8_t colour[3]) {
  const Route route = RouteOf(composer);
  if (!route.state || colour == nullptr) return -1;
  if (route.Idle()) return 0;
  GraphicsStateCache& cache = composer->cache;
  const int32_t value = ColourValue(space, colour);
  // One entry serves all targets, so setting target 0, then 1, then 0 again in the same colour
  // sends the last one too.
  if (Cached(composer) && cache.solidTarget == target && cache.solidSpace == space && cache.solidColour == value)
    return 0;
  const int r = Send(
      route, [&] { return route.Rq().SetSolidColor(route.Handle(), target, space, colour); },
      [&] { return Record(route.state, Op('A', 'M')).Byte(target).Byte(space).Colour(space, colour).Result(); });
  if (r == 0) {
    cache.solidTarget = target;
    cache.solidSpace = space;
    cache.solidColour = value;
    // The solid colour has taken the raster's place, so a later request for that raster must go
    // out even with unchanged bytes.
    ForgetRasterPattern(cache);
  }
  return r;
}

// Sends nothing. It records in the session the background that hatch and mask operations copy into
// their own output, so a change shows only with the next of those.
int ComposerSetPatternBackground(PageComposer* composer, uint8_t target, uint8_t space, uint8_t mode,
                                 const uint8_t colour[3]) {
  const Route route = RouteOf(composer);
  if (!route.state || colour == nullptr) return -1;
  if (route.Idle()) return 0;
  if (route.session == nullptr) return -1;
  auto& cached = composer->cache.patternBackground;
  const int32_t value = ColourValue(space, colour);
  if (Cached(composer) && cached.target == target && cached.space == space && cached.mode == mode &&
      cached.colour == value)
    return 0;
  // Mode 1 gives transparency 2, and other modes give 1. The cache keeps the mode as passed, so
  // the comparison above works on the caller's own arguments and not on the derived value.
  route.session->patternBackground =
      PatternBackground{target, space, static_cast<uint8_t>(mode == 1 ? 2 : 1), value};
  cached.target = target;
  cached.space = space;
  cached.mode = mode;
  cached.colour = value;
  return 0;
}

// Hatches are not cached: a call on a route that is not idle is sent, with the background the
// session holds at that moment.
int ComposerSetHatchPattern(PageComposer* composer, int32_t startX, int32_t startY, uint8_t target,
                            uint8_t foregroundSpace, uint8_t hatch, const uint8_t colour[3]) {
  const Route route = RouteOf(composer);
  if (!route.state || colour == nullptr) return -1;
  if (route.Idle()) return 0;
  if (route.session == nullptr) return -1;
  const PatternBackground background = route.session->patternBackground;
  uint8_t backColour[3];
  // The session stores the background packed, while the library and the record want bytes. A space
  // 3 background was packed by repeating its byte, so all three bytes come out equal.
  ColourBytes(background.colour, backColour);
  const bool words = FitsWord(startX) && FitsWord(startY);
  const int r = Send(
      route,
      [&] {
        const int start[2] = {startX, startY};
        // The library takes the halves of the hatch byte apart, so 0x53 is passed as 5 and 3; the
        // record carries the byte whole.
        return route.Rq().SetHatchPattern(route.Handle(), start, target, foregroundSpace, background.colourSpace,
                                          hatch >> 4, colour, backColour, background.transparency, hatch & 0x0F);
      },
      [&] {
        Record record(route.state, words ? Op('A', 'N') : Op('A', 'n'));
        if (words) record.Word(static_cast<uint32_t>(startX)).Word(static_cast<uint32_t>(startY));
        else record.Real(static_cast<float>(startX)).Real(static_cast<float>(startY));
        record.Byte(target).Byte(foregroundSpace).Colour(foregroundSpace, colour).Byte(hatch);
        record.Byte(background.transparency).Byte(background.colourSpace).Colour(background.colourSpace, backColour);
        return record.Result();
      });
  // The fill is a hatch now: the same solid colour must be sent again.
  if (r == 0) ForgetSolidColour(composer->cache);
  return r;
}

int ComposerSetMaskPattern(PageComposer* composer, int32_t startX, int32_t startY, uint8_t target, uint8_t space,
                           const uint8_t colour[3], uint16_t width, uint16_t height, const uint8_t* rows) {
  const Route route = RouteOf(composer);
  if (!route.state || colour == nullptr || rows == nullptr) return -1;
  if (route.Idle()) return 0;
  if (route.session == nullptr) return -1;
  const PatternBackground background = route.session->patternBackground;
  uint8_t backColour[3];
  ColourBytes(background.colour, backColour);
  const bool words = FitsWord(startX) && FitsWord(startY);
  // Rows are padded to whole bytes: a width of 8 takes 1 byte a row and 9 takes 2, so a 9 by 4
  // mask is 8 bytes. The caller's rows must hold that many. The largest product, 8192 * 65535,
  // still fits.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) + 7) / 8 * height;
  const int r = Send(
      route,
      [&] {
        const int start[2] = {startX, startY};
        return route.Rq().SetMaskPattern(route.Handle(), start, target, space, background.colourSpace, 1, colour,
                                         backColour, background.transparency, width, height, rows);
      },
      [&] {
        Record record(route.state, words ? Op('A', 'O') : Op('A', 'o'));
        if (words) record.Word(static_cast<uint32_t>(startX)).Word(static_cast<uint32_t>(startY));
        else record.Real(static_cast<float>(startX)).Real(static_cast<float>(startY));
        record.Byte(target).Byte(space).Colour(space, colour).Byte(1).Word(width).Word(height);
        record.Bytes(rowBytes, rows);
        record.Byte(background.transparency).Byte(background.colourSpace).Colour(background.colourSpace, backColour);
        return record.Result();
      });
  if (r == 0) {
    // The mask has replaced whatever filled before, so the same solid colour or raster must be
    // sent again.
    ForgetSolidColour(composer->cache);
    ForgetRasterPattern(composer->cache);
  }
  return r;
}

int ComposerSetRasterPattern(PageComposer* composer, int32_t startX, int32_t startY, uint8_t target, uint8_t space,
                             uint16_t width, uint16_t height, uint32_t size, const uint8_t* bytes) {
  const Route route = RouteOf(composer);
  // A null pointer is allowed with size 0 only. Larger sizes than 0x7FFFFFFF would turn negative
  // in the signed 32-bit length used below.
  if (!route.state || (bytes == nullptr && size > 0) || size > 0x7FFFFFFFu) return -1;
  if (route.Idle()) return 0;
  auto& cached = composer->cache.rasterPattern;
  constexpr int16_t kDepth = 8;
  constexpr int16_t kOrder = 1;
  // Depth and order are constants, so they are stored but not compared. The byte comparison comes
  // last, after the cheap ones. A raster of size 0 leaves the buffer empty and is therefore sent
  // each time.
  if (Cached(composer) && !cached.bytes.empty() && cached.startX == startX && cached.startY == startY &&
      cached.target == target && cached.space == space && cached.width == static_cast<int16_t>(width) &&
      cached.height == static_cast<int16_t>(height) && cached.size == static_cast<int32_t>(size) &&
      std::equal(bytes, bytes + size, cached.bytes.begin(), cached.bytes.end()))
    return 0;
  const int r = Send(
      route,
      [&] {
        const int start[2] = {startX, startY};
        return route.Rq().SetRasterPattern(route.Handle(), start, target, space, kDepth, static_cast<int16_t>(width),
                                           static_cast<int16_t>(height), kOrder, static_cast<int>(size), bytes);
      },
      [&] {
        Record record(route.state, Op('A', 'P'));
        record.Word(static_cast<uint32_t>(startX)).Word(static_cast<uint32_t>(startY)).Byte(target).Byte(space);
        record.Byte(kDepth).Word(width).Word(height).Byte(kOrder).Long(static_cast<int32_t>(size));
        record.Bytes(size, bytes);
        return record.Result();
      });
  if (r == 0) {
    cached.startX = startX;
    cached.startY = startY;
    cached.target = target;
    cached.space = space;
    cached.depth = kDepth;
    // Stored in the signed type the comparison casts to: a width of 40000 is kept as -25536 and
    // matches only because both sides are cast.
    cached.width = static_cast<int16_t>(width);
    cached.height = static_cast<int16_t>(height);
    cached.order = kOrder;
    cached.size = static_cast<int32_t>(size);
    // The cache keeps its own copy, since the caller's buffer may change or be freed before the
    // next comparison.
    cached.bytes.assign(bytes, bytes + size);
    ForgetSolidColour(composer->cache);
  }
  return r;
}

// Builds a shade from two operations, a background and an 8 by 8 mask in the same colour. The
// background comes first because the mask reads it from the session.
int ComposerSetShadePattern(PageComposer* composer, uint8_t target, uint32_t colour) {
  uint8_t rgb[3];
  ColourBytes(static_cast<int32_t>(colour), rgb);
  // Mode 2 is stored as transparency 1. If this fails no mask is sent, as it would pick up the
  // previous background.
  if (ComposerSetPatternBackground(composer, target, 4, 2, rgb) != 0) return -1;
  // One byte for each of eight rows, which is the (8 + 7) / 8 * 8 = 8 bytes ComposerSetMaskPattern
  // works out.
  static constexpr uint8_t kRows[8] = {0xBB, 0xBB, 0xEE, 0xEE, 0xBB, 0xBB, 0xEE, 0xEE};
  return ComposerSetMaskPattern(composer, 0, 0, target, 4, rgb, 8, 8, kRows);
}

int ComposerSetPatternResolution(PageComposer* composer, uint16_t resolution) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  if (Cached(composer) && composer->cache.patternResolution == resolution) return 0;
  const int r = Send(
      route, [&] { return route.Rq().SetPatternResolution(route.Handle(), resolution); },
      [&] { return Record(route.state, Op('F', 'A')).Byte(1).Word(resolution).Result(); });
  if (r == 0) composer->cache.patternResolution = resolution;
  return r;
}

// Sends without consulting the cache, yet stores both flags on success.
int WriteGraphicsMode(PageComposer* composer, int line, int fill) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // Non-zero arguments become 1, so a stored flag is 0 or 1 and stays distinct from the -1 of a
  // reset.
  const int16_t lineFlag = line != 0 ? 1 : 0;
  const int16_t fillFlag = fill != 0 ? 1 : 0;
  // The library takes fill before line, the reverse of this function's parameters. The record
  // packs them as bits: line alone gives 0x1, fill alone 0x4, both 0x5.
  const int r = Send(
      route, [&] { return route.Rq().SetGraphicsMode(route.Handle(), fillFlag, lineFlag); },
      [&] { return Record(route.state, Op('F', 'F')).Byte((lineFlag ? 0x1u : 0u) | (fillFlag ? 0x4u : 0u)).Result(); });
  if (r == 0) {
    composer->cache.lineFlag = lineFlag;
    composer->cache.fillFlag = fillFlag;
  }
  return r;
}
