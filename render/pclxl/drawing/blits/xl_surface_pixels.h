#pragma once
// Raw pixels of engine surfaces of 1 to 32 bits a pixel (24-bit pixels as
// three bytes, low byte first).
#include "velwin/winddi.h"

ULONG ReadSurfacePixel(const SURFOBJ* surface, LONG x, LONG y);
void WriteSurfacePixel(SURFOBJ* surface, LONG x, LONG y, ULONG value);
