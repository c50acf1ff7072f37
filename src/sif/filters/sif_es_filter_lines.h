#pragma once
// What the halftone, digital, tone-curve, edge enhancement and trapping
// filters share beyond the filter head: the check of a run line's runs
// against the band, giving lines back, and the failure report.
#include <cstdint>

#include "es_types.h"
#include "es_stage_forward.h"
#include "sif_es_filter_stage.h"

// The refusal of the run-line slot, as a value of the second generation's
// slot type (the name is overloaded for both stage tables).
inline constexpr int32_t (*SIF_ES_Filter_Refuse)(ES_Encoder2*, ES_RunLine*) = ES_Stage_RefusePutLine;

// True when the line has at most `width` runs and every run lies within
// 0 .. width - 1 with its start not past its end. Lines that fail it are
// refused: their runs would address pixels outside the band.
bool SIF_ES_Filter_RunsFit(const ES_RunLine* line, int32_t width);

// True when the pool's lines hold a band of `width` pixels of
// `components` bytes (a band wider than the pool's lines is refused).
bool SIF_ES_Filter_BandFits(const ES_LinePool* pool, int32_t width, int32_t components);

// Sets the line's copy-run flag from its runs (0 no copy run, 1 only copy
// runs, 2 both), so that copying it takes the pixels of every copy run.
void SIF_ES_Filter_MarkData(ES_RunLine* line);

// Empties the line and puts it back on the pool.
void SIF_ES_Filter_GiveBack(ES_LinePool* pool, ES_RunLine* line);

// Bytes a pixel of the page's plane set (1 to 4), or 0 when no page is
// open or the plane record holds another value.
int32_t SIF_ES_Filter_Components(const ES_FilterStage* stage);

// Little-endian values of a resource block.
inline uint32_t SIF_ES_Filter_LE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t SIF_ES_Filter_LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// "Fatal Error at %s, %d\n" with the filter's source name.
void SIF_ES_Filter_Report(ES_Heap* heap, const char* source, int line);
