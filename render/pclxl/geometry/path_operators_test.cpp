#include "pclxl/geometry/path_operators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "pclxl/encoder/xl_tags.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

#include "ddi/regions/pathobj.h"
#include "pclxl/testing/test_sink.h"

namespace {

using xltest::Bytes;

TEST(XlPointLists, EachChunkTakesItsSmallestForm) {
  struct Case {
    std::string name;
    POINTL current;
    std::vector<POINTL> points;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      // The deltas fit sbyte as well as the absolute values: the tie goes relative.
      {"relative sbyte", {90, 100}, {{100, 100}, {110, 105}, {120, 100}},
       Bytes({0xC1, 3, 0, 0xF8, 0x4D, 0xC0, 1, 0xF8, 0x50, 0x9D, 0xFB, 6, 10, 0, 10, 5, 10, 0xFB})},
      // The deltas 200 and -200 would need sint16.
      {"absolute ubyte", {0, 0}, {{200, 0}, {0, 0}},
       Bytes({0xC1, 2, 0, 0xF8, 0x4D, 0xC0, 0, 0xF8, 0x50, 0x9B, 0xFB, 4, 200, 0, 0, 0})},
      // The second delta, 60000, fits no signed type and the first no unsigned one.
      {"absolute sint16", {0, 0}, {{-30000, 0}, {30000, 0}},
       Bytes({0xC1, 2, 0, 0xF8, 0x4D, 0xC0, 3, 0xF8, 0x50, 0x9B, 0xFB, 8, 0xD0, 0x8A, 0, 0, 0x30, 0x75, 0, 0})},
      {"relative uint16 beside absolute", {0, 0}, {{40000, 0}},
       Bytes({0xC1, 1, 0, 0xF8, 0x4D, 0xC0, 2, 0xF8, 0x50, 0x9D, 0xFB, 4, 0x40, 0x9C, 0, 0})},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    POINTL current = c.current;
    ASSERT_EQ(XlAddLinePoints(dev, static_cast<uint32_t>(c.points.size()), c.points.data(), &current), 0) << c.name;
    EXPECT_EQ(dev.bytes(), c.bytes) << c.name;
    EXPECT_EQ(current.x, c.points.back().x) << c.name;
    EXPECT_EQ(current.y, c.points.back().y) << c.name;
  }
}

TEST(XlPointLists, ANewChunkStartsWhereNeitherFormFits) {
  xltest::Device dev;
  POINTL current{0, 0};
  // 10 fits everything; 100000 fits neither form, so its chunk gets a frame.
  const POINTL points[] = {{10, 10}, {100000, 10}};
  ASSERT_EQ(XlAddLinePoints(dev, 2, points, &current), 0);
  const auto& b = dev.bytes();
  const std::vector<uint8_t> first =
      Bytes({0xC1, 1, 0, 0xF8, 0x4D, 0xC0, 1, 0xF8, 0x50, 0x9D, 0xFB, 2, 10, 10});
  ASSERT_GE(b.size(), first.size());
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + first.size()), first);
  EXPECT_EQ(current.x, 100000);
}

// Walks the point-list operators of a stream the way the printer moves its
// pen: PageOrigin and PageScale change the mapping, relative lists add up.
struct PenWalk {
  double originX = 0, originY = 0, scale = 1;
  double penX = 0, penY = 0;
  std::vector<std::pair<double, double>> ends;

  static int64_t Read(const uint8_t* p, XlPointType t) {
    switch (t) {
      case kXlPointUByte: return p[0];
      case kXlPointSByte: return static_cast<int8_t>(p[0]);
      case kXlPointUInt16: return static_cast<uint16_t>(p[0] | (p[1] << 8));
      default: return static_cast<int16_t>(p[0] | (p[1] << 8));
    }
  }

  void Run(const std::vector<uint8_t>& s, bool curves) {
    size_t i = 0;
    uint16_t count = 0;
    XlPointType type = kXlPointUByte;
    while (i < s.size()) {
      if (s[i] == 0xD3 && s[i + 7] == 0x75) {  // SetPageOrigin
        originX += static_cast<int16_t>(s[i + 1] | (s[i + 2] << 8)) * scale;
        originY += static_cast<int16_t>(s[i + 3] | (s[i + 4] << 8)) * scale;
        i += 8;
      } else if (s[i] == 0xD5) {  // SetPageScale
        float sx;
        std::memcpy(&sx, &s[i + 1], 4);
        scale *= sx;
        i += 12;
      } else if (s[i] == 0xC1 && s[i + 4] == 0x4D) {
        count = static_cast<uint16_t>(s[i + 1] | (s[i + 2] << 8));
        type = static_cast<XlPointType>(s[i + 6]);
        const bool relative = s[i + 9] == 0x9D || s[i + 9] == 0x95;
        i += 10;
        uint32_t length = s[i] == 0xFB ? s[i + 1] : static_cast<uint32_t>(s[i + 1] | (s[i + 2] << 8));
        i += s[i] == 0xFB ? 2 : 5;
        const int size = type <= kXlPointSByte ? 1 : 2;
        double refX = penX, refY = penY;
        for (uint16_t k = 0; k < count; ++k, i += 2 * size) {
          const double x = Read(&s[i], type) * scale, y = Read(&s[i + size], type) * scale;
          const double px = relative ? refX + x : originX + x, py = relative ? refY + y : originY + y;
          if (!curves || k % 3 == 2) {
            refX = px;
            refY = py;
            ends.emplace_back(px, py);
          }
        }
        penX = refX;
        penY = refY;
        (void)length;
      } else {
        ADD_FAILURE() << "unexpected byte " << int{s[i]} << " at " << i;
        return;
      }
    }
  }
};

TEST(XlPointLists, ScaledRelativeCurvesDoNotDrift) {
  // The first three points span more than 16 bits, so the curves go in a
  // frame at scale 2; every curve moves by an odd amount, which the scale
  // cannot hold exactly. Each end point must land within one scale step.
  std::vector<POINTL> points = {{0, 0}, {70001, 0}, {70001, 1}};
  POINTL last{70001, 1};
  for (int k = 0; k < 200; ++k) {
    last = {last.x + 3, last.y + 5};
    points.push_back({last.x - 2, last.y});
    points.push_back({last.x - 1, last.y});
    points.push_back(last);
  }
  xltest::Device dev;
  POINTL current{0, 0};
  ASSERT_EQ(XlAddBezierPoints(dev, static_cast<uint32_t>(points.size()), points.data(), &current), 0);
  PenWalk walk;
  walk.Run(dev.bytes(), true);
  ASSERT_EQ(walk.ends.size(), points.size() / 3);
  for (size_t k = 0; k < walk.ends.size(); ++k) {
    const POINTL& want = points[3 * k + 2];
    EXPECT_LE(std::fabs(walk.ends[k].first - want.x), 2.0) << k;
    EXPECT_LE(std::fabs(walk.ends[k].second - want.y), 2.0) << k;
  }
  EXPECT_EQ(walk.originX, 0);
  EXPECT_EQ(walk.scale, 1);
  EXPECT_EQ(current.x, static_cast<LONG>(walk.penX));
  EXPECT_EQ(current.y, static_cast<LONG>(walk.penY));
}

TEST(XlPointLists, AFailedWriteInsideAFrameWritesNothingMore) {
  // Three far curve points need a frame; the failing write is the last one
  // before the frame is left (the embedded points): the failure sticks, so
  // the leaving does not go out either.
  const POINTL points[] = {{0, 0}, {70001, 0}, {70001, 1}};
  xltest::Device probe;
  POINTL current{0, 0};
  ASSERT_EQ(XlAddBezierPoints(probe, 3, points, &current), 0);
  const std::vector<uint8_t> whole = probe.Take();
  xltest::Device dev;
  // Writes before the data block: origin steps and scale (6 each: tag, two
  // values, attribute id in two, operator), NumberOfPoints and PointType (4
  // each), the operator and the data length (2): the block is write 29.
  dev.FailOneWrite(29);
  current = {0, 0};
  EXPECT_EQ(XlAddBezierPoints(dev, 3, points, &current), -1);
  const auto& got = dev.bytes();
  // Everything before the points' 12 data bytes went out; the leaving (a
  // scale and two origin steps, 28 bytes) did not.
  ASSERT_EQ(got.size(), whole.size() - 12 - 28);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin()));
}

TEST(XlPointLists, ASingleOperatorThatFailsStaysInItsFrame) {
  xltest::Device dev;
  // SetPageOrigin twice (6 writes each), the point (3) and its attribute
  // (2): the operator is write 17.
  dev.FailOneWrite(17);
  EXPECT_EQ(XlSetCursorAt(dev, {40000, 5}), -1);
  EXPECT_EQ(dev.bytes().back(), 0x4C);  // Point's attribute id, nothing after it
}

TEST(XlPointLists, CurvesNeedWholeCurves) {
  xltest::Device dev;
  POINTL current{0, 0};
  const POINTL points[] = {{1, 1}, {2, 2}};
  EXPECT_EQ(XlAddBezierPoints(dev, 2, points, &current), -1);
  EXPECT_TRUE(dev.bytes().empty());
}

POINTFIX Fix(LONG x, LONG y) { return {x << 4, y << 4}; }

TEST(XlSendPath, StoredRecordsBecomePathOperators) {
  POINTFIX square[] = {Fix(10, 10), Fix(20, 10), Fix(20, 20)};
  POINTFIX curve[] = {Fix(0, 0), Fix(1, 2), Fix(3, 4), Fix(5, 6)};
  struct Case {
    std::string name;
    std::vector<PATHDATA> records;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"closed", {{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 3, square}},
       Bytes({0x85, 0xD0, 10, 10, 0xF8, 0x4C, 0x6B, 0xC1, 2, 0, 0xF8, 0x4D, 0xC0, 1, 0xF8, 0x50, 0x9D, 0xFB, 4, 10,
              0, 0, 10, 0x84})},
      {"close without end", {{PD_BEGINSUBPATH | PD_CLOSEFIGURE, 3, square}},
       Bytes({0x85, 0xD0, 10, 10, 0xF8, 0x4C, 0x6B, 0xC1, 2, 0, 0xF8, 0x4D, 0xC0, 1, 0xF8, 0x50, 0x9D, 0xFB, 4, 10,
              0, 0, 10})},
      {"curve", {{PD_BEGINSUBPATH | PD_BEZIERS | PD_ENDSUBPATH, 4, curve}},
       Bytes({0x85, 0xD0, 0, 0, 0xF8, 0x4C, 0x6B, 0xC1, 3, 0, 0xF8, 0x4D, 0xC0, 1, 0xF8, 0x50, 0x95, 0xFB, 6, 1, 2,
              3, 4, 5, 6})},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    EXPECT_TRUE(XlSendPath(dev, nullptr, c.records.data(), static_cast<ULONG>(c.records.size()))) << c.name;
    EXPECT_EQ(dev.bytes(), c.bytes) << c.name;
  }
  xltest::Device dev;
  const PATHDATA broken{PD_BEGINSUBPATH | PD_BEZIERS, 3, curve};
  SetLastError(0);
  EXPECT_FALSE(XlSendPath(dev, nullptr, &broken, 1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(XlSendPath, EnginePathsAreEnumerated) {
  velwin::ddi::PathObject path;
  ASSERT_TRUE(path.MoveTo(Fix(10, 10)));
  ASSERT_TRUE(path.LineTo(Fix(20, 10)));
  ASSERT_TRUE(path.LineTo(Fix(20, 20)));
  ASSERT_TRUE(path.CloseFigure());
  xltest::Device dev;
  ASSERT_TRUE(XlSendPath(dev, &path.obj, nullptr, 0));
  EXPECT_EQ(dev.bytes(), Bytes({0x85, 0xD0, 10, 10, 0xF8, 0x4C, 0x6B, 0xC1, 2, 0, 0xF8, 0x4D, 0xC0, 1, 0xF8, 0x50,
                                0x9D, 0xFB, 4, 10, 0, 0, 10, 0x84}));
}

}  // namespace
