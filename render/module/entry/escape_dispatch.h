#pragma once
// IF_OEM_DrvEscape's body: the escape table, QUERYESCSUPPORT and the
// dispatch to the handlers.
#include "velwin/winddi.h"

// The escape's signed result as the DDI returns it.
ULONG DispatchDrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

// The table's name of an escape code (low 16 bits), null for a code the
// module does not take.
const char* EscapeName(uint16_t code);
