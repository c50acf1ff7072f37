#include "gfx_stages.h"

#include "es_edge_sink2_mgr.h"

namespace velgfx {

namespace {
// The edge-sink set is the library's own; the imager job is not built yet.
GfxStages g_stages{ES_EdgeSink2Mgr_Stage(), {}};
}

const GfxStages& Stages() { return g_stages; }
void SetStages(const GfxStages& stages) { g_stages = stages; }

}  // namespace velgfx
