#pragma once
// The masks of TransparentBlt and AlphaBlend: a 1-bit opaque mask of the
// source (1 opaque, 0 transparent) and the three passes that draw the
// source through it.
#include <cstdint>
#include <memory>
#include <vector>

#include "velwin/winddi.h"

// A 1-bit top-down surface of the source's size, every bit set.
struct OpaqueMask {
  SURFOBJ surface{};
  std::vector<uint8_t> bits;
};
std::unique_ptr<OpaqueMask> CreateOpaqueMaskSurface(const SURFOBJ* source);

// Mask bit 0 reads black (transparent), 1 white (opaque).
struct MaskTranslation {
  XLATEOBJ object{};
  ULONG table[2] = {0x000000, 0xFFFFFF};
};
std::unique_ptr<MaskTranslation> CreateMaskTranslation();

// Clear the mask bits of pixels whose raw value is the transparent colour,
// or whose alpha byte is below 0x80.
void MarkTransparentColourPixels(const SURFOBJ* source, ULONG transparentColour, OpaqueMask* mask);
void MarkAlphaTransparentPixels(const SURFOBJ* source, OpaqueMask* mask);

// Source XOR destination, destination AND NOT mask, source XOR
// destination: opaque pixels end as the source, transparent ones as they
// were. All three passes run; TRUE only when all succeeded.
BOOL BlitThroughTransparencyMask(SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                                 XLATEOBJ* sourceTranslation, XLATEOBJ* maskTranslation, RECTL* destRect,
                                 RECTL* sourceRect);
