#pragma once
// The bodies behind the IF_OEM_* exports both render modules share: the
// exports (shared_exports.cpp, compiled into each library) check their
// arguments and then call the library's table, kRenderExportBodies, which
// each module fills with designated initializers. An empty slot refuses the
// call with ERROR_NOT_SUPPORTED, so a call a module cannot make yet fails
// instead of vanishing.
#include "velwin/winddi.h"

struct DEVDATA;

// One slot per hooked drawing call.
struct RenderDrawingBodies {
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
  // devdata: the surface's record, which the export has checked.
  BOOL (*textOut)(DEVDATA* devdata, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                  RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix);
  BOOL (*realizeBrush)(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* translation,
                       ULONG hatch);
};

struct RenderExportBodies {
  // The module's record behind a surface, or null with the last error set.
  DEVDATA* (*guardSurface)(SURFOBJ* surface);
  // The job calls get the guarded record, null included.
  BOOL (*startDoc)(DEVDATA* devdata, const WCHAR* documentName, DWORD jobId);
  BOOL (*startPage)(DEVDATA* devdata);
  BOOL (*sendPage)(DEVDATA* devdata);
  BOOL (*endDoc)(DEVDATA* devdata, FLONG flags);
  ULONG (*escape)(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  const RenderDrawingBodies* drawing;
};

// Each module's library defines its own.
extern const RenderExportBodies kRenderExportBodies;
