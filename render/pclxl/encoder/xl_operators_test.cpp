/*
 * Pins the byte sequence of each operator on a test device that captures the output. The expected
 * bytes read in stream order: a typed value, its attribute id, further pairs, the operator, then
 * embedded data. Refused input is also checked for empty output, since part of an operator would
 * upset whatever follows it in the stream.
 */
#include "pclxl/encoder/xl_operators.h"

#include <gtest/gtest.h>

#include <string>

#include "pclxl/testing/test_sink.h"

namespace {

using xltest::Bytes;

TEST(XlOperators, CommentCarriesTheTextWithoutItsTerminator) {
  {
    xltest::Device dev;
    ASSERT_EQ(SendPclXlComment(dev, ""), 0);
    // Empty text still makes a complete comment: an array with a byte count of 0, the attribute
    // id, then the operator 0x47.
    EXPECT_EQ(dev.bytes(), Bytes({0xC8, 0xC0, 0x00, 0xF8, 0x81, 0x47}));
  }
  {
    xltest::Device dev;
    // 256 is the first length whose count needs a uint16, hence C1 00 01 below.
    const std::string text(256, 'c');
    ASSERT_EQ(SendPclXlComment(dev, text.c_str()), 0);
    std::vector<uint8_t> expected = Bytes({0xC8, 0xC1, 0x00, 0x01});
    expected.insert(expected.end(), text.begin(), text.end());
    for (int b : {0xF8, 0x81, 0x47}) expected.push_back(static_cast<uint8_t>(b));
    EXPECT_EQ(dev.bytes(), expected);
  }
}

TEST(XlOperators, PassThroughRefusesRecordsItCannotHold) {
  // The count of 5 fills the seven bytes exactly, so stating a size of 6 below is enough to make
  // the same record too short.
  const BYTE record[] = {5, 0, 'a', 'b', 'c', 'd', 'e'};
  {
    xltest::Device dev;
    EXPECT_EQ(XlPassThrough(dev, 7, record), 5);
    EXPECT_EQ(dev.bytes(), Bytes({0xBF, 0xFA, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'}));
  }
  // The spare 'x' leaves data after the count, so the refusal comes from the zero count and not
  // from a short input.
  const BYTE empty[] = {0, 0, 'x'};
  struct Case {
    const char* name;
    DWORD size;
    const BYTE* record;
  };
  for (const Case& c : {Case{"one byte short", 6, record}, Case{"empty", 3, empty}, Case{"no count", 1, record},
                        Case{"no record", 7, nullptr}}) {
    xltest::Device dev;
    EXPECT_EQ(XlPassThrough(dev, c.size, c.record), -1) << c.name;
    EXPECT_TRUE(dev.bytes().empty()) << c.name;
  }
}

TEST(XlOperators, BeginPageSendsOnlyTheCodesGiven) {
  {
    xltest::Device dev;
    // The zero custom size must not appear in the bytes, because a media-size code is given.
    ASSERT_EQ(XlBeginPage(dev, 1, 2, 0.0f, 0.0f), 0);
    EXPECT_EQ(dev.bytes(), Bytes({0xC0, 0, 0xF8, 0x28, 0xC0, 1, 0xF8, 0x26, 0xC0, 2, 0xF8, 0x25, 0x43}));
  }
  {
    xltest::Device dev;
    // With both codes absent the media source disappears entirely, and the size goes as a real32
    // pair followed by its units.
    ASSERT_EQ(XlBeginPage(dev, -1, -1, 210.0f, 297.0f), 0);
    std::vector<uint8_t> expected = Bytes({0xC0, 0, 0xF8, 0x28, 0xD5});
    xltest::AppendF32(expected, 210.0f);
    xltest::AppendF32(expected, 297.0f);
    for (int b : {0xF8, 0x2F, 0xC0, 1, 0xF8, 0x30, 0x43}) expected.push_back(static_cast<uint8_t>(b));
    EXPECT_EQ(dev.bytes(), expected);
  }
}

TEST(XlOperators, FontDownloadOperators) {
  const BYTE name[] = {'F', '1'};
  const BYTE data[] = {9, 8, 7};
  {
    // One device serves the whole download; Take after each step leaves only the latest operator
    // to compare.
    xltest::Device dev;
    ASSERT_EQ(XlBeginFontHeader(dev, 2, name), 0);
    EXPECT_EQ(dev.Take(), Bytes({0xC8, 0xC0, 2, 'F', '1', 0xF8, 0xA8, 0xC0, 0, 0xF8, 0xA9, 0x4F}));
    ASSERT_EQ(XlReadFontHeader(dev, 3, data), 0);
    // The length 3 shows up twice: as the uint16 attribute C1 03 00 and as the byte-sized data
    // length FB 03.
    EXPECT_EQ(dev.Take(), Bytes({0xC1, 3, 0, 0xF8, 0xA7, 0x50, 0xFB, 3, 9, 8, 7}));
    ASSERT_EQ(XlEndFontHeader(dev), 0);
    EXPECT_EQ(dev.Take(), Bytes({0x51}));
    ASSERT_EQ(XlBeginChar(dev, 2, name), 0);
    EXPECT_EQ(dev.Take(), Bytes({0xC8, 0xC0, 2, 'F', '1', 0xF8, 0xA8, 0x52}));
    ASSERT_EQ(XlReadChar(dev, 0x41, 3, data), 0);
    EXPECT_EQ(dev.Take(),
              Bytes({0xC1, 0x41, 0, 0xF8, 0xA2, 0xC2, 3, 0, 0, 0, 0xF8, 0xA3, 0x53, 0xFB, 3, 9, 8, 7}));
    ASSERT_EQ(XlEndChar(dev), 0);
    EXPECT_EQ(dev.Take(), Bytes({0x54}));
    ASSERT_EQ(XlRemoveFont(dev, 2, name), 0);
    EXPECT_EQ(dev.Take(), Bytes({0xC8, 0xC0, 2, 'F', '1', 0xF8, 0xA8, 0x55}));
  }
}

}  // namespace
