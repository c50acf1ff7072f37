// The ALLA encoder stage: run lines of a page into the ALLA line code, one
// stream (plain form) or one a plane (separated form).
#include "es_alla_encoder.h"

#include "es_alla_codes.h"
#include "sif/hooks/sif_es_hooks.h"

namespace {

// Takes a page's run lines one by one and passes their tokens to a writer that produces one stream
// or one a plane. StartPage needs a chosen plane set; it picks the PutLine function for the colour
// mode, fills the row above with default pixels and opens the writer. PutLine turns a line into
// pixels, codes them against the row above and keeps the line as the new reference. A run can stay
// open from one line to the next, so EndPage writes out what is pending before the end code.
constexpr const char* kEncoderPath = ES_PATH("EdgeSink\\Codec\\ALLA\\src", "ES_ALLAEncoder");

ES_ALLAEncoder* E(ES_Stage* s) { return reinterpret_cast<ES_ALLAEncoder*>(s); }

int32_t EncoderSelectPlaneSet(ES_Stage* s, int32_t set) {
  ES_ALLAEncoder* e = E(s);
  // Any nonzero number chooses set A, and 0 chooses set B.
  const ES_PlaneSet& chosen = set ? e->setA : e->setB;
  e->depth = chosen.depth;
  e->tagWidth = chosen.extra & 0xFF;
  e->tagFirst = int32_t(uint32_t(chosen.extra) >> 24);
  e->format = &chosen.format;
  e->marker = set;
  return 0;
}

int32_t EncoderReleasePlaneSet(ES_Stage* s) {
  ES_ALLAEncoder* e = E(s);
  e->marker = ES_NO_SET;
  e->format = nullptr;
  return 0;
}

// Stands in for PutLine until StartPage finds a format it can code; it answers 1 and does not take
// the line.
int32_t NoLine(ES_Stage*, ES_RunLine*) { return 1; }

// The line's pixels become the current row; after coding, the rows swap.
int32_t CodeAndKeep(ES_ALLAEncoder* e, ES_RunLine* line) {
  if (e->linesCoded >= e->height) return -1;
  // Room for twice the raw line is asked for before coding: 8000 bytes for 1000 four-byte pixels.
  e->output->ops.Reserve(e->output, 2 * e->bytesPerLine);
  ES_ALLAEncoder_LoadPixels(e, line, e->current);
  // On failure the line is not taken over, and the reference line and the row above stay as they
  // were.
  if (ES_ALLAEncoder_CodeLine(e) != 0) return 1;
  ++e->linesCoded;
  // The old reference goes back to the pool only once the new line is coded; from here the encoder
  // owns the new one.
  ES_LinePool_PutRunLine(e->pool, e->reference);
  e->reference = line;
  ES_ALLAPixel* swap = e->above;
  e->above = e->current;
  e->current = swap;
  return 0;
}

int32_t PutLine1(ES_Stage* s, ES_RunLine* line) { return CodeAndKeep(E(s), line); }
int32_t PutLine4(ES_Stage* s, ES_RunLine* line) { return CodeAndKeep(E(s), line); }

int32_t PutLine3(ES_Stage* s, ES_RunLine* line) {
  ES_ALLAEncoder* e = E(s);
  if (e->linesCoded >= e->height) return -1;
  // Always widened to four bytes: the line coder reads four-byte pixels,
  // whatever the chosen format says.
  static constexpr int32_t kMap[4] = {0, 1, 2, -1};
  if (ES_RunLine_ConvertPixels(line, 3, 4, kMap, 0) != 0) return 1;
  return CodeAndKeep(e, line);
}

bool MakeScratch(ES_ALLAEncoder* e, int32_t width) {
  if (e->scratch && e->capacity >= width) return true;
  SIF_Memory_Free(e->heap, e->scratch);
  e->capacity = 0;
  // Each row has eight guard pixels in front, so positions down to -8 stay inside the block.
  const size_t row = size_t(width) + ES_ALLA_GUARD;
  e->scratch = ES_New<ES_ALLAPixel>(e->heap, sizeof(ES_ALLAPixel) * row * 2);
  if (!e->scratch) return false;
  e->capacity = width;
  return true;
}

int32_t EncoderStartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_ALLAEncoder* e = E(s);
  if (!e->format || !format || width < 0 || height < 0) return -1;
  e->incoming = *format;
  e->width = width;
  e->height = height;
  e->linesCoded = 0;
  e->pendingLength = 0;
  e->pendingPosition = 1;
  e->continuation = 0;
  // A page that did not end still holds its reference line.
  ES_LinePool_PutRunLine(e->pool, e->reference);
  e->reference = ES_LinePool_GetRunLine(e->pool);
  if (!e->reference) {
    ES_Fatal(e->heap, kEncoderPath, 273);
    return -1;
  }
  // A width of 2 gives the mask 3 and a width of 0 gives 0; widths from 8 up, 255 included, keep
  // the whole byte.
  e->tagMask = uint8_t(e->tagWidth >= 8 ? 255 : 255 >> (8 - e->tagWidth));
  e->tagCodes = SIF_ES_GetTable16();
  e->colorMode = e->format->colorMode;
  const bool tagged = ES_ALLA_TaggedWidth(e->tagWidth);
  // Lines are refused unless a case below sets another function, so mode 2 with two bytes per
  // pixel codes nothing.
  e->ops.PutLine = NoLine;
  switch (e->colorMode) {
    case 0:
    case 1:
      e->ops.PutLine = PutLine1;
      e->pixelBytes = 1;
      e->bytesPerLine = width;
      e->defaultTag = uint8_t(tagged ? SIF_ES_LookupTable256(0) : 0);
      e->componentOffset = 0;
      e->componentCount = 1;
      e->defaultValue = 0;
      break;
    case 2:
    case 3:
      if (format->bytesPerPixel == 3) e->ops.PutLine = PutLine3;
      if (format->bytesPerPixel == 4) e->ops.PutLine = PutLine4;
      // Three-byte input is widened before coding, so both input sizes count as four bytes here.
      e->pixelBytes = 4;
      e->bytesPerLine = 4 * width;
      e->defaultTag = uint8_t(tagged ? SIF_ES_LookupTable256(255) : 3);
      e->componentOffset = format->extraPosition == 1 ? 1 : 0;
      e->componentCount = 3;
      e->defaultValue = 0xFFFFFFFFu;
      break;
    case 4:
      e->ops.PutLine = PutLine4;
      e->pixelBytes = 4;
      e->bytesPerLine = 4 * width;
      e->defaultTag = uint8_t(tagged ? SIF_ES_LookupTable256(255) : 3);
      e->componentOffset = 0;
      e->componentCount = 4;
      e->defaultValue = 0xFFFFFFFFu;
      break;
    default: break;
  }
  // The separated form starts from value 0 in each colour mode, whatever the switch has set.
  if (e->form == 1) e->defaultValue = 0;
  if (e->colorMode >= 0 && e->colorMode <= 4) {
    if (!MakeScratch(e, width)) {
      ES_LinePool_PutRunLine(e->pool, e->reference);
      e->reference = nullptr;
      e->ops.PutLine = NoLine;
      return -1;
    }
    e->above = e->scratch + ES_ALLA_GUARD;
    // For a width of 100 the row above starts at pixel 8 and the current row at 116, in a block of
    // 216.
    e->current = e->above + width + ES_ALLA_GUARD;
    const ES_ALLAPixel fallback = ES_ALLAEncoder_DefaultPixel(e);
    for (int32_t x = 0; x < width; ++x) e->above[x] = fallback;
    // A separated writer needs a buffer set of a plane a component.
    if (e->writer->ops.StartStream(e->writer, e->output, e->componentCount, e->tagWidth != 0, e->tagFirst) != 0) {
      // The page is undone when the writer cannot start: the reference goes back to the pool and
      // further lines are refused.
      ES_LinePool_PutRunLine(e->pool, e->reference);
      e->reference = nullptr;
      e->ops.PutLine = NoLine;
      return -1;
    }
  }
  for (int32_t k = 0; k < 5; ++k) e->kinds[k] = ES_ALLA_INITIAL_KINDS[k];
  return 0;
}

int32_t EncoderEndPage(ES_Stage* s) {
  ES_ALLAEncoder* e = E(s);
  // The missing reference also catches a page that never started or has already ended.
  if (e->linesCoded != e->height || !e->reference) return -1;
  ES_LinePool_PutRunLine(e->pool, e->reference);
  e->reference = nullptr;
  ES_ALLATokenWriter* w = e->writer;
  // The open run is written as its list position less the continuation, the reverse of the
  // decoder's sum: position 3 after a shorter run goes out as 2.
  if (e->pendingLength != 0) w->ops.PutRun(w, e->pendingPosition - e->continuation, e->pendingLength);
  e->pendingLength = 0;
  w->ops.PutEndCode(w);
  const int32_t bytes = w->ops.CloseStream(w);
  if (e->output->ops.FinishData(e->output) != 0) return -1;
  // A page whose code did not fit its buffer is incomplete.
  if (w->overflow) return -1;
  ++e->pagesCoded;
  return bytes;
}

// A line taken here comes back through PutLine, which keeps it as the reference until the next
// line is coded.
ES_RunLine* EncoderGetLine(ES_Stage* s) { return ES_LinePool_GetRunLine(E(s)->pool); }
ES_BandBuffer* EncoderNoBand(ES_Stage*) { return nullptr; }
int32_t EncoderPutBand(ES_Stage*, ES_BandBuffer*) { return -1; }

int32_t EncoderDestroy(ES_Stage* s) {
  ES_ALLAEncoder* e = E(s);
  ES_LinePool_Release(e->pool);
  if (e->writer) e->writer->ops.Destroy(e->writer);
  SIF_Memory_Free(e->heap, e->scratch);
  SIF_Memory_Free(e->heap, e);
  return 0;
}

}  // namespace

// PutLine returns to the refusing function, so after a rebind StartPage has to run before lines
// are accepted.
void ES_ALLAEncoder_Rebind(ES_Stage* s) {
  s->ops = ES_StageOps{
      .SelectPlaneSet = EncoderSelectPlaneSet,
      .ReleasePlaneSet = EncoderReleasePlaneSet,
      .StartPage = EncoderStartPage,
      .EndPage = EncoderEndPage,
      .GetLine = EncoderGetLine,
      .GetBand = EncoderNoBand,
      .PutLine = NoLine,
      .PutBand = EncoderPutBand,
      .Destroy = EncoderDestroy,
  };
}

ES_Stage* ES_ALLAEncoder_Create(int32_t form, int32_t depthA, int32_t extraA, const ES_PlaneFormat* formatA,
                                int32_t depthB, int32_t extraB, const ES_PlaneFormat* formatB, ES_LinePool* pool,
                                ES_Buffer* output, ES_Stage* extra, ES_Heap* heap) {
  if (!formatA || !formatB || !pool || !output) return nullptr;
  // Only the low byte, the tag width, is checked: the separated form takes 0 or 2, the plain form
  // 0, 8 or 255.
  const auto allowed = [form](int32_t value) {
    const int32_t low = value & 0xFF;
    return form == 1 ? (low == 0 || low == 2) : (low == 0 || low == 8 || low == 255);
  };
  if (!allowed(extraA) || !allowed(extraB)) return nullptr;
  auto* e = ES_New<ES_ALLAEncoder>(heap);
  if (!e) return nullptr;
  e->form = form == 1 ? 1 : 0;
  e->writer = e->form == 1 ? ES_ALLAPlaneTokenWriter_Create(heap) : ES_ALLATokenWriter_Create(heap);
  if (!e->writer) {
    SIF_Memory_Free(heap, e);
    return nullptr;
  }
  e->pool = pool;
  e->output = output;
  e->extra = extra;
  e->heap = heap;
  e->setA = ES_PlaneSet{depthA, extraA, *formatA};
  e->setB = ES_PlaneSet{depthB, extraB, *formatB};
  e->marker = ES_NO_SET;
  ES_ALLAEncoder_Rebind(reinterpret_cast<ES_Stage*>(e));
  return reinterpret_cast<ES_Stage*>(e);
}

void ES_ALLAEncoder_GetPlaneCounts(ES_Stage* s, int32_t counts[4]) {
  const ES_ALLAEncoder* e = E(s);
  for (int32_t i = 0; i < 4; ++i) counts[i] = 0;
  if (e->form == 1) {
    for (int32_t i = 0; i < 4; ++i) counts[i] = ES_ALLAPlaneTokenWriter_Count(e->writer, i);
  } else {
    // The plain form has a single stream, so its byte count goes into entry 0 and the other three
    // stay 0.
    counts[0] = e->writer->streams[0].bytes;
  }
}
