#pragma once
// Brushes: DrvRealizeBrush's stored pattern, and a brush turned into the
// library's pen or fill (solid colour, hatch, mask or colour pattern).
#include <cstdint>

#include "velwin/winddi.h"

struct DEVDATA;

// The realised brush the engine keeps for the driver; pattern bytes (rows
// top-down) and the colour table follow at colourTableOffset - pattern bytes
// and colourTableOffset.
struct RealizedBrush {
  uint32_t width;
  uint32_t height;
  uint32_t format;  // 1, 2, 3 (1, 4, 8 bits a pixel) or 5 (24); 0 for hatches
  uint32_t flags;   // the pattern's fjBitmap | BMF_TOPDOWN
  uint32_t colourCount;
  uint32_t colourTableOffset;
  uint32_t hatch;  // iHatch as realised
  uint8_t reserved[12];
};
static_assert(sizeof(RealizedBrush) == 40);

inline constexpr uint8_t kBrushPen = 1;
inline constexpr uint8_t kBrushFill = 2;

// The body of DrvRealizeBrush.
BOOL PerformRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* translation,
                         ULONG hatch);
// Makes `brush` the pen (1) or the fill (2); with `rop4`, also the
// two-operand raster mode of its low byte.
BOOL SelectBrush(DEVDATA* devdata, uint8_t target, const POINTL* origin, BRUSHOBJ* brush, const ROP4* rop4);
