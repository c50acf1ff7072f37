// The printer-language file formatter: a DQZ job of @KEY=VALUE header
// lines, page set-up commands and one image command a page, its data from
// the Null or the ALLA encoder.
#include <initializer_list>
#include <cstdio>

#include "EdgeSink/src/es_internal.h"

namespace {

constexpr const char* kDqzPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkDQZ");
constexpr int32_t kCommandArea = 4100;
// The job author of the header: fixed for the build.
constexpr const char* kAuthor = "@vel\\velgfx";

struct ES_EdgeSinkDQZ {
  ES_FormatterOps ops;
  ES_SinkConfig config;  // plane formats normalised
  ES_Heap* heap;
  ES_Stage* encoder;
  ES_Buffer* output;
  ES_LinePool* pool;
  int32_t resolutionX;
  int32_t resolutionY;
  int32_t pages;
  int32_t set;
  int32_t depth;
  const ES_PlaneFormat* format;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t lines;
  int32_t lineBytes;
  ES_PlaneFormat selected;
  int32_t map[4];
  int32_t invert;
  uint8_t commands[kCommandArea];
  int32_t cursor;
};

ES_EdgeSinkDQZ* Q(ES_Formatter* f) { return reinterpret_cast<ES_EdgeSinkDQZ*>(f); }

bool Normalise(ES_PlaneFormat* f) {
  switch (f->colorMode) {
    case 0: *f = ES_PlaneFormat{0, 1, 0, 0}; return true;
    case 2:
    case 3: *f = ES_PlaneFormat{f->colorMode, 3, 0, 1}; return true;
    case 4: *f = ES_PlaneFormat{4, 4, 0, 2}; return true;
    default: return false;
  }
}

void SetupFormats(ES_EdgeSinkDQZ* q) {
  if (!Normalise(&q->config.setA.format)) {
    ES_Fatal(q->heap, kDqzPath, 427);
    return;
  }
  if (!Normalise(&q->config.setB.format)) ES_Fatal(q->heap, kDqzPath, 454);
}

void Put(ES_EdgeSinkDQZ* q, const void* bytes, int32_t n) {
  if (q->cursor + n > kCommandArea) return;  // never with the texts below
  std::memcpy(q->commands + q->cursor, bytes, size_t(n));
  q->cursor += n;
}
void PutText(ES_EdgeSinkDQZ* q, const char* text) { Put(q, text, int32_t(std::strlen(text))); }
void PutByte(ES_EdgeSinkDQZ* q, uint8_t b) { Put(q, &b, 1); }
void PutBE16(ES_EdgeSinkDQZ* q, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  Put(q, b, 2);
}
void PutBE32(ES_EdgeSinkDQZ* q, uint32_t v) {
  uint8_t b[4];
  ES_PutBE32(b, v);
  Put(q, b, 4);
}
void PutFloat(ES_EdgeSinkDQZ* q, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutBE32(q, bits);
}

void WriteJobHeader(ES_EdgeSinkDQZ* q) {
  PutText(q, "\033%-12345X@JOMO=PRINTER\n@OUTR=MAINTRAY\n@CLLT=ON\n@JOOF=OFF\n@DSPR=SIMPLEX\n@TRCH=ON\n@OHPI=OFF\n");
  if (q->resolutionX == 600) PutText(q, "@RESO=600\n");
  else if (q->resolutionX == 1200) PutText(q, "@RESO=1200\n");
  else return;
  PutText(q,
          "@CLRM=AUTO\n@DEPT=8\n@TOSA=OFF\n@IMEN=ON\n@CPPM=WORD\n@TCPR=2\n@GCPR=2\n@ICPR=3\n@TSCR=4\n@GSCR=4\n@ISCR=4\n"
          "@TGRT=OFF\n@IREC=OFF\n@TRAP=OFF\n@JOCO=1\n@STPL=OFF\n");
  PutText(q, "@JOAU=");
  PutText(q, kAuthor);
  PutText(q, "\n@PL>DQZ\n");
  PutText(q, "%QVDQZ-1.6.1%\n%WINNT-5.0,DQZDRV-1701.0%\n");
}

void MatrixCommand(ES_EdgeSinkDQZ* q) {
  PutByte(q, 0x41);
  PutByte(q, 0x61);
  const double rx = q->resolutionX, ry = q->resolutionY;
  PutFloat(q, float(72.0 / rx));
  PutFloat(q, 0.0f);
  PutFloat(q, 0.0f);
  PutFloat(q, float(-72.0 / ry));
  PutFloat(q, 0.0f);
  PutFloat(q, float(q->height * 72.0 / ry));
}

uint8_t PageColourCode(int32_t mode) { return mode == 0 ? 1 : mode >= 2 && mode <= 4 ? 2 : 3; }
uint8_t ImageColourCode(int32_t mode) { return mode == 0 ? 3 : mode == 4 ? 1 : 4; }

void BeginPageCommands(ES_EdgeSinkDQZ* q) {
  PutByte(q, 0x45);
  PutByte(q, 0x63);
  PutByte(q, PageColourCode(q->selected.colorMode));
  PutByte(q, 0x00);
  PutByte(q, ES_Paper_GetSizeCode(q->resolutionX, q->resolutionY, q->width, q->height));
  MatrixCommand(q);
  Put(q, "\x41\x52", 2);
  Put(q, "\x41\x4C\x02\x00\x00\x00\xCC", 7);
  Put(q, "\x41\x4A\x01", 3);
}

int32_t EndPageCommands(ES_EdgeSinkDQZ* q, int32_t length) {
  Put(q, "\x43\x71", 2);
  for (const float v : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) PutFloat(q, v);
  PutBE16(q, uint16_t(q->width));
  PutBE16(q, uint16_t(q->height));
  Put(q, "\x01\x02", 2);
  PutByte(q, ImageColourCode(q->selected.colorMode));
  Put(q, "\x01\x08", 2);
  PutByte(q, q->config.encoderType == ES_ENCODER_ALLA ? 8 : 1);
  PutBE32(q, uint32_t(length));
  const int32_t n = q->cursor;
  q->cursor = 0;
  if (q->output->ops.WriteDirect(q->output, q->commands, n) != n) return -1;
  if (q->output->ops.Write(q->output, "FBED", 4) != 4) return -1;
  return q->output->ops.Flush(q->output);
}

// ------------------------------------------------------------ operations

int32_t DqzStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  Q(f)->pages = 0;
  return 0;
}

int32_t DqzEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkDQZ* q = Q(f);
  if (q->pages > 0) q->output->ops.WriteDirect(q->output, "EB", 2);
  return 0;
}

int32_t SelectPlaneSet(ES_Formatter* f, int32_t set, intptr_t) {
  ES_EdgeSinkDQZ* q = Q(f);
  const ES_PlaneSet& chosen = set ? q->config.setA : q->config.setB;
  q->set = set;
  q->depth = chosen.depth;
  q->format = &chosen.format;
  return q->encoder->ops.SelectPlaneSet(q->encoder, set);
}

int32_t ReleasePlaneSet(ES_Formatter* f, int32_t) {
  ES_EdgeSinkDQZ* q = Q(f);
  q->set = ES_NO_SET;
  q->format = nullptr;
  return q->encoder->ops.ReleasePlaneSet(q->encoder);
}

int32_t DqzStartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                     const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkDQZ* q = Q(f);
  if (!q->format) {
    ES_Fatal(q->heap, kDqzPath, 516);
    return -1;
  }
  const int32_t mode = q->format->colorMode;
  // The image command has no colour code for other modes: such a page
  // could not be read.
  if (mode != 0 && mode != 2 && mode != 3 && mode != 4) return -1;
  q->input = *format;
  q->lines = 0;
  q->width = width;
  q->height = height;
  q->cursor = 0;
  ++q->pages;
  q->selected = *q->format;
  q->invert = 0;
  q->lineBytes = width * q->selected.bytesPerPixel;
  if (ES_PlaneFormat_Map(format, &q->selected, q->map) != 0) return -1;
  int32_t r = q->output->ops.Open(q->output, area, size, ES_WINDOW_WRITE, intptr_t(output.first));
  if (r != 0) return r;
  // The lines reach the encoder in the normalised format.
  r = q->encoder->ops.StartPage(q->encoder, width, height, &q->selected);
  if (r != 0) return r;
  if (q->pages == 1) {
    WriteJobHeader(q);
    Put(q, "\x45\x41\x91", 3);
  }
  BeginPageCommands(q);
  return 0;
}

int32_t DqzPutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkDQZ* q = Q(f);
  const int32_t from = q->input.bytesPerPixel;
  const int32_t to = q->selected.bytesPerPixel;
  if ((from != to || q->input.order != q->selected.order || q->input.extraPosition != q->selected.extraPosition) &&
      ES_RunLine_ConvertPixels(line, from, to, q->map, q->invert) != 0)
    return 1;
  // The Null encoder answers the bytes it wrote: only a negative answer is a
  // refusal.
  if (q->encoder->ops.PutLine(q->encoder, line) < 0) return 2;
  ++q->lines;
  return 0;
}

int32_t DqzEndPage(ES_Formatter* f) {
  ES_EdgeSinkDQZ* q = Q(f);
  if (q->lines != q->height) return -1;
  const int32_t length = q->encoder->ops.EndPage(q->encoder);
  if (length < 0) return -1;
  if (EndPageCommands(q, length) != 0) return -1;
  return q->output->ops.FinishPage(q->output);
}

ES_RunLine* DqzGetLine(ES_Formatter* f) {
  ES_EdgeSinkDQZ* q = Q(f);
  ES_RunLine* line = q->encoder->ops.GetLine(q->encoder);
  // The Null encoder hands out no lines: they come from the pool.
  return line ? line : ES_LinePool_GetRunLine(q->pool);
}

int32_t DqzDestroy(ES_Formatter* f) {
  ES_EdgeSinkDQZ* q = Q(f);
  if (q->encoder->ops.Destroy(q->encoder) != 0) return 1;
  if (q->output->ops.Destroy(q->output) != 0) return 2;
  SIF_Memory_Free(q->heap, q);
  return 0;
}

int32_t Check(const ES_SinkConfig* c, ES_Heap* heap) {
  int32_t check = 0;
  if (c->encoderType != ES_ENCODER_NULL && c->encoderType != ES_ENCODER_ALLA) check = 366;
  else if (c->setA.depth != 8 || c->setB.depth != 8) check = 371;
  else if (c->setA.extra != 0 || c->setB.extra != 0) check = 376;
  else if (!(c->setB.format.colorMode >= 2 && c->setB.format.colorMode <= 4) && c->setA.format.colorMode != 0)
    check = 384;
  if (check) ES_Fatal(heap, kDqzPath, check);
  return check;
}

}  // namespace

void ES_EdgeSinkDQZ_Rebind(ES_Formatter* f) {
  f->ops = ES_FormatterOps{
      .StartJob = DqzStartJob,
      .EndJob = DqzEndJob,
      .SelectPlaneSet = SelectPlaneSet,
      .ReleasePlaneSet = ReleasePlaneSet,
      .StartPage = DqzStartPage,
      .EndPage = DqzEndPage,
      .GetLine = DqzGetLine,
      .PutLine = DqzPutLine,
      .Destroy = DqzDestroy,
  };
  ES_EdgeSinkDQZ* q = Q(f);
  ES_Encoder_Rebind(q->encoder, &q->config);
  ES_Buffer_Rebind(q->output, ES_BUFFER_MEMORY_TEMP);
}

ES_Formatter* ES_EdgeSinkDQZ_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t, RQ_WriteCallback write,
                                    int32_t resolutionX, int32_t resolutionY, ES_Heap* heap) {
  if (!config || !pool) return nullptr;
  if (Check(config, heap) != 0) {
    ES_Fatal(heap, kDqzPath, 235);
    return nullptr;
  }
  auto* q = ES_New<ES_EdgeSinkDQZ>(heap);
  if (!q) return nullptr;
  q->heap = heap;
  q->pool = pool;
  q->config = *config;
  SetupFormats(q);
  // The Null encoder's descriptor asks for no lines, which would leave the
  // buffer without the window it reads its spilled data back through: at
  // least one line's bytes.
  const int64_t line = int64_t(pool->capacity) * pool->bytesPerPixel;
  int64_t size = int64_t(ES_Config_GetEncoderParam(config)) * ES_Encoder_GetInputKind(config->encoderType) * line;
  if (size < line) size = line;
  q->output = ES_Buffer_Create(ES_BUFFER_MEMORY_TEMP, size > 0 && size < INT32_MAX ? int32_t(size) : 0, 0, write, heap);
  if (!q->output) {
    ES_Fatal(heap, kDqzPath, 252);
    SIF_Memory_Free(heap, q);
    return nullptr;
  }
  const ES_PlaneSet& a = q->config.setA;
  const ES_PlaneSet& b = q->config.setB;
  q->encoder = ES_Encoder_Create(config->encoderType, config->encoderParam, ES_INPUT_RUNLINES, a.depth, a.extra,
                                 &a.format, b.depth, b.extra, &b.format, pool, q->output, nullptr, heap);
  if (!q->encoder) {
    ES_Fatal(heap, kDqzPath, 273);
    q->output->ops.Destroy(q->output);
    SIF_Memory_Free(heap, q);
    return nullptr;
  }
  q->resolutionX = resolutionX;
  q->resolutionY = resolutionY;
  q->set = ES_NO_SET;
  ES_EdgeSinkDQZ_Rebind(reinterpret_cast<ES_Formatter*>(q));
  return reinterpret_cast<ES_Formatter*>(q);
}
