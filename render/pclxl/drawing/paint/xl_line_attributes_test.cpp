// Line attributes as pen state: dash patterns and offsets, miter limits
// and widths, read back from the stream.
#include "pclxl/drawing/paint/xl_line_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pclxl/drawing/xl_drawing_fixture.h"

namespace xl_line_attributes_test {
namespace {

// Attribute ids of the pen operators, used to look up what was sent with each of them.
constexpr uint16_t kDashStyle = 0x4A, kDashOffset = 0x43, kSolidLine = 0x4E, kMiterLength = 0x49, kPenWidth = 0x4B;

class XlLineAttributesTest : public xl_drawing_testing::XlDrawingFixture {};

// An absent attribute becomes an empty list, so the comparison fails with a message instead of
// dereferencing null.
std::vector<double> Numbers(const pxl_testing::Value* v) { return v != nullptr ? v->numbers : std::vector<double>{}; }

TEST_F(XlLineAttributesTest, DashesScaleAndStartWhereTheStyleStateSays) {
  struct Case {
    std::string name;
    FLONG flags;
    std::vector<FLOAT_LONG> style;
    LONG state;          // the cosmetic state, or the geometric offset as float bits
    float geometricState;
    int unit;            // setting 467
    int resolution;      // setting 20
    std::vector<double> dashes;
    double offset;       // 0: no DashOffset
  };
  // FLOAT_LONG is a union, so the member written must be the one the code reads: `l` for cosmetic
  // styles, and `e` in the next helper for geometric ones.
  auto l = [](std::vector<LONG> v) {
    std::vector<FLOAT_LONG> out;
    for (LONG x : v) out.push_back(FLOAT_LONG{.l = x});
    return out;
  };
  auto e = [](std::vector<float> v) {
    std::vector<FLOAT_LONG> out;
    for (float x : v) out.push_back(FLOAT_LONG{.e = x});
    return out;
  };
  // Unit 0 is out of range and counts as 24, so {3, 5} becomes {72, 120}; 24 at 300 dpi gives a
  // scale of 12. State 0x00030001 means element 3 and one unit: 3 mod 2 is element 1, so the
  // offset is 72 + 24 = 96. An element of 3000 gives 72000 and saturates at 65535. The start gap
  // turns {3, 5} into {5, 3} and adds the leading 5 to the offset 2, giving 7.
  const std::vector<Case> cases = {
      {"cosmetic, unit 0 at 600 dpi: 24 a unit", LA_STYLED, l({3, 5}), 0, 0, 0, 600, {72, 120}, 0},
      {"cosmetic, unit 12 at 600 dpi", LA_STYLED, l({3, 5}), 0, 0, 12, 600, {36, 60}, 0},
      {"cosmetic, unit 24 at 300 dpi", LA_STYLED, l({3, 5}), 0, 0, 24, 300, {36, 60}, 0},
      // State: second element, two units into it.
      {"cosmetic state unpacked", LA_STYLED, l({3, 5}), 0x00010002, 0, 0, 600, {72, 120}, 72 + 48},
      {"cosmetic state past the pattern wraps within it", LA_STYLED, l({3, 5}), 0x00030001, 0, 0, 600, {72, 120},
       72 + 24},
      {"a long element saturates instead of wrapping", LA_STYLED, l({3000, 5}), 0, 0, 0, 600, {65535, 120}, 0},
      {"alternate: one on, one off", LA_ALTERNATE, {}, 0, 0, 0, 600, {1, 1}, 0},
      {"geometric start gap", LA_GEOMETRIC | LA_STARTGAP, e({3, 5}), 0, 2.0f, 0, 600, {5, 3}, 7},
      {"geometric, no style: solid", LA_GEOMETRIC, {}, 0, 0, 0, 600, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case expects exactly one SetLineDash, so it needs a stream and pen state of its own.
    TearDown();
    SetUp();
    fake_.SetValue(467, c.unit);
    fake_.SetValue(20, c.resolution);
    LINEATTRS line{};
    line.fl = c.flags;
    line.elWidth = (c.flags & LA_GEOMETRIC) ? FLOAT_LONG{.e = 2.0f} : FLOAT_LONG{.l = 1};
    line.eMiterLimit = 10.0f;
    // LINEATTRS takes a pointer to modifiable elements and the case is const, so the style is
    // copied. The copy has to live until ApplyLineAttributes returns.
    std::vector<FLOAT_LONG> style = c.style;
    line.cstyle = static_cast<ULONG>(style.size());
    line.pstyle = style.empty() ? nullptr : style.data();
    if (c.flags & LA_GEOMETRIC) line.elStyleState.e = c.geometricState;
    else line.elStyleState.l = c.state;
    ASSERT_EQ(ApplyLineAttributes(dev(), &line), 1);
    Read();
    const auto dash = Find("SetLineDash");
    ASSERT_EQ(dash.size(), 1u);
    if (c.dashes.empty()) {
      // A solid line is sent through the same operator with a SolidLine attribute in place of the
      // dash attributes, so the dash checks are skipped.
      EXPECT_NE(dash[0]->Get(kSolidLine), nullptr);
      continue;
    }
    EXPECT_EQ(Numbers(dash[0]->Get(kDashStyle)), c.dashes);
    if (c.offset == 0) EXPECT_EQ(dash[0]->Get(kDashOffset), nullptr);
    else EXPECT_EQ(Numbers(dash[0]->Get(kDashOffset)), std::vector<double>{c.offset});
  }
}

// All steps run on one device, because the test is about what the cached miter limit and pen width
// let through from one call to the next.
TEST_F(XlLineAttributesTest, MiterLimitsAndWidthsGoInTheirTypes) {
  struct Step {
    float limit;
    float width;
    uint8_t type;  // of the MiterLength sent; 0 when none is sent
    double value;
  };
  const Step steps[] = {
      {0.5f, 4.7f, 0xC1, 1},   // raised to 1, as uint16
      {2.5f, 4.7f, 0xC5, 2.5}, // fractional: real32
      {2.5f, 4.7f, 0, 0},      // cached
      {3.0f, 4.7f, 0xC1, 3},   // integral again after a fractional one
  };
  size_t sent = 0;
  for (const Step& s : steps) {
    LINEATTRS line{};
    line.fl = LA_GEOMETRIC;
    line.iJoin = JOIN_MITER;
    line.iEndCap = ENDCAP_SQUARE;
    line.elWidth.e = s.width;
    line.eMiterLimit = s.limit;
    ASSERT_EQ(ApplyLineAttributes(dev(), &line), 1);
    if (s.type != 0) ++sent;
  }
  Read();
  const auto miters = Find("SetMiterLimit");
  ASSERT_EQ(miters.size(), sent);
  size_t i = 0;
  for (const Step& s : steps) {
    if (s.type == 0) continue;
    // The index moves on only for steps that sent a limit, which keeps the operators paired with
    // their steps past the cached one.
    const pxl_testing::Value* v = miters[i++]->Get(kMiterLength);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, s.type);
    EXPECT_EQ((*v)[0], s.value);
  }
  const auto widths = Find("SetPenWidth");
  // The width 4.7 is truncated to 4, and as all four steps ask for the same width it is sent just
  // once.
  ASSERT_EQ(widths.size(), 1u);
  EXPECT_EQ((*widths[0]->Get(kPenWidth))[0], 4);
  EXPECT_EQ((*Find("SetLineJoin")[0]->Get(0x48))[0], 0);  // miter join
  EXPECT_EQ((*Find("SetLineCap")[0]->Get(0x47))[0], 2);   // square cap
}

}  // namespace
}  // namespace xl_line_attributes_test
