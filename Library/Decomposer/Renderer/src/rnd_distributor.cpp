#include "rnd_distributor.h"

// Weak references: the renderer links whether or not the edge sink's
// distributor is in the library; without it a pass fails.
[[gnu::weak]] int32_t ES_Distributor_BeginPass(ES_Distributor* distributor, int32_t mode, void* workArea,
                                               int32_t workSize, int32_t width, int32_t height,
                                               const ES_PlaneFormat* format, ES_FilePair input, ES_FilePair output,
                                               const ES_PageGeometry* geometry);
[[gnu::weak]] ES_RunLine* ES_Distributor_GetLine(ES_Distributor* distributor);
[[gnu::weak]] int32_t ES_Distributor_PutLine(ES_Distributor* distributor);
[[gnu::weak]] int32_t ES_Distributor_EndPass(ES_Distributor* distributor);

namespace {

RND_DistributorCalls EdgeSinkCalls() {
  return {ES_Distributor_BeginPass, ES_Distributor_GetLine, ES_Distributor_PutLine, ES_Distributor_EndPass};
}

RND_DistributorCalls& Current() {
  static RND_DistributorCalls calls = EdgeSinkCalls();
  return calls;
}

}  // namespace

const RND_DistributorCalls& RND_Distributor() { return Current(); }

void RND_SetDistributorCalls(const RND_DistributorCalls* calls) { Current() = calls ? *calls : EdgeSinkCalls(); }
