// The pass-through device encoder: the band's pixels, line after line, each
// exactly bytes-per-line bytes, with no header, marker or length.
#include "sif_es_dorvan_encoder.h"

#include "EdgeSink/src/es_internal.h"
#include "sif_es_device_encoder.h"

namespace {

constexpr const char* kPath = "SIF_ES_DorvanEncoder";
// The work buffer's bytes beyond one line.
constexpr int32_t kWorkSlack = 6;

struct SIF_ES_DorvanEncoder {
  ES_StageOps ops;
  ES_Descriptor descriptor;
  ES_LinePool* pool;
  ES_Buffer* output;
  ES_Buffer* second;
  ES_Heap* heap;
  int32_t parameter;
  int32_t inputKind;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  SIF_ES_PageChoice page;
  // Band.
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  int32_t lineBytes;
  int32_t total;
  uint8_t* work;
  int32_t linesReceived;
};

SIF_ES_DorvanEncoder* D(ES_Stage* s) { return reinterpret_cast<SIF_ES_DorvanEncoder*>(s); }

void FreeWork(SIF_ES_DorvanEncoder* e) { SIF_ES_Encoder_FreeBlock(e, &e->work); }

int32_t StartBand(ES_Stage* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_DorvanEncoder* e = D(s);
  const int32_t lineBytes = SIF_ES_Encoder_TakeBand(e, kPath, {177, 183, 190}, 252, width, lineCount, plane);
  if (lineBytes < 0) return -1;
  e->lineBytes = lineBytes;
  return SIF_ES_Encoder_NewBlock(e, &e->work, static_cast<uint32_t>(e->lineBytes + kWorkSlack)) ? 0 : 1;
}

int32_t EndBand(ES_Stage* s) {
  SIF_ES_DorvanEncoder* e = D(s);
  FreeWork(e);
  if (e->output->ops.FinishData(e->output) != 0) return -2;
  if (e->second && e->second->ops.FinishData(e->second) != 0) return -3;
  return e->total;
}

ES_RunLine* NoLine(ES_Stage*) { return nullptr; }
ES_BandBuffer* NoBand(ES_Stage*) { return nullptr; }

int32_t PutLine(ES_Stage* s, ES_RunLine* line) {
  SIF_ES_DorvanEncoder* e = D(s);
  if (!line) return -1;
  const int32_t n = e->lineBytes;
  const auto write = [e, n](uint8_t* data) { return e->output->ops.Write(e->output, data, n) == n; };
  return SIF_ES_Encoder_PassLine(e, line, n, write) ? n : -1;
}

int32_t NoPutBand(ES_Stage*, ES_BandBuffer*) { return -1; }

int32_t Destroy(ES_Stage* s) {
  SIF_ES_DorvanEncoder* e = D(s);
  return SIF_ES_Encoder_Destroy(e, &e->work);
}

}  // namespace

void SIF_ES_DorvanEncoder_InstallOps(ES_Stage* stage, const ES_SinkConfig*) {
  stage->ops = ES_StageOps{
      .SelectPlaneSet = SIF_ES_Encoder_StartPage<SIF_ES_DorvanEncoder, ES_Stage>,
      .ReleasePlaneSet = SIF_ES_Encoder_EndPage<SIF_ES_DorvanEncoder, ES_Stage>,
      .StartPage = StartBand,
      .EndPage = EndBand,
      .GetLine = NoLine,
      .GetBand = NoBand,
      .PutLine = PutLine,
      .PutBand = NoPutBand,
      .Destroy = Destroy,
  };
}

ES_Stage* SIF_ES_DorvanEncoder_Create(int32_t parameter, int32_t inputKind, int32_t depthA, int32_t extraA,
                                      const ES_PlaneFormat* planeA, int32_t depthB, int32_t extraB,
                                      const ES_PlaneFormat* planeB, ES_LinePool* pool, ES_Buffer* output,
                                      ES_Buffer* second, ES_Heap* heap) {
  if (!pool || !output || !planeA || !planeB) return nullptr;
  const ES_Descriptor* descriptor = ES_Encoder_GetDescriptor(SIF_ES_ENCODER_DORVAN);
  if (!descriptor) return nullptr;
  auto* e = ES_New<SIF_ES_DorvanEncoder>(heap);
  if (!e) return nullptr;
  SIF_ES_Encoder_Init(e, *descriptor, pool, heap, parameter, inputKind, ES_PlaneSet{depthA, extraA, *planeA},
                      ES_PlaneSet{depthB, extraB, *planeB});
  e->output = output;
  e->second = second;
  SIF_ES_DorvanEncoder_InstallOps(reinterpret_cast<ES_Stage*>(e), nullptr);
  return reinterpret_cast<ES_Stage*>(e);
}
