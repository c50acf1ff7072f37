// The drawing bodies the module has. Each drawing folder adds its slot
// here with a designated initializer and its header.
#include "pclxl/entry/drawing_hooks.h"

#include "module/drawing/paths/brush.h"
#include "pclxl/drawing/xl_drawing_entries.h"
#include "pclxl/text/runs/text_out.h"

const RenderDrawingBodies kXlDrawingHooks{
    .copyBits = XlCopyBits,
    .stretchBlt = XlStretchBlt,
    .bitBlt = XlBitBlt,
    .stretchBltRop = XlStretchBltRop,
    .paintPath = XlPaintPath,
    .alphaBlend = XlAlphaBlend,
    .transparentBlt = XlTransparentBlt,
    // The body checks the surface itself.
    .textOut = [](DEVDATA*, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                  RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix) {
      return TextOutPclXl(surface, string, font, clip, extra, opaqueRect, foreground, opaque, brushOrigin, mix);
    },
    .realizeBrush = PerformRealizeBrush,
};
