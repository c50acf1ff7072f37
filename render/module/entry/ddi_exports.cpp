// The render module's own IF_OEM_* exports (device context and fonts): the
// guard of each call, its trace marks and the body it runs. The exports
// both modules share are in shared_exports.cpp over module_bodies.cpp.
#include "module/context/devdata.h"
#include "module/context/pdev.h"
#include "module/entry/export_guards.h"
#include "module/entry/module_locks.h"
#include "module/trace/trace_log.h"
#include "velwin/export.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

namespace {

constexpr ULONG kFontTreeKerningPairs = 2;
constexpr ULONG kFontTreeGlyphSet = 3;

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
