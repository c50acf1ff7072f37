// The image operators' bytes, the two row coders against the reader's
// decoders, and how WriteImageRows splits, codes and fails.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/testing/session/pxl_decompress.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "pclxl/testing/test_sink.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pxl_testing::Hex;

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }

// The generator gives the same sequence for the same seed, so a failing case can be repeated.
Bytes Noise(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(random() & 0xFF);
  return out;
}

TEST(PackBitsEncode, CodesRunsAndLiteralsAsTheTableSays) {
  // One byte longer than the longest literal. The loop flips the low bit of a byte that equals its
  // left neighbour, so no repeat can cut the literal short; going forward, each comparison sees
  // the neighbour already corrected.
  Bytes literal128 = Noise(128, 7);
  for (size_t i = 1; i < literal128.size(); ++i)
    if (literal128[i] == literal128[i - 1]) literal128[i] ^= 0x01;
  const struct {
    const char* name;
    Bytes in;
    Bytes out;
  } cases[] = {
      {"empty", {}, {}},
      {"one byte", {0x41}, Hex("00 41")},
      {"a repeat of 200 is 127 and 73", Repeat(200, 0x55), Hex("82 55 B8 55")},
      {"a repeat leaving one byte", {7, 7, 9}, Hex("FF 07 00 09")},
      {"a literal up to a repeat", {1, 2, 3, 3, 3}, Hex("01 01 02 FE 03")},
      {"three different bytes", {1, 2, 3}, Hex("02 01 02 03")},
  };
  for (const auto& c : cases) {
    Bytes coded;
    EXPECT_EQ(PackBitsEncode(&coded, c.in), c.out.size()) << c.name;
    EXPECT_EQ(coded, c.out) << c.name;
    // A null buffer must give the same size as real coding, since callers may ask for the size
    // alone.
    EXPECT_EQ(PackBitsEncode(nullptr, c.in), c.out.size()) << c.name << ": counting only";
  }
  // A literal of 128 bytes is one of 127 and one of 1.
  Bytes coded;
  PackBitsEncode(&coded, literal128);
  // One control and 127 bytes, then one control and one byte: 128 + 2 = 130. The second control
  // therefore stands at index 128.
  ASSERT_EQ(coded.size(), 130u);
  EXPECT_EQ(coded[0], 126);
  EXPECT_EQ(coded[128], 0);
}

TEST(PackBitsEncode, TheReaderDecodesWhatItCodes) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // Lengths go from 38 to 741 bytes, with a run of seed * 3 equal bytes every 50. From seed 17
    // on the runs are at least 51 long and join up, which gives repeats well over 127 that the
    // coder must split.
    Bytes data = Noise(1 + seed * 37, seed);
    // Runs of several lengths among the noise.
    for (size_t at = 0; at + seed * 3 < data.size(); at += 50) std::fill_n(data.begin() + long(at), seed * 3, 0xEE);
    Bytes coded, decoded;
    PackBitsEncode(&coded, data);
    std::string why;
    ASSERT_TRUE(pxl_testing::UnpackBits(coded, data.size(), &decoded, &why)) << why;
    EXPECT_EQ(decoded, data) << "seed " << seed;
  }
}

TEST(DeltaRowEncode, CommandsAsTheTableSays) {
  // Only byte 40 differs, so the offset is 31 in the command plus 9 in one more byte: 1F 09 99,
  // three command bytes.
  Bytes seed40(60, 0), row40 = seed40;
  row40[40] = 0x99;
  Bytes seed9(12, 0), row9 = seed9;
  for (int i = 0; i < 9; ++i) row9[size_t(i)] = uint8_t(i + 1);
  Bytes seed300(400, 0), row300 = seed300;
  // 31 fills the command and 255 fills one offset byte, so the closing 0 has to appear as well.
  row300[31 + 255] = 1;
  const struct {
    const char* name;
    Bytes row, seed, out;
  } cases[] = {
      {"a row equal to its seed", {1, 2, 3}, {1, 2, 3}, Hex("00 00")},
      {"one byte at 40", row40, seed40, Hex("03 00 1F 09 99")},
      {"nine bytes are a run of 8 and one", row9, seed9, Hex("0B 00 E0 01 02 03 04 05 06 07 08 00 09")},
      {"an offset of 286 carries a 255 and a 0", row300, seed300, Hex("04 00 1F FF 00 01")},
      {"a run at the row end", {0, 0, 5, 6}, {0, 0, 0, 0}, Hex("03 00 22 05 06")},
  };
  for (const auto& c : cases) {
    Bytes coded;
    DeltaRowEncode(&coded, c.row, c.seed);
    EXPECT_EQ(coded, c.out) << c.name;
  }
}

TEST(DeltaRowEncode, TheReaderDecodesRowAfterRow) {
  const size_t rowBytes = 333;
  Bytes seed(rowBytes, 0), readerSeed(rowBytes, 0), coded, decoded, expected;
  for (unsigned r = 0; r < 12; ++r) {
    // Each third row is fresh noise and the others start as a copy of the row before, so the coder
    // meets both dense and sparse changes. The XOR below then alters single bytes at a spacing
    // that grows with r.
    Bytes row = r % 3 == 0 ? Noise(rowBytes, r) : seed;
    for (size_t i = r; i < rowBytes; i += 29 + r) row[i] ^= 0x5A;
    DeltaRowEncode(&coded, row, seed);
    // The seed moves on as it does in CodeRow; the reader has to do the same from its own zero row
    // to arrive at the same pixels.
    seed = row;
    expected.insert(expected.end(), row.begin(), row.end());
  }
  size_t used = 0;
  std::string why;
  ASSERT_TRUE(pxl_testing::DeltaRowDecode(coded, rowBytes, 12, &readerSeed, &decoded, &used, &why)) << why;
  // The reader must end exactly at the last coded byte, or a wrong row count could pass unnoticed.
  EXPECT_EQ(used, coded.size());
  EXPECT_EQ(decoded, expected);
}

TEST(ImageOperators, BytesOfBeginReadAndEnd) {
  // The two ReadImage cases sit on either side of the length boundary: 255 is still sent in one
  // byte after FB, 256 takes four bytes after FA. Pad 3 adds an attribute that pad 4 leaves out.
  const struct {
    const char* name;
    int (*send)(XlDevData*);
    Bytes out;
  } cases[] = {
      {"BeginImage", [](XlDevData* d) { return SendBeginImage(d, kXlIndexedPixel, kXl1Bit, 300, 2, 600, 4); },
       Hex("C0 01 F8 64  C0 00 F8 62  C1 2C 01 F8 6C  C1 02 00 F8 6B  D1 58 02 04 00 F8 67  B0")},
      {"ReadImage, short data", [](XlDevData* d) { return SendReadImage(d, 0, 7, kXlRleCompression, 4, 255); },
       Hex("C1 00 00 F8 6D  C1 07 00 F8 63  C0 01 F8 65  B1  FB FF")},
      {"ReadImage, long data, pad 3",
       [](XlDevData* d) { return SendReadImage(d, 350, 1, kXlJpegCompression, 3, 256); },
       Hex("C1 5E 01 F8 6D  C1 01 00 F8 63  C0 02 F8 65  C0 03 F8 6E  B1  FA 00 01 00 00")},
      {"EndImage", [](XlDevData* d) { return SendEndImage(d); }, Hex("B2")},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    EXPECT_EQ(c.send(dev), 0) << c.name;
    EXPECT_EQ(dev.Take(), c.out) << c.name;
  }
}

TEST(ImageOperators, SizesBeyondSixteenBitsAreRefusedBeforeAnyByte) {
  const struct {
    const char* name;
    int (*send)(XlDevData*);
  } cases[] = {
      {"source width", [](XlDevData* d) { return SendBeginImage(d, 0, kXl8Bit, 65536, 1, 1, 1); }},
      {"source height", [](XlDevData* d) { return SendBeginImage(d, 0, kXl8Bit, 1, 70000, 1, 1); }},
      {"destination width", [](XlDevData* d) { return SendBeginImage(d, 0, kXl8Bit, 1, 1, 0x10000, 1); }},
      {"start line", [](XlDevData* d) { return SendReadImage(d, 65536, 1, 0, 4, 4); }},
      {"block height", [](XlDevData* d) { return SendReadImage(d, 0, 65536, 0, 4, 4); }},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    EXPECT_EQ(c.send(dev), -1) << c.name;
    // An empty stream shows that the size check comes before the first attribute.
    EXPECT_TRUE(dev.Take().empty()) << c.name;
  }
}

// The ReadImage blocks of a written image: start line, block height,
// compress mode and data length of each (read from the bytes).
struct Block {
  int start, height, mode;
  size_t length;
  bool operator==(const Block&) const = default;
};

// Walks by fixed offsets, so the stream may hold nothing but ReadImage blocks, with their
// attributes in the order SendReadImage writes them.
std::vector<Block> Blocks(const Bytes& s) {
  std::vector<Block> blocks;
  size_t i = 0;
  while (i < s.size()) {
    Block b{};
    // StartLine and BlockHeight take five bytes each and CompressMode four, 14 in all. The values
    // follow their type byte, low byte first, at 1, 6 and 11.
    b.start = s[i + 1] | s[i + 2] << 8;
    b.height = s[i + 6] | s[i + 7] << 8;
    b.mode = s[i + 11];
    i += 14;
    if (s[i] == 0xC0) i += 4;  // PadBytesMultiple
    ++i;                        // ReadImage
    if (s[i] == 0xFB) {
      b.length = s[i + 1];
      i += 2;
    } else {
      b.length = size_t(s[i + 1] | s[i + 2] << 8 | s[i + 3] << 16 | s[i + 4] << 24);
      i += 5;
    }
    // Skips the pixel data, so that bytes in it are not taken for operators.
    i += b.length;
    blocks.push_back(b);
  }
  return blocks;
}

TEST(WriteImageRows, SplitsIntoBlocksOfAtMost350000RawBytes) {
  const Bytes noise = Noise(1000 * 1000, 3);
  // One row of 400,001 bytes is padded by 3 to 400,004, more than the block limit, and must still
  // go out whole.
  const Bytes wide = Noise(400001, 4);
  const struct {
    const char* name;
    uint32_t rowBytes, rows;
    const Bytes* pixels;
    std::vector<Block> blocks;
  } cases[] = {
      {"1,000 rows of 1,000 bytes", 1000, 1000, &noise,
       {{0, 350, 0, 350000}, {350, 350, 0, 350000}, {700, 300, 0, 300000}}},
      {"one block for a small image", 5, 3, &noise, {{0, 3, 0, 24}}},
      {"a row longer than a block is a block", 400001, 1, &wide, {{0, 1, 0, 400004}}},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    ImageBlockState state;
    EXPECT_EQ(WriteImageRows(dev, c.rowBytes, c.rows, &state, c.pixels->data()), 1) << c.name;
    EXPECT_EQ(Blocks(dev.Take()), c.blocks) << c.name;
  }
}

TEST(WriteImageRows, FirstBlockDecidesWhetherCodingPays) {
  // Rows that repeat: delta row codes each after the first as its count.
  Bytes repeating;
  Bytes row = Noise(1000, 9);
  // With the low bit set the first row differs from the zero seed in all its 1,000 bytes, which
  // makes its coded size exact: 125 commands of eight bytes.
  for (auto& b : row) b |= 1;  // no byte equals the zero seed
  for (int r = 0; r < 800; ++r) repeating.insert(repeating.end(), row.begin(), row.end());
  // The first block repeats, the second is noise: it stays coded though it
  // grows.
  Bytes mixed(size_t(1000) * 700, 0);
  const Bytes tail = Noise(size_t(1000) * 350, 10);
  std::copy(tail.begin(), tail.end(), mixed.begin() + 350000);
  const Bytes noise = Noise(size_t(1000) * 400, 11);
  const struct {
    const char* name;
    int16_t method;
    const Bytes* pixels;
    uint32_t rows;
    std::vector<int> modes;
  } cases[] = {
      {"delta row of repeating rows", kImageMethodDeltaRow, &repeating, 800, {3, 3, 3}},
      {"run-length of a grown second block", kImageMethodRunLength, &mixed, 700, {1, 1}},
      {"noise goes raw from the first block", kImageMethodRunLength, &noise, 400, {0, 0}},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    ImageBlockState state;
    // Set for each case on a new state, because WriteImageRows changes the method to none when
    // coding does not pay.
    state.method = c.method;
    ASSERT_EQ(WriteImageRows(dev, 1000, c.rows, &state, c.pixels->data()), 1) << c.name;
    const auto blocks = Blocks(dev.Take());
    std::vector<int> modes;
    for (const Block& b : blocks) modes.push_back(b.mode);
    EXPECT_EQ(modes, c.modes) << c.name;
    // The size is 2 + 1,125 for the first row and 349 * 2 for the rows equal to their seed, 1,825
    // bytes in all.
    if (c.method == kImageMethodDeltaRow) {
      // 350 rows: the first coded whole, 349 as a two-byte count.
      EXPECT_EQ(blocks[0].length, 2 + (1000 + 125) + 349 * 2) << c.name;
    }
  }
}

TEST(WriteImageRows, AFailedWriteEndsTheImageWithFailure) {
  const Bytes pixels = Noise(size_t(1000) * 400, 12);
  // The 400 rows make two blocks, and the write numbers spread the failure over the stream. One
  // failed write must be enough for a 0, whatever the later writes return.
  for (long n : {0L, 3L, 9L, 10L, 14L}) {
    xltest::Device dev;
    dev.FailOneWrite(n);
    ImageBlockState state;
    EXPECT_EQ(WriteImageRows(dev, 1000, 400, &state, pixels.data()), 0) << "write " << n;
  }
}

}  // namespace
