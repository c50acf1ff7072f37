// Shared entries of stage tables.
#include "es_internal.h"

namespace {

int32_t NoSelect(ES_Stage*, int32_t) { return -1; }
int32_t NoStage(ES_Stage*) { return -1; }
int32_t NoStart(ES_Stage*, int32_t, int32_t, const ES_PlaneFormat*) { return -1; }
ES_RunLine* NoGetLine(ES_Stage*) { return nullptr; }
ES_BandBuffer* NoGetBand(ES_Stage*) { return nullptr; }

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

}  // namespace

ES_RunLine* ES_Stage_PullLine(ES_Stage* filter) {
  ES_Stage* down = reinterpret_cast<ES_FilterHead*>(filter)->downstream;
  return down->ops.GetLine(down);
}

ES_BandBuffer* ES_Stage_PullBand(ES_Stage* filter) {
  ES_Stage* down = reinterpret_cast<ES_FilterHead*>(filter)->downstream;
  return down->ops.GetBand(down);
}

int32_t ES_Stage_NoPutLine(ES_Stage*, ES_RunLine*) { return -1; }
int32_t ES_Stage_NoPutBand(ES_Stage*, ES_BandBuffer*) { return -1; }

void ES_Stage_FillUnsupported(ES_StageOps* ops) {
  *ops = ES_StageOps{NoSelect,  NoStage,           NoStart,           NoStage, NoGetLine,
                     NoGetBand, ES_Stage_NoPutLine, ES_Stage_NoPutBand, NoStage};
}

void ES_Formatter_FillUnsupported(ES_FormatterOps* ops) {
  *ops = ES_FormatterOps{NoJob,       NoJob,          NoFormatterSelect, NoFormatterRelease, NoFormatterStart,
                         NoFormatter, NoFormatterLine, NoFormatterPut,   NoFormatter};
}
