// The ALLA decoder: an ALLA page stream back into run lines, one line ahead
// of the caller, so that the line handed out is no longer the reference.
#include "es_alla_codes.h"
#include "es_alla_token_reader.h"
#include "EdgeSink/src/es_buffer.h"
#include "sif/hooks/sif_es_hooks.h"

// Decodes tokens into arrays of pixel values and flags, then packs each finished row into a run
// line from the pool. A plane set must be chosen before StartPage, which resets the coder state
// and decodes the first line at once. GetLine hands out the held line after decoding the one
// behind it, or directly when it is the last. Runs copy from the current row or the one above, so
// the two rows trade places after a line. EndPage reads on to the end code and gives bytes read
// too far back to the input.
struct ES_ALLADecoder {
  ES_StageOps ops;
  ES_LinePool* pool;
  ES_Buffer* input;
  ES_Buffer* second;
  ES_Heap* heap;
  ES_ALLATokenReader reader;
  int32_t state;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  int32_t marker;
  int32_t depth;
  int32_t tagWidth;
  int32_t tagFirst;
  // Points into setA or setB of this same record, so the record must not be moved while a set is
  // chosen.
  const ES_PlaneFormat* format;
  ES_PlaneFormat incoming;
  const uint8_t* table16;
  const uint8_t* table256;
  int32_t height;
  int32_t width;
  int32_t kind4Offset;  // 8: current line eight back; 1: reference two on
  int32_t linesDecoded;
  int32_t bytesPerLine;
  uint8_t defaultTag;
  int32_t endPosition;
  // Pixels of the last run that did not fit on its line and open the next one.
  int32_t pendingLength;
  // 1 after a run shorter than the maximum, 0 after a literal or a full-length run; it carries
  // over from line to line.
  int32_t continuation;
  // The kinds with the most recently used one first; run tokens name places in this list, not
  // kinds.
  int32_t kinds[5];
  ES_RunLine* held;
  int32_t pixelBytes;
  int32_t componentOffset;
  int32_t componentCount;
  uint32_t defaultValue;
  // The reference and the current line as values and flags bytes.
  int32_t capacity;
  uint32_t* values;
  uint8_t* flags;
  // The up and cur pointers are the two halves of values and flags; they are swapped but never
  // freed themselves.
  uint32_t* upValues;
  uint8_t* upFlags;
  uint32_t* curValues;
  uint8_t* curFlags;
};

namespace {

constexpr const char* kPath = ES_PATH("EdgeSink\\Codec\\ALLA\\src", "ES_ALLADecoder");

enum State : int32_t { kCreated = 2, kOpen = 1, kEnded = 0, kBroken = -4 };

// The stage handle is this record under another type, so ops must stay where ES_Stage expects it.
ES_ALLADecoder* D(ES_Stage* s) { return reinterpret_cast<ES_ALLADecoder*>(s); }

uint8_t DefaultFlags(const ES_ALLADecoder* d) { return uint8_t(d->defaultTag & ES_RUN_TAG_MASK); }

int32_t SelectPlaneSet(ES_Stage* s, int32_t set) {
  ES_ALLADecoder* d = D(s);
  const ES_PlaneSet& chosen = set ? d->setA : d->setB;
  d->depth = chosen.depth;
  d->tagWidth = chosen.extra & 0xFF;
  // The extra word carries the tag width in its low byte and the tag-first flag in its top byte:
  // 0x01000008 means 8-bit tags that come first. The unsigned cast keeps the shift from dragging
  // the sign bit along.
  d->tagFirst = int32_t(uint32_t(chosen.extra) >> 24);
  d->format = &chosen.format;
  d->marker = set;
  return 0;
}

int32_t ReleasePlaneSet(ES_Stage* s) {
  ES_ALLADecoder* d = D(s);
  d->marker = ES_NO_SET;
  d->format = nullptr;
  return 0;
}

// Positions count from 1. With the list 0, 2, 1, 3, 4, position 3 picks kind 1 and leaves 1, 0, 2,
// 3, 4.
void MoveToFront(ES_ALLADecoder* d, int32_t position) {
  const int32_t kind = d->kinds[position - 1];
  for (int32_t p = position - 1; p > 0; --p) d->kinds[p] = d->kinds[p - 1];
  d->kinds[0] = kind;
}

// r pixels of the kind at list position from x on.
void PlaceRun(ES_ALLADecoder* d, int32_t position, int32_t x, int32_t r) {
  // The list is updated before the pixels are placed, which is why DecodeLine can resume an
  // unfinished run at position 1.
  MoveToFront(d, position);
  const int32_t kind = d->kinds[0];
  uint32_t* v = d->curValues;
  uint8_t* f = d->curFlags;
  const bool plainTags = d->tagWidth == 0;
  const uint8_t copied = uint8_t(ES_RUN_DATA);
  if (kind == 0) {
    // Kind 0 repeats the pixel to the left, or the page default at the start of a line.
    const uint32_t value = x > 0 ? v[x - 1] : d->defaultValue;
    const uint8_t flag = x > 0 ? f[x - 1] : DefaultFlags(d);
    for (int32_t i = 0; i < r; ++i) {
      v[x + i] = value;
      f[x + i] = flag;
    }
    return;
  }
  if (kind == 4 && d->kind4Offset == 8) {
    // This must run forward one pixel at a time: a run longer than 8 reads pixels that this loop
    // has just written, and so repeats an eight-pixel pattern.
    for (int32_t i = x; i < x + r; ++i) {
      v[i] = i >= 8 ? v[i - 8] : d->defaultValue;
      f[i] = plainTags ? copied : i >= 8 ? f[i - 8] : DefaultFlags(d);
    }
    return;
  }
  // Kinds 1, 2 and 3 read the reference line one pixel to the left, straight above and one to the
  // right; kind 4 reads two to the right.
  const int32_t shift = kind == 4 ? 2 : kind - 2;
  for (int32_t i = x; i < x + r; ++i) {
    const int32_t j = i + shift;
    // Near the line's ends the shifted position can fall outside the reference, and the default
    // pixel stands in.
    const bool inside = j >= 0 && j < d->width;
    v[i] = inside ? d->upValues[j] : d->defaultValue;
    f[i] = plainTags ? copied : inside ? d->upFlags[j] : DefaultFlags(d);
  }
}

// The pixel at x from a literal; false when the stream cannot be read.
bool PlaceLiteral(ES_ALLADecoder* d, int32_t x) {
  // A one-byte pixel with a whole tag byte is read like the wider pixels:
  // the encoder and the formatter's check allow that width, and a decoder
  // must read what they write.
  uint8_t values[6];
  // At most four components and one tag are read, so five of the six places are used.
  const int32_t n = d->componentCount + (d->tagWidth != 0 ? 1 : 0);
  for (int32_t i = 0; i < n; ++i) values[i] = ES_ALLATokenReader_Difference(&d->reader);
  const uint8_t* diff = d->tagWidth != 0 && d->tagFirst ? values + 1 : values;
  const uint8_t t = d->tagWidth == 0 ? 0 : d->tagFirst ? values[0] : values[n - 1];
  const uint32_t left = x > 0 ? d->curValues[x - 1] : d->defaultValue;
  const uint8_t leftFlags = x > 0 ? d->curFlags[x - 1] : DefaultFlags(d);
  // Starting from the left pixel keeps its bytes that no component covers.
  uint32_t value = left;
  for (int32_t i = 0; i < d->componentCount; ++i) {
    const int32_t shift = 8 * (d->componentOffset + i);
    // Differences add modulo 256: a left byte of 250 and a difference of 10 give 4.
    const uint32_t byte = uint32_t(uint8_t((left >> shift) + diff[i]));
    value = (value & ~(0xFFu << shift)) | byte << shift;
  }
  if (d->pixelBytes == 4 && d->componentCount == 3 && d->format->bytesPerPixel == 3) {
    // The fourth byte is not coded, so it is set to 0: the lowest byte when the components start
    // at byte 1, otherwise the highest.
    const int32_t extra = d->componentOffset == 1 ? 0 : 24;
    value &= ~(0xFFu << extra);
  }
  uint8_t flags = uint8_t(ES_RUN_DATA);
  if (d->tagWidth == 255) {
    // At width 255 the whole flags byte is coded as a difference from the left pixel's flags,
    // again modulo 256.
    flags = uint8_t(leftFlags + t);
  } else if (d->tagWidth != 0) {
    // The left tag is mapped to its code, the difference is added there modulo 256, and the sum is
    // mapped back to a tag.
    const int32_t tag = d->table256[uint8_t(d->table16[leftFlags & ES_RUN_TAG_MASK] + t)] & ES_RUN_TAG_MASK;
    flags = uint8_t(tag == 2 ? ES_RUN_DATA | tag : tag);
  }
  d->curValues[x] = value;
  d->curFlags[x] = flags;
  return true;
}

// The decoded pixels into a run line: a new run where the flags change or,
// in fill runs, the value; every value also stands in the data area.
void WriteLine(ES_ALLADecoder* d, ES_RunLine* line) {
  const int32_t b = d->pixelBytes;
  int32_t count = 0;
  bool anyData = false;
  for (int32_t x = 0; x < d->width; ++x) {
    const uint32_t v = d->curValues[x];
    const uint8_t f = d->curFlags[x];
    uint8_t* p = line->data + size_t(b) * x;
    // Bytes go out lowest first by shifting, so the result does not depend on the machine's byte
    // order.
    for (int32_t k = 0; k < b; ++k) p[k] = uint8_t(v >> (8 * k));
    const bool data = (f & ES_RUN_DATA) != 0;
    if (x > 0) {
      ES_Run& last = line->runs[count - 1];
      // Data runs grow over differing values because their pixels stand in the data area; a fill
      // run holds a single colour and must end when the value changes.
      if (uint8_t(last.flags) == f && (data || d->curValues[x - 1] == v)) {
        last.end = int16_t(x);
        continue;
      }
    }
    ES_Run& run = line->runs[count++];
    run = ES_Run{};
    run.flags = f;
    run.start = int16_t(x);
    // Run ends are inclusive, so a one-pixel run starts and ends at x.
    run.end = int16_t(x);
    if (data) {
      run.value.pixels = p;
      anyData = true;
    } else {
      for (int32_t k = 0; k < b; ++k) run.value.color[k] = uint8_t(v >> (8 * k));
    }
  }
  line->count = count;
  // 0 means no data run, 1 a single run that is data, and 2 several runs with data among them.
  line->hasData = !anyData ? 0 : count == 1 ? 1 : 2;
}

// Decodes the next line into a fresh pool line; none when the stream ends
// or breaks (the state says which).
ES_RunLine* DecodeLine(ES_ALLADecoder* d) {
  ES_RunLine* line = ES_LinePool_GetRunLine(d->pool);
  if (!line) {
    ES_Fatal(d->heap, kPath, 559);
    return nullptr;
  }
  int32_t x = 0;
  if (d->pendingLength != 0) {
    // On a 100-pixel line, a run of 250 from x = 40 places 60 pixels and leaves 190; the next line
    // takes 100, and the one after takes 90 before it reads a token.
    const int32_t r = d->pendingLength < d->width ? d->pendingLength : d->width;
    PlaceRun(d, 1, 0, r);
    d->pendingLength -= r;
    x = r;
  }
  ES_ALLATokenReader* reader = &d->reader;
  while (x < d->width) {
    const int32_t token = ES_ALLATokenReader_Mode(reader);
    if (token == ES_ALLA_LITERAL) {
      if (!PlaceLiteral(d, x)) {
        d->state = kBroken;
        break;
      }
      ++x;
      d->continuation = 0;
      continue;
    }
    if (token == ES_ALLA_ESCAPE) {
      const int32_t code = ES_ALLATokenReader_Escape(reader);
      if (code == ES_ALLA_SWITCH) {
        ES_ALLATokenReader_SwitchRow(reader);
        // A row switch covers no pixel and leaves continuation as it was.
        continue;
      }
      // The end code is accepted only before the first pixel of a line; inside a line it counts as
      // a broken stream.
      d->state = code == ES_ALLA_END && x == 0 ? kEnded : kBroken;
      break;
    }
    const int32_t n = ES_ALLATokenReader_RunLength(reader);
    // Right after a shorter run the front kind is skipped, so token 1 names the second place in
    // the list.
    const int32_t position = token + d->continuation;
    // After a run the kind just used cannot follow itself: token 5 then
    // names no kind.
    if (position > 5) {
      d->state = kBroken;
      break;
    }
    const int32_t r = n < d->width - x ? n : d->width - x;
    PlaceRun(d, position, x, r);
    d->pendingLength = n - r;
    // After a full-length run the front kind may be named again, so 20000 pixels of one kind can
    // come as 17057 and 2943.
    d->continuation = n < ES_ALLA_MAX_RUN ? 1 : 0;
    x += r;
  }
  if (x < d->width) {
    ES_LinePool_PutRunLine(d->pool, line);
    return nullptr;
  }
  ++d->linesDecoded;
  // The line is packed before the swap, while the cur arrays still hold it.
  WriteLine(d, line);
  uint32_t* v = d->upValues;
  uint8_t* f = d->upFlags;
  d->upValues = d->curValues;
  d->upFlags = d->curFlags;
  d->curValues = v;
  d->curFlags = f;
  return line;
}

bool MakeScratch(ES_ALLADecoder* d, int32_t width) {
  if (d->values && d->capacity >= width) return true;
  SIF_Memory_Free(d->heap, d->values);
  SIF_Memory_Free(d->heap, d->flags);
  // Capacity drops to 0 before the allocations, so after a failure a later page of nonzero width
  // tries again.
  d->capacity = 0;
  d->values = ES_New<uint32_t>(d->heap, sizeof(uint32_t) * 2 * (size_t(width) + 1));
  d->flags = ES_New<uint8_t>(d->heap, 2 * (size_t(width) + 1));
  if (!d->values || !d->flags) return false;
  d->capacity = width;
  return true;
}

int32_t StartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_ALLADecoder* d = D(s);
  if (!d->format || !format || width < 0 || height < 0) return -1;
  d->incoming = *format;
  const int32_t m = d->format->colorMode;
  const int32_t i = format->colorMode;
  // Modes 2 and 3 accept each other, mode 4 accepts only itself, and modes 0 and 1 put no
  // condition on the incoming mode.
  int32_t check = 0;
  if (m < 0 || m > 4) check = 365;
  else if (m == 4 && i != 4) check = 350;
  else if ((m == 2 || m == 3) && i != 2 && i != 3) check = 359;
  if (check) {
    ES_Fatal(d->heap, kPath, check);
    return -1;
  }
  // Lines the pool cannot hold are refused rather than written past.
  const int32_t b = m <= 1 ? 1 : 4;
  if (b > d->pool->bytesPerPixel || width > d->pool->capacity - d->pool->leadingMargin) return -1;
  d->table16 = SIF_ES_GetTable16();
  d->table256 = SIF_ES_GetTable256();
  ES_ALLATokenReader_Start(&d->reader, d->input, d->second);
  d->height = height;
  d->width = width;
  d->state = kOpen;
  d->linesDecoded = 0;
  d->pendingLength = 0;
  d->continuation = 0;
  // This line is held during the first decode but never read; the first reference is the default
  // row filled in below.
  ES_RunLine* virtualLine = ES_LinePool_GetRunLine(d->pool);
  if (!virtualLine) {
    ES_Fatal(d->heap, kPath, 388);
    return -1;
  }
  const bool tagged = ES_ALLA_TaggedWidth(d->tagWidth);
  d->pixelBytes = b;
  if (m <= 1) {
    d->kind4Offset = 8;
    d->bytesPerLine = width;
    d->defaultTag = uint8_t(tagged ? SIF_ES_LookupTable256(0) : 0);
    d->defaultValue = 0;
    d->componentOffset = 0;
    d->componentCount = 1;
  } else {
    d->kind4Offset = 1;
    d->bytesPerLine = 4 * width;
    d->defaultTag = uint8_t(tagged ? SIF_ES_LookupTable256(255) : 3);
    d->defaultValue = 0xFFFFFFFFu;
    // Mode 4 codes all four bytes; modes 2 and 3 code three, starting after the extra byte when
    // that one comes first.
    d->componentOffset = m == 4 ? 0 : format->extraPosition == 1 ? 1 : 0;
    d->componentCount = m == 4 ? 4 : 3;
  }
  if (!MakeScratch(d, width)) {
    ES_LinePool_PutRunLine(d->pool, virtualLine);
    return -1;
  }
  d->upValues = d->values;
  d->curValues = d->values + width + 1;
  d->upFlags = d->flags;
  d->curFlags = d->flags + width + 1;
  for (int32_t x = 0; x < width; ++x) {
    d->upValues[x] = d->defaultValue;
    d->upFlags[x] = DefaultFlags(d);
  }
  for (int32_t k = 0; k < 5; ++k) d->kinds[k] = ES_ALLA_INITIAL_KINDS[k];
  d->held = nullptr;
  if (height > 0) d->held = DecodeLine(d);
  ES_LinePool_PutRunLine(d->pool, virtualLine);
  // 1 tells the caller that the page was set up but its first line could not be decoded.
  return height > 0 && !d->held ? 1 : 0;
}

ES_RunLine* GetLine(ES_Stage* s) {
  ES_ALLADecoder* d = D(s);
  // Ended (the last line handed out, or the code ended early), broken, or
  // no page: nothing more.
  if (d->state != kOpen) return nullptr;
  if (d->linesDecoded >= d->height) {
    ES_RunLine* last = d->held;
    d->held = nullptr;
    d->state = kEnded;
    return last;
  }
  if (!d->held) return nullptr;
  // When the next line cannot be decoded, nothing is handed out and the held line stays with the
  // decoder.
  ES_RunLine* next = DecodeLine(d);
  if (!next) return nullptr;
  ES_RunLine* out = d->held;
  d->held = next;
  return out;
}

int32_t EndPage(ES_Stage* s) {
  ES_ALLADecoder* d = D(s);
  if (d->linesDecoded < d->height) return -1;
  ES_ALLATokenReader* r = &d->reader;
  // Row switches may still stand before the end code; any other token makes the page fail.
  for (;;) {
    if (ES_ALLATokenReader_Mode(r) != ES_ALLA_ESCAPE) return -1;
    const int32_t code = ES_ALLATokenReader_Escape(r);
    if (code == ES_ALLA_END) break;
    if (code != ES_ALLA_SWITCH) return -1;
    ES_ALLATokenReader_SwitchRow(r);
  }
  const int32_t held = ES_ALLATokenReader_BytesHeld(r);
  const int32_t available = d->input->ops.Query(d->input, ES_QUERY_WAITING);
  // Bytes held by the reader and bytes still waiting in the input were counted but not used: a
  // counter of 1000 with 3 held and 20 waiting gives position 977.
  d->endPosition = d->input->ops.Query(d->input, ES_QUERY_COUNTER) - held - available;
  if (held + available > 0 && ES_Buffer_StepBack(d->input, held + available) < 0) return -1;
  // The bytes were given back to the input, so the reader must forget its copy or they would be
  // read twice.
  r->held = r->missing = 0;
  r->window = 0;
  const int32_t a = d->input->ops.FinishData(d->input);
  if (a != 0) return a;
  return d->second ? d->second->ops.FinishData(d->second) : 0;
}

int32_t PutLine(ES_Stage* s, ES_RunLine* line) {
  ES_LinePool_PutRunLine(D(s)->pool, line);
  return 0;
}

ES_BandBuffer* NoBand(ES_Stage*) { return nullptr; }
int32_t PutBand(ES_Stage*, ES_BandBuffer*) { return -1; }

int32_t Destroy(ES_Stage* s) {
  ES_ALLADecoder* d = D(s);
  ES_LinePool_Release(d->pool);
  SIF_Memory_Free(d->heap, d->values);
  SIF_Memory_Free(d->heap, d->flags);
  SIF_Memory_Free(d->heap, d);
  return 0;
}

}  // namespace

// Only the operations are written, so plane sets and page state survive a rebind.
void ES_ALLADecoder_Rebind(ES_Stage* s) {
  s->ops = ES_StageOps{
      .SelectPlaneSet = SelectPlaneSet,
      .ReleasePlaneSet = ReleasePlaneSet,
      .StartPage = StartPage,
      .EndPage = EndPage,
      .GetLine = GetLine,
      .GetBand = NoBand,
      .PutLine = PutLine,
      .PutBand = PutBand,
      .Destroy = Destroy,
  };
}

ES_Stage* ES_ALLADecoder_Create(int32_t depthA, int32_t extraA, const ES_PlaneFormat* formatA, int32_t depthB,
                                int32_t extraB, const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* input,
                                ES_Buffer* second, ES_Heap* heap) {
  if (!formatA || !formatB || !pool) return nullptr;
  auto* d = ES_New<ES_ALLADecoder>(heap);
  if (!d) return nullptr;
  d->pool = pool;
  d->input = input;
  d->second = second;
  d->heap = heap;
  // The formats are copied into the sets, so the caller's own need not outlive this call.
  d->setA = ES_PlaneSet{depthA, extraA, *formatA};
  d->setB = ES_PlaneSet{depthB, extraB, *formatB};
  d->marker = ES_NO_SET;
  ES_ALLATokenReader_Start(&d->reader, input, second);
  d->state = kCreated;
  ES_ALLADecoder_Rebind(reinterpret_cast<ES_Stage*>(d));
  return reinterpret_cast<ES_Stage*>(d);
}

int32_t ES_ALLADecoder_AbortPage(ES_Stage* s) {
  ES_ALLADecoder* d = D(s);
  if (d->linesDecoded < d->height && d->held) {
    ES_LinePool_PutRunLine(d->pool, d->held);
    d->held = nullptr;
  }
  // Unlike EndPage, this accepts a decoder without an input buffer.
  const int32_t a = d->input ? d->input->ops.FinishData(d->input) : 0;
  if (a != 0) return a;
  return d->second ? d->second->ops.FinishData(d->second) : 0;
}

int32_t ES_ALLADecoder_EndPosition(ES_Stage* s) { return D(s)->endPosition; }
