// Numbers cut out of a status block by the fields of a model file.
#include <gtest/gtest.h>

#include <string>

#include "model_file.h"
#include "status_data.h"

namespace {

using devinfo::CParseData;
using devinfo::CParseDataList;

struct FieldCase {
  std::vector<uint8_t> bytes;
  int32_t offset, size, unit;
  int found;
  int32_t value;
};

TEST(StatusFields, ValuesOfByteAndBitFields) {
  const std::vector<uint8_t> a53c = {0xA5, 0x3C};
  const FieldCase cases[] = {
      // Bytes, big-endian.
      {{0x00, 0x01, 0x02}, 1, 2, 8, 1, 258},
      {{0x00, 0x01, 0x02}, 2, 1, 8, 1, 2},
      {{0x00, 0x01, 0x02}, 1, 0, 8, 1, 0},
      {{0xFF, 0xFF, 0xFF, 0xFE}, 0, 4, 8, 1, -2},
      // Bits from the most significant bit of byte 0.
      {a53c, 0, 1, 1, 1, 1},
      {a53c, 1, 1, 1, 1, 0},
      {a53c, 6, 4, 1, 1, 4},
      {a53c, 0, 8, 1, 1, 165},
      {a53c, 4, 8, 1, 1, 83},
      {a53c, 0, 16, 1, 1, 0xA53C},
      // Outside the bytes, or wider than 32 bits: not found.
      {{0x00, 0x01, 0x02}, 2, 2, 8, 0, 0},
      {{0x00, 0x01, 0x02}, 3, 1, 8, 0, 0},
      {a53c, 9, 8, 1, 0, 0},
      {a53c, 16, 1, 1, 0, 0},
      {{1, 2, 3, 4, 5, 6}, 0, 5, 8, 0, 0},
      {{1, 2, 3, 4, 5, 6}, 0, 33, 1, 0, 0},
      {{1, 2, 3, 4, 5, 6}, 0, 9, 4, 0, 0},  // 36 bits
      {{1, 2, 3, 4, 5, 6}, -1, 1, 8, 0, 0},
      {{1, 2, 3, 4, 5, 6}, 0, -1, 1, 0, 0},
      {{1, 2, 3, 4, 5, 6}, 0x7FFFFFFF, 1, 8, 0, 0},
      {{1, 2, 3, 4, 5, 6}, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0, 0},
      {{}, 0, 1, 1, 0, 0},
      // Another unit takes unit x size bits.
      {a53c, 0, 2, 4, 1, 0xA5},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << "/" << c.size << "/" << c.unit);
    CParseData group(u"STS");
    group.AddField(u"F", c.offset, c.size, c.unit);
    group.SetBytes(c.bytes);
    group.ComputeValues();
    int32_t value = 12345;
    EXPECT_EQ(group.GetValue(u"F", &value), c.found);
    EXPECT_EQ(value, c.found ? c.value : 12345);
  }
}

TEST(StatusFields, NamesAreCaseSensitiveAndLaterFieldsReplaceEarlier) {
  CParseData group(u"STS");
  group.AddField(u"Memory", 0, 1, 8);
  group.AddField(u"Memory", 1, 1, 8);
  group.SetBytes({7, 9});
  group.ComputeValues();
  int32_t value = 0;
  EXPECT_EQ(group.GetValue(u"memory", &value), 0);
  EXPECT_EQ(group.GetValue(u"Memory", &value), 1);
  EXPECT_EQ(value, 9);
}

const char kModel[] = R"(<?xml version="1.0"?>
<PiI><MDL><mdl_data>M</mdl_data></MDL><STS><ParseSetting>
  <data><name>Memory</name><offset>0</offset><size>1</size><unit>8</unit></data>
  <data><name>Option</name><offset>10</offset><size>2</size><unit>8</unit>
    <ParseSetting>
      <data><name>HDD</name><offset>0</offset><size>1</size><unit>1</unit></data>
      <data><name>Deep</name><offset>0</offset><size>1</size><unit>8</unit>
        <ParseSetting><data><name>Bit</name><offset>0</offset><size>1</size><unit>1</unit></data></ParseSetting>
      </data>
    </ParseSetting>
  </data>
  <data><name>Outside</name><offset>30</offset><size>2</size><unit>8</unit>
    <ParseSetting><data><name>X</name><offset>0</offset><size>1</size><unit>1</unit></data></ParseSetting>
  </data>
  <data><offset>1</offset><size>1</size><unit>8</unit>
    <ParseSetting><data><name>Nameless</name><offset>0</offset><size>1</size><unit>8</unit></data></ParseSetting>
  </data>
  <data><name>Number</name><offset>  +3xyz</offset><size>1</size><unit>8</unit></data>
</ParseSetting></STS></PiI>)";

TEST(StatusGroups, NestedGroupsTakeTheirFieldsBytes) {
  CParseDataList list;
  ASSERT_EQ(list.LoadFromMemory(kModel), 1);
  ASSERT_NE(list.Find(u"Option"), nullptr);
  ASSERT_NE(list.Find(u"Deep"), nullptr);
  EXPECT_EQ(list.Find(u"Nameless"), nullptr) << "a data element without a name makes no group";

  int32_t value = -1;
  EXPECT_EQ(list.Find(u"Deep")->GetValue(u"Bit", &value), 1) << "before any status: 0 with result 1";
  EXPECT_EQ(value, 0);

  std::vector<uint8_t> block(12, 0);
  block[0] = 16;
  block[3] = 0x42;
  block[10] = 0x80;
  ASSERT_EQ(list.ApplyStatus(block), 1);
  EXPECT_EQ(list.Find(u"STS")->GetValue(u"Memory", &value), 1);
  EXPECT_EQ(value, 16);
  EXPECT_EQ(list.Find(u"Option")->GetValue(u"HDD", &value), 1);
  EXPECT_EQ(value, 1) << "the most significant bit of status byte 10";
  EXPECT_EQ(list.Find(u"STS")->GetValue(u"Number", &value), 1);
  EXPECT_EQ(value, 0x42) << "offsets read as strtol reads them";
  // Two levels deep never receives bytes.
  EXPECT_EQ(list.Find(u"Deep")->GetValue(u"Bit", &value), 1);
  EXPECT_EQ(value, 0);
  // A group whose field lies outside the block gets no bytes: not found.
  EXPECT_EQ(list.Find(u"Outside")->GetValue(u"X", &value), 0);

  // Fewer bytes than "Option" needs: its fields are not found any more
  // rather than keep the older block's values.
  ASSERT_EQ(list.ApplyStatus({1, 2, 3}), 1);
  EXPECT_EQ(list.Find(u"Option")->GetValue(u"HDD", &value), 0);
}

TEST(StatusGroups, ModelsWithoutStatusGiveNoGroups) {
  for (const char* xml : {"<PiI><MDL><mdl_data>M</mdl_data></MDL></PiI>", "<PiI><STS/></PiI>", "<PiI><STS>",
                          "<Other><STS><ParseSetting/></STS></Other>", ""}) {
    SCOPED_TRACE(xml);
    CParseDataList list;
    list.LoadFromMemory(xml);
    EXPECT_EQ(list.Find(u"STS"), nullptr);
    EXPECT_EQ(list.ApplyStatus({1}), 0);
  }
}

// One model file serves its names and its status description from one
// reading; a file that does not load serves neither.
TEST(ModelFile, NamesAndStatusFromOneDocument) {
  const auto file = devinfo::PiIModelFile::FromMemory(
      "<PiI><MDL><mdl_data>C40</mdl_data><mdl_data>C40 Plus</mdl_data></MDL>"
      "<STS><ParseSetting><data><name>Trays</name><offset>0</offset><size>1</size><unit>8</unit></data>"
      "</ParseSetting></STS></PiI>");
  ASSERT_TRUE(file.Loaded());
  EXPECT_EQ(file.ModelNames(), (std::vector<std::u16string>{u"C40", u"C40 Plus"}));
  CParseDataList list;
  EXPECT_EQ(file.LoadGroups(&list), 1);
  EXPECT_NE(list.Find(u"STS"), nullptr);
  const auto broken = devinfo::PiIModelFile::FromMemory("<PiI><MDL>");
  EXPECT_FALSE(broken.Loaded());
  EXPECT_TRUE(broken.ModelNames().empty());
  EXPECT_EQ(broken.LoadGroups(&list), 0);
  EXPECT_EQ(list.Find(u"STS"), nullptr) << "the list is emptied first";
}

}  // namespace
