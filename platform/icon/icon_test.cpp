// Icons and bitmaps of a module's resources and of files: the pictures
// ImageMagick wrote come back with its pixels, sizes are chosen and shared
// as documented, and damaged data is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "icon/icon_format.h"
#include "icon/sheet_icons.h"
#include "velwin/controls.h"
#include "velwin/icon.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

namespace fs = std::filesystem;

// Loads icons and bitmaps from a resource module and from files, draws them on memory bitmaps and
// compares the bytes with what ImageMagick makes of the same file. The Icons fixture loads the
// module for each test; Target supplies the surface to draw on, and MagickOver the expected
// pixels. Separate tests feed damaged bytes straight to the parsers, compare a window of controls
// with a reference picture, and check the sheet icons.
std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

fs::path TestData(const char* name) { return fs::path(VEL_ICON_TESTDATA) / name; }

// A 24-bit memory context of a size, filled with one colour; its rows.
struct Target {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  int width = 0, height = 0;
  Target(int w, int h, COLORREF fill) : width(w), height(h) {
    BITMAPINFO info{};
    // The negative height makes the rows run top first, so row 0 in memory is the top one, as Px
    // assumes.
    info.bmiHeader = BITMAPINFOHEADER{40, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* q = Px(x, y);
        q[0] = GetBValue(fill), q[1] = GetGValue(fill), q[2] = GetRValue(fill);
      }
  }
  ~Target() {
    // The old bitmap goes back first, because a bitmap still selected into a context cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // Rows are padded to 4 bytes: a width of 70 gives 210 bytes of pixels and a step of 212.
  uint8_t* Px(int x, int y) const { return bits + size_t(y) * ((size_t(width) * 3 + 3) / 4 * 4) + size_t(x) * 3; }
  // The pixels as RGB bytes, rows top first.
  std::vector<uint8_t> Rgb() const {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.insert(out.end(), {Px(x, y)[2], Px(x, y)[1], Px(x, y)[0]});
    return out;
  }
};

// ImageMagick's reading of an icon frame laid over a background colour.
std::vector<uint8_t> MagickOver(const fs::path& ico, int frame, int size, COLORREF bg, const fs::path& scratch) {
  const fs::path rgba = scratch / "frame.rgba";
  // The number in brackets after the file name picks the frame, and the output is bare RGBA bytes
  // without a header.
  const auto run = RunTool("convert " + ShellQuoted(ico.string() + "[" + std::to_string(frame) + "]") +
                           " -depth 8 rgba:" + ShellQuoted(rgba));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const std::vector<uint8_t> px = Bytes(rgba);
  EXPECT_EQ(px.size(), size_t(size) * size_t(size) * 4);
  std::vector<uint8_t> out;
  const uint8_t back[3] = {GetRValue(bg), GetGValue(bg), GetBValue(bg)};
  // Blends with the same rounding as DrawIconEx, so results can be compared byte for byte. Alpha
  // 255 gives back the picture's value and alpha 0 the background, which also covers frames that
  // have just a mask.
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    for (int c = 0; c < 3; ++c) out.push_back(uint8_t((px[i + c] * px[i + 3] + back[c] * (255 - px[i + 3]) + 127) / 255));
  return out;
}

class Icons : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const std::u16string path = WindowsPath(BinDir()) + u"\\velwin_iconres.dll";
    // Loaded for its resources: with DONT_RESOLVE_DLL_REFERENCES neither the entry point nor the
    // imports are run or resolved.
    module_ = LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, and then there is no module to free.
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
    WindowTest::TearDown();
  }
  // A handle that is no icon fails the expectation but lets the test go on with whatever size was
  // left, 0 x 0 at the start.
  static SIZE Size(HANDLE icon) {
    int w = 0, h = 0;
    EXPECT_TRUE(icon::IconSize(static_cast<HICON>(icon), &w, &h));
    return SIZE{w, h};
  }
  HMODULE module_ = nullptr;
  TempRoot root_;
};

TEST_F(Icons, PicturesComeBackAsImageMagickReadsThem) {
  const COLORREF bg = RGB(10, 200, 90);
  struct Case {
    const char* name;
    int frame, size;  // frame 0: 32 x 32, 32 bits with alpha; frame 1: 16 x 16, 4 bits with mask
    bool from_file;
  };
  const Case cases[] = {{"32-bit resource", 0, 32, false}, {"4-bit resource", 1, 16, false},
                        {"32-bit file", 0, 32, true},      {"4-bit file", 1, 16, true}};
  const std::u16string file = WindowsPath(TestData("rose.ico"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HANDLE icon = c.from_file ? LoadImageW(nullptr, file.c_str(), IMAGE_ICON, c.size, c.size, LR_LOADFROMFILE)
                              : LoadImageW(module_, u"ROSE", IMAGE_ICON, c.size, c.size, 0);
    ASSERT_NE(icon, nullptr) << GetLastError();
    EXPECT_EQ(Size(icon).cx, c.size);
    Target t(c.size, c.size, bg);
    // Zero sides without DI_DEFAULTSIZE draw the picture at its own size; with that flag the 16 x
    // 16 case would be scaled to the system size and no longer match.
    ASSERT_TRUE(DrawIconEx(t.dc, 0, 0, static_cast<HICON>(icon), 0, 0, 0, nullptr, DI_NORMAL)) << GetLastError();
    EXPECT_EQ(t.Rgb(), MagickOver(TestData("rose.ico"), c.frame, c.size, bg, root_.path()));
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(icon)));
  }
}

TEST_F(Icons, ABitmapResourceIsTheFileWithoutItsHeader) {
  HBITMAP bitmap = LoadBitmapW(module_, MAKEINTRESOURCEW(20));
  ASSERT_NE(bitmap, nullptr) << GetLastError();
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 70);
  EXPECT_EQ(bm.bmHeight, 46);
  EXPECT_EQ(bm.bmBitsPixel, 4);
  // The same pixels as the file ImageMagick wrote.
  const std::u16string file = WindowsPath(TestData("rose4.bmp"));
  HANDLE from_file = LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(from_file, nullptr);
  Target a(70, 46, 0), b(70, 46, 0);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, bitmap);
  std::vector<uint8_t> rows[2];
  int k = 0;
  // Both bitmaps are read back as 24-bit rows, so they are compared by colour and not by palette
  // index; two palettes in different order would still match.
  for (HANDLE h : {HANDLE(bitmap), from_file}) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 70, 46, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Each padded row is 212 bytes, so 46 rows need 9752.
    rows[k].resize(size_t((70 * 3 + 3) / 4 * 4) * 46);
    EXPECT_EQ(GetDIBits(src, static_cast<HBITMAP>(h), 0, 46, rows[k].data(), &info, DIB_RGB_COLORS), 46);
    ++k;
  }
  EXPECT_EQ(rows[0], rows[1]);
  // The bitmap is still selected here and must leave the context before it is deleted.
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(bitmap);
  DeleteObject(from_file);
  SetLastError(0);
  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(21)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(Icons, SizesAreChosenAndSharedAsAsked) {
  // The module's pictures are 32 x 32 at 32 bits and 16 x 16 at 4 bits. A wish for 24 x 24 is 16
  // away from both, so the deeper one is taken and scaled; 48 x 48 is 32 away from the larger and
  // 64 from the smaller.
  const struct {
    const char* name;
    int cx, cy;
    UINT flags;
    int width;
  } sizes[] = {{"own size: the picture nearest the system size", 0, 0, 0, 32},
               {"the system size", 0, 0, LR_DEFAULTSIZE, 32},
               {"the small picture", 16, 16, 0, 16},
               {"between the two: the one of more colours, scaled", 24, 24, 0, 24},
               {"larger: scaled up", 48, 48, 0, 48}};
  for (const auto& row : sizes) {
    SCOPED_TRACE(row.name);
    HANDLE icon = LoadImageW(module_, MAKEINTRESOURCEW(7), IMAGE_ICON, row.cx, row.cy, row.flags);
    ASSERT_NE(icon, nullptr) << GetLastError();
    EXPECT_EQ(Size(icon).cx, row.width);
    EXPECT_EQ(Size(icon).cy, row.width);
    DestroyIcon(static_cast<HICON>(icon));
  }
  // Shared: one handle for one module, name and size, which DestroyIcon leaves.
  HICON shared = LoadIconW(module_, u"rose");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(LoadIconW(module_, u"ROSE"), shared) << "names match without regard to case";
  // LoadIconW shares at the system size, so the explicit call with both flags must reach the same
  // handle.
  EXPECT_EQ(LoadImageW(module_, u"ROSE", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED), shared);
  EXPECT_NE(LoadImageW(module_, u"ROSE", IMAGE_ICON, 16, 16, LR_SHARED), shared) << "another size";
  // Destroying a shared icon reports success, and the size query after it shows that the handle
  // still works.
  EXPECT_TRUE(DestroyIcon(shared));
  EXPECT_EQ(Size(shared).cx, 32);
  HANDLE own = LoadImageW(module_, u"ROSE", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
  EXPECT_NE(own, shared) << "without LR_SHARED a new one";
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(own)));
  Target t(4, 4, 0);
  SetLastError(0);
  // The handle was destroyed above, so drawing must fail at the handle lookup and not use old
  // pixels.
  EXPECT_FALSE(DrawIconEx(t.dc, 0, 0, static_cast<HICON>(own), 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));

  HICON scaled = nullptr;
  EXPECT_EQ(LoadIconWithScaleDown(module_, u"ROSE", 20, 20, &scaled), S_OK);
  EXPECT_EQ(Size(scaled).cx, 20);
  EXPECT_TRUE(DestroyIcon(scaled));
  // The variable still holds the handle destroyed just before, so the null check after this proves
  // that a failure overwrites the output.
  EXPECT_EQ(LoadIconWithScaleDown(module_, u"MISSING", 20, 20, &scaled),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(scaled, nullptr);
  HICON warning = nullptr;
  EXPECT_EQ(LoadIconWithScaleDown(nullptr, IDI_WARNING, 16, 16, &warning), S_OK);
  EXPECT_EQ(Size(warning).cx, 16);

  const struct {
    const char* name;
    HINSTANCE module;
    LPCWSTR id;
    UINT type, flags;
    DWORD error;
  } refused[] = {{"no such icon", module_, u"MISSING", IMAGE_ICON, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
                 {"no such standard icon", nullptr, MAKEINTRESOURCEW(100), IMAGE_ICON, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
                 {"shared from a file", nullptr, u"C:\\a.ico", IMAGE_ICON, LR_SHARED | LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
                 {"a missing file", nullptr, u"C:\\a.ico", IMAGE_ICON, LR_LOADFROMFILE, ERROR_FILE_NOT_FOUND},
                 {"an unknown flag", module_, u"ROSE", IMAGE_ICON, 0x1000, ERROR_NOT_SUPPORTED},
                 {"an unknown type", module_, u"ROSE", 7, 0, ERROR_INVALID_PARAMETER}};
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    // Cleared in each row, so the code compared below was set by this very call.
    SetLastError(0);
    EXPECT_EQ(LoadImageW(row.module, row.id, row.type, 0, 0, row.flags), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

// The pieces of a small, sound icon file: one 2 x 2 picture of 8 bits.
std::vector<uint8_t> SmallIcon() {
  // Directory header 6, one entry 16, picture header 40, 256 colours of 4 bytes, then two padded
  // rows each for pixels and mask: 1102 bytes in all. Whatever is not set below stays 0.
  std::vector<uint8_t> f(6 + 16 + 40 + 4 * 256 + 2 * 4 + 2 * 4, 0);
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  put16(2, 1), put16(4, 1);
  f[6] = 2, f[7] = 2;
  put16(10, 1), put16(12, 8);
  // The picture takes what follows the 22 bytes of directory, 1102 - 22 = 1080, and starts at
  // offset 22.
  put32(14, uint32_t(f.size() - 22));
  put32(18, 22);
  // The picture header's fields lie at 22 plus their own offset. The height is 4 for a picture of
  // 2 rows, since it counts the mask rows too.
  put32(22, 40), put32(26, 2), put32(30, 4), put16(34, 1), put16(36, 8);
  return f;
}

TEST(IconFormat, DamagedPicturesAndDirectoriesAreRefused) {
  std::vector<icon::DirEntry> entries;
  icon::Picture picture;
  const std::vector<uint8_t> good = SmallIcon();
  ASSERT_TRUE(icon::ParseIconFile(good, &entries));
  ASSERT_EQ(entries.size(), 1u);
  // The undamaged file must pass first, or the refusals below would prove nothing.
  ASSERT_TRUE(icon::DecodePicture(std::span(good).subspan(22), &picture));
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.height, 2);
  struct Case {
    const char* name;
    size_t at;
    std::vector<uint8_t> bytes;  // written over the sound file
    size_t cut = 0;              // bytes taken off the end
  };
  // Positions count from the start of the file, so 30 is the doubled height and 54 the number of
  // colours used, where the bytes 1, 1 make 257 against a limit of 256. With nine pictures
  // claimed, the header check still passes, as 6 + 9 * 16 = 150 bytes exist; the second entry then
  // reads picture bytes as an offset of 524289 and is refused.
  const Case cases[] = {
      {"a cursor directory", 2, {2, 0}},
      {"no pictures", 4, {0, 0}},
      {"more pictures than entries", 4, {9, 0}},
      {"a range past the end", 14, {0xFF, 0xFF, 0, 0}},
      {"an offset past the end", 18, {0xFF, 0xFF, 0, 0}},
      {"a PNG picture", 22, {0x89, 'P', 'N', 'G'}},
      {"an odd doubled height", 30, {3, 0, 0, 0}},
      {"a zero width", 26, {0, 0, 0, 0}},
      {"too wide", 26, {1, 2, 0, 0}},
      {"16 bits a pixel", 36, {16, 0}},
      {"compressed", 38, {1, 0, 0, 0}},
      {"more colours than the bits name", 54, {1, 1, 0, 0}},
      {"the mask cut short", 0, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> f = good;
    std::copy(c.bytes.begin(), c.bytes.end(), f.begin() + ptrdiff_t(c.at));
    f.resize(f.size() - c.cut);
    // A refusal by the directory parser or by the picture decoder counts alike; the test asks that
    // no picture comes out.
    bool decoded = false;
    if (icon::ParseIconFile(f, &entries) && !entries.empty())
      decoded = icon::DecodePicture(std::span(f).subspan(entries[0].offset, entries[0].size), &picture);
    EXPECT_FALSE(decoded);
  }
  // A group directory names its pictures by number, 14 bytes each.
  const uint8_t group[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0x10, 0, 0, 0, 5, 0};
  // The 20 bytes are the header of 6 and one entry of 14, with the id in the last two. One byte
  // less fails the size check.
  ASSERT_TRUE(icon::ParseGroup(group, &entries));
  EXPECT_EQ(entries[0].id, 5);
  EXPECT_EQ(entries[0].bit_count, 32);
  EXPECT_FALSE(icon::ParseGroup(std::span(group, sizeof group - 1), &entries));
}

TEST_F(Icons, StaticsAndButtonsShowTheirPictures) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 60});
  // The background is set on the window class, so it has to be in place before the picture is
  // taken. A system colour stands in for a brush as its index plus 1.
  SetClassLongPtrW(top, GCLP_HBRBACKGROUND, LONG_PTR(COLOR_BTNFACE + 1));
  const char16_t rose[] = {0xFFFF, 7, 0};  // a resource number as the text, as templates give it
  // The last argument becomes the creating instance, the module in which a static control looks up
  // an icon named by its text.
  auto child = [&](const char16_t* cls, const char16_t* text, DWORD style, int x, int w, HINSTANCE from) {
    HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, 10, w, 40, top, nullptr, from, nullptr);
    EXPECT_NE(h, nullptr) << GetLastError();
    return h;
  };
  HWND icon = child(u"Static", rose, SS_ICON, 10, 40, module_);
  EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0) << "loaded from the creating module";
  HWND warning = child(u"Static", u"", SS_ICON, 55, 40, nullptr);
  // The control had no text to load from, so it receives its picture by message.
  SendMessageW(warning, STM_SETICON, WPARAM(LoadIconW(nullptr, IDI_WARNING)), 0);
  HWND info = child(u"Static", u"", SS_ICON | SS_CENTERIMAGE, 95, 40, nullptr);
  SendMessageW(info, STM_SETICON, WPARAM(LoadIconW(nullptr, IDI_INFORMATION)), 0);
  HWND button = child(u"Button", u"", BS_PUSHBUTTON | BS_ICON, 140, 50, nullptr);
  // The icon is shared, so the test has no handle to destroy afterwards.
  SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, LPARAM(LoadImageW(module_, u"ROSE", IMAGE_ICON, 16, 16, LR_SHARED)));
  // The button holds an icon, so asking for a bitmap must give 0 and not the icon's handle under
  // the wrong type.
  EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "asked for the other kind";
  std::string why;
  // No text: at most 40 pixels may differ (the standard icons' curves as
  // another cairo version may rasterise them), each channel by any amount.
  EXPECT_TRUE(SnapshotMatches(top, fs::path(VEL_ICON_REFERENCES) / "icons.png", 40, 255, &why)) << why;
}

}  // namespace
}  // namespace velwin::testing

namespace velwin::testing {
namespace {

// The sheet's heading icons: drawn at the size asked, one shared handle a
// size, and no picture for a number that is none of them.
TEST(SheetIcons, HeadingsHaveTheirOwnPictures) {
  icon::Picture folder, settings;
  ASSERT_TRUE(icon::SheetIcon(64077, 16, 16, &folder));
  ASSERT_TRUE(icon::SheetIcon(64066, 16, 16, &settings));
  // 16 x 16 pixels make 256.
  EXPECT_EQ(folder.pixels.size(), 256u);
  EXPECT_NE(folder.pixels, settings.pixels);
  EXPECT_TRUE(std::any_of(folder.pixels.begin(), folder.pixels.end(), [](uint32_t p) { return p >> 24; }))
      << "something is drawn";
  HICON a = icon::SheetIconHandle(64077, 16, 16);
  ASSERT_NE(a, nullptr);
  // The same number and size must return the same handle, while 32 x 32 counts as another image.
  EXPECT_EQ(icon::SheetIconHandle(64077, 16, 16), a);
  EXPECT_NE(icon::SheetIconHandle(64077, 32, 32), a);
  int w = 0, h = 0;
  EXPECT_TRUE(icon::IconSize(a, &w, &h));
  EXPECT_EQ(std::pair(w, h), std::pair(16, 16));
  for (int id : {64000, 64065, 32512, 0}) {
    // Cleared for each number, so the error is known to come from the call below.
    SetLastError(0);
    EXPECT_EQ(icon::SheetIconHandle(id, 16, 16), nullptr) << id;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND)) << id;
  }
  // A side of 0 is refused even for a number that has a picture.
  EXPECT_FALSE(icon::SheetIcon(64077, 0, 16, &folder));
}

}  // namespace
}  // namespace velwin::testing
