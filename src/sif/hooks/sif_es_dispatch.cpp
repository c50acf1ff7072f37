// The device type table: one row per type code the device layer serves.
// A row whose create is null names a type that is not created through
// that hook.
#include "sif_es_dispatch.h"

#include <iterator>

#include "sif/sinks/sif_es_edge_sink2_brask.h"
#include "sif/sinks/sif_es_v1_sinks.h"
#include "sif/filters/tone/sif_es_filter_digital.h"
#include "sif/filters/window/sif_es_filter_edge_enhance.h"
#include "sif/filters/tone/sif_es_filter_halftone.h"
#include "sif/filters/window/sif_es_filter_trapping.h"
#include "sif/filters/tone/sif_es_filter_trc.h"
#include "sif/encoders/sif_es_dorvan_encoder.h"
#include "sif/sinks/sif_es_edge_sink2_tqx.h"
#include "sif/filters/sif_es_filter_fax.h"
#include "sif/filters/sif_es_filter_trim.h"
#include "sif/encoders/sif_es_jbig_encoder.h"

namespace {

constexpr ES_Descriptor kFilterRunLines{7, 1, 1, 0, 0, 0, 1, 1};
constexpr ES_Descriptor kFilterHalftone{1, 3, 1, 1, 0, 0, 1, 1};
constexpr ES_Descriptor kFilterNoLines{7, 1, 0, 0, 0, 0, 1, 1};
constexpr ES_Descriptor kV1Halftone{1, 2, 0, 1, 0, 0, 1, 1};
constexpr ES_Descriptor kDeviceEncoder{2, 0, 0, 0, 0, 0, 1, 1};

// ------------------------------------------------------------------ filters
const SIF_ES_FilterType kFilters[] = {
    {0x3001, SIF_ES_Trapping_Create, SIF_ES_Trapping_InstallOps, kFilterRunLines},  // trapping
    {0x3002, SIF_ES_EdgeEnhance_Create, SIF_ES_EdgeEnhance_InstallOps, kFilterRunLines},  // edge enhancement
    {0x3003, SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, kFilterRunLines},  // tone curve
    {0x3004, SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, kFilterRunLines},  // digital filter
    {0x3005, SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, kFilterHalftone},  // halftone
    {0x3006, SIF_ES_Trim_Create, SIF_ES_Trim_InstallOps, kFilterNoLines},   // trim
    {0x3007, SIF_ES_FaxFilter_Create, SIF_ES_FaxFilter_InstallOps, kFilterNoLines},   // fax
};

// First generation: the halftone under its first-generation code.
const SIF_ES_FilterType kV1Filters[] = {
    {0x1000, SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, kV1Halftone},  // halftone
};

// ----------------------------------------------------------------- encoders

// The pass-through encoder is made by the first-generation factory only; a
// second-generation sink whose configuration names it reinstalls its table
// (the two stage tables share one layout, es_stage_forward.h).
void InstallDorvan2(ES_Encoder2* stage, const ES_SinkConfig* config) {
  SIF_ES_DorvanEncoder_InstallOps(reinterpret_cast<ES_Stage*>(stage), config);
}

const SIF_ES_Encoder2Type kEncoders2[] = {
    {0x1000, nullptr, InstallDorvan2, kDeviceEncoder},  // pass-through (installer only)
    {0x2101, SIF_ES_JBIGEncoder_Create, SIF_ES_JBIGEncoder_InstallOps, kDeviceEncoder},  // JBIG stage
};

const SIF_ES_EncoderType kEncoders[] = {
    {0x1000, SIF_ES_DorvanEncoder_Create, SIF_ES_DorvanEncoder_InstallOps, kDeviceEncoder},  // pass-through
};

// -------------------------------------------------------------------- sinks
const SIF_ES_Sink2Type kSinks2[] = {
    // production sink (its chain leaves a fax filter out)
    {0x6200, SIF_ES_EdgeSink2Brask_Create, nullptr, SIF_ES_EdgeSink2Brask_InstallOps, nullptr},
    // JBIG sink (no installer; fax lines wider than the page)
    {0x6201, nullptr, SIF_ES_EdgeSink2TQX_Create, nullptr, SIF_ES_EdgeSink2TQX_AddNeeds},
};

const SIF_ES_SinkType kSinks[] = {
    {8, SIF_ES_EdgeSinkLine_Create, SIF_ES_EdgeSinkLine_InstallOps},  // line-framing sink
    {9, SIF_ES_EdgeSinkBrask_Create, SIF_ES_EdgeSinkBrask_InstallOps},  // first-generation sink
};

template <typename Row, size_t N>
const Row* Find(const Row (&rows)[N], int32_t code) {
  for (const Row& row : rows)
    if (row.code == code) return &row;
  return nullptr;
}

template <typename Row, size_t N>
const Row* FindType(const Row (&rows)[N], int32_t type) {
  for (const Row& row : rows)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

const SIF_ES_FilterType* SIF_ES_FindFilterType(int32_t code) { return Find(kFilters, code); }
const SIF_ES_FilterType* SIF_ES_FindV1FilterType(int32_t code) { return Find(kV1Filters, code); }
const SIF_ES_Encoder2Type* SIF_ES_FindEncoder2Type(int32_t type) { return FindType(kEncoders2, type); }
const SIF_ES_EncoderType* SIF_ES_FindEncoderType(int32_t type) { return FindType(kEncoders, type); }
const SIF_ES_Sink2Type* SIF_ES_FindSink2Type(int32_t code) { return Find(kSinks2, code); }
const SIF_ES_SinkType* SIF_ES_FindSinkType(int32_t code) { return Find(kSinks, code); }
