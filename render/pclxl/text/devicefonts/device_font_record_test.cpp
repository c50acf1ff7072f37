#include "pclxl/text/devicefonts/device_font_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/font_metrics.h"
#include "velwin/testing/temp_root.h"

namespace {

// A record copy laid out field by field at the offsets of the format: the
// fixed fields, then the tables, each offset counted from byte 6.
struct RecordBuilder {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(86, 0);

  void Put8(size_t at, uint8_t v) { bytes[at] = v; }
  void Put16(size_t at, int v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void Put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // Appends data and points the offset field at it.
  void Table(size_t field, const std::vector<uint8_t>& data) {
    Put32(field, static_cast<uint32_t>(bytes.size() - kXlFontRecordFrame));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  static std::vector<uint8_t> Text(const std::string& s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    out.push_back(0);
    return out;
  }

  // A well-formed proportional font: codes 0x41..0x43, two kerning pairs.
  static RecordBuilder Good() {
    RecordBuilder b;
    b.Put16(10, 300);
    b.Put16(12, 600);
    b.Put16(14, 800);                   // ascender
    b.Put16(16, 800 + 200 - 1000);      // descender 200
    b.Put16(18, 800 + 200 - 1000 + 90); // line gap 90
    b.Put8(20, 1);                      // italic
    b.Put8(21, 1);                      // underlined
    b.Put16(23, 700);
    b.Put8(25, 0);
    b.Put8(30, 0x21);
    b.Put16(31, 0);
    b.Put16(33, 900);
    b.Put8(35, 0x41);
    b.Put8(36, 0x43);
    b.Put8(37, 1);
    b.Put8(38, 0);
    auto names = Text("Face");
    auto second = Text("Face2");
    names.insert(names.end(), second.begin(), second.end());
    b.Table(45, names);
    std::vector<uint8_t> block(kXlFontMetricBlockSize, 0);
    block[14] = 0xBC;
    block[15] = 0x02;  // cap height 700
    b.Table(59, block);
    b.Table(63, {0x58, 0x02, 0xBC, 0x02, 0xF0, 0xFF});  // 600, 700, -16
    b.Table(71, {2, 0, 0x41, 0x56, 0xBA, 0xFF, 0x54, 0x6F, 0xB0, 0xFF});
    b.Table(79, Text("1A2b"));
    return b;
  }
};

TEST(XlDeviceFontRecord, ReadsEveryField) {
  XlDeviceFontRecord f;
  ASSERT_EQ(ParseXlDeviceFontRecord(RecordBuilder::Good().bytes, &f), 0);
  EXPECT_EQ(f.aspectY, 300);
  EXPECT_EQ(f.aspectX, 600);
  EXPECT_EQ(f.ascender, 800);
  EXPECT_EQ(f.descender, 200);
  EXPECT_EQ(f.lineGap, 90);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 1);
  EXPECT_EQ(f.strikeOut, 0);
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.pitchAndFamily, 0x21);
  EXPECT_EQ(f.maximumWidth, 900);
  EXPECT_EQ(f.firstChar, 0x41);
  EXPECT_EQ(f.lastChar, 0x43);
  EXPECT_EQ(f.defaultChar, 1);
  EXPECT_EQ(f.name, "Face");
  EXPECT_EQ(f.secondName, "Face2");
  EXPECT_EQ(f.metricBlock[14], 0xBC);
  EXPECT_EQ(f.widths, (std::vector<int16_t>{600, 700, -16}));
  ASSERT_EQ(f.kerning.size(), 2u);
  EXPECT_EQ(f.kerning[0].first, 0x41);
  EXPECT_EQ(f.kerning[0].second, 0x56);
  EXPECT_EQ(f.kerning[0].amount, -70);
  EXPECT_EQ(f.kerning[1].amount, -80);
  EXPECT_EQ(f.fontId, 0x1A2B);
}

// The italic field is 32 bits wide in the format's table, but its upper
// bytes are the underline, strike-out and weight fields: only its low byte
// says italic.
TEST(XlDeviceFontRecord, ItalicIsTheByteItOverlaps) {
  RecordBuilder b = RecordBuilder::Good();
  b.Put8(20, 0);
  b.Put8(21, 1);
  b.Put8(22, 1);
  XlDeviceFontRecord f;
  ASSERT_EQ(ParseXlDeviceFontRecord(b.bytes, &f), 0);
  EXPECT_EQ(f.italic, 0);
  EXPECT_EQ(f.underline, 1);
  EXPECT_EQ(f.strikeOut, 1);
}

TEST(XlDeviceFontRecord, OptionalTablesMayBeAbsent) {
  RecordBuilder b = RecordBuilder::Good();
  b.Put32(63, 0);
  b.Put32(71, 0);
  XlDeviceFontRecord f;
  ASSERT_EQ(ParseXlDeviceFontRecord(b.bytes, &f), 0);
  EXPECT_TRUE(f.widths.empty());
  EXPECT_TRUE(f.kerning.empty());
}

TEST(XlDeviceFontRecord, RefusesWhatLiesOutsideTheRecord) {
  const uint32_t past = 0x7FFFFFF0;
  struct Case {
    std::string name;
    std::function<void(RecordBuilder&)> damage;
  };
  const std::vector<Case> cases = {
      {"record shorter than its fixed fields", [](RecordBuilder& b) { b.bytes.resize(40); }},
      {"name offset past the end", [&](RecordBuilder& b) { b.Put32(45, past); }},
      {"name offset wrapping 32 bits", [](RecordBuilder& b) { b.Put32(45, 0xFFFFFFFE); }},
      {"empty name", [](RecordBuilder& b) { b.Table(45, {0, 'x', 0}); }},
      {"name without its terminator",
       [](RecordBuilder& b) {
         b.Put32(79, 0);  // the ID text no longer ends the record
         b.Table(45, {'F', 'a', 'c', 'e'});
       }},
      {"second name without its terminator",
       [](RecordBuilder& b) {
         b.Put32(79, 0);
         b.Table(45, {'F', 0, 'G'});
       }},
      {"metric block cut short", [](RecordBuilder& b) { b.Put32(59, static_cast<uint32_t>(b.bytes.size() - 6 - 10)); }},
      {"width table cut short", [](RecordBuilder& b) { b.Put8(36, 0xFF); }},
      {"width table past the end", [&](RecordBuilder& b) { b.Put32(63, past); }},
      {"first code above the last", [](RecordBuilder& b) { b.Put8(35, 0x44); }},
      {"kerning count beyond the record", [](RecordBuilder& b) { b.Table(71, {0xFF, 0xFF, 1, 2, 3, 4}); }},
      {"kerning table past the end", [&](RecordBuilder& b) { b.Put32(71, past); }},
      {"font ID without its terminator",
       [](RecordBuilder& b) {
         b.Table(79, {'1'});
         b.bytes.pop_back();
         b.bytes.push_back('2');
       }},
      {"font ID of more than 32 bits", [](RecordBuilder& b) { b.Table(79, RecordBuilder::Text("123456789")); }},
  };
  for (const auto& c : cases) {
    RecordBuilder b = RecordBuilder::Good();
    c.damage(b);
    XlDeviceFontRecord f;
    f.fontId = 77;
    EXPECT_EQ(ParseXlDeviceFontRecord(b.bytes, &f), -1) << c.name;
    EXPECT_EQ(f.fontId, 77) << c.name << ": a refused record leaves the output alone";
  }
}

// The sample model's resident fonts, read from its device data as the
// module reads them: the record copy carries the same width table that the
// core's metrics reader finds in the font data.
class XlSampleFonts : public velwin::testing::SysRootTest {};

TEST_F(XlSampleFonts, ResidentFontsOfTheSample) {
  const std::filesystem::path samples = VEL_SAMPLES;
  std::filesystem::create_directories(root() / "c" / "drv");
  for (const char* name : {"corvus.ddd", "corvus.cdd"})
    std::filesystem::copy_file(samples / "corvus" / name, root() / "c" / "drv" / name);
  DeviceDataFile main, companion;
  ASSERT_EQ(OpenDeviceDataFiles(u"C:\\drv\\corvus.ddd", &main, &companion), kDdOk);
  struct Expected {
    std::string name;
    int32_t id;
    uint8_t charSet, pitchAndFamily;
    bool widthTable;
  };
  const std::vector<Expected> expected = {
      {"Courier", 0x3, 0, 0x30, true},          {"Courier Bd", 0x103, 0, 0x30, true},
      {"Courier It", 0x203, 0, 0x30, true},     {"Courier Bd It", 0x303, 0, 0x30, true},
      {"Helvetica", 0x4, 0, 0x21, true},        {"Helvetica Bd", 0x104, 0, 0x21, true},
      {"Helvetica Obl", 0x204, 0, 0x21, true},  {"Helvetica Bd Obl", 0x304, 0, 0x21, true},
      {"Times Rm", 0x5, 0, 0x11, true},         {"Times Bd", 0x105, 0, 0x11, true},
      {"Times It", 0x205, 0, 0x11, true},       {"Times Bd It", 0x305, 0, 0x11, true},
      {"Corvus Gothic", 0x8, 128, 0x30, false},
  };
  std::vector<XlDeviceFontRecord> found;
  for (uint16_t entry = 1;; ++entry) {
    DeviceDataRecord* record = nullptr;
    const int result = LookupDeviceDataItem(true, &main, &companion, kDdFontKind, entry, &record);
    if (result == kDdNotFound) break;
    ASSERT_EQ(result, kDdOk);
    const auto& font = static_cast<const FontRecord&>(*record);
    const std::vector<uint8_t> copy = MakeXlFontRecordCopy(font.fontData);
    XlDeviceFontRecord parsed;
    if (ParseXlDeviceFontRecord(copy, &parsed) == 0) {
      if (!parsed.widths.empty()) {
        FontMetricsReader metrics;
        ASSERT_EQ(InitFontMetricsReader(font.fontData.data(), &metrics, static_cast<uint32_t>(font.fontData.size())), 0);
        EXPECT_EQ(GetGlyphWidth(&metrics, 0x41), static_cast<uint16_t>(parsed.widths[0x41 - parsed.firstChar]))
            << parsed.name;
      }
      found.push_back(parsed);
    }
    FreeDeviceDataRecord(&record, kDdFontKind);
  }
  CloseDeviceDataFile(&companion);
  CloseDeviceDataFile(&main);
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].name, expected[i].name);
    EXPECT_EQ(found[i].fontId, expected[i].id) << expected[i].name;
    EXPECT_EQ(found[i].charSet, expected[i].charSet) << expected[i].name;
    EXPECT_EQ(found[i].pitchAndFamily, expected[i].pitchAndFamily) << expected[i].name;
    EXPECT_EQ(!found[i].widths.empty(), expected[i].widthTable) << expected[i].name;
  }
}

}  // namespace
