// The tone-curve filter: each line is copied into a line of the next stage
// and every sample scaled by the set-up's percentage, rounded half up. The
// percentage is held to 0 .. 100, so that a scaled sample stays a byte.
#include "sif/filters/tone/sif_es_filter_trc.h"

#include <algorithm>

#include "EdgeSink/src/es_internal.h"
#include "sif/filters/sif_es_filter_lines.h"

namespace {

// The test of refused input kinds looks for this text in the fatal error message.
constexpr const char* kTrcSource = ".\\src\\SIF_ES_FilterTRC";
constexpr int32_t kTrcCode = 0x3003;

// The head must stay the first member, because AsTrc casts the stage pointer straight to this
// type.
struct SIF_ES_TRCStage {
  ES_FilterStage head;
  ES_PlaneFormat bandPlane;
  int32_t linesReceived;
  ES_RunLine* outLine;
  int32_t width;
  int32_t lineCount;
  ES_RunLine* inLine;
  // The scaled value of every byte, made when the band starts.
  uint8_t table[256];
};

SIF_ES_TRCStage* AsTrc(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_TRCStage*>(s); }
ES_Encoder2* Next(SIF_ES_TRCStage* f) { return f->head.next; }

// s x p / 100 in single precision, then + 0.5 in double, truncated.
void MakeTable(uint8_t table[256], int32_t percentage) {
  const float factor = float(std::clamp(percentage, 0, 100)) / 100.0f;
  for (int32_t s = 0; s < 256; ++s) {
    // The product has to be rounded to single precision before 0.5 is added. 0.7f lies just under
    // 0.7, so 255 at 70 percent would be about 178.499997 in double and end as 178; as a float it
    // rounds to 178.5 and gives 179.
    const float p = float(s) * factor;
    table[s] = uint8_t(int32_t(double(p) + 0.5));
  }
}

// The runs are checked against the band width before anything is copied, since their starts and
// ends index the sample data directly. Scaling is done in the outgoing line, after the copy.
int32_t ProcessTrcLine(SIF_ES_TRCStage* f) {
  const int32_t c = SIF_ES_Filter_Components(&f->head);
  if (!SIF_ES_Filter_RunsFit(f->inLine, f->width)) return -1;
  ES_RunLine* out = SIF_ES_Filter_TakeOutLine(&f->head, &f->outLine);
  if (!out) return -1;
  SIF_ES_Filter_MarkData(f->inLine);
  ES_RunLine_Copy(f->inLine, out, c);
  for (int32_t i = 0; i < out->count; ++i) {
    ES_Run& r = out->runs[i];
    if (r.flags & ES_RUN_DATA) {
      uint8_t* p = out->data + size_t(c) * size_t(r.start);
      // A run's end is inclusive: pixels 0 to 15 with four components are 64 bytes.
      const size_t n = size_t(c) * size_t(r.end - r.start + 1);
      for (size_t k = 0; k < n; ++k) p[k] = f->table[p[k]];
      // The run must point at the scaled samples in the outgoing line.
      r.value.pixels = p;
    } else {
      // Only the band's components are scaled; the colour bytes after them stay as copied.
      for (int32_t k = 0; k < c; ++k) r.value.color[k] = f->table[r.value.color[k]];
    }
  }
  return Next(f)->ops.PutRunLine(Next(f), out);
}

int32_t TrcPutLine(ES_Encoder2* s, ES_RunLine* line) {
  return SIF_ES_Filter_TakeLine(AsTrc(s), line, [](SIF_ES_TRCStage* f, ES_RunLine*) { return ProcessTrcLine(f); });
}

// A band that is short of lines fails here, and the next stage is then not told of its end.
int32_t TrcEndBand(ES_Encoder2* s) {
  SIF_ES_TRCStage* f = AsTrc(s);
  if (f->linesReceived != f->lineCount) return -1;
  return Next(f)->ops.End(Next(f));
}

int32_t TrcStartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_TRCStage* f = AsTrc(s);
  if (!SIF_ES_Filter_BandComponents(&f->head, width, plane)) return -1;
  SIF_ES_Filter_SetBand(f, width, lineCount, plane, TrcPutLine, TrcEndBand);
  // The table is rebuilt at each band start from the set-up value, and must be ready before the
  // first line comes.
  MakeTable(f->table, f->head.value);
  return Next(f)->ops.Start(Next(f), width, lineCount, plane);
}

}  // namespace

ES_Encoder2* SIF_ES_TRC_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                               int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                               ES_Heap* allocator) {
  return reinterpret_cast<ES_Encoder2*>(SIF_ES_Filter_New<SIF_ES_TRCStage>(
      kTrcCode, kTrcSource, __LINE__, false, value, inputKind, depthA, planeA, depthB, planeB, next, pool, allocator));
}

void SIF_ES_TRC_InstallOps(ES_Encoder2* stage, const ES_SinkConfig*) {
  SIF_ES_TRCStage* f = AsTrc(stage);
  // The common destroy function is enough, since the table lies inside the stage and the filter
  // allocates no storage of its own.
  SIF_ES_Filter_InstallOps(&f->head, TrcStartBand, TrcEndBand, TrcPutLine, ES_FilterStage_Destroy);
}
