// The fax cover page's text records against device data built for the
// test: two device fonts with known widths, and the records read back
// operand by operand.
#include "module/job/fax/fax_cover_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/testing/fake_velrender.h"

namespace fax_text_test {

using Bytes = std::vector<uint8_t>;

// A metrics block whose direct range is 'a'..'c' with the given widths.
Bytes Metrics(uint16_t a, uint16_t b, uint16_t c) {
  // Only the bytes the width lookup needs are set, the rest stay zero. The table offset 100 fits
  // in one byte, and the widths follow from there with the low byte first, so 500 (0x01F4) is
  // stored as F4 01.
  Bytes m(200, 0);
  m[29] = 'a';
  m[30] = 'c';
  const uint16_t table = 100;
  m[57] = static_cast<uint8_t>(table);
  const uint16_t widths[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    m[table + 2 * i] = static_cast<uint8_t>(widths[i]);
    m[table + 2 * i + 1] = static_cast<uint8_t>(widths[i] >> 8);
  }
  return m;
}

// Expected record bytes.
struct Expect {
  Bytes bytes;
  Expect& Op(const char (&l)[3]) { return Byte(static_cast<uint8_t>(l[0])).Byte(static_cast<uint8_t>(l[1])); }
  Expect& Byte(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Expect& Word(int v) { return Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v)); }
  Expect& Long(uint32_t v) { return Word(static_cast<int>(v >> 16)).Word(static_cast<int>(v & 0xFFFF)); }
  // The float's bit pattern is written, not a rounded number, so an expected value must be
  // computed in the same float steps as the tested code to match byte for byte.
  Expect& Real(float v) { return Long(std::bit_cast<uint32_t>(v)); }
  Expect& Text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Comes to 19 bytes, the first term of the measured size further down.
  Expect& Prologue() {
    return Op("AR").Op("AK").Byte(2).Op("AL").Byte(1).Long(13).Op("AM").Byte(2).Byte(4).Byte(0).Byte(0).Byte(0);
  }
  // An operator and six reals, 26 bytes. Size counts tenths of a point: 100 is 10 points, at 600
  // dots per inch 600 * 100 / 720 = 83.33 dots. The fourth value is negative, which flips the
  // vertical axis.
  Expect& Matrix(int size) {
    return Op("Db").Real(600.0f * size / 720).Real(0).Real(0).Real(-(600.0f * size / 720)).Real(0).Real(0);
  }
};

FaxCoverTextItem Item(int16_t x, int16_t y, int16_t size, uint16_t style, std::u16string_view text) {
  FaxCoverTextItem item;
  item.x = x;
  item.y = y;
  item.size = size;
  item.style = style;
  // No terminator is added and no length is checked, so the literal has to fit the item's array.
  std::copy(text.begin(), text.end(), item.text);
  return item;
}

class FaxCoverTextRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    plugin_.SetValue(20, 600);
    plugin_.SetValue(21, 600);
    ddtest::FileLayout layout;
    // Style 1 uses font 0x21, style 2 font 0x40; a third font sits between.
    layout.properties = ddtest::Properties({{27, ddtest::Writer().U16(2).U16(0x21).U16(0x40).b}});
    // The widths 1, 1, 1 of the font in between would show up in the advances if a style picked
    // the wrong entry. The 0xFFFF in the last font stands for a character without a width.
    const auto [main, companion] = ddtest::BuildPair(
        {
            {11, 0x21, false, ddtest::FontFields("Gothic", {}, Metrics(500, 600, 700), 0x500)},
            {11, 0x30, false, ddtest::FontFields("Other", {}, Metrics(1, 1, 1), 0x500)},
            {11, 0x40, false, ddtest::FontFields("Mincho", {}, Metrics(250, 250, 0xFFFF), 0x500)},
        },
        layout);
    // The bytes are held in the fixture before they are attached, so they last as long as the set
    // that is built over them.
    main_ = main;
    companion_ = companion;
    AttachDeviceData(&set_.main, main_, nullptr);
    AttachDeviceData(&set_.companion, companion_, &set_.main);
    ASSERT_EQ(CheckDeviceDataHeader(&set_.main), kDdOk);
    ASSERT_EQ(CheckDeviceDataHeader(&set_.companion), kDdOk);
    devdata_.deviceData = &set_;
  }

  FakeVelrender plugin_;
  Bytes main_, companion_;
  DeviceDataSet set_;
  DEVDATA devdata_;
};

TEST_F(FaxCoverTextRecords, GlyphAdvancesFromTheFontMetrics) {
  StampFont font;
  ASSERT_TRUE(LoadStampFont(&devdata_, Item(254, 508, 100, 1, u"ab"), &font));
  // The loaded number is the device font's number plus 2: 0x21 gives 0x23, and 0x40 gives 0x42
  // below.
  EXPECT_EQ(font.fontNumber, 0x23);
  // Positions are in tenths of a millimetre: 254 is one inch, so 600 dots, and 508 gives 1200.
  EXPECT_FLOAT_EQ(font.x, 600);
  EXPECT_FLOAT_EQ(font.y, 1200);
  EXPECT_EQ(font.text, "ab");
  ASSERT_EQ(font.glyphCount, 2);
  // Widths are thousandths of the size: 500 * 100 / 1000 = 50 tenths of a point, times 600 / 720
  // is 41.67 dots. The 600 of 'b' gives 50.
  EXPECT_NEAR(font.advances[0], 41.6667f, 1e-3);
  EXPECT_FLOAT_EQ(font.advances[1], 50.0f);
  // Style 2 selects the second font, whose 'c' has no width.
  ASSERT_TRUE(LoadStampFont(&devdata_, Item(0, 0, 100, 2, u"ab"), &font));
  EXPECT_EQ(font.fontNumber, 0x42);
  EXPECT_FALSE(LoadStampFont(&devdata_, Item(0, 0, 100, 2, u"c"), &font));
  DEVDATA bare;
  EXPECT_FALSE(LoadStampFont(&bare, Item(0, 0, 100, 1, u"a"), &font));
}

TEST_F(FaxCoverTextRecords, RecordsChangeFontAndSizeOnlyWhenTheyChange) {
  const FaxCoverTextItem items[] = {
      Item(254, 254, 100, 1, u"ab"),
      Item(254, 508, 100, 1, u"c"),   // same style and size
      Item(254, 762, 120, 1, u""),    // empty: size record only
      Item(254, 1016, 120, 2, u"b"),  // new style
  };
  Bytes out;
  const int written = WriteFaxCoverText(&devdata_, items, 4, &out);
  Expect e;
  e.Prologue().Op("DA").Word(0x23).Matrix(100);
  // The text record holds the position, the glyph count, one advance per glyph, then the count
  // again and the characters: 15 bytes plus 5 per glyph.
  e.Op("Dd").Real(600).Real(600).Byte(2).Word(2).Real(500 * 100 / 1000.0f * 600 / 72 / 10).Real(50).Word(2).Text("ab");
  e.Op("Dd").Real(600).Real(1200).Byte(2).Word(1).Real(700 * 100 / 1000.0f * 600 / 72 / 10).Word(1).Text("c");
  // The empty item still changes the size, so its matrix is written without a text record. The
  // item after it has the same size and therefore needs only the font record.
  e.Matrix(120);
  e.Op("DA").Word(0x42);
  e.Op("Dd").Real(600).Real(2400).Byte(2).Word(1).Real(250 * 120 / 1000.0f * 600 / 72 / 10).Word(1).Text("b");
  EXPECT_EQ(out, e.bytes);
  EXPECT_EQ(written, static_cast<int>(e.bytes.size()));
  const int measured = MeasureFaxCoverText(items, 4);
  // Measuring looks at the items alone and allows a text record for the empty one too. That makes
  // 159 bytes against the 144 written, 15 more, so the measured size is an upper bound and not the
  // exact length.
  EXPECT_EQ(measured, 19 + (4 + 26 + 15 + 10) + (15 + 5) + (26 + 15) + (4 + 15 + 5));
  EXPECT_GE(measured, written);
}

TEST_F(FaxCoverTextRecords, AFontThatCannotBeLoadedWritesNothing) {
  plugin_.SetValue(20, 600);
  const FaxCoverTextItem items[] = {Item(0, 0, 100, 1, u"a"), Item(0, 0, 100, 2, u"c")};
  Bytes out = {1, 2, 3};
  // The first item could be loaded, but the second needs the 'c' without a width. One bad item
  // rejects the whole block, and the bytes already in the output stay as they were.
  EXPECT_EQ(WriteFaxCoverText(&devdata_, items, 2, &out), -1);
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
}

TEST_F(FaxCoverTextRecords, DocumentNameIsTheFileNameAlone) {
  const struct {
    const char16_t* path;
    const char* name;
  } cases[] = {
      {u"C:\\forms\\cover.dat", "cover"},
      {u"C:\\docs\\report.pdf", "report"},
      {u"plain", "plain"},
      {u"C:\\dir.v2\\name", "name"},
      {u"C:\\forms\\.dat", ""},
      {u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is what follows the last backslash, cut at its extension. The dot in "dir.v2"
    // belongs to a directory and cuts nothing, while ".dat" leaves an empty name, for which no
    // record is written.
    plugin_.SetString(1830, c.path);
    Bytes out;
    const int n = BuildDocumentNameRecord(&devdata_, &out);
    const std::string name = c.name;
    if (name.empty()) {
      EXPECT_EQ(n, 0);
      EXPECT_TRUE(out.empty());
      continue;
    }
    // 29 is the fixed part: operator 2, length 2, six reals 24 and a closing byte 1.
    EXPECT_EQ(n, 29 + static_cast<int>(name.size()));
    EXPECT_EQ(out, Expect()
                       .Op("Eg")
                       .Word(static_cast<int>(name.size()))
                       .Text(name)
                       .Real(1).Real(0).Real(0).Real(1).Real(0).Real(0)
                       .Byte(0)
                       .bytes);
  }
}

}  // namespace fax_text_test
