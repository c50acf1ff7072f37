// The drawing bodies the module has. Each drawing folder adds its slot
// here with a designated initializer and its header.
#include "pclxl/entry/drawing_hooks.h"

#include "module/drawing/brush.h"
#include "pclxl/drawing/xl_drawing_entries.h"
#include "pclxl/text/text_out.h"

const XlDrawingHooks kXlDrawingHooks{
    .copyBits = XlCopyBits,
    .stretchBlt = XlStretchBlt,
    .bitBlt = XlBitBlt,
    .stretchBltRop = XlStretchBltRop,
    .paintPath = XlPaintPath,
    .alphaBlend = XlAlphaBlend,
    .transparentBlt = XlTransparentBlt,
    .textOut = TextOutPclXl,
    .realizeBrush = PerformRealizeBrush,
};
