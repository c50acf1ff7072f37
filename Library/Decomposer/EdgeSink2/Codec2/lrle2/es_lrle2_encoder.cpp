// The LRLE2 encoder: describes each run line against the line above as
// symbols (repeat left, four copies from reference positions, literals),
// groups neighbouring short symbols into pairs and patterns and hands them
// to the op writer.
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/Codec2/lrle2/es_lrle2_op_writer.h"
#include "EdgeSink2/Codec2/lrle2/es_lrle2_walker.h"
#include "EdgeSink2/Codec2/es_run_match_find.h"

namespace {

constexpr const char* kLrle2Path = ES_PATH("EdgeSink2\\Codec2", "ES_LRLE2Encoder");
constexpr int32_t kSymbols = 128;
constexpr int32_t kShort = 32;  // longest count of a pair's part and of a merged literal
constexpr int32_t kPatternTotal = 252;

struct Symbol {
  int32_t count;
  int32_t kind;
  const uint8_t* values;  // literals: 32-bit slots, one per pixel
};

struct ES_LRLE2Encoder {
  ES_Encoder2Ops ops;
  int32_t parameter;
  const ES_Descriptor* descriptor;
  ES_LinePool* pool;
  ES_Heap* memory;
  SIF_StreamSet* streams;
  ES_Encoder2* spare;
  const uint8_t* table16;
  const uint8_t* table256;
  int32_t images;
  ES_Variant2 a;
  ES_Variant2 b;
  ES_LRLE2Walker* walker;
  ES_LRLE2OpWriter* writer;
  int32_t variant;
  ES_OutputLayout* layout;
  int32_t bits;
  int32_t tagBits;
  int32_t tagFlags;
  const ES_PlaneFormat* format;
  ES_PlaneFormat imageFormat;
  int32_t width;
  int32_t height;
  int32_t lines;
  uint8_t backgroundClass;
  int32_t pixelBytes;
  uint8_t background;
  ES_RunLine* previous;
  ES_RunLine* current;
  Symbol symbols[kSymbols];
  int32_t fill;
  // Values of merged literals and patterns (V).
  uint32_t values[kSymbols];
};

ES_LRLE2Encoder* AsLrle2(ES_Encoder2* s) { return reinterpret_cast<ES_LRLE2Encoder*>(s); }

inline const uint8_t* Slots(const uint32_t* v) { return reinterpret_cast<const uint8_t*>(v); }

uint32_t SlotOf(const ES_LRLE2Encoder* e, const uint8_t* pixel) {
  // A copy of fixed length: one of varying length is a library call.
  if (e->pixelBytes == 1) return pixel[0];
  uint32_t slot;
  std::memcpy(&slot, pixel, 4);
  return slot;
}

// The op writer behind its table of operations.
struct WriterCalls {
  ES_LRLE2OpWriter* w;
  void Run(int32_t kind, int32_t count, const uint8_t* values) { w->ops.PutRun(w, kind, count, values); }
  void Pair(int32_t kind1, int32_t count1, const uint8_t* values1, int32_t kind2, int32_t count2,
            const uint8_t* values2) {
    w->ops.PutPair(w, kind1, count1, values1, kind2, count2, values2);
  }
  void Pattern(int32_t code, int32_t total) { w->ops.PutPattern(w, code, total); }
  void Values(int32_t n, const uint8_t* values) { w->ops.PutValues(w, n, values); }
};

// The same bytes stored straight at the streams' ends (operations to one
// stream, one value byte a pixel), when the writer hands them out.
template <bool Shared>
struct DirectBytes {
  ES_LRLE2Direct d;
  void Op(const ES_LRLE2Op& op) {
    d.op[0] = op.first;
    d.op[1] = op.second;
    d.op += 2;
  }
  void Values(int32_t n, const uint8_t* values) {
    uint8_t*& out = Shared ? d.op : d.value;
    const uint8_t* in = values + d.source;
    for (int32_t v = 0; v < n; ++v) out[v] = in[4 * v];
    out += n;
  }
  void Run(int32_t kind, int32_t count, const uint8_t* values) {
    Op(ES_LRLE2_RunOp(kind, count));
    if (kind == ES_LRLE2_LITERAL) Values(count, values);
  }
  void Pair(int32_t kind1, int32_t count1, const uint8_t* values1, int32_t kind2, int32_t count2,
            const uint8_t* values2) {
    Op(ES_LRLE2_PairOp(kind1, count1, kind2, count2));
    if (kind1 == ES_LRLE2_LITERAL) Values(count1, values1);
    if (kind2 == ES_LRLE2_LITERAL) Values(count2, values2);
  }
  void Pattern(int32_t code, int32_t total) { Op(ES_LRLE2_PatternOp(code, total)); }
};

// What one pass over the symbol list can write at most: an operation of
// two bytes for each of its 128 symbols, a value for each literal and
// at most 126 for each of 64 patterns.
constexpr int32_t kGroupBytes = 16384;

template <class Out>
void PutRunPieces(Out& out, const Symbol& s) {
  int32_t count = s.count;
  while (count > ES_LRLE2_LONGEST_RUN) {
    out.Run(s.kind, ES_LRLE2_LONGEST_RUN, s.values);
    count -= ES_LRLE2_LONGEST_RUN;
  }
  out.Run(s.kind, count, s.values);
}

// Repeat-then-value (first = kind 0 of count c, then literals) or
// value-then-repeat (first = literal, then kind 0 of count c): the pairs
// from i on that the pattern takes; answers the index after them.
template <class Out>
int32_t Pattern(ES_LRLE2Encoder* e, Out& out, int32_t i, bool repeatFirst) {
  const Symbol* s = e->symbols;
  const int32_t n = e->fill;
  uint32_t* v = e->values;
  const int32_t c = repeatFirst ? s[i].count : s[i + 1].count;
  const int32_t group = c + 1;
  int32_t count = 1;
  v[0] = SlotOf(e, repeatFirst ? s[i + 1].values : s[i].values);
  int32_t total = group;
  int32_t j = i + 2;
  auto repeatAt = [&](int32_t k) -> const Symbol& { return repeatFirst ? s[k] : s[k + 1]; };
  auto literalAt = [&](int32_t k) -> const Symbol& { return repeatFirst ? s[k + 1] : s[k]; };
  auto pairHere = [&](int32_t k) {
    return k + 1 < n && repeatAt(k).kind == ES_LRLE2_REPEAT_LEFT && literalAt(k).kind == ES_LRLE2_LITERAL &&
           literalAt(k).count == 1;
  };
  for (;;) {
    while (pairHere(j) && repeatAt(j).count == c && total < kPatternTotal) {
      total += group;
      v[count++] = SlotOf(e, literalAt(j).values);
      j += 2;
    }
    if (!pairHere(j)) break;
    const int32_t m = repeatAt(j).count;
    if (m <= c || (m + 1) % group != 0 || total + m + 1 > kPatternTotal) break;
    const uint32_t literal = SlotOf(e, literalAt(j).values);
    if (repeatFirst) {
      // m repeats then the value: m / (c + 1) groups repeat the last value.
      const uint32_t last = v[count - 1];
      for (int32_t k = 0; k < m / group; ++k) v[count++] = last;
      v[count++] = literal;
    } else {
      for (int32_t k = 0; k < (m + 1) / group; ++k) v[count++] = literal;
    }
    total += m + 1;
    j += 2;
  }
  out.Pattern((repeatFirst ? 191 : 195) + c, total);
  out.Values(total / group, Slots(v));
  return j;
}

// One pass over the symbol list: merged literals, long runs, patterns and
// pairs to the op writer; the list is empty afterwards.
template <class Out>
void GroupTo(ES_LRLE2Encoder* e, Out& out) {
  Symbol* s = e->symbols;
  const int32_t n = e->fill;
  bool merging = false;  // s[i] is a merged literal whose values are in V
  int32_t i = 0;
  while (i < n) {
    Symbol& cur = s[i];
    const bool hasNext = i + 1 < n;
    if (cur.kind == ES_LRLE2_LITERAL && cur.count < kShort && hasNext && s[i + 1].kind == ES_LRLE2_LITERAL) {
      if (!merging) e->values[0] = SlotOf(e, cur.values);
      e->values[cur.count] = SlotOf(e, s[i + 1].values);
      s[i + 1] = {cur.count + 1, ES_LRLE2_LITERAL, Slots(e->values)};
      merging = true;
      ++i;
      continue;
    }
    merging = false;
    if (cur.count > kShort || !hasNext || s[i + 1].count > kShort) {
      PutRunPieces(out, cur);
      ++i;
      continue;
    }
    const Symbol& next = s[i + 1];
    if (cur.kind == ES_LRLE2_REPEAT_LEFT && cur.count <= 3 && next.kind == ES_LRLE2_LITERAL && next.count == 1) {
      i = Pattern(e, out, i, true);
      continue;
    }
    if (cur.kind == ES_LRLE2_LITERAL && cur.count == 1 && next.kind == ES_LRLE2_REPEAT_LEFT && next.count <= 3) {
      i = Pattern(e, out, i, false);
      continue;
    }
    out.Pair(cur.kind, cur.count, cur.values, next.kind, next.count, next.values);
    i += 2;
  }
  e->fill = 0;
}

void Group(ES_LRLE2Encoder* e) {
  ES_LRLE2Direct d;
  if (!ES_LRLE2OpWriter_Direct(e->writer, kGroupBytes, &d)) {
    WriterCalls out{e->writer};
    GroupTo(e, out);
  } else if (d.shared) {
    DirectBytes<true> out{d};
    GroupTo(e, out);
    ES_LRLE2OpWriter_Commit(e->writer, out.d);
  } else {
    DirectBytes<false> out{d};
    GroupTo(e, out);
    ES_LRLE2OpWriter_Commit(e->writer, out.d);
  }
}

inline void Append(ES_LRLE2Encoder* e, int32_t count, int32_t kind, const uint8_t* values) {
  e->symbols[e->fill++] = {count, kind, values};
  if (e->fill == kSymbols) Group(e);
}

inline void AppendRun(ES_LRLE2Encoder* e, int32_t length, int32_t kind) {
  while (length > ES_LRLE2_LONGEST_RUN) {
    Append(e, ES_LRLE2_LONGEST_RUN, kind, nullptr);
    length -= ES_LRLE2_LONGEST_RUN;
  }
  Append(e, length, kind, nullptr);
}

// Codes n pixels of an image span as repeat-left or copy-above runs (ties
// to the left) and literals; sentinels behind the span end the counts.
template <int32_t PB>
int32_t ScanSpan(ES_LRLE2Encoder* e, int32_t n, const ES_RunMatchPixels& info) {
  uint8_t* p = const_cast<uint8_t*>(info.current);
  uint8_t* u = const_cast<uint8_t*>(info.above);
  if (!(info.referenceFlags & ES_RUN_DATA)) std::memcpy(p - PB, info.reference, PB);
  uint8_t* pEnd = p + ptrdiff_t(n) * PB;
  uint8_t* uEnd = u + ptrdiff_t(n) * PB;
  const uint32_t savedP = ES_LoadPixel(pEnd, PB);
  const uint32_t savedU = ES_LoadPixel(uEnd, PB);
  ES_StorePixel(pEnd, PB, (~ES_LoadPixel(pEnd - PB, PB) & 0x80) + 0x40);
  ES_StorePixel(uEnd, PB, 0);
  int32_t i = 0;
  while (i < n) {
    const uint8_t* at = p + ptrdiff_t(i) * PB;
    int32_t l, up;
    // Bounded by the span, the counts stop where the sentinels would stop
    // them, eight bytes at a time.
    ES_SpanRuns<PB>(at, u + ptrdiff_t(i) * PB, n - i - 1, l, up);
    if (l == 0 && up == 0) {
      Append(e, 1, ES_LRLE2_LITERAL, at);
      ++i;
    } else if (l >= up) {
      AppendRun(e, l, ES_LRLE2_REPEAT_LEFT);
      i += l;
    } else {
      AppendRun(e, up, ES_LRLE2_ABOVE);
      i += up;
    }
  }
  ES_StorePixel(pEnd, PB, savedP);
  ES_StorePixel(uEnd, PB, savedU);
  Group(e);
  return 0;
}

// A line of colour runs below one: the search is expanded here with its
// cursor in registers, so a symbol costs no call into the walker.
template <int32_t PB>
void DescribeColourLine(ES_LRLE2Encoder* e) {
  using namespace es_run_match_detail;
  ES_RunMatcher* const matcher = &e->walker->matcher;
  const ColourSearch search = ColourSearchOf(matcher);
  ColourCursor at = ColourCursorOf(matcher);
  const int32_t width = e->width;
  ES_RunMatchPixels info{};
  while (at.x < width) {
    int32_t kind = 0;
    const int32_t length = FindColourAt<PB>(search, at, nullptr, &kind, &info);
    if (length > 0)
      AppendRun(e, length, kind);
    else
      Append(e, 1, ES_LRLE2_LITERAL, info.current);
  }
  PutColourCursor(matcher, at);
}

int32_t Lrle2SelectVariant(ES_Encoder2* s, int32_t flag) {
  ES_LRLE2Encoder* e = AsLrle2(s);
  const ES_Variant2& v = flag ? e->a : e->b;
  e->variant = flag;
  e->layout = v.layout;
  e->bits = v.bits;
  e->tagBits = ES_TagBits(v.tagWord);
  e->tagFlags = ES_TagFlags(v.tagWord);
  e->format = &v.format;
  return 0;
}

void GiveBack(ES_LRLE2Encoder* e, ES_RunLine*& line) { ES_RunMatch_GiveBack(e->pool, line); }

int32_t Lrle2Start(ES_Encoder2* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_LRLE2Encoder* e = AsLrle2(s);
  if (!e->format || !format) return -1;
  e->imageFormat = *format;
  e->width = width;
  e->height = height;
  e->lines = 0;
  e->fill = 0;
  const int32_t pixelBytes = ES_RunMatch_PixelBytes(e->format->colorMode);
  if (!pixelBytes) return -1;
  e->pixelBytes = pixelBytes;
  const int32_t background = ES_RunMatch_Background(pixelBytes, e->layout->streams);
  if (background < 0) return -1;
  e->background = uint8_t(background);
  e->backgroundClass = uint8_t(e->table256[e->background] & ES_RUN_TAG_MASK);
  if (!ES_RunMatch_FitsPool(e->pool, e->descriptor, width, height)) return -1;
  if (!ES_RunMatch_BlankAbove(e->pool, e->descriptor, e->previous, width, e->background, e->backgroundClass))
    return -1;
  if (e->walker->ops.Select(e->walker, width, height, e->variant, e->background) != 0) return -1;
  if (e->writer->ops.SelectVariant(e->writer, e->variant) != 0) return -1;
  return 0;
}

int32_t Lrle2PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
  ES_LRLE2Encoder* e = AsLrle2(s);
  if (!line) return -1;
  if (!e->previous || !e->format || !ES_RunMatcher_CheckLine(&e->walker->matcher, line, e->width)) {
    ES_LinePool_PutRunLine(e->pool, line);
    return -1;
  }
  e->current = line;
  ES_LRLE2Walker* w = e->walker;
  w->ops.BeginLine(w, line, e->previous);
  ES_RunMatchPixels info{};
  int32_t position = 0;
  if (w->matcher.colourLines) {
    if (w->matcher.pixelBytes == 1)
      DescribeColourLine<1>(e);
    else
      DescribeColourLine<4>(e);
    position = e->width;
  }
  while (position < e->width) {
    const int32_t n = w->ops.DataRun(w, &info);
    if (n > 0) {
      const int32_t scanned = e->pixelBytes == 1 ? ScanSpan<1>(e, n, info) : ScanSpan<4>(e, n, info);
      if (scanned != 0) {
        ES_Fatal(e->memory, kLrle2Path, 999);
        return -1;
      }
      position += n;
      w->ops.Advance(w, position);
      continue;
    }
    int32_t length = 0;
    int32_t kind = 0;
    if (w->ops.FindMatch(w, &length, &kind, &info) != 0) {
      ES_Fatal(e->memory, kLrle2Path, 1010);
      return -1;
    }
    if (length > 0) {
      AppendRun(e, length, kind);
      position += length;
    } else {
      Append(e, 1, ES_LRLE2_LITERAL, info.current);
      position += 1;
    }
  }
  w->ops.EndLine(w);
  ++e->lines;
  // The literals point into this line: code them before it changes hands.
  Group(e);
  GiveBack(e, e->previous);
  e->previous = line;
  e->current = nullptr;
  return 0;
}

int32_t Lrle2End(ES_Encoder2* s) {
  ES_LRLE2Encoder* e = AsLrle2(s);
  if (!e->previous || e->lines != e->height) return -1;
  Group(e);
  e->walker->ops.EndImage(e->walker);
  const int32_t result = e->writer->ops.End(e->writer);
  GiveBack(e, e->previous);
  if (result < 0) return -1;
  ++e->images;
  return result;
}

int32_t Lrle2Destroy(ES_Encoder2* s) {
  ES_LRLE2Encoder* e = AsLrle2(s);
  return ES_RunEncoder_Destroy(e, e->walker, e->writer);
}

}  // namespace

void ES_LRLE2Encoder_SetSlots(ES_Encoder2* stage) {
  ES_RunEncoder_SetSlots<ES_LRLE2Encoder>(stage->ops, Lrle2SelectVariant, Lrle2Start, Lrle2End, Lrle2PutRunLine, Lrle2Destroy);
}

ES_Encoder2* ES_LRLE2Encoder_Create(const ES_Encoder2Args* args, const ES_Descriptor* descriptor) {
  if (!args->a.layout || !args->b.layout || !args->table256) return nullptr;
  auto* e = ES_New<ES_LRLE2Encoder>(args->memory);
  if (!e) return nullptr;
  e->parameter = args->parameter;
  e->descriptor = descriptor;
  e->pool = args->pool;
  e->memory = args->memory;
  e->streams = args->streams;
  e->spare = args->spare;
  e->table16 = args->table16;
  e->table256 = args->table256;
  e->a = args->a;
  e->b = args->b;
  if (args->parameter != 0) e->a.layout->streams = e->b.layout->streams = args->parameter;
  e->walker = ES_LRLE2EncodeStrictMatch_Create(&e->a.format, e->a.layout, &e->b.format, e->b.layout, descriptor,
                                               args->table256, args->memory);
  e->writer = ES_LRLE2EncodeHuffman_Create(e->a.bits, e->a.tagWord, &e->a.format, e->a.layout, e->b.bits,
                                           e->b.tagWord, &e->b.format, e->b.layout, args->streams, args->table16,
                                           args->memory);
  if (!e->walker || !e->writer) {
    if (e->walker) e->walker->ops.Destroy(e->walker);
    if (e->writer) e->writer->ops.Destroy(e->writer);
    SIF_Memory_Free(args->memory, e);
    return nullptr;
  }
  e->variant = ES_NO_VARIANT;
  ES_LRLE2Encoder_SetSlots(reinterpret_cast<ES_Encoder2*>(e));
  return reinterpret_cast<ES_Encoder2*>(e);
}
