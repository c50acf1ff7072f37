// The PCL XL module's own IF_OEM_* exports (device context and fonts): the
// guard of each call, its trace marks and the body it runs. The exports
// both modules share come from the core over xl_export_bodies.cpp.
#include <span>

#include "pclxl/context/xl_pdev.h"
#include "module/entry/export_guards.h"
#include "module/entry/module_locks.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/text/devicefonts/device_fonts.h"
#include "module/trace/trace_log.h"
#include "velwin/export.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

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
