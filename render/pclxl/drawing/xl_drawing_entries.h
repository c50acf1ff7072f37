/*
 * Each entry takes the surface to draw on first and answers FALSE when no page can be opened on it
 * or its body fails. Paths first flush the queue of held-back images; the copy, stretch and ROP
 * calls meet in one shared blit body, while alpha and transparent blits have their own.
 */
#pragma once
// The drawing entry bodies behind the module's DDI exports: each finds its
// device context, opens the page and hands the call to its body.
#include "velwin/winddi.h"

// The kind chooses stroke, fill or both, so one entry serves all three DDI path calls.
BOOL XlPaintPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* strokeBrush,
                 LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG options, int kind);
BOOL XlCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, POINTL* srcPoint);
BOOL XlStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                  COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                  POINTL* maskPoint, ULONG mode);
// Source and target have the same size here; scaling needs one of the stretch entries.
BOOL XlBitBlt(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
              POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
BOOL XlStretchBltRop(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                     COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                     POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, DWORD rop4);
BOOL XlAlphaBlend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, RECTL* srcRect,
                  BLENDOBJ* blend);
BOOL XlTransparentBlt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, RECTL* srcRect,
                      ULONG transparent, ULONG reserved);
