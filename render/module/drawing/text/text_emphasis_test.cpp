// The red-text emphasis as the records it writes: a bar under horizontal
// text, beside vertical text, none on a slanted baseline, and the light and
// dark shading at the pattern resolution of 300 with the page's restored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/drawing/text/text_dump_fixture.h"
#include "module/drawing/text/text_out.h"

namespace text_emphasis_test {

using namespace text_test_support;
using TextEmphasisTest = TextDumpTest;

// Record bytes as the composer writes them (big-endian operands).
struct Expect {
  Bytes bytes;
  Expect& Op(const char (&letters)[3]) { return Byte(static_cast<uint8_t>(letters[0])).Byte(static_cast<uint8_t>(letters[1])); }
  Expect& Byte(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Expect& Word(int v) { return Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v)); }
  Expect& Rows(std::initializer_list<uint8_t> rows) {
    bytes.insert(bytes.end(), rows);
    return *this;
  }
};

Expect Rectangle(int left, int top, int right, int bottom) {
  return Expect().Op("CG").Word(left).Word(top).Word(right).Word(bottom);
}

Expect Shade(std::initializer_list<uint8_t> rows) {
  Expect e = Expect().Op("FA").Byte(1).Word(300);
  e.Op("AO").Word(0).Word(0).Byte(2).Byte(4).Byte(0xFF).Byte(0).Byte(0).Byte(1).Word(8).Word(8).Rows(rows);
  e.Byte(1).Byte(4).Byte(0xFF).Byte(0).Byte(0);  // the background: transparent
  e.Op("FA").Byte(1).Word(600);                   // the page's resolution again
  return e;
}

TEST_F(TextEmphasisTest, BarsAndShadesOverTheBackgroundRectangle) {
  // A background 400 wide and 100 high: the bar is a = 100 * 10 / 20 + 5 =
  // 55 thick in twentieths, from 3 above the bottom to 2 below it.
  const RECTL box{100, 200, 500, 300};
  struct Case {
    const char* name;
    LONG escapement;
    int emphasis;
    Bytes records;
  } cases[] = {
      {"underline of horizontal text", 0, 3, Rectangle(100, 297, 500, 302).bytes},
      {"upside-down text is horizontal too", 1800, 3, Rectangle(100, 297, 500, 302).bytes},
      {"vertical text has the bar at its right", 900, 3, Rectangle(490, 200, 510, 300).bytes},
      {"slanted text gets nothing", 300, 3, {}},
      {"slanted text is not shaded either", 300, 2, {}},
      {"light shade", 0, 1,
       Bytes(Shade({0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}).bytes)},
      {"dark shade", 0, 2, Bytes(Shade({0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF}).bytes)},
  };
  Bytes expected;
  std::vector<std::unique_ptr<velwin::ddi::StringObject>> strings;
  for (const Case& c : cases) {
    auto so = Text(Font(u"DejaVu Sans", -100, c.escapement), u"Red");
    STROBJ string = so->obj;
    string.rclBkGround = box;
    composer_.cache.patternResolution = 600;
    ASSERT_TRUE(DrawRedTextEmphasis(nullptr, &composer_, &string, so->fontobj(), c.emphasis, 0xFF0000)) << c.name;
    if (c.emphasis != 3) {
      // Shades draw the background rectangle last.
      Bytes shade = c.records;
      if (!shade.empty()) {
        const Bytes bar = Rectangle(100, 200, 500, 300).bytes;
        shade.insert(shade.end(), bar.begin(), bar.end());
      }
      expected.insert(expected.end(), shade.begin(), shade.end());
    } else {
      expected.insert(expected.end(), c.records.begin(), c.records.end());
    }
    strings.push_back(std::move(so));
  }
  EXPECT_EQ(DumpBytes(), expected);
}

}  // namespace text_emphasis_test
