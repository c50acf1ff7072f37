#pragma once
// The JBIG device sink (formatter type 0x6201): drives fax, edge
// enhancement, digital filter, tone curve and halftone into the JBIG
// encoder stage and frames each page as the device command stream.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

struct SIF_StreamSet;
struct SIF_OutputWriter;
struct SIF_DeviceContext;

inline constexpr int32_t SIF_ES_SINK_JBIG = 0x6201;

// The resolutions are not read. setA: the stream set the encoder writes;
// setB: the set that reads the same files. The sink keeps a copy of the
// configuration with its filter list rewritten in chain order. Null on a
// refused configuration or a failed part.
ES_Formatter2* SIF_ES_EdgeSink2TQX_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                          int32_t resolutionY, SIF_StreamSet* setA, SIF_StreamSet* setB,
                                          SIF_OutputWriter* output, const uint8_t* table16, const uint8_t* table256,
                                          ES_Heap* allocator, SIF_DeviceContext* device);
void SIF_ES_EdgeSink2TQX_InstallOps(ES_Formatter2* sink);
// The sink's needs beyond its chain's: with a fax filter in the set-up the
// fax filter writes a fax line into each pool line, so the lines are made
// wide enough for the widest fax line at the device's larger resolution.
// 1 when the trailing pixels were raised, else 0.
int32_t SIF_ES_EdgeSink2TQX_AddNeeds(const ES_SinkConfig* config, ES_Descriptor* sum);
// Rewrites the filter list as fax, edge enhancement, digital filter, tone
// curve, halftone (those listed; the value of each code's last pair), drops
// every other code and gives each position its input kind. False when the
// screen check fails: a 1-bit plane set needs a halftone, 8-bit ones none.
bool SIF_ES_EdgeSink2TQX_OrderFilters(ES_SinkConfig* config, int32_t inputKinds[ES_FILTER_SLOTS]);
