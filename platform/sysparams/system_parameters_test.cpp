/*
 * Pins down the layout of NONCLIENTMETRICSW at compile time, then calls SystemParametersInfoW,
 * GetSystemMetrics and GetSysColor with known, unknown and mismatched input. Where the last-error
 * code is checked, it is reset to 0 beforehand so that a stale one cannot pass.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "velwin/last_error.h"
#include "velwin/sysparams.h"

namespace {

// The Windows layout: the fonts where Windows has them.
static_assert(offsetof(NONCLIENTMETRICSW, lfCaptionFont) == 24);
// A LOGFONTW takes 92 bytes, so the caption font at 24 ends at 116; the two small-caption sizes
// then take 8 and the next font starts at 124.
static_assert(offsetof(NONCLIENTMETRICSW, iSmCaptionWidth) == 116);
static_assert(offsetof(NONCLIENTMETRICSW, lfSmCaptionFont) == 124);
static_assert(offsetof(NONCLIENTMETRICSW, lfMenuFont) == 224);
static_assert(offsetof(NONCLIENTMETRICSW, lfStatusFont) == 316);
static_assert(offsetof(NONCLIENTMETRICSW, lfMessageFont) == 408);
// 408 plus 92: the last field starts where the shorter accepted size of 500 ends.
static_assert(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth) == 500);

TEST(SystemParameters, NonClientMetricsBySize) {
  // 504 and 500 are the two accepted sizes. The third case has a valid cbSize that uiParam
  // contradicts; in the last two they agree on a size that is neither.
  const struct {
    UINT cbSize;
    UINT uiParam;
    BOOL ok;
  } cases[] = {
      {504, 504, TRUE}, {500, 500, TRUE}, {504, 500, FALSE}, {0, 0, FALSE}, {508, 508, FALSE},
  };
  for (const auto& c : cases) {
    NONCLIENTMETRICSW ncm;
    // The pattern marks untouched bytes: iPaddedBorderWidth still reads 0x5A5A5A5A after a
    // 500-byte call.
    std::memset(&ncm, 0x5A, sizeof ncm);
    ncm.cbSize = c.cbSize;
    SetLastError(0);
    EXPECT_EQ(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, c.uiParam, &ncm, 0), c.ok) << c.cbSize;
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
      continue;
    }
    EXPECT_EQ(ncm.cbSize, c.cbSize);
    EXPECT_EQ(ncm.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(std::u16string(ncm.lfMessageFont.lfFaceName), u"Segoe UI");
    EXPECT_EQ(ncm.lfMessageFont.lfHeight, -12);
    // An old caller's structure ends before the padded border: nothing is
    // written past it.
    EXPECT_EQ(ncm.iPaddedBorderWidth, c.cbSize == 504 ? 4 : 0x5A5A5A5A);
  }
}

TEST(SystemParameters, ReadingsAndRefusals) {
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(work.bottom, GetSystemMetrics(SM_CYSCREEN));
  // Starts TRUE so that the FALSE below shows the call wrote it.
  BOOL cues = TRUE;
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0));
  EXPECT_FALSE(cues);
  // Settings are not kept: a set action fails instead of pretending.
  SetLastError(0);
  EXPECT_FALSE(SystemParametersInfoW(0x0057 /* SPI_SETWORKAREA */, 0, &work, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST(SystemMetrics, WindowsDefaultsAndUnknownIndexes) {
  const struct {
    int index;
    int value;
  } metrics[] = {{SM_CYCAPTION, 23}, {SM_CXDLGFRAME, 3}, {SM_CXEDGE, 2}, {SM_CXSMICON, 16},
                 {SM_CXVSCROLL, 17}, {SM_CXDOUBLECLK, 4}, {SM_CXMENUCHECK, 15}, {-1, 0}, {1000, 0}};
  for (const auto& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0xD77800u);  // RGB(0, 120, 215)
  EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), 0x6D6D6Du);
  // One step outside each end of the 31 colours.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(31), 0u);
}

}  // namespace
