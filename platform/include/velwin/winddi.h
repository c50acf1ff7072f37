/*
 * Lays down both sides of the contract between a printer or display driver and the graphics
 * engine. The engine calls the driver through the function types in the first part, in a nested
 * order: enable the driver, enable and complete a PDEV, enable its surface, draw, then disable
 * them in reverse. While drawing, the driver calls back through the exported functions to create
 * surfaces, walk clip regions, paths and strings, realize brushes, or hand a blit back to the
 * engine. Objects passed into a driver call belong to the engine and are valid for that call.
 */
#pragma once
// Display-driver interface: the driver entry points (PFN_Drv*) that a
// driver's DRVFN table hands the engine, and the engine services a driver
// calls (Eng*, and the *OBJ_ calls on the objects it is given).
//
// Failures follow the engine's contract: FALSE or null with the thread's
// last error set; a null XLATEOBJ means identity everywhere.
#include "velwin/devmode.h"
#include "velwin/winddi_objects.h"
#include "velwin/winddi_types.h"

// ---- Driver entry points ----
using PFN_DrvEnableDriver = BOOL(APIENTRY*)(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded);
using PFN_DrvDisableDriver = VOID(APIENTRY*)();
using PFN_DrvEnablePDEV = DHPDEV(APIENTRY*)(DEVMODEW* pdm, LPWSTR pwszLogAddress, ULONG cPat, HSURF* phsurfPatterns,
                                            ULONG cjCaps, ULONG* pdevcaps, ULONG cjDevInfo, DEVINFO* pdi, HDEV hdev,
                                            LPWSTR pwszDeviceName, HANDLE hDriver);
using PFN_DrvCompletePDEV = VOID(APIENTRY*)(DHPDEV dhpdev, HDEV hdev);
using PFN_DrvResetPDEV = BOOL(APIENTRY*)(DHPDEV dhpdevOld, DHPDEV dhpdevNew);
using PFN_DrvDisablePDEV = VOID(APIENTRY*)(DHPDEV dhpdev);
using PFN_DrvEnableSurface = HSURF(APIENTRY*)(DHPDEV dhpdev);
using PFN_DrvDisableSurface = VOID(APIENTRY*)(DHPDEV dhpdev);
using PFN_DrvCreateDeviceBitmap = HBITMAP(APIENTRY*)(DHPDEV dhpdev, SIZEL sizl, ULONG iFormat);
using PFN_DrvDeleteDeviceBitmap = VOID(APIENTRY*)(DHSURF dhsurf);

using PFN_DrvStartDoc = BOOL(APIENTRY*)(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
using PFN_DrvEndDoc = BOOL(APIENTRY*)(SURFOBJ* pso, FLONG fl);
using PFN_DrvStartPage = BOOL(APIENTRY*)(SURFOBJ* pso);
using PFN_DrvSendPage = BOOL(APIENTRY*)(SURFOBJ* pso);
using PFN_DrvStartBanding = BOOL(APIENTRY*)(SURFOBJ* pso, POINTL* pptl);
using PFN_DrvNextBand = BOOL(APIENTRY*)(SURFOBJ* pso, POINTL* pptl);
using PFN_DrvEscape = ULONG(APIENTRY*)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
using PFN_DrvDrawEscape = ULONG(APIENTRY*)(SURFOBJ* pso, ULONG iEsc, CLIPOBJ* pco, RECTL* prcl, ULONG cjIn,
                                           PVOID pvIn);

using PFN_DrvBitBlt = BOOL(APIENTRY*)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                      XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                                      BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
using PFN_DrvCopyBits = BOOL(APIENTRY*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                        RECTL* prclDest, POINTL* pptlSrc);
using PFN_DrvStretchBlt = BOOL(APIENTRY*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                          XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                          RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
using PFN_DrvStretchBltROP = BOOL(APIENTRY*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                             XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                                             RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode,
                                             BRUSHOBJ* pbo, DWORD rop4);
using PFN_DrvPlgBlt = BOOL(APIENTRY*)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco,
                                      XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx,
                                      RECTL* prcl, POINTL* pptl, ULONG iMode);
using PFN_DrvAlphaBlend = BOOL(APIENTRY*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                          RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj);
using PFN_DrvTransparentBlt = BOOL(APIENTRY*)(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                              RECTL* prclDst, RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);
using PFN_DrvGradientFill = BOOL(APIENTRY*)(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                                            ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                                            POINTL* pptlDitherOrg, ULONG ulMode);

using PFN_DrvStrokePath = BOOL(APIENTRY*)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                          POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
using PFN_DrvFillPath = BOOL(APIENTRY*)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                        POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
using PFN_DrvStrokeAndFillPath = BOOL(APIENTRY*)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                                 BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                                 POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
using PFN_DrvLineTo = BOOL(APIENTRY*)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                                      RECTL* prclBounds, MIX mix);
using PFN_DrvPaint = BOOL(APIENTRY*)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
using PFN_DrvRealizeBrush = BOOL(APIENTRY*)(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern,
                                            SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
using PFN_DrvDitherColor = ULONG(APIENTRY*)(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul);

using PFN_DrvTextOut = BOOL(APIENTRY*)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                       RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                                       MIX mix);
using PFN_DrvQueryFont = PIFIMETRICS(APIENTRY*)(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid);
using PFN_DrvQueryFontTree = PVOID(APIENTRY*)(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode,
                                              ULONG_PTR* pid);
using PFN_DrvQueryFontData = LONG(APIENTRY*)(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd,
                                             PVOID pv, ULONG cjSize);
using PFN_DrvQueryAdvanceWidths = BOOL(APIENTRY*)(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg,
                                                  PVOID pvWidths, ULONG cGlyphs);
using PFN_DrvGetGlyphMode = ULONG(APIENTRY*)(DHPDEV dhpdev, FONTOBJ* pfo);
using PFN_DrvFontManagement = ULONG(APIENTRY*)(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn,
                                               ULONG cjOut, PVOID pvOut);
using PFN_DrvDestroyFont = VOID(APIENTRY*)(FONTOBJ* pfo);

// ---- Surfaces, bitmaps and palettes (platform/ddi/surface.cpp, palette.cpp) ----

// lWidth is the row stride in bytes; 0 lets the engine pick the DWORD-aligned
// stride. With pvBits null the engine allocates zero-filled bits.
VELWIN_API HBITMAP APIENTRY EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits);
// Makes a surface known to the engine only by its size, format and the driver's own handle,
// without bits the engine could draw into. Drawing on it therefore has to reach the driver through
// the calls it hooks.
VELWIN_API HSURF APIENTRY EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat);
// Ties a surface to its device, and flHooks names the drawing calls the driver wants to receive
// for it. A driver does this in DrvEnableSurface before it returns the handle; the hdev is the one
// given to it by DrvCompletePDEV.
VELWIN_API BOOL APIENTRY EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks);
// Undoes either kind of creation above. Unlock the surface first, since a SURFOBJ pointer still
// held would refer to something that is gone.
VELWIN_API BOOL APIENTRY EngDeleteSurface(HSURF hsurf);
// Turns a handle into the object that the drawing calls take. Check for null, and pair each
// successful lock with one EngUnlockSurface, on error paths too.
VELWIN_API SURFOBJ* APIENTRY EngLockSurface(HSURF hsurf);
// Takes the pointer that the lock returned, not the handle; don't use that pointer afterwards.
VELWIN_API VOID APIENTRY EngUnlockSurface(SURFOBJ* pso);
// Fills the rectangle with iColor, a value in the surface's own format, so an RGB colour has to be
// translated first. The right and bottom edges are not painted.
VELWIN_API BOOL APIENTRY EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor);
// The mode decides which arguments count. An indexed palette reads cColors entries from pulColors,
// while a bit-field palette reads the three masks; for 16-bit 5-6-5 pixels these are 0xF800,
// 0x07E0 and 0x001F.
VELWIN_API HPALETTE APIENTRY EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed,
                                              FLONG flGreen, FLONG flBlue);
// A palette made in DrvEnablePDEV and reported as the device's default is in use as long as the
// PDEV lives, so its place is in DrvDisablePDEV.
VELWIN_API BOOL APIENTRY EngDeletePalette(HPALETTE hpal);

// ---- Text conversion (platform/ddi/text/text.cpp) ----
VELWIN_API VOID APIENTRY EngUnicodeToMultiByteN(LPSTR MultiByteString, ULONG MaxBytesInMultiByteString,
                                                ULONG* BytesInMultiByteString, PWSTR UnicodeString,
                                                ULONG BytesInUnicodeString);

// ---- Transforms and colour translation (platform/ddi/xformobj.cpp, xlateobj.cpp) ----
VELWIN_API ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform);
// Converts cPoints points from pvIn to pvOut, both supplied by the caller with room for all of
// them. The mode picks the direction and whether the points are whole numbers or 28.4 fixed point,
// where 10 is stored as 160. An inverse mode fails if the transform can't be inverted.
VELWIN_API BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut);
// Maps one colour value from the source's format to the destination's. With a null pxlo the
// identity rule above applies and the value comes back unchanged.
VELWIN_API ULONG APIENTRY XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor);

// ---- Clip regions (platform/ddi/regions/clipobj.cpp) ----
VELWIN_API ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection, ULONG cLimit);
// Fills the buffer with a count followed by that many rectangles; cj is its size in bytes. At 4
// bytes for the count and 16 for each rectangle, 164 bytes hold 10. TRUE means that more remain,
// so the last batch arrives together with FALSE: handle the buffer before testing the result, or
// those rectangles are lost. Call CLIPOBJ_cEnumStart first to set the order and the starting
// point.
VELWIN_API BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul);
// Gives the clip region as a path, which the caller then owns and frees with EngDeletePath.
VELWIN_API PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* pco);

// ---- Paths (platform/ddi/regions/pathobj.cpp) ----
VELWIN_API VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* ppo);
// Hands out one run of points per call and, like CLIPOBJ_bEnum, returns TRUE while more follow. A
// path of three runs gives TRUE, TRUE, FALSE, each with valid data. The points are in 28.4 fixed
// point and stay in the engine's memory, so don't free them.
VELWIN_API BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd);
// The bounds are in 28.4 fixed point as well. To get whole pixels, round the left and top down and
// the right and bottom up, or the edges of the shape are cut off.
VELWIN_API VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx);
// For paths the driver obtained itself, as from CLIPOBJ_ppoGetPath. A path that came in as an
// argument of a driver call is the engine's and must not be deleted here.
VELWIN_API VOID APIENTRY EngDeletePath(PATHOBJ* ppo);

// ---- Brushes (platform/ddi/brushobj.cpp) ----
VELWIN_API PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj);
// Returns the driver's own form of the brush. If there is none yet, the engine calls
// DrvRealizeBrush, which gets its memory from BRUSHOBJ_pvAllocRbrush and fills it in; later
// requests can reuse that result. Null means that the brush could not be realized, so check before
// drawing with it.
VELWIN_API PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo);
// The brush's colour as 0x00BBGGRR for a solid brush, 0xFFFFFFFF for others.
VELWIN_API ULONG APIENTRY BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo);

// ---- Fonts and strings (platform/ddi/text/fontobj.cpp, strobj.cpp) ----
VELWIN_API ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, PVOID* ppvGlyph);
// The metrics belong to the engine: read them, don't free them. Check for null first.
VELWIN_API IFIMETRICS* APIENTRY FONTOBJ_pifi(FONTOBJ* pfo);
// The transform from the font's design units to device units. It goes to the XFORMOBJ_ calls and,
// like the FONTOBJ, is not the driver's to free.
VELWIN_API XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ* pfo);
// Gives the font file's bytes and stores their number in pcjFile, which a driver needs to embed or
// download the font. Null is the answer when there is no such file to give, so a driver needs
// another way to output that text.
VELWIN_API PVOID APIENTRY FONTOBJ_pvTrueTypeFontFile(FONTOBJ* pfo, ULONG* pcjFile);
// Sets the string back to its first glyph. Call it before a second pass, for example when one pass
// gathers the glyphs to download and the next one prints them.
VELWIN_API VOID APIENTRY STROBJ_vEnumStart(STROBJ* pstro);
// Supplies a batch of glyph positions, with their number in pc. TRUE again means that more follow,
// so use the batch first and test afterwards.
VELWIN_API BOOL APIENTRY STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos);

// ---- Blit fallbacks on a device surface (platform/ddi/blits/eng_bitblt.cpp, eng_stretch.cpp, eng_blend.cpp) ----
VELWIN_API BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                   RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
                                   POINTL* pptlBrush, ROP4 rop4);
// The plain copy: no mask, brush or raster operation, the same result as EngBitBlt with rop4
// 0xCCCC. Only a start point is given for the source because its size is that of prclDest.
VELWIN_API BOOL APIENTRY EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                     RECTL* prclDest, POINTL* pptlSrc);
// The parameters match PFN_DrvStretchBlt one for one, as those of the other blits here match their
// driver entries, so a driver can pass a call it doesn't handle straight on.
VELWIN_API BOOL APIENTRY EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                       XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                       RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
// Adds a brush and a raster operation to EngStretchBlt. The low byte of rop4 applies where the
// mask is set and the next byte where it is clear; 0xCCCC copies the source in both cases.
VELWIN_API BOOL APIENTRY EngStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                          XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                          RECTL* prclSrc, POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, DWORD rop4);
// The destination is a parallelogram given by three corners in pptfx, and the fourth follows as B
// + C - A. With A (0,0), B (10,0) and C (2,8) it is (12,8).
VELWIN_API BOOL APIENTRY EngPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                   COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl,
                                   POINTL* pptl, ULONG iMode);
// Source and destination rectangles may differ in size, in which case the source is stretched.
// When the source has alpha for each pixel, its colours are expected to be already multiplied by
// that alpha.
VELWIN_API BOOL APIENTRY EngAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                       RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj);
// Source pixels equal to iTransColor are left out, so the destination shows through. The value is
// in the source surface's format and is compared before pxlo translates anything; a colour in the
// destination's format would match the wrong pixels.
VELWIN_API BOOL APIENTRY EngTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                           RECTL* prclDst, RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);
