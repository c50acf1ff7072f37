#pragma once
// What the device context answers the core driver at enable time: the
// device capabilities (GDIINFO) and the device information (DEVINFO), and
// the printable and paper sizes both derive from.
#include <cstdint>

#include "module/context/devdata.h"
#include "velwin/winddi.h"

// Paper and printable area in 0.1 mm, with the printable area's offset.
struct PageGeometry {
  int32_t printableWidth, printableHeight;
  int32_t paperWidth, paperHeight;
  int32_t offsetX, offsetY;
};

// The geometry as the core driver sees it: the document form, edge to edge
// and the user's margins applied. False when it cannot be computed.
bool ComputePageGeometry(DEVDATA* devdata, bool marginInfoRead, PageGeometry* geometry);

// A length in 0.1 mm as pixels at dpi, rounded half up.
int32_t TenthMmToPixels(int64_t tenths, int32_t dpi);

// The halftone pattern size the engine uses at a resolution.
ULONG HalftonePatternSize(int32_t dpi);

// The scale in percent: setting 11 when the DEVMODE marks it, else 100;
// never 0.
int32_t GetScalePercent(DEVDATA* devdata);

// Fill the caller's buffers with min(size, structure) bytes; false when the
// geometry or the palette cannot be made.
bool FillGdiInfo(DEVDATA* devdata, bool marginInfoRead, ULONG size, GDIINFO* gdiInfo);
bool FillDevInfo(DEVDATA* devdata, ULONG size, DEVINFO* devInfo);
