#include "gfx_stages.h"

#include "EdgeSink2/es_edge_sink2_mgr.h"
#include "src/img_job.h"

namespace velgfx {

namespace {

// Made on first use, so that a double installed while the library loads is
// never overwritten by a later initialiser.
GfxStages& Current() {
  static GfxStages stages{ES_EdgeSink2Mgr_Stage(), IMG_Job_Stage()};
  return stages;
}

}  // namespace

const GfxStages& Stages() { return Current(); }
void SetStages(const GfxStages& stages) { Current() = stages; }

}  // namespace velgfx
