/*
 * Checks brushes from creation through the driver's realisation to the pixels the engine draws
 * with. Each test builds a TestDevice, creates a brush for its surface and asks for the
 * realisation, which runs the recording driver; what the driver received is then read from
 * Recorded(). Constructing a TestDevice resets that shared record, so a test changes the driver's
 * answers only after the device exists. The tests also cover refused arguments and realisations
 * that fail.
 */
#include <gtest/gtest.h>

#include "ddi/brush.h"
#include "ddi/ddi_test_driver.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using namespace velwin::ddi;
using ddi_test::Recorded;
using ddi_test::TestDevice;

// COLORREF keeps red in the low byte, while the test device keeps it in the high byte of its 24
// bits, so kRed 0x0000FF is expected as 0xFF0000 in device colours.
constexpr COLORREF kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlue = 0xFF0000;

TEST(EngBrush, PublicMembersAndColour) {
  TestDevice dev(SIZEL{16, 16});
  // The device value and the RGB value of red differ, so exchanging the two arguments or members
  // would show.
  auto solid = CreateSolidBrush(dev.so, 0xFF0000, kRed);
  auto hatch = CreateHatchBrush(dev.so, HS_CROSS, kRed, kWhite);
  ASSERT_TRUE(solid && hatch);
  EXPECT_EQ(solid->obj.iSolidColor, 0xFF0000u);
  EXPECT_EQ(hatch->obj.iSolidColor, 0xFFFFFFFFu);
  EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(&solid->obj), kRed);
  EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(&hatch->obj), 0xFFFFFFFFu);
  EXPECT_EQ(BrushFromObj(&hatch->obj), hatch.get());

  // Cleared first, so that an error left by an earlier call cannot satisfy the check.
  SetLastError(0);
  EXPECT_EQ(CreateHatchBrush(dev.so, HS_DDI_MAX, kRed, kWhite), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A plain BRUSHOBJ outside any BrushObject: both calls must refuse it instead of treating it as
  // the start of a larger record.
  BRUSHOBJ foreign{};
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(&foreign, 8), nullptr);
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&foreign), nullptr);
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(&hatch->obj, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Each hatch style reaches the driver once as its 8 x 8 cell with the line
// and background colours in the device's colours; later calls answer the
// same realisation.
TEST(EngBrush, HatchRealisedOnceWithCellAndColours) {
  for (ULONG style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
    // A new device per style empties the record, which is why exactly one realisation is expected
    // in each pass.
    TestDevice dev(SIZEL{16, 16});
    auto brush = CreateHatchBrush(dev.so, style, kRed, kBlue);
    void* first = BRUSHOBJ_pvGetRbrush(&brush->obj);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&brush->obj), first);
    EXPECT_EQ(brush->obj.pvRbrush, first);
    ASSERT_EQ(Recorded().realizations.size(), 1u);
    const auto& call = Recorded().realizations[0];
    EXPECT_EQ(call.target, dev.so);
    EXPECT_EQ(call.hatch, style);
    EXPECT_EQ(call.format, static_cast<ULONG>(BMF_1BPP));
    EXPECT_EQ(call.size.cx, 8);
    EXPECT_EQ(call.size.cy, 8);
    EXPECT_FALSE(call.mask);
    EXPECT_EQ(call.xlate_flags, XO_TABLE);
    // Device colours are blue-green-red: red is 0xFF0000, blue 0x0000FF.
    EXPECT_EQ(call.xlate_table, (std::vector<ULONG>{0xFF0000, 0x0000FF}));
    // Column x is bit 7 - x. For HS_VERTICAL, 0xEF at x = 3 is shifted by 4 and gives 0, a line
    // pixel; every other column gives 1.
    const BYTE* cell = HatchCell(style);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(call.pattern[static_cast<size_t>(y * 8 + x)], ULONG((cell[y] >> (7 - x)) & 1)) << style;
  }
}

TEST(EngBrush, HatchCellsDrawTheirLines) {
  // Lines are 0 bits: count them per style.
  const int lines[] = {8, 8, 8, 8, 15, 16};
  for (ULONG style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
    int zeros = 0;
    // The popcount counts background bits, so 8 minus it counts line pixels. HS_CROSS has 8 + 8 -
    // 1 = 15 because its lines share one pixel; the diagonals of an even-sized cell never meet in
    // one, hence 16.
    for (int y = 0; y < 8; ++y) zeros += 8 - __builtin_popcount(HatchCell(style)[y]);
    EXPECT_EQ(zeros, lines[style]) << style;
  }
}

TEST(EngBrush, PatternRealisedFromItsCopy) {
  TestDevice dev(SIZEL{16, 16});
  // A size other than 8 x 8 shows that the pattern's own dimensions reach the driver.
  HBITMAP hbm = EngCreateBitmap(SIZEL{5, 3}, 0, BMF_8BPP, 0, nullptr);
  SURFOBJ* bitmap = EngLockSurface(reinterpret_cast<HSURF>(hbm));
  // Counted row by row the values repeat 0, 1, 2: pixel (0, 1) is number 5 and holds 2. The
  // recorded pixels are in the same order, so entry i must be i % 3.
  for (LONG y = 0; y < 3; ++y)
    for (LONG x = 0; x < 5; ++x) PutPixel(bitmap, x, y, ULONG(y * 5 + x) % 3);
  Palette colors;
  colors.mode = PAL_INDEXED;
  colors.colors = {0x000000, kRed, kBlue};
  auto brush = CreatePatternBrush(dev.so, bitmap, colors);
  ASSERT_NE(brush, nullptr);
  // The brush keeps its own copy.
  EngDeleteSurface(reinterpret_cast<HSURF>(hbm));
  ASSERT_NE(BRUSHOBJ_pvGetRbrush(&brush->obj), nullptr);
  ASSERT_EQ(Recorded().realizations.size(), 1u);
  const auto& call = Recorded().realizations[0];
  EXPECT_EQ(call.hatch, static_cast<ULONG>(HS_DDI_MAX));
  EXPECT_EQ(call.format, static_cast<ULONG>(BMF_8BPP));
  EXPECT_EQ(call.xlate_table, (std::vector<ULONG>{0x000000, 0xFF0000, 0x0000FF}));
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(call.pattern[i], i % 3);

  // The engine's own drawing sees the pattern in device colours.
  DevicePattern pixels;
  ASSERT_TRUE(ResolveBrush(&brush->obj, dev.so, &pixels));
  EXPECT_FALSE(pixels.solid);
  // Pixel 1 holds index 1, which is kRed in the palette and 0xFF0000 on the device.
  EXPECT_EQ(pixels.pixels[1], 0xFF0000u);
}

// A driver that fails, or answers TRUE without engine memory, leaves no
// realisation; without DrvRealizeBrush nothing is called.
TEST(EngBrush, FailedRealisationAnswersNull) {
  {
    TestDevice dev(SIZEL{16, 16});
    // The driver still allocates its 16 bytes here, so this also checks that the buffer is thrown
    // away when it answers FALSE.
    Recorded().realize_answer = FALSE;
    auto brush = CreateHatchBrush(dev.so, HS_VERTICAL, kRed, kWhite);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&brush->obj), nullptr);
    EXPECT_EQ(brush->obj.pvRbrush, nullptr);
    EXPECT_TRUE(brush->rbrush.empty());
  }
  {
    TestDevice dev(SIZEL{16, 16});
    // The driver answers TRUE but never asks for memory. It is still called, as the count of one
    // below shows.
    Recorded().realize_bytes = 0;
    auto brush = CreateHatchBrush(dev.so, HS_VERTICAL, kRed, kWhite);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&brush->obj), nullptr);
    EXPECT_EQ(Recorded().realizations.size(), 1u);
  }
  {
    // A plain bitmap that is never associated with a device, so there is no driver function to
    // call.
    HBITMAP hbm = EngCreateBitmap(SIZEL{4, 4}, 0, BMF_24BPP, 0, nullptr);
    SURFOBJ* plain = EngLockSurface(reinterpret_cast<HSURF>(hbm));
    auto brush = CreateHatchBrush(plain, HS_VERTICAL, kRed, kWhite);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&brush->obj), nullptr);
    EngDeleteSurface(reinterpret_cast<HSURF>(hbm));
  }
}

// A solid brush asked for its realisation hands the driver an 8 x 8 cell of its colour.
TEST(EngBrush, SolidRealisedAsCellOfItsColour) {
  TestDevice dev(SIZEL{16, 16});
  // Both values are the same colour: red 0x12, green 0x34, blue 0x56, in device order and in
  // COLORREF order.
  auto brush = CreateSolidBrush(dev.so, 0x123456, 0x563412);
  ASSERT_NE(BRUSHOBJ_pvGetRbrush(&brush->obj), nullptr);
  const auto& call = Recorded().realizations.at(0);
  EXPECT_EQ(call.format, static_cast<ULONG>(BMF_24BPP));
  EXPECT_EQ(call.pattern, std::vector<ULONG>(64, 0x123456));
  // The cell is already in the target's format and colours, so the driver is told that no
  // translation is needed.
  EXPECT_EQ(call.xlate_flags, XO_TRIVIAL);
}

}  // namespace
