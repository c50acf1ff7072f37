// The ALLA2 encoder: codes each run line against the line above as runs of
// five predictors (by their place in a move-to-front list), literal pixels
// and image spans scanned pixel by pixel, and hands the items to the
// Huffman coder. A run stays pending until a different item comes, across
// line ends; a per-line statistic switches between the two symbol tables.
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"
#include "EdgeSink2/Codec2/alla2/es_alla2_match.h"
#include "EdgeSink2/Codec2/alla2/es_alla2_separated_line.h"
#include "EdgeSink2/Codec2/es_run_match_find.h"
#include "EdgeSink/src/es_internal.h"

namespace {

constexpr const char* kPath = ES_PATH("EdgeSink2\\Codec2", "ES_ALLA2Encoder");
constexpr int32_t kLongestRun = 17057;
constexpr int32_t kSwitchThreshold = 8;

// The run being built while a line is coded.
struct Coding {
  int32_t length;  // pending run, 0 = none
  int32_t code;
  int32_t statistic;
};

struct ES_ALLA2Encoder;
using SpanScanner = int32_t (*)(ES_ALLA2Encoder* e, Coding& k, int32_t n, const ES_ALLA2PixelRef& pixel);

struct ES_ALLA2Encoder {
  ES_Encoder2Ops ops;
  const ES_Descriptor* descriptor;
  ES_LinePool* pool;
  ES_Heap* memory;
  const uint8_t* table256;
  ES_OutputLayout* layoutA;
  int32_t bitsA;
  ES_PlaneFormat formatA;
  ES_OutputLayout* layoutB;
  int32_t bitsB;
  ES_PlaneFormat formatB;
  ES_ALLA2Match* finder;
  ES_ALLA2Huffman* coder;
  int32_t variant;
  ES_OutputLayout* layout;
  int32_t bits;
  const ES_PlaneFormat* format;
  int32_t lineBytes;
  int32_t height;
  int32_t lines;
  uint8_t backgroundTag;
  SpanScanner scanSpan;
  uint8_t background;
  int32_t pendingLength;
  int32_t pendingCode;
  int32_t tableMode;
  int32_t places[8];  // five predictors' places; the rest pads the list to two vector words
  ES_RunLine* previous;
  ES_RunLine* current;
};

ES_ALLA2Encoder* E(ES_Encoder2* s) { return reinterpret_cast<ES_ALLA2Encoder*>(s); }

// The list is kept as each predictor's place: the one at `place` goes to
// the front and those before it move back one, all places at once in
// vector words and no walk of the list.
using PlaceWord = int32_t __attribute__((vector_size(16)));
inline void MoveToFront(int32_t* places, int32_t place) {
  for (int32_t half = 0; half < 8; half += 4) {
    PlaceWord p;
    std::memcpy(&p, places + half, sizeof p);
    const PlaceWord at = p - p + place;
    // A comparison is -1 where it holds: those before `place` gain one.
    p = (p - (p < at)) & ~(p == at);
    std::memcpy(places + half, &p, sizeof p);
  }
}

// The coder behind its table of operations.
struct CoderCalls {
  explicit CoderCalls(ES_ALLA2Huffman* coder) : h(coder) {}
  ES_ALLA2Huffman* h;
  void Run(int32_t code, int32_t length) { h->ops.PutRun(h, code, length); }
  void Literal(const ES_ALLA2PixelRef& pixel) { h->ops.PutLiteral(h, &pixel); }
  void RunLiteral(int32_t code, int32_t length, const ES_ALLA2PixelRef& pixel) {
    h->ops.PutRunLiteral(h, code, length, &pixel);
  }
  void Finish() {}
};

template <class Coder>
inline void CodeLiteral(Coder& coder, Coding& k, const ES_ALLA2PixelRef& pixel) {
  if (k.length > 0) {
    coder.RunLiteral(k.code, k.length, pixel);
    k.length = 0;
  } else {
    coder.Literal(pixel);
  }
  --k.statistic;
}

// A run of m pixels of the predictor at place r.
template <class Coder>
inline void CodeRun(int32_t* places, Coder& coder, Coding& k, int32_t m, int32_t r) {
  if (r == 0 && k.length > 0) {
    k.length += m;
  } else {
    // A run written because another predictor takes over had place 0,
    // which the new one cannot have: places 1..4 become codes 0..3.
    int32_t written = 0;
    if (k.length > 0) {
      coder.Run(k.code, k.length);
      written = 1;
    }
    k.length = m;
    k.code = r - written;
    if (k.code == 0) ++k.statistic;
    if (r > 0) MoveToFront(places, r);
  }
  while (k.length >= kLongestRun) {
    coder.Run(k.code, kLongestRun);
    ++k.statistic;
    k.code = 0;
    k.length -= kLongestRun;
  }
}

// Codes n pixels of an image span: each position repeats the left pixel or
// copies the pixels above (ties to the left), or is a literal. Sentinels
// behind the span end both counts without bounds tests.
template <int32_t PB>
int32_t ScanSpan(ES_ALLA2Encoder* e, Coding& k, int32_t n, const ES_ALLA2PixelRef& pixel) {
  uint8_t* p = const_cast<uint8_t*>(pixel.current);
  uint8_t* u = const_cast<uint8_t*>(pixel.above);
  if (!(pixel.referenceFlags & ES_RUN_DATA)) std::memcpy(p - PB, pixel.reference, PB);
  uint8_t* pEnd = p + ptrdiff_t(n) * PB;
  uint8_t* uEnd = u + ptrdiff_t(n) * PB;
  const uint32_t savedP = ES_LoadPixel(pEnd, PB);
  const uint32_t savedU = ES_LoadPixel(uEnd, PB);
  ES_StorePixel(uEnd, PB, 0);
  ES_StorePixel(pEnd, PB, (~ES_LoadPixel(pEnd - PB, PB) & 0x80) | 0x40);
  ES_ALLA2PixelRef literal{nullptr, nullptr, pixel.currentFlags, pixel.referenceFlags, nullptr};
  CoderCalls coder(e->coder);
  int32_t i = 0;
  while (i < n) {
    const uint8_t* at = p + ptrdiff_t(i) * PB;
    const uint8_t* above = u + ptrdiff_t(i) * PB;
    int32_t a, b;
    // The counts would stop at the sentinels; bounding them by the span
    // lets them compare eight bytes at a time.
    ES_SpanRuns<PB>(at, above, n - i - 1, a, b);
    if (a == 0 && b == 0) {
      literal.current = at;
      literal.reference = at - PB;
      CodeLiteral(coder, k, literal);
      ++i;
      continue;
    }
    const int32_t winner = a < b ? ES_MATCH_ABOVE : ES_MATCH_LEFT;
    const int32_t length = a < b ? b : a;
    CodeRun(e->places, coder, k, length, e->places[winner]);
    i += length;
  }
  ES_StorePixel(pEnd, PB, savedP);
  ES_StorePixel(uEnd, PB, savedU);
  return 0;
}

// A line of colour runs below one: the search is expanded here with its
// cursor in registers, so a token costs no call into the finder (and, with
// the symbol-separated coder, none into the coder).
template <int32_t PB, class Coder>
void CodeColourLine(ES_ALLA2Encoder* e, Coding& line) {
  using namespace es_run_match_detail;
  Coder coder(e->coder);
  ES_RunMatcher* const matcher = &e->finder->matcher;
  const ColourSearch search = ColourSearchOf(matcher);
  ColourCursor at = ColourCursorOf(matcher);
  const int32_t width = e->lineBytes;
  // The run and the list in locals over the line: the coder's stores
  // cannot reach them.
  Coding k = line;
  int32_t places[8];
  std::memcpy(places, e->places, sizeof places);
  ES_ALLA2PixelRef pixel{};
  while (at.x < width) {
    int32_t winner = 0;
    const int32_t m = FindColourAt<PB>(search, at, places, &winner, &pixel);
    if (m <= 0)
      CodeLiteral(coder, k, pixel);
    else
      CodeRun(places, coder, k, m, places[winner]);
  }
  coder.Finish();
  std::memcpy(e->places, places, sizeof places);
  line = k;
  PutColourCursor(matcher, at);
}

int32_t SelectVariant(ES_Encoder2* s, int32_t flag) {
  ES_ALLA2Encoder* e = E(s);
  e->variant = flag;
  e->layout = flag ? e->layoutA : e->layoutB;
  e->bits = flag ? e->bitsA : e->bitsB;
  e->format = flag ? &e->formatA : &e->formatB;
  return 0;
}

int32_t InitPage(ES_ALLA2Encoder* e) {
  for (int32_t i = 0; i < 8; ++i) e->places[i] = i;
  const int32_t pixelBytes = ES_RunMatch_PixelBytes(e->format->colorMode);
  if (!pixelBytes) return -1;
  e->scanSpan = pixelBytes == 1 ? ScanSpan<1> : ScanSpan<4>;
  const int32_t background = ES_RunMatch_Background(pixelBytes, e->layout->streams);
  if (background < 0) return -1;
  e->background = uint8_t(background);
  e->pendingLength = 0;
  e->pendingCode = 0;
  e->tableMode = 0;
  e->backgroundTag = e->table256[e->background];
  return 0;
}

void GiveBack(ES_ALLA2Encoder* e, ES_RunLine*& line) { ES_RunMatch_GiveBack(e->pool, line); }

int32_t Start(ES_Encoder2* s, int32_t width, int32_t height, const ES_PlaneFormat*) {
  ES_ALLA2Encoder* e = E(s);
  if (!e->format) return -1;
  e->lineBytes = e->bits == 1 ? (width + 7) / 8 : width;
  e->height = height;
  e->lines = 0;
  if (width < 1 || !ES_RunMatch_FitsPool(e->pool, e->descriptor, e->lineBytes, height)) return -1;
  if (InitPage(e) != 0) return -1;
  if (!ES_RunMatch_BlankAbove(e->pool, e->descriptor, e->previous, e->lineBytes, e->background, e->backgroundTag))
    return -1;
  if (e->finder->ops.Select(e->finder, e->lineBytes, height, e->variant, e->background) != 0) return -1;
  return e->coder->ops.SelectVariant(e->coder, e->variant) != 0 ? -1 : 0;
}

int32_t PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
  ES_ALLA2Encoder* e = E(s);
  if (!line) return -1;
  if (!e->previous || !e->format || !ES_RunMatcher_CheckLine(&e->finder->matcher, line, e->lineBytes)) {
    ES_LinePool_PutRunLine(e->pool, line);
    return -1;
  }
  e->current = line;
  ES_ALLA2Match* f = e->finder;
  f->ops.BeginLine(f, line, e->previous);
  Coding k{e->pendingLength, e->pendingCode, 0};
  int32_t x = 0;
  ES_ALLA2PixelRef pixel{};
  if (f->matcher.colourLines) {
    const int32_t separated = e->coder->separatedBytes;
    if (f->matcher.pixelBytes == 1) {
      if (separated == 1) CodeColourLine<1, ES_ALLA2SeparatedLine<1>>(e, k);
      else CodeColourLine<1, CoderCalls>(e, k);
    } else {
      if (separated == 4) CodeColourLine<4, ES_ALLA2SeparatedLine<4>>(e, k);
      else CodeColourLine<4, CoderCalls>(e, k);
    }
    x = e->lineBytes;
  }
  while (x < e->lineBytes) {
    const int32_t n = f->ops.DataRun(f, &pixel);
    if (n >= 1) {
      if (e->scanSpan(e, k, n, pixel) != 0) {
        ES_Fatal(e->memory, kPath, 1047);
        return -1;
      }
      x += n;
      f->ops.Advance(f, x);
      continue;
    }
    int32_t m = 0;
    int32_t r = 0;
    if (f->ops.FindMatch(f, &m, &r, &pixel) != 0) {
      ES_Fatal(e->memory, kPath, 1058);
      return -1;
    }
    CoderCalls coder(e->coder);
    if (m <= 0) {
      CodeLiteral(coder, k, pixel);
      x += 1;
      continue;
    }
    CodeRun(e->places, coder, k, m, r);
    x += m;
  }
  e->pendingLength = k.length;
  e->pendingCode = k.code;
  if (k.statistic > kSwitchThreshold || k.statistic < -kSwitchThreshold) {
    const int32_t wanted = k.statistic < 0 ? 1 : 0;
    if (wanted != e->tableMode) {
      e->tableMode = wanted;
      e->coder->ops.SwitchTable(e->coder);
    }
  }
  ++e->lines;
  f->ops.EndLine(f);
  GiveBack(e, e->previous);
  e->previous = line;
  e->current = nullptr;
  return 0;
}

int32_t End(ES_Encoder2* s) {
  ES_ALLA2Encoder* e = E(s);
  if (!e->previous || e->lines != e->height) return -1;
  if (e->pendingLength > 0 && e->coder->ops.PutRun(e->coder, e->pendingCode, e->pendingLength) != 0) return -1;
  e->pendingLength = 0;
  if (e->finder->ops.EndImage(e->finder) != 0) return -1;
  const int32_t result = e->coder->ops.End(e->coder);
  GiveBack(e, e->previous);
  return result < 0 ? -1 : result;
}

int32_t Destroy(ES_Encoder2* s) {
  ES_ALLA2Encoder* e = E(s);
  return ES_RunEncoder_Destroy(e, e->finder, e->coder);
}

}  // namespace

void ES_ALLA2Encoder_SetSlots(ES_Encoder2* stage) {
  ES_RunEncoder_SetSlots<ES_ALLA2Encoder>(stage->ops, SelectVariant, Start, End, PutRunLine, Destroy);
}

ES_Encoder2* ES_ALLA2Encoder_Create(const ES_Encoder2Args* args, const ES_Descriptor* descriptor) {
  if (!args->a.layout || !args->b.layout || !args->table256 || !args->table16) return nullptr;
  auto* e = ES_New<ES_ALLA2Encoder>(args->memory);
  if (!e) return nullptr;
  e->descriptor = descriptor;
  e->pool = args->pool;
  e->memory = args->memory;
  e->table256 = args->table256;
  e->formatA = args->a.format;
  e->formatB = args->b.format;
  e->bitsA = args->a.bits;
  e->bitsB = args->b.bits;
  e->layoutA = args->a.layout;
  e->layoutB = args->b.layout;
  if (args->parameter != 0) e->layoutA->streams = e->layoutB->streams = args->parameter;
  e->finder = ES_ALLA2Match_Create(nullptr, e->places, &e->formatA, e->layoutA, &e->formatB, e->layoutB, descriptor,
                                   args->table256, args->memory);
  e->coder = ES_ALLA2Huffman_Create(args->a.bits, args->a.tagWord, &e->formatA, e->layoutA, args->b.bits,
                                    args->b.tagWord, &e->formatB, e->layoutB, args->streams, args->table16,
                                    args->memory);
  if (!e->finder || !e->coder) {
    if (e->finder) e->finder->ops.Destroy(e->finder);
    if (e->coder) e->coder->ops.Destroy(e->coder);
    SIF_Memory_Free(args->memory, e);
    return nullptr;
  }
  e->variant = ES_NO_VARIANT;
  ES_ALLA2Encoder_SetSlots(reinterpret_cast<ES_Encoder2*>(e));
  return reinterpret_cast<ES_Encoder2*>(e);
}
