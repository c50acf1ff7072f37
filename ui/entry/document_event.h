#pragma once
// The document events' entry, which IOemUI::DocumentEvent forwards to.
#include "velwin/coredriver.h"
#include "velwin/win_types.h"

// Core codes: 1 PostScript, 3 Unidrv.
int DocumentEventEntry(HANDLE printer, HDC hdc, INT event, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                       IPrintCoreHelper* helper, int coreCode);
