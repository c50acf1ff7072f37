#include "pclxl/geometry/coordinate_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "pclxl/geometry/path_operators.h"
#include "pclxl/testing/test_sink.h"

namespace {

using xltest::Bytes;

std::vector<uint8_t> Origin(int16_t x, int16_t y) {
  std::vector<uint8_t> out = Bytes({0xD3});
  xltest::AppendU16(out, static_cast<uint16_t>(x));
  xltest::AppendU16(out, static_cast<uint16_t>(y));
  for (int b : {0xF8, 0x2A, 0x75}) out.push_back(static_cast<uint8_t>(b));
  return out;
}

std::vector<uint8_t> Scale(float sx, float sy) {
  std::vector<uint8_t> out = Bytes({0xD5});
  xltest::AppendF32(out, sx);
  xltest::AppendF32(out, sy);
  for (int b : {0xF8, 0x2B, 0x77}) out.push_back(static_cast<uint8_t>(b));
  return out;
}

std::vector<uint8_t> Rotation(int16_t angle) {
  std::vector<uint8_t> out = Bytes({0xC3});
  xltest::AppendU16(out, static_cast<uint16_t>(angle));
  for (int b : {0xF8, 0x29, 0x76}) out.push_back(static_cast<uint8_t>(b));
  return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(XlCoordinateFrame, AFarPointMovesTheOriginInSixteenBitSteps) {
  xltest::Device dev;
  ASSERT_EQ(XlSetCursorAt(dev, {40000, 5}), 0);
  EXPECT_EQ(dev.bytes(), Join({Origin(32767, 5), Origin(7233, 0), Bytes({0xD0, 0, 0, 0xF8, 0x4C, 0x6B}),
                               Origin(-32768, -5), Origin(-7232, 0)}));
}

TEST(XlCoordinateFrame, PointsThatFitNeedNoFrame) {
  xltest::Device dev;
  ASSERT_EQ(XlDrawRectangle(dev, {10, 10}, {100, 200}), 0);
  EXPECT_EQ(dev.bytes(), Bytes({0xE0, 10, 10, 100, 200, 0xF8, 0x42, 0xA0}));
}

TEST(XlCoordinateFrame, WideBoxesAreScaledByAnExactPowerOfTwo) {
  xltest::Device dev;
  ASSERT_EQ(XlDrawEllipse(dev, {0, 0}, {70000, 10}), 0);
  // Origin (35000, 5); corners (-17500, -2) and (17500, 2) at scale 2.
  std::vector<uint8_t> box = Bytes({0xE3});
  for (int16_t v : {-17500, -2, 17500, 2}) xltest::AppendU16(box, static_cast<uint16_t>(v));
  for (int b : {0xF8, 0x42, 0x98}) box.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(dev.bytes(), Join({Origin(32767, 5), Origin(2233, 0), Scale(2.0f, 2.0f), box, Scale(0.5f, 0.5f),
                               Origin(-32768, -5), Origin(-2232, 0)}));
}

TEST(XlCoordinateFrame, FramedValuesAlwaysFitSixteenBits) {
  // Spans at the edges of each scale: centred on the origin, an odd span
  // reaches one unit further on one side.
  for (int64_t span : {65533LL, 65534LL, 65535LL, 65536LL, 131069LL, 131070LL, 131071LL, 200000LL, 4294967295LL}) {
    const int64_t low = -2147483648LL;
    POINTL pts[2] = {{static_cast<LONG>(low), 0}, {static_cast<LONG>(low + span), 7}};
    XlFrame frame;
    xltest::Device dev;
    ASSERT_EQ(ComputeCoordinateFrame(dev, 2, pts, &frame), 0) << span;
    const float scale = frame.scaleX;
    EXPECT_EQ(std::exp2(std::round(std::log2(scale))), scale) << span;
    for (const POINTL& p : pts) {
      EXPECT_GE(p.x, -32768) << span;
      EXPECT_LE(p.x, 32767) << span;
    }
    // The mapped corners land within one scale step of where they were.
    EXPECT_LE(std::llabs(frame.originX + int64_t{pts[1].x} * static_cast<int64_t>(scale) - (low + span)),
              static_cast<int64_t>(scale))
        << span;
  }
}

TEST(XlCoordinateFrame, PageAnglesFoldIntoOneTurn) {
  struct Case {
    int32_t in, out;
  };
  for (const Case& c : {Case{-361, -1}, Case{721, 1}, Case{720, 360}, Case{-360, -360}, Case{360, 360},
                        Case{0, 0}, Case{-721, -1}, Case{361, 1}, Case{INT32_MIN, -((2147483287 % 360) + 1)}}) {
    EXPECT_EQ(XlNormalizePageAngle(c.in), c.out) << c.in;
  }
  xltest::Device dev;
  ASSERT_EQ(XlSetPageRotation(dev, 721), 0);
  EXPECT_EQ(dev.bytes(), Rotation(1));
}

TEST(XlCoordinateFrame, PageTransformFromTheComposerMatrix) {
  struct Case {
    std::string name;
    std::array<float, 6> m;
    const char* comment;
    int16_t angle;
    float sx, sy;
    int16_t dx, dy;
  };
  const std::vector<Case> cases = {
      {"identity", {1, 0, 0, 1, 0, 0}, nullptr, 0, 1, 1, 0, 0},
      {"quarter turn", {0, -1, 1, 0, 0, 0}, nullptr, 90, 1, 1, 0, 0},
      {"three quarters", {0, 2, -3, 0, 0, 0}, nullptr, 270, 2, 3, 0, 0},
      {"mirrored turn", {0, 1, 1, 0, 0, 0}, "MIRROR!!!", 90, 1, 1, 0, 0},
      {"mirrored", {1, 0, 0, -1, 0, 0}, "MIRROR!!!", 0, 1, 1, 0, 0},
      {"half turn", {-0.5f, 0, 0, -0.5f, 10.9f, -4.2f}, nullptr, 180, 0.5f, 0.5f, 10, -4},
      {"free angle", {3, 4, -4, 3, 0, 0}, "CTM!!!", 0, 5, 5, 0, 0},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    ASSERT_EQ(SetPageTransformFromMatrix(dev, c.m.data()), 0) << c.name;
    std::vector<uint8_t> expected;
    if (c.comment != nullptr) {
      const std::string text = c.comment;
      expected = Bytes({0xC8, 0xC0, static_cast<int>(text.size())});
      expected.insert(expected.end(), text.begin(), text.end());
      for (int b : {0xF8, 0x81, 0x47}) expected.push_back(static_cast<uint8_t>(b));
    }
    expected.push_back(0x74);
    const auto tail = Join({Origin(c.dx, c.dy), Rotation(c.angle)});
    expected.insert(expected.end(), tail.begin(), tail.end());
    // The lengths of a free angle come from an iteration; compare them apart.
    const auto got = dev.Take();
    ASSERT_GE(got.size(), expected.size() + 12) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + expected.size()), expected) << c.name;
    float sx, sy;
    std::memcpy(&sx, got.data() + expected.size() + 1, 4);
    std::memcpy(&sy, got.data() + expected.size() + 5, 4);
    EXPECT_NEAR(sx, c.sx, 1e-5) << c.name;
    EXPECT_NEAR(sy, c.sy, 1e-5) << c.name;
  }
}

}  // namespace
