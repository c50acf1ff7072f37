#pragma once
// The bit-block calls: CopyBits, StretchBlt, BitBlt and StretchBltROP meet
// in PerformBitBlt, which sorts each call by its raster operation into a
// black or white fill, a brush fill, an image, nothing, or a call given
// back to the engine. TransparentBlt and AlphaBlend become three masked
// passes, or go to the engine, as the job's transparency setting says.
#include <cstdint>

#include "module/context/devdata.h"
#include "velwin/winddi.h"

// Call kinds: only StretchBlt and StretchBltROP change behaviour (their
// engine fallback is EngStretchBltROP).
inline constexpr int kBltCopyBits = 0;
inline constexpr int kBltStretchBlt = 1;
inline constexpr int kBltBitBlt = 2;
inline constexpr int kBltStretchBltRop = 3;
inline constexpr int kBltMaskPass = 4;

// What PerformBitBlt makes of a ROP4 (and whether a mask and brush came).
enum class BltCase { kEngine, kSolidFill, kNothing, kBrushFill, kNothingDrawn, kImage };
BltCase ClassifyBitBlt(uint32_t rop4, bool hasMask, bool hasBrush);

BOOL PerformBitBlt(SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                   RECTL* destRect, RECTL* sourceRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                   POINTL* brushOrigin, uint32_t rop4, int kind, COLORADJUSTMENT* adjustment, ULONG halftoneMode);

BOOL PerformTransparentBlt(SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* destRect,
                           RECTL* sourceRect, ULONG transparentColour, ULONG reserved);
BOOL PerformAlphaBlend(SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* destRect,
                       RECTL* sourceRect, BLENDOBJ* blend);
