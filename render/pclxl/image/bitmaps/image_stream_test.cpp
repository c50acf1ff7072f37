// Images written through the real output writers, read back by the
// independent reader in strict mode and compared with their pixels on the
// page it draws: raw, run-length and delta-row rows exactly, JPEG within a
// PSNR bound, with djpeg as a second opinion on the JPEG data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "module/colour/compression/image_compression.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/image/bitmaps/bitmap_output.h"
#include "pclxl/image/direct/direct_image.h"
#include "pclxl/image/direct/direct_image_test_record.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/image/direct/image_jpeg.h"
#include "module/output/output_state.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_jpeg.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "pclxl/state/state_operators.h"
#include "velwin/paths.h"
#include "velwin/testing/ppm_picture.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ImageStreamTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    // The dump file's path, C:\out, lies in this directory below the test's root, so it is made
    // before a test opens the file.
    std::filesystem::create_directories(root() / "c" / "out");
    ASSERT_EQ(InitSpoolFile(&scratch_.spool, nullptr, 0), 0);
    // The device only borrows the scratch file, which belongs to the fixture; the tests choose the
    // compression mode through it.
    dev_.imageScratchFile = &scratch_;
  }
  void TearDown() override {
    // The pointer is cleared before the spool file goes, so the device never refers to a deleted
    // one.
    dev_.imageScratchFile = nullptr;
    DeleteSpoolFile(&scratch_.spool);
  }
  // A new output into the dump file and an empty state cache.
  void Open() {
    // A new output state and an empty cache belong together: the new stream has none of the state
    // that an earlier page had set.
    dev_.output.state.reset(new OutputState);
    ASSERT_EQ(OpenDumpFile(dev_.output.state.get(), dump_.c_str()), 0);
    ResetGraphicsStateCache(&dev_);
  }
  // One page (50 mm square at 300 units an inch) of what `draw` writes,
  // framed as a job, read back in strict mode and drawn.
  pxl_testing::Result ReadPage(const std::function<void(XlDevData*)>& draw) {
    Open();
    EXPECT_EQ(XlBeginPage(&dev_, -1, -1, 50.0f, 50.0f), 0);
    draw(&dev_);
    EXPECT_EQ(XlWriteOperator(&dev_, 0x44), 0);  // EndPage
    // The file is closed before it is read, so that bytes still buffered in the output state reach
    // it.
    EXPECT_EQ(CloseDumpFile(dev_.output.state.get()), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    // Kept in the fixture rather than in a local, so the job's bytes outlive this call while the
    // test looks at the result. The next call replaces them.
    job_ = pxl_testing::Job(Bytes(std::istreambuf_iterator<char>(in), {}));
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    return pxl_testing::ReadPclXl(job_, options);
  }

  XlDevData dev_;
  ImageScratchFile scratch_;
  Bytes job_;
  const std::u16string dump_ = u"C:\\out\\page.pxl";
};

// Different and not zero, so an image drawn at the origin or with its axes exchanged fails the
// comparison.
constexpr int kAtX = 20, kAtY = 30;

// A picture with flat areas, edges and noise: something for every coder.
Bytes Picture(uint32_t rowBytes, uint32_t rows, unsigned seed) {
  std::mt19937 random(seed);
  Bytes out(size_t(rowBytes) * rows);
  for (uint32_t y = 0; y < rows; ++y)
    for (uint32_t x = 0; x < rowBytes; ++x) {
      uint8_t& v = out[size_t(y) * rowBytes + x];
      // Each fifth row is noise. In the others the left third is one value, which gives run-length
      // its repeats, and the rest depends on y / 4, so neighbours such as rows 6 and 7 agree there
      // and delta row finds little to send.
      v = y % 5 == 0 ? uint8_t(random()) : x < rowBytes / 3 ? uint8_t(y * 7) : uint8_t(x * 13 + (y / 4) * 50);
    }
  return out;
}

// A smooth photo-like picture for JPEG.
Bytes Photo(int width, int height, int channels) {
  // The waves swing by at most 100 around 128, so values stay between 28 and 228 and never wrap.
  // The channels differ in phase and are stored interleaved, pixel by pixel.
  Bytes p;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        p.push_back(uint8_t(128 + 100 * std::sin((x * (c + 1) + y * 2) / 23.0) * std::cos((y - c * 5) / 17.0)));
  return p;
}

// The colour a pixel of the image should show on the page.
uint32_t Expected(const Bytes& rows, uint32_t rowBytes, int bits, BYTE space, const Bytes& palette, int x, int y) {
  const uint8_t* row = rows.data() + size_t(y) * rowBytes;
  const auto grey = [](uint32_t v) { return v << 16 | v << 8 | v; };
  // An empty palette means direct pixels: one byte each for grey, three in the order red, green,
  // blue otherwise.
  if (palette.empty()) {
    if (space == kXlGray) return grey(row[x]);
    return uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
  }
  uint32_t index = 0;
  if (bits == 8) index = row[x];
  // The left pixel of a pair is in the high four bits.
  if (bits == 4) index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
  // The leftmost pixel is the top bit, so pixel 0 is read with a shift of 7 and pixel 7 with none.
  if (bits == 1) index = (row[x / 8] >> (7 - x % 8)) & 1;
  if (space == kXlGray) return grey(palette[index]);
  // A colour palette holds three bytes an entry, so entry 5 starts at byte 15.
  return uint32_t(palette[3 * index]) << 16 | uint32_t(palette[3 * index + 1]) << 8 | palette[3 * index + 2];
}

TEST_F(ImageStreamTest, RowsReadBackPixelForPixelWithEveryMethod) {
  Bytes rgbPalette(48), greyPalette(16), twoColours = {200, 30, 40, 10, 220, 90};
  // 48 bytes are 16 colours, enough for any 4-bit index; the grey palette has 16 entries of one
  // byte.
  for (size_t i = 0; i < rgbPalette.size(); ++i) rgbPalette[i] = uint8_t(i * 37 + 11);
  for (size_t i = 0; i < greyPalette.size(); ++i) greyPalette[i] = uint8_t(i * 17);
  const struct {
    const char* name;
    BYTE space;
    int bits;  // per pixel as sent
    Bytes palette;
    int16_t method;
    uint32_t width, height;
  } cases[] = {
      {"grey raw, a row of 13 padded by 3", kXlGray, 8, {}, kImageMethodNone, 13, 40},
      {"grey run-length", kXlGray, 8, {}, kImageMethodRunLength, 61, 50},
      {"rgb delta row, a row of 63 padded by 1", kXlRGB, 24, {}, kImageMethodDeltaRow, 21, 45},
      {"rgb run-length", kXlRGB, 24, {}, kImageMethodRunLength, 70, 33},
      {"1-bit indexed run-length", kXlRGB, 1, twoColours, kImageMethodRunLength, 37, 29},
      {"4-bit indexed delta row", kXlRGB, 4, rgbPalette, kImageMethodDeltaRow, 31, 40},
      {"8-bit indexed grey raw", kXlGray, 8, greyPalette, kImageMethodNone, 17, 20},
  };
  for (const auto& c : cases) {
    // Bits are rounded up to whole bytes: 37 pixels of 1 bit take 5 bytes, 31 of 4 bits take 16,
    // and 21 of 24 bits take 63. The padding to 4 is left to WriteImageRows.
    const uint32_t rowBytes = (c.width * uint32_t(c.bits) + 7) / 8;
    Bytes rows = Picture(rowBytes, c.height, c.width);
    // 8-bit pixels could point past the 16 palette entries, so they are brought into range.
    // Indices of 1 and 4 bits cannot exceed their palettes.
    if (c.bits == 8 && !c.palette.empty())
      for (auto& v : rows) v = v % 16;
    // The depth counts bits per component, so 24-bit colour is sent as 8 bits.
    const BYTE depth = c.bits == 1 ? kXl1Bit : c.bits == 4 ? kXl4Bit : kXl8Bit;
    const auto result = ReadPage([&](XlDevData* d) {
      // The image is drawn at the cursor and in the current colour space, so both are set before
      // BeginImage.
      EXPECT_EQ(XlSetCursorAt(d, POINTL{kAtX, kAtY}), 0);
      if (c.palette.empty()) {
        EXPECT_EQ(XlSetColorSpace(d, c.space), 0);
      } else {
        EXPECT_EQ(XlSetColorSpacePalette(d, c.space, kXl8Bit, uint32_t(c.palette.size()), c.palette.data()), 0);
      }
      const BYTE mapping = c.palette.empty() ? kXlDirectPixel : kXlIndexedPixel;
      // Source and destination sizes are equal, so one image pixel covers one page pixel and the
      // comparison can be exact.
      EXPECT_EQ(SendBeginImage(d, mapping, depth, c.width, c.height, c.width, c.height), 0);
      ImageBlockState state;
      state.method = c.method;
      // WriteImageRows sends neither BeginImage nor EndImage; the two calls around it complete the
      // image.
      EXPECT_EQ(WriteImageRows(d, rowBytes, c.height, &state, rows.data()), 1);
      EXPECT_EQ(SendEndImage(d), 0);
    });
    // The page is used below, so a stream the reader refused must stop the test here.
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.Describe();
    ASSERT_EQ(result.pages.size(), 1u);
    const auto& page = result.pages[0];
    int wrong = 0;
    // Compares the image's own width only. Padding that was taken for pixels would shift the
    // following rows and show up as wrong colours.
    for (uint32_t y = 0; y < c.height; ++y)
      for (uint32_t x = 0; x < c.width; ++x)
        if (page.At(kAtX + int(x), kAtY + int(y)) !=
            Expected(rows, rowBytes, c.bits, c.space, c.palette, int(x), int(y)))
          ++wrong;
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// The JPEG data of the page's one ReadImage.
std::span<const uint8_t> JpegData(const pxl_testing::Result& result) {
  // Gives the first ReadImage's data, or an empty span if there is none. The span owns nothing, so
  // the result and the job it came from must outlive it.
  for (const auto& op : result.operations)
    if (op.tag == kXlOpReadImage) return op.data;
  return {};
}

double Psnr(const pxl_testing::Page& page, const Bytes& rgb, int width, int height, int channels) {
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = page.At(kAtX + x, kAtY + y);
      const uint8_t got[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
      for (int k = 0; k < 3; ++k) {
        // A picture with one channel is compared with all three page components, so a grey that
        // comes back tinted counts as error.
        const double d = double(rgb[size_t((y * width + x) * channels + (channels == 3 ? k : 0))]) - got[k];
        sum += d * d;
      }
    }
  // The mean runs over three components a pixel for grey as well. The bound of 30 dB used below
  // allows a mean squared error of about 65.
  const double mse = sum / (double(width) * height * 3);
  // Identical pictures would divide by zero; they get a fixed value above the bound instead.
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST_F(ImageStreamTest, JpegRouteReadsBackWithinPsnrAndDjpegAgrees) {
  const int width = 96, height = 64;
  const Bytes rgb = Photo(width, height, 3);
  const Bytes grey = Photo(width, height, 1);
  Bytes lookup(256), indices(grey.size());
  // The lookup inverts and the indices are inverted grey, so index 255 - g shows as g and the
  // plain grey picture is the expected one. Sending the indices without the lookup would show a
  // negative and miss the bound.
  for (int i = 0; i < 256; ++i) lookup[size_t(i)] = uint8_t(255 - i);
  for (size_t i = 0; i < grey.size(); ++i) indices[i] = uint8_t(255 - grey[i]);
  const struct {
    const char* name;
    uint8_t kind;
    const Bytes* pixels;
    const Bytes* expected;
    int channels;
  } cases[] = {
      {"rgb", kImageRgb, &rgb, &rgb, 3},
      {"grey", kImageGray, &grey, &grey, 1},
      {"indexed grey through its lookup", kImageIndexedGray, &indices, &grey, 1},
  };
  for (const auto& c : cases) {
    ImageHeader header;
    header.kind = c.kind;
    // Only the rgb case takes three bytes a pixel; the indexed one has one byte a pixel and goes
    // through the 256-entry palette.
    header.bitsPerPixel = c.kind == kImageRgb ? 24 : 8;
    header.sourceWidth = width;
    header.sourceHeight = height;
    header.destWidth = width;
    header.destHeight = height;
    header.palette = lookup.data();
    header.paletteEntries = 256;
    const auto result = ReadPage([&](XlDevData* d) {
      ImageBlockState state;
      // The position travels in the state here, where the row test sets the cursor itself.
      state.x = kAtX;
      state.y = kAtY;
      // The call covers everything from the position to the image data, so only EndImage is left
      // for the test to send.
      EXPECT_EQ(WriteImageJpeg(d, &header, &state, c.pixels->data()), kJpegSent);
      EXPECT_EQ(SendEndImage(d), 0);
    });
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.Describe();
    EXPECT_EQ(header.codecStatus, kCodecJpeg) << c.name;
    EXPECT_GT(Psnr(result.pages[0], *c.expected, width, height, c.channels), 30.0) << c.name;

    const auto data = JpegData(result);
    const auto jpeg = root() / "image.jpg", ppm = root() / "image.ppm";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // djpeg reads it.
    std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), long(data.size()));
    const auto run = velwin::testing::RunTool("djpeg -rgb -outfile " + velwin::testing::ShellQuoted(ppm) + " " +
                                              velwin::testing::ShellQuoted(jpeg));
    // Checked before the picture is read, since a failed run leaves no output worth comparing.
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.out;
    velwin::testing::PpmPicture picture;
    ASSERT_TRUE(velwin::testing::ReadPpm(ppm, &picture)) << c.name;
    // The JPEG data carries its own size, which must agree with the header's even though the page
    // was drawn from the operators.
    EXPECT_EQ(picture.width, width) << c.name;
    EXPECT_EQ(picture.height, height) << c.name;
  }
}

TEST_F(ImageStreamTest, JpegRouteDeclinesWithoutWritingAByte) {
  std::mt19937 random(5);
  // 342 pixels of three bytes are 1,026 bytes, just over the 1,024 that the first case stays
  // under, so size alone does not explain why this one is declined.
  Bytes noise(size_t(342) * 3);
  for (auto& b : noise) b = uint8_t(random());
  const Bytes small = Photo(16, 16, 3);  // 768 bytes
  const Bytes palette(256, 0);
  const struct {
    const char* name;
    uint8_t kind, bits;
    int width, height;
    const Bytes* pixels;
  } cases[] = {
      {"rgb under 1,024 bytes", kImageRgb, 24, 16, 16, &small},
      {"indexed colour", kImageIndexed, 8, 16, 16, &small},
      {"4-bit indexed grey", kImageIndexedGray, 4, 16, 16, &small},
      {"a noise column that does not shrink", kImageRgb, 24, 1, 342, &noise},
  };
  for (const auto& c : cases) {
    ImageHeader header;
    header.kind = c.kind;
    header.bitsPerPixel = c.bits;
    header.sourceWidth = uint16_t(c.width);
    header.sourceHeight = uint16_t(c.height);
    header.destWidth = c.width;
    header.destHeight = c.height;
    header.palette = palette.data();
    header.paletteEntries = 256;
    // No page is begun: the test needs an open output to count bytes in, not a stream that can be
    // read.
    Open();
    ImageBlockState state;
    // Taken after Open, so what opening the output may have buffered does not count. An unchanged
    // fill shows that the caller can still send the image another way.
    const uint32_t before = dev_.output.state->bufferFill;
    EXPECT_EQ(WriteImageJpeg(&dev_, &header, &state, c.pixels->data()), kJpegDeclined) << c.name;
    EXPECT_EQ(dev_.output.state->bufferFill, before) << c.name;
    // The header must not claim a JPEG after a refusal.
    EXPECT_EQ(header.codecStatus, kCodecNotCoded) << c.name;
  }
}

// The direct image goes out as one JPEG image the reader accepts: drawn
// where the record puts it unrotated, and with the page turned and turned
// back around it when rotated.
TEST_F(ImageStreamTest, DirectImageReadsBackInStrictMode) {
  // The same 64 by 32 picture serves all three cases, so only the rotation differs between them.
  const Bytes jpeg = pxl_testing::CompressWithLibjpeg(64, 32, 3);
  const struct {
    const char* name;
    uint16_t rotation;
    std::vector<int> angles;
  } cases[] = {
      {"unrotated", 0, {}},
      {"a quarter turn", 90, {270, 90}},
      {"a half turn", 180, {180, 180}},
  };
  for (const auto& c : cases) {
    direct_image_test::Record record;
    record.chunk = jpeg;
    record.rotation = c.rotation;
    record.x = 100;
    record.y = 120;
    // Drawn at its own size, so the sample points below can be given in picture pixels.
    record.destWidth = record.sourceWidth = 64;
    record.destHeight = record.sourceHeight = 32;
    record.biWidth = 64;
    record.biHeight = 32;
    const Bytes input = record.Build();
    const auto result = ReadPage([&](XlDevData* d) {
      if (c.rotation != 0) {
        EXPECT_EQ(XlSetPageOrigin(d, 300, 300), 0);
      }
      EXPECT_EQ(DirectImageTransfer(d, input.data(), uint32_t(input.size())), kDirectImageDone);
    });
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.Describe();
    // Collected in stream order, the turn first and the turn back second. Each pair adds up to 360
    // degrees, which leaves the page as it was.
    std::vector<int> angles;
    for (const auto& op : result.operations)
      if (op.tag == 0x76) angles.push_back(op.Get(0x29)->IntAt());
    EXPECT_EQ(angles, c.angles) << c.name;
    if (c.rotation == 0) {
      // The samples lie at 8 and 56 of 64 columns, far from the edge at 32 where JPEG blurs black
      // into white. Row 40 is past the 32 rows, so it must show blank paper.
      const auto& page = result.pages[0];
      // The picture's left half is black, its right half white.
      EXPECT_EQ(page.At(100 + 8, 120 + 16), 0x000000u) << c.name;
      EXPECT_EQ(page.At(100 + 56, 120 + 16), 0xFFFFFFu) << c.name;
      EXPECT_EQ(page.At(100 + 56, 120 + 40), 0xFFFFFFu) << c.name << ": below the image";
      EXPECT_EQ(page.At(100 + 8, 120 + 40), 0xFFFFFFu) << c.name << ": below the image";
    }
  }
}

// An engine bitmap from rows top to bottom.
struct SourceBitmap {
  HBITMAP handle = nullptr;
  SURFOBJ* so = nullptr;
  SourceBitmap(LONG width, LONG height, ULONG format, const Bytes& pixels, size_t rowBytes) {
    // A stride of 0 leaves the row length to the engine, and the top-down flag puts row 0 first in
    // memory.
    handle = EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN, nullptr);
    so = EngLockSurface(reinterpret_cast<HSURF>(handle));
    // Copied row by row, because the surface's stride can be longer than the packed rows: 48
    // pixels of 1 bit are 6 bytes here, but engine rows are aligned to 4 and take 8.
    for (LONG y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(so->pvScan0) + ptrdiff_t(y) * so->lDelta, pixels.data() + size_t(y) * rowBytes,
                  rowBytes);
  }
  ~SourceBitmap() {
    // The surface is unlocked before its bitmap is deleted, the reverse of the order in the
    // constructor.
    if (so) EngUnlockSurface(so);
    if (handle) EngDeleteSurface(reinterpret_cast<HSURF>(handle));
  }
  // The object owns its handle and its lock, so a copy would release both twice.
  SourceBitmap(const SourceBitmap&) = delete;
  SourceBitmap& operator=(const SourceBitmap&) = delete;
};

// Bitmaps of every depth in each job compression mode, drawn by the reader
// where the destination says (mirrored when it is given backwards): exact
// for the lossless forms, within a PSNR bound for JPEG.
TEST_F(ImageStreamTest, BitmapsReadBackInEveryCompressionMode) {
  const int w = 48, h = 40;
  const Bytes photo = Photo(w, h, 3);  // blue, green, red as the surface holds them
  Bytes indexed8(size_t(w) * h), oneBit(size_t((w + 7) / 8) * h);
  // Columns of colour and rows that repeat in runs: they code smaller.
  for (size_t i = 0; i < indexed8.size(); ++i) indexed8[i] = uint8_t((i % w / 8 + i / w / 10) % 4);
  // Six bytes make a row. Each fifth row has the left half of every eight pixels black and the
  // rest are all white, so a row is one repeated byte.
  for (size_t i = 0; i < oneBit.size(); ++i) oneBit[i] = uint8_t(i / 6 % 5 == 0 ? 0x0F : 0xFF);
  Bytes stripes(size_t(w) * h * 3);
  // A row is 144 bytes: the value steps by 20 each three pixels and by 1 each ten rows. Rows
  // within such a group are equal, which suits delta row.
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = uint8_t((i % (size_t(w) * 3)) / 9 * 20 + i / (size_t(w) * 30));
  // Written as red, green, blue from the high byte down, the form in which the page returns its
  // pixels, so the lookup below needs no swap.
  ULONG colours[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  ULONG blackWhite[2] = {0x000000, 0xFFFFFF};
  XLATEOBJ colourTable{}, blackWhiteTable{};
  colourTable.cEntries = 4;
  colourTable.pulXlate = colours;
  blackWhiteTable.cEntries = 2;
  blackWhiteTable.pulXlate = blackWhite;
  const SourceBitmap rgb(w, h, BMF_24BPP, photo, size_t(w) * 3);
  const SourceBitmap eight(w, h, BMF_8BPP, indexed8, size_t(w));
  const SourceBitmap one(w, h, BMF_1BPP, oneBit, size_t((w + 7) / 8));
  const SourceBitmap striped(w, h, BMF_24BPP, stripes, size_t(w) * 3);
  // The colour a source pixel should show.
  const auto expected = [&](const SourceBitmap* b, int x, int y) -> uint32_t {
    // The bitmap is recognised by its address. 24-bit pixels lie in memory as blue, green, red and
    // are turned round here.
    if (b == &rgb) {
      const uint8_t* p = photo.data() + (size_t(y) * w + size_t(x)) * 3;
      return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    if (b == &striped) {
      const uint8_t* p = stripes.data() + (size_t(y) * w + size_t(x)) * 3;
      return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    if (b == &eight) return colours[indexed8[size_t(y) * w + size_t(x)]];
    // Bit 7 is the leftmost pixel; a set bit selects white.
    return blackWhite[(oneBit[size_t(y) * size_t((w + 7) / 8) + size_t(x / 8)] >> (7 - x % 8)) & 1];
  };
  const struct {
    const char* name;
    const SourceBitmap* bitmap;
    XLATEOBJ* translation;
    uint8_t mode;
    bool eligible;
    bool mirrored;
    int compressMode;  // of the ReadImage blocks
  } cases[] = {
      {"24 bits, no compression", &rgb, nullptr, kXlJobCompressionNone, true, false, 0},
      {"24 bits, lossless: delta row", &striped, nullptr, kXlJobCompressionLossless, false, false, 3},
      {"a photograph goes raw in lossless mode", &rgb, nullptr, kXlJobCompressionLossless, false, false, 0},
      {"24 bits right to left", &rgb, nullptr, kXlJobCompressionNone, false, true, 0},
      {"8-bit indexed, lossless", &eight, &colourTable, kXlJobCompressionLossless, false, false, 3},
      {"black and white: indexed grey, run-length", &one, &blackWhiteTable, kXlJobCompressionLossless, false, false, 1},
      {"24 bits, JPEG", &rgb, nullptr, kXlJobCompressionJpeg, true, false, 2},
      {"24 bits, JPEG mode but not eligible", &rgb, nullptr, kXlJobCompressionJpeg, false, false, 0},
  };
  for (const auto& c : cases) {
    // The compression mode reaches SendBitmapImage through the scratch file the device points to,
    // so it is set before the page is drawn.
    scratch_.method = c.mode;
    // A mirrored destination has its left edge greater than its right, and still covers the same
    // columns of the page.
    const RECTL destination = c.mirrored ? RECTL{kAtX + w, kAtY, kAtX, kAtY + h} : RECTL{kAtX, kAtY, kAtX + w, kAtY + h};
    const auto result = ReadPage([&](XlDevData* d) {
      EXPECT_EQ(SendBitmapImage(d, c.bitmap->so, SIZEL{w, h}, POINTL{0, 0}, destination, c.translation, c.eligible), 1);
    });
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.Describe();
    std::vector<int> modes;
    for (const auto& op : result.operations)
      if (op.tag == kXlOpReadImage) modes.push_back(op.Get(0x65)->IntAt());
    // One entry is expected because the largest bitmap, 48 * 40 * 3 = 5,760 bytes, fits in a
    // single block.
    EXPECT_EQ(modes, std::vector<int>{c.compressMode}) << c.name;
    const auto& page = result.pages[0];
    if (c.compressMode == 2) {
      EXPECT_GT(Psnr(page, [&] {
        Bytes rgbOrder = photo;
        // Psnr expects red first, so the first and third byte of each pixel are exchanged in a
        // copy.
        for (size_t i = 0; i + 2 < rgbOrder.size(); i += 3) std::swap(rgbOrder[i], rgbOrder[i + 2]);
        return rgbOrder;
      }(), w, h, 3), 30.0) << c.name;
      // JPEG does not give back exact pixels, so the comparison below is skipped for it.
      continue;
    }
    // For the mirrored case source column x is looked up at w - 1 - x, so column 0 must appear 47
    // pixels to the right of kAtX.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (page.At(kAtX + (c.mirrored ? w - 1 - x : x), kAtY + y) != expected(c.bitmap, x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << c.name;
  }
  scratch_.method = kXlJobCompressionNone;
}

}  // namespace

