// The drawing bodies the module has. Each drawing folder adds its slot
// here with a designated initializer and its header.
#include "entry/drawing_hooks.h"

const XlDrawingHooks kXlDrawingHooks{
    .copyBits = nullptr,
    .stretchBlt = nullptr,
    .bitBlt = nullptr,
    .stretchBltRop = nullptr,
    .paintPath = nullptr,
    .alphaBlend = nullptr,
    .transparentBlt = nullptr,
    .textOut = nullptr,
    .realizeBrush = nullptr,
};
