// Glyph widths from a metrics block built by hand.
#include "module/devicedata/font_metrics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A block with a direct range 32..34, an extended part with a pair table,
// a range table and a segment table.
class MetricsBlock {
 public:
  MetricsBlock() : bytes_(400, 0) {}
  void U16(std::size_t at, uint16_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void U32(std::size_t at, uint32_t v) {
    U16(at, static_cast<uint16_t>(v));
    U16(at + 2, static_cast<uint16_t>(v >> 16));
  }
  void Direct(uint8_t first, uint8_t last, uint16_t table, std::vector<uint16_t> widths) {
    bytes_[29] = first;
    bytes_[30] = last;
    U16(57, table);
    for (std::size_t i = 0; table != 0 && i < widths.size(); ++i) U16(table + 2 * i, widths[i]);
  }
  // Extended part at 100: ranges at 120, segments at 160, pairs at 200.
  void Extended(std::vector<std::array<uint16_t, 3>> ranges, std::vector<std::pair<uint16_t, uint16_t>> pairs) {
    U16(77, 100);
    U16(106, 120);
    U16(120, static_cast<uint16_t>(ranges.size()));
    for (std::size_t i = 0; i < ranges.size(); ++i)
      for (int k = 0; k < 3; ++k) U16(122 + 6 * i + 2 * k, ranges[i][k]);
    U16(110, 160);
    U16(164, 1);  // one segment: codes 0x3000..0x3002, widths at 300
    U16(166, 0x3000);
    U16(168, 0x3002);
    U32(170, 300);
    U16(300, 11);
    U16(302, 0x8000);
    U16(304, 13);
    U16(114, 200);
    U16(200, static_cast<uint16_t>(pairs.size()));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      U16(202 + 4 * i, pairs[i].first);
      U16(204 + 4 * i, pairs[i].second);
    }
  }
  std::vector<uint8_t> bytes_;
};

TEST(FontMetrics, WidthsByTable) {
  MetricsBlock block;
  block.Direct(32, 34, 40, {5, 6, 7});
  block.Extended({{0x100, 0x1FF, 21}, {0x150, 0x160, 22}, {0x200, 0x200, 0x9000}},
                 {{0x41, 31}, {0x150, 32}, {0x200, 33}, {0x2000, 0x8001}});
  FontMetricsReader reader;
  ASSERT_EQ(InitFontMetricsReader(block.bytes_.data(), &reader, static_cast<uint32_t>(block.bytes_.size())), 0);
  struct Case {
    uint16_t code;
    uint16_t width;
  } cases[] = {
      {32, 5},       {34, 7},        // direct range
      {0x41, 31},    {0x150, 32},    // pairs come before ranges
      {0x120, 21},   {0x200, 33},    // a range; a range width of 0x8000 or more is no width
      {0x3000, 11},  {0x3002, 13},   // segments
      {0x3001, 0xFFFF},              // a segment width of 0x8000 or more
      {0x2000, 0xFFFF}, {0x7777, 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(GetGlyphWidth(&reader, c.code), c.width) << std::hex << c.code;
}

TEST(FontMetrics, DirectRangeWithoutTableIsNoWidth) {
  MetricsBlock block;
  block.Direct(0x40, 0x42, 0, {});
  block.Extended({}, {{0x41, 9}});
  FontMetricsReader reader;
  InitFontMetricsReader(block.bytes_.data(), &reader, static_cast<uint32_t>(block.bytes_.size()));
  EXPECT_EQ(GetGlyphWidth(&reader, 0x41), 0xFFFF);
}

TEST(FontMetrics, OnePairAndNoExtendedTables) {
  MetricsBlock block;
  block.Direct(1, 0, 0, {});
  block.Extended({}, {{0x99, 4}});
  FontMetricsReader reader;
  InitFontMetricsReader(block.bytes_.data(), &reader, 400);
  EXPECT_EQ(GetGlyphWidth(&reader, 0x99), 4);
  MetricsBlock plain;
  plain.Direct(1, 0, 0, {});
  InitFontMetricsReader(plain.bytes_.data(), &reader, 400);
  EXPECT_EQ(GetGlyphWidth(&reader, 0x99), 0xFFFF);
  EXPECT_EQ(InitFontMetricsReader(nullptr, &reader, 4), -1);
  EXPECT_EQ(InitFontMetricsReader(plain.bytes_.data(), nullptr, 4), -1);
}

TEST(FontMetrics, TruncatedBlocksReadNothingPastTheirEnd) {
  MetricsBlock block;
  block.Direct(32, 34, 40, {5, 6, 7});
  block.Extended({{0x100, 0x1FF, 21}}, {{0x41, 31}});
  // Cut inside the direct table, then before the extended tables: the
  // sanitizers see any byte read beyond the copy.
  for (uint32_t size : {43u, 79u, 110u, 125u, 205u}) {
    std::vector<uint8_t> cut(block.bytes_.begin(), block.bytes_.begin() + size);
    FontMetricsReader reader;
    ASSERT_EQ(InitFontMetricsReader(cut.data(), &reader, size), 0);
    for (uint16_t code : {32, 33, 34, 0x41, 0x120, 0x3000}) {
      const uint16_t width = GetGlyphWidth(&reader, code);
      EXPECT_TRUE(width == 0xFFFF || width == GetGlyphWidth(&reader, code)) << size;
    }
    EXPECT_EQ(GetGlyphWidth(&reader, 34), size >= 46 ? 7 : 0xFFFF) << size;
  }
}

}  // namespace
