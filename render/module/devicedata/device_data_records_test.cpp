// Records of the device data: paper sizes, sources, fonts, value maps,
// by ID and by entry number, across both files and format versions.
#include "module/devicedata/device_data_records.h"

#include <gtest/gtest.h>

#include "module/devicedata/device_data_test_files.h"

namespace {

using ddtest::Bytes;

class DeviceDataRecords : public ::testing::Test {
 protected:
  void Build(const std::vector<ddtest::Record>& records, uint32_t format = 0x500) {
    ddtest::FileLayout layout;
    layout.format = format;
    const auto [main, companion] = ddtest::BuildPair(records, layout, layout);
    AttachDeviceData(&main_, main, nullptr);
    AttachDeviceData(&companion_, companion, &main_);
    ASSERT_EQ(CheckDeviceDataHeader(&main_), kDdOk);
    ASSERT_EQ(CheckDeviceDataHeader(&companion_), kDdOk);
  }
  // A pair with A4, Letter and a custom size, sizes and sources.
  std::vector<ddtest::Record> Model(uint32_t format) {
    return {
        {17, 1, false, ddtest::SizeFields(2100, 2970, 2100, 2970)},
        {17, 2, false, ddtest::SizeFields(2016, 2870, 2016, 2870)},
        {17, 3, true, ddtest::SizeFields(2159, 2794, 2159, 2794)},
        {17, 4, false, ddtest::SizeFields(50, 60, 70, 80)},
        {17, 5, false, ddtest::SizeFields(900, 1480, 3048, 12000)},
        {10, 9, false, ddtest::PaperFields("A4", 1, 2, 4, 9, format)},
        {10, 1, true, ddtest::PaperFields("Letter", 3, 3, 4, 1, format)},
        {10, 256, false, ddtest::PaperFields("Custom", 5, 5, 4, 0xFFFF, format, 4)},
        {5, 1, false, ddtest::SourceFields("Tray 1", 5, {1, 2, 3}, {10, 20}, format)},
        {6, 2, true, ddtest::SourceFields("Bypass", 5, {}, {7}, format, 9, "Manual")},
    };
  }
  DeviceDataFile main_;
  DeviceDataFile companion_;
};

TEST_F(DeviceDataRecords, PaperSizesWithTheirSizeReferences) {
  Build(Model(0x500));
  DeviceDataRecord* record = nullptr;
  uint16_t kind = 0;
  const uint16_t a4 = 9;
  ASSERT_EQ(QueryDeviceDataValue(false, &main_, &companion_, kDdQueryPaper, &a4, &kind, &record), kDdOk);
  EXPECT_EQ(kind, kDdPaperKind);
  auto* paper = static_cast<PaperSizeRecord*>(record);
  EXPECT_EQ(paper->name, u"A4");
  EXPECT_EQ(paper->location, 2);
  EXPECT_EQ(paper->pairs[0][0].a, 2100);
  EXPECT_EQ(paper->pairs[0][1].b, 2970);
  EXPECT_EQ(paper->pairs[1][0].a, 2016);  // printable size
  EXPECT_EQ(paper->pairs[3][0].a, 0);     // no fourth reference
  EXPECT_EQ(paper->kept500, 9);
  const SizePair *first = nullptr, *second = nullptr;
  ASSERT_EQ(GetPaperSizePairs(record, &first, &second), kDdOk);
  EXPECT_EQ(first->a, 50);
  EXPECT_EQ(second->b, 80);
  // Freeing it as another kind frees nothing.
  EXPECT_EQ(FreeDeviceDataRecord(&record, kDdFontKind), kDdFailed);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(FreeDeviceDataRecord(&record, -1), kDdOk);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(FreeDeviceDataRecord(&record, -1), kDdFailed);

  // Letter lives in the companion file; its size record too.
  const uint16_t letter = 1;
  ASSERT_EQ(QueryDeviceDataValue(false, &main_, &companion_, kDdQueryPaper, &letter, &kind, &record), kDdOk);
  EXPECT_EQ(record->location, 1);
  EXPECT_EQ(record->file, &companion_);
  EXPECT_EQ(static_cast<PaperSizeRecord*>(record)->pairs[0][0].a, 2159);
  FreeDeviceDataRecord(&record, -1);

  const uint16_t custom = 256;
  ASSERT_EQ(LoadDeviceDataRecord(false, &main_, &companion_, kDdPaperKind, custom, &record), kDdOk);
  paper = static_cast<PaperSizeRecord*>(record);
  EXPECT_EQ(paper->selector, 0xFFFF);
  EXPECT_EQ(paper->pairs[0][0].a, 900);
  EXPECT_EQ(paper->pairs[0][1].b, 12000);
  EXPECT_EQ(paper->pairs[3][1].a, 70);
  FreeDeviceDataRecord(&record, kDdPaperKind);

  const uint16_t missing = 77;
  EXPECT_EQ(QueryDeviceDataValue(false, &main_, &companion_, kDdQueryPaper, &missing, &kind, &record), kDdNotFound);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(QueryDeviceDataValue(false, &main_, &companion_, 0x8004, &missing, &kind, &record), kDdFailed);
  EXPECT_EQ(QueryDeviceDataValue(false, nullptr, &companion_, kDdQueryPaper, &a4, &kind, &record), kDdFailed);
}

TEST_F(DeviceDataRecords, FieldsFollowTheFormatVersion) {
  struct Case {
    uint32_t format;
    bool attribute, second;
  } cases[] = {{0x1FF, false, false}, {0x200, true, false}, {0x400, true, true}, {0x500, true, true}};
  for (const Case& c : cases) {
    Build(Model(c.format), c.format);
    DeviceDataRecord* record = nullptr;
    ASSERT_EQ(LookupDeviceDataItem(false, &main_, &companion_, kDdSourceKind, 1, &record), kDdOk) << c.format;
    auto* source = static_cast<PaperSourceRecord*>(record);
    EXPECT_EQ(source->name, u"Tray 1");
    EXPECT_EQ(source->attribute.has_value(), c.attribute) << c.format;
    EXPECT_EQ(source->hasSecondString, c.second) << c.format;
    if (c.second) {
      EXPECT_EQ(source->secondString, u"second");
    }
    SizePair smallest, largest;
    ASSERT_EQ(GetSourceSizeRange(record, &smallest, &largest), kDdOk);
    EXPECT_EQ(smallest.a, 900);
    EXPECT_EQ(largest.b, 12000);
    uint16_t value = 0;
    EXPECT_EQ(GetSourceKey(record, 0, &value), kDdFailed);
    EXPECT_EQ(GetSourceKey(record, 3, &value), kDdOk);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(GetSourceKey(record, 4, &value), kDdNotFound);
    EXPECT_EQ(GetSourceValue(record, 2, &value), kDdOk);
    EXPECT_EQ(value, 20);
    FreeDeviceDataRecord(&record, -1);

    // A paper of a file below 0x200 has no fourth reference.
    ASSERT_EQ(LoadDeviceDataRecord(false, &main_, &companion_, kDdPaperKind, 256, &record), kDdOk);
    EXPECT_EQ(static_cast<PaperSizeRecord*>(record)->pairs[3][1].a, c.format >= 0x200 ? 70 : 0);
    FreeDeviceDataRecord(&record, -1);
  }
}

TEST_F(DeviceDataRecords, SecondSourceSectionInTheCompanion) {
  Build(Model(0x500));
  DeviceDataRecord* record = nullptr;
  uint16_t kind = 0;
  const uint16_t id = 2;
  ASSERT_EQ(QueryDeviceDataValue(false, &main_, &companion_, kDdQuerySecondSource, &id, &kind, &record), kDdOk);
  EXPECT_EQ(kind, kDdSecondSourceKind);
  auto* source = static_cast<PaperSourceRecord*>(record);
  EXPECT_EQ(source->name, u"Bypass");
  EXPECT_EQ(source->attribute, 9);
  EXPECT_EQ(source->secondString, u"Manual");
  EXPECT_TRUE(source->keys.empty());
  uint16_t value = 0;
  EXPECT_EQ(GetSourceKey(record, 1, &value), kDdNotFound);
  FreeDeviceDataRecord(&record, -1);
}

TEST_F(DeviceDataRecords, LocationCodeChoosesTheFile) {
  // The same ID in both files: the entry's location code decides.
  Build({{17, 1, false, ddtest::SizeFields(1, 1, 1, 1)},
         {17, 2, true, ddtest::SizeFields(2, 2, 2, 2)},
         {5, 7, true, ddtest::SourceFields("companion", 2, {}, {}, 0x500)}});
  DeviceDataRecord* record = nullptr;
  ASSERT_EQ(LoadDeviceDataRecord(false, &main_, &companion_, kDdSourceKind, 7, &record), kDdOk);
  EXPECT_EQ(static_cast<PaperSourceRecord*>(record)->name, u"companion");
  EXPECT_EQ(static_cast<PaperSourceRecord*>(record)->smallest.a, 2);
  FreeDeviceDataRecord(&record, -1);
}

TEST_F(DeviceDataRecords, FontsAndTheSubstitutionList) {
  const Bytes metrics(100, 0);
  Build({{11, 1, false, ddtest::FontFields("Mincho", {"MS Mincho"}, metrics, 0x500)},
         {11, 2, true, ddtest::FontFields("Gothic", {"MS Gothic"}, {}, 0x500)}});
  DeviceDataRecord* record = nullptr;
  ASSERT_EQ(LookupDeviceDataItem(true, &main_, &companion_, kDdFontKind, 1, &record), kDdOk);
  auto* font = static_cast<FontRecord*>(record);
  EXPECT_EQ(font->name, u"Mincho");
  EXPECT_EQ(font->secondName, u"Mincho second");
  ASSERT_EQ(font->aliases.size(), 1u);
  EXPECT_EQ(font->aliases[0], u"MS Mincho");
  EXPECT_EQ(font->fontData.size(), 100u);
  ASSERT_EQ(font->values.size(), 2u);
  EXPECT_EQ(font->values[0].bytes[0], 1);
  FreeDeviceDataRecord(&record, -1);
  ASSERT_EQ(LookupDeviceDataItem(false, &main_, &companion_, kDdFontKind, 1, &record), kDdOk);
  EXPECT_TRUE(static_cast<FontRecord*>(record)->fontData.empty());  // skipped without the full flag
  EXPECT_EQ(static_cast<FontRecord*>(record)->fontDataSize, 100u);
  FreeDeviceDataRecord(&record, -1);
  EXPECT_EQ(LookupDeviceDataItem(false, &main_, &companion_, kDdFontKind, 3, &record), kDdNotFound);
  EXPECT_EQ(LookupDeviceDataItem(false, &main_, &companion_, kDdFontKind, 0, &record), kDdFailed);

  const std::u16string list = BuildFontSubstitutionList(&main_, &companion_);
  EXPECT_EQ(list, std::u16string(u"MS Mincho\0Mincho\0MS Gothic\0Gothic\0\0", 35));
}

TEST_F(DeviceDataRecords, ValueMaps) {
  Build({{22, 1, false, ddtest::ValueMapFields({{100, 1}, {200, 2}}, {"one", "two"})}});
  EXPECT_EQ(CountValueMapEntries(&main_), 1);
  DeviceDataRecord* record = nullptr;
  ASSERT_EQ(LookupDeviceDataItem(false, &main_, &companion_, kDdValueMapKind, 1, &record), kDdOk);
  auto* map = static_cast<ValueMapRecord*>(record);
  ASSERT_EQ(map->strings.size(), 2u);
  EXPECT_EQ(map->strings[1], u"two");
  ASSERT_EQ(map->values.size(), 4u);
  EXPECT_EQ(map->values[2].bytes[0], 200);
  EXPECT_EQ(map->values[3].bytes[0], 2);
  EXPECT_EQ(map->kept4, 6);
  FreeDeviceDataRecord(&record, -1);
}

TEST_F(DeviceDataRecords, MalformedRecordsFailCleanly) {
  struct Case {
    const char* name;
    std::vector<ddtest::Record> records;
    uint16_t kind, id;
    int result;
  } cases[] = {
      {"truncated size record", {{17, 1, false, {1, 2, 3}}}, 17, 1, kDdFailed},
      {"missing size reference", {{10, 1, false, ddtest::PaperFields("A4", 5, 5, 5, 9, 0x500)}}, 10, 1, kDdNotFound},
      {"array longer than the file",
       {{17, 1, false, ddtest::SizeFields(1, 1, 1, 1)},
        {5, 1, false, ddtest::Writer().Text("T").U16(1).U16(0).U32(0xFFFFFF).U16(1).b}},
       5, 1, kDdFailed},
      {"array elements past its length",
       {{17, 1, false, ddtest::SizeFields(1, 1, 1, 1)},
        {5, 1, false, ddtest::Writer().Text("T").U16(1).U16(0).U32(2).U16(3).U16(1).U16(2).U16(3).U32(2).U16(0).b}},
       5, 1, kDdFailed},
      {"unterminated name",
       {{11, 1, false, ddtest::Writer().U16(3).U8('a').U8('b').U8('c').b}}, 11, 1, kDdFailed},
      {"too many font names", {{11, 1, false, ddtest::Writer().Text("F").Text("G").U16(8192).b}}, 11, 1, kDdFailed},
      {"font data past the end", {{11, 1, false, ddtest::Writer().Text("F").Text("G").U16(0).U16(0).U16(0).U32(99999).b}},
       11, 1, kDdFailed},
  };
  for (const Case& c : cases) {
    Build(c.records);
    DeviceDataRecord* record = reinterpret_cast<DeviceDataRecord*>(0x1);
    EXPECT_EQ(LoadDeviceDataRecord(true, &main_, &companion_, c.kind, c.id, &record), c.result) << c.name;
    EXPECT_EQ(record, nullptr) << c.name;
  }
}

}  // namespace
