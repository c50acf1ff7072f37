#pragma once
// The 21 hooks the plug-in gives the core: each finds the render module of
// its device context and passes the call on; the document hooks also keep
// the plug-in's document state.
#include <span>

#include "velwin/winddi.h"

namespace Qvpf {

std::span<const DRVFN> HookTable();

}  // namespace Qvpf
