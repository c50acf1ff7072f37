// The separated ALLA formatter: a 36-byte page header, then one ALLA stream
// a colorant.
#include "es_edge_sink_alla.h"

namespace {

// Writes a page as separate ALLA streams into a plane-set buffer and puts a 36-byte header with
// their lengths in front. It shares the record, set selection and page start with the ALLA
// formatter, and adds its own checks and page end. The header can only be built at the page end,
// once the encoder has finished and the stream lengths are known.
constexpr const char* kSepPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkALLASep");

// Tests the whole extra value of set B, not just its low byte, so 0x01000002 is refused with 285.
int32_t SepCheckConfig(const ES_SinkConfig* c, ES_Heap* heap) {
  int32_t check = 0;
  if (c->encoderType != ES_ENCODER_ALLA) check = 276;
  else if (c->setB.depth != 8) check = 281;
  else if (c->setB.extra != 0 && c->setB.extra != 2) check = 285;
  else if (c->setB.format.colorMode != 4) check = 289;
  if (check) ES_Fatal(heap, kSepPath, check);
  return check;
}

int32_t SepStartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                     const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  if (!a->format) {
    ES_Fatal(a->heap, kSepPath, 347);
    return -1;
  }
  return ES_EdgeSinkALLA_BeginPage(a, area, size, width, height, format, output);
}

int32_t SepEndPage(ES_Formatter* f) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  if (a->encoder->ops.EndPage(a->encoder) < 0) return -1;
  int32_t counts[4];
  // These counts serve the message only; the header takes its lengths from the buffer's planes.
  ES_ALLAEncoder_GetPlaneCounts(a->encoder, counts);
  ES_FormatMessage(a->heap, "Page(%d), ALLA-Sep, %d, %d, %d, %d byte\n", a->pages - 1, counts[0], counts[1],
                   counts[2], counts[3]);
  uint8_t h[36];
  ES_PutBE32(h, ES_Paper_GetSizeCode(a->resolutionX, a->resolutionY, a->width, a->height));
  ES_PutBE32(h + 4, uint32_t(a->width));
  ES_PutBE32(h + 8, uint32_t(a->height));
  ES_PutBE32(h + 12, 1);
  ES_PutBE32(h + 16, a->extraCode == 0 ? 3 : 0);
  // The four lengths fill bytes 20 to 35, for example plane 2 at byte 28. A missing plane or a
  // negative position is written as 0.
  for (int32_t i = 0; i < 4; ++i) {
    ES_Buffer* plane = ES_Buffer_Member(a->output, i);
    const int32_t n = plane ? plane->ops.Query(plane, ES_QUERY_POSITION) : 0;
    ES_PutBE32(h + 20 + 4 * i, uint32_t(n < 0 ? 0 : n));
  }
  // A short write ends the page with -1 before FinishPage is reached.
  if (a->output->ops.WriteDirect(a->output, h, 36) != 36) return -1;
  return a->output->ops.FinishPage(a->output);
}

// Hands back the encoder's own result, where the ALLA formatter's PutLine gives only 0 or 1.
int32_t SepPutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  return a->encoder->ops.PutLine(a->encoder, line);
}

}  // namespace

void ES_EdgeSinkALLASep_Rebind(ES_Formatter* f) {
  f->ops = ES_FormatterOps{
      .StartJob = ES_EdgeSinkALLA_StartJob,
      .EndJob = ES_EdgeSinkALLA_EndJob,
      .SelectPlaneSet = ES_EdgeSinkALLA_SelectPlaneSet,
      .ReleasePlaneSet = ES_EdgeSinkALLA_ReleasePlaneSet,
      .StartPage = SepStartPage,
      .EndPage = SepEndPage,
      .GetLine = ES_EdgeSinkALLA_GetLine,
      .PutLine = SepPutLine,
      .Destroy = ES_EdgeSinkALLA_Destroy,
  };
  ES_EdgeSinkALLA* a = ES_EdgeSinkALLA_From(f);
  if (a->config.encoderType != ES_ENCODER_ALLA) {
    ES_Fatal(a->heap, kSepPath, 240);
  } else {
    ES_Encoder_Rebind(a->encoder, &a->config);
  }
  ES_Buffer_Rebind(a->output, a->bufferKind);
}

ES_Formatter* ES_EdgeSinkALLASep_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t,
                                        RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                        ES_Heap* heap) {
  if (!config || !pool) return nullptr;
  if (SepCheckConfig(config, heap) != 0) {
    ES_Fatal(heap, kSepPath, 144);
    return nullptr;
  }
  ES_SinkConfig c = *config;
  // Make sees an encoderParam of 1 both when it sizes the buffer and when it creates the encoder.
  c.encoderParam = 1;
  ES_EdgeSinkALLA* a =
      ES_EdgeSinkALLA_Make(&c, pool, ES_BUFFER_PLANE_SET, ES_ENCODER_ALLA, 1, write, resolutionX, resolutionY, heap);
  if (!a) return nullptr;
  // Puts the caller's encoderParam back into the record; this is the config that the rebind below
  // passes to the encoder.
  a->config = *config;
  auto* f = reinterpret_cast<ES_Formatter*>(a);
  ES_EdgeSinkALLASep_Rebind(f);
  return f;
}
