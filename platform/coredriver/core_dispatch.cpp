// The core's document and escape entry points: the plug-in's hook when its
// table has one, else what the core answers itself. The core writes no
// commands of its own around a document, so an unhooked document call
// succeeds with nothing done, and the core supports no escape itself.
#include "coredriver/rendering/unidrv_core.h"
#include "velwin/last_error.h"

namespace velwin::coredriver {

BOOL CoreStartDoc(CorePdev& pdev, LPWSTR docName, DWORD jobId) {
  auto hook = ddi::HookedFunctionAs<PFN_DrvStartDoc>(pdev.pso, INDEX_DrvStartDoc);
  return hook ? hook(pdev.pso, docName, jobId) : TRUE;
}

BOOL CoreStartPage(CorePdev& pdev) {
  auto hook = ddi::HookedFunctionAs<PFN_DrvStartPage>(pdev.pso, INDEX_DrvStartPage);
  return hook ? hook(pdev.pso) : TRUE;
}

BOOL CoreSendPage(CorePdev& pdev) {
  auto hook = ddi::HookedFunctionAs<PFN_DrvSendPage>(pdev.pso, INDEX_DrvSendPage);
  return hook ? hook(pdev.pso) : TRUE;
}

BOOL CoreEndDoc(CorePdev& pdev, FLONG flags) {
  auto hook = ddi::HookedFunctionAs<PFN_DrvEndDoc>(pdev.pso, INDEX_DrvEndDoc);
  return hook ? hook(pdev.pso, flags) : TRUE;
}

ULONG CoreEscape(CorePdev& pdev, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  auto hook = ddi::HookedFunctionAs<PFN_DrvEscape>(pdev.pso, INDEX_DrvEscape);
  return hook ? hook(pdev.pso, escape, inSize, in, outSize, out) : 0;
}

}  // namespace velwin::coredriver
