// The IF_OEM_* exports both render modules share (each library compiles
// this file): the guard of each call and its trace marks, then the body
// from the library's own table.
#include <type_traits>

#include "module/context/pdev.h"
#include "module/drawing/paths/path_painting.h"
#include "module/entry/export_bodies.h"
#include "module/entry/export_guards.h"
#include "velwin/export.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

namespace {

// The slot's body, or a refusal while the module has none.
template <typename Result, typename... Params>
Result Call(Result (*slot)(Params...), std::type_identity_t<Params>... args) {
  if (slot == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return Result{};
  }
  return slot(args...);
}

// The module's guard: its record behind the surface, or null.
DEVDATA* SurfaceRecord(SURFOBJ* surface) { return Call(kRenderExportBodies.guardSurface, surface); }

const RenderDrawingBodies& Drawing() { return *kRenderExportBodies.drawing; }

}  // namespace

VEL_EXPORT_C int IF_OEM_GetSurfaceSize(HANDLE hdev, HANDLE printer, void* pdev, LONG* printableWidth,
                                       LONG* printableHeight, LONG* paperSize) {
  return Traced("GetSurfaceSize",
                [&] { return GetSurfaceSize(hdev, printer, pdev, printableWidth, printableHeight, paperSize); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
  return Traced("DrvStartDoc",
                [&] { return Call(kRenderExportBodies.startDoc, SurfaceRecord(surface), documentName, jobId); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartPage(SURFOBJ* surface) {
  return Traced("DrvStartPage", [&] { return Call(kRenderExportBodies.startPage, SurfaceRecord(surface)); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvSendPage(SURFOBJ* surface) {
  return Traced("DrvSendPage", [&] { return Call(kRenderExportBodies.sendPage, SurfaceRecord(surface)); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvEndDoc(SURFOBJ* surface, FLONG flags) {
  return Traced("DrvEndDoc", [&] { return Call(kRenderExportBodies.endDoc, SurfaceRecord(surface), flags); });
}

VEL_EXPORT_C ULONG IF_OEM_DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  return Traced("DrvEscape",
                [&] { return Call(kRenderExportBodies.escape, surface, escape, inSize, in, outSize, out); });
}

// ---- Drawing: argument guards, then the slot ----
VEL_EXPORT_C BOOL IF_OEM_DrvCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                     POINTL* srcPoint) {
  return Traced("DrvCopyBits", [&] {
    if (dst == nullptr || src == nullptr || dstRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    // A source that is not a bitmap has nothing to copy: the area is white.
    if (src->iType != STYPE_BITMAP) return EngEraseSurface(dst, dstRect, 0xFFFFFFFF);
    if (dst->iType != STYPE_DEVICE) return Refuse(ERROR_INVALID_PARAMETER);
    return Call(Drawing().copyBits, dst, src, clip, xlate, dstRect, srcPoint);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                       COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect,
                                       RECTL* srcRect, POINTL* maskPoint, ULONG mode) {
  return Traced("DrvStretchBlt", [&] {
    if (dst == nullptr || srcRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return Call(Drawing().stretchBlt, dst, src, mask, clip, xlate, adjustment, halftoneOrigin, dstRect, srcRect,
                maskPoint, mode);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvBitBlt(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                   RECTL* targetRect, POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush,
                                   POINTL* brushOrigin, ROP4 rop4) {
  return Traced("DrvBitBlt", [&] {
    if (target == nullptr || targetRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return Call(Drawing().bitBlt, target, src, mask, clip, xlate, targetRect, srcPoint, maskPoint, brush,
                brushOrigin, rop4);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStretchBltROP(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                          COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect,
                                          RECTL* srcRect, POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush,
                                          DWORD rop4) {
  return Traced("DrvStretchBltROP", [&] {
    if (dst == nullptr || srcRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return Call(Drawing().stretchBltRop, dst, src, mask, clip, xlate, adjustment, halftoneOrigin, dstRect, srcRect,
                maskPoint, mode, brush, rop4);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                       BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
  return Traced("DrvStrokePath", [&] {
    if (!StrokeArgumentsGiven(path, xform, line) || SurfaceRecord(surface) == nullptr) return FALSE;
    return Call(Drawing().paintPath, surface, path, clip, xform, brush, line, nullptr, brushOrigin, mix, 0,
                kPaintStroke);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                                     POINTL* brushOrigin, MIX mix, FLONG options) {
  return Traced("DrvFillPath", [&] {
    if (path == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    if (SurfaceRecord(surface) == nullptr) return FALSE;
    return Call(Drawing().paintPath, surface, path, clip, nullptr, nullptr, nullptr, brush, brushOrigin, mix, options,
                kPaintFill);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                              BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush,
                                              POINTL* brushOrigin, MIX fillMix, FLONG options) {
  return Traced("DrvStrokeAndFillPath", [&] {
    if (!StrokeArgumentsGiven(path, xform, line) || SurfaceRecord(surface) == nullptr) return FALSE;
    return Call(Drawing().paintPath, surface, path, clip, xform, strokeBrush, line, fillBrush, brushOrigin, fillMix,
                options, kPaintStrokeAndFill);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvAlphaBlend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                       RECTL* srcRect, BLENDOBJ* blend) {
  return Traced("DrvAlphaBlend", [&] {
    if (SurfaceRecord(dst) == nullptr) return FALSE;
    return Call(Drawing().alphaBlend, dst, src, clip, xlate, dstRect, srcRect, blend);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvTransparentBlt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                           RECTL* srcRect, ULONG transparent, ULONG reserved) {
  return Traced("DrvTransparentBlt", [&] {
    if (SurfaceRecord(dst) == nullptr) return FALSE;
    return Call(Drawing().transparentBlt, dst, src, clip, xlate, dstRect, srcRect, transparent, reserved);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                                    RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin,
                                    MIX mix) {
  return Traced("DrvTextOut", [&] {
    DEVDATA* devdata = SurfaceRecord(surface);
    if (devdata == nullptr) return FALSE;
    return Call(Drawing().textOut, devdata, surface, string, font, clip, extra, opaqueRect, foreground, opaque,
                brushOrigin, mix);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask,
                                         XLATEOBJ* translation, ULONG hatch) {
  return Traced("DrvRealizeBrush",
                [&] { return Call(Drawing().realizeBrush, brush, target, pattern, mask, translation, hatch); });
}
