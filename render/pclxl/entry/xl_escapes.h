#pragma once
// DrvEscape of the PCL XL module: the core's dispatcher, with this
// module's answers for GETTECHNOLOGY, PASSTHROUGH, the stamp mode and the
// direct image; the private functions answer by this module's table.
#include "pclxl/context/xl_devdata.h"
#include "velwin/winddi.h"

ULONG DispatchEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

// The bodies, after the guard. Results: 1 done, 0 not handled, -1 failed.
int HandleTechnologyEscape(XlDevData* dev, ULONG outSize, BYTE* out);
int HandlePassThroughEscape(XlDevData* dev, ULONG inSize, const BYTE* in);
int HandleStampModeEscape(XlDevData* dev, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out);
// The origin of what the plug-in draws next (its stamp or header) moved by
// {x, y} device dots (two 32-bit values): the page's placement on the whole
// sheet with its printable corner moved; the clip becomes the page (or a
// booklet's half sheet for a stamp over half sheets).
int HandlePaperOffsetEscape(XlDevData* dev, ULONG inSize, const BYTE* in);
