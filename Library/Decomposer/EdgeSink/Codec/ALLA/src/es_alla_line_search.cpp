// The ALLA line search: at each position the longest of the five run kinds
// or a literal, the pending run across line ends, and the row switches.
// Lines are compared as pixels (value and tag); positions outside the line
// read as the default pixel, so no match runs past the line's end.
#include <initializer_list>

#include "es_alla_codes.h"
#include "es_alla_encoder.h"

namespace {

// Packs the tag's two low bits above the 32-bit value, so one 64-bit comparison covers both.
inline uint64_t Key(uint32_t value, int32_t tag) { return uint64_t(value) | uint64_t(tag & 3) << 32; }

// Kinds 1, 3 and 4 look at neighbours from j - 1 to j + 2, which can fall off either end of the
// row above; those reads give the default pixel.
inline const ES_ALLAPixel& Above(const ES_ALLAEncoder* e, int32_t j, const ES_ALLAPixel& fallback) {
  return j >= 0 && j < e->width ? e->above[j] : fallback;
}

// Positions of a kind-2 match, with the renderer's mark: a data run marked
// as repeating the line above counts as equal over its rest when the pixel
// above is data too.
int32_t Kind2Match(const ES_ALLAEncoder* e, int32_t x, bool* marked) {
  const ES_ALLAPixel* cur = e->current;
  const ES_ALLAPixel* up = e->above;
  int32_t j = x;
  *marked = false;
  while (j < e->width) {
    if (cur[j].markEnd >= j && (up[j].flags & ES_RUN_DATA)) {
      // LoadPixels stores the mark's end unclipped, so it can lie past the line; the clamp keeps
      // j, and with it the returned length, within the width.
      j = cur[j].markEnd < e->width ? cur[j].markEnd + 1 : e->width;
      *marked = true;
      continue;
    }
    if (cur[j].key != up[j].key) break;
    ++j;
  }
  return j - x;
}

}  // namespace

ES_ALLAPixel ES_ALLAEncoder_DefaultPixel(const ES_ALLAEncoder* e) {
  // A mark end of -1 is below every position and so means unmarked. The flags hold just the tag,
  // without the data bit, so a default pixel above does not satisfy a mark.
  return ES_ALLAPixel{Key(e->defaultValue, e->defaultTag), -1, uint8_t(e->defaultTag & ES_RUN_TAG_MASK)};
}

void ES_ALLAEncoder_LoadPixels(ES_ALLAEncoder* e, const ES_RunLine* line, ES_ALLAPixel* row) {
  const ES_ALLAPixel fallback = ES_ALLAEncoder_DefaultPixel(e);
  // Runs need not cover the line: gaps between them keep the default pixel, and where runs overlap
  // the later one wins.
  for (int32_t x = 0; x < e->width; ++x) row[x] = fallback;
  const int32_t b = e->pixelBytes;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    const int32_t first = r.start < 0 ? 0 : r.start;
    const int32_t last = r.end >= e->width ? e->width - 1 : r.end;
    const bool data = (r.flags & ES_RUN_DATA) != 0;
    const int32_t markEnd = data && (r.flags & ES_RUN_SAME_ABOVE) ? r.end : -1;
    const int32_t tag = r.flags & ES_RUN_TAG_MASK;
    const uint8_t flags = uint8_t(r.flags);
    uint32_t fill = 0;
    if (!data) {
      for (int32_t k = 0; k < b; ++k) fill |= uint32_t(r.value.color[k]) << (8 * k);
    }
    for (int32_t x = first; x <= last; ++x) {
      uint32_t v = fill;
      if (data) {
        // Indexed from the unclipped start, so a run starting at -2 supplies its third pixel at x
        // = 0.
        const uint8_t* p = r.value.pixels + size_t(b) * size_t(x - r.start);
        v = 0;
        for (int32_t k = 0; k < b; ++k) v |= uint32_t(p[k]) << (8 * k);
      }
      row[x] = ES_ALLAPixel{Key(v, tag), markEnd, flags};
    }
  }
}

namespace {

// Match length of kind k at x (0 when it does not reach one pixel).
int32_t Measure(const ES_ALLAEncoder* e, int32_t kind, int32_t x, bool* marked) {
  const ES_ALLAPixel* cur = e->current;
  const ES_ALLAPixel fallback = ES_ALLAEncoder_DefaultPixel(e);
  *marked = false;
  int32_t j = x;
  switch (kind) {
    case 0: {
      // Later pixels are compared with this same key, since in a run each equals its left
      // neighbour. At x = 0 the neighbour is the default pixel, not the end of the line before.
      const uint64_t left = x > 0 ? cur[x - 1].key : fallback.key;
      if (left != cur[x].key) return 0;
      while (j < e->width && cur[j].key == left) ++j;
      return j - x;
    }
    case 2: return Kind2Match(e, x, marked);
    case 1:
    // The reference is one pixel left above for kind 1 and one pixel right above for kind 3.
    case 3:
      while (j < e->width && cur[j].key == Above(e, j + kind - 2, fallback).key) ++j;
      return j - x;
    default:
      // Kind 4 depends on the pixel size: one-byte pixels compare with the pixel 8 to the left,
      // wider ones with the pixel above and two to the right. The pixel 8 back may lie inside the
      // run itself, so a pattern with period 8 can match at any length.
      if (e->pixelBytes == 1) {
        while (j < e->width && cur[j].key == (j >= 8 ? cur[j - 8].key : fallback.key)) ++j;
      } else {
        while (j < e->width && cur[j].key == Above(e, j + 2, fallback).key) ++j;
      }
      return j - x;
  }
}

int32_t PositionOf(const ES_ALLAEncoder* e, int32_t kind) {
  for (int32_t p = 0; p < 5; ++p)
    if (e->kinds[p] == kind) return p + 1;
  return 1;
}

// With kinds 0 1 2 3 4, position 3 gives 2 0 1 3 4. Positions count from 1, and recently used
// kinds drift to the lower tokens.
void MoveToFront(ES_ALLAEncoder* e, int32_t position) {
  const int32_t kind = e->kinds[position - 1];
  for (int32_t p = position - 1; p > 0; --p) e->kinds[p] = e->kinds[p - 1];
  e->kinds[0] = kind;
}

// The literal of pixel x: its component differences and tag value.
void PutLiteral(ES_ALLAEncoder* e, int32_t x) {
  const ES_ALLAPixel fallback = ES_ALLAEncoder_DefaultPixel(e);
  const ES_ALLAPixel& p = e->current[x];
  const ES_ALLAPixel& left = x > 0 ? e->current[x - 1] : fallback;
  uint8_t values[6];
  int32_t n = 0;
  uint8_t t = 0;
  const bool tagged = e->tagWidth != 0;
  if (tagged) {
    const int32_t tag = int32_t(p.key >> 32) & 3;
    const int32_t leftTag = int32_t(left.key >> 32) & 3;
    // In this case the tag's own code is sent rather than its difference from the left pixel's.
    if (e->form == 1 && e->colorMode == 4) {
      t = e->tagWidth == 2 ? e->tagCodes[tag] : 0;
    } else if (e->tagWidth == 255) {
      t = uint8_t(p.flags - left.flags);
    } else {
      t = uint8_t(e->tagCodes[tag] - e->tagCodes[leftTag]) & e->tagMask;
    }
  }
  if (tagged && e->tagFirst) values[n++] = t;
  for (int32_t i = 0; i < e->componentCount; ++i) {
    const int32_t shift = 8 * (e->componentOffset + i);
    // The difference is taken modulo 256: 2 after 250 gives 8. Borrows from higher components
    // vanish in the cast to a byte.
    values[n++] = uint8_t((p.key >> shift) - (left.key >> shift));
  }
  if (tagged && !e->tagFirst) values[n++] = t;
  e->writer->ops.PutLiteral(e->writer, values);
}

}  // namespace

// Returns 0 when no kind matches, which CodeLine turns into a literal. Comparisons are strict, so
// on a tie the kind tried first stays, in the order 0, 2, 1, 3, 4.
int32_t ES_ALLAEncoder_BestRun(ES_ALLAEncoder* e, int32_t x, int32_t* position, int32_t tag) {
  bool marked = false;
  int32_t best = Measure(e, 0, x, &marked);
  int32_t kind = 0;
  const int32_t up = Measure(e, 2, x, &marked);
  if (up > best) {
    best = up;
    kind = 2;
  }
  // A renderer mark or tag 2 limits the choice to kinds 0 and 2 and saves the other three scans.
  if (!marked && tag != 2) {
    for (const int32_t k : {1, 3, 4}) {
      bool unused = false;
      const int32_t n = Measure(e, k, x, &unused);
      if (n > best) {
        best = n;
        kind = k;
      }
    }
  }
  *position = PositionOf(e, kind);
  return best;
}

// Codes one line, first settling the run left open by the line before. A run that reaches the
// line's end is not written, because the next line may lengthen it; its position stays valid since
// the kinds are not reordered until it is written. Returns 1 as soon as a run cannot be written.
int32_t ES_ALLAEncoder_CodeLine(ES_ALLAEncoder* e) {
  ES_ALLATokenWriter* w = e->writer;
  int32_t x = 0;
  int32_t n = 0;
  if (e->pendingLength != 0) {
    bool marked = false;
    x = Measure(e, e->kinds[e->pendingPosition - 1], 0, &marked);
    e->pendingLength += x;
    if (x < e->width) {
      // Right after a run its kind stands in front and cannot match again at once, so its number
      // is free and the others move down: position 3 is sent as token 2.
      const int32_t token = e->pendingPosition - e->continuation;
      if (w->ops.PutRun(w, token, e->pendingLength) != 0) return 1;
      MoveToFront(e, e->pendingPosition);
      // PutRun splits long runs into chunks of the maximum, and after a full chunk token 1 means
      // more of the same kind. After an exact multiple the front kind must therefore keep its
      // number.
      e->continuation = e->pendingLength % ES_ALLA_MAX_RUN != 0 ? 1 : 0;
      e->pendingLength = 0;
      n = token == 1 ? 1 : 0;
    }
  }
  while (x < e->width) {
    const ES_ALLAPixel& p = e->current[x];
    int32_t length = 0;
    int32_t position = 1;
    // A marked pixel tries kind 2 alone, even if another kind would reach further; with no match
    // it becomes a literal.
    if (p.markEnd >= x) {
      bool marked = false;
      position = PositionOf(e, 2);
      length = Kind2Match(e, x, &marked);
    } else {
      length = ES_ALLAEncoder_BestRun(e, x, &position, int32_t(p.key >> 32) & 3);
    }
    if (length > 0) {
      x += length;
      if (x >= e->width) {
        e->pendingLength = length;
        e->pendingPosition = position;
        break;
      }
      const int32_t token = position - e->continuation;
      if (w->ops.PutRun(w, token, length) != 0) return 1;
      MoveToFront(e, position);
      e->continuation = length % ES_ALLA_MAX_RUN != 0 ? 1 : 0;
      if (token == 1) ++n;
    } else {
      PutLiteral(e, x);
      ++x;
      // Any kind may follow a literal, the front one included, so no number is skipped.
      e->continuation = 0;
      --n;
    }
  }
  // Here n is token-1 runs minus literals. Twenty literals give -20 and switch row 0 to row 1; 12
  // literals and 5 such runs give -7 and change nothing. A run still pending is counted in the
  // line that writes it, and its code follows the switch.
  if ((n <= -8 && w->row == 0) || (n >= 8 && w->row == 1)) w->ops.PutRowSwitch(w);
  return 0;
}
