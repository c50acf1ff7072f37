#pragma once
// The drawing bodies of the PCL XL module, one slot per hooked DDI call.
// The exports check their arguments as the core's do and then call the
// slot; an empty slot refuses the call (ERROR_NOT_SUPPORTED, FALSE), so a
// drawing that this module cannot make yet fails instead of vanishing.
// A drawing body adds itself in drawing_hooks.cpp, one line per slot.
#include "velwin/winddi.h"

struct XlDrawingHooks {
  BOOL (*copyBits)(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, POINTL* srcPoint);
  BOOL (*stretchBlt)(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                     COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                     POINTL* maskPoint, ULONG mode);
  BOOL (*bitBlt)(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                 POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
  BOOL (*stretchBltRop)(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                        COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                        POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, DWORD rop4);
  // kind: 1 stroke, 2 fill, 3 stroke and fill (the PaintPath kinds).
  BOOL (*paintPath)(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* strokeBrush,
                    LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG options, int kind);
  BOOL (*alphaBlend)(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, RECTL* srcRect,
                     BLENDOBJ* blend);
  BOOL (*transparentBlt)(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                         RECTL* srcRect, ULONG transparent, ULONG reserved);
  BOOL (*textOut)(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaqueRect,
                  BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix);
  BOOL (*realizeBrush)(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* translation,
                       ULONG hatch);
};

inline constexpr int kXlPaintStroke = 1;
inline constexpr int kXlPaintFill = 2;
inline constexpr int kXlPaintStrokeAndFill = 3;

extern const XlDrawingHooks kXlDrawingHooks;
