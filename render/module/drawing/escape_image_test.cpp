// The direct-image escape: headers, chunks, palettes, rotations and every
// offset checked against what arrived.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drawing/drawing_test_fixture.h"
#include "drawing/image_output.h"

namespace drawing_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds an escape input: total size, escape record, image info, bitmap
// header, palette, then the data chunk.
struct EscapeBuilder {
  uint32_t compression = 4;  // JPEG
  uint16_t bitCount = 24;
  uint32_t colorsUsed = 0;
  uint32_t paletteEntries = 0;
  uint16_t rotation = 0;
  uint32_t continuation = 0;
  uint32_t totalData = 0;
  int16_t x = 100, y = 200;
  // The default destination is ten times the image each way, so the expected scale is 4 / 40 = 2 /
  // 20 = 0.1.
  uint16_t destWidth = 40, destHeight = 20;
  uint16_t imageWidth = 4, imageHeight = 2;
  // Written to the word at 12 of the image description, which the record reader takes as sourceX.
  uint16_t reserved = 0;
  int32_t biWidth = 4, biHeight = 2;
  bool clip = false;
  Bytes chunk;

  // Each part starts where the one before it ends: 4 + 36 = 40, 40 + 32 = 72, 72 + 40 = 112.
  static constexpr uint32_t kRecord = 4, kInfo = 40, kHeader = 72, kPalette = 112;

  Bytes Build() const {
    // The clip rectangle sits between palette and data and takes its 8 bytes only when asked for.
    // With no palette, a clip and a 4-byte chunk, clipAt is 112, dataAt is 120 and the input is
    // 124 bytes long.
    const uint32_t clipAt = kPalette + paletteEntries * 4;
    const uint32_t dataAt = clipAt + (clip ? 8 : 0);
    Bytes b(dataAt + chunk.size());
    // The stated total matches the whole buffer; a test that needs a wrong one overwrites it
    // afterwards.
    Put32(b, 0, static_cast<uint32_t>(b.size()));
    Put32(b, kRecord + 4, kInfo);
    Put32(b, kRecord + 8, totalData);
    Put32(b, kRecord + 12, continuation);
    Put32(b, kRecord + 16, static_cast<uint32_t>(chunk.size()));
    Put16(b, kRecord + 22, rotation);
    // Offset 0 tells the record reader that there is no clip.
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
      // The fourth byte must not turn up in the palette handed on, which keeps three bytes per
      // entry.
      b[kPalette + 4 * i + 3] = 0xEE;
    }
    if (clip) {
      // Gives the four clip words 10, 20, 30 and 40, seen later as RectClip 10 20 30 40.
      for (int i = 0; i < 4; ++i) Put16(b, clipAt + 2 * i, static_cast<uint16_t>(10 * (i + 1)));
    }
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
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
  // Claims fewer bytes than the buffer holds while the size word still states the full length, so
  // it is the arrived size that refuses the input.
  int Send(const Bytes& input, uint32_t arrived) { return DrawEscapeImage(devdata_.get(), input.data(), arrived); }
  std::string ImageCall() const {
    // rfind with a start of 0 can match only at the front, which makes it a prefix test; the first
    // such call is returned.
    for (const std::string& c : Calls())
      if (c.rfind("Image", 0) == 0) return c;
    return "";
  }
};

TEST_F(EscapeImageTest, AJpegInTwoChunksIsDrawnWhenAllDataCame) {
  EscapeBuilder e;
  // The chunks of 4 and 3 bytes add up to this total, so the image is complete on the second call
  // and not before.
  e.totalData = 7;
  e.clip = true;
  e.chunk = {1, 2, 3, 4};
  ASSERT_EQ(Send(e.Build()), 0);
  EXPECT_EQ(ImageCall(), "");
  e.continuation = 1;
  e.chunk = {5, 6, 7};
  ASSERT_EQ(Send(e.Build()), 0);
  // The clip and the rop appear once although both inputs carry them. 204 is 0xCC, the upper word
  // of 0x00CC0020.
  const std::vector<std::string> expected = {"InitClip", "RectClip 10 20 30 40", "Rop 2 204",
                                             "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 5 bits 8 entries 0"};
  EXPECT_EQ(Calls(), expected);
  ASSERT_EQ(g_library.images.size(), 1u);
  EXPECT_EQ(g_library.images[0], (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(EscapeImageTest, ChunkLimitIsExactAndAnOversizedChunkCancelsTheImage) {
  EscapeBuilder e;
  // The first chunk plus the refused one would reach this total exactly, so an oversized chunk
  // that was accepted would complete the image and show up in the images.
  e.totalData = 2 * kEscapeImageChunkLimit + 1;
  e.chunk = Bytes(kEscapeImageChunkLimit, 0x11);
  ASSERT_EQ(Send(e.Build()), 0);
  e.continuation = 1;
  e.chunk = Bytes(kEscapeImageChunkLimit + 1, 0x22);
  EXPECT_EQ(Send(e.Build()), -1);
  // The image is given up: later chunks find nothing waiting for them.
  e.chunk = Bytes(kEscapeImageChunkLimit, 0x33);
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
    // Runs after the defaults are set, so a case can replace the chunk as well as single fields.
    c.change(e);
    Bytes input = e.Build();
    // With the 8-byte chunk and no clip the input is 120 bytes: a cut of 1 takes the chunk's last
    // byte, 20 leaves 100 of the 112 that the bitmap header needs, and 100 leaves 20 of the 40
    // that the escape record needs. The clip case empties the chunk, so its cut of 4 falls inside
    // the rectangle.
    const uint32_t arrived = static_cast<uint32_t>(input.size() - static_cast<size_t>(c.cut));
    EXPECT_EQ(Send(input, arrived), c.expected) << c.name;
    EXPECT_TRUE(g_library.images.empty()) << c.name;
  }
  // A stated total smaller than a record's end refuses it as well.
  EscapeBuilder e;
  Bytes input = e.Build();
  // The image description ends at 72, past the stated 60, even though all the bytes arrived.
  EscapeBuilder::Put32(input, 0, 60);
  EXPECT_EQ(Send(input), -5);
}

TEST_F(EscapeImageTest, PngPalettesAndRotations) {
  struct Case {
    const char* name;
    uint16_t bitCount;
    uint32_t colorsUsed, paletteEntries;
    uint16_t rotation;
    std::string call;
    // Three bytes per entry: 256 * 3 = 768 and 2 * 3 = 6.
    size_t paletteBytes;
  };
  const Case cases[] = {
      {"8 bits, no count: 256 entries", 8, 0, 256, 0,
       "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 11 bits 8 entries 256", 768},
      {"8 bits, two used", 8, 2, 2, 0, "Image 100 200 4x2 matrix 0.1 0 0 0.1 format 11 bits 8 entries 2", 6},
      {"24 bits turned a quarter", 24, 0, 0, 90, "Image 100 200 4x2 matrix 0 -0.1 0.1 0 format 4 bits 8 entries 0", 0},
      {"24 bits upside down", 24, 0, 0, 180, "Image 100 200 4x2 matrix -0.1 0 0 -0.1 format 4 bits 8 entries 0",
       0},
      {"24 bits three quarters", 24, 0, 0, 270, "Image 100 200 4x2 matrix 0 0.1 -0.1 0 format 4 bits 8 entries 0",
       0},
  };
  for (const Case& c : cases) {
    ClearCalls();
    EscapeBuilder e;
    e.compression = 5;
    e.bitCount = c.bitCount;
    e.colorsUsed = c.colorsUsed;
    e.paletteEntries = c.paletteEntries;
    e.rotation = c.rotation;
    e.totalData = 3;
    e.chunk = {7, 8, 9};
    ASSERT_EQ(Send(e.Build()), 0) << c.name;
    EXPECT_EQ(ImageCall(), c.call) << c.name;
    // A palette is recorded for the 24-bit images too, with no bytes in it.
    ASSERT_EQ(g_library.palettes.size(), 1u) << c.name;
    ASSERT_EQ(g_library.palettes[0].size(), c.paletteBytes) << c.name;
    // The first three bytes of each entry, as stored.
    if (c.paletteBytes >= 6) {
      EXPECT_EQ(Bytes(g_library.palettes[0].begin(), g_library.palettes[0].begin() + 6), (Bytes{0, 1, 2, 1, 2, 3}))
          << c.name;
    }
  }
}

}  // namespace
}  // namespace drawing_test
