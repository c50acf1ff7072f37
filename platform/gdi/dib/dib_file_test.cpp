// Bitmap files: what ImageMagick writes loads with its pixels, and every
// file outside the supported forms is refused.
#include <gtest/gtest.h>

#include <array>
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

// A file that cannot be opened gives an empty vector, so the comparison in the caller fails
// instead of this read.
std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates what an earlier case left at the same path, and the stream's destructor
// flushes and closes, so the bytes are out before the caller loads the file.
void WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The 24-bit rows GetDIBits gives for a loaded file, as top-down RGB bytes.
bool LoadAsRgb(const fs::path& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  // width and height are only read here: the caller must set them to the picture's size, with a
  // positive height, since it counts the rows and sizes the buffer.
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, velwin::WindowsPath(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  BITMAPINFOHEADER& h = info.bmiHeader;
  h = BITMAPINFOHEADER{40, *width, *height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Without a buffer GetDIBits copies nothing, yet returns the row count and fills biSizeImage. h
  // refers into info, so the size is seen below and sets the length of bits.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, UINT(*height), nullptr, &info, DIB_RGB_COLORS), *height);
  // Rows are padded to 4 bytes: a width of 70 gives 210 bytes, rounded up to 212, and 46 rows make
  // 9752.
  const uint32_t stride = (uint32_t(*width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(h.biSizeImage, stride * uint32_t(*height));
  std::vector<uint8_t> bits(h.biSizeImage);
  const int rows = GetDIBits(dc, bitmap, 0, UINT(*height), bits.data(), &info, DIB_RGB_COLORS);
  // Both handles are released before the row count is looked at, so a short read does not leave
  // them behind.
  DeleteDC(dc);
  DeleteObject(bitmap);
  if (rows != *height) return false;
  rgb->clear();
  // The positive height made GetDIBits give the bottom row first; walking the rows backwards and
  // swapping blue with red gives the order of ImageMagick's rgb: output. The padding at the end of
  // a row is left out.
  for (int y = *height - 1; y >= 0; --y)
    for (int x = 0; x < *width; ++x) {
      const uint8_t* p = bits.data() + size_t(y) * stride + 3 * size_t(x);
      rgb->insert(rgb->end(), {p[2], p[1], p[0]});
    }
  return true;
}

// The pixels are compared with ImageMagick's own reading of the file, not with the source picture,
// because reducing colours or bits changes the picture before it is written.
TEST(BitmapFiles, LoadWhatImageMagickWrites) {
  velwin::testing::TempRoot root;
  struct Case {
    const char* name;
    const char* options;  // of convert, reading its built-in 70 x 46 picture
  };
  const Case cases[] = {
      {"1 bit", "rose: -monochrome BMP3:"},
      {"4 bits", "rose: -colors 12 -type palette -compress none BMP3:"},
      {"8 bits", "rose: -colors 200 -type palette -compress none BMP3:"},
      {"24 bits", "rose: -type truecolor BMP3:"},
      {"24 bits, V5 header", "rose: -type truecolor BMP:"},
      {"16 bits 5-6-5, masks in a V5 header", "rose: -define bmp:subtype=RGB565 BMP:"},
      {"16 bits 5-5-5, masks in a V5 header", "rose: -define bmp:subtype=RGB555 BMP:"},
      {"32 bits with alpha, V5 header", "rose: -type truecoloralpha BMP:"},
      {"8 bits run-length coded, 200 colours", "rose: -colors 200 -type palette -compress rle BMP3:"},
      {"8 bits run-length coded, 12 colours", "rose: -colors 12 -type palette -compress rle BMP3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bmp = root.path() / "rose.bmp", rgb = root.path() / "rose.rgb";
    // The path is appended directly to the options, so each row of the table must end with its
    // BMP3: or BMP: prefix.
    const auto made = RunTool(std::string("convert ") + c.options + ShellQuoted(bmp));
    ASSERT_EQ(made.exit_code, 0) << made.out;
    // The pixels as ImageMagick reads its own file back.
    const auto read = RunTool("convert " + ShellQuoted(bmp) + " -depth 8 rgb:" + ShellQuoted(rgb));
    ASSERT_EQ(read.exit_code, 0) << read.out;
    // The size of the built-in rose: picture; LoadAsRgb needs it beforehand and does not find it
    // out.
    int width = 70, height = 46;
    std::vector<uint8_t> ours;
    ASSERT_TRUE(LoadAsRgb(bmp, &width, &height, &ours)) << GetLastError();
    EXPECT_EQ(ours, ReadFileBytes(rgb));
  }
}

// A 2 x 2 file of the bit count with its colour table and rows.
std::vector<uint8_t> SmallFile(uint16_t bits, uint32_t colors) {
  // A count of 0 stands for the full table of 2^bits entries, and above 8 bits there is none. For
  // 4 bits and 5 colours the table takes 20 bytes, the pixels start at 74 and two rows of 4 bytes
  // end the file at 82.
  const uint32_t table = bits <= 8 ? (colors ? colors : 1u << bits) : 0;
  const uint32_t stride = (2 * bits + 31) / 32 * 4;
  const uint32_t off = 14 + 40 + 4 * table;
  std::vector<uint8_t> f(off + 2 * stride, 0);
  // memcpy, because fields sit at offsets such as 18 that are not multiples of 4. The bytes land
  // in the host's order, which matches the file format on a little-endian machine.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B', f[1] = 'M';
  // Offsets count from the start of the file, with the info header at 14: width at 18, height at
  // 22, planes at 26, bit count at 28, compression at 30, image size at 34, colours used at 46.
  // The tests patch the same offsets; fields not written stay 0, so compression is BI_RGB.
  put32(2, uint32_t(f.size()));
  put32(10, off);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  put16(26, 1);
  put16(28, bits);
  put32(46, colors);
  return f;
}

// A 2 x 2 file of 16 or 32 bits (or another count) with BI_BITFIELDS and
// the masks after its 40-byte header.
std::vector<uint8_t> FieldsFile(uint16_t bits, std::array<uint32_t, 3> masks) {
  const uint32_t stride = (2 * bits + 31) / 32 * 4;
  std::vector<uint8_t> f(14 + 40 + 12 + 2 * stride, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B', f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 14 + 40 + 12);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  put16(26, 1);
  put16(28, bits);
  // Compression 3 is BI_BITFIELDS. With a 40-byte header the reader looks for red, green and blue
  // masks right behind it, at 54, which puts the pixels at 66.
  put32(30, 3);
  for (size_t k = 0; k < 3; ++k) put32(54 + 4 * k, masks[k]);
  return f;
}

// A 2-row file (2 pixels wide unless told) of 8 or 4 bits coded in runs (BI_RLE8, BI_RLE4), four
// colours, biSizeImage the runs' length.
std::vector<uint8_t> RunFile(uint16_t bits, const std::vector<uint8_t>& runs, int32_t width = 2) {
  const uint32_t off = 14 + 40 + 16;
  std::vector<uint8_t> f(off, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B', f[1] = 'M';
  put32(10, off);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  put16(26, 1);
  put16(28, bits);
  put32(18, uint32_t(width));
  // 1 is BI_RLE8 and 2 is BI_RLE4; the reader takes each only with its own bit count, 8 or 4.
  put32(30, bits == 8 ? 1 : 2);
  put32(34, uint32_t(runs.size()));
  put32(46, 4);
  // Entries are blue, green, red and an unused byte: 0 is black, 1 red, 2 green and 3 blue.
  const uint8_t table[16] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  std::memcpy(&f[54], table, 16);
  f.insert(f.end(), runs.begin(), runs.end());
  // ImageMagick wants more bytes than the runs; biSizeImage ends them.
  f.resize(f.size() + 64);
  // Written last, once the runs and the extra bytes have given the file its final length.
  put32(2, uint32_t(f.size()));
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
  std::vector<Case> cases = {
      {"1 bit", SmallFile(1, 0), true},
      {"4 bits, 5 colours", SmallFile(4, 5), true},
      {"8 bits, 256 colours", SmallFile(8, 0), true},
      {"24 bits", SmallFile(24, 0), true},
  };
  // Starts from a SmallFile that loads as it is and spoils it afterwards, so the refusal comes
  // from that change alone. The table and rows keep the sizes of the unspoiled file.
  auto changed = [&](const char* name, uint16_t bits, uint32_t colors, auto&& change) {
    Case c{name, SmallFile(bits, colors), false};
    change(c.file);
    cases.push_back(std::move(c));
  };
  cases.push_back({"16 bits", SmallFile(16, 0), true});
  cases.push_back({"32 bits", SmallFile(32, 0), true});
  Case topDown{"top-down rows", SmallFile(24, 0), true};
  // A negative height means the top row comes first; the amount of pixel data stays the same.
  put32(topDown.file, 22, uint32_t(-2));
  cases.push_back(topDown);
  cases.push_back({"bit fields 5-6-5 after a 40-byte header", FieldsFile(16, {0xF800, 0x07E0, 0x001F}), true});
  cases.push_back({"bit fields of 32 bits", FieldsFile(32, {0xFF, 0xFF00, 0xFF0000}), true});
  cases.push_back({"bit fields, a mask of 0", FieldsFile(16, {0xF800, 0, 0x001F}), false});
  // Each mask is a single run here, so only the comparison of pairs can refuse it: 0xF800 and
  // 0x0FE0 share bit 0x0800.
  cases.push_back({"bit fields overlapping", FieldsFile(16, {0xF800, 0x0FE0, 0x001F}), false});
  // 0xF400 shifted down to its lowest set bit is 0x3D, binary 111101; the zero inside makes it
  // more than one run.
  cases.push_back({"bit fields, a mask with a gap", FieldsFile(16, {0xF000 | 0x0400, 0x03E0, 0x001F}), false});
  cases.push_back({"bit fields past 16 bits", FieldsFile(16, {0x1F0000, 0x07E0, 0x001F}), false});
  cases.push_back({"bit fields of 24 bits", FieldsFile(24, {0xFF0000, 0xFF00, 0xFF}), false});
  // Pictures coded in runs, 4 pixels wide: a run of 4, end of line, three
  // pixels given absolutely (padded to 16 bits), end of bitmap.
  cases.push_back({"8-bit runs", RunFile(8, {4, 1, 0, 0, 0, 3, 3, 2, 1, 0, 0, 1}, 4), true});
  // The value 0x12 alternates its halves, high one first: 1, 2, 1, 2. The absolute pixels 3, 1, 2
  // fill two bytes, already a multiple of 16 bits, so no padding byte follows.
  cases.push_back({"4-bit runs", RunFile(4, {4, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}, 4), true});
  // The delta moves one pixel right and one row up before the single pixel of entry 3; the pixels
  // it skips keep entry 0.
  cases.push_back({"a delta over the picture", RunFile(8, {0, 2, 1, 1, 1, 3, 0, 1}), true});
  // The two runs fill the whole 2 x 2 picture, but the end mark is still required.
  cases.push_back({"runs without the end-of-bitmap mark", RunFile(8, {2, 1, 0, 0, 2, 1}), false});
  // Two 8-bit pixels are padded to 4 bytes, so a run of 4 fits and its last two values are
  // dropped, while 5 is refused. At 4 bits the same 4 bytes hold 8 values, hence the run of 9
  // further down.
  cases.push_back({"a run into the row's padding", RunFile(8, {4, 1, 0, 1}), true});
  cases.push_back({"a run past the row's padding", RunFile(8, {5, 1, 0, 1}), false});
  cases.push_back({"a 4-bit run past the row's padding", RunFile(4, {9, 0x11, 0, 1}), false});
  // The second end of line by itself is accepted; the run after it is refused, as it would start
  // in row 2 of rows 0 and 1.
  cases.push_back({"a run past the last row", RunFile(8, {2, 1, 0, 0, 2, 1, 0, 0, 1, 1, 0, 1}), false});
  cases.push_back({"an absolute run past the row", RunFile(8, {0, 5, 1, 2, 3, 1, 2, 0, 0, 1}), false});
  // Three bytes are due and two are left. The extra bytes RunFile appends do not help, because the
  // decoder cuts the data at biSizeImage, and the width of 4 rules out the row as the reason.
  cases.push_back({"an absolute run past the data", RunFile(8, {0, 3, 1, 2}, 4), false});
  cases.push_back({"a delta below the picture", RunFile(8, {0, 2, 0, 3, 0, 1}), false});
  cases.push_back({"a delta past the row", RunFile(8, {0, 2, 5, 0, 0, 1}), false});
  cases.push_back({"a delta cut short", RunFile(8, {0, 2, 1}), false});
  Case longer{"runs longer than the file says", RunFile(8, {2, 1, 0, 1}), false};
  // Only 68 bytes follow the table, 4 of runs and 64 extra, so a stated length of 100 reaches past
  // the file.
  put32(longer.file, 34, 100);
  cases.push_back(longer);
  Case huge{"runs for more than 2^25 pixels", RunFile(8, {0, 1}, 0x8000), false};
  // 0x8000 x 0x401 is 33587200 pixels, just over 2^25 = 33554432, while each side alone is within
  // its bound. A height of 0x400 would meet the limit exactly.
  put32(huge.file, 22, 0x401);
  cases.push_back(huge);
  Case rleUp{"top-down runs", RunFile(8, {2, 1, 0, 1}), false};
  put32(rleUp.file, 22, uint32_t(-2));
  cases.push_back(rleUp);
  Case rle8On4{"8-bit runs on 4 bits", RunFile(4, {2, 1, 0, 1}), false};
  put32(rle8On4.file, 30, 1);
  cases.push_back(rle8On4);
  Case rle4On8{"4-bit runs on 8 bits", RunFile(8, {2, 1, 0, 1}), false};
  put32(rle4On8.file, 30, 2);
  cases.push_back(rle4On8);
  changed("not BM", 24, 0, [](auto& f) { f[1] = 'A'; });
  changed("0 bits", 24, 0, [&](auto& f) { put16(f, 28, 0); });
  changed("2 bits", 24, 0, [&](auto& f) { put16(f, 28, 2); });
  changed("JPEG inside", 24, 0, [&](auto& f) { put32(f, 30, 4); });
  changed("two planes", 24, 0, [&](auto& f) { put16(f, 26, 2); });
  changed("width 0", 24, 0, [&](auto& f) { put32(f, 18, 0); });
  changed("height 0", 24, 0, [&](auto& f) { put32(f, 22, 0); });
  changed("height past the bound upwards", 24, 0, [&](auto& f) { put32(f, 22, uint32_t(-0x8001)); });
  changed("width past the bound", 24, 0, [&](auto& f) { put32(f, 18, 0x8001); });
  changed("width of 2^31 - 1", 24, 0, [&](auto& f) { put32(f, 18, 0x7FFFFFFF); });
  changed("300 colours", 8, 0, [&](auto& f) { put32(f, 46, 300); });
  changed("17 colours for 4 bits", 4, 16, [&](auto& f) { put32(f, 46, 17); });
  changed("pixel data one byte short", 24, 0, [](auto& f) { f.pop_back(); });
  // The table of 256 entries ends at 14 + 40 + 1024 = 1078, so pixels at 154 would overlap it.
  changed("pixels inside the colour table", 8, 0, [&](auto& f) { put32(f, 10, 14 + 40 + 100); });
  changed("pixels past the end", 24, 0, [&](auto& f) { put32(f, 10, 0xFFFFFFF0u); });
  changed("a core header", 24, 0, [&](auto& f) { put32(f, 14, 12); });
  // 124 is a header length the reader knows, but only 56 bytes follow the file header, so this is
  // refused for its length and not for its kind.
  changed("header longer than the file", 24, 0, [&](auto& f) { put32(f, 14, 124); });
  changed("only the file header", 24, 0, [](auto& f) { f.resize(14); });
  for (const Case& c : cases) {
    const fs::path path = root.path() / "small.bmp";
    WriteFileBytes(path, c.file);
    // Cleared for each case, or the ERROR_INVALID_DATA of an earlier refusal could satisfy the
    // check below.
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

// Forms ImageMagick does not write, made here: their pixels as ImageMagick
// reads the same files.
TEST(BitmapFiles, LoadMadeFormsAsImageMagickReadsThem) {
  velwin::testing::TempRoot root;
  auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  // Uncompressed pictures get pixels of every value pattern.
  auto patterned = [](std::vector<uint8_t> f) {
    uint32_t off;
    std::memcpy(&off, &f[10], 4);
    // Starts at the pixel offset stored in the file, leaving header, masks and table alone. The
    // first byte of a 24-bit file is 54 * 37 + 11 = 2009, stored as 217, and the next is 254. Row
    // padding is filled too, so padding taken for pixels would show.
    for (size_t i = off; i < f.size(); ++i) f[i] = uint8_t(i * 37 + 11);
    return f;
  };
  std::vector<uint8_t> topDown = patterned(SmallFile(24, 0));
  put32(topDown, 22, uint32_t(-2));
  std::vector<uint8_t> topDown8 = patterned(SmallFile(8, 0));
  put32(topDown8, 22, uint32_t(-2));
  // In the line left short, the bottom row gets one pixel of entry 2 and its other three stay at
  // entry 0.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"8-bit runs", RunFile(8, {4, 1, 0, 0, 0, 3, 3, 2, 1, 0, 0, 1}, 4)},
      {"4-bit runs", RunFile(4, {4, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}, 4)},
      {"8-bit runs, a line left short", RunFile(8, {1, 2, 0, 0, 4, 3, 0, 1}, 4)},
      {"a delta over the picture", RunFile(8, {0, 2, 1, 1, 1, 3, 0, 1})},
      {"top-down 24 bits", topDown},
      {"top-down 8 bits", topDown8},
      {"16 bits 5-5-5", patterned(SmallFile(16, 0))},
      {"32 bits", patterned(SmallFile(32, 0))},
      {"bit fields 5-6-5", patterned(FieldsFile(16, {0xF800, 0x07E0, 0x001F}))},
      {"bit fields of 32 bits, red lowest", patterned(FieldsFile(32, {0xFF, 0xFF00, 0xFF0000}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bmp = root.path() / "made.bmp", rgb = root.path() / "made.rgb";
    WriteFileBytes(bmp, c.file);
    const auto read = RunTool("convert " + ShellQuoted(bmp) + " -depth 8 rgb:" + ShellQuoted(rgb));
    ASSERT_EQ(read.exit_code, 0) << read.out;
    // The width comes from the file because it is 2 or 4. The height is fixed, as these pictures
    // have two rows and a top-down file stores -2, which LoadAsRgb cannot use as a row count.
    int width = 0, height = 2;
    std::memcpy(&width, &c.file[18], 4);
    std::vector<uint8_t> ours;
    ASSERT_TRUE(LoadAsRgb(bmp, &width, &height, &ours)) << GetLastError();
    EXPECT_EQ(ours, ReadFileBytes(rgb));
  }
}

TEST(BitmapFiles, RequestsOutsideFilesAndRowRanges) {
  velwin::testing::TempRoot root;
  const fs::path path = root.path() / "small.bmp";
  std::vector<uint8_t> file = SmallFile(24, 0);
  // Bottom row: blue, green; top row: red, white (BGR bytes, rows padded to 8).
  const uint8_t rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  // 54 is where SmallFile puts the pixels of a 24-bit picture: 14 + 40 and no table.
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
  uint8_t out[8];
  // The fill makes the row's two padding bytes visible: they must come back as 0, so GetDIBits has
  // to write them.
  std::memset(out, 0xAA, sizeof out);
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 1, 5, out, &info, DIB_RGB_COLORS), 1);  // line 1: the top row
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>({0, 0, 255, 255, 255, 255, 0, 0}));
  // A start equal to the row count is past the last line and gives 0 lines.
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 2, 1, out, &info, DIB_RGB_COLORS), 0);
  info.bmiHeader.biBitCount = 8;
  // Two rows would need 16 bytes and out has 8; the call must refuse the form before it writes.
  // The same holds for the width of 3 below.
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 0, 2, out, &info, DIB_RGB_COLORS), 0);
  // Put back to 24 so that the width is the only thing wrong in the next call.
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biWidth = 3;
  EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bitmap), 0, 2, out, &info, DIB_RGB_COLORS), 0);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
