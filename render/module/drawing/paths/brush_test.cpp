// Brushes: the raster-code tables, the realisation DrvRealizeBrush stores,
// and the pen and fill records a selected brush gives.
#include "module/drawing/paths/brush.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ddi/brush.h"
#include "ddi/engine.h"
#include "module/drawing/raster_codes.h"
#include "module/testing/drawing_fixture.h"

namespace brush_test {
namespace {

using velwin::ddi::BrushObject;
using velwin::ddi::Palette;
using Lines = std::vector<std::string>;

// In a ROP4 the low byte is the foreground and the high byte the background, and both keep their
// places in the result. 0xAAF0 gives 13 for F0 in the low byte and 11 for AA in the high one;
// 0x5AFA gives 15 and 7.
TEST(RasterCodes, RopsAndMixesMapThroughTheTwoOperandTable) {
  struct Case {
    ROP4 rop4;
    uint16_t codes;
  } rops[] = {
      {0xF0F0, 13 << 8 | 13}, {0xAAF0, 11 << 8 | 13}, {0x5555, 6 << 8 | 6}, {0xFF00, 16 << 8 | 1},
      {0xCCCC, 13 << 8 | 13},  // a byte outside the table copies the pen
      {0x5AFA, 7 << 8 | 15},
  };
  for (const Case& c : rops) EXPECT_EQ(MapRop3ToRop2Codes(c.rop4), c.codes) << std::hex << c.rop4;
  // The way back from a mix. The mix 6 has no background code, and the expected high byte is then
  // FF, the same as for code 16.
  struct Mix {
    MIX mix;
    ROP4 rop4;
  } mixes[] = {
      {13 | 13 << 8, 0xF0F0}, {13 | 11 << 8, 0xAAF0}, {16 | 1 << 8, 0x00FF}, {6, 0xFF55}, {7 | 7 << 8, 0x5A5A},
  };
  for (const Mix& m : mixes) EXPECT_EQ(MixToRop4(m.mix), m.rop4) << std::hex << m.mix;
  // Every two-operand code survives the trip through a mix and back.
  for (MIX code = 1; code <= 16; ++code) EXPECT_EQ(MapRop3ToRop2Codes(MixToRop4(code | code << 8)), code << 8 | code);
}

class BrushTest : public drawing_testing::DrawingFixture {
 protected:
  // The surface's dhpdev and the bound device must be the same value, because the surface is how
  // PerformRealizeBrush is led to its device data. The zeroed surface in
  // RealisingWithoutItsPartsFails is refused.
  void SetUp() override {
    DrawingFixture::SetUp();
    target_.dhpdev = reinterpret_cast<DHPDEV>(this);
    target_.iBitmapFormat = BMF_24BPP;
    BindDevice(this);
  }

  // Realises the brush as the engine would, with the device's colours.
  const RealizedBrush* Realise(BrushObject* brush, const SURFOBJ* pattern) {
    // The result is the pointer held in the brush's pvRbrush, not a copy, so keep the brush alive
    // while reading it. A null result means that the realisation failed.
    Palette device;
    device.mode = PAL_BGR;
    auto xlate = velwin::ddi::CreateXlate(brush->pattern_palette, device);
    if (!PerformRealizeBrush(&brush->obj, &target_, const_cast<SURFOBJ*>(pattern), nullptr, &xlate->obj,
                             brush->hatch))
      return nullptr;
    return static_cast<const RealizedBrush*>(brush->obj.pvRbrush);
  }

  // A bitmap from rows as they stand top to bottom, stored bottom-up when asked.
  struct Bitmap {
    HBITMAP handle = nullptr;
    SURFOBJ* so = nullptr;
    // The lock is given up before the surface is deleted. The struct holds raw handles and would
    // release them twice if copied, so it is handed around by pointer.
    ~Bitmap() {
      if (so) EngUnlockSurface(so);
      if (handle) EngDeleteSurface(reinterpret_cast<HSURF>(handle));
    }
  };
  // ASSERT macros need a void function, hence the out parameter. A failed one leaves this function
  // but not the calling test.
  void MakeBitmap(Bitmap* bitmap, LONG width, LONG height, ULONG format, const std::vector<std::vector<uint8_t>>& rows,
                  bool bottomUp) {
    bitmap->handle = EngCreateBitmap(SIZEL{width, height}, 0, format, bottomUp ? 0 : BMF_TOPDOWN, nullptr);
    ASSERT_NE(bitmap->handle, nullptr);
    bitmap->so = EngLockSurface(reinterpret_cast<HSURF>(bitmap->handle));
    ASSERT_NE(bitmap->so, nullptr);
    for (LONG y = 0; y < height; ++y) {
      // pvScan0 is the top row in either layout and lDelta is negative for a bottom-up bitmap, so
      // one formula serves both. The signed cast keeps the step backwards intact.
      auto* row = static_cast<uint8_t*>(bitmap->so->pvScan0) + static_cast<ptrdiff_t>(y) * bitmap->so->lDelta;
      // Copies as many bytes as the given row has, so a row must not be longer than the bitmap's
      // stride; padding bytes are left alone.
      std::memcpy(row, rows[static_cast<size_t>(y)].data(), rows[static_cast<size_t>(y)].size());
    }
  }

  // Solid brushes are selected below without being realised first; hatches and patterns go through
  // Realise.
  std::unique_ptr<BrushObject> Solid(ULONG deviceColour) {
    return velwin::ddi::CreateSolidBrush(&target_, deviceColour, 0);
  }

  SURFOBJ target_{};
};

TEST_F(BrushTest, HatchesKeepTheirIndexAndColourTableAndNoPattern) {
  auto brush = velwin::ddi::CreateHatchBrush(&target_, HS_DIAGCROSS, RGB(0xC0, 0x30, 0x30), RGB(255, 255, 255));
  ASSERT_NE(brush, nullptr);
  const RealizedBrush* realized = Realise(brush.get(), brush->pattern.so);
  ASSERT_NE(realized, nullptr);
  EXPECT_EQ(realized->hatch, static_cast<uint32_t>(HS_DIAGCROSS));
  EXPECT_EQ(realized->format, 0u);
  EXPECT_EQ(realized->width, 0u);
  // With no pattern bits stored, the colour table follows the header directly.
  EXPECT_EQ(realized->colourTableOffset, sizeof(RealizedBrush));
  ASSERT_EQ(realized->colourCount, 2u);
  std::vector<uint32_t> table(2);
  std::memcpy(table.data(), reinterpret_cast<const uint8_t*>(realized) + realized->colourTableOffset, 8);
  // The device's colours: red in the high byte.
  EXPECT_EQ(table[0], 0xC03030u);
  EXPECT_EQ(table[1], 0xFFFFFFu);
}

TEST_F(BrushTest, PatternsAreStoredTopRowFirstWithRowsPaddedToFourBytes) {
  // 1 bit a pixel, stored bottom-up by the bitmap.
  Bitmap mono;
  // Each row is one byte of pixels, so padding to four puts the stored rows at offsets 0, 4 and 8.
  MakeBitmap(&mono, 8, 3, BMF_1BPP, {{0x81}, {0x42}, {0x24}}, true);
  // Makes sure that the source really runs bottom-up; otherwise the row order checked below would
  // prove nothing.
  ASSERT_LT(mono.so->lDelta, 0);
  Palette twoColours;
  twoColours.mode = PAL_INDEXED;
  twoColours.colors = {0x000000, 0xFFFFFF};
  auto monoBrush = velwin::ddi::CreatePatternBrush(&target_, mono.so, twoColours);
  ASSERT_NE(monoBrush, nullptr);
  const RealizedBrush* stored = Realise(monoBrush.get(), mono.so);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->format, static_cast<uint32_t>(BMF_1BPP));
  EXPECT_TRUE(stored->flags & BMF_TOPDOWN);
  const auto* rows = reinterpret_cast<const uint8_t*>(stored + 1);
  EXPECT_EQ(rows[0], 0x81);
  EXPECT_EQ(rows[4], 0x42);
  EXPECT_EQ(rows[8], 0x24);

  // 16 bits a pixel (5-6-5): converted to three device bytes a pixel.
  Bitmap wide;
  // Little-endian pairs: 00 F8 is 0xF800 (red), E0 07 is 0x07E0 (green) and 1F 00 is 0x001F
  // (blue).
  MakeBitmap(&wide, 3, 1, BMF_16BPP, {{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}}, false);
  Palette fields;
  fields.mode = PAL_BITFIELDS;
  fields.red = 0xF800;
  fields.green = 0x07E0;
  fields.blue = 0x001F;
  auto wideBrush = velwin::ddi::CreatePatternBrush(&target_, wide.so, fields);
  ASSERT_NE(wideBrush, nullptr);
  const RealizedBrush* converted = Realise(wideBrush.get(), wide.so);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->format, static_cast<uint32_t>(BMF_24BPP));
  EXPECT_EQ(converted->colourTableOffset, sizeof(RealizedBrush) + 12);  // 9 bytes padded to 12
  const auto* pixels = reinterpret_cast<const uint8_t*>(converted + 1);
  // Blue, green, red in memory: red, green, blue pixels.
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 9), (std::vector<uint8_t>{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}));
}

TEST_F(BrushTest, RealisingWithoutItsPartsFails) {
  auto brush = velwin::ddi::CreateHatchBrush(&target_, HS_CROSS, 0, 0xFFFFFF);
  ASSERT_NE(brush, nullptr);
  // Clears the thread's last error, so that the code read afterwards must come from the call under
  // test.
  SetLastError(0);
  EXPECT_FALSE(PerformRealizeBrush(&brush->obj, &target_, brush->pattern.so, nullptr, nullptr, HS_CROSS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SURFOBJ stranger{};
  Palette device;
  device.mode = PAL_BGR;
  auto xlate = velwin::ddi::CreateXlate(brush->pattern_palette, device);
  SetLastError(0);
  // The colour translation is present this time, which leaves the unknown surface as the reason
  // for the refusal.
  EXPECT_FALSE(PerformRealizeBrush(&brush->obj, &stranger, brush->pattern.so, nullptr, &xlate->obj, HS_CROSS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(BrushTest, SelectedBrushesBecomeColoursHatchesAndPatterns) {
  auto red = Solid(0xFF0000);
  auto hatch = velwin::ddi::CreateHatchBrush(&target_, HS_DIAGCROSS, RGB(0xC0, 0x30, 0x30), RGB(255, 255, 255));
  ASSERT_NE(Realise(hatch.get(), hatch->pattern.so), nullptr);
  auto horizontal = velwin::ddi::CreateHatchBrush(&target_, HS_HORIZONTAL, RGB(0, 0, 0), RGB(0, 0xFF, 0));
  ASSERT_NE(Realise(horizontal.get(), horizontal->pattern.so), nullptr);

  Bitmap mono;
  MakeBitmap(&mono, 8, 2, BMF_1BPP, {{0xF0}, {0x0F}}, false);
  Palette blackWhite;
  blackWhite.mode = PAL_INDEXED;
  blackWhite.colors = {0x000000, 0xFFFFFF};
  auto monoBrush = velwin::ddi::CreatePatternBrush(&target_, mono.so, blackWhite);
  ASSERT_NE(Realise(monoBrush.get(), mono.so), nullptr);

  Bitmap indexed;
  MakeBitmap(&indexed, 2, 1, BMF_8BPP, {{0, 1}}, false);
  Palette blueGreen;
  blueGreen.mode = PAL_INDEXED;
  blueGreen.colors = {0xFF0000, 0x00FF00};  // 0x00BBGGRR: blue, green
  auto colourBrush = velwin::ddi::CreatePatternBrush(&target_, indexed.so, blueGreen);
  ASSERT_NE(colourBrush, nullptr);
  const RealizedBrush* colourStored = Realise(colourBrush.get(), indexed.so);
  ASSERT_NE(colourStored, nullptr);
  // The engine realises patterns with index 6: still a pattern, not a colour.
  EXPECT_EQ(colourStored->hatch, 6u);

  // The records' transparency byte: 1 opaque, 2 transparent.
  const POINTL far{40000, 0};
  // The order of the cases matters: the composer does not repeat a mode already in force. "AL 1
  // 13" therefore appears in the first case alone, since the foreground byte F0 gives 13 in all of
  // them. In the hatch records the background colour comes first, and the hatch number is the HS_
  // index plus 12: 0 gives 12, 5 gives 17. The background byte F0 makes bg=1, AA makes bg=2. An
  // origin of 40000 does not fit a signed 16-bit value and is expected as An, not AN.
  struct Case {
    const char* name;
    BRUSHOBJ* brush;
    uint8_t target;
    const POINTL* origin;
    ROP4 rop4;
    Lines records;
  } cases[] = {
      {"solid fill", &red->obj, kBrushFill, nullptr, 0xF0F0, {"AL 1 13", "AM 2 4 #FF0000"}},
      {"solid pen", &red->obj, kBrushPen, nullptr, 0xF0F0, {"AM 1 4 #FF0000"}},
      {"hatch, opaque background", &hatch->obj, kBrushFill, nullptr, 0xF0F0,
       {"AN 0 0 2 4 #FFFFFF hatch=17 bg=1 4 #C03030"}},
      {"hatch, background left alone", &hatch->obj, kBrushFill, nullptr, 0xAAF0,
       {"AN 0 0 2 4 #FFFFFF hatch=17 bg=2 4 #C03030"}},
      {"hatch far out", &horizontal->obj, kBrushFill, &far, 0xF0F0,
       {"An 40000 0 2 4 #00FF00 hatch=12 bg=1 4 #000000"}},
      {"1-bit pattern", &monoBrush->obj, kBrushFill, nullptr, 0xF0F0,
       {"AO 0 0 2 4 #000000 polarity=1 8x2 F00F bg=1 4 #FFFFFF"}},
      {"colour pattern", &colourBrush->obj, kBrushFill, nullptr, 0xF0F0, {"AP 0 0 2 4 8 2x1 1 6 FF000000FF00"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectBrush(devdata(), c.target, c.origin, c.brush, &c.rop4)) << c.name;
    // Records() gives what was sent since its last call, so each case sees its own records.
    // Pattern bytes come without the row padding: the 2x1 colour pattern counts 6 bytes.
    EXPECT_EQ(Records(), c.records) << c.name;
  }
  // Without a raster code no raster mode is sent.
  ComposerResetState(composer());
  ASSERT_TRUE(SelectBrush(devdata(), kBrushFill, nullptr, &red->obj, nullptr));
  EXPECT_EQ(Records(), Lines{"AM 2 4 #FF0000"});
}

// A pattern of more than 65,535 bytes keeps its whole size: the library
// takes it as a 32-bit value.
TEST_F(BrushTest, ALargeColourPatternGoesOutWithItsWholeSize) {
  // 200 x 200 x 3 is 120000 bytes, which cut to 16 bits would read 54464.
  Bitmap large;
  std::vector<std::vector<uint8_t>> rows(200, std::vector<uint8_t>(200));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = static_cast<uint8_t>((x + y) % 2);
  // Stored bottom-up on purpose: the last row starts with index 1, so bits sent in memory order
  // would begin with red instead of black.
  MakeBitmap(&large, 200, 200, BMF_8BPP, rows, true);
  Palette blackRed;
  blackRed.mode = PAL_INDEXED;
  blackRed.colors = {0x000000, 0x0000FF};
  auto brush = velwin::ddi::CreatePatternBrush(&target_, large.so, blackRed);
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(Realise(brush.get(), large.so), nullptr);
  ASSERT_TRUE(SelectBrush(devdata(), kBrushFill, nullptr, &brush->obj, nullptr));
  const Lines lines = Records();
  ASSERT_EQ(lines.size(), 1u);
  // 200 x 200 pixels of three bytes, blue first, first row first: black, red, ...
  EXPECT_EQ(lines[0].substr(0, 42), "AP 0 0 2 4 8 200x200 1 120000 0000000000FF");
}

}  // namespace
}  // namespace brush_test
