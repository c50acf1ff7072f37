#pragma once
// Shared operations of filter stages: forwarders that hand a call on to the
// same slot of the next stage, and refusals that answer -1. A filter puts
// them into the slots where it has nothing of its own to do.
//
// Each comes for both stage tables (first generation ES_StageOps, second
// generation ES_Encoder2Ops): the two have the same nine slots and keep
// the next stage right behind them, so one implementation serves both.
// Each is named after its slot:
//   slot          first generation   second generation
//   Select        SelectPlaneSet     SelectVariant
//   Release       ReleasePlaneSet    Reset
//   Start         StartPage          Start (of a band)
//   End           EndPage            End (of a band)
//   GetLine       GetLine            GetLine
//   GetBand       GetBand            GetBand
//   PutLine       PutLine            PutRunLine
//   PutBand       PutBand            PutBuffer
#include <cstdint>

#include "EdgeSink/es_types.h"

struct ES_Encoder2;

int32_t ES_Stage_ForwardSelect(ES_Stage* filter, int32_t set);
int32_t ES_Stage_ForwardSelect(ES_Encoder2* filter, int32_t set);
int32_t ES_Stage_ForwardRelease(ES_Stage* filter);
int32_t ES_Stage_ForwardRelease(ES_Encoder2* filter);
int32_t ES_Stage_ForwardStart(ES_Stage* filter, int32_t width, int32_t height, const ES_PlaneFormat* format);
int32_t ES_Stage_ForwardStart(ES_Encoder2* filter, int32_t width, int32_t height, const ES_PlaneFormat* format);
int32_t ES_Stage_ForwardEnd(ES_Stage* filter);
int32_t ES_Stage_ForwardEnd(ES_Encoder2* filter);
// The free line the next stage hands out (in the end the encoder's line of
// the pool); null when none is free.
ES_RunLine* ES_Stage_ForwardGetLine(ES_Stage* filter);
ES_RunLine* ES_Stage_ForwardGetLine(ES_Encoder2* filter);
ES_BandBuffer* ES_Stage_ForwardGetBand(ES_Stage* filter);
int32_t ES_Stage_ForwardGetBand(ES_Encoder2* filter);

int32_t ES_Stage_RefusePutLine(ES_Stage* stage, ES_RunLine* line);
int32_t ES_Stage_RefusePutLine(ES_Encoder2* stage, ES_RunLine* line);
int32_t ES_Stage_RefusePutBand(ES_Stage* stage, ES_BandBuffer* buffer);
int32_t ES_Stage_RefusePutBand(ES_Encoder2* stage, ES_BandBuffer* buffer);
