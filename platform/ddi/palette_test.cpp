/*
 * Checks palette creation, colour conversion in both directions and the translations built from
 * two palettes. The palette tests go through handles from EngCreatePalette and look the records up
 * with FindPalette, while the translation tests build Palette values directly and need no handles.
 * Translations are read both through XLATEOBJ_iXlate, as a driver would, and through the public
 * object's fields. Expected colours are written as 0x00BBGGRR, so 0x0000FF is red.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using namespace velwin::ddi;

TEST(EngPalette, CreationChecksModeAndMasks) {
  ULONG colors[] = {0x000000, 0xFFFFFF};
  struct Case {
    const char* name;
    ULONG mode;
    ULONG count;
    ULONG* entries;
    FLONG r, g, b;
    bool ok;
  };
  // The refused masks each break one rule: 0xFF00 and 0x0FF0 share 0x0F00, 0xF0F000 has a gap
  // between its two runs, and the last case leaves blue at 0.
  const Case cases[] = {
      {"indexed", PAL_INDEXED, 2, colors, 0, 0, 0, true},
      {"indexed without entries", PAL_INDEXED, 2, nullptr, 0, 0, 0, false},
      {"indexed empty", PAL_INDEXED, 0, colors, 0, 0, 0, false},
      {"bitfields 565", PAL_BITFIELDS, 0, nullptr, 0xF800, 0x07E0, 0x001F, true},
      {"bitfields overlapping", PAL_BITFIELDS, 0, nullptr, 0xFF00, 0x0FF0, 0x000F, false},
      {"bitfields with a hole", PAL_BITFIELDS, 0, nullptr, 0xF0F000, 0x00FF, 0x0F00, false},
      {"bitfields missing a mask", PAL_BITFIELDS, 0, nullptr, 0xFF0000, 0xFF00, 0, false},
      {"rgb", PAL_RGB, 0, nullptr, 0, 0, 0, true},
      {"bgr", PAL_BGR, 0, nullptr, 0, 0, 0, true},
      {"cmyk", PAL_CMYK, 0, nullptr, 0, 0, 0, false},
      {"two modes", PAL_RGB | PAL_BGR, 0, nullptr, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so an error left by an earlier one cannot satisfy the check below.
    SetLastError(0);
    HPALETTE pal = EngCreatePalette(c.mode, c.count, c.entries, c.r, c.g, c.b);
    EXPECT_EQ(pal != nullptr, c.ok) << c.name;
    if (pal) {
      EXPECT_TRUE(EngDeletePalette(pal)) << c.name;
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
    }
  }
  EXPECT_FALSE(EngDeletePalette(reinterpret_cast<HPALETTE>(0x4444)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Device colours of each palette kind against RGB (red in the low byte).
TEST(EngPalette, ColoursConvertBothWays) {
  ULONG entries[] = {0x000000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  HPALETTE indexed = EngCreatePalette(PAL_INDEXED, 4, entries, 0, 0, 0);
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  HPALETTE bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  HPALETTE f565 = EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0xF800, 0x07E0, 0x001F);
  HPALETTE f888 = EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0xFF0000, 0x00FF00, 0x0000FF);
  struct Case {
    HPALETTE pal;
    ULONG device;
    COLORREF rgb;
  };
  // Each row is checked in both directions, so it must hold a pair that survives the round trip.
  // In 565, 0xF800 is a red field of 31, which widens to 0xFF and narrows back to 31.
  const Case cases[] = {
      {indexed, 1, 0x0000FF},  {indexed, 3, 0xFFFFFF}, {rgb, 0x123456, 0x123456},   {bgr, 0x123456, 0x563412},
      {f565, 0xF800, 0x0000FF}, {f565, 0x001F, 0xFF0000}, {f565, 0xFFFF, 0xFFFFFF}, {f888, 0x0000FF, 0xFF0000},
      {f888, 0x804020, 0x204080},
  };
  for (const auto& c : cases) {
    auto pal = FindPalette(c.pal);
    // ASSERT leaves the test at once, because the next lines dereference the palette.
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(PaletteToRgb(*pal, c.device), c.rgb) << std::hex << c.device;
    EXPECT_EQ(RgbToPalette(*pal, c.rgb), c.device) << std::hex << c.rgb;
  }
  auto pal = FindPalette(indexed);
  // 0x0000F0 is 15 away from entry 1 in red alone, a squared distance of 225, against 57600 for
  // black.
  EXPECT_EQ(RgbToPalette(*pal, 0x0000F0), 1u);  // nearest entry
  EXPECT_EQ(PaletteToRgb(*pal, 4), 0u);          // past the table
  // The fields of 0x8410 are 16, 32 and 16. The 5-bit ones widen to 0x84 and the 6-bit green to
  // 0x82.
  EXPECT_EQ(PaletteToRgb(*FindPalette(f565), 0x8410), 0x848284u);  // narrow fields widen by repetition
  // The palette table outlives the test, so the handles are released here.
  for (HPALETTE h : {indexed, rgb, bgr, f565, f888}) EngDeletePalette(h);
}

TEST(EngXlate, NullAndTrivialTranslationsAreIdentity) {
  EXPECT_EQ(XLATEOBJ_iXlate(nullptr, 0x123456), 0x123456u);
  Palette rgb{PAL_RGB, {}, 0, 0, 0};
  auto x = CreateXlate(rgb, rgb);
  EXPECT_EQ(x->obj.flXlate, XO_TRIVIAL);
  EXPECT_EQ(XLATEOBJ_iXlate(&x->obj, 0xABCDEF), 0xABCDEFu);
  EXPECT_EQ(XlateFromObj(&x->obj), x.get());
}

TEST(EngXlate, ADriversOwnObjectIsNotFollowed) {
  // A bare XLATEOBJ of the driver's own: nothing lies behind it to read.
  XLATEOBJ bare{};
  bare.flXlate = XO_TO_MONO;
  EXPECT_EQ(XlateFromObj(&bare), nullptr);
  // An object that is not a live record gets this value for any colour, whatever its flXlate says.
  EXPECT_EQ(XLATEOBJ_iXlate(&bare, 5), 0xFFFFFFFFu);
  // Nor is a record once freed.
  Palette rgb{PAL_RGB, {}, 0, 0, 0};
  auto x = CreateXlate(rgb, Palette{PAL_BGR, {}, 0, 0, 0});
  // Kept only as an address: after the reset it is looked up in the live table and must not be
  // dereferenced.
  XLATEOBJ* given = &x->obj;
  x.reset();
  EXPECT_EQ(XlateFromObj(given), nullptr);
}

TEST(EngXlate, IndexedSourceGivesATable) {
  Palette source{PAL_INDEXED, {0x000000, 0x0000FF, 0xFFFFFF}, 0, 0, 0};
  Palette bgr{PAL_BGR, {}, 0, 0, 0};
  auto x = CreateXlate(source, bgr);
  ASSERT_EQ(x->obj.flXlate, XO_TABLE);
  ASSERT_EQ(x->obj.cEntries, 3u);
  ASSERT_NE(x->obj.pulXlate, nullptr);
  // Entry 1 is red, 0x0000FF, and a PAL_BGR target holds red in its high byte.
  EXPECT_EQ(x->obj.pulXlate[1], 0xFF0000u);
  EXPECT_EQ(XLATEOBJ_iXlate(&x->obj, 2), 0xFFFFFFu);
  EXPECT_EQ(XLATEOBJ_iXlate(&x->obj, 3), 0u);  // never past the table

  Palette mono{PAL_INDEXED, {0x000000, 0xFFFFFF}, 0, 0, 0};
  auto to_mono = CreateXlate(source, mono);
  // Red maps to black because it is nearer: 255 squared is 65025, while white differs in two
  // channels and lies at 130050.
  EXPECT_EQ(std::vector<ULONG>(to_mono->obj.pulXlate, to_mono->obj.pulXlate + 3), (std::vector<ULONG>{0, 0, 1}));
}

TEST(EngXlate, DirectPalettesTranslatePerColour) {
  Palette rgb{PAL_RGB, {}, 0, 0, 0};
  Palette f565{PAL_BITFIELDS, {}, 0xF800, 0x07E0, 0x001F};
  auto x = CreateXlate(rgb, f565);
  // Neither flag is set, as the palettes differ and a direct source has no entries to tabulate, so
  // each colour is converted when asked for.
  EXPECT_EQ(x->obj.flXlate & (XO_TRIVIAL | XO_TABLE), 0u);
  // Red 0xFF narrows to 5 bits, 0x1F, and shifted up by 11 gives 0xF800.
  EXPECT_EQ(XLATEOBJ_iXlate(&x->obj, 0x0000FF), 0xF800u);
  EXPECT_EQ(XLATEOBJ_iXlate(&x->obj, 0xFF0000), 0x001Fu);
}

}  // namespace
