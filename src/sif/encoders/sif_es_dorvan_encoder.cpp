// The pass-through device encoder: the band's pixels, line after line, each
// exactly bytes-per-line bytes, with no header, marker or length.
#include "sif_es_dorvan_encoder.h"

#include "es_internal.h"
#include "sif_es_device_encoder.h"

namespace {

constexpr const char* kPath = "SIF_ES_DorvanEncoder";
constexpr int32_t kNoPage = -999;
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

void FreeWork(SIF_ES_DorvanEncoder* e) {
  if (!e->work) return;
  SIF_Memory_Free(e->pool->heap, e->work);
  e->work = nullptr;
}

int32_t StartPage(ES_Stage* s, int32_t pageKind) {
  SIF_ES_DorvanEncoder* e = D(s);
  SIF_ES_ChoosePlaneSet(&e->page, pageKind, e->setA, e->setB);
  return 0;
}

int32_t EndPage(ES_Stage* s) {
  D(s)->page = SIF_ES_PageChoice{kNoPage, 0, 0, nullptr};
  return 0;
}

int32_t StartBand(ES_Stage* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_DorvanEncoder* e = D(s);
  const ES_PlaneFormat* selected = e->page.plane;
  if (!selected || !plane) return -1;
  if (const int check = SIF_ES_PlaneMismatch(*selected, *plane, {177, 183, 190})) {
    ES_Fatal(e->heap, kPath, check);
    ES_Fatal(e->heap, kPath, 252);
    return -1;
  }
  e->bandPlane = *plane;
  e->width = width;
  e->lineCount = lineCount;
  e->lineBytes = SIF_ES_LineBytes(e->inputKind, e->page.depth, width, selected->bytesPerPixel);
  FreeWork(e);  // a band that never ended
  e->work = static_cast<uint8_t*>(SIF_Memory_Alloc(e->pool->heap, static_cast<uint32_t>(e->lineBytes + kWorkSlack)));
  if (!e->work) return 1;
  e->total = 0;
  e->linesReceived = 0;
  return 0;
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
  ++e->linesReceived;
  int32_t result = e->lineBytes;
  if (!e->page.plane || ES_RunLine_Expand(line, e->page.plane->bytesPerPixel) != 0 ||
      e->output->ops.Write(e->output, line->data, e->lineBytes) != e->lineBytes)
    result = -1;
  // The line goes back whatever happened: the pool has no other way to get it.
  ES_LinePool_PutRunLine(e->pool, line);
  if (result >= 0) e->total += result;
  return result;
}

int32_t NoPutBand(ES_Stage*, ES_BandBuffer*) { return -1; }

int32_t Destroy(ES_Stage* s) {
  SIF_ES_DorvanEncoder* e = D(s);
  FreeWork(e);
  ES_LinePool_Release(e->pool);
  SIF_Memory_Free(e->heap, e);
  return 0;
}

}  // namespace

void SIF_ES_DorvanEncoder_InstallOps(ES_Stage* stage, const ES_SinkConfig*) {
  stage->ops = ES_StageOps{StartPage, EndPage, StartBand, EndBand, NoLine, NoBand, PutLine, NoPutBand, Destroy};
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
  e->descriptor = *descriptor;
  e->pool = pool;
  e->output = output;
  e->second = second;
  e->heap = heap;
  e->parameter = parameter;
  e->inputKind = inputKind;
  e->setA = ES_PlaneSet{depthA, extraA, *planeA};
  e->setB = ES_PlaneSet{depthB, extraB, *planeB};
  e->page = SIF_ES_PageChoice{kNoPage, 0, 0, nullptr};
  SIF_ES_DorvanEncoder_InstallOps(reinterpret_cast<ES_Stage*>(e), nullptr);
  return reinterpret_cast<ES_Stage*>(e);
}
