// Pictures in every form a caller hands over: DIB sections written in
// their own form, SetDIBits and StretchDIBits from coded rows, bit fields,
// 16 bits and longer headers, read back through GetDIBits.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "velwin/image.h"
#include "velwin/last_error.h"

namespace dib_forms {
namespace {

// A BITMAPINFO of any header length with masks (after a 40-byte header or
// inside a longer one) and a colour table.
struct Info {
  // Owns the block get() points into, so that pointer holds only while this Info lives and its
  // bytes are not resized.
  std::vector<uint8_t> bytes;
  Info(uint32_t size, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
       std::array<uint32_t, 3> masks = {0, 0, 0}, std::vector<RGBQUAD> table = {}, uint32_t sizeImage = 0) {
    // A 40-byte header has no mask fields, so its three masks take 12 bytes between header and
    // table. A longer header holds them itself, and the table starts right at size.
    const bool after = compression == BI_BITFIELDS && size == 40;
    bytes.assign(size + (after ? 12 : 0) + 4 * table.size(), 0);
    BITMAPINFOHEADER h{size, width, height, 1, bits, compression, sizeImage, 0, 0, uint32_t(table.size()), 0};
    std::memcpy(bytes.data(), &h, sizeof h);
    // Offset 40 serves both layouts: just past a short header, or the mask fields inside a longer
    // one. With BI_BITFIELDS the size must thus be 40 or at least 52.
    if (compression == BI_BITFIELDS) std::memcpy(bytes.data() + 40, masks.data(), 12);
    if (!table.empty()) std::memcpy(bytes.data() + size + (after ? 12 : 0), table.data(), 4 * table.size());
  }
  const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
};

// The bitmap's rows as top-down 0xRRGGBB values, through GetDIBits.
std::vector<uint32_t> Rgb(HBITMAP bitmap, int width, int height) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Rows are padded to 4 bytes: 3 pixels take 9 bytes and a stride of 12.
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> bits(stride * size_t(height));
  // EXPECT, since ASSERT needs a function returning void. If the call writes nothing, the zeroed
  // buffer still yields width * height black values, so callers may index the result.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, UINT(height), bits.data(), &info, DIB_RGB_COLORS), height);
  DeleteDC(dc);
  std::vector<uint32_t> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = bits.data() + size_t(y) * stride + 3 * size_t(x);
      out.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
  return out;
}

// RGBQUAD lists blue first, so the entries are black, red, green and blue.
const std::vector<RGBQUAD> kTable = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

TEST(DibSections, KeepTheCallersFormAndReadAsTheirColours) {
  struct Case {
    const char* name;
    Info info;
    std::vector<uint8_t> row;  // the top row's bytes: pixels red, green, blue
  };
  // Multi-byte pixels are little-endian: 0x00, 0x7C is 0x7C00, full red in 5-5-5. With 4 bits the
  // left pixel is the high half, so 0x12, 0x30 names entries 1, 2, 3. Trailing zeros pad the rows
  // to 4 bytes.
  const Case cases[] = {
      {"4 bits", Info(40, 3, -1, 4, BI_RGB, {}, kTable), {0x12, 0x30, 0, 0}},
      {"8 bits", Info(40, 3, -1, 8, BI_RGB, {}, kTable), {1, 2, 3, 0}},
      {"16 bits 5-5-5", Info(40, 3, -1, 16, BI_RGB), {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}},
      {"16 bits 5-6-5 bit fields", Info(40, 3, -1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}),
       {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}},
      {"16 bits 5-6-5 in a V5 header", Info(124, 3, -1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}),
       {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}},
      {"32 bits, red in the lowest byte", Info(40, 3, -1, 32, BI_BITFIELDS, {0xFF, 0xFF00, 0xFF0000}),
       {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}},
      {"24 bits, bottom-up, one row", Info(108, 3, 1, 24, BI_RGB), {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, c.info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr) << GetLastError();
    ASSERT_NE(bits, nullptr);
    // The pixels go straight into the section's memory, so the read below shows that this memory
    // is the bitmap itself and not a copy.
    std::memcpy(bits, c.row.data(), c.row.size());
    EXPECT_EQ(Rgb(bitmap, 3, 1), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}));
    // What the context draws lands in the caller's form (bit fields too).
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 1, 1, WHITENESS));
    // The bitmap leaves the context before it is read and deleted: GDI wants GetDIBits to get a
    // bitmap that no context holds, and does not delete a selected one.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Forms of 8 bits or fewer are left out because kTable has no white for the pixel to become.
    if (c.info.get()->bmiHeader.biBitCount > 8) {
      EXPECT_EQ(Rgb(bitmap, 3, 1)[0], 0xFFFFFFu);
    }
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  // Among the masks, 0xF400 leaves bit 11 unset between bits 12 and 10, and 0x1FF00 shares bit 16
  // with 0xFF0000.
  const struct {
    const char* name;
    Info info;
  } refused[] = {
      {"8-bit runs", Info(40, 3, 1, 8, BI_RLE8, {}, kTable)},
      {"4-bit runs", Info(40, 3, 1, 4, BI_RLE4, {}, kTable)},
      {"2 bits", Info(40, 3, 1, 2, BI_RGB)},
      {"bit fields of 24 bits", Info(40, 3, 1, 24, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF})},
      {"a mask with a gap", Info(40, 3, 1, 16, BI_BITFIELDS, {0xF400, 0x03E0, 0x001F})},
      {"masks overlapping", Info(40, 3, 1, 32, BI_BITFIELDS, {0xFF0000, 0x1FF00, 0xFF})},
      {"a header of 64 bytes", Info(64, 3, 1, 24, BI_RGB)},
      {"height 0", Info(40, 3, 0, 24, BI_RGB)},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // Starts non-null so that the last check shows the refused call itself storing null.
    void* bits = reinterpret_cast<void*>(1);
    // Clears the code left by the round before, which is the same one and would let a call that
    // sets none pass.
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, c.info.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(bits, nullptr);
  }
}

// A white 24-bit section, w x h, bottom-up.
HBITMAP White(int w, int h) {
  Info info(40, w, h, 24, BI_RGB);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  // Fills the padding too: 4 x 2 pixels are 2 rows of 12 bytes. The caller deletes the bitmap.
  std::memset(bits, 0xFF, (size_t(w) * 3 + 3) / 4 * 4 * size_t(h));
  return bitmap;
}

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;

TEST(SetDIBits, SetsRowsFromEveryFormAtTheirPlace) {
  // Runs of 8 bits, 4 x 2: bottom row red red green green, top row given
  // absolutely as blue, black, red (the last pixel left at entry 0).
  const std::vector<uint8_t> runs = {2, 1, 2, 2, 0, 0, 0, 3, 3, 0, 1, 0, 0, 1};
  {
    HBITMAP target = White(4, 2);
    // The 14 bytes read: two of entry 1, two of entry 2, end of line (0, 0); then 0, 3 announces
    // the plain entries 3, 0, 1, followed by a zero that keeps their count even; 0, 1 ends the
    // picture.
    Info info(40, 4, 2, 8, BI_RLE8, {}, kTable, uint32_t(runs.size()));
    // SetDIBits sets a coded picture whole: start must be 0, and the result is the picture's
    // height whatever cLines says.
    EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, runs.data(), info.get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(Rgb(target, 4, 2), (std::vector<uint32_t>{B, K, R, K, R, R, G, G}));
    DeleteObject(target);
  }
  {
    // Line 1 of a bottom-up 16-bit picture of 2 rows: the top row alone.
    HBITMAP target = White(2, 2);
    const uint8_t line[4] = {0x00, 0x7C, 0x1F, 0x00};  // red, blue
    Info info(40, 2, 2, 16, BI_RGB);
    // With height 2 and bottom-up rows, SetDIBits places this row at 2 - 1 - (1 + 0) = 0 from the
    // top.
    EXPECT_EQ(SetDIBits(nullptr, target, 1, 1, line, info.get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(Rgb(target, 2, 2), (std::vector<uint32_t>{R, B, W, W}));
    // A top-down picture counts from its top: line 1 is the lower row.
    Info down(40, 2, -2, 32, BI_BITFIELDS, {0xFF, 0xFF00, 0xFF0000});
    const uint8_t row[8] = {0, 255, 0, 0, 0, 0, 0, 0};  // green, black
    EXPECT_EQ(SetDIBits(nullptr, target, 1, 5, row, down.get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(Rgb(target, 2, 2), (std::vector<uint32_t>{R, B, G, K}));
    DeleteObject(target);
  }
  {
    // Onto a palette bitmap: the nearest entry.
    Info eight(40, 2, 1, 8, BI_RGB, {}, kTable);
    HBITMAP target = CreateDIBSection(nullptr, eight.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    const uint8_t px[8] = {10, 10, 240, 0, 200, 20, 20, 0};  // nearly red, nearly blue
    Info source(40, 2, 1, 32, BI_RGB);
    EXPECT_EQ(SetDIBits(nullptr, target, 0, 1, px, source.get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(Rgb(target, 2, 1), (std::vector<uint32_t>{R, B}));
    DeleteObject(target);
  }
  HBITMAP target = White(4, 2);
  // If a refused call drew these zeros, they would show on the white target in the final check.
  const uint8_t any[64] = {};
  // A length of 4 stops the runs before any end code, and use 1 is DIB_PAL_COLORS.
  const struct {
    const char* name;
    Info info;
    UINT start, lines;
    UINT use;
  } refused[] = {
      {"runs without their length", Info(40, 4, 2, 8, BI_RLE8, {}, kTable), 0, 2, DIB_RGB_COLORS},
      {"runs from line 1", Info(40, 4, 2, 8, BI_RLE8, {}, kTable, 14), 1, 1, DIB_RGB_COLORS},
      {"runs without their end", Info(40, 4, 2, 8, BI_RLE8, {}, kTable, 4), 0, 2, DIB_RGB_COLORS},
      {"a mask of 0", Info(40, 4, 2, 16, BI_BITFIELDS, {0xF800, 0, 0x1F}), 0, 2, DIB_RGB_COLORS},
      {"start past the picture", Info(40, 4, 2, 24, BI_RGB), 2, 1, DIB_RGB_COLORS},
      {"no lines", Info(40, 4, 2, 24, BI_RGB), 0, 0, DIB_RGB_COLORS},
      {"palette indexes", Info(40, 4, 2, 8, BI_RGB, {}, kTable), 0, 2, 1},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    // The first letter of the name picks the data: cases starting with r get the coded runs, which
    // matters when one is renamed or added.
    EXPECT_EQ(SetDIBits(nullptr, target, c.start, c.lines, c.name[0] == 'r' ? runs.data() : any, c.info.get(), c.use),
              0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  Info plain(40, 4, 2, 24, BI_RGB);
  // The picture is a good one here because SetDIBits decodes it before looking up the handle; a
  // bad form would give ERROR_INVALID_PARAMETER instead.
  EXPECT_EQ(SetDIBits(nullptr, reinterpret_cast<HBITMAP>(uintptr_t(0x99)), 0, 2, any, plain.get(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(Rgb(target, 4, 2), std::vector<uint32_t>(8, W)) << "a refused call leaves the bitmap alone";
  DeleteObject(target);
}

TEST(StretchDIBits, DrawsCodedRowsAndBitFields) {
  HBITMAP target = White(4, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  // 2 x 1 runs: red, green; doubled across the whole bitmap.
  const uint8_t runs[] = {1, 1, 1, 2, 0, 1};
  Info coded(40, 2, 1, 8, BI_RLE8, {}, kTable, sizeof runs);
  // The result counts the source rows, 1, not the 2 rows painted.
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 2, 1, runs, coded.get(), DIB_RGB_COLORS, SRCCOPY), 1);
  SelectObject(dc, old);
  EXPECT_EQ(Rgb(target, 4, 2), (std::vector<uint32_t>{R, R, G, G, R, R, G, G}));
  SelectObject(dc, target);
  // 5-6-5 in a V5 header, top-down, into the lower right pixel.
  const uint8_t fields[] = {0x1F, 0x00, 0x00, 0x00};
  Info v5(124, 1, -1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
  EXPECT_EQ(StretchDIBits(dc, 3, 1, 1, 1, 0, 0, 1, 1, fields, v5.get(), DIB_RGB_COLORS, SRCCOPY), 1);
  // 0x0FE0 reaches up to bit 11, which 0xF800 also holds.
  Info bad(40, 1, 1, 16, BI_BITFIELDS, {0xF800, 0x0FE0, 0x001F});
  SetLastError(0);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, fields, bad.get(), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SelectObject(dc, old);
  EXPECT_EQ(Rgb(target, 4, 2), (std::vector<uint32_t>{R, R, G, G, R, R, G, B}));
  DeleteDC(dc);
  DeleteObject(target);
}

TEST(StretchDIBits, HalftoneAveragesWhatEachPixelCovers) {
  HBITMAP target = White(2, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  // Four pixels of 16 bits (red, blue, green, white) onto two.
  const uint8_t four[8] = {0x00, 0x7C, 0x1F, 0x00, 0xE0, 0x03, 0xFF, 0x7F};
  Info info(40, 4, 1, 16, BI_RGB);
  // The call returns the mode it replaces, and a new context starts at BLACKONWHITE.
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 4, 1, four, info.get(), DIB_RGB_COLORS, SRCCOPY), 1);
  SelectObject(dc, old);
  // Red and blue average to 127.5 in two channels, rounded up to 0x80; green and white give 0x80,
  // 0xFF, 0x80.
  EXPECT_EQ(Rgb(target, 2, 1), (std::vector<uint32_t>{0x800080, 0x80FF80}));
  SelectObject(dc, target);
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), HALFTONE);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 4, 1, four, info.get(), DIB_RGB_COLORS, SRCCOPY), 1);
  SelectObject(dc, old);
  // Without averaging, the first pixel of each pair is kept: red from red and blue, green from
  // green and white.
  EXPECT_EQ(Rgb(target, 2, 1), (std::vector<uint32_t>{R, G}));
  DeleteDC(dc);
  DeleteObject(target);
}

}  // namespace
}  // namespace dib_forms
