#include "gfx_stages.h"

namespace velgfx {

namespace {
GfxStages g_stages{};
}

const GfxStages& Stages() { return g_stages; }
void SetStages(const GfxStages& stages) { g_stages = stages; }

}  // namespace velgfx
