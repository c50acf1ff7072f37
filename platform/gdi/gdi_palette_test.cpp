// Logical palettes: made, selected, realised into a memory context's DIB
// section, and what is refused.
#include <gtest/gtest.h>

#include <vector>

#include "velwin/gdi.h"
#include "velwin/gdi_palette.h"
#include "velwin/image.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"

namespace velwin {
namespace {

// A palette of the given colours (red, green, blue each).
HPALETTE Palette(const std::vector<PALETTEENTRY>& entries) {
  std::vector<BYTE> bytes(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) logical->palPalEntry[i] = entries[i];
  return CreatePalette(logical);
}

TEST(GdiPalette, MadeOnlyFromAVersion3TableOf1To256Entries) {
  LOGPALETTE one{0x300, 1, {{10, 20, 30, 0}}};
  const HPALETTE made = CreatePalette(&one);
  ASSERT_NE(made, nullptr);
  PALETTEENTRY back{};
  EXPECT_EQ(GetPaletteEntries(made, 0, 0, nullptr), 1u);
  EXPECT_EQ(GetPaletteEntries(made, 0, 4, &back), 1u);
  EXPECT_EQ(back.peGreen, 20);
  EXPECT_EQ(GetPaletteEntries(made, 1, 1, &back), 0u);
  EXPECT_TRUE(DeleteObject(made));
  const LOGPALETTE refused[] = {{0x200, 1, {{0, 0, 0, 0}}}, {0x300, 0, {{0, 0, 0, 0}}}, {0x300, 257, {{0, 0, 0, 0}}}};
  for (const LOGPALETTE& p : refused) {
    SetLastError(0);
    EXPECT_EQ(CreatePalette(&p), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST(GdiPalette, EveryContextStartsWithTheStaticColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const HPALETTE mine = Palette({{1, 2, 3, 0}});
  const HPALETTE first = SelectPalette(dc, mine, FALSE);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(first), GetStockObject(DEFAULT_PALETTE));
  std::vector<PALETTEENTRY> statics(20);
  ASSERT_EQ(GetPaletteEntries(first, 0, 20, statics.data()), 20u);
  EXPECT_EQ(statics[0].peRed + statics[0].peGreen + statics[0].peBlue, 0);                      // black
  EXPECT_EQ(statics[19].peRed + statics[19].peGreen + statics[19].peBlue, 3 * 255);             // white
  // Selected, it stays until it is taken out; SelectObject takes no palette.
  EXPECT_FALSE(DeleteObject(mine));
  EXPECT_EQ(SelectObject(dc, mine), nullptr);
  EXPECT_EQ(SelectPalette(dc, first, FALSE), mine);
  EXPECT_TRUE(DeleteObject(mine));
  EXPECT_EQ(SelectPalette(dc, mine, FALSE), nullptr) << "a deleted palette";
  EXPECT_EQ(SelectPalette(nullptr, first, FALSE), nullptr);
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  DeleteDC(dc);
}

TEST(GdiPalette, RealisedIntoTheColourTableOfTheSelectedPicture) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  // A 2 x 1 one-bit picture: pixel 0 index 1, pixel 1 index 0; black and white.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader = BITMAPINFOHEADER{40, 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  bmi->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
  bmi->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(picture, nullptr);
  static_cast<BYTE*>(bits)[0] = 0x80;
  const auto pixels = [&] {
    BITMAPINFO read{};
    read.bmiHeader = BITMAPINFOHEADER{40, 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> out(8, 0);
    EXPECT_EQ(GetDIBits(dc, picture, 0, 1, out.data(), &read, DIB_RGB_COLORS), 1);
    return out;  // blue, green, red of pixel 0, then of pixel 1
  };
  // A palette realised where no picture of its own is selected maps nothing.
  const HPALETTE colours = Palette({{0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}});
  HPALETTE before = SelectPalette(dc, colours, FALSE);
  EXPECT_EQ(RealizePalette(dc), 0u);
  HGDIOBJ old = SelectObject(dc, picture);
  EXPECT_EQ(pixels(), (std::vector<BYTE>{255, 255, 255, 0, 0, 0, 0, 0}));
  // Two of the three entries fit the picture's table: white becomes red and
  // black blue.
  EXPECT_EQ(RealizePalette(dc), 2u);
  EXPECT_EQ(pixels(), (std::vector<BYTE>{0, 0, 255, 255, 0, 0, 0, 0}));
  SelectObject(dc, old);
  SelectPalette(dc, before, FALSE);
  DeleteObject(colours);
  DeleteObject(picture);
  // A window's context is a true-colour device: nothing to realise.
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(RealizePalette(screen), 0u);
  ReleaseDC(nullptr, screen);
  DeleteDC(dc);
}

}  // namespace
}  // namespace velwin
