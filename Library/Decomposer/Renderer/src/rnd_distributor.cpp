/*
 * Holds one table of calls for the whole process, filled with the edge sink's on first use and
 * replaced by copy, so callers need not keep theirs.
 */
#include "Renderer/src/rnd_distributor.h"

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
