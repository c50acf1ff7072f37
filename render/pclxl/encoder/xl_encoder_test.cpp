/*
 * Runs the value writers on a test device and compares the captured bytes with literal sequences.
 * A table covers the typed values and the edges where a byte form gives way to a wider one. The
 * other tests cover counts and lengths on both sides of 255, writes that fail partway through a
 * value, and the clamps to 16 bits. Where one device serves two checks, Take hands over the bytes
 * so far and leaves the device empty for the next.
 */
#include "pclxl/encoder/xl_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "pclxl/testing/test_sink.h"

namespace {

using xltest::Bytes;

// One table row: the call to make and the exact bytes it must produce. The name only labels a
// failure.
struct ValueCase {
  std::string name;
  std::function<int(XlDevData*)> write;
  std::vector<uint8_t> expected;
};

TEST(XlEncoder, ValuesAreTaggedAndLittleEndian) {
  // 0x1234 has two different bytes, so a swapped order would show as 12 34 instead of 34 12.
  const uint16_t u16s[] = {1, 0x1234};
  const int16_t s16s[] = {-2};
  const BYTE rgb[] = {1, 2, 3};
  // The array rows capture the locals above by reference, so the table must not outlive this test
  // body.
  const std::vector<ValueCase> cases = {
      {"attribute id one byte", [](XlDevData* d) { return XlWriteAttributeId(d, 0x81); }, Bytes({0xF8, 0x81})},
      {"attribute id two bytes", [](XlDevData* d) { return XlWriteAttributeId(d, 0x1234); },
       Bytes({0xF9, 0x34, 0x12})},
      {"ubyte", [](XlDevData* d) { return XlWriteUByte(d, 7); }, Bytes({0xC0, 7})},
      {"uint16", [](XlDevData* d) { return XlWriteUInt16(d, 0xABCD); }, Bytes({0xC1, 0xCD, 0xAB})},
      {"uint32", [](XlDevData* d) { return XlWriteUInt32(d, 0x01020304); }, Bytes({0xC2, 4, 3, 2, 1})},
      {"sint16", [](XlDevData* d) { return XlWriteSInt16(d, -1); }, Bytes({0xC3, 0xFF, 0xFF})},
      {"real32", [](XlDevData* d) { return XlWriteReal32(d, 1.0f); }, Bytes({0xC5, 0, 0, 0x80, 0x3F})},
      {"ubyte_xy", [](XlDevData* d) { return XlWriteUByteXY(d, 1, 2); }, Bytes({0xD0, 1, 2})},
      {"uint16_xy", [](XlDevData* d) { return XlWriteUInt16XY(d, 256, 2); }, Bytes({0xD1, 0, 1, 2, 0})},
      {"sint16_xy", [](XlDevData* d) { return XlWriteSInt16XY(d, -1, 300); }, Bytes({0xD3, 0xFF, 0xFF, 0x2C, 1})},
      {"real32_xy", [](XlDevData* d) { return XlWriteReal32XY(d, 2.0f, -2.0f); },
       Bytes({0xD5, 0, 0, 0, 0x40, 0, 0, 0, 0xC0})},
      {"uint16_array", [&](XlDevData* d) { return XlWriteUInt16Array(d, 2, u16s); },
       Bytes({0xC9, 0xC0, 2, 1, 0, 0x34, 0x12})},
      {"sint16_array", [&](XlDevData* d) { return XlWriteSInt16Array(d, 1, s16s); },
       Bytes({0xCB, 0xC0, 1, 0xFE, 0xFF})},
      {"ubyte_array", [&](XlDevData* d) { return XlWriteUByteArray(d, 3, rgb); }, Bytes({0xC8, 0xC0, 3, 1, 2, 3})},
      {"ubyte_array with a uint16 count", [&](XlDevData* d) { return XlWriteUByteArrayLong(d, 3, rgb); },
       Bytes({0xC8, 0xC1, 3, 0, 1, 2, 3})},
      // Boxes: ubyte_box only when every value, as unsigned 16 bits, is at most 255.
      {"box of bytes", [](XlDevData* d) { return XlWriteBox(d, 0, 0, 255, 255); },
       Bytes({0xE0, 0, 0, 0xFF, 0xFF})},
      {"box past a byte", [](XlDevData* d) { return XlWriteBox(d, 0, 0, 256, 10); },
       Bytes({0xE3, 0, 0, 0, 0, 0, 1, 10, 0})},
      {"box with a negative corner", [](XlDevData* d) { return XlWriteBox(d, -1, 0, 10, 10); },
       Bytes({0xE3, 0xFF, 0xFF, 0, 0, 10, 0, 10, 0})},
      // Points: ubyte_xy only when both lie in 0..255.
      {"point past a byte", [](XlDevData* d) { return XlWritePoint(d, 10, 300); },
       Bytes({0xD3, 10, 0, 0x2C, 1})},
      {"point at the byte edge", [](XlDevData* d) { return XlWritePoint(d, 255, 0); }, Bytes({0xD0, 0xFF, 0})},
      {"negative point", [](XlDevData* d) { return XlWritePoint(d, -1, 5); }, Bytes({0xD3, 0xFF, 0xFF, 5, 0})},
      {"data length of a byte", [](XlDevData* d) { return XlWriteDataLength(d, 255); }, Bytes({0xFB, 0xFF})},
      {"data length past a byte", [](XlDevData* d) { return XlWriteDataLength(d, 256); },
       Bytes({0xFA, 0, 1, 0, 0})},
  };
  for (const auto& c : cases) {
    // A new device for each row keeps one row's bytes, or a failure that sticks, out of the next.
    xltest::Device dev;
    EXPECT_EQ(c.write(dev), 0) << c.name;
    EXPECT_EQ(dev.bytes(), c.expected) << c.name;
  }
}

TEST(XlEncoder, ArrayCountsAndDataLengthsWidenPastAByte) {
  // 255 is the last size that fits a byte and 256 the first that does not.
  for (uint32_t n : {255u, 256u}) {
    xltest::Device dev;
    const std::vector<BYTE> data(n, 0x5A);
    ASSERT_EQ(XlWriteEmbeddedData(dev, n, data.data()), 0);
    // As a data length, 256 is an untagged 32-bit number after FA: 00 01 00 00.
    std::vector<uint8_t> expected =
        n <= 255 ? Bytes({0xFB, static_cast<int>(n)}) : Bytes({0xFA, 0, 1, 0, 0});
    expected.insert(expected.end(), data.begin(), data.end());
    // Take empties the device, so the array check below starts without the embedded data's bytes.
    EXPECT_EQ(dev.Take(), expected) << n;

    ASSERT_EQ(XlWriteUByteArray(dev, static_cast<uint16_t>(n), data.data()), 0);
    // As an array count the same 256 is a tagged uint16: C1, then 00 01.
    expected = n <= 255 ? Bytes({0xC8, 0xC0, static_cast<int>(n)}) : Bytes({0xC8, 0xC1, 0, 1});
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(dev.Take(), expected) << n;
  }
}

TEST(XlEncoder, AFailedWriteStopsTheValue) {
  // Each writer call is one write: the tag goes, the bytes after it do not.
  for (long allowed = 0; allowed < 3; ++allowed) {
    xltest::Device dev;
    dev.FailAfterWrites(allowed);
    EXPECT_EQ(XlWriteSInt16XY(dev, 1, 2), -1) << allowed;
    // The tag is one byte and a coordinate two, so 0, 1 or 2 allowed writes leave 0, 1 or 3 bytes
    // out of the full 5. The limit counts writer calls, not bytes.
    EXPECT_EQ(dev.bytes().size(), allowed == 0 ? 0u : allowed == 1 ? 1u : 3u) << allowed;
  }
}

TEST(XlEncoder, WideValuesSaturateInto16Bits) {
  struct Case {
    double in;
    uint16_t u;
    int16_t s;
  };
  // Each input goes through both clamps, as they part ways on the same number: -1.0 gives 0
  // unsigned but stays -1 signed, and 65535.0 fits unsigned but saturates to INT16_MAX signed.
  // 12.9 shows that the fraction is cut rather than rounded, and NaN gives 0 in both.
  const Case cases[] = {
      {0.0, 0, 0},           {-1.0, 0, -1},       {65535.0, 0xFFFF, INT16_MAX}, {70000.5, 0xFFFF, INT16_MAX},
      {-70000.0, 0, INT16_MIN}, {12.9, 12, 12},   {std::nan(""), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XlClampUInt16(c.in), c.u) << c.in;
    EXPECT_EQ(XlClampSInt16(c.in), c.s) << c.in;
  }
}

}  // namespace
