// The tone-curve filter: each line is copied into a line of the next stage
// and every sample scaled by the set-up's percentage, rounded half up. The
// percentage is held to 0 .. 100, so that a scaled sample stays a byte.
#include "sif_es_filter_trc.h"

#include <algorithm>

#include "es_internal.h"
#include "sif_es_filter_lines.h"

namespace {

// Scales samples through a 256-entry table that is built once a band. Start checks the band, picks
// the line operation by input kind and fills the table; each line is then mapped into one pulled
// from the next stage and handed on, and the input line goes back to the pool. End passes on only
// when the announced number of lines has come. Data runs are scaled byte by byte, fill runs
// through their colour alone.
constexpr const char* kSource = ".\\src\\SIF_ES_FilterTRC";
constexpr int32_t kCode = 0x3003;

struct SIF_ES_TRCStage {
  // Has to stay the first member: Self and the shared stage helpers cast between ES_Encoder2 and
  // this struct.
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

SIF_ES_TRCStage* Self(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_TRCStage*>(s); }
ES_Encoder2* Next(SIF_ES_TRCStage* f) { return f->head.next; }

// s x p / 100 in single precision, then + 0.5 in double, truncated.
void MakeTable(uint8_t table[256], int32_t percentage) {
  // A percentage of 150 acts as 100 and leaves the samples as they are. At 50 the sample 101 gives
  // 50.5, and with 0.5 added 51.
  const float factor = float(std::clamp(percentage, 0, 100)) / 100.0f;
  for (int32_t s = 0; s < 256; ++s) {
    const float p = float(s) * factor;
    table[s] = uint8_t(int32_t(double(p) + 0.5));
  }
}

int32_t ProcessLine(SIF_ES_TRCStage* f) {
  const int32_t c = SIF_ES_Filter_Components(&f->head);
  // Checked before a line is pulled, so an input line whose runs do not fit takes nothing from the
  // next stage.
  if (!SIF_ES_Filter_RunsFit(f->inLine, f->width)) return -1;
  ES_RunLine* out = ES_Stage_PullLine(reinterpret_cast<ES_Encoder2*>(f));
  f->outLine = out;
  if (!out || !out->data || !out->runs) return -1;
  SIF_ES_Filter_MarkData(f->inLine);
  ES_RunLine_Copy(f->inLine, out, c);
  for (int32_t i = 0; i < out->count; ++i) {
    ES_Run& r = out->runs[i];
    if (r.flags & ES_RUN_DATA) {
      // Pixels lie at their column's offset in the line: with 4 components a run over columns 10
      // .. 12 starts at byte 40 and has 12 bytes.
      uint8_t* p = out->data + size_t(c) * size_t(r.start);
      const size_t n = size_t(c) * size_t(r.end - r.start + 1);
      for (size_t k = 0; k < n; ++k) p[k] = f->table[p[k]];
      // The run has to name the scaled bytes in out's own buffer, because the input line is given
      // back once this method returns.
      r.value.pixels = p;
    } else {
      for (int32_t k = 0; k < c; ++k) r.value.color[k] = f->table[r.value.color[k]];
    }
  }
  return Next(f)->ops.PutRunLine(Next(f), out);
}

int32_t PutLine(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_TRCStage* f = Self(s);
  f->inLine = line;
  const int32_t answer = ProcessLine(f);
  // The input line is given back and counted even when processing failed, so the caller must not
  // use it after this call.
  SIF_ES_Filter_GiveBack(f->head.pool, line);
  f->inLine = nullptr;
  ++f->linesReceived;
  return answer;
}

int32_t EndBand(ES_Encoder2* s) {
  SIF_ES_TRCStage* f = Self(s);
  // With too few or too many lines the band fails here and the next stage's End is not called.
  if (f->linesReceived != f->lineCount) return -1;
  return Next(f)->ops.End(Next(f));
}

int32_t StartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_TRCStage* f = Self(s);
  if (!f->head.plane || !plane) return -1;
  const int32_t c = SIF_ES_Filter_Components(&f->head);
  if (!c || !SIF_ES_Filter_BandFits(f->head.pool, width, c)) return -1;
  f->head.ops.PutRunLine = f->head.inputKind == ES_INPUT_RUNLINES ? PutLine : SIF_ES_Filter_Refuse;
  f->head.ops.PutBuffer = ES_Stage_RefuseEighthOp;
  f->head.ops.End = EndBand;
  f->bandPlane = *plane;
  f->width = width;
  f->lineCount = lineCount;
  f->linesReceived = 0;
  MakeTable(f->table, f->head.value);
  return Next(f)->ops.Start(Next(f), width, lineCount, plane);
}

}  // namespace

ES_Encoder2* SIF_ES_TRC_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                               int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                               ES_Heap* allocator) {
  auto* f = ES_New<SIF_ES_TRCStage>(allocator);
  if (!f) return nullptr;
  // The descriptor of the code, as the edge sink knows it.
  const ES_Descriptor* descriptor = ES_EdgeSink2Mgr_GetFilterDescriptor(kCode);
  if (!descriptor || !ES_FilterStage_Init(&f->head, *descriptor, value, inputKind, depthA, planeA, depthB,
                                                  planeB, next, pool, allocator)) {
    SIF_ES_Filter_Report(allocator, kSource, __LINE__);
    SIF_Memory_Free(allocator, f);
    return nullptr;
  }
  return reinterpret_cast<ES_Encoder2*>(f);
}

void SIF_ES_TRC_InstallOps(ES_Encoder2* stage, const ES_SinkConfig*) {
  SIF_ES_TRCStage* f = Self(stage);
  f->head.ops = ES_Encoder2Ops{ES_FilterStage_StartPage,
                               ES_FilterStage_EndPage,
                               StartBand,
                               EndBand,
                               ES_Stage_PullLine,
                               ES_Stage_ForwardSixthOp,
                               f->head.inputKind == ES_INPUT_RUNLINES ? PutLine : SIF_ES_Filter_Refuse,
                               ES_Stage_RefuseEighthOp,
                               ES_FilterStage_Destroy};
}
