#pragma once
// IF_OEM_DrvEscape's body: the escape table, QUERYESCSUPPORT and the
// dispatch to the handlers.
#include "module/context/devdata.h"
#include "velwin/winddi.h"

// The escape's signed result as the DDI returns it.
ULONG DispatchDrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

// An escape other than QUERYESCSUPPORT on a device context that passed
// the guard: the handler's result, 0 for a code the module does not take.
int RunEscape(DEVDATA* devdata, ULONG escape, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out);

// The table's name of an escape code (low 16 bits), null for a code the
// module does not take.
const char* EscapeName(uint16_t code);
