// The direct-image escape: headers, chunks, palettes, rotations and every
// offset checked against what arrived.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "module/drawing/drawing_test_fixture.h"
#include "module/drawing/images/escape_image_test_files.h"
#include "module/drawing/images/image_output.h"

namespace drawing_test {
namespace {

using Bytes = std::vector<uint8_t>;
using escape_test_files::EscapeTestFile;

// The PNG's pixels as the library takes them: blue, green, red.
const Bytes kRgbPngRows = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255,
                           0, 0, 0,   30, 20, 10, 60, 50, 40, 90, 80, 70};

// Builds an escape input: total size, escape record, image info, bitmap
// header, palette, then the data chunk.
struct EscapeBuilder {
  // Left alone, these defaults build a record that passes the consistency checks, so a test
  // changes just the fields it is about.
  uint32_t compression = 4;  // JPEG
  uint16_t bitCount = 24;
  uint32_t colorsUsed = 0;
  uint32_t paletteEntries = 0;
  uint16_t rotation = 0;
  uint32_t continuation = 0;
  uint32_t totalData = 0;
  int16_t x = 100, y = 200;
  // Ten times the image in both directions, which is where the 0.1 scales in the expected calls
  // come from.
  uint16_t destWidth = 40, destHeight = 20;
  uint16_t imageWidth = 4, imageHeight = 2;
  // Lands where DrawEscapeImage reads the source x, which must be 0.
  uint16_t reserved = 0;
  int32_t biWidth = 4, biHeight = 2;
  bool clip = false;
  Bytes chunk;

  // Fixed starts without gaps: 36 bytes of record from 4, 32 of image description from 40, 40 of
  // bitmap header from 72. The palette has to start at 112 because BuildEscapeImageHeader looks
  // for it right behind the bitmap header.
  static constexpr uint32_t kRecord = 4, kInfo = 40, kHeader = 72, kPalette = 112;

  Bytes Build() const {
    // A 256-entry palette moves this to 112 + 1024 = 1136, and a clip then pushes the data on by 8
    // more.
    const uint32_t clipAt = kPalette + paletteEntries * 4;
    const uint32_t dataAt = clipAt + (clip ? 8 : 0);
    Bytes b(dataAt + chunk.size());
    Put32(b, 0, static_cast<uint32_t>(b.size()));
    Put32(b, kRecord + 4, kInfo);
    Put32(b, kRecord + 8, totalData);
    Put32(b, kRecord + 12, continuation);
    Put32(b, kRecord + 16, static_cast<uint32_t>(chunk.size()));
    Put16(b, kRecord + 22, rotation);
    Put32(b, kRecord + 32, clip ? clipAt : 0);
    Put16(b, kInfo + 4, static_cast<uint16_t>(x));
    Put16(b, kInfo + 6, static_cast<uint16_t>(y));
    Put16(b, kInfo + 8, destWidth);
    Put16(b, kInfo + 10, destHeight);
    Put16(b, kInfo + 12, reserved);
    Put16(b, kInfo + 16, imageWidth);
    Put16(b, kInfo + 18, imageHeight);
    Put32(b, kInfo + 20, dataAt);
    Put32(b, kInfo + 24, kHeader);
    // DrawEscapeImage passes on the upper word, 0x00CC or 204, which the call log shows as Rop 2
    // 204.
    Put32(b, kInfo + 28, 0x00CC0020);
    Put32(b, kHeader, 40);
    Put32(b, kHeader + 4, static_cast<uint32_t>(biWidth));
    Put32(b, kHeader + 8, static_cast<uint32_t>(biHeight));
    Put16(b, kHeader + 12, 1);
    Put16(b, kHeader + 14, bitCount);
    Put32(b, kHeader + 16, compression);
    Put32(b, kHeader + 32, colorsUsed);
    for (uint32_t i = 0; i < paletteEntries; ++i) {
      b[kPalette + 4 * i] = static_cast<uint8_t>(i);
      b[kPalette + 4 * i + 1] = static_cast<uint8_t>(i + 1);
      b[kPalette + 4 * i + 2] = static_cast<uint8_t>(i + 2);
      b[kPalette + 4 * i + 3] = 0xEE;
    }
    if (clip) {
      for (int i = 0; i < 4; ++i) Put16(b, clipAt + 2 * i, static_cast<uint16_t>(10 * (i + 1)));
    }
    // The test for empty keeps a possibly null data() pointer away from memcpy.
    if (!chunk.empty()) std::memcpy(b.data() + dataAt, chunk.data(), chunk.size());
    return b;
  }
  static void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  static void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

class EscapeImageTest : public DrawingFixture {
 protected:
  int Send(const Bytes& input) { return DrawEscapeImage(devdata_.get(), input.data(), static_cast<uint32_t>(input.size())); }
  // Passes a shorter length than the buffer has, so a cut-off input can be tried while its size
  // word still states the full total.
  int Send(const Bytes& input, uint32_t arrived) { return DrawEscapeImage(devdata_.get(), input.data(), arrived); }
  std::string ImageCall() const {
    // A match at position 0 means the logged call begins with the word; the first one found is
    // returned.
    for (const std::string& c : Calls())
      if (c.rfind("Image", 0) == 0) return c;
    return "";
  }
};

// The library takes no JPEG: the file is decoded once all of it came, and
// its rows go out uncompressed.
TEST_F(EscapeImageTest, AJpegInTwoChunksIsDrawnDecodedWhenAllDataCame) {
  const Bytes jpeg = EscapeTestFile(escape_test_files::kJpeg);
  EscapeBuilder e;
  e.totalData = static_cast<uint32_t>(jpeg.size());
  e.clip = true;
  // The first call carries 300 bytes, fewer than the stated total, so no Image call may be logged
  // yet.
  e.chunk.assign(jpeg.begin(), jpeg.begin() + 300);
  ASSERT_EQ(Send(e.Build()), 0);
  EXPECT_EQ(ImageCall(), "");
  e.continuation = 1;
  e.chunk.assign(jpeg.begin() + 300, jpeg.end());
  ASSERT_EQ(Send(e.Build()), 0);
  // One set of clip and rop calls for two inputs, because they are made on the first call alone.
  // The image goes out as format 4, the same as the decoded PNGs below.
  const std::vector<std::string> expected = {"InitClip", "RectClip 10 20 30 40", "Rop 2 204",
                                             "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 4 bits 8 entries 0"};
  EXPECT_EQ(Calls(), expected);
  ASSERT_EQ(g_library.images.size(), 1u);
  ASSERT_EQ(g_library.images[0].size(), 24u);
  // Three bytes for each of the 4x2 pixels make the 24 checked above. JPEG is lossy, so each byte
  // may be off by up to 3.
  const uint8_t bgr[3] = {50, 100, 200};
  for (size_t i = 0; i < 24; ++i) EXPECT_NEAR(g_library.images[0][i], bgr[i % 3], 3) << i;
}

TEST_F(EscapeImageTest, ChunkLimitIsExactAndAnOversizedChunkCancelsTheImage) {
  EscapeBuilder e;
  // One more than two full chunks: the first chunk and the oversized one would complete it
  // exactly, so an image would be attempted if the limit let that chunk through.
  e.totalData = 2 * kEscapeImageChunkLimit + 1;
  e.chunk = Bytes(kEscapeImageChunkLimit, 0x11);
  ASSERT_EQ(Send(e.Build()), 0);
  e.continuation = 1;
  e.chunk = Bytes(kEscapeImageChunkLimit + 1, 0x22);
  EXPECT_EQ(Send(e.Build()), -1);
  // The image is given up: later chunks find nothing waiting for them.
  e.chunk = Bytes(kEscapeImageChunkLimit, 0x33);
  // This chunk is within the limit, so the refusal comes from there being no open image to add it
  // to.
  EXPECT_EQ(Send(e.Build()), -1);
  EXPECT_TRUE(g_library.images.empty());
  // An oversized first chunk sends no header at all.
  ClearCalls();
  e.continuation = 0;
  e.chunk = Bytes(kEscapeImageChunkLimit + 1, 0x44);
  EXPECT_EQ(Send(e.Build()), -1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(EscapeImageTest, InconsistentOrShortInputsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(EscapeBuilder&)> change;
    int cut;  // bytes missing from what arrived
    int expected;
  };
  const Case cases[] = {
      {"reserved size set", [](EscapeBuilder& e) { e.reserved = 1; }, 0, -5},
      {"width differs from the bitmap header", [](EscapeBuilder& e) { e.biWidth = 5; }, 0, -5},
      {"rotation of 45 degrees", [](EscapeBuilder& e) { e.rotation = 45; }, 0, -5},
      {"compression neither JPEG nor PNG", [](EscapeBuilder& e) { e.compression = 3; }, 0, -1},
      {"PNG of 16 bits", [](EscapeBuilder& e) { e.compression = 5, e.bitCount = 16; }, 0, -1},
      {"data chunk past what arrived", [](EscapeBuilder& e) { e.chunk = Bytes(8, 1); }, 1, -1},
      {"clip past what arrived", [](EscapeBuilder& e) { e.clip = true, e.chunk.clear(); }, 4, -5},
      {"bitmap header past what arrived", [](EscapeBuilder&) {}, 20, -5},
      {"escape record cut short", [](EscapeBuilder&) {}, 100, -5},
  };
  for (const Case& c : cases) {
    ClearCalls();
    EscapeBuilder e;
    e.totalData = 8;
    e.chunk = Bytes(8, 9);
    c.change(e);
    Bytes input = e.Build();
    // The usual input here is 112 + 8 = 120 bytes. A cut of 1 leaves the chunk short (-1), 20 ends
    // inside the bitmap header and 100 inside the escape record (both -5). In the clip case the
    // rectangle fills 112 to 120, so a cut of 4 halves it.
    const uint32_t arrived = static_cast<uint32_t>(input.size() - static_cast<size_t>(c.cut));
    EXPECT_EQ(Send(input, arrived), c.expected) << c.name;
    // The images are checked and not the calls: the 16-bit PNG is refused while its header is
    // built, after the clip and rop calls were made.
    EXPECT_TRUE(g_library.images.empty()) << c.name;
  }
  // A stated total smaller than a record's end refuses it as well.
  EscapeBuilder e;
  Bytes input = e.Build();
  // The escape record ends at 40 and still fits; the image description ends at 72 and does not.
  EscapeBuilder::Put32(input, 0, 60);
  EXPECT_EQ(Send(input), -5);
}

// Whatever the bitmap header's palette, a PNG is drawn from its own
// colours; a turned picture keeps the destination's top-left corner, the
// library turning it about its first pixel's corner.
TEST_F(EscapeImageTest, PngsAreDecodedAndTurnedInTheirDestination) {
  // Black, red and blue of the palette PNG, blue byte first.
  const Bytes k = {0, 0, 0}, r = {0, 0, 255}, b = {255, 0, 0};
  // Two rows of four pixels, spelled out because the result must show the file's own colours and
  // not those of the builder's palette.
  Bytes paletteRows;
  for (const Bytes* p : {&k, &r, &b, &r, &b, &r, &k, &k}) paletteRows.insert(paletteRows.end(), p->begin(), p->end());
  struct Case {
    const char* name;
    std::string_view file;
    uint16_t bitCount;
    uint32_t colorsUsed, paletteEntries;
    uint16_t rotation;
    std::string call;
    const Bytes* rows;
  };
  // With a 40 by 20 destination at (100, 200), a quarter turn adds the width to y (240), a half
  // turn adds both sizes (140, 220) and three quarters add the height to x (120).
  const Case cases[] = {
      {"8 bits, no count", escape_test_files::kPalettePng, 8, 0, 256, 0,
       "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 4 bits 8 entries 0", &paletteRows},
      {"8 bits, two used", escape_test_files::kPalettePng, 8, 2, 2, 0,
       "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 4 bits 8 entries 0", &paletteRows},
      {"24 bits", escape_test_files::kRgbPng, 24, 0, 0, 0,
       "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 4 bits 8 entries 0", &kRgbPngRows},
      {"24 bits turned a quarter", escape_test_files::kRgbPng, 24, 0, 0, 90,
       "Image 100 240 4x2 matrix 0 -0.1 0.1 0 format 4 bits 8 entries 0", &kRgbPngRows},
      {"24 bits upside down", escape_test_files::kRgbPng, 24, 0, 0, 180,
       "Image 140 220 4x2 matrix -0.1 0 0 -0.1 format 4 bits 8 entries 0", &kRgbPngRows},
      {"24 bits three quarters", escape_test_files::kRgbPng, 24, 0, 0, 270,
       "Image 120 200 4x2 matrix 0 0.1 -0.1 0 format 4 bits 8 entries 0", &kRgbPngRows},
  };
  for (const Case& c : cases) {
    ClearCalls();
    EscapeBuilder e;
    e.compression = 5;
    e.bitCount = c.bitCount;
    e.colorsUsed = c.colorsUsed;
    e.paletteEntries = c.paletteEntries;
    e.rotation = c.rotation;
    e.chunk = EscapeTestFile(c.file);
    // The whole file goes in a single chunk, so this one call both opens and completes the image.
    e.totalData = static_cast<uint32_t>(e.chunk.size());
    ASSERT_EQ(Send(e.Build()), 0) << c.name;
    EXPECT_EQ(ImageCall(), c.call) << c.name;
    ASSERT_EQ(g_library.images.size(), 1u) << c.name;
    EXPECT_EQ(g_library.images[0], *c.rows) << c.name;
    ASSERT_EQ(g_library.palettes.size(), 1u) << c.name;
    // The palette in the bitmap header must not reach the library, since the rows already hold
    // plain colours.
    EXPECT_TRUE(g_library.palettes[0].empty()) << c.name;
  }
}

// A file that does not decode, or decodes to another size than the header
// gives, fails its image alone: nothing is drawn and the next image is.
TEST_F(EscapeImageTest, ADamagedOrMislabelledPictureFailsAlone) {
  Bytes cut = EscapeTestFile(escape_test_files::kJpeg);
  // totalData is later taken from this shortened file, so the data counts as complete and it is
  // the decoding that fails.
  cut.resize(cut.size() / 2);
  Bytes broken = EscapeTestFile(escape_test_files::kRgbPng);
  broken[45] ^= 0x5A;  // inside the compressed rows: their checksum fails
  struct Case {
    const char* name;
    uint32_t compression;
    Bytes file;
    uint16_t width;
  };
  const Case cases[] = {
      {"JPEG cut short", 4, cut, 4},
      {"PNG with damaged rows", 5, broken, 4},
      {"PNG said to be 5 wide", 5, EscapeTestFile(escape_test_files::kRgbPng), 5},
      {"PNG sent as a JPEG", 4, EscapeTestFile(escape_test_files::kRgbPng), 4},
  };
  for (const Case& c : cases) {
    ClearCalls();
    EscapeBuilder e;
    e.compression = c.compression;
    e.imageWidth = c.width;
    // Changed together with imageWidth: if the two differed, the record check would answer -5 and
    // the decoded size would not be compared at all.
    e.biWidth = c.width;
    e.chunk = c.file;
    e.totalData = static_cast<uint32_t>(e.chunk.size());
    EXPECT_EQ(Send(e.Build()), -1) << c.name;
    EXPECT_TRUE(g_library.images.empty()) << c.name;
    // A good picture sent straight after, without clearing the log, shows that the failed one left
    // nothing behind.
    EscapeBuilder good;
    good.compression = 5;
    good.chunk = EscapeTestFile(escape_test_files::kRgbPng);
    good.totalData = static_cast<uint32_t>(good.chunk.size());
    ASSERT_EQ(Send(good.Build()), 0) << c.name;
    ASSERT_EQ(g_library.images.size(), 1u) << c.name;
    EXPECT_EQ(g_library.images[0], kRgbPngRows) << c.name;
  }
}

}  // namespace
}  // namespace drawing_test
