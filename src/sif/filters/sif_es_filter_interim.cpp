// Interim: the second-generation forwarders, until their owner's version is
// taken into this branch.
#include "es_internal.h"
#include "es_stage2.h"
#include "es_stage_forward.h"

namespace {
ES_Encoder2* Next(ES_Encoder2* filter) { return reinterpret_cast<ES_Filter2Head*>(filter)->next; }
}  // namespace

int32_t ES_Stage_ForwardEndBand(ES_Encoder2* f) { return Next(f)->ops.End(Next(f)); }
ES_RunLine* ES_Stage_PullLine(ES_Encoder2* f) { return Next(f)->ops.GetLine(Next(f)); }
int32_t ES_Stage_ForwardSixthOp(ES_Encoder2* f) { return Next(f)->ops.Slot5(Next(f)); }
int32_t ES_Stage_RefusePutLine(ES_Encoder2*, ES_RunLine*) { return -1; }
int32_t ES_Stage_RefuseEighthOp(ES_Encoder2*, ES_BandBuffer*) { return -1; }
