/*
 * Compares the sizes and member offsets of the driver interface's records with fixed numbers,
 * since a driver built separately reads these records by offset alone. Two macros turn a type or
 * member into a table row holding its name, the value this build gives and the expected one, and a
 * single loop checks the rows. A changed member type, order or packing in the header shows up here
 * as a named mismatch.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "velwin/winddi.h"

namespace {

// One row of the table; name is there only to tell in a failure message which record or member is
// off.
struct LayoutCase {
  const char* name;
  size_t actual;
  size_t expected;
};

// The # operator makes the label from the arguments, so VEL_OFFSET(SURFOBJ, hsurf, 8) is reported
// as "SURFOBJ.hsurf". Both macros are undefined after the test.
#define VEL_SIZE(T, n) LayoutCase{#T, sizeof(T), n}
#define VEL_OFFSET(T, m, n) LayoutCase{#T "." #m, offsetof(T, m), n}

// Sizes and offsets of the records a driver compiled for Windows x64 reads.
TEST(DdiLayout, RecordsKeepTheirWindowsLayout) {
  // The numbers assume 8-byte pointers and natural alignment. In BRUSHOBJ the 4-byte colour is
  // followed by 4 bytes of padding, so pvRbrush lies at 8. GLYPHBITS ends in a one-byte array at
  // 16, and its 17 bytes round up to 20 for 4-byte alignment.
  const LayoutCase cases[] = {
      VEL_SIZE(SURFOBJ, 80),          VEL_OFFSET(SURFOBJ, hsurf, 8),         VEL_OFFSET(SURFOBJ, dhpdev, 16),
      VEL_OFFSET(SURFOBJ, cjBits, 40), VEL_OFFSET(SURFOBJ, pvBits, 48),      VEL_OFFSET(SURFOBJ, iUniq, 68),
      VEL_OFFSET(SURFOBJ, iBitmapFormat, 72), VEL_OFFSET(SURFOBJ, fjBitmap, 78),
      VEL_SIZE(CLIPOBJ, 24),          VEL_OFFSET(CLIPOBJ, rclBounds, 4),     VEL_OFFSET(CLIPOBJ, fjOptions, 23),
      VEL_SIZE(ENUMRECTS, 20),        VEL_SIZE(PATHOBJ, 8),                  VEL_SIZE(PATHDATA, 16),
      VEL_OFFSET(PATHDATA, pptfx, 8), VEL_SIZE(XFORMOBJ, 4),                 VEL_SIZE(XFORML, 24),
      VEL_SIZE(XLATEOBJ, 24),         VEL_OFFSET(XLATEOBJ, iDstType, 10),    VEL_OFFSET(XLATEOBJ, cEntries, 12),
      VEL_SIZE(BRUSHOBJ, 24),         VEL_OFFSET(BRUSHOBJ, pvRbrush, 8),
      VEL_SIZE(FONTOBJ, 64),          VEL_OFFSET(FONTOBJ, iTTUniq, 16),      VEL_OFFSET(FONTOBJ, iFile, 24),
      VEL_OFFSET(FONTOBJ, ulStyleSize, 40), VEL_OFFSET(FONTOBJ, pvProducer, 56),
      VEL_SIZE(STROBJ, 48),           VEL_OFFSET(STROBJ, rclBkGround, 12),   VEL_OFFSET(STROBJ, pwszOrg, 40),
      VEL_SIZE(GLYPHPOS, 24),         VEL_OFFSET(GLYPHPOS, pgdf, 8),         VEL_OFFSET(GLYPHPOS, ptl, 16),
      VEL_SIZE(GLYPHDEF, 8),          VEL_SIZE(GLYPHBITS, 20),               VEL_OFFSET(GLYPHBITS, aj, 16),
      VEL_SIZE(GLYPHDATA, 64),        VEL_OFFSET(GLYPHDATA, hg, 8),          VEL_OFFSET(GLYPHDATA, rclInk, 32),
      VEL_OFFSET(GLYPHDATA, ptqD, 48),
      VEL_SIZE(IFIMETRICS, 192),      VEL_OFFSET(IFIMETRICS, dpCharSets, 40), VEL_OFFSET(IFIMETRICS, flInfo, 48),
      VEL_OFFSET(IFIMETRICS, fsSelection, 52), VEL_OFFSET(IFIMETRICS, fwdUnderscoreSize, 100),
      VEL_OFFSET(IFIMETRICS, chFirstChar, 108), VEL_OFFSET(IFIMETRICS, wcFirstChar, 112),
      VEL_OFFSET(IFIMETRICS, ptlBaseline, 120), VEL_OFFSET(IFIMETRICS, achVendId, 160),
      VEL_OFFSET(IFIMETRICS, cKerningPairs, 164), VEL_OFFSET(IFIMETRICS, Align, 184),
      VEL_SIZE(FD_XFORM, 16),         VEL_SIZE(POINTFIX, 8),                 VEL_SIZE(RECTFX, 16),
      VEL_SIZE(POINTQF, 16),          VEL_SIZE(LINEATTRS, 40),               VEL_OFFSET(LINEATTRS, elWidth, 12),
      VEL_OFFSET(LINEATTRS, cstyle, 20), VEL_SIZE(BLENDOBJ, 4),              VEL_SIZE(COLORADJUSTMENT, 24),
      VEL_OFFSET(COLORADJUSTMENT, caContrast, 16), VEL_SIZE(TRIVERTEX, 16),  VEL_OFFSET(TRIVERTEX, Red, 8),
      VEL_SIZE(COLORINFO, 120),       VEL_OFFSET(COLORINFO, RedGamma, 84),
      VEL_SIZE(GDIINFO, 320),         VEL_OFFSET(GDIINFO, ulLogPixelsX, 40), VEL_OFFSET(GDIINFO, flTextCaps, 48),
      VEL_OFFSET(GDIINFO, ulAspectXY, 72), VEL_OFFSET(GDIINFO, ptlPhysOffset, 88),
      VEL_OFFSET(GDIINFO, szlPhysSize, 96), VEL_OFFSET(GDIINFO, ulNumPalReg, 104),
      VEL_OFFSET(GDIINFO, ulDevicePelsDPI, 228), VEL_OFFSET(GDIINFO, ulHTPatternSize, 236),
      VEL_OFFSET(GDIINFO, flHTFlags, 244), VEL_OFFSET(GDIINFO, cxHTPat, 272), VEL_OFFSET(GDIINFO, flShadeBlend, 304),
      VEL_OFFSET(GDIINFO, ulPhysicalPixelGamma, 312),
      VEL_SIZE(DEVINFO, 312),         VEL_OFFSET(DEVINFO, lfDefaultFont, 4), VEL_OFFSET(DEVINFO, lfAnsiVarFont, 96),
      VEL_OFFSET(DEVINFO, lfAnsiFixFont, 188), VEL_OFFSET(DEVINFO, iDitherFormat, 284),
      VEL_OFFSET(DEVINFO, cxDither, 288), VEL_OFFSET(DEVINFO, flGraphicsCaps2, 304),
      VEL_SIZE(DRVFN, 16),            VEL_OFFSET(DRVFN, pfn, 8),             VEL_SIZE(DRVENABLEDATA, 16),
      VEL_OFFSET(DRVENABLEDATA, pdrvfn, 8),
  };
  // EXPECT rather than ASSERT, so one run lists every row that differs.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

#undef VEL_SIZE
#undef VEL_OFFSET

}  // namespace
