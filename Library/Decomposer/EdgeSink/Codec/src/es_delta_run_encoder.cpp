// The delta run encoder: each line against the line above as skip, run and
// literal records, one chunk a line; white lines are counted, not sent.
#include <algorithm>

#include "EdgeSink/src/es_internal.h"

namespace {

// ------------------------------------------------------------------ coder

struct Out {
  uint8_t* p;
  int32_t cap;
  int32_t n = 0;
  bool ok = true;

  // Once the room is used up, bytes are dropped and ok stays false, so the record writers need no
  // checks of their own. ES_DeltaRun_CodeLine turns a false ok into -1.
  void Byte(uint8_t b) {
    if (n < cap) p[n++] = b;
    else ok = false;
  }
  void Word(uint32_t w) {
    Byte(uint8_t(w >> 24));
    Byte(uint8_t(w >> 16));
    Byte(uint8_t(w >> 8));
    Byte(uint8_t(w));
  }
  // Bytes 2, 1 and 0 of a 4-byte pixel.
  void Color(const uint8_t* px) {
    Byte(px[2]);
    Byte(px[1]);
    Byte(px[0]);
  }
};

const uint8_t kZero[4] = {};

bool Same(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

// Skip and count share one byte, so s must be 0 to 15 and n 0 to 7: s 7 and n 1 give 0x80 | 0x38 |
// 1 = 0xB9. The colour follows even when n is 0, so the record is 4 bytes long either way.
void ShortRun(Out& o, int32_t s, int32_t n, const uint8_t* px) {
  o.Byte(uint8_t(0x80 | (s << 3) | n));
  o.Color(px);
}

// Both fields are 14 bits wide. A skip of 20 alone is 0x40000000 + 20 * 16384 = 0x40050000 and
// ends there; with pixels, a zero byte and the colour bring the record to 8 bytes.
void LongRun(Out& o, int32_t s, int32_t n, const uint8_t* px) {
  o.Word(0x40000000u + uint32_t(s) * 16384u + uint32_t(n));
  if (n != 0) {
    o.Byte(0);
    o.Color(px);
  }
}

void RunRecord(Out& o, int32_t s, int32_t n, const uint8_t* px) {
  if (s == 0 && n == 0) return;
  if (s <= 15 && n <= 7) ShortRun(o, s, n, px);
  else LongRun(o, s, n, px);
}

// The filler pixel goes out in the short form alone; the long form with a count of 0 has no
// colour.
void SkipOnly(Out& o, int32_t s, const uint8_t* filler) {
  if (s > 15) LongRun(o, s, 0, filler);
  else ShortRun(o, s, 0, filler);
}

void LiteralBlock(Out& o, int32_t s, const uint8_t* px, int32_t n) {
  o.Word(uint32_t(s) * 16384u + uint32_t(n));
  for (int32_t i = 0; i < n; ++i) o.Color(px + 4 * i);
  // Pads to a multiple of 4, since 3n + n % 4 is one: five pixels take 15 bytes and one zero.
  for (int32_t i = 0; i < n % 4; ++i) o.Byte(0);
}

// Codes n unlike pixels from px after a skip of s. With n 0 a pending skip still has to go out,
// and px then serves as its filler.
void EmitLiterals(Out& o, const uint8_t* px, int32_t s, int32_t n) {
  if (n == 0) {
    if (s != 0) SkipOnly(o, s, px);
    return;
  }
  // Up to three pixels go as 4-byte short records, 12 bytes for three where a block takes 16. The
  // first record carries the skip, which must fit its 4 bits.
  if (s > 15 || n >= 4) return LiteralBlock(o, s, px, n);
  for (int32_t i = 0; i < n; ++i) ShortRun(o, i == 0 ? s : 0, 1, px + 4 * i);
}

enum State { LITERAL, RUN, SAME };

const uint8_t* P(const uint8_t* p, int32_t i) { return p + 4 * i; }

// Codes m pixels without a reference, after a skip of s. g is the start of the open piece, n its
// literals and b its run length. The loop looks one pixel ahead, so it stops at m - 2 and the last
// pixel is settled after it.
void CodeSegment(Out& o, const uint8_t* p, int32_t m, int32_t s) {
  if (m == 1) return EmitLiterals(o, p, s, 1);
  State state = LITERAL;
  int32_t g = 0, n = 0, b = 0;
  for (int32_t i = 0; i <= m - 2; ++i) {
    if (state == LITERAL) {
      if (Same(P(p, i + 1), P(p, i))) {
        EmitLiterals(o, P(p, g), s, n);
        s = 0;
        state = RUN;
        g = i;
        b = 1;
      } else {
        ++n;
      }
    } else if (Same(P(p, i), P(p, i - 1))) {
      ++b;
    } else {
      RunRecord(o, s, b, P(p, g));
      s = 0;
      g = i;
      if (Same(P(p, i + 1), P(p, i))) {
        b = 1;
      } else {
        state = LITERAL;
        n = 1;
      }
    }
  }
  const int32_t L = m - 1;
  if (state == LITERAL) return EmitLiterals(o, P(p, g), s, n + 1);
  if (Same(P(p, L), P(p, L - 1))) return RunRecord(o, s, b + 1, P(p, g));
  RunRecord(o, s, b, P(p, g));
  ShortRun(o, 0, 1, P(p, L));
}

// As CodeSegment, with q holding the m pixels above p. In state SAME, s counts the matching
// pixels; it is kept when a run or literals follow, so that their record carries the skip.
void CodeSegmentRef(Out& o, const uint8_t* p, const uint8_t* q, int32_t m, int32_t s) {
  State state = LITERAL;
  int32_t g = 0, n = 0, b = 0;
  for (int32_t i = 0; i <= m - 2; ++i) {
    if (state == LITERAL) {
      if (Same(P(p, i), P(q, i))) {
        EmitLiterals(o, P(p, g), s, n);
        // The literals just written took the old skip with them, so the count restarts with this
        // pixel.
        state = SAME;
        s = 1;
        g = i;
      } else if (Same(P(p, i), P(p, i + 1))) {
        EmitLiterals(o, P(p, g), s, n);
        s = 0;
        state = RUN;
        g = i;
        b = 1;
      } else {
        ++n;
      }
    } else if (state == RUN) {
      // An open run goes on even over pixels that match the line above; the reference is looked at
      // again when the run breaks.
      if (Same(P(p, i), P(p, i - 1))) {
        ++b;
      } else {
        RunRecord(o, s, b, P(p, g));
        s = 0;
        g = i;
        if (Same(P(p, i), P(q, i))) {
          state = SAME;
          s = 1;
        } else if (Same(P(p, i + 1), P(p, i))) {
          b = 1;
        } else {
          state = LITERAL;
          n = 1;
        }
      }
    } else {
      if (Same(P(p, i), P(q, i))) {
        ++s;
      } else if (Same(P(p, i), P(p, i + 1))) {
        state = RUN;
        g = i;
        b = 1;
      } else {
        state = LITERAL;
        g = i;
        n = 1;
      }
    }
  }
  const int32_t L = m - 1;
  // The last pixel joins open literals without a look at q, which also covers a segment of one
  // pixel.
  if (state == LITERAL) return EmitLiterals(o, P(p, g), s, n + 1);
  if (state == RUN) {
    if (Same(P(p, L), P(p, L - 1))) return RunRecord(o, s, b + 1, P(p, g));
    RunRecord(o, s, b, P(p, g));
    return ShortRun(o, 0, 1, P(p, L));
  }
  if (Same(P(p, L), P(q, L))) return SkipOnly(o, s + 1, P(p, g));
  EmitLiterals(o, P(p, L), s, 1);
}

bool IsData(const ES_Run& r) { return (r.flags & ES_RUN_DATA) != 0; }
int32_t Length(const ES_Run& r) { return int32_t(r.end) - int32_t(r.start) + 1; }

// The first run of the line that ends at or after x, or null.
const ES_Run* Reference(const ES_RunLine* line, int32_t x) {
  for (int32_t i = 0; i < line->count; ++i)
    if (line->runs[i].end >= x) return &line->runs[i];
  return nullptr;
}

}  // namespace

// Returns the bytes written, 0 for a white line, or -1 if capacity is too small. White is
// recognised as a single fill run; its fourth colour byte is not looked at.
int32_t ES_DeltaRun_CodeLine(const ES_RunLine* previous, const ES_RunLine* line, uint8_t* out, int32_t capacity) {
  Out o{out, capacity};
  const ES_Run* runs = line->runs;
  if (line->count == 1 && !IsData(runs[0]) && runs[0].value.color[0] == 0xFF && runs[0].value.color[1] == 0xFF &&
      runs[0].value.color[2] == 0xFF)
    return 0;
  if (!previous) {
    for (int32_t i = 0; i < line->count; ++i) {
      const ES_Run& r = runs[i];
      if (IsData(r)) CodeSegment(o, r.value.pixels, Length(r), 0);
      else RunRecord(o, 0, Length(r), r.value.color);
    }
    return o.ok ? o.n : -1;
  }
  // d counts pixels equal to the line above that no record covers yet; the next record written
  // takes them as its skip.
  int32_t d = 0;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = runs[i];
    const int32_t len = Length(r);
    // The flag is taken at its word: the pixels are not compared.
    if (r.flags & ES_RUN_SAME_ABOVE) {
      d += len;
      continue;
    }
    const ES_Run* ref = Reference(previous, r.start);
    if (IsData(r)) {
      if (!ref) {
        CodeSegment(o, r.value.pixels, len, d);
      } else {
        // Cut at the reference runs' ends.
        int32_t x = r.start;
        int32_t skip = d;
        while (x <= r.end) {
          const ES_Run* rr = Reference(previous, x);
          // With reference runs ending at 3 and 9, data from 0 to 9 is coded as 0 to 3 and 4 to 9.
          // Each piece thus has one reference run, and the first one carries the skip.
          const int32_t pieceEnd = rr && rr->end < r.end ? rr->end : r.end;
          const int32_t m = pieceEnd - x + 1;
          const uint8_t* p = r.value.pixels + 4 * (x - r.start);
          // The offset into the reference needs rr->start at or before x, so the runs of a line
          // must be in order and without gaps. Over a fill the piece is coded on its own.
          if (rr && IsData(*rr)) CodeSegmentRef(o, p, rr->value.pixels + 4 * (x - rr->start), m, skip);
          else CodeSegment(o, p, m, skip);
          skip = 0;
          x = pieceEnd + 1;
        }
      }
      d = 0;
      continue;
    }
    if (!ref || IsData(*ref) || std::memcmp(ref->value.color, r.value.color, 4) != 0) {
      RunRecord(o, d, len, r.value.color);
      d = 0;
    } else if (ref->end < r.end) {
      // The fill outlasts its match: a fill from 0 to 19 over the same colour from 0 to 9 becomes
      // a skip of 10 and a run of 10. What lies above the rest is not looked at.
      d += ref->end - r.start + 1;
      RunRecord(o, d, r.end - ref->end, r.value.color);
      d = 0;
    } else {
      d += len;
    }
  }
  if (d != 0) {
    const uint8_t* filler = line->count > 0 && !IsData(runs[0]) ? runs[0].value.color : kZero;
    SkipOnly(o, d, filler);
  }
  return o.ok ? o.n : -1;
}

namespace {

// ops must stay the first member, because the encoder is handed out as an ES_Stage and cast back
// by E().
struct ES_DeltaRunEncoder {
  ES_StageOps ops;
  ES_LinePool* pool;
  ES_Buffer* output;
  ES_Stage* extra;
  ES_Heap* heap;
  int32_t width;
  int32_t height;
  ES_PlaneFormat format;
  int32_t lines;
  uint8_t* work;  // one coded line, sized by the widest page so far
  int32_t workSize;
  uint32_t white;
  // Held by the encoder as the reference until the next line replaces it or EndPage gives it back
  // to the pool.
  ES_RunLine* previous;
};

// Enough for 2498 pixels by WorkFor: 8 * 2498 + 16 = 20000.
constexpr int32_t kMinWork = 20000;

ES_DeltaRunEncoder* E(ES_Stage* s) { return reinterpret_cast<ES_DeltaRunEncoder*>(s); }

// The longest coding of a line: a record of at most 8 bytes a pixel and a
// closing skip record.
int32_t WorkFor(int32_t width) { return std::max(kMinWork, 8 * width + 16); }

int32_t Unsupported(ES_Stage*) { return -1; }
int32_t NoSelect(ES_Stage*, int32_t) { return -1; }
ES_BandBuffer* NoBand(ES_Stage*) { return nullptr; }

int32_t StartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_DeltaRunEncoder* e = E(s);
  // Skips and counts are 14-bit fields.
  if (width < 1 || width > ES_DELTARUN_MAX_WIDTH || !format) return -1;
  const int32_t need = WorkFor(width);
  if (need > e->workSize) {
    // The new area is allocated before the old one is freed, so a failure leaves work and workSize
    // matching.
    auto* work = static_cast<uint8_t*>(SIF_Memory_Alloc(e->heap, uint32_t(need)));
    if (!work) return -1;
    SIF_Memory_Free(e->heap, e->work);
    e->work = work;
    e->workSize = need;
  }
  e->width = width;
  e->height = height;
  e->format = *format;
  e->lines = 0;
  // Without a previous line, the first line of the page is coded on its own.
  e->previous = nullptr;
  e->white = 0;
  return 0;
}

ES_RunLine* GetLine(ES_Stage* s) { return ES_LinePool_GetRunLine(E(s)->pool); }

int32_t Write(ES_DeltaRunEncoder* e, const uint8_t* bytes, int32_t n) {
  return e->output->ops.Write(e->output, bytes, n) == n ? 0 : -1;
}

// Takes over the line in every case: it becomes the reference, or goes straight back to the pool
// if it could not be coded.
int32_t PutLine(ES_Stage* s, ES_RunLine* line) {
  ES_DeltaRunEncoder* e = E(s);
  const int32_t n = ES_DeltaRun_CodeLine(e->previous, line, e->work, e->workSize);
  int32_t result = 0;
  if (n < 0) {
    result = -1;
  } else if (n > 0) {
    uint8_t head[12] = {0x50, 0x01, 0x00};
    int32_t headBytes = 7;
    ES_PutBE32(head + 3, uint32_t(n));
    // White lines held back so far go out in this chunk's head, which grows from 7 to 12 bytes;
    // the length field still counts the coded line alone.
    if (e->white) {
      head[1] = 0x02;
      head[7] = 0x80;
      ES_PutBE32(head + 8, e->white);
      headBytes = 12;
      e->white = 0;
    }
    if (Write(e, head, headBytes) != 0 || Write(e, e->work, n) != 0) result = -1;
  } else {
    ++e->white;
  }
  if (n < 0) {
    ES_LinePool_PutRunLine(e->pool, line);
    return result;
  }
  // Reached after a failed write and for white lines too, so the next line is compared with the
  // one really above it.
  ES_LinePool_PutRunLine(e->pool, e->previous);
  e->previous = line;
  ++e->lines;
  return result;
}

int32_t EndPage(ES_Stage* s) {
  ES_DeltaRunEncoder* e = E(s);
  ES_LinePool_PutRunLine(e->pool, e->previous);
  e->previous = nullptr;
  int32_t result = 0;
  // White lines at the foot of the page have no later chunk to carry them, so they get one of
  // length 0.
  if (e->white) {
    uint8_t end[12] = {0x50, 0x02, 0x00, 0, 0, 0, 0, 0x80};
    ES_PutBE32(end + 8, e->white);
    e->white = 0;
    result = Write(e, end, 12);
  }
  // The output is finished even after a failed write, whose error is then the one returned; the
  // extra stage is called on success alone.
  const int32_t finished = e->output->ops.FinishData(e->output);
  if (result != 0) return result;
  result = finished;
  if (result == 0 && e->extra) result = e->extra->ops.ReleasePlaneSet(e->extra);
  return result;
}

// The pool goes with the encoder, while output and extra are left to their owners.
int32_t Destroy(ES_Stage* s) {
  ES_DeltaRunEncoder* e = E(s);
  ES_LinePool_Release(e->pool);
  SIF_Memory_Free(e->heap, e->work);
  SIF_Memory_Free(e->heap, e);
  return 0;
}

}  // namespace

void ES_DeltaRunEncoder_Rebind(ES_Stage* s) {
  s->ops = ES_StageOps{
      .SelectPlaneSet = NoSelect,
      .ReleasePlaneSet = Unsupported,
      .StartPage = StartPage,
      .EndPage = EndPage,
      .GetLine = GetLine,
      .GetBand = NoBand,
      .PutLine = PutLine,
      .PutBand = ES_Stage_RefusePutBand,
      .Destroy = Destroy,
  };
}

ES_Stage* ES_DeltaRunEncoder_Create(ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra, ES_Heap* heap) {
  if (!pool || !output) return nullptr;
  auto* e = ES_New<ES_DeltaRunEncoder>(heap);
  if (!e) return nullptr;
  e->pool = pool;
  e->output = output;
  e->extra = extra;
  e->heap = heap;
  e->work = static_cast<uint8_t*>(SIF_Memory_Alloc(heap, kMinWork));
  // On failure the pool is not released, so it stays with the caller.
  if (!e->work) {
    SIF_Memory_Free(heap, e);
    return nullptr;
  }
  e->workSize = kMinWork;
  // The table comes with the first rebind; until then nothing is supported.
  ES_Stage_FillUnsupported(&e->ops);
  e->ops.Destroy = Destroy;
  return reinterpret_cast<ES_Stage*>(e);
}
