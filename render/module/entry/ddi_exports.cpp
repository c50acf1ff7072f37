// The render module's IF_OEM_* exports: the guard of each call, its trace
// marks and the body it runs.
#include "module/context/devdata.h"
#include "module/context/pdev.h"
#include "module/entry/escape_dispatch.h"
#include "module/entry/export_guards.h"
#include "module/drawing/bit_block.h"
#include "module/drawing/brush.h"
#include "module/drawing/path_painting.h"
#include "module/drawing/text_out.h"
#include "module/entry/module_locks.h"
#include "module/job/document_calls.h"
#include "module/trace/trace_log.h"
#include "velwin/export.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

namespace {

constexpr ULONG kFontTreeKerningPairs = 2;
constexpr ULONG kFontTreeGlyphSet = 3;

DEVDATA* GuardSurface(SURFOBJ* surface) {
  if (surface == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ValidateDevData(surface->dhpdev);
}

}  // namespace

VEL_EXPORT_C PVOID IF_OEM_DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG patternCount, HSURF* patterns,
                                        ULONG gdiInfoSize, GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                                        HDEV hdev, LPWSTR, HANDLE printer, void* pdev) {
  FindLogConfigFile(printer);
  return TracedPointer("DrvEnablePDEV", [&] {
    return EnablePdev(devmode, patternCount, patterns, gdiInfoSize, gdiInfo, devInfoSize, devInfo, hdev, printer,
                      pdev);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvResetPDEV(PVOID oldDevData, PVOID newDevData) {
  return Traced("DrvResetPDEV", [&] { return ResetPdev(oldDevData, newDevData); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvDisablePDEV(PVOID devdata) {
  TraceEnter("%s", "DrvDisablePDEV");
  const BOOL result = DisablePdev(devdata);
  TraceLeave("%s", "DrvDisablePDEV");
  TraceCallTime("DrvDisablePDEV");
  return result;
}

VEL_EXPORT_C int IF_OEM_GetSurfaceSize(HANDLE hdev, HANDLE printer, void* pdev, LONG* printableWidth,
                                       LONG* printableHeight, LONG* paperSize) {
  return Traced("GetSurfaceSize",
                [&] { return GetSurfaceSize(hdev, printer, pdev, printableWidth, printableHeight, paperSize); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
  return Traced("DrvStartDoc", [&] { return DoStartDoc(GuardSurface(surface), documentName, jobId); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartPage(SURFOBJ* surface) {
  return Traced("DrvStartPage", [&] { return DoStartPage(GuardSurface(surface)); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvSendPage(SURFOBJ* surface) {
  return Traced("DrvSendPage", [&] { return DoSendPage(GuardSurface(surface)); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvEndDoc(SURFOBJ* surface, FLONG flags) {
  return Traced("DrvEndDoc", [&] { return DoEndDoc(GuardSurface(surface), flags); });
}

VEL_EXPORT_C ULONG IF_OEM_DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  return Traced("DrvEscape", [&] { return DispatchDrvEscape(surface, escape, inSize, in, outSize, out); });
}

// ---- Drawing: argument guards, then the body ----
VEL_EXPORT_C BOOL IF_OEM_DrvCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                     POINTL* srcPoint) {
  return Traced("DrvCopyBits", [&] {
    if (dst == nullptr || src == nullptr || dstRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    // A source that is not a bitmap has nothing to copy: the area is white.
    if (src->iType != STYPE_BITMAP) return EngEraseSurface(dst, dstRect, 0xFFFFFFFF);
    if (dst->iType != STYPE_DEVICE) return Refuse(ERROR_INVALID_PARAMETER);
    RECTL srcRect = *dstRect;
    return PerformBitBlt(dst, src, nullptr, clip, xlate, dstRect, &srcRect, srcPoint, nullptr, nullptr, nullptr,
                         0xCCCC, kBltCopyBits, nullptr, 0);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                       COLORADJUSTMENT* adjustment, POINTL*, RECTL* dstRect, RECTL* srcRect,
                                       POINTL* maskPoint, ULONG mode) {
  return Traced("DrvStretchBlt", [&] {
    if (dst == nullptr || srcRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    POINTL srcPoint{srcRect->left, srcRect->top};
    return PerformBitBlt(dst, src, mask, clip, xlate, dstRect, srcRect, &srcPoint, maskPoint, nullptr, nullptr,
                         0xCCCC, kBltStretchBlt, adjustment, mode);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvBitBlt(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                   RECTL* targetRect, POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush,
                                   POINTL* brushOrigin, ROP4 rop4) {
  return Traced("DrvBitBlt", [&] {
    if (target == nullptr || targetRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    RECTL srcRect = *targetRect;
    return PerformBitBlt(target, src, mask, clip, xlate, targetRect, &srcRect, srcPoint, maskPoint, brush,
                         brushOrigin, rop4, kBltBitBlt, nullptr, 0);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStretchBltROP(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                          COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect,
                                          RECTL* srcRect, POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush,
                                          DWORD rop4) {
  return Traced("DrvStretchBltROP", [&] {
    if (dst == nullptr || srcRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    POINTL srcPoint{srcRect->left, srcRect->top};
    return PerformBitBlt(dst, src, mask, clip, xlate, dstRect, srcRect, &srcPoint, maskPoint, brush,
                         halftoneOrigin, rop4, kBltStretchBltRop, adjustment, mode);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                       BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
  return Traced("DrvStrokePath", [&] {
    if (!StrokeArgumentsGiven(path, xform, line) || GuardSurface(surface) == nullptr) return FALSE;
    return PaintPath(surface, path, clip, xform, brush, line, nullptr, brushOrigin, mix, 0, kPaintStroke);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                                     POINTL* brushOrigin, MIX mix, FLONG options) {
  return Traced("DrvFillPath", [&] {
    if (path == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    if (GuardSurface(surface) == nullptr) return FALSE;
    return PaintPath(surface, path, clip, nullptr, nullptr, nullptr, brush, brushOrigin, mix, options, kPaintFill);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                              BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush,
                                              POINTL* brushOrigin, MIX fillMix, FLONG options) {
  return Traced("DrvStrokeAndFillPath", [&] {
    if (!StrokeArgumentsGiven(path, xform, line) || GuardSurface(surface) == nullptr) return FALSE;
    return PaintPath(surface, path, clip, xform, strokeBrush, line, fillBrush, brushOrigin, fillMix, options,
                     kPaintStrokeAndFill);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvAlphaBlend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                       RECTL* srcRect, BLENDOBJ* blend) {
  return Traced("DrvAlphaBlend", [&] {
    if (GuardSurface(dst) == nullptr) return FALSE;
    return PerformAlphaBlend(dst, src, clip, xlate, dstRect, srcRect, blend);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvTransparentBlt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                           RECTL* srcRect, ULONG transparent, ULONG reserved) {
  return Traced("DrvTransparentBlt", [&] {
    if (GuardSurface(dst) == nullptr) return FALSE;
    return PerformTransparentBlt(dst, src, clip, xlate, dstRect, srcRect, transparent, reserved);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                                    RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin,
                                    MIX mix) {
  return Traced("DrvTextOut", [&] {
    DEVDATA* devdata = GuardSurface(surface);
    if (devdata == nullptr) return FALSE;
    return PerformTextOut(devdata, surface, string, font, clip, extra, opaqueRect, foreground, opaque, brushOrigin,
                          mix);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask,
                                         XLATEOBJ* translation, ULONG hatch) {
  return Traced("DrvRealizeBrush", [&] { return PerformRealizeBrush(brush, target, pattern, mask, translation, hatch); });
}

// ---- Fonts: the module offers no device fonts ----
VEL_EXPORT_C ULONG IF_OEM_DrvGetGlyphMode(DHPDEV, FONTOBJ*) {
  return Traced("DrvGetGlyphMode", [] { return kGlyphsAsBitmaps; });
}

VEL_EXPORT_C PIFIMETRICS IF_OEM_DrvQueryFont(DHPDEV device, ULONG_PTR, ULONG face, ULONG_PTR* id) {
  return TracedPointer("DrvQueryFont", [&] {
    TraceWrite("Font Face = %ld", static_cast<long>(face));
    if (id != nullptr) *id = 0;
    ValidateDevData(device);
    return PIFIMETRICS{nullptr};
  });
}

VEL_EXPORT_C PVOID IF_OEM_DrvQueryFontTree(DHPDEV device, ULONG_PTR, ULONG face, ULONG mode, ULONG_PTR* id) {
  return TracedPointer("DrvQueryFontTree", [&] {
    TraceWrite("Font Face = %ld", static_cast<long>(face));
    if (id != nullptr) *id = 0;
    if (ValidateDevData(device) == nullptr) return PVOID{nullptr};
    if (mode == kFontTreeKerningPairs) {
      TraceWrite("Mode = QFT_KERNPAIRS");
    } else if (mode == kFontTreeGlyphSet) {
      TraceWrite("Mode = QFT_GLYPHSET");
      EnterFontLock();  // no device font: nothing to find inside
      LeaveFontLock();
    } else {
      TraceWrite("Invalid iMode: %d", static_cast<int>(mode));
      SetLastError(ERROR_INVALID_PARAMETER);
    }
    return PVOID{nullptr};
  });
}

VEL_EXPORT_C LONG IF_OEM_DrvQueryFontData(DHPDEV device, FONTOBJ* font, ULONG, HGLYPH, GLYPHDATA*, PVOID, ULONG) {
  return Traced("DrvQueryFontData", [&]() -> LONG {
    if (ValidateDevData(device) == nullptr) return static_cast<LONG>(0xFFFFFFFF);
    if (font == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return static_cast<LONG>(0xFFFFFFFF);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH* glyphs,
                                               PVOID widths, ULONG count) {
  return Traced("DrvQueryAdvanceWidths", [&] {
    if (font == nullptr || glyphs == nullptr || widths == nullptr || ValidateDevData(device) == nullptr ||
        mode > 1)
      return Refuse(ERROR_INVALID_PARAMETER);
    return count == 0 ? TRUE : FALSE;
  });
}
