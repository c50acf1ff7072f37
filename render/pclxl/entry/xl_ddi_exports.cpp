// The PCL XL module's IF_OEM_* exports: the guard of each call, its trace
// marks and the body it runs. Drawing bodies come from the hook table.
#include "pclxl/context/xl_pdev.h"
#include "pclxl/entry/drawing_hooks.h"
#include "module/entry/export_guards.h"
#include "module/entry/module_locks.h"
#include "pclxl/entry/xl_escapes.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/job/xl_document.h"
#include "pclxl/text/device_fonts.h"
#include "module/trace/trace_log.h"
#include "velwin/export.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

namespace {

// The slot's body, or a refusal while the module has none.
template <typename Fn, typename... Args>
BOOL Hook(Fn slot, Args... args) {
  if (slot == nullptr) return Refuse(ERROR_NOT_SUPPORTED);
  return slot(args...);
}

}  // namespace

VEL_EXPORT_C PVOID IF_OEM_DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG patternCount, HSURF* patterns,
                                        ULONG gdiInfoSize, GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                                        HDEV hdev, LPWSTR, HANDLE printer, void* pdev) {
  FindLogConfigFile(printer);
  return TracedPointer("DrvEnablePDEV", [&] {
    return CreateDeviceContext(devmode, patternCount, patterns, gdiInfoSize, gdiInfo, devInfoSize, devInfo, hdev,
                               printer, pdev);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvResetPDEV(PVOID oldDevData, PVOID newDevData) {
  return Traced("DrvResetPDEV", [&] { return TransferJobState(oldDevData, newDevData); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvDisablePDEV(PVOID devdata) {
  return Traced("DrvDisablePDEV", [&] { return DestroyDeviceContext(devdata); });
}

VEL_EXPORT_C int IF_OEM_GetSurfaceSize(HANDLE hdev, HANDLE printer, void* pdev, LONG* printableWidth,
                                       LONG* printableHeight, LONG* paperSize) {
  return Traced("GetSurfaceSize",
                [&] { return GetSurfaceSize(hdev, printer, pdev, printableWidth, printableHeight, paperSize); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
  return Traced("DrvStartDoc", [&] { return XlStartDoc(GuardXlSurface(surface), documentName, jobId); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartPage(SURFOBJ* surface) {
  return Traced("DrvStartPage", [&] { return XlStartPage(GuardXlSurface(surface)); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvSendPage(SURFOBJ* surface) {
  return Traced("DrvSendPage", [&] { return XlSendPage(GuardXlSurface(surface)); });
}

VEL_EXPORT_C BOOL IF_OEM_DrvEndDoc(SURFOBJ* surface, FLONG flags) {
  return Traced("DrvEndDoc", [&] { return XlEndDoc(GuardXlSurface(surface), flags); });
}

VEL_EXPORT_C ULONG IF_OEM_DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  return Traced("DrvEscape", [&] { return DispatchEscape(surface, escape, inSize, in, outSize, out); });
}

// ---- Drawing: argument guards, then the slot ----
VEL_EXPORT_C BOOL IF_OEM_DrvCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                     POINTL* srcPoint) {
  return Traced("DrvCopyBits", [&] {
    if (dst == nullptr || src == nullptr || dstRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    // A source that is not a bitmap has nothing to copy: the area is white.
    if (src->iType != STYPE_BITMAP) return EngEraseSurface(dst, dstRect, 0xFFFFFFFF);
    if (dst->iType != STYPE_DEVICE) return Refuse(ERROR_INVALID_PARAMETER);
    return Hook(kXlDrawingHooks.copyBits, dst, src, clip, xlate, dstRect, srcPoint);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                       COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect,
                                       RECTL* srcRect, POINTL* maskPoint, ULONG mode) {
  return Traced("DrvStretchBlt", [&] {
    if (dst == nullptr || srcRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return Hook(kXlDrawingHooks.stretchBlt, dst, src, mask, clip, xlate, adjustment, halftoneOrigin, dstRect,
                srcRect, maskPoint, mode);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvBitBlt(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                   RECTL* targetRect, POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush,
                                   POINTL* brushOrigin, ROP4 rop4) {
  return Traced("DrvBitBlt", [&] {
    if (target == nullptr || targetRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return Hook(kXlDrawingHooks.bitBlt, target, src, mask, clip, xlate, targetRect, srcPoint, maskPoint, brush,
                brushOrigin, rop4);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStretchBltROP(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                                          COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect,
                                          RECTL* srcRect, POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush,
                                          DWORD rop4) {
  return Traced("DrvStretchBltROP", [&] {
    if (dst == nullptr || srcRect == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return Hook(kXlDrawingHooks.stretchBltRop, dst, src, mask, clip, xlate, adjustment, halftoneOrigin, dstRect,
                srcRect, maskPoint, mode, brush, rop4);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                       BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
  return Traced("DrvStrokePath", [&] {
    if (!StrokeArgumentsGiven(path, xform, line) || GuardXlSurface(surface) == nullptr) return FALSE;
    return Hook(kXlDrawingHooks.paintPath, surface, path, clip, xform, brush, line, nullptr, brushOrigin, mix,
                FLONG{0}, kXlPaintStroke);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                                     POINTL* brushOrigin, MIX mix, FLONG options) {
  return Traced("DrvFillPath", [&] {
    if (path == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    if (GuardXlSurface(surface) == nullptr) return FALSE;
    return Hook(kXlDrawingHooks.paintPath, surface, path, clip, static_cast<XFORMOBJ*>(nullptr),
                static_cast<BRUSHOBJ*>(nullptr), static_cast<LINEATTRS*>(nullptr), brush, brushOrigin, mix, options,
                kXlPaintFill);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                              BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush,
                                              POINTL* brushOrigin, MIX fillMix, FLONG options) {
  return Traced("DrvStrokeAndFillPath", [&] {
    if (!StrokeArgumentsGiven(path, xform, line) || GuardXlSurface(surface) == nullptr) return FALSE;
    return Hook(kXlDrawingHooks.paintPath, surface, path, clip, xform, strokeBrush, line, fillBrush, brushOrigin,
                fillMix, options, kXlPaintStrokeAndFill);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvAlphaBlend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                       RECTL* srcRect, BLENDOBJ* blend) {
  return Traced("DrvAlphaBlend", [&] {
    if (GuardXlSurface(dst) == nullptr) return FALSE;
    return Hook(kXlDrawingHooks.alphaBlend, dst, src, clip, xlate, dstRect, srcRect, blend);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvTransparentBlt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                           RECTL* srcRect, ULONG transparent, ULONG reserved) {
  return Traced("DrvTransparentBlt", [&] {
    if (GuardXlSurface(dst) == nullptr) return FALSE;
    return Hook(kXlDrawingHooks.transparentBlt, dst, src, clip, xlate, dstRect, srcRect, transparent, reserved);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                                    RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin,
                                    MIX mix) {
  return Traced("DrvTextOut", [&] {
    if (GuardXlSurface(surface) == nullptr) return FALSE;
    return Hook(kXlDrawingHooks.textOut, surface, string, font, clip, extra, opaqueRect, foreground, opaque,
                brushOrigin, mix);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask,
                                         XLATEOBJ* translation, ULONG hatch) {
  return Traced("DrvRealizeBrush", [&] {
    return Hook(kXlDrawingHooks.realizeBrush, brush, target, pattern, mask, translation, hatch);
  });
}

// ---- Fonts: the device information offers no device fonts; a query for a
// reported one answers its metrics ----
VEL_EXPORT_C ULONG IF_OEM_DrvGetGlyphMode(DHPDEV, FONTOBJ*) {
  return Traced("DrvGetGlyphMode", [] { return kGlyphsAsBitmaps; });
}

VEL_EXPORT_C PIFIMETRICS IF_OEM_DrvQueryFont(DHPDEV device, ULONG_PTR, ULONG face, ULONG_PTR* id) {
  TraceEnter("%s", "DrvQueryFont");
  if (id != nullptr) *id = 0;
  const XlDevData* dev = ValidateXlDevData(device);
  const XlDeviceFontMetrics* metrics =
      dev != nullptr && dev->deviceFonts != nullptr ? ReportedFontMetrics(*dev->deviceFonts, face) : nullptr;
  // The engine only reads the record; it stays with the device context.
  const auto result = metrics != nullptr ? const_cast<PIFIMETRICS>(metrics->Ifi()) : nullptr;
  TraceLeave("%s RetValue = 0x%08X", "DrvQueryFont", result != nullptr ? 1u : 0u);
  return result;
}

VEL_EXPORT_C PVOID IF_OEM_DrvQueryFontTree(DHPDEV device, ULONG_PTR, ULONG face, ULONG mode, ULONG_PTR* id) {
  TraceEnter("%s", "DrvQueryFontTree");
  if (id != nullptr) *id = 0;
  const XlDevData* dev = ValidateXlDevData(device);
  const XlDeviceFontMetrics* metrics =
      dev != nullptr && dev->deviceFonts != nullptr ? ReportedFontMetrics(*dev->deviceFonts, face) : nullptr;
  // Only the glyph set of a reported font; it stays with the device context.
  PVOID result = metrics != nullptr && mode == QFT_GLYPHSET
                     ? const_cast<FD_GLYPHSET*>(metrics->GlyphSet())
                     : nullptr;
  TraceLeave("%s RetValue = 0x%08X", "DrvQueryFontTree", result != nullptr ? 1u : 0u);
  return result;
}

VEL_EXPORT_C LONG IF_OEM_DrvQueryFontData(DHPDEV device, FONTOBJ* font, ULONG, HGLYPH, GLYPHDATA*, PVOID, ULONG) {
  return Traced("DrvQueryFontData", [&]() -> LONG {
    if (ValidateXlDevData(device) == nullptr) return static_cast<LONG>(0xFFFFFFFF);
    if (font == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<LONG>(0xFFFFFFFF);
  });
}

VEL_EXPORT_C BOOL IF_OEM_DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH* glyphs,
                                               PVOID widths, ULONG count) {
  return Traced("DrvQueryAdvanceWidths", [&] {
    const XlDevData* dev = ValidateXlDevData(device);
    if (font == nullptr || glyphs == nullptr || widths == nullptr || dev == nullptr || mode > QAW_GETEASYWIDTHS)
      return Refuse(ERROR_INVALID_PARAMETER);
    if (count == 0) return TRUE;
    // Widths are known for the reported resident fonts only.
    const XlDeviceFontMetrics* metrics = (font->flFontType & FO_TYPE_DEVICE) && dev->deviceFonts != nullptr
                                             ? ReportedFontMetrics(*dev->deviceFonts, font->iFace)
                                             : nullptr;
    if (metrics == nullptr) return FALSE;
    return ResidentAdvanceWidths(*metrics, FONTOBJ_pxoGetXform(font), std::span(glyphs, count),
                                 static_cast<USHORT*>(widths))
               ? TRUE
               : FALSE;
  });
}
