#pragma once
// The Unidrv core driver and its rendering plug-ins: the device object the
// core hands a plug-in, the plug-in's interfaces (IPrintOemUni3 and the
// interfaces it derives from) and the core's interface for its plug-ins
// (IPrintOemDriverUni), with the Windows slot order and x64 layouts.
//
// The core reaches a plug-in as an in-process COM server: its
// DllGetClassObject for CLSID_OEMRENDER gives the class factory.
#include "velwin/com.h"
#include "velwin/devmode.h"
#include "velwin/winddi.h"

// The class every rendering plug-in serves.
inline constexpr CLSID CLSID_OEMRENDER = {
    0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
inline constexpr IID IID_IPrintOemUni3 = {
    0x4E4A7747, 0xBC76, 0x4AED, {0xAC, 0xC8, 0xC7, 0x6A, 0xF2, 0x2A, 0xAD, 0x43}};
inline constexpr IID IID_IPrintOemDriverUni = {
    0xD67EBBF1, 0x78BF, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};

// GetInfo modes.
#define OEMGI_GETSIGNATURE 1
#define OEMGI_GETINTERFACEVERSION 2
#define OEMGI_GETVERSION 3
#define OEMGI_GETPUBLISHERINFO 4
#define OEMGI_GETREQUESTED_HELPER_INTERFACES 5

// Answer of OEMGI_GETREQUESTED_HELPER_INTERFACES.
#define OEMPUBLISH_DEFAULT 0x00000000u
#define OEMPUBLISH_IPRINTCOREHELPER 0x00000001u

// GetPDEVAdjustment types.
#define PDEV_ADJUST_PAPER_MARGIN_TYPE 1
#define PDEV_HOSTFONT_ENABLED_TYPE 2
#define PDEV_USE_TRUE_COLOR_TYPE 3
#define PDEV_ADJUST_GRAPHICS_RESOLUTION_TYPE 4
#define PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE 8
#define PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE 16

// DrvEndDoc flag.
#define ED_ABORTDOC 0x00000001u

using PDEVOEM = PVOID;
struct DRVPROCS;
struct IPPARAMS;
struct OEMMEMORYUSAGE;
struct UNIFONTOBJ;
struct FINVOCATION;

#pragma pack(push, 8)

// The core's device object of one device context. Graphics hooks reach it
// through SURFOBJ::dhpdev, whose record starts with it.
struct DEVOBJ {
  DWORD dwSize;
  PDEVOEM pdevOEM;      // the plug-in's own object, from its EnablePDEV
  HANDLE hEngine;       // the engine's device (HDEV)
  HANDLE hPrinter;      // the spooler's printer handle the job runs on
  HANDLE hOEM;          // the plug-in's module
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;         // the plug-in's part of the DEVMODE
  DRVPROCS* pDrvProcs;  // not used by COM plug-ins
};
using PDEVOBJ = DEVOBJ*;

struct PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA {
  POINT ptImageOrigin;
  SIZEL szlImageableArea;
};

struct PDEV_ADJUST_PHYSICAL_PAPER_SIZE {
  SIZEL szlPhysicalPaperSize;
};

#pragma pack(pop)

static_assert(sizeof(DEVOBJ) == 64 && offsetof(DEVOBJ, pdevOEM) == 8 && offsetof(DEVOBJ, hOEM) == 32 &&
              offsetof(DEVOBJ, pDrvProcs) == 56);
static_assert(sizeof(PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA) == 16 && sizeof(PDEV_ADJUST_PHYSICAL_PAPER_SIZE) == 8);

struct IPrintOemCommon : public IUnknown {
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) PURE;
};

struct IPrintOemEngine : public IPrintOemCommon {
  STDMETHOD(EnableDriver)(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) PURE;
  STDMETHOD(DisableDriver)() PURE;
  STDMETHOD(EnablePDEV)(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns, HSURF* phsurfPatterns,
                        ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                        PDEVOEM* pDevOem) PURE;
  STDMETHOD(DisablePDEV)(PDEVOBJ pdevobj) PURE;
  STDMETHOD(ResetPDEV)(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) PURE;
};

struct IPrintOemUni : public IPrintOemEngine {
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) PURE;
  STDMETHOD(GetImplementedMethod)(PSTR pMethodName) PURE;
  STDMETHOD(DriverDMS)(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(CommandCallback)(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                             INT* piResult) PURE;
  STDMETHOD(ImageProcessing)(PDEVOBJ pdevobj, PBYTE pSrcBitmap, BITMAPINFOHEADER* pBitmapInfoHeader,
                             PBYTE pColorTable, DWORD dwCallbackID, IPPARAMS* pIPParams, PBYTE* ppbResult) PURE;
  STDMETHOD(FilterGraphics)(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) PURE;
  STDMETHOD(Compression)(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen, DWORD dwOutLen,
                         INT* piResult) PURE;
  STDMETHOD(HalftonePattern)(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX, DWORD dwHTPatternY,
                             DWORD dwHTNumPatterns, DWORD dwCallbackID, PBYTE pResource, DWORD dwResourceSize) PURE;
  STDMETHOD(MemoryUsage)(PDEVOBJ pdevobj, OEMMEMORYUSAGE* pMemoryUsage) PURE;
  STDMETHOD(DownloadFontHeader)(PDEVOBJ pdevobj, UNIFONTOBJ* pUFObj, DWORD* pdwResult) PURE;
  STDMETHOD(DownloadCharGlyph)(PDEVOBJ pdevobj, UNIFONTOBJ* pUFObj, HGLYPH hGlyph, PDWORD pdwWidth,
                               DWORD* pdwResult) PURE;
  STDMETHOD(TTDownloadMethod)(PDEVOBJ pdevobj, UNIFONTOBJ* pUFObj, DWORD* pdwResult) PURE;
  STDMETHOD(OutputCharStr)(PDEVOBJ pdevobj, UNIFONTOBJ* pUFObj, DWORD dwType, DWORD dwCount, PVOID pGlyph) PURE;
  STDMETHOD(SendFontCmd)(PDEVOBJ pdevobj, UNIFONTOBJ* pUFObj, FINVOCATION* pFInv) PURE;
  STDMETHOD(TextOutAsBitmap)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                             RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                             MIX mix) PURE;
  STDMETHOD(TTYGetInfo)(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf, DWORD dwSize,
                        DWORD* pcbcNeeded) PURE;
};

struct IPrintOemUni2 : public IPrintOemUni {
  STDMETHOD(WritePrinter)(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) PURE;
};

struct IPrintOemUni3 : public IPrintOemUni2 {
  STDMETHOD(DownloadPattern)(PDEVOBJ pdevobj, SURFOBJ* psoPattern, LONG lPatternID) PURE;
  STDMETHOD(GetPDEVAdjustment)(PDEVOBJ pdevobj, DWORD dwAdjustType, PVOID pBuf, DWORD cbBuffer,
                               BOOL* pbAdjustmentDone) PURE;
  STDMETHOD(SetBandSize)(PDEVOBJ pdevobj, INT iFormat, DWORD dwPageWidthBytes, DWORD dwPageHeight,
                         DWORD dwMaxHeight, PDWORD pdwRequiredHeight) PURE;
};

// What the core offers its plug-ins. DrvWriteSpoolBuf writes to the job of
// the device object's printer handle.
struct IPrintOemDriverUni : public IUnknown {
  STDMETHOD(DrvGetDriverSetting)(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                 PDWORD pdwOptionsReturned) PURE;
  STDMETHOD(DrvWriteSpoolBuf)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) PURE;
  STDMETHOD(DrvXMoveTo)(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) PURE;
  STDMETHOD(DrvYMoveTo)(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) PURE;
  STDMETHOD(DrvGetStandardVariable)(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                    PDWORD pcbNeeded) PURE;
  STDMETHOD(DrvGetGPDData)(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer, DWORD cbSize,
                           PDWORD pcbNeeded) PURE;
  STDMETHOD(DrvUniTextOut)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                           RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlBrushOrg,
                           MIX mix) PURE;
  STDMETHOD(DrvWriteAbortBuf)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) PURE;
};
