// Bitmap files: what ImageMagick writes loads with its pixels, and every
// file outside the supported forms is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "velwin/image.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;

std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  // A file that cannot be opened gives an empty vector, which then fails the comparison.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Opening truncates, so a short file written over a longer one keeps no old tail. The stream
  // closes on return, before the file is loaded.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The 24-bit rows GetDIBits gives for a loaded file, as top-down RGB bytes.
bool LoadAsRgb(const fs::path& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, velwin::WindowsPath(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  BITMAPINFOHEADER& h = info.bmiHeader;
  // The size is the one the caller expects, not one read from the bitmap: GetDIBits refuses a
  // width or height that differs, so a picture of the wrong size fails here.
  h = BITMAPINFOHEADER{40, *width, *height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Without a buffer the call fills in biSizeImage, which sizes the vector for the second call.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, UINT(*height), nullptr, &info, DIB_RGB_COLORS), *height);
  const uint32_t stride = (uint32_t(*width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(h.biSizeImage, stride * uint32_t(*height));
  std::vector<uint8_t> bits(h.biSizeImage);
  const int rows = GetDIBits(dc, bitmap, 0, UINT(*height), bits.data(), &info, DIB_RGB_COLORS);
  // Both are released before the row count is judged, so a failed read leaks neither.
  DeleteDC(dc);
  DeleteObject(bitmap);
  if (rows != *height) return false;
  rgb->clear();
  // The rows came bottom-up, so the last one in memory is the top of the picture.
  for (int y = *height - 1; y >= 0; --y)
    for (int x = 0; x < *width; ++x) {
      const uint8_t* p = bits.data() + size_t(y) * stride + 3 * size_t(x);
      // Turns blue, green, red into red, green, blue and leaves the padding out, to match the raw
      // file: 70 x 46 pixels make 9660 bytes.
      rgb->insert(rgb->end(), {p[2], p[1], p[0]});
    }
  return true;
}

TEST(BitmapFiles, LoadWhatImageMagickWrites) {
  velwin::testing::TempRoot root;
  struct Case {
    const char* name;
    const char* options;  // of convert, reading its built-in 70 x 46 picture
  };
  // Each text ends in the format prefix that the quoted path is appended to. The palette files are
  // asked for uncompressed, since ReadDib takes BI_RGB alone.
  const Case cases[] = {
      {"1 bit", "rose: -monochrome BMP3:"},
      {"4 bits", "rose: -colors 12 -type palette -compress none BMP3:"},
      {"8 bits", "rose: -colors 200 -type palette -compress none BMP3:"},
      {"24 bits", "rose: -type truecolor BMP3:"},
      {"24 bits, V5 header", "rose: -type truecolor BMP:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bmp = root.path() / "rose.bmp", rgb = root.path() / "rose.rgb";
    const auto made = RunTool(std::string("convert ") + c.options + ShellQuoted(bmp));
    // Stops the test, as the cases share their paths and a failed convert could leave the previous
    // case's file to be compared.
    ASSERT_EQ(made.exit_code, 0) << made.out;
    // The pixels as ImageMagick reads its own file back.
    const auto read = RunTool("convert " + ShellQuoted(bmp) + " -depth 8 rgb:" + ShellQuoted(rgb));
    ASSERT_EQ(read.exit_code, 0) << read.out;
    int width = 70, height = 46;
    std::vector<uint8_t> ours;
    ASSERT_TRUE(LoadAsRgb(bmp, &width, &height, &ours)) << GetLastError();
    EXPECT_EQ(ours, ReadFileBytes(rgb));
  }
}

// A 2 x 2 file of the bit count with its colour table and rows.
std::vector<uint8_t> SmallFile(uint16_t bits, uint32_t colors) {
  // A count of 0 reserves the full table but is stored as 0 in the header, so the reader has to
  // work out the default itself.
  const uint32_t table = bits <= 8 ? (colors ? colors : 1u << bits) : 0;
  const uint32_t stride = (2 * bits + 31) / 32 * 4;
  // At 24 bits this is 54, and the file 54 + 2 * 8 = 70 bytes long; at 8 bits the 256 entries put
  // the pixels at 1078.
  const uint32_t off = 14 + 40 + 4 * table;
  std::vector<uint8_t> f(off + 2 * stride, 0);
  // Copies in host order, which matches the file's fields on a little-endian machine.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B', f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, off);
  // The info header starts at 14, so its fields sit 14 bytes further on than ReadDib counts: width
  // 18, height 22, planes 26, bit count 28, compression 30 (left 0, BI_RGB), colours used 46. The
  // test below patches the same offsets.
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  put16(26, 1);
  put16(28, bits);
  put32(46, colors);
  return f;
}

TEST(BitmapFiles, RefuseWhatTheyCannotHold) {
  velwin::testing::TempRoot root;
  auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [](std::vector<uint8_t>& f, size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool loads;
  };
  // The plain forms load, which shows that the refusals below come from the change made and not
  // from SmallFile.
  std::vector<Case> cases = {
      {"1 bit", SmallFile(1, 0), true},
      {"4 bits, 5 colours", SmallFile(4, 5), true},
      {"8 bits, 256 colours", SmallFile(8, 0), true},
      {"24 bits", SmallFile(24, 0), true},
  };
  auto changed = [&](const char* name, uint16_t bits, uint32_t colors, auto&& change) {
    Case c{name, SmallFile(bits, colors), false};
    change(c.file);
    cases.push_back(std::move(c));
  };
  changed("not BM", 24, 0, [](auto& f) { f[1] = 'A'; });
  changed("16 bits", 24, 0, [&](auto& f) { put16(f, 28, 16); });
  changed("32 bits", 24, 0, [&](auto& f) { put16(f, 28, 32); });
  changed("0 bits", 24, 0, [&](auto& f) { put16(f, 28, 0); });
  changed("run-length coded", 8, 0, [&](auto& f) { put32(f, 30, 1); });
  changed("two planes", 24, 0, [&](auto& f) { put16(f, 26, 2); });
  changed("width 0", 24, 0, [&](auto& f) { put32(f, 18, 0); });
  changed("top-down rows", 24, 0, [&](auto& f) { put32(f, 22, uint32_t(-2)); });
  changed("width past the bound", 24, 0, [&](auto& f) { put32(f, 18, 0x8001); });
  // The side bound refuses this before a stride or image size is computed from it.
  changed("width of 2^31 - 1", 24, 0, [&](auto& f) { put32(f, 18, 0x7FFFFFFF); });
  changed("300 colours", 8, 0, [&](auto& f) { put32(f, 46, 300); });
  // The file has its 16 entries, all that 4 bits can name; only the count claims one more.
  changed("17 colours for 4 bits", 4, 16, [&](auto& f) { put32(f, 46, 17); });
  changed("pixel data one byte short", 24, 0, [](auto& f) { f.pop_back(); });
  // Offset 154 passes ReadBitmapFile's check against 54 but fails in ReadDib, as the 256 entries
  // end at 1078.
  changed("pixels inside the colour table", 8, 0, [&](auto& f) { put32(f, 10, 14 + 40 + 100); });
  changed("pixels past the end", 24, 0, [&](auto& f) { put32(f, 10, 0xFFFFFFF0u); });
  changed("a core header", 24, 0, [&](auto& f) { put32(f, 14, 12); });
  // From the info header on there are 56 bytes, fewer than the 124 claimed.
  changed("header longer than the file", 24, 0, [&](auto& f) { put32(f, 14, 124); });
  changed("only the file header", 24, 0, [](auto& f) { f.resize(14); });
  for (const Case& c : cases) {
    const fs::path path = root.path() / "small.bmp";
    WriteFileBytes(path, c.file);
    // Cleared so that the code of the refusal before cannot satisfy the check below.
    SetLastError(0);
    HANDLE h = LoadImageW(nullptr, velwin::WindowsPath(path).c_str(), IMAGE_BITMAP, 0, 0,
                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    EXPECT_EQ(h != nullptr, c.loads) << c.name;
    if (h) {
      EXPECT_TRUE(DeleteObject(h));
    } else {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA)) << c.name;
    }
  }
}

TEST(BitmapFiles, RequestsOutsideFilesAndRowRanges) {
  velwin::testing::TempRoot root;
  const fs::path path = root.path() / "small.bmp";
  std::vector<uint8_t> file = SmallFile(24, 0);
  // Bottom row: blue, green; top row: red, white (BGR bytes, rows padded to 8).
  const uint8_t rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  // 54 is where SmallFile puts 24-bit pixels: 14 + 40 header bytes and no table.
  std::memcpy(file.data() + 54, rows, 16);
  WriteFileBytes(path, file);
  const std::u16string name = velwin::WindowsPath(path);
  EXPECT_EQ(LoadImageW(nullptr, u"C:\\missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);  // a resource name
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 4, 4, LR_LOADFROMFILE), nullptr);  // resizing
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));

  HANDLE bitmap = LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Room for one row: 2 pixels are 6 bytes, padded to 8.
  uint8_t out[8];
  // Filled so that the two zeros expected at the row's end must have been written by GetDIBits.
  std::memset(out, 0xAA, sizeof out);
  // Cutting the 5 lines to the one left is also what keeps the write inside out.
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 1, 5, out, &info, DIB_RGB_COLORS), 1);  // line 1: the top row
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>({0, 0, 255, 255, 255, 255, 0, 0}));
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 2, 1, out, &info, DIB_RGB_COLORS), 0);
  // These refusals come before pixels are written, so 2 rows can be asked for with a buffer of
  // one. The bit count is put back before the width is changed, so that each call has one
  // mismatch.
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 0, 2, out, &info, DIB_RGB_COLORS), 0);
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biWidth = 3;
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 0, 2, out, &info, DIB_RGB_COLORS), 0);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
