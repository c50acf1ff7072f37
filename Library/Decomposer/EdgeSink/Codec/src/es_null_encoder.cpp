// The Null encoder: each line's pixels unchanged into the output buffer.
#include "EdgeSink/src/es_internal.h"

namespace {

// Ends a chain of stages by writing rows of pixels unchanged to an ES_Buffer, either from a run
// line that is expanded first or from a band buffer. The calls run SelectPlaneSet, StartPage, then
// PutLine or PutBand for the rows, then EndPage: StartPage needs the chosen set, and the row
// writers need the lineBytes it works out. Lines and bands handed in go back to the pool whether
// or not the write succeeds. EndPage finishes the data and returns the count gathered in written.
constexpr const char* kPath = ES_PATH("EdgeSink\\Codec\\src", "ES_NullEncoder");

struct ES_NullEncoder {
  ES_StageOps ops;
  ES_Descriptor descriptor;
  ES_LinePool* pool;
  ES_Buffer* output;
  ES_Stage* extra;
  ES_Heap* heap;
  int32_t param1;
  int32_t inputKind;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  int32_t chosen;
  int32_t depth;
  int32_t extraValue;
  // Points into setA or setB of this same object, so it holds only while a set is chosen and the
  // encoder stays at its address.
  const ES_PlaneFormat* format;
  ES_PlaneFormat pageFormat;
  int32_t width;
  int32_t height;
  int32_t lineBytes;
  int32_t written;
  int32_t lines;
};

// The cast relies on ops staying the first member, because callers reach the function table
// through ES_Stage.
ES_NullEncoder* N(ES_Stage* s) { return reinterpret_cast<ES_NullEncoder*>(s); }

int32_t NullSelectPlaneSet(ES_Stage* s, int32_t set) {
  ES_NullEncoder* e = N(s);
  const ES_PlaneSet& chosen = set ? e->setA : e->setB;
  e->chosen = set ? 1 : 0;
  e->depth = chosen.depth;
  e->extraValue = chosen.extra;
  e->format = &chosen.format;
  return 0;
}

int32_t NullReleasePlaneSet(ES_Stage* s) {
  ES_NullEncoder* e = N(s);
  e->chosen = ES_NO_SET;
  e->format = nullptr;
  return 0;
}

int32_t NullStartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_NullEncoder* e = N(s);
  if (e->chosen == ES_NO_SET || !e->format || !format) return -1;
  // Keeps the first difference found, so one mismatch number is reported even when several fields
  // differ.
  int check = 0;
  if (format->colorMode != e->format->colorMode) check = 173;
  else if (format->bytesPerPixel != e->format->bytesPerPixel) check = 179;
  else if (format->extraPosition != e->format->extraPosition || format->order != e->format->order) check = 186;
  if (check) {
    ES_Fatal(e->heap, kPath, check);
    ES_Fatal(e->heap, kPath, 248);
    return -1;
  }
  e->pageFormat = *format;
  e->width = width;
  e->height = height;
  // For planar input lineBytes covers one plane, otherwise a whole row of pixels; 1-bit rows round
  // up to full bytes. At width 10, 3 bytes a pixel and depth 1, planar gives (10 + 7) / 8 = 2 and
  // interleaved gives (30 + 7) / 8 = 4.
  if (e->inputKind == ES_INPUT_PLANAR) {
    e->lineBytes = e->depth == 1 ? (width + 7) / 8 : width;
  } else {
    const int32_t bytes = width * format->bytesPerPixel;
    e->lineBytes = e->depth == 1 ? (bytes + 7) / 8 : bytes;
  }
  e->written = 0;
  e->lines = 0;
  return 0;
}

int32_t NullEndPage(ES_Stage* s) {
  ES_NullEncoder* e = N(s);
  // The extra stage's set is released only after the data is finished; -2 and -3 tell the two
  // failures apart.
  if (e->output->ops.FinishData(e->output) != 0) return -2;
  if (e->extra && e->extra->ops.ReleasePlaneSet(e->extra) != 0) return -3;
  return e->written;
}

int32_t NullPutLine(ES_Stage* s, ES_RunLine* line) {
  ES_NullEncoder* e = N(s);
  ++e->lines;
  int32_t result = e->lineBytes;
  if (ES_RunLine_Expand(line, e->pageFormat.bytesPerPixel) != 0) {
    result = -1;
  } else if (e->output->ops.Write(e->output, line->data, e->lineBytes) < e->lineBytes) {
    result = -1;
  }
  // The line goes back whatever happened: the pool has no other way to get
  // it, and the next page would run short of lines.
  ES_LinePool_PutRunLine(e->pool, line);
  if (result >= 0) e->written += e->lineBytes;
  return result;
}

int32_t NullPutBand(ES_Stage* s, ES_BandBuffer* band) {
  ES_NullEncoder* e = N(s);
  ++e->lines;
  int32_t result = 0;
  if (e->inputKind == ES_INPUT_INTERLEAVED) {
    result = e->output->ops.Write(e->output, band->rows[0], e->lineBytes) < e->lineBytes ? -1 : e->lineBytes;
  } else if (e->inputKind == ES_INPUT_PLANAR) {
    for (int32_t k = 0; k < e->pageFormat.bytesPerPixel && k < 4; ++k) {
      // Plane k goes to member k of the output. A missing member or a short write ends the loop
      // with -1, and planes already written stay written.
      ES_Buffer* member = ES_Buffer_Member(e->output, k);
      if (!member || member->ops.Write(member, band->rows[k], e->lineBytes) < e->lineBytes) {
        result = -1;
        break;
      }
      result += e->lineBytes;
    }
  }
  ES_LinePool_PutBandBuffer(e->pool, band);
  if (result >= 0) e->written += e->lineBytes;
  return result;
}

ES_RunLine* NoLine(ES_Stage*) { return nullptr; }
ES_BandBuffer* NullNoBand(ES_Stage*) { return nullptr; }

int32_t NullDestroy(ES_Stage* s) {
  ES_NullEncoder* e = N(s);
  ES_LinePool_Release(e->pool);
  SIF_Memory_Free(e->heap, e);
  return 0;
}

}  // namespace

void ES_NullEncoder_Rebind(ES_Stage* s) {
  s->ops = ES_StageOps{
      .SelectPlaneSet = NullSelectPlaneSet,
      .ReleasePlaneSet = NullReleasePlaneSet,
      .StartPage = NullStartPage,
      .EndPage = NullEndPage,
      .GetLine = NoLine,
      .GetBand = NullNoBand,
      .PutLine = NullPutLine,
      .PutBand = NullPutBand,
      .Destroy = NullDestroy,
  };
}

ES_Stage* ES_NullEncoder_Create(int32_t param1, int32_t inputKind, int32_t depthA, int32_t extraA,
                                const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                                const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra,
                                ES_Heap* heap) {
  if (!pool || !output || !formatA || !formatB) return nullptr;
  auto* e = ES_New<ES_NullEncoder>(heap);
  if (!e) return nullptr;
  e->descriptor = *ES_Encoder_GetDescriptor(ES_ENCODER_NULL);
  // Stored without an AddRef although NullDestroy releases it, so a successful call takes over one
  // reference from the caller. The output and the extra stage are borrowed: NullDestroy leaves
  // both alone.
  e->pool = pool;
  e->output = output;
  e->extra = extra;
  e->heap = heap;
  e->param1 = param1;
  e->inputKind = inputKind;
  e->setA = ES_PlaneSet{depthA, extraA, *formatA};
  e->setB = ES_PlaneSet{depthB, extraB, *formatB};
  e->chosen = ES_NO_SET;
  ES_NullEncoder_Rebind(reinterpret_cast<ES_Stage*>(e));
  return reinterpret_cast<ES_Stage*>(e);
}
