// The ALLA formatter (page header and ALLA page data; also the store
// formatter of every sink) and the image-language formatter (SQ21 page data
// alone).
#include "es_edge_sink_alla.h"

#include <cstdio>

#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"

namespace {

// Drives one encoder that writes into one output buffer, and puts a page header in front of the
// data when the formatter is the ALLA one. A create function makes the record through
// ES_EdgeSinkALLA_Make, then a rebind function fills its operation table. A plane set has to be
// selected before a page starts, because the page start takes its output format from that set.
// Lines then go straight to the encoder, and the page end closes the encoder before the buffer.
// The separated formatter reuses the non-static functions here.
constexpr const char* kPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkALLA");
constexpr const char* kImagePath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkVolmaImage");


// Looks at the low byte alone, so 0x03000008 passes as 8. SelectPlaneSet later splits off the top
// byte as extraTop.
bool ExtraCodeAllowed(int32_t extra) {
  const int32_t c = extra & 0xFF;
  return c == 0 || c == 8 || c == 255;
}

// The first failing test decides the number that is reported and returned; 0 means accepted. Both
// sets are tested because either may be selected later. If both depths are wrong, only 325 for set
// A is reported.
int32_t CheckConfig(const ES_SinkConfig* c, ES_Heap* heap) {
  int32_t check = 0;
  if (c->encoderType != ES_ENCODER_ALLA && c->encoderType != ES_ENCODER_SQ21) check = 320;
  else if (c->setA.depth != 8) check = 325;
  else if (c->setB.depth != 8) check = 329;
  else if (!ExtraCodeAllowed(c->setA.extra)) check = 335;
  else if (!ExtraCodeAllowed(c->setB.extra)) check = 341;
  else if (c->setB.format.colorMode < 0 || c->setB.format.colorMode > 4) check = 350;
  else if (c->setA.format.colorMode < 0 || c->setA.format.colorMode > 4) check = 358;
  if (check) ES_Fatal(heap, kPath, check);
  return check;
}

// Extra code 255 gives a 32-byte header that spells out the plane format; other codes give 16
// bytes with only the bits per pixel. It reads width, height and output_format, so BeginPage must
// have run for this page.
void WriteHeader(ES_EdgeSinkALLA* a, bool direct) {
  uint8_t h[32] = {};
  const ES_PlaneFormat& f = a->output_format;
  int32_t n = 16;
  if (a->extraCode == 255) {
    n = 32;
    const uint8_t magic[4] = {0xC2, 0xC0, 0xCF, 0xBB};
    std::memcpy(h, magic, 4);
    ES_PutBE32(h + 12, uint32_t(f.colorMode));
    ES_PutBE32(h + 16, uint32_t(f.bytesPerPixel));
    ES_PutBE32(h + 20, uint32_t(f.extraPosition));
    ES_PutBE32(h + 24, uint32_t(f.order));
    h[31] = 0xFF;
  } else {
    const uint8_t magic[4] = {0xC2, 0xC0, 0xCF, 0xBA};
    std::memcpy(h, magic, 4);
    // Bits per pixel, high byte first. Colour mode 2 with extra code 0 gives 24, stored as 00 18;
    // with extra code 8 it gives 32. Colour mode 4 keeps the preset 32.
    int32_t bits = 32;
    if (f.colorMode <= 1) bits = a->extraCode == 8 ? 16 : 8;
    else if (f.colorMode <= 3) bits = a->extraCode == 8 ? 32 : 24;
    h[14] = uint8_t(bits >> 8);
    h[15] = uint8_t(bits);
  }
  ES_PutBE32(h + 4, uint32_t(a->width));
  ES_PutBE32(h + 8, uint32_t(a->height));
  if (direct) a->output->ops.WriteDirect(a->output, h, n);
  else a->output->ops.Write(a->output, h, n);
}

int32_t StartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                  const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  if (!a->format) {
    ES_Fatal(a->heap, kPath, 418);
    return -1;
  }
  const int32_t r = ES_EdgeSinkALLA_BeginPage(a, area, size, width, height, format, output);
  if (r != 0) return r;
  // The ALLA header is written before the first line arrives, so it precedes the page data in the
  // buffer. For SQ21 it waits until EndPage.
  if (a->config.encoderType == ES_ENCODER_ALLA) WriteHeader(a, false);
  return 0;
}

int32_t EndPage(ES_Formatter* f) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  const int32_t bytes = a->encoder->ops.EndPage(a->encoder);
  if (bytes < 0) return bytes;
  // BeginPage has already counted this page, so the first page of a job is reported as Page(0).
  ES_FormatMessage(a->heap, "Page(%d), ALLA, %d byte\n", a->pages - 1, bytes);
  // The SQ21 header goes out ahead of the data the buffer still holds.
  if (a->config.encoderType == ES_ENCODER_SQ21) WriteHeader(a, true);
  return a->output->ops.FinishPage(a->output);
}

// Reduces the encoder's result to 1 for a negative value and 0 otherwise, so its non-negative
// results do not reach the caller.
int32_t PutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  return a->encoder->ops.PutLine(a->encoder, line) < 0 ? 1 : 0;
}

int32_t ImageStartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                       const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  if (!a->format) {
    ES_Fatal(a->heap, kImagePath, 309);
    return -1;
  }
  return ES_EdgeSinkALLA_BeginPage(a, area, size, width, height, format, output);
}

int32_t ImageEndPage(ES_Formatter* f) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  const int32_t bytes = a->encoder->ops.EndPage(a->encoder);
  if (bytes < 0) return bytes;
  return a->output->ops.FinishPage(a->output);
}

// The encoder type is replaced in a copy, so the record's own config keeps what the set-up named.
void RebindParts(ES_EdgeSinkALLA* a, int32_t encoderType) {
  ES_SinkConfig c = a->config;
  c.encoderType = encoderType;
  ES_Encoder_Rebind(a->encoder, &c);
  ES_Buffer_Rebind(a->output, a->bufferKind);
}

}  // namespace

// Leaves the operation table to the caller, which must rebind the record before handing it out.
// The buffer is made first because the encoder is created on top of it, and a failure at either
// step releases what was made so far.
ES_EdgeSinkALLA* ES_EdgeSinkALLA_Make(const ES_SinkConfig* config, ES_LinePool* pool, int32_t kind, int32_t encoderType,
                      int32_t encoderForm, RQ_WriteCallback write, int32_t rx, int32_t ry, ES_Heap* heap) {
  auto* a = ES_New<ES_EdgeSinkALLA>(heap);
  if (!a) return nullptr;
  a->heap = heap;
  a->pool = pool;
  a->config = *config;
  a->resolutionX = rx;
  a->resolutionY = ry;
  a->bufferKind = kind;
  a->set = ES_NO_SET;
  a->depth = ES_NO_SET;
  const int32_t members = kind == ES_BUFFER_PLANE_SET ? pool->bytesPerPixel : 0;
  a->output = ES_Buffer_Create(kind, ES_EdgeSinkALLA_BufferSize(config, encoderType, pool), members, write, heap);
  if (!a->output) {
    SIF_Memory_Free(heap, a);
    return nullptr;
  }
  const ES_PlaneSet& sa = config->setA;
  const ES_PlaneSet& sb = config->setB;
  a->encoder = ES_Encoder_Create(encoderType, encoderForm, config->encoderParam, sa.depth, sa.extra, &sa.format,
                                 sb.depth, sb.extra, &sb.format, pool, a->output, nullptr, heap);
  if (!a->encoder) {
    a->output->ops.Destroy(a->output);
    SIF_Memory_Free(heap, a);
    return nullptr;
  }
  if (encoderType == ES_ENCODER_SQ21) {
    ES_SQ21Encoder_SetResolution(a->encoder, rx, ry);
    // The stage table's SelectPlaneSet carries no parameter source: the
    // device context the set-up names is the one for every page.
    ES_SQ21Encoder_SetParameterSource(a->encoder, config->device);
  }
  return a;
}

int32_t ES_EdgeSinkALLA_BufferSize(const ES_SinkConfig* config, int32_t encoderType, const ES_LinePool* pool) {
  // The first factor is widened, so the whole product is computed in 64 bits. A product of
  // 3,000,000,000 does not fit the return type and gives 0, as does one that is zero or negative.
  const int64_t n = int64_t(ES_Encoder_GetInputKind(encoderType)) * ES_Config_GetEncoderParam(config) *
                    pool->capacity * pool->bytesPerPixel;
  return n > 0 && n < INT32_MAX ? int32_t(n) : 0;
}

int32_t ES_EdgeSinkALLA_StartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  // Page numbers in the messages restart with each job.
  ES_EdgeSinkALLA_From(f)->pages = 0;
  return 0;
}

int32_t ES_EdgeSinkALLA_EndJob(ES_Formatter*, intptr_t, intptr_t, intptr_t) { return 0; }

// Zero selects set B and any other value set A. The format pointer refers into the record's own
// config and also serves as the sign that a set is selected. An extra value of 0x030000FF gives
// extraCode 255 and extraTop 3; the unsigned cast keeps the shift from spreading a sign bit.
int32_t ES_EdgeSinkALLA_SelectPlaneSet(ES_Formatter* f, int32_t set, intptr_t) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  const ES_PlaneSet& chosen = set ? a->config.setA : a->config.setB;
  a->set = set;
  a->depth = chosen.depth;
  a->extraCode = chosen.extra & 0xFF;
  a->extraTop = int32_t(uint32_t(chosen.extra) >> 24);
  a->format = &chosen.format;
  return a->encoder->ops.SelectPlaneSet(a->encoder, set);
}

int32_t ES_EdgeSinkALLA_ReleasePlaneSet(ES_Formatter* f, int32_t) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  // With the pointer cleared, a page start is refused until a set is selected again.
  a->format = nullptr;
  a->depth = ES_NO_SET;
  return a->encoder->ops.ReleasePlaneSet(a->encoder);
}

ES_RunLine* ES_EdgeSinkALLA_GetLine(ES_Formatter* f) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  return a->encoder->ops.GetLine(a->encoder);
}

// Returns 1 when the encoder fails to go and 2 when the buffer does. The record itself is freed
// only after both have succeeded.
int32_t ES_EdgeSinkALLA_Destroy(ES_Formatter* f) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  if (a->encoder->ops.Destroy(a->encoder) != 0) return 1;
  if (a->output->ops.Destroy(a->output) != 0) return 2;
  SIF_Memory_Free(a->heap, a);
  return 0;
}

// Needs a selected set, since it dereferences the format pointer; the page-start functions test
// that first. The page is counted before the buffer opens, so a page that fails to open still uses
// up a number. A width of 40 at 4 bytes a pixel gives a lineBytes of 160.
int32_t ES_EdgeSinkALLA_BeginPage(ES_EdgeSinkALLA* a, void* area, int32_t size, int32_t width, int32_t height,
                                  const ES_PlaneFormat* format, ES_FilePair output) {
  a->input = *format;
  ++a->pages;
  a->width = width;
  a->height = height;
  a->output_format = *a->format;
  a->lineBytes = width * a->output_format.bytesPerPixel;
  int32_t r = a->output->ops.Open(a->output, area, size, ES_WINDOW_WRITE, intptr_t(output.first));
  if (r != 0) return r;
  r = a->encoder->ops.StartPage(a->encoder, width, height, format);
  return r;
}

// Refills the table of an existing record and has its encoder and buffer rebound too, without
// touching page or set state.
void ES_EdgeSinkALLA_Rebind(ES_Formatter* f) {
  f->ops = ES_FormatterOps{
      .StartJob = ES_EdgeSinkALLA_StartJob,
      .EndJob = ES_EdgeSinkALLA_EndJob,
      .SelectPlaneSet = ES_EdgeSinkALLA_SelectPlaneSet,
      .ReleasePlaneSet = ES_EdgeSinkALLA_ReleasePlaneSet,
      .StartPage = StartPage,
      .EndPage = EndPage,
      .GetLine = ES_EdgeSinkALLA_GetLine,
      .PutLine = PutLine,
      .Destroy = ES_EdgeSinkALLA_Destroy,
  };
  RebindParts(ES_EdgeSinkALLA_From(f), ES_EdgeSinkALLA_From(f)->config.encoderType);
}

// Differs from the ALLA table only in the page start and end, which write no header.
void ES_EdgeSinkVolmaImage_Rebind(ES_Formatter* f) {
  f->ops = ES_FormatterOps{
      .StartJob = ES_EdgeSinkALLA_StartJob,
      .EndJob = ES_EdgeSinkALLA_EndJob,
      .SelectPlaneSet = ES_EdgeSinkALLA_SelectPlaneSet,
      .ReleasePlaneSet = ES_EdgeSinkALLA_ReleasePlaneSet,
      .StartPage = ImageStartPage,
      .EndPage = ImageEndPage,
      .GetLine = ES_EdgeSinkALLA_GetLine,
      .PutLine = PutLine,
      .Destroy = ES_EdgeSinkALLA_Destroy,
  };
  // The image-language formatter's encoder is SQ21 whatever the set-up says.
  RebindParts(ES_EdgeSinkALLA_From(f), ES_ENCODER_SQ21);
}

ES_Formatter* ES_EdgeSinkALLA_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                     RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap) {
  if (!config || !pool) return nullptr;
  // A refused configuration is reported twice: first with the number of the failed test, then with
  // 172. A null config or pool returns null without a report.
  if (CheckConfig(config, heap) != 0) {
    ES_Fatal(heap, kPath, 172);
    return nullptr;
  }
  const bool sq21 = config->encoderType == ES_ENCODER_SQ21;
  // A main value of 0 selects the file buffer for either encoder. Otherwise SQ21 gets the
  // temporary reader and ALLA writes direct.
  const int32_t kind = main == 0 ? ES_BUFFER_FILE : sq21 ? ES_BUFFER_TEMP_READER : ES_BUFFER_DIRECT;
  ES_EdgeSinkALLA* a =
      ES_EdgeSinkALLA_Make(config, pool, kind, config->encoderType, sq21 ? config->encoderParam : 0, write, resolutionX, resolutionY,
           heap);
  if (!a) return nullptr;
  // The record is handed out under the formatter type, so ops must stay where that type expects
  // it; ES_EdgeSinkALLA_From makes the reverse cast.
  auto* f = reinterpret_cast<ES_Formatter*>(a);
  ES_EdgeSinkALLA_Rebind(f);
  return f;
}

// Ignores the main argument and does not run CheckConfig: the buffer kind and encoder type are
// fixed here, whatever the config names.
ES_Formatter* ES_EdgeSinkVolmaImage_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t,
                                           RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                           ES_Heap* heap) {
  if (!config || !pool) return nullptr;
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_Make(config, pool, ES_BUFFER_TEMP_READER, ES_ENCODER_SQ21, config->encoderParam, write,
                            resolutionX, resolutionY, heap);
  if (!a) return nullptr;
  auto* f = reinterpret_cast<ES_Formatter*>(a);
  ES_EdgeSinkVolmaImage_Rebind(f);
  return f;
}
