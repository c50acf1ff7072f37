#pragma once
// The device prints only its image area: the sheet's printable area, from
// the pixel its corner lies in to the pixel its far edge lies in. Ink
// drawn past it (an application's drawing beyond the page, a page turned or
// moved on the sheet) is clipped to it as the RQTM module's device clips.
#include <array>
#include <cstdint>

#include "pclxl/context/xl_devdata.h"

// The image area in the coordinates of page matrix `matrix` (m11, m12,
// m21, m22, dx, dy; the one last sent when null): left, top, right,
// bottom in whole units, rounded outward. False when the layout gives no
// sheet or the matrix cannot be inverted.
bool PrintableAreaInPage(const XlDevData* dev, const float* matrix, std::array<int32_t, 4>* rect);

// Narrows the printer's clip to the image area, leaving the cached clip
// state as it was. 0, or -1 when the operator cannot be written; nothing is
// written when there is no area to clip to.
int XlClipToPrintableArea(XlDevData* dev, const float* matrix = nullptr);
