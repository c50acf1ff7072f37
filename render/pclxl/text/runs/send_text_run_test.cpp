/*
 * Checks the advances computed from glyph positions and the operators that a run puts into the
 * stream. The bytes a test device collected are parsed back into operations, so the tests compare
 * operator names, their order and attribute values, not raw bytes. Runs sent one after another on
 * the same device show which attributes the cache holds back. A device that fails after a given
 * number of writes shows that a broken run leaves the font state unknown.
 */
#include "pclxl/text/runs/send_text_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pclxl/state/state_operators.h"
#include "pclxl/testing/reader/pxl_scanner.h"
#include "pclxl/testing/reader/pxl_tags.h"
#include "pclxl/testing/test_sink.h"

namespace {

using pxl_testing::Operation;

std::vector<Operation> Operations(const std::vector<uint8_t>& bytes) {
  pxl_testing::Scanner scanner(bytes, 0, true);
  std::vector<Operation> ops;
  Operation op;
  pxl_testing::Scanner::Step step;
  while ((step = scanner.Next(&op)) == pxl_testing::Scanner::Step::kOperation) ops.push_back(op);
  // The loop also stops at a parse error, so the last step must be the regular end; otherwise a
  // damaged stream would pass as a short one.
  EXPECT_EQ(step, pxl_testing::Scanner::Step::kEnd) << scanner.Error();
  return ops;
}

std::vector<std::string> Names(const std::vector<Operation>& ops) {
  std::vector<std::string> names;
  for (const auto& op : ops) names.push_back(pxl_testing::OperatorName(op.tag));
  return names;
}

// Only the positions are filled in; the remaining fields stay zero, as the spacing and the run
// don't use them.
std::vector<GLYPHPOS> At(std::initializer_list<POINTL> points) {
  std::vector<GLYPHPOS> glyphs;
  for (POINTL p : points) {
    GLYPHPOS g{};
    g.ptl = p;
    glyphs.push_back(g);
  }
  return glyphs;
}

// A complete state with its name padded by blanks, which the tests then alter field by field.
TextRunState Courier() {
  TextRunState s;
  s.fontName = "Courier         ";
  s.charSize = 50.0f;
  s.symbolSet = 590;
  return s;
}

TEST(XlTextSpacing, AdvancesByHowTheGlyphsLie) {
  struct Case {
    std::string name;
    std::vector<GLYPHPOS> glyphs;
    ULONG increment;
    FLONG flags;
    std::vector<int16_t> x, y;
  };
  // In the fixed-increment cases the glyphs lie 9 units apart or on one spot, so an answer of 30
  // proves that the positions were ignored. The slope falls 5 units per glyph and needs both axes.
  const std::vector<Case> cases = {
      {"one glyph", At({{5, 5}}), 0, 0, {0}, {}},
      {"fixed increment across", At({{0, 0}, {9, 0}, {9, 0}}), 30, SO_HORIZONTAL, {30, 30, 0}, {}},
      {"fixed increment reversed", At({{0, 0}, {9, 0}, {9, 0}}), 30, SO_HORIZONTAL | SO_REVERSED, {-30, -30, 0}, {}},
      {"fixed increment down", At({{0, 0}, {0, 9}}), 30, SO_VERTICAL, {}, {30, 0}},
      {"a row", At({{0, 7}, {12, 7}, {30, 7}}), 0, 0, {12, 18, 0}, {}},
      {"a column", At({{4, 0}, {4, 20}, {4, 35}}), 0, 0, {}, {20, 15, 0}},
      {"a slope", At({{0, 0}, {10, -5}, {20, -10}}), 0, 0, {10, 10, 0}, {-5, -5, 0}},
      {"all on one spot", At({{3, 3}, {3, 3}}), 0, 0, {}, {}},
      {"a gap wider than 16 bits", At({{0, 0}, {70000, 0}}), 0, 0, {32767, 0}, {}},
  };
  for (const auto& c : cases) {
    const XlTextSpacing s = ComputeTextSpacing(c.glyphs, c.increment, c.flags);
    EXPECT_EQ(s.x, c.x) << c.name;
    EXPECT_EQ(s.y, c.y) << c.name;
  }
}

TEST(XlSendTextRun, AttributesGoOutOnlyWhenTheyChange) {
  xltest::Device dev;
  const auto glyphs = At({{100, 200}, {130, 200}});
  const std::vector<uint16_t> codes = {'H', 'i'};
  TextRunState state = Courier();
  ASSERT_EQ(SendTextRun(dev, glyphs, 0, 0, codes, state), 0);
  auto ops = Operations(dev.Take());
  // A new device starts with its font state unknown, so all attributes appear. The order counts as
  // well: the angle follows the cursor, and Text closes the run.
  EXPECT_EQ(Names(ops), (std::vector<std::string>{"SetCharBoldValue", "SetCharShear", "SetCharScale",
                                                   "SetCharSubMode", "SetCharAttributes", "SetFont", "SetCursor",
                                                   "SetCharAngle", "Text"}));
  const Operation& text = ops.back();
  ASSERT_NE(text.Get(pxl_testing::aTextData), nullptr);
  EXPECT_EQ(text.Get(pxl_testing::aTextData)->numbers, (std::vector<double>{'H', 'i'}));
  // 130 - 100 gives 30, then 0 for the last glyph. Both glyphs share y 200, so there is no y
  // array.
  EXPECT_EQ(text.Get(pxl_testing::aXSpacingData)->numbers, (std::vector<double>{30, 0}));
  EXPECT_EQ(text.Get(pxl_testing::aYSpacingData), nullptr);
  EXPECT_EQ(dev->gs.fontNotSet, 0);

  // The same font again: the cursor and the text only.
  ASSERT_EQ(SendTextRun(dev, glyphs, 0, 0, codes, state), 0);
  // Only the two operators of the second run are left, because Take() already handed over those of
  // the first.
  EXPECT_EQ(Names(Operations(dev.Take())), (std::vector<std::string>{"SetCursor", "Text"}));

  // A turned, bold run: the attributes that changed.
  state.charAngle = 90;
  state.boldValue = 0.015f;
  ASSERT_EQ(SendTextRun(dev, glyphs, 0, 0, codes, state), 0);
  ops = Operations(dev.Take());
  EXPECT_EQ(Names(ops), (std::vector<std::string>{"SetCharBoldValue", "SetCursor", "SetCharAngle", "Text"}));
  // Index 2 is SetCharAngle in the list just checked.
  EXPECT_EQ(ops[2].Get(pxl_testing::aCharAngle)->IntAt(0), 90);

  // Once the printer's font state is unknown again, all of it goes out.
  ResetFontStateCache(dev);
  ASSERT_EQ(SendTextRun(dev, glyphs, 0, 0, codes, state), 0);
  // The same nine operators as in the first run.
  EXPECT_EQ(Operations(dev.Take()).size(), 9u);
}

TEST(XlSendTextRun, FailedWritesFailTheRun) {
  const auto glyphs = At({{100, 200}});
  const std::vector<uint16_t> codes = {'A'};
  // The budgets make the stream fail at different depths, from the very first write to well inside
  // the run. Each one gets a new device, so no failure carries over.
  for (long allowed : {0L, 3L, 20L, 40L}) {
    xltest::Device dev;
    dev.FailAfterWrites(allowed);
    EXPECT_EQ(SendTextRun(dev, glyphs, 0, 0, codes, Courier()), -1) << allowed;
    EXPECT_EQ(dev->gs.fontNotSet, 1) << allowed << ": an unfinished run leaves the font unknown";
  }
  xltest::Device dev;
  // Two codes for one glyph are refused up front.
  EXPECT_EQ(SendTextRun(dev, glyphs, 0, 0, std::vector<uint16_t>{'A', 'B'}, Courier()), -1) << "codes and glyphs differ";
}

}  // namespace
