// Blits between window and memory contexts: the colour rules of
// monochrome bitmaps, compatible bitmaps, and stretching.
#include <filesystem>

#include "velwin/controls.h"
#include "velwin/image.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/testing/png_compare.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255), kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 220),
                   kGreen = RGB(0, 160, 0);

uint32_t Px(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// A memory context with a 24-bit DIB section of one row of colours.
struct Row {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  explicit Row(std::initializer_list<COLORREF> colours) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, LONG(colours.size()), -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint8_t*>(bits);
    for (COLORREF c : colours) *p++ = GetBValue(c), *p++ = GetGValue(c), *p++ = GetRValue(c);
    old = SelectObject(dc, bitmap);
  }
  ~Row() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

class Blits : public WindowTest {
 protected:
  std::vector<uint32_t> Snap(HWND w) {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    EXPECT_TRUE(paint::SnapshotPixels(w, &width, &height, &px));
    return px;
  }
};

TEST_F(Blits, AMagentaKeyedPictureIsDrawnThroughItsMask) {
  // The classic transparency recipe: a 1-bit copy keyed on the background
  // colour, inverted into a colour mask, merged into the picture; then
  // mask SRCPAINT and picture SRCAND over the window.
  Row image({kMagenta, kRed, kMagenta, kBlue});
  HDC mono_dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ old_mono = SelectObject(mono_dc, mono);
  SetBkColor(image.dc, kMagenta);
  ASSERT_TRUE(BitBlt(mono_dc, 0, 0, 4, 1, image.dc, 0, 0, SRCCOPY)) << GetLastError();
  HDC mask_dc = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateCompatibleBitmap(image.dc, 4, 1);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(mask, sizeof bm, &bm));
  EXPECT_EQ(bm.bmBitsPixel, 24) << "the kind of the bitmap selected into the context";
  HGDIOBJ old_mask = SelectObject(mask_dc, mask);
  ASSERT_TRUE(BitBlt(mask_dc, 0, 0, 4, 1, mono_dc, 0, 0, NOTSRCCOPY));
  ASSERT_TRUE(BitBlt(image.dc, 0, 0, 4, 1, mask_dc, 0, 0, MERGEPAINT));

  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 4, 1});
  Pump();
  HDC dc = GetDC(w);
  HBRUSH green = CreateSolidBrush(kGreen);
  RECT all{0, 0, 4, 1};
  FillRect(dc, &all, green);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 1, mask_dc, 0, 0, SRCPAINT));
  ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 1, image.dc, 0, 0, SRCAND));
  ReleaseDC(w, dc);
  EXPECT_EQ(Snap(w), (std::vector<uint32_t>{Px(kGreen), Px(kRed), Px(kGreen), Px(kBlue)}));

  SelectObject(mono_dc, old_mono);
  SelectObject(mask_dc, old_mask);
  DeleteObject(mono);
  DeleteObject(mask);
  DeleteObject(green);
  DeleteDC(mono_dc);
  DeleteDC(mask_dc);
}

TEST_F(Blits, CompatibleBitmapsAndStretching) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 8, 4});
  Pump();
  HDC dc = GetDC(w);
  HDC memory = CreateCompatibleDC(dc);
  const struct {
    const char* name;
    HDC from;
    int cx;
    int bits;
  } kinds[] = {{"a window's", dc, 4, 32}, {"a fresh memory context's", memory, 4, 1}, {"no size", dc, 0, 1}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    HBITMAP b = CreateCompatibleBitmap(k.from, k.cx, 2);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(b, sizeof bm, &bm));
    EXPECT_EQ(bm.bmBitsPixel, k.bits);
    DeleteObject(b);
  }
  // A 2 x 1 picture stretched over 8 x 4, each target pixel from the one it falls on.
  Row two({kRed, kBlue});
  ASSERT_TRUE(StretchBlt(dc, 0, 0, 8, 4, two.dc, 0, 0, 2, 1, SRCCOPY)) << GetLastError();
  // The window's pixels back into a memory bitmap, and a mono bitmap onto
  // colour in the text and background colours.
  HBITMAP copy = CreateCompatibleBitmap(dc, 8, 4);
  HGDIOBJ old = SelectObject(memory, copy);
  ASSERT_TRUE(BitBlt(memory, 0, 0, 8, 4, dc, 0, 0, SRCCOPY));
  const uint16_t rows[1] = {0x00A0};  // bits 1 0 1 0 ...: the first byte, rows aligned to 16 bits
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, rows);
  HDC mono_dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old_mono = SelectObject(mono_dc, mono);
  SetTextColor(dc, kGreen);
  SetBkColor(dc, kMagenta);
  ASSERT_TRUE(BitBlt(dc, 0, 3, 4, 1, mono_dc, 0, 0, SRCCOPY));
  ReleaseDC(w, dc);
  const std::vector<uint32_t> px = Snap(w);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(px[size_t(x)], Px(x < 4 ? kRed : kBlue)) << x;
  EXPECT_EQ((std::vector<uint32_t>(px.begin() + 24, px.begin() + 28)),
            (std::vector<uint32_t>{Px(kMagenta), Px(kGreen), Px(kMagenta), Px(kGreen)}));
  // The copy holds what the window showed before.
  Row probe({0});
  ASSERT_TRUE(BitBlt(probe.dc, 0, 0, 1, 1, memory, 7, 3, SRCCOPY));
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t bgr[4] = {};
  ASSERT_EQ(GetDIBits(probe.dc, probe.bitmap, 0, 1, bgr, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(RGB(bgr[2], bgr[1], bgr[0]), kBlue);
  SelectObject(memory, old);
  SelectObject(mono_dc, old_mono);
  DeleteObject(copy);
  DeleteObject(mono);
  DeleteDC(memory);
  DeleteDC(mono_dc);
}

TEST_F(Blits, StretchModes) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 2, 1});
  Pump();
  HDC dc = GetDC(w);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetStretchBltMode(dc, 5), 0);
  EXPECT_EQ(SetStretchBltMode(reinterpret_cast<HDC>(uintptr_t(0x77)), HALFTONE), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  // Four pixels onto two: deleting keeps the first of each pair, halftone
  // their mean.
  Row four({kRed, kBlue, kGreen, RGB(255, 255, 255)});
  const struct {
    int mode;
    std::vector<uint32_t> pixels;
  } modes[] = {
      {COLORONCOLOR, {Px(kRed), Px(kGreen)}},
      {HALFTONE, {Px(RGB(100, 0, 110)), Px(RGB(128, 208, 128))}},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    const int previous = GetStretchBltMode(dc);
    EXPECT_EQ(SetStretchBltMode(dc, m.mode), previous);
    EXPECT_EQ(GetStretchBltMode(dc), m.mode);
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 2, 1, four.dc, 0, 0, 4, 1, SRCCOPY)) << GetLastError();
    EXPECT_EQ(Snap(w), m.pixels);
  }
  ReleaseDC(w, dc);
}

// Bitmap files of 8 bits coded in runs and of 32 bits with alpha, shown by
// picture statics, and the second shrunk to half with HALFTONE: against
// ImageMagick's pictures of the same files (its "+append" and "-scale 50%"
// box mean), kept in references/. The statics must match exactly; the
// halftone within 1 in a channel (rounding of the mean).
TEST_F(Blits, PicturesOfFilesAndAHalftoneMatchImageMagick) {
  const std::filesystem::path data = std::filesystem::path(VEL_PAINT_REFERENCES) / ".." / "testdata";
  const std::filesystem::path references(VEL_PAINT_REFERENCES);
  auto load = [&](const char* name) {
    return static_cast<HBITMAP>(LoadImageW(nullptr, velwin::WindowsPath(data / name).c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  };
  HBITMAP rle = load("rose_rle8.bmp"), argb = load("rose_argb32.bmp");
  ASSERT_NE(rle, nullptr) << GetLastError();
  ASSERT_NE(argb, nullptr) << GetLastError();
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 140, 46});
  HWND left = CreateWindowExW(0, u"Static", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 70, 46, w, nullptr,
                              nullptr, nullptr);
  HWND right = CreateWindowExW(0, u"Static", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 70, 0, 70, 46, w, nullptr,
                               nullptr, nullptr);
  SendMessageW(left, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(rle));
  SendMessageW(right, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(argb));
  Pump();
  std::string why;
  EXPECT_TRUE(SnapshotMatches(w, references / "bitmap_forms.png", 0, 0, &why)) << why;

  HWND half = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 35, 23});
  Pump();
  HDC dc = GetDC(half);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, argb);
  SetStretchBltMode(dc, HALFTONE);
  ASSERT_TRUE(StretchBlt(dc, 0, 0, 35, 23, memory, 0, 0, 70, 46, SRCCOPY)) << GetLastError();
  ReleaseDC(half, dc);
  EXPECT_TRUE(SnapshotMatches(half, references / "halftone_rose.png", 35 * 23, 1, &why)) << why;
  SelectObject(memory, old);
  DeleteDC(memory);
  DestroyWindow(w);
  DeleteObject(rle);
  DeleteObject(argb);
}

}  // namespace
}  // namespace velwin::testing
