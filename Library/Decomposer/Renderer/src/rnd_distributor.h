#pragma once
// The distributor calls of a render pass: the edge sink's own
// (ES_Distributor_*) unless a test put recording ones in their place.
#include "EdgeSink/es_types.h"

struct RND_DistributorCalls {
  int32_t (*beginPass)(ES_Distributor* distributor, int32_t mode, void* workArea, int32_t workSize, int32_t width,
                       int32_t height, const ES_PlaneFormat* format, ES_FilePair input, ES_FilePair output,
                       const ES_PageGeometry* geometry);
  ES_RunLine* (*getLine)(ES_Distributor* distributor);
  int32_t (*putLine)(ES_Distributor* distributor);
  int32_t (*endPass)(ES_Distributor* distributor);
};

const RND_DistributorCalls& RND_Distributor();
// Null restores the edge sink's calls.
void RND_SetDistributorCalls(const RND_DistributorCalls* calls);
