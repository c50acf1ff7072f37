// Text runs in the current font (alignment, clip, opaque and background
// boxes, underline, strike-out, the register and the glyphs) and data
// glyphs.
#include "Imager/Font/code_font_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Imager/Font/data_glyph.h"
#include "Imager/Font/font_manager.h"
#include "Imager/Font/glyphs/glyph_sources.h"
#include "Imager/Font/heap_array.h"

using velgfx::font::HeapArray;

// Both functions below test this first, so a type outside 1 to 8 never reaches their lead byte
// rules.
bool IMG_CodeType_IsKnown(int32_t t) { return t >= 1 && t <= 8; }

namespace {

// Tells whether b opens a two-byte character. For type 3 the bytes 0xA0 to 0xDF stay single, so 82
// A0 41 splits into 82 A0 and 41. Byte 0x80 is a lead for types 5, 6 and 8 but a single character
// for type 7. Type 2 is missing because its characters are pairs whatever the bytes hold.
bool DoubleByteLead(int32_t t, uint8_t b) {
  switch (t) {
    case 3: return (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
    case 5:
    case 6:
    case 8: return b >= 0x80;
    case 7: return b > 0x80;
    default: return false;
  }
}

// For types 1, 2 and 4 a zero byte is data; in type 2 it is half of a pair such as 00 41.
bool EndsAtZero(int32_t t) { return t == 3 || t >= 5; }

}  // namespace

// Length 0 is the stop signal. A loop that adds the length to its offset must test for it, or it
// would stay at the same byte for ever. The offset must not be negative.
IMG_RunCharacter IMG_CodeType_Next(int32_t t, const uint8_t* codes, int32_t size, int32_t at) {
  if (!IMG_CodeType_IsKnown(t) || at >= size) return {0, 0, 0};
  if (t == 2) return at + 1 < size ? IMG_RunCharacter{codes[at], codes[at + 1], 2} : IMG_RunCharacter{0, 0, 0};
  if (DoubleByteLead(t, codes[at]))
    return at + 1 < size ? IMG_RunCharacter{codes[at], codes[at + 1], 2} : IMG_RunCharacter{0, 0, 0};
  return {codes[at], 0, 1};
}

// Checks the whole run before anything is laid out. An empty run counts 0 even with null codes.
int32_t IMG_CodeType_Count(int32_t t, const uint8_t* codes, int32_t size) {
  if (!IMG_CodeType_IsKnown(t) || size < 0 || (size && !codes)) return -1;
  int32_t count = 0;
  for (int32_t at = 0; at < size;) {
    // Tested at the start of a character, so a zero that is the second byte of a pair doesn't end
    // the run.
    if (EndsAtZero(t) && codes[at] == 0) break;
    const IMG_RunCharacter c = IMG_CodeType_Next(t, codes, size, at);
    // The type is known and at is below size, so length 0 can mean just one thing here: a pair cut
    // off by the end.
    if (c.length == 0) return -1;
    at += c.length;
    ++count;
  }
  return count;
}

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180;

struct Vec {
  double x, y;
};

// Page units to device pixels: elements 4 and 5 of the matrix are the translation.
Vec Apply(const IMG_FontManager* m, Vec p) {
  return {p.x * m->matrix[0] + p.y * m->matrix[2] + m->matrix[4], p.x * m->matrix[1] + p.y * m->matrix[3] + m->matrix[5]};
}
// Turns about the origin. With y growing down the page, (w, 0) turned by 90 degrees becomes (0,
// w), straight down.
Vec Turn(Vec v, double degrees) {
  const double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
int32_t Round(double v) { return int32_t(v + 0.5); }
// The rest after whole quarter turns must vanish: 180 and -90 pass, 45 leaves 45 and fails.
bool RightAngle(double a) { return std::fabs(std::trunc(a / 90) * 90 - a) < 1e-7; }

// The state the drawing steps of one run share. W and the font measures are in device pixels and
// stay 0 until DrawCodeFont has measured the text, which it does before it calls any helper that
// reads them.
struct Run {
  IMG_FontManager* m;
  const IMG_FontPageOps& ops;
  double W = 0;
  int32_t height = 0, ascent = 0, descent = 0, leading = 0;
};

// Folds whatever non-zero code a page call returns into 1, the one failure value used here.
int32_t Ok(int32_t r) { return r == 0 ? 0 : 1; }

int32_t DrawBox(Run& run, int32_t top, int32_t bottom, double left, double right) {
  if (!run.ops.drawBox) return 1;
  return Ok(run.ops.drawBox(run.m->pageManager, top, bottom, left, right));
}

// Four device points: a box when told, else spans row by row.
int32_t Quadrilateral(Run& run, const Vec q[4], bool box) {
  // The caller decides on a box from the text angle, since a right-angled quadrilateral has edges
  // along the rows and columns.
  if (box) {
    double top = 1048576000, bottom = 0, left = 1048576000, right = 0;
    for (int i = 0; i < 4; ++i) {
      top = std::min<double>(top, Round(q[i].y));
      bottom = std::max<double>(bottom, Round(q[i].y));
      left = std::min<double>(left, std::trunc(q[i].x));
      right = std::max<double>(right, std::trunc(q[i].x));
    }
    // The bottom row is inclusive: corners at y 10 and 20 cover rows 10 to 19.
    return DrawBox(run, int32_t(top), std::max(0, int32_t(bottom) - 1), left, right);
  }
  struct Edge {
    double xTop, yTop, slope;
    int32_t first, last;
  };
  Edge edges[4];
  int n = 0;
  int32_t firstRow = INT32_MAX, lastRow = INT32_MIN;
  for (int i = 0; i < 4; ++i) {
    Vec a = q[i], b = q[(i + 1) % 4];
    // Each edge runs downwards, whichever way round the corners were given, so first and last come
    // out in order.
    if (a.y > b.y) std::swap(a, b);
    const int32_t first = Round(a.y), last = Round(b.y) - 1;
    // Drops edges that cross no row centre, and with them the division by zero a level edge would
    // cause. An edge from y 10.2 to 12.6 keeps rows 10 to 12; one from 10.2 to 10.4 is skipped.
    if (last < first || b.y == a.y) continue;
    edges[n++] = Edge{a.x, a.y, (b.x - a.x) / (b.y - a.y), first, last};
    firstRow = std::min(firstRow, first);
    lastRow = std::max(lastRow, last);
  }
  // Rows above the page are left out by starting at 0.
  for (int32_t r = std::max(firstRow, 0); r <= lastRow && n > 0; ++r) {
    // Each crossing carries its slope, so two edges that meet at the same x still sort in a fixed
    // order.
    std::pair<double, double> xs[4];
    int k = 0;
    // The crossing is taken at the row's centre. An edge from (0, 0) to (10, 20) has slope 0.5 and
    // meets row 4 at x = 4.5 * 0.5 = 2.25.
    for (int i = 0; i < n; ++i)
      if (r >= edges[i].first && r <= edges[i].last)
        xs[k++] = {edges[i].xTop + (r + 0.5 - edges[i].yTop) * edges[i].slope, edges[i].slope};
    // At most four: by insertion (std::sort trips g++ 12's bounds warning).
    for (int i = 1; i < k; ++i)
      for (int j = i; j > 0 && xs[j] < xs[j - 1]; --j) std::swap(xs[j], xs[j - 1]);
    // Sorted crossings pair up as entry and exit, and each pair is one span.
    for (int i = 0; i + 1 < k; i += 2) {
      if (!run.ops.drawSpan || run.ops.drawSpan(run.m->pageManager, r, xs[i].first, xs[i + 1].first) != 0) return 1;
    }
  }
  return 0;
}

// Paints with a colour of its own, then gives the text paint back.
template <typename F>
int32_t InColour(Run& run, const uint8_t rgb[3], F draw) {
  IMG_FontManager* m = run.m;
  // Red goes in the top byte and the lowest byte stays 0: red 200 alone gives 200 << 24.
  const uint32_t word = uint32_t(rgb[0]) << 24 | uint32_t(rgb[1]) << 16 | uint32_t(rgb[2]) << 8;
  if (!run.ops.endObject || !run.ops.setPaint) return 1;
  // The open object is ended before each change of paint, so what was drawn before and what draw()
  // adds keep their own colours. A failure returns 1 at once, and DrawCodeFont then skips its
  // remaining drawing steps.
  if (run.ops.endObject(m->pageManager) != 0) return 1;
  if (run.ops.setPaint(m->pageManager, m->paint.kind, word, m->paint.pattern, 12) != 0) return 1;
  if (draw() != 0) return 1;
  if (run.ops.endObject(m->pageManager) != 0) return 1;
  return Ok(run.ops.setPaint(m->pageManager, m->paint.kind, m->paint.colour, m->paint.pattern, 12));
}

// A band of the text frame (u from 0 to W, v from upper to lower), or the
// thin line at v when the band is a pixel or less.
int32_t Band(Run& run, Vec origin, double upper, double lower, double thinV, bool thin) {
  // The origin is a point on the baseline in device pixels; v is positive below it and negative
  // above.
  const double a = run.m->textAngle;
  if (thin) {
    Vec p0 = Turn({0, thinV}, a), p1 = Turn({run.W, thinV}, a);
    p0 = {origin.x + p0.x, origin.y + p0.y};
    p1 = {origin.x + p1.x, origin.y + p1.y};
    // The line is handed over with its upper end first, also when the text angle makes it run up
    // the page.
    if (p1.y < p0.y) std::swap(p0, p1);
    const double r[4] = {p0.x, p0.y, p1.x, p1.y};
    return run.ops.drawRectangle ? Ok(run.ops.drawRectangle(run.m->pageManager, r)) : 1;
  }
  if (a == 0) {
    return DrawBox(run, Round(origin.y + upper), Round(origin.y + lower) - 1, std::trunc(origin.x),
                   std::trunc(origin.x + run.W));
  }
  // The corners go round the shape, because Quadrilateral joins each one to the next; another
  // order would give crossing edges.
  const Vec corners[4] = {{0, upper}, {run.W, upper}, {run.W, lower}, {0, lower}};
  Vec q[4];
  for (int i = 0; i < 4; ++i) {
    const Vec t = Turn(corners[i], a);
    q[i] = {origin.x + t.x, origin.y + t.y};
  }
  return Quadrilateral(run, q, RightAngle(a));
}

// Pushes the run's own clip (the rectangle within the page's clip): 0 with
// *pushed set, 0 with *empty set when nothing is left to draw, 1 on failure.
int32_t Clip(Run& run, const float rect[4], bool* pushed, bool* empty) {
  IMG_FontManager* m = run.m;
  // All four corners are mapped, since under a turned page matrix any of them can be the
  // outermost. The clip is the upright box round them.
  const Vec corners[4] = {{rect[0], rect[1]}, {rect[2], rect[1]}, {rect[2], rect[3]}, {rect[0], rect[3]}};
  double top = 1048576000, bottom = 0, left = 1048576000, right = 0;
  for (const Vec& c : corners) {
    const Vec d = Apply(m, c);
    top = std::min(top, d.y);
    bottom = std::max(bottom, d.y);
    left = std::min(left, d.x);
    right = std::max(right, d.x);
  }
  // The order top, bottom, left, right is the one DrawBox takes. The box is read again after
  // intersectClip has been given its address.
  int32_t box[4] = {int32_t(top), int32_t(bottom), int32_t(left), int32_t(right)};
  int32_t kind = 0, count = 0;
  IMG_FontClipSpan* spans = nullptr;
  if (!run.ops.intersectClip || run.ops.intersectClip(m->pageManager, box, &kind, &spans, &count) != 0) return 1;
  // Returns before saveClip, so *pushed stays false and the caller has no clip to restore.
  if (kind == 0) {
    *empty = true;
    return 0;
  }
  int32_t result = 0;
  // If endObject fails, saveClip isn't called and *pushed stays false. Once saveClip has worked it
  // is true even if a later step fails, so the caller still restores the clip.
  if (run.ops.endObject(m->pageManager) != 0 || run.ops.saveClip(m->pageManager) != 0) result = 1;
  *pushed = result == 0;
  if (result == 0 && run.ops.startClip(m->pageManager, 0) != 0) result = 1;
  if (result == 0) {
    // Kind 2 brings the clip as a list of spans; for the other kinds that get here the box is
    // enough.
    if (kind == 2) {
      for (int32_t i = 0; i < count && result == 0; ++i)
        result = Ok(run.ops.drawSpan(m->pageManager, spans[i].row, spans[i].first, spans[i].last));
    } else {
      // The rectangle itself, cut to the page's clip.
      result = DrawBox(run, box[0], box[1], box[2], box[3]);
    }
  }
  // The spans belong to this function after the call, so they are freed before the result is
  // looked at again.
  if (spans) IMG_Memory_Free(m->memory, spans);
  if (result == 0 && run.ops.endClip(m->pageManager) != 0) result = 1;
  // The text paint is set anew once the clip is closed, ready for the drawing that follows.
  if (result == 0)
    result = Ok(run.ops.setPaint(m->pageManager, m->paint.kind, m->paint.colour, m->paint.pattern, 12));
  return result;
}

// The last character's own width, from GDI.
int32_t LastWidth(IMG_FontManager* m, int32_t codeType, const uint8_t* codes, int32_t size, LONG* width) {
  int32_t at = 0;
  IMG_RunCharacter last{0, 0, 0};
  // The walk goes forward from the start, because a byte can't be judged from the end: in type 3
  // the second byte of a pair can itself have a lead value.
  for (IMG_RunCharacter c; at < size && (c = IMG_CodeType_Next(codeType, codes, size, at)).length; at += c.length)
    last = c;
  if (last.length == 0) return 1;
  SIZE extent{};
  BOOL ok;
  if (codeType == 2) {
    // Type 2 stores the high byte first: 30 42 is the character 0x3042.
    const WCHAR ch = WCHAR(last.first << 8 | last.second);
    ok = GetTextExtentPoint32W(m->memoryDc, &ch, 1, &extent);
  } else {
    const char bytes[2] = {char(last.first), char(last.second)};
    ok = GetTextExtentPoint32A(m->memoryDc, bytes, last.length, &extent);
  }
  *width = extent.cx;
  return ok ? 0 : 1;
}

}  // namespace

// Draws one run and moves the position. Everything up to the measures is checked before the first
// page call, so a refused run leaves the page and the position as they were. From the clip on, a
// failure only sets result, so the end of the function still stores the position and restores the
// clip.
int32_t IMG_FontManager_DrawCodeFont(IMG_FontManager* m, double position[2], const IMG_CodeFontRecord* run,
                                     const IMG_CodeFontValues* values) {
  if (!m || !position || !run || !values || !m->memoryDc) return 1;
  const int32_t n = run->pitchLength, codeType = run->codeType, size = run->codeSize;
  const auto* codes = static_cast<const uint8_t*>(run->code);
  if (n <= 0 || !run->pitchData || size <= 0 || !codes) return 1;
  // The codes must form whole characters, no more than there are pitch
  // values.
  const int32_t characters = IMG_CodeType_Count(codeType, codes, size);
  if (characters < 0 || characters > n) return 1;
  Run r{m, *m->ops};

  // 2. Advances in device pixels.
  HeapArray<int32_t> advance(m->memory);
  if (!advance.Resize(n)) return 1;
  const double sx = m->scaleX, sy = m->scaleY;
  // Mode 1 gives the end position of each character from the start of the run. Taking differences
  // of the cut positions keeps rounding errors from adding up: 10, 21, 30 at scale 1 become
  // advances 10, 11, 9.
  if (run->pitchMode == 1) {
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
      advance[i] = int32_t(run->pitchData[i] * sx) - sum;
      sum += advance[i];
    }
  } else if (run->pitchMode == 2) {
    // Mode 2 gives widths. The sum is cut, not each width: three times 10.4 gives 10, 20, 31 and
    // so advances 10, 10, 11, where cutting each would lose a pixel.
    float s = 0;
    int32_t before = 0;
    for (int32_t i = 0; i < n; ++i) {
      s += run->pitchData[i];
      const int32_t now = int32_t(s * sx);
      advance[i] = now - before;
      before = now;
    }
  } else {
    return 1;
  }

  // 3. Measures.
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(m->memoryDc, &tm)) return 1;
  r.height = tm.tmHeight;
  r.ascent = tm.tmAscent;
  r.descent = tm.tmDescent;
  r.leading = tm.tmInternalLeading;
  LONG last = 0;
  if (LastWidth(m, codeType, codes, size, &last) != 0) return 1;
  // The last character counts with its own width in place of its advance, so space after it
  // doesn't shift centred or right-aligned text.
  for (int32_t i = 0; i + 1 < n; ++i) r.W += advance[i];
  r.W += last;

  // 4. Alignment.
  Vec O{position[0], position[1]}, C = O;
  const int32_t alignment = run->alignment;
  // Three bit fields: 0x2A is vertical 2 (baseline), horizontal 8 (centred) and update 0x20.
  const int vertical = alignment & 3, horizontal = alignment & 0xC, update = alignment & 0x30;
  // Back to page units, because the shifts are added to the position before the page matrix is
  // applied.
  const double w = r.W / sx, asc = r.ascent / sy, desc = r.descent / sy, a = m->textAngle;
  if (alignment != m->alignmentMemo) {
    // Moves the position to the left end of the baseline: up by the descent for vertical 3, not at
    // all for 2, down by the ascent otherwise.
    Vec shift{horizontal == 0xC ? -w : horizontal == 8 ? -w / 2 : 0, vertical == 3 ? -desc : vertical == 2 ? 0 : asc};
    if (m->escapementAngle != 0) shift = Turn(shift, a);
    O = {O.x + shift.x, O.y + shift.y};
    // The position moves to the far end of the text, to the left for right-aligned runs. Centred
    // text has no such end and leaves it.
    if (update == 0x20 && horizontal != 8) {
      Vec move{horizontal == 0xC ? -w : w, 0};
      if (m->escapementAngle != 0) move = Turn(move, a);
      C = {C.x + move.x, C.y + move.y};
    }
  }
  // 5. The cell origin for GDI text output.
  Vec T{position[0], position[1]};
  if (m->outlineMode == 0) {
    // This route starts from the top left of the cell, so vertical 3 goes up by the full height
    // and 2 by the ascent.
    Vec cell{horizontal == 0xC ? -w : horizontal == 8 ? -w / 2 : 0,
             vertical == 3 ? -r.height / sy : vertical == 2 ? -asc : 0};
    if (m->escapementAngle != 0) cell = Turn(cell, m->escapementAngle);
    T = {T.x + cell.x, T.y + cell.y};
  }

  // 6. The run's own clip.
  bool pushed = false, empty = false;
  int32_t result = 0;
  if (values->options & 1) result = Clip(r, values->rectangle, &pushed, &empty);
  // With an empty clip nothing is drawn, but the run still succeeds and the position is still
  // updated.
  const bool draw = result == 0 && !empty;
  // 7. Opaque rectangle.
  if (draw && (values->options & 2)) {
    const float* x = values->rectangle;
    const Vec q[4] = {Apply(m, {x[0], x[1]}), Apply(m, {x[0], x[3]}), Apply(m, {x[2], x[3]}), Apply(m, {x[2], x[1]})};
    result = InColour(r, run->background, [&] { return Quadrilateral(r, q, RightAngle(a)); });
  }
  // 8. Device origins.
  const Vec Od = Apply(m, O), G = m->outlineMode == 1 ? Od : Apply(m, T);
  // 9. Background box, underline, strike-out, register.
  if (draw && result == 0 && run->backgroundTransparency == 2) {
    result = InColour(r, run->background, [&] {
      if (a == 0)
        return DrawBox(r, Round(Od.y - r.ascent), Round(Od.y + r.descent) - 1, std::trunc(Od.x), std::trunc(Od.x + r.W));
      const Vec corners[4] = {{0, double(r.descent)}, {r.W, double(r.descent)}, {r.W, -double(r.ascent)},
                              {0, -double(r.ascent)}};
      Vec q[4];
      for (int i = 0; i < 4; ++i) {
        const Vec t = Turn(corners[i], a);
        q[i] = {Od.x + t.x, Od.y + t.y};
      }
      return Quadrilateral(r, q, RightAngle(a));
    });
  }
  // A twentieth of the font height: height 60 gives a band of 3 pixels, height 20 gives 1 and so
  // the thin line.
  const double t = r.height / 20.0;
  if (draw && result == 0 && m->logFont.flags[1] == 1)
    result = Band(r, Od, r.descent / 2.0 - t / 2, r.descent / 2.0 + t / 2, r.descent - 1, t <= 1);
  if (draw && result == 0 && m->logFont.flags[2] == 1) {
    // With ascent 48 and descent 12, v is -12, which is 12 pixels above the baseline.
    const double v = r.descent - r.ascent / 2.0;
    result = Band(r, Od, v, v + t, v, t <= 1);
  }
  if (draw && result == 0 && m->registerOn) {
    const int32_t kind = m->logFont.flags[3] == 2 ? 4 : codeType;
    double s = 0;
    int32_t i = 0;
    // The test on i keeps advance[i] within its n entries.
    for (int32_t at = 0; at < size && i < n && result == 0; ++i) {
      IMG_RunCharacter c = IMG_CodeType_Next(codeType, codes, size, at);
      if (c.length == 0) break;
      at += c.length;
      const int32_t code = c.length == 2 ? c.first * 256 + c.second : c.first;
      const double wi = advance[i];
      // The character's cell, clockwise from the top left; s is the distance already covered along
      // the baseline.
      const Vec corners[4] = {{s, -double(r.ascent)}, {s + wi, -double(r.ascent)}, {s + wi, double(r.descent)},
                              {s, double(r.descent)}};
      int32_t xy[8];
      for (int k = 0; k < 4; ++k) {
        const Vec tc = Turn(corners[k], a);
        xy[2 * k] = int32_t(Od.x + tc.x);
        xy[2 * k + 1] = int32_t(Od.y + tc.y);
      }
      result = IMG_FontRegister_Add(m->fontRegister, kind, code, xy);
      s += wi;
    }
  }
  // 10. Glyphs.
  if (draw && result == 0) {
    // The pen starts on a whole pixel but stays a double, as turned advances add fractions that
    // must not be lost between characters.
    double x = Round(G.x), y = Round(G.y);
    const double c = std::cos(a * kRadians), s = std::sin(a * kRadians);
    const double turn[4] = {c, -s, s, c};
    int32_t i = 0;
    for (int32_t at = 0; at < size && i < n && result == 0; ++i) {
      // The same types as in EndsAtZero, so drawing stops where the count stopped.
      if ((codeType == 3 || codeType >= 5) && codes[at] == 0) break;
      IMG_RunCharacter ch = IMG_CodeType_Next(codeType, codes, size, at);
      if (ch.length == 0) break;
      at += ch.length;
      if (m->outlineMode == 1) {
        // A single byte goes into the low half with high 0, while the text output call below takes
        // it as the first byte.
        const uint8_t high = ch.length == 2 ? ch.first : 0, low = ch.length == 2 ? ch.second : ch.first;
        const IMG_LogFontRecord& lf = m->logFont;
        // Outlines serve bold text (weight 700 with bit 1 set) and turned text with bit 2 that is
        // also italic or has a non-zero values[1]; the rest uses GDI bitmaps.
        const bool outline = ((lf.fontFlags & 1) && lf.values[4] > 400) ||
                             (a != 0 && (lf.fontFlags & 2) && (lf.flags[0] == 1 || lf.values[1] != 0));
        result = outline ? IMG_Glyph_FromOutline(m, high, low, codeType, turn, x, y)
                         : IMG_Glyph_FromGdiBitmap(m, high, low, codeType, turn, x, y);
      } else {
        result = IMG_Glyph_FromTextOut(m, ch.first, ch.length == 2 ? ch.second : 0, codeType, x, y);
      }
      x += advance[i] * c;
      y += advance[i] * s;
    }
  }
  // 11. The current position, and the clip given back.
  position[0] = C.x;
  position[1] = C.y;
  // Runs after failures too, so each saved clip is matched by a restore.
  if (pushed && (!r.ops.restoreClip || r.ops.restoreClip(m->pageManager) != 0)) result = 1;
  return result;
}

// Draws one glyph from its own record: a cached image if there is one, else runs, else a bitmap.
// Unlike a text run it leaves the position alone.
int32_t IMG_FontManager_DrawDataFont(IMG_FontManager* m, const double position[2], const IMG_DataGlyphRef* glyph,
                                     const IMG_Matrix* matrix) {
  if (!m || !position || !glyph || !glyph->data || !matrix) return 1;
  IMG_DataGlyph data{};
  // The reference carries no length, so the caller must pass a complete record.
  if (IMG_DataGlyph_Read(glyph->data, SIZE_MAX, &data) != 0) return 1;
  if (data.presence == 0) return 0;
  const double n[4] = {matrix->a, matrix->b, matrix->c, matrix->d};
  const double dx = position[0] * n[0] + position[1] * n[2] + matrix->tx;
  const double dy = position[0] * n[1] + position[1] * n[3] + matrix->ty;
  // The key holds the id, the matrix without its translation and the emboldening, so a glyph drawn
  // elsewhere on the page finds the same image.
  const IMG_GlyphKey key = IMG_GlyphKey_ForData(glyph->id, n[0], n[1], n[2], n[3], data.embolden);
  // Id 0 skips the cache both here and at the insert below.
  if (glyph->id != 0) {
    IMG_GlyphImage found{};
    if (IMG_GlyphCache_Lookup(m->glyphCache, &key, &found) == 0 && found.form >= 0)
      return IMG_Glyph_Place(m, found, dx, dy);
  }
  IMG_GlyphImage image{};
  if (IMG_DataGlyphRenderer_Runs(m->dataGlyphRenderer, &data, n, &image) != 0) return 1;
  if (image.form != 0) {
    // No runs: the bitmap form.
    if (IMG_DataGlyphRenderer_Bitmap(m->dataGlyphRenderer, &data, n, &image) != 0) return 1;
  }
  int32_t result = 0;
  // An image without rows or width is a success with nothing to place or store.
  if (image.rows != 0 && image.width != 0) {
    if (glyph->id != 0) {
      IMG_GlyphImage view{};
      // The result is ignored on purpose: the glyph is placed from image, so a failed insert costs
      // a later rebuild and no output.
      IMG_GlyphCache_Insert(m->glyphCache, &key, &image, &view);
    }
    result = IMG_Glyph_Place(m, image, dx, dy);
  }
  // Reached whether or not placing worked, so the renderer gets its image back.
  IMG_DataGlyphRenderer_Free(m->dataGlyphRenderer, &image);
  return result;
}
