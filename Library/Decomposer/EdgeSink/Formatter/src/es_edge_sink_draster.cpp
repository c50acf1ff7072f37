// The raw raster formatter: a PJL job entering DRASTER, one delta-run coded
// page a page.
#include <cstdio>

#include "EdgeSink/src/es_internal.h"

namespace {

constexpr const char* kDrasterPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkDRASTER");
constexpr int32_t kRecordArea = 4096;

struct ES_EdgeSinkDRASTER {
  ES_FormatterOps ops;
  ES_SinkConfig config;
  ES_Heap* heap;
  ES_Stage* encoder;
  ES_Buffer* output;
  ES_LinePool* pool;
  int32_t pages;
  int32_t total;
  int32_t resolutionX;
  int32_t resolutionY;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t lines;
  int32_t lineBytes;
  ES_PlaneFormat format;
  int32_t map[4];
  uint8_t records[kRecordArea];
  int32_t cursor;
};

ES_EdgeSinkDRASTER* D(ES_Formatter* f) { return reinterpret_cast<ES_EdgeSinkDRASTER*>(f); }

// Through the buffer, counted; false when not all went.
bool Send(ES_EdgeSinkDRASTER* d, const void* bytes, int32_t n) {
  d->total += n;
  return d->output->ops.Write(d->output, bytes, n) == n;
}

bool WriteJobHeader(ES_EdgeSinkDRASTER* d) {
  const bool normal = d->resolutionX == 400;
  char text[256];
  const int n = std::snprintf(text, sizeof text,
                              "\033%%-12345X@PJL COMMENT DNAME=Dummy\n@PJL SET MEDIATYPE=PLAIN\n@PJL SET "
                              "PRINTQUALITY=%s\n@PJL ENTER LANGUAGE=DRASTER\nB",
                              normal ? "NORMAL" : "BEST");
  const uint8_t r1 = normal ? 0x01 : 0x03, r2 = normal ? 0x90 : 0x20;
  const uint8_t resolution[8] = {0x30, 0x02, 0x00, r1, r2, 0x01, r1, r2};
  const bool ok = Send(d, text, n) && Send(d, resolution, 8);
  return d->output->ops.Flush(d->output) == 0 && ok;
}

bool WritePageHeader(ES_EdgeSinkDRASTER* d) {
  uint8_t h[57];
  uint8_t* p = h;
  *p++ = 0x40;
  *p++ = 0x0F;
  auto item4 = [&](uint8_t item, uint32_t v) {
    *p++ = item;
    ES_PutBE32(p, v);
    p += 4;
  };
  auto item1 = [&](uint8_t item, uint8_t v) {
    *p++ = item;
    *p++ = v;
  };
  item4(0x00, uint32_t(d->width));
  item4(0x01, uint32_t(d->height));
  item1(0x02, 2);
  item1(0x03, d->width > d->height ? 1 : 0);
  item1(0x04, 0);
  item1(0x05, 2);
  item1(0x06, 0);
  item1(0x07, 0x10);
  item4(0x08, 2100);
  item4(0x09, 2970);
  for (uint8_t item = 0x0A; item <= 0x0D; ++item) item4(item, 30);
  *p++ = 0x80;
  *p++ = 0x00;
  *p++ = 0x01;
  const bool ok = Send(d, h, int32_t(p - h));
  return d->output->ops.Flush(d->output) == 0 && ok;
}

int32_t DrasterStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  D(f)->pages = 0;
  D(f)->total = 0;
  return 0;
}

int32_t DrasterEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkDRASTER* d = D(f);
  if (d->pages < 1) return 0;
  static constexpr uint8_t kEnd[2] = {0x31, 0x00};
  char uel[16];
  const int n = std::snprintf(uel, sizeof uel, "\033%%-12345X");
  const bool ok = Send(d, kEnd, 2) && Send(d, uel, n);
  d->output->ops.Flush(d->output);
  if (d->output->ops.Flush(d->output) != 0 || !ok) return 1;
  return 0;
}

int32_t DrasterNoPlaneSet(ES_Formatter*, int32_t, intptr_t) { return 0; }
int32_t DrasterNoRelease(ES_Formatter*, int32_t) { return 0; }

int32_t DrasterStartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                         const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkDRASTER* d = D(f);
  if (!format) return -1;
  d->input = *format;
  ++d->pages;
  d->width = width;
  d->height = height;
  d->lines = 0;
  if (format->colorMode != 2 && format->colorMode != 3) {
    ES_Fatal(d->heap, kDrasterPath, 326);
    return -1;
  }
  d->format = ES_PlaneFormat{format->colorMode, 3, 0, 0};
  d->lineBytes = width * 3;
  ES_PlaneFormat_Map(&d->input, &d->format, d->map);
  int32_t r = d->output->ops.Open(d->output, area, size, ES_WINDOW_WRITE, intptr_t(output.first));
  if (r == 0) r = d->encoder->ops.StartPage(d->encoder, width, height, &d->format);
  if (r != 0) return r;
  if (d->pages == 1 && !WriteJobHeader(d)) return -1;
  if (!WritePageHeader(d)) return -1;
  d->cursor = 0;
  return 0;
}

ES_RunLine* DrasterGetLine(ES_Formatter* f) { return D(f)->encoder->ops.GetLine(D(f)->encoder); }

int32_t DrasterPutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkDRASTER* d = D(f);
  const int32_t r = d->encoder->ops.PutLine(d->encoder, line);
  ++d->lines;
  return r;
}

int32_t DrasterEndPage(ES_Formatter* f) {
  ES_EdgeSinkDRASTER* d = D(f);
  const int32_t r = d->encoder->ops.EndPage(d->encoder);
  if (r != 0) return r;
  if (d->lines != d->height) return -1;
  d->records[d->cursor++] = 0x41;
  d->records[d->cursor++] = 0x00;
  const bool ok = Send(d, d->records, d->cursor);
  d->cursor = 0;
  if (d->output->ops.Flush(d->output) != 0 || !ok) return -1;
  return 0;
}

int32_t DrasterDestroy(ES_Formatter* f) {
  ES_EdgeSinkDRASTER* d = D(f);
  if (d->encoder && d->encoder->ops.Destroy(d->encoder) != 0) return 1;
  d->encoder = nullptr;
  if (d->output && d->output->ops.Destroy(d->output) != 0) return 2;
  d->output = nullptr;
  SIF_Memory_Free(d->heap, d);
  return 0;
}

}  // namespace

void ES_EdgeSinkDRASTER_Rebind(ES_Formatter* f) {
  ES_EdgeSinkDRASTER* d = D(f);
  f->ops = ES_FormatterOps{
      .StartJob = DrasterStartJob,
      .EndJob = DrasterEndJob,
      .SelectPlaneSet = DrasterNoPlaneSet,
      .ReleasePlaneSet = DrasterNoRelease,
      .StartPage = DrasterStartPage,
      .EndPage = DrasterEndPage,
      .GetLine = DrasterGetLine,
      .PutLine = DrasterPutLine,
      .Destroy = DrasterDestroy,
  };
  if (d->config.encoderType == ES_ENCODER_DELTARUN) ES_DeltaRunEncoder_Rebind(d->encoder);
  ES_Buffer_Rebind(d->output, ES_BUFFER_DIRECT);
}

ES_Formatter* ES_EdgeSinkDRASTER_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t,
                                        RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                        ES_Heap* heap) {
  if (!pool) return nullptr;
  auto* d = ES_New<ES_EdgeSinkDRASTER>(heap);
  if (!d) return nullptr;
  d->config = *config;
  d->heap = heap;
  d->pool = pool;
  const int32_t capacity = ES_Config_GetEncoderParam(config) * pool->capacity * pool->bytesPerPixel;
  d->output = ES_Buffer_Create(ES_BUFFER_DIRECT, capacity, pool->bytesPerPixel, write, heap);
  if (!d->output) {
    SIF_Memory_Free(heap, d);
    return nullptr;
  }
  d->encoder = ES_DeltaRunEncoder_Create(pool, d->output, nullptr, heap);
  if (!d->encoder) {
    d->output->ops.Destroy(d->output);
    SIF_Memory_Free(heap, d);
    return nullptr;
  }
  d->resolutionX = resolutionX;
  d->resolutionY = resolutionY;
  ES_EdgeSinkDRASTER_Rebind(reinterpret_cast<ES_Formatter*>(d));
  return reinterpret_cast<ES_Formatter*>(d);
}
