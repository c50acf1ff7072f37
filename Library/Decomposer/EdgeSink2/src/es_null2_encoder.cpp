// The null encoder of the second generation: checks each image's format
// against the page's variant, expands the lines it is given and writes
// nothing.
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"

namespace {

// Takes an encoder's place on a page without producing output: lines are counted and expanded,
// then answered with -1. SelectVariant must come before Start, because Start compares the image
// with the selected format; Reset drops the selection, and Start then fails until another is made.
// The slots reach the object by casting the ES_Encoder2 pointer.
constexpr const char* kPath = ES_PATH("EdgeSink2\\src", "ES_Null2Encoder");

struct ES_Null2Encoder {
  // Stays first, so that the table written through an ES_Encoder2 pointer is this one.
  ES_Encoder2Ops ops;
  ES_Descriptor descriptor;
  ES_LinePool* pool;
  SIF_StreamSet* streams;
  ES_Encoder2* spare;
  ES_Heap* memory;
  int32_t parameter;
  int32_t lineUnit;
  ES_Variant2 a;
  ES_Variant2 b;
  int32_t variant;
  int32_t bits;
  int32_t tagWord;
  const ES_PlaneFormat* format;
  ES_PlaneFormat imageFormat;
  int32_t width;
  int32_t height;
  int32_t lineBytes;
  int32_t reserved;
  int32_t lines;
};

ES_Null2Encoder* N(ES_Encoder2* s) { return reinterpret_cast<ES_Null2Encoder*>(s); }

int32_t SelectVariant(ES_Encoder2* s, int32_t flag) {
  ES_Null2Encoder* e = N(s);
  const ES_Variant2& v = flag ? e->a : e->b;
  e->variant = flag;
  e->bits = v.bits;
  e->tagWord = v.tagWord;
  // Points into this object's own a or b, so it holds as long as the encoder does. Any non-zero
  // flag selects a.
  e->format = &v.format;
  return 0;
}

int32_t Reset(ES_Encoder2* s) {
  ES_Null2Encoder* e = N(s);
  e->variant = ES_NO_VARIANT;
  e->format = nullptr;
  return 0;
}

int32_t Start(ES_Encoder2* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_Null2Encoder* e = N(s);
  if (!e->format || !format) return -1;
  int check = 0;
  // check is the number the failure report carries. Only the first mismatch is reported, followed
  // by 250 whichever it was.
  if (format->colorMode != e->format->colorMode) check = 175;
  else if (format->bytesPerPixel != e->format->bytesPerPixel) check = 181;
  else if (format->extraPosition != e->format->extraPosition || format->order != e->format->order) check = 188;
  if (check) {
    ES_Fatal(e->memory, kPath, check);
    ES_Fatal(e->memory, kPath, 250);
    return -1;
  }
  e->imageFormat = *format;
  e->width = width;
  e->height = height;
  // With a lineUnit of 4 the width alone counts; otherwise 16 pixels of 4 bytes make 64.
  e->lineBytes = e->lineUnit == 4 ? width : width * format->bytesPerPixel;
  // At one bit the count is rounded up to whole bytes: 17 becomes 3.
  if (e->bits == 1) e->lineBytes = (e->lineBytes + 7) / 8;
  e->reserved = 0;
  e->lines = 0;
  return 0;
}

int32_t End(ES_Encoder2*) { return -1; }
ES_RunLine* GetLine(ES_Encoder2*) { return nullptr; }
int32_t GetBand(ES_Encoder2*) { return 0; }

int32_t PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
  ES_Null2Encoder* e = N(s);
  ++e->lines;
  // The pixel size comes from the selected variant, not from the image, so a line is expanded in
  // place once a variant is selected, even before Start.
  if (line && e->format) ES_RunLine_Expand(line, e->format->bytesPerPixel);
  return -1;
}

int32_t Destroy(ES_Encoder2* s) {
  ES_Null2Encoder* e = N(s);
  // Gives up the pool reference; streams and spare are left untouched.
  ES_LinePool_Release(e->pool);
  SIF_Memory_Free(e->memory, e);
  return 0;
}

}  // namespace

void ES_Null2Encoder_SetSlots(ES_Encoder2* stage) {
  stage->ops = ES_Encoder2Ops{
      .SelectVariant = SelectVariant,
      .Reset = Reset,
      .Start = Start,
      .End = End,
      .GetLine = GetLine,
      .GetBand = GetBand,
      .PutRunLine = PutRunLine,
      .PutBuffer = ES_StubFail,
      .Destroy = Destroy,
  };
}

ES_Encoder2* ES_Null2Encoder_Create(const ES_Encoder2Args* args, const ES_Descriptor* descriptor) {
  auto* e = ES_New<ES_Null2Encoder>(args->memory);
  if (!e) return nullptr;
  e->descriptor = *descriptor;
  e->pool = args->pool;
  e->streams = args->streams;
  e->spare = args->spare;
  e->memory = args->memory;
  e->parameter = args->parameter;
  e->lineUnit = args->lineUnit;
  e->a = args->a;
  e->b = args->b;
  e->variant = ES_NO_VARIANT;
  e->format = nullptr;
  ES_Null2Encoder_SetSlots(reinterpret_cast<ES_Encoder2*>(e));
  return reinterpret_cast<ES_Encoder2*>(e);
}
