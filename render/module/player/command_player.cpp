// The command player: decoding of stored command records and the library
// call of each.
#include "module/player/command_player.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "module/graphics/graphics_session.h"
#include "module/output/command_reader.h"
#include "module/output/output_state.h"

namespace {

// What a handler works with: the reader and the bound library.
struct Play {
  OutputState* state;
  CommandReader* reader;
  // A reference, so the table must exist before a Play is built; CommandPlayer tests
  // session->functions for null first.
  const RQFunctionTable& rq;
  RQ_Handle* handle;
};

using Handler = int (*)(Play&);

// Operand readers; each gives false when the operand cannot be read whole.
bool Byte(Play& p, uint8_t* v) { return ReadCommandByte(p.reader, v) == 0; }
bool Word(Play& p, uint16_t* v) { return ReadCommandWord(p.reader, v) == 0; }
// The same 16 bits read as two's complement, so 0xFFFF becomes -1. Coordinates go through here,
// while counts and sizes use Word and stay unsigned.
bool SignedWord(Play& p, int16_t* v) {
  uint16_t w = 0;
  if (!Word(p, &w)) return false;
  *v = static_cast<int16_t>(w);
  return true;
}
bool Long(Play& p, uint32_t* v) { return ReadCommandLong(p.reader, v) == 0; }
// The four bytes are the bit pattern of an IEEE single and are not converted as a number:
// 0x3F800000 gives 1.0.
bool Real(Play& p, float* v) {
  uint32_t bits = 0;
  if (!Long(p, &bits)) return false;
  *v = std::bit_cast<float>(bits);
  return true;
}
// Fills the array in stream order and stops at the first operand that cannot be read, so on false
// the later elements keep their old values.
template <size_t N>
bool Reals(Play& p, std::array<float, N>* v) {
  for (float& r : *v)
    if (!Real(p, &r)) return false;
  return true;
}
// A word coordinate as the library's real.
bool WordReal(Play& p, float* v) {
  int16_t w = 0;
  if (!SignedWord(p, &w)) return false;
  *v = static_cast<float>(w);
  return true;
}

// Bytes still to come before the next control record or the page end: no
// count read from the stream may ask for more.
uint64_t BytesLeft(const Play& p) {
  const PageCursor& cursor = p.state->cursor;
  // Both differences are unsigned, so each is taken only when it is positive and cannot wrap to a
  // huge count. With fill 100, position 40, readLimit 500 and readPosition 300 the answer is 60 +
  // 200 = 260.
  const uint64_t buffered = p.reader->fill > p.reader->position ? p.reader->fill - p.reader->position : 0;
  const uint64_t unread = cursor.readLimit > cursor.readPosition ? cursor.readLimit - cursor.readPosition : 0;
  return buffered + unread;
}

// Scratch array of `count` elements whose stream form takes `streamBytes`
// each; false when the stream cannot hold them or memory runs out.
template <typename T>
bool Scratch(Play& p, std::vector<T>* out, uint64_t count, uint64_t streamBytes) {
  // This test comes before the allocation, so a count the stream cannot back never reaches resize.
  // The element size in memory may differ from streamBytes: a word operand takes 2 bytes in the
  // stream but 4 as a float.
  if (count * streamBytes > BytesLeft(p)) return false;
  try {
    out->resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Reads `length` raw bytes. Zero length succeeds without a read and leaves the vector empty, so
// data() may then be null. The cast needs a length below 2^32, which each caller keeps through its
// operand widths or a check of its own.
bool Block(Play& p, std::vector<uint8_t>* out, uint64_t length) {
  return Scratch(p, out, length, 1) &&
         (length == 0 || ReadCommandBytes(p.reader, out->data(), static_cast<uint32_t>(length)) == 0);
}

// A colour of space 3 (one grey byte) or 4 (R, G, B); any other space fails.
bool Colour(Play& p, uint8_t space, std::array<uint8_t, 3>* out) {
  // Both readers deliver one packed value, which is split from bit 16 downwards: 0x123456 gives
  // 0x12, 0x34, 0x56.
  uint32_t value = 0;
  if (space == 3) {
    if (ReadCommandGray(p.reader, &value) != 0) return false;
  } else if (space == 4) {
    if (ReadCommandColour(p.reader, &value) != 0) return false;
  } else {
    return false;
  }
  *out = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return true;
}

// Truncates towards zero, so -3.7 gives -3. Converting a float outside the int range is undefined
// in C++, so such values are held at the nearest limit. The negated comparison also catches NaN,
// which fails both sign tests and gives 0.
int32_t Trunc(float v) {
  if (!(std::fabs(v) < 2147483648.0f)) return v < 0 ? INT32_MIN : (v > 0 ? INT32_MAX : 0);
  return static_cast<int32_t>(v);
}

// Folds every non-zero library result into -1. CommandPlayer stops only on a negative value, so a
// positive error code would otherwise go unnoticed.
int Call(int result) { return result != 0 ? -1 : 0; }

// ---- Group A: graphics state ----

int RectClip(Play& p, const int32_t (&c)[4]) {
  const int p0[2] = {c[0], c[1]}, p1[2] = {c[2], c[3]};
  return Call(p.rq.SetRectangleClip(p.handle, 1, p0, p1));
}

// Reads all four words before the library is called, so a record cut short changes no clip. The
// other handlers keep this order too: operands first, then the call.
int AB(Play& p) {
  int16_t v[4];
  for (int16_t& w : v)
    if (!SignedWord(p, &w)) return -1;
  return RectClip(p, {v[0], v[1], v[2], v[3]});
}

// The real form of AB; the corners are truncated rather than rounded, so 10.9 clips at 10.
int Ab(Play& p) {
  std::array<float, 4> v{};
  if (!Reals(p, &v)) return -1;
  return RectClip(p, {Trunc(v[0]), Trunc(v[1]), Trunc(v[2]), Trunc(v[3])});
}

int AC(Play& p) { return Call(p.rq.ClipPath(p.handle, 2)); }
int AR(Play& p) { return Call(p.rq.InitClip(p.handle)); }

// The width is an unsigned word, so 0x8000 means 32768 and not a negative width.
int AD(Play& p) {
  uint16_t width = 0;
  return Word(p, &width) ? Call(p.rq.SetLineWidth(p.handle, width)) : -1;
}
int Ad(Play& p) {
  float width = 0;
  return Real(p, &width) ? Call(p.rq.SetLineWidth(p.handle, width)) : -1;
}

// One body for the calls that take a single byte. The library function is a template argument, so
// each table entry names its own and needs no wrapper.
template <int (*RQFunctionTable::*Fn)(RQ_Handle*, int16_t)>
int ByteCall(Play& p) {
  uint8_t v = 0;
  return Byte(p, &v) ? Call((p.rq.*Fn)(p.handle, v)) : -1;
}

int AG(Play& p) {
  uint8_t limit = 0;
  return Byte(p, &limit) ? Call(p.rq.SetMiterLimit(p.handle, limit)) : -1;
}
int Ag(Play& p) {
  float limit = 0;
  return Real(p, &limit) ? Call(p.rq.SetMiterLimit(p.handle, limit)) : -1;
}

// The one line kind whose record goes on after the kind byte, with an offset, a count and the dash
// lengths.
constexpr uint8_t kUserDashes = 6;

// For other kinds the record ends at the kind byte, and reading on would eat the next command. A
// user dash in the word form with two lengths takes 1 + 2 + 1 + 4 = 8 bytes, in the real form 1 +
// 4 + 1 + 8 = 14. The offset is signed, but the word lengths are not.
template <bool IsReal>
int LineType(Play& p) {
  uint8_t kind = 0;
  if (!Byte(p, &kind)) return -1;
  if (kind != kUserDashes) return Call(p.rq.SetLineType(p.handle, kind, 0.0f, 0, nullptr));
  float offset = 0;
  uint8_t count = 0;
  if (!(IsReal ? Real(p, &offset) : WordReal(p, &offset)) || !Byte(p, &count)) return -1;
  std::vector<float> dashes;
  if (!Scratch(p, &dashes, count, IsReal ? 4 : 2)) return -1;
  for (float& d : dashes) {
    if (IsReal) {
      if (!Real(p, &d)) return -1;
    } else {
      uint16_t w = 0;
      if (!Word(p, &w)) return -1;
      d = w;
    }
  }
  return Call(p.rq.SetLineType(p.handle, kind, offset, count, dashes.data()));
}

int AI(Play& p) {
  uint8_t mode = 0;
  return Byte(p, &mode) ? Call(p.rq.AdjustStroke(p.handle, mode)) : -1;
}

int AL(Play& p) {
  uint8_t kind = 0;
  uint32_t rop = 0;
  if (!Byte(p, &kind) || !Long(p, &rop)) return -1;
  return Call(p.rq.SetRopMode(p.handle, kind, static_cast<int>(rop)));
}

// The order of the tests is the order of the stream: the space must be read before Colour, which
// takes its byte count from it.
int AM(Play& p) {
  uint8_t method = 0, space = 0;
  std::array<uint8_t, 3> colour{};
  if (!Byte(p, &method) || !Byte(p, &space) || !Colour(p, space, &colour)) return -1;
  return Call(p.rq.SetSolidColor(p.handle, method, space, colour.data()));
}

// The start point of a pattern: two words, or two reals truncated.
template <bool IsReal>
bool StartPoint(Play& p, int (*start)[2]) {
  if (IsReal) {
    std::array<float, 2> v{};
    if (!Reals(p, &v)) return false;
    (*start)[0] = Trunc(v[0]);
    (*start)[1] = Trunc(v[1]);
    return true;
  }
  int16_t x = 0, y = 0;
  if (!SignedWord(p, &x) || !SignedWord(p, &y)) return false;
  (*start)[0] = x;
  (*start)[1] = y;
  return true;
}

// The common end of the hatch and mask pattern records: transparency, then the background's colour
// space and colour.
struct PatternTail {
  uint8_t transparency = 0, backSpace = 0;
  std::array<uint8_t, 3> back{};
};
bool Tail(Play& p, PatternTail* t) {
  return Byte(p, &t->transparency) && Byte(p, &t->backSpace) && Colour(p, t->backSpace, &t->back);
}

// One byte carries two arguments: the high four bits and the low four bits go to the library
// separately, so 0x35 is passed as 3 and 5.
template <bool IsReal>
int Hatch(Play& p) {
  int start[2];
  uint8_t method = 0, space = 0, bits = 0;
  std::array<uint8_t, 3> fore{};
  PatternTail tail;
  if (!StartPoint<IsReal>(p, &start) || !Byte(p, &method) || !Byte(p, &space) || !Colour(p, space, &fore) ||
      !Byte(p, &bits) || !Tail(p, &tail))
    return -1;
  return Call(p.rq.SetHatchPattern(p.handle, start, method, space, tail.backSpace, bits >> 4, fore.data(),
                                   tail.back.data(), tail.transparency, static_cast<uint8_t>(bits & 0x0F)));
}

// The rows lie between the height and the tail, so their length must be right for the tail to be
// found. Each row is padded to whole bytes: width 10 and height 4 take 2 * 4 = 8 bytes. The
// product is made in 64 bits.
template <bool IsReal>
int MaskPattern(Play& p) {
  int start[2];
  uint8_t method = 0, space = 0, polarity = 0;
  uint16_t width = 0, height = 0;
  std::array<uint8_t, 3> fore{};
  std::vector<uint8_t> rows;
  PatternTail tail;
  if (!StartPoint<IsReal>(p, &start) || !Byte(p, &method) || !Byte(p, &space) || !Colour(p, space, &fore) ||
      !Byte(p, &polarity) || !Word(p, &width) || !Word(p, &height) ||
      !Block(p, &rows, (uint64_t{width} + 7) / 8 * height) || !Tail(p, &tail))
    return -1;
  // A refused pattern leaves the previous one: playback goes on.
  p.rq.SetMaskPattern(p.handle, start, method, space, tail.backSpace, polarity, fore.data(), tail.back.data(),
                      tail.transparency, width, height, rows.data());
  return 0;
}

// The byte count comes from the record and is not worked out from width, height and depth. As with
// MaskPattern the library's answer is not looked at, so only a record that cannot be read whole
// ends the run.
int AP(Play& p) {
  int start[2];
  uint8_t method = 0, space = 0, depth = 0, order = 0;
  uint16_t width = 0, height = 0;
  uint32_t size = 0;
  std::vector<uint8_t> bytes;
  if (!StartPoint<false>(p, &start) || !Byte(p, &method) || !Byte(p, &space) || !Byte(p, &depth) ||
      !Word(p, &width) || !Word(p, &height) || !Byte(p, &order) || !Long(p, &size) || !Block(p, &bytes, size))
    return -1;
  // The size stays 32-bit: a pattern of 64 KB or more keeps its length.
  p.rq.SetRasterPattern(p.handle, start, method, space, depth, static_cast<int16_t>(width),
                        static_cast<int16_t>(height), order, static_cast<int>(size), bytes.data());
  return 0;
}

int Aa(Play& p) {
  std::array<float, 6> m{};
  if (!Reals(p, &m)) return -1;
  return Call(p.rq.SetAxis(p.handle, m[0], m[1], m[2], m[3], m[4], m[5]));
}

// For letters that have a table entry but no playback. It reads no operands, and its -1 ends the
// run just as an unknown letter does.
int Refused(Play&) { return -1; }

// ---- Group B: path construction ----

int BA(Play& p) { return Call(p.rq.InitPath(p.handle)); }
int BC(Play& p) { return Call(p.rq.ClosePath(p.handle)); }
int BD(Play& p) { return Call(p.rq.DrawPath(p.handle)); }

// Words and reals both end up as floats, so the two forms share one library call and differ only
// in the bytes they take, 4 or 8.
template <bool IsReal>
int MovePoint(Play& p) {
  float x = 0, y = 0;
  if (IsReal ? !(Real(p, &x) && Real(p, &y)) : !(WordReal(p, &x) && WordReal(p, &y))) return -1;
  return Call(p.rq.MovePoint(p.handle, x, y));
}

template <bool IsReal>
int AddRectangle(Play& p) {
  float x = 0, y = 0;
  if (IsReal ? !(Real(p, &x) && Real(p, &y)) : !(WordReal(p, &x) && WordReal(p, &y))) return -1;
  return Call(p.rq.AddRectanglePath(p.handle, x, y));
}

// n counts points, not coordinates, and is passed on as such: three points are six values, 12
// bytes as words and 24 as reals.
template <bool IsReal>
int AddLines(Play& p) {
  uint16_t n = 0;
  if (!Word(p, &n)) return -1;
  std::vector<float> points;
  if (!Scratch(p, &points, 2u * n, IsReal ? 4 : 2)) return -1;
  for (float& v : points)
    if (IsReal ? !Real(p, &v) : !WordReal(p, &v)) return -1;
  return Call(p.rq.AddLinePath(p.handle, n, points.data()));
}

using Six = std::array<float, 6>;
// Serves the path and drawing calls that take six floats; the values are passed on in stream
// order.
template <int (*RQFunctionTable::*Fn)(RQ_Handle*, float, float, float, float, float, float)>
int SixReals(Play& p) {
  Six v{};
  return Reals(p, &v) ? Call((p.rq.*Fn)(p.handle, v[0], v[1], v[2], v[3], v[4], v[5])) : -1;
}
template <int (*RQFunctionTable::*Fn)(RQ_Handle*, float, float, float, float, float)>
int FiveReals(Play& p) {
  std::array<float, 5> v{};
  return Reals(p, &v) ? Call((p.rq.*Fn)(p.handle, v[0], v[1], v[2], v[3], v[4])) : -1;
}

// n counts groups of six reals, so n = 2 reads 12 reals or 48 bytes.
int Bu(Play& p) {
  uint16_t n = 0;
  if (!Word(p, &n)) return -1;
  std::vector<float> points;
  if (!Scratch(p, &points, 6u * n, 4)) return -1;
  for (float& v : points)
    if (!Real(p, &v)) return -1;
  return Call(p.rq.AddBezierPath(p.handle, n, points.data()));
}

// ---- Group C: drawing ----

int SpanList(Play& p) {
  uint16_t n = 0;
  std::vector<PlayerSpan> spans;
  // Each triple takes at least three bytes.
  if (!Word(p, &n) || uint64_t{n} * 3 > BytesLeft(p)) return -1;
  // Decoding is what moves the reader: the triples vary in length, so the next command can only be
  // found by reading each of them.
  return ReadSpanList(p.reader, n, &spans);
}

// n segments have n + 1 points: n = 1 reads two points, four words. The library is given n, not
// the number of points.
int CA(Play& p) {
  uint16_t n = 0;
  if (!Word(p, &n)) return -1;
  std::vector<int16_t> points;
  if (!Scratch(p, &points, 2u * (uint64_t{n} + 1), 2)) return -1;
  for (int16_t& v : points)
    if (!SignedWord(p, &v)) return -1;
  return Call(p.rq.DrawLine(p.handle, n, points.data()));
}

// Real points are rounded to the nearest whole device unit, which is what
// the library's integer line takes; a point outside 16 bits fails.
int Ca(Play& p) {
  uint16_t n = 0;
  if (!Word(p, &n)) return -1;
  std::vector<int16_t> points;
  if (!Scratch(p, &points, 2u * (uint64_t{n} + 1), 4)) return -1;
  for (int16_t& v : points) {
    float r = 0;
    if (!Real(p, &r)) return -1;
    // In the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(r);
    // The range is tested after rounding: 32767.4 still passes as 32767, while 32767.5 rounds to
    // 32768 and fails. Written as a negation so that NaN fails too; the cast below would be
    // undefined for it.
    if (!(rounded >= -32768.0f && rounded <= 32767.0f)) return -1;
    v = static_cast<int16_t>(rounded);
  }
  return Call(p.rq.DrawLine(p.handle, n, points.data()));
}

int CG(Play& p) {
  float v[4];
  for (float& r : v)
    if (!WordReal(p, &r)) return -1;
  return Call(p.rq.DrawRectangle(p.handle, v[0], v[1], v[2], v[3], 1));
}
int Cg(Play& p) {
  std::array<float, 4> v{};
  return Reals(p, &v) ? Call(p.rq.DrawRectangle(p.handle, v[0], v[1], v[2], v[3], 1)) : -1;
}

// The start point stands apart from the groups of six reals and is not counted in n. With n = 1
// the operands take 2 + 8 + 24 = 34 bytes.
int Cf(Play& p) {
  uint16_t n = 0;
  float x = 0, y = 0;
  if (!Word(p, &n) || !Real(p, &x) || !Real(p, &y)) return -1;
  std::vector<float> points;
  if (!Scratch(p, &points, 6u * n, 4)) return -1;
  for (float& v : points)
    if (!Real(p, &v)) return -1;
  return Call(p.rq.DrawBezier(p.handle, n, x, y, points.data()));
}

int Cp(Play& p) {
  std::array<float, 2> at{};
  uint16_t width = 0, height = 0;
  uint8_t polarity = 0;
  Six m{};
  uint32_t size = 0;
  if (!Reals(p, &at) || !Word(p, &width) || !Word(p, &height) || !Byte(p, &polarity) || !Reals(p, &m) ||
      !Long(p, &size))
    return -1;
  std::vector<uint8_t> data;
  // The library takes the size as an int, so anything above 0x7FFFFFFF would turn negative.
  if (size > 0x7FFFFFFFu || !Block(p, &data, size)) return -1;
  const int r = p.rq.DrawImageMask(p.handle, at[0], at[1], m[0], m[1], m[2], m[3], m[4], m[5],
                                   static_cast<int16_t>(width), static_cast<int16_t>(height), polarity != 0 ? 1 : 0,
                                   static_cast<int>(size), size > 0 ? data.data() : nullptr);
  // Without data the call is the library's to refuse, and then the run
  // fails; a refused mask with data leaves the page as it was.
  return size == 0 ? Call(r) : 0;
}

// The spaces whose image records carry palette fields; for any other space the order byte follows
// the space byte at once.
bool PaletteSpace(uint8_t space) { return space >= 8 && space <= 11; }

// The layout of this record depends on its own flags: mask flag 2 adds a polarity and a mask size,
// image flag 2 adds the image description, and a palette space adds the palette. Each branch must
// take exactly its own fields, or everything after it is read out of step.
int Cq(Play& p) {
  std::array<float, 8> v{};
  uint16_t width = 0, height = 0;
  uint8_t maskFlag = 0, polarity = 0, imageFlag = 0;
  uint32_t maskSize = 0;
  if (!Reals(p, &v) || !Word(p, &width) || !Word(p, &height) || !Byte(p, &maskFlag)) return -1;
  // With any other mask flag the polarity and mask size stay 0, so the total below counts the
  // image alone and the mask pointer is null.
  if (maskFlag == 2 && (!Byte(p, &polarity) || !Long(p, &maskSize))) return -1;
  if (!Byte(p, &imageFlag)) return -1;
  if (imageFlag != 2) {
    // Nothing is drawn, but mask rows recorded behind the header are still
    // in the stream: step over them so the next command is read whole.
    std::vector<uint8_t> skipped;
    return maskFlag == 2 && !Block(p, &skipped, maskSize) ? -1 : 0;
  }
  uint8_t space = 0, depth = 0, order = 0, dataDepth = 0, compression = 0;
  uint16_t entries = 0, paletteSize = 0;
  std::vector<uint8_t> palette;
  if (!Byte(p, &space)) return -1;
  if (PaletteSpace(space) &&
      (!Byte(p, &depth) || !Word(p, &entries) || !Word(p, &paletteSize) || !Block(p, &palette, paletteSize)))
    return -1;
  uint32_t imageSize = 0;
  if (!Byte(p, &order) || !Byte(p, &dataDepth) || !Byte(p, &compression) || !Long(p, &imageSize)) return -1;
  // No rows without a height; the data read are exactly the sizes given,
  // whatever their division into rows, so the stream stays in step.
  if (height == 0) return -1;
  // Added in 64 bits because two 32-bit sizes can overflow 32. The mask rows come first and the
  // image rows directly behind: sizes 100 and 400 make one block of 500 bytes, with the image
  // starting at offset 100.
  const uint64_t total = uint64_t{maskSize} + imageSize;
  std::vector<uint8_t> data;
  if (total > 0x7FFFFFFFu || !Block(p, &data, total)) return -1;
  const bool mask = maskFlag != 1;
  p.rq.DrawImage(p.handle, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], static_cast<int16_t>(width),
                 static_cast<int16_t>(height), mask ? 1 : 0, polarity, static_cast<int>(maskSize), 1, space, depth,
                 entries, paletteSize, palette.empty() ? nullptr : palette.data(), order, dataDepth, compression,
                 imageSize, maskSize > 0 ? data.data() : nullptr, imageSize > 0 ? data.data() + maskSize : nullptr,
                 nullptr);
  // The result of DrawImage is not looked at, so an image the library refuses does not stop the
  // commands after it.
  return 0;
}

// ---- Group D: text and fonts ----

bool Skip(Play& p, uint64_t length) {
  // Reads the bytes into a block and drops it, which keeps the reader's position right. A length
  // beyond what the stream holds fails before a byte is taken.
  std::vector<uint8_t> block;
  return Block(p, &block, length);
}

// Only steps over the record; there is no library call. The length byte in the middle forces it
// into stages: a name of 10 bytes makes 28 + 1 + 10 + 2 = 41 bytes.
int DA(Play& p) {
  uint8_t n = 0;
  // 5 longs and 8 bytes, the name's length, the name, two bytes.
  if (!Skip(p, 28) || !Byte(p, &n) || !Skip(p, n) || !Skip(p, 2)) return -1;
  return 0;
}

// Steps over a record with two counted parts, n items of four bytes and m single bytes, and one
// part whose size hangs on s: one byte when s is 3, otherwise three. With n = 5, m = 3 and s = 3
// that is 9 + 2 + 20 + 2 + 3 + 1 + 6 + 1 + 18 = 62 bytes.
int TextRecord(Play& p) {
  uint16_t n = 0, m = 0;
  uint8_t s = 0;
  if (!Skip(p, 9) || !Word(p, &n) || !Skip(p, 4ull * n) || !Word(p, &m) || !Skip(p, m) || !Byte(p, &s) ||
      !Skip(p, 6) || !Skip(p, s == 3 ? 1 : 3) || !Skip(p, 2 + 16))
    return -1;
  return 0;
}

int DE(Play& p) {
  float x = 0, y = 0;
  uint32_t code = 0;
  uint8_t head[8];
  if (!Real(p, &x) || !Real(p, &y) || !Long(p, &code) || ReadCommandBytes(p.reader, head, 8) != 0) return -1;
  // Little-endian in bytes 4 to 7 of the head, and it counts the head itself: 20 00 00 00 is 32,
  // so 24 bytes follow.
  const uint32_t length = uint32_t{head[4]} | uint32_t{head[5]} << 8 | uint32_t{head[6]} << 16 | uint32_t{head[7]} << 24;
  // A shorter length would make the unsigned `length - 8` below wrap round.
  if (length < 8) return -1;
  std::vector<uint8_t> glyph;
  if (!Scratch(p, &glyph, uint64_t{length} - 8, 1)) return -1;
  // The head is put back in front, because DrawDataFont gets one pointer to the glyph with its
  // head and data in one piece.
  glyph.insert(glyph.begin(), head, head + 8);
  if (length > 8 && ReadCommandBytes(p.reader, glyph.data() + 8, length - 8) != 0) return -1;
  // A refused glyph leaves the page as it was.
  p.rq.DrawDataFont(p.handle, x, y, static_cast<int>(code), glyph.data());
  return 0;
}

// Here the length is big-endian, unlike in DE. Only its low 18 bits count, and it includes its own
// four bytes: 00 00 00 10 is 16, so 12 more are skipped. A value under 4 fails before the
// subtraction can wrap.
int DH(Play& p) {
  uint8_t head[4];
  if (!Skip(p, 4) || ReadCommandBytes(p.reader, head, 4) != 0) return -1;
  const uint32_t length = (uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3]) &
                          0x3FFFFu;
  return length >= 4 && Skip(p, length - 4) ? 0 : -1;
}

int DI(Play& p) { return Skip(p, 8) ? 0 : -1; }

// ---- Groups E and F: job, page and page mode ----

int EA(Play& p) {
  uint8_t m = 0;
  uint16_t s1 = 0, s2 = 0;
  if (!Byte(p, &m) || !Word(p, &s1) || !Word(p, &s2)) return -1;
  // The top two bits of the first byte are the argument, so 0x80 starts the job with 2. The
  // smoothing mode is set only once the job has started.
  if (p.rq.StartJob(p.handle, static_cast<uint16_t>(m >> 6)) != 0) return -1;
  return Call(p.rq.SetRasterSmoothingMode(p.handle, static_cast<int16_t>(s1), static_cast<uint8_t>(s2)));
}
int EB(Play& p) { return Call(p.rq.EndJob(p.handle)); }
int ED(Play& p) { return Call(p.rq.EndPage(p.handle, 0)); }

// The three structures are read as raw memory, 48 + 552 + 20 = 620 bytes, so their layout is the
// stream format; the static_assert stops the build if a size changes. The stream order is setup,
// output, info, the reverse of StartPage's arguments.
int Ec(Play& p) {
  RQ_PageSetup setup{};
  RQ_OutputParam output{};
  RQ_PageInfo info{};
  static_assert(sizeof setup == 48 && sizeof output == 552 && sizeof info == 20);
  if (ReadCommandBytes(p.reader, &setup, sizeof setup) != 0 || ReadCommandBytes(p.reader, &output, sizeof output) != 0 ||
      ReadCommandBytes(p.reader, &info, sizeof info) != 0)
    return -1;
  const GraphicsSessionBlock* session = p.state->session;
  // Tested before StartPage, so no page is begun that could not be given its colour parameters
  // afterwards.
  if (session->colour == nullptr) return -1;
  if (p.rq.StartPage(p.handle, &info, &output, &setup) != 0) return -1;
  return Call(p.rq.SetColorParameter(p.handle, session->colour.get()));
}

// The first byte has no use here but must be read, or the resolution would start one byte too
// early.
int FA(Play& p) {
  uint8_t ignored = 0;
  uint16_t resolution = 0;
  if (!Byte(p, &ignored) || !Word(p, &resolution)) return -1;
  return Call(p.rq.SetPatternResolution(p.handle, resolution));
}
int FB(Play& p) { return Call(p.rq.ShowPage(p.handle)); }
// Only bits 2 and 0 matter, and each becomes its own 0 or 1: 0x04 gives 1 and 0, 0x05 gives 1 and
// 1.
int FF(Play& p) {
  uint8_t f = 0;
  if (!Byte(p, &f)) return -1;
  return Call(p.rq.SetGraphicsMode(p.handle, static_cast<int16_t>((f >> 2) & 1), static_cast<int16_t>(f & 1)));
}

// ---- Dispatch tables ----

struct Command {
  // The second byte of a record, after the group letter. Case counts: 'B' and 'b' are separate
  // commands, often the word and the real form of one call.
  char letter;
  const char* mnemonic;  // for reference; the player does not use it
  Handler handler;
};

// The order of the entries is free, since MakeGroup files them by letter. A letter may stand only
// once in a table: a second entry would take over the first one's index.
constexpr Command kGroupA[] = {
    {'B', "RC(I)", AB},
    {'C', "CC(I)", AC},
    {'D', "LW(I)", AD},
    {'E', "LC(I)", ByteCall<&RQFunctionTable::SetLineCap>},
    {'F', "LJ(I)", ByteCall<&RQFunctionTable::SetLineJoin>},
    {'G', "ML(I)", AG},
    {'H', "LT(I)", LineType<false>},
    {'I', "AS(I)", AI},
    {'J', "FM(I)", ByteCall<&RQFunctionTable::SetFillMode>},
    {'K', "SM(I)", ByteCall<&RQFunctionTable::SetDrawMode>},
    {'L', "RM(I)", AL},
    {'M', "SC(I)", AM},
    {'N', "PH(I)", Hatch<false>},
    {'O', "PM(I)", MaskPattern<false>},
    {'P', "PC(I)", AP},
    {'Q', "BC(I)", Refused},
    {'R', "IC(I)", AR},
    {'a', "SA(R)", Aa},
    {'b', "RC(R)", Ab},
    {'d', "LW(R)", Ad},
    {'g', "ML(R)", Ag},
    {'h', "LT(R)", LineType<true>},
    {'n', "PH(R)", Hatch<true>},
    {'o', "PM(R)", MaskPattern<true>},
};

constexpr Command kGroupB[] = {
    {'0', "RL(V)", Refused},
    {'A', "IP(I)", BA},
    {'B', "MP(I)", MovePoint<false>},
    {'C', "CP(I)", BC},
    {'D', "SR(I)", BD},
    {'P', "AL(I)", AddLines<false>},
    {'V', "AR(I)", AddRectangle<false>},
    {'b', "", MovePoint<true>},
    {'o', "DA(R)", SixReals<&RQFunctionTable::AddEllipsePiePath>},
    {'p', "AL(R)", AddLines<true>},
    {'r', "AE(R)", SixReals<&RQFunctionTable::AddEllipseArcPath>},
    {'s', "AC(R)", SixReals<&RQFunctionTable::AddEllipseChordPath>},
    {'u', "AB(R)", Bu},
    {'v', "AR(R)", AddRectangle<true>},
    {'w', "RR(R)", SixReals<&RQFunctionTable::AddRoundRectanglePath>},
};

constexpr Command kGroupC[] = {
    {'!', "LR(V)", Refused},
    {',', "QS(V)", SpanList},
    {'A', "SL(I)", CA},
    {'G', "DR(I)", CG},
    {'a', "SL(R)", Ca},
    {'b', "DC(R)", FiveReals<&RQFunctionTable::DrawCircleArc>},
    {'c', "DE(R)", SixReals<&RQFunctionTable::DrawEllipseArc>},
    {'d', "CD(R)", SixReals<&RQFunctionTable::DrawEllipseChord>},
    {'e', "PD(R)", FiveReals<&RQFunctionTable::DrawCirclePie>},
    {'f', "DB(R)", Cf},
    {'g', "DR(R)", Cg},
    {'h', "RD(R)", SixReals<&RQFunctionTable::DrawRoundRectangle>},
    {'j', "DP(R)", SixReals<&RQFunctionTable::DrawEllipsePie>},
    {'p', "DM(R)", Cp},
    {'q', "DI(R)", Cq},
};

constexpr Command kGroupD[] = {
    {'A', "SF(I)", DA},
    {'C', "TC(I)", TextRecord},
    {'D', "TE(I)", TextRecord},
    {'E', "FC(I)", DE},
    {'F', "FE(I)", Refused},
    {'H', "DL(I)", DH},
    {'I', "DF(I)", DI},
    {'L', "HL(I)", Refused},
    {'M', "HS(I)", Refused},
    {'b', "EF(R)", Refused},
};

constexpr Command kGroupE[] = {
    {'A', "JS", EA},
    {'B', "JE", EB},
    {'D', "PE", ED},
    {'c', "PN", Ec},
};

constexpr Command kGroupF[] = {
    {'A', "PR(I)", FA},
    {'B', "SP", FB},
    {'F', "SG", FF},
    {'a', "PR", Refused},
};

// One group: the second byte's handler index (0: no command), the handlers
// by index and the letter each index belongs to.
struct Group {
  std::array<uint8_t, 256> index{};
  std::array<Handler, 32> handlers{};
  std::array<uint8_t, 32> check{};
};

// Builds the lookup at compile time. Indexes start at 1 because 0 means no command, hence N below
// 32 for 32 slots. In kGroupE the fourth entry is 'c', so index['c'] is 4, handlers[4] is Ec and
// check[4] is 'c'.
template <size_t N>
constexpr Group MakeGroup(const Command (&commands)[N]) {
  static_assert(N < 32);
  Group g;
  for (size_t i = 0; i < N; ++i) {
    const auto letter = static_cast<uint8_t>(commands[i].letter);
    g.index[letter] = static_cast<uint8_t>(i + 1);
    g.handlers[i + 1] = commands[i].handler;
    g.check[i + 1] = letter;
  }
  return g;
}

// The position is the group number that MakeGroupIndex gives the letters 'A' to 'F', so the tables
// must stay in this order.
constexpr std::array<Group, 6> kGroups = {MakeGroup(kGroupA), MakeGroup(kGroupB), MakeGroup(kGroupC),
                                          MakeGroup(kGroupD), MakeGroup(kGroupE), MakeGroup(kGroupF)};

// Zero bytes may stand between records; CommandPlayer skips them one at a time where it expects a
// group letter.
constexpr uint8_t kPadding = 0x00;
constexpr int kNoGroup = -1;

constexpr std::array<int8_t, 256> MakeGroupIndex() {
  std::array<int8_t, 256> index{};
  // Every byte must first be marked as no group: the array starts as zeros, and 0 is group A.
  for (auto& i : index) i = kNoGroup;
  for (int g = 0; g < 6; ++g) index['A' + g] = static_cast<int8_t>(g);
  return index;
}
constexpr std::array<int8_t, 256> kGroupIndex = MakeGroupIndex();

// Reads one byte: 1 read, 0 end of data, -1 read error.
int NextByte(CommandReader* reader, uint8_t* value) {
  if (ReadCommandByte(reader, value) == 0) return 1;
  // ReadCommandByte fails in the same way at the end of the data and on an error; only endStatus
  // tells a finished run from a broken one.
  return reader->endStatus == kReaderEndOfData ? 0 : -1;
}

}  // namespace

// Spans are coded as differences. The first triple is start, row and length; each later one
// changes the start, row and length of the span before it. (10, 5, 20) gives 10 to 30 on row 5,
// then (2, 1, -4) gives 12 to 28 on row 6. Sums are cut to 16 bits. When a triple cannot be read,
// the spans decoded so far stay in the list.
int ReadSpanList(CommandReader* reader, uint16_t count, std::vector<PlayerSpan>* spans) {
  if (spans == nullptr) return -1;
  spans->clear();
  try {
    // Takes all the memory up front, so push_back in the loop does not allocate and cannot throw
    // outside this try.
    spans->reserve(count);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (uint16_t i = 0; i < count; ++i) {
    int16_t a = 0, b = 0, c = 0;
    if (ReadCommandVarTriple(reader, &a, &b, &c) < 0) return -1;
    PlayerSpan span;
    if (i == 0) {
      span = {a, static_cast<int16_t>(a + c), b};
    } else {
      // A reference into the vector itself, so the new span must be worked out in full before
      // push_back.
      const PlayerSpan& prev = spans->back();
      span.start = static_cast<int16_t>(prev.start + a);
      span.row = static_cast<int16_t>(prev.row + b);
      span.end = static_cast<int16_t>(span.start + (prev.end - prev.start) + c);
    }
    spans->push_back(span);
  }
  return 0;
}

// Plays records until the data end (0) or something fails (-1). Each turn reads a group letter and
// a command letter, finds the handler and lets it read its own operands. Records carry no overall
// length, so a handler that takes too few or too many bytes leaves the next command misread; that
// is why any failure ends the run instead of skipping ahead. Calls already made are not undone.
int CommandPlayer(OutputState* state, CommandReader* reader) {
  if (state == nullptr || reader == nullptr || state->session == nullptr || state->session->functions == nullptr)
    return -1;
  Play play{state, reader, *state->session->functions, state->session->handle};
  for (;;) {
    uint8_t first = 0, second = 0;
    int got = NextByte(reader, &first);
    if (got <= 0) return got;
    if (first == kPadding) continue;
    const int g = kGroupIndex[first];
    if (g == kNoGroup) return -1;
    got = NextByte(reader, &second);
    // A lone group letter at the very end of a run is ignored.
    if (got <= 0) return got;
    const Group& group = kGroups[static_cast<size_t>(g)];
    const uint8_t index = group.index[second];
    // The index test turns away letters without a command; the other two confirm that the slot
    // belongs to this letter and holds a handler before it is called.
    if (index == 0 || group.check[index] != second || group.handlers[index] == nullptr) return -1;
    if (group.handlers[index](play) < 0) return -1;
  }
}

// Plays a block from memory through the same loop as a stream. An empty block succeeds even with a
// null pointer, because the size is tested first.
int PlayCommandRecords(OutputState* state, const uint8_t* records, uint32_t size) {
  if (size == 0) return 0;
  if (records == nullptr) return -1;
  // The reader only reads its buffer; without a chunk size it meets the
  // end of its data where the block ends.
  std::vector<uint8_t> copy(records, records + size);
  CommandReader reader;
  reader.buffer = copy.data();
  reader.bufferSize = size;
  // Marks the whole block as already loaded, so reading starts from the buffer at once. The reader
  // holds a bare pointer into the copy, which therefore has to live until CommandPlayer returns.
  reader.fill = size;
  reader.state = state;
  reader.chunkSize = 0;
  return CommandPlayer(state, &reader);
}
