// Shared entries of stage tables: forwarders, refusals and the tables that
// refuse everything.
#include "es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "es_stage_forward.h"

namespace {

// Supplies ready-made entries for the function tables through which stages call each other. A
// forwarder looks up the next stage behind the filter's table and calls the same slot there,
// returning its answer unchanged; a refusal answers -1 or null without looking at its arguments.
// The two fill functions build complete tables of refusals, which gives every slot a callable
// entry.
int32_t NoSelect(ES_Stage*, int32_t) { return -1; }
int32_t NoStage(ES_Stage*) { return -1; }
int32_t NoStart(ES_Stage*, int32_t, int32_t, const ES_PlaneFormat*) { return -1; }
ES_RunLine* NoGetLine(ES_Stage*) { return nullptr; }
ES_BandBuffer* NoGetBand(ES_Stage*) { return nullptr; }

// Serves both StartJob and EndJob, whose slots take the same arguments.
int32_t NoJob(ES_Formatter*, intptr_t, intptr_t, intptr_t) { return -1; }
int32_t NoFormatterSelect(ES_Formatter*, int32_t, intptr_t) { return -1; }
int32_t NoFormatterRelease(ES_Formatter*, int32_t) { return -1; }
int32_t NoFormatterStart(ES_Formatter*, void*, int32_t, int32_t, int32_t, const ES_PlaneFormat*, ES_FilePair,
                         ES_FilePair, const ES_PageGeometry*) {
  return -1;
}
int32_t NoFormatter(ES_Formatter*) { return -1; }
ES_RunLine* NoFormatterLine(ES_Formatter*) { return nullptr; }
int32_t NoFormatterPut(ES_Formatter*, ES_RunLine*) { return -1; }

// The next stage of a filter of either generation: right behind the table.
static_assert(offsetof(ES_FilterHead, downstream) == offsetof(ES_Filter2Head, next));
// The cast holds only for records that begin with a filter head. The last stage of a chain has no
// such pointer and must not use the forwarders.
ES_Stage* Next(ES_Stage* filter) { return reinterpret_cast<ES_FilterHead*>(filter)->downstream; }
ES_Encoder2* Next(ES_Encoder2* filter) { return reinterpret_cast<ES_Filter2Head*>(filter)->next; }

}  // namespace

// The next stage is passed as the callee's own object, since its function expects its own record
// and not the filter's. The pointer is not tested, so the chain must be linked before the first
// call.
int32_t ES_Stage_ForwardSelect(ES_Stage* f, int32_t set) { return Next(f)->ops.SelectPlaneSet(Next(f), set); }
int32_t ES_Stage_ForwardSelect(ES_Encoder2* f, int32_t set) { return Next(f)->ops.SelectVariant(Next(f), set); }
int32_t ES_Stage_ForwardRelease(ES_Stage* f) { return Next(f)->ops.ReleasePlaneSet(Next(f)); }
// The second generation's counterpart of releasing a plane set is its Reset slot.
int32_t ES_Stage_ForwardRelease(ES_Encoder2* f) { return Next(f)->ops.Reset(Next(f)); }
int32_t ES_Stage_ForwardStart(ES_Stage* f, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  return Next(f)->ops.StartPage(Next(f), width, height, format);
}
int32_t ES_Stage_ForwardStart(ES_Encoder2* f, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  return Next(f)->ops.Start(Next(f), width, height, format);
}
int32_t ES_Stage_ForwardEnd(ES_Stage* f) { return Next(f)->ops.EndPage(Next(f)); }
int32_t ES_Stage_ForwardEnd(ES_Encoder2* f) { return Next(f)->ops.End(Next(f)); }
// The line comes back exactly as the next stage gave it, null included, so the caller must test
// it.
ES_RunLine* ES_Stage_ForwardGetLine(ES_Stage* f) { return Next(f)->ops.GetLine(Next(f)); }
ES_RunLine* ES_Stage_ForwardGetLine(ES_Encoder2* f) { return Next(f)->ops.GetLine(Next(f)); }
ES_BandBuffer* ES_Stage_ForwardGetBand(ES_Stage* f) { return Next(f)->ops.GetBand(Next(f)); }
// Unlike the first generation, this slot answers with a number and not with a buffer.
int32_t ES_Stage_ForwardGetBand(ES_Encoder2* f) { return Next(f)->ops.GetBand(Next(f)); }

// The line is neither read, kept nor released; it stays the caller's concern.
int32_t ES_Stage_RefusePutLine(ES_Stage*, ES_RunLine*) { return -1; }
int32_t ES_Stage_RefusePutLine(ES_Encoder2*, ES_RunLine*) { return -1; }
int32_t ES_Stage_RefusePutBand(ES_Stage*, ES_BandBuffer*) { return -1; }
int32_t ES_Stage_RefusePutBand(ES_Encoder2*, ES_BandBuffer*) { return -1; }

// Overwrites the whole table, so a stage must call this before it puts in its own entries. The
// Destroy set here frees nothing and answers -1, so a stage that owns memory needs its own.
void ES_Stage_FillUnsupported(ES_StageOps* ops) {
  *ops = ES_StageOps{
      .SelectPlaneSet = NoSelect,
      .ReleasePlaneSet = NoStage,
      .StartPage = NoStart,
      .EndPage = NoStage,
      .GetLine = NoGetLine,
      .GetBand = NoGetBand,
      .PutLine = static_cast<int32_t (*)(ES_Stage*, ES_RunLine*)>(ES_Stage_RefusePutLine),
      .PutBand = static_cast<int32_t (*)(ES_Stage*, ES_BandBuffer*)>(ES_Stage_RefusePutBand),
      .Destroy = NoStage,
  };
}

// As for stages, the whole table is replaced, Destroy included: a formatter's own entries go in
// afterwards.
void ES_Formatter_FillUnsupported(ES_FormatterOps* ops) {
  *ops = ES_FormatterOps{
      .StartJob = NoJob,
      .EndJob = NoJob,
      .SelectPlaneSet = NoFormatterSelect,
      .ReleasePlaneSet = NoFormatterRelease,
      .StartPage = NoFormatterStart,
      .EndPage = NoFormatter,
      .GetLine = NoFormatterLine,
      .PutLine = NoFormatterPut,
      .Destroy = NoFormatter,
  };
}
