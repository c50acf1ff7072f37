#pragma once
// The 27 entry points every render module exports, in the order the loader
// resolves them. Each IF_OEM_Drv* entry takes the arguments of the driver
// function of the same name; IF_OEM_DrvEnablePDEV takes the plug-in's
// per-device-context object last.
#include <array>

#include "velwin/printoem.h"
#include "velwin/winddi.h"

namespace Qvpf {

using PFN_IF_OEM_DrvEnablePDEV = PVOID (*)(DEVMODEW* devmode, LPWSTR logAddress, ULONG patternCount,
                                           HSURF* patterns, ULONG gdiInfoSize, GDIINFO* gdiInfo,
                                           ULONG devInfoSize, DEVINFO* devInfo, HDEV engine, LPWSTR printerName,
                                           HANDLE printer, void* plugInObject);
using PFN_IF_OEM_DrvResetPDEV = BOOL (*)(PVOID oldDevData, PVOID newDevData);
using PFN_IF_OEM_DrvDisablePDEV = BOOL (*)(PVOID devData);
using PFN_IF_OEM_GetSurfaceSize = int (*)(HANDLE engine, HANDLE printer, void* plugInObject, LONG* printableWidth,
                                          LONG* printableHeight, LONG* paperSize);
using PFN_IF_dmm_InitCache = void (*)(PVOID devData, int prefetch);
using PFN_IF_SetupCommonDLL = int (*)(HMODULE plugIn);

struct RMEntryPoints {
  PFN_DrvCopyBits IF_OEM_DrvCopyBits;
  PFN_DrvStretchBlt IF_OEM_DrvStretchBlt;
  PFN_DrvBitBlt IF_OEM_DrvBitBlt;
  PFN_DrvStretchBltROP IF_OEM_DrvStretchBltROP;
  PFN_DrvStrokePath IF_OEM_DrvStrokePath;
  PFN_DrvFillPath IF_OEM_DrvFillPath;
  PFN_DrvStrokeAndFillPath IF_OEM_DrvStrokeAndFillPath;
  PFN_DrvAlphaBlend IF_OEM_DrvAlphaBlend;
  PFN_DrvTransparentBlt IF_OEM_DrvTransparentBlt;
  PFN_DrvTextOut IF_OEM_DrvTextOut;
  PFN_DrvGetGlyphMode IF_OEM_DrvGetGlyphMode;
  PFN_DrvRealizeBrush IF_OEM_DrvRealizeBrush;
  PFN_IF_OEM_DrvEnablePDEV IF_OEM_DrvEnablePDEV;
  PFN_IF_OEM_DrvResetPDEV IF_OEM_DrvResetPDEV;
  PFN_IF_OEM_DrvDisablePDEV IF_OEM_DrvDisablePDEV;
  PFN_DrvEscape IF_OEM_DrvEscape;
  PFN_DrvStartDoc IF_OEM_DrvStartDoc;
  PFN_DrvStartPage IF_OEM_DrvStartPage;
  PFN_DrvSendPage IF_OEM_DrvSendPage;
  PFN_DrvEndDoc IF_OEM_DrvEndDoc;
  PFN_DrvQueryFont IF_OEM_DrvQueryFont;
  PFN_DrvQueryFontData IF_OEM_DrvQueryFontData;
  PFN_DrvQueryFontTree IF_OEM_DrvQueryFontTree;
  PFN_DrvQueryAdvanceWidths IF_OEM_DrvQueryAdvanceWidths;
  PFN_IF_OEM_GetSurfaceSize IF_OEM_GetSurfaceSize;
  PFN_IF_dmm_InitCache IF_dmm_InitCache;
  PFN_IF_SetupCommonDLL IF_SetupCommonDLL;
};

inline constexpr std::array<const char*, 27> kRMEntryPointNames = {
    "IF_OEM_DrvCopyBits",         "IF_OEM_DrvStretchBlt",      "IF_OEM_DrvBitBlt",
    "IF_OEM_DrvStretchBltROP",    "IF_OEM_DrvStrokePath",      "IF_OEM_DrvFillPath",
    "IF_OEM_DrvStrokeAndFillPath", "IF_OEM_DrvAlphaBlend",     "IF_OEM_DrvTransparentBlt",
    "IF_OEM_DrvTextOut",          "IF_OEM_DrvGetGlyphMode",    "IF_OEM_DrvRealizeBrush",
    "IF_OEM_DrvEnablePDEV",       "IF_OEM_DrvResetPDEV",       "IF_OEM_DrvDisablePDEV",
    "IF_OEM_DrvEscape",           "IF_OEM_DrvStartDoc",        "IF_OEM_DrvStartPage",
    "IF_OEM_DrvSendPage",         "IF_OEM_DrvEndDoc",          "IF_OEM_DrvQueryFont",
    "IF_OEM_DrvQueryFontData",    "IF_OEM_DrvQueryFontTree",   "IF_OEM_DrvQueryAdvanceWidths",
    "IF_OEM_GetSurfaceSize",      "IF_dmm_InitCache",          "IF_SetupCommonDLL",
};

// The table is filled slot by slot in name order.
static_assert(sizeof(RMEntryPoints) == kRMEntryPointNames.size() * sizeof(void*));

}  // namespace Qvpf
