// Setting access by ID against a fake plug-in: cache, table defaults,
// derived and withheld values, and writes.
#include "module/settings/setting_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "module/settings/capabilities.h"
#include "module/settings/setting_helpers.h"
#include "module/testing/fake_velrender.h"

namespace {

class SettingAccess : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plugin_.Bind()); }

  // A read with the caller's type and size (0 and 0: the table's).
  struct Read {
    int result;
    uint16_t type;
    uint32_t size;
    uint8_t bytes[16];
  };
  Read Get(uint16_t id, uint16_t type = 0, uint32_t size = 0) {
    Read read{};
    read.type = type;
    read.size = size;
    std::memset(read.bytes, 0xAB, sizeof read.bytes);
    read.result = GetSettingValue(id, &devdata_, &read.type, &read.size, read.bytes);
    return read;
  }
  template <typename T>
  static T As(const Read& read) {
    T value;
    std::memcpy(&value, read.bytes, sizeof value);
    return value;
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(SettingAccess, EveryTableIdReadsWithItsTableTypeAndWidth) {
  for (uint16_t id : Qvpf::GetAllSettingIds()) {
    const Qvpf::SettingDefaultEntry* entry = Qvpf::FindSettingDefault(id);
    const uint16_t type = Qvpf::EffectiveSettingType(*entry);
    const Read read = Get(id);
    ASSERT_EQ(read.result, 0) << id;
    EXPECT_EQ(read.type, type) << id;
    if (type == Qvpf::kSettingString) {
      const WCHAR* text = As<const WCHAR*>(read);
      ASSERT_NE(text, nullptr) << id;
      std::size_t n = 0;
      while (text[n] != 0) ++n;
      EXPECT_EQ(read.size, n * 2 + 2) << id;
    } else {
      EXPECT_EQ(read.size, Qvpf::SettingTypeWidth(type)) << id;
      // Nothing is written past the value's width.
      EXPECT_EQ(read.bytes[std::min<uint32_t>(read.size, 8)], 0xAB) << id;
    }
  }
}

TEST_F(SettingAccess, UnknownIdZeroReadsAsShortZero) {
  const Read read = Get(0);
  EXPECT_EQ(read.result, 0);
  EXPECT_EQ(read.type, 3);
  EXPECT_EQ(read.size, 0u);
}

TEST_F(SettingAccess, PluginValuesWinOverDefaults) {
  plugin_.SetValue(12, 7);
  EXPECT_EQ(As<int16_t>(Get(12)), 7);
  EXPECT_EQ(As<int16_t>(Get(20)), 300);  // the colour image's default
  devdata_.colorDeviceKind = kColorDeviceBW;
  EXPECT_EQ(As<int16_t>(Get(20)), 600);
  EXPECT_EQ(As<uint16_t>(Get(270)), 1);
  devdata_.colorDeviceKind = kColorDeviceColor;
  EXPECT_EQ(As<uint16_t>(Get(270)), 0);
  // A byte stored default presented as a 16-bit value is widened.
  const Read read = Get(293);
  EXPECT_EQ(read.type, 3);
  EXPECT_EQ(As<uint16_t>(read), 2);
}

TEST_F(SettingAccess, FixedZeroDefaults) {
  uint8_t buffer[8];
  std::memset(buffer, 0xAB, sizeof buffer);
  EXPECT_EQ(ZeroSettingDefault(270, buffer, 3, 2), 0);
  EXPECT_EQ(buffer[0], 1);
  // 10000 at the caller's size, never more than four bytes.
  struct Case {
    uint32_t size;
    std::size_t written;
  } cases[] = {{0, 4}, {1, 1}, {2, 2}, {4, 4}, {8, 4}};
  for (const Case& c : cases) {
    std::memset(buffer, 0xAB, sizeof buffer);
    EXPECT_EQ(ZeroSettingDefault(29244, buffer, 4, c.size), 0);
    const uint32_t value = 10000;
    EXPECT_EQ(std::memcmp(buffer, &value, c.written), 0) << c.size;
    EXPECT_EQ(buffer[c.written], 0xAB) << c.size;
  }
  EXPECT_EQ(As<uint32_t>(Get(29245, 4, 4)), 10000u);
  EXPECT_EQ(ZeroSettingDefault(5, buffer, 6, 8), kSettingNotAvailable);
  EXPECT_EQ(ZeroSettingDefault(5, buffer, 9, 8), kSettingNotAvailable);
}

TEST_F(SettingAccess, DerivedValues) {
  plugin_.SetValue(346, 5);
  plugin_.SetValue(20, 600);
  EXPECT_EQ(As<uint8_t>(Get(346)), 5);
  plugin_.SetValue(20, 300);
  EXPECT_EQ(As<uint8_t>(Get(346)), 0);
  // The derived zero stays inside the caller's one byte.
  EXPECT_EQ(Get(346).bytes[1], 0xAB);
  plugin_.SetValue(336, 1);
  EXPECT_EQ(As<uint32_t>(Get(8205)), 0x01010802u);
}

TEST_F(SettingAccess, WithheldValues) {
  struct Case {
    uint16_t id;
    int v270, v293;
    bool available;
  } cases[] = {
      {273, 0, 2, true},  {273, 0, 1, false}, {278, 0, 4, true},  {278, 1, 4, false},
      {392, 0, 0, true},  {392, 1, 0, false}, {454, 1, 0, true},  {454, 0, 0, false},
      {1308, 1, 0, true}, {1317, 1, 0, false},
  };
  for (const Case& c : cases) {
    plugin_.SetValue(c.id, 0x11);
    plugin_.SetValue(270, c.v270);
    plugin_.SetValue(293, c.v293);
    const Read read = Get(c.id);
    EXPECT_EQ(read.result, 0) << c.id;
    EXPECT_EQ(read.bytes[0], c.available ? 0x11 : 0) << c.id << " with 270=" << c.v270 << " 293=" << c.v293;
  }
  plugin_.SetValue(271, 0x108);
  plugin_.SetValue(1307, 1);
  EXPECT_EQ(As<int32_t>(Get(1307)), 1);
  plugin_.SetValue(271, 0x109);
  EXPECT_EQ(As<int32_t>(Get(1307)), 0);
  // A withheld string answers 0x10.
  plugin_.SetString(1832, u"secret");
  plugin_.SetValue(293, 1);
  EXPECT_EQ(Get(1832).result, kSettingNotAvailable);
  plugin_.SetValue(293, 2);
  EXPECT_EQ(std::u16string(As<const WCHAR*>(Get(1832))), u"secret");
}

TEST_F(SettingAccess, StringsNeverReadAsNull) {
  plugin_.SetString(259, u"Corvus");
  Read read = Get(259);
  EXPECT_EQ(std::u16string(As<const WCHAR*>(read)), u"Corvus");
  EXPECT_EQ(read.size, 14u);
  read = Get(19);  // the image's form name
  EXPECT_EQ(std::u16string(As<const WCHAR*>(read)), u"A4");
  EXPECT_EQ(read.size, 6u);
  read = Get(1);  // empty in the image
  EXPECT_EQ(As<const WCHAR*>(read)[0], 0);
  EXPECT_EQ(read.size, 2u);
}

TEST_F(SettingAccess, BlocksAreZeroFilledForTheCallersSize) {
  const Read read = Get(304, 9, 12);
  EXPECT_EQ(read.result, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(read.bytes[i], 0);
  EXPECT_EQ(read.bytes[12], 0xAB);
}

TEST_F(SettingAccess, Cache) {
  plugin_.SetValue(1335, 0x12345678);
  plugin_.SetValue(20, 1200);
  FillSettingCache(&devdata_, 1);
  EXPECT_TRUE(devdata_.flags & kDevDataCacheValid);
  plugin_.SetValue(20, 300);  // the cache keeps what it read
  Read read = Get(20);
  EXPECT_EQ(As<int16_t>(read), 1200);
  EXPECT_EQ(read.type, 2);
  read = Get(1335, 0, 2);
  EXPECT_EQ(read.type, 3);
  EXPECT_EQ(As<uint16_t>(read), 0x5678);
  EXPECT_EQ(read.bytes[2], 0xAB);
  FillSettingCache(&devdata_, 0);
  EXPECT_FALSE(devdata_.flags & kDevDataCacheValid);
  EXPECT_EQ(As<int16_t>(Get(20)), 300);
  FillSettingCache(nullptr, 1);
}

TEST_F(SettingAccess, Writes) {
  const int value = 3;
  EXPECT_EQ(SetSettingValue(12, &devdata_, &value), 0);
  EXPECT_EQ(As<int16_t>(Get(12)), 3);
  EXPECT_EQ(plugin_.SetCalls(), 1);
  EXPECT_EQ(SetSettingValue(259, &devdata_, &value), 0);  // a string: not written, success
  EXPECT_EQ(SetSettingValue(304, &devdata_, &value), 0);
  EXPECT_EQ(plugin_.SetCalls(), 1);
  EXPECT_EQ(SetSettingValue(29244, &devdata_, &value), kSettingNotAvailable);
  plugin_.RefuseSet(true);
  EXPECT_EQ(SetSettingValue(12, &devdata_, &value), kSettingNotAvailable);
}

TEST_F(SettingAccess, HelpersOverTheCache) {
  const int reads = plugin_.ValueReads();
  for (uint16_t type : {7, 9, 10}) EXPECT_EQ(QuerySettingValue(&devdata_, nullptr, 12, type), 0u);
  EXPECT_EQ(plugin_.ValueReads(), reads);
  plugin_.SetValue(12, 0xFFFF);
  EXPECT_EQ(QuerySettingValue(&devdata_, nullptr, 12, 3), 0xFFFFu);
  plugin_.SetString(259, u"x");
  EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(QuerySettingValue(&devdata_, nullptr, 259, 6))), u"x");

  plugin_.SetValue(392, 77);
  plugin_.SetValue(270, 1);
  EXPECT_EQ(GetEffectiveSettingValue(&devdata_, 392, 5, 4), 0u);
  plugin_.SetValue(270, 0);
  EXPECT_EQ(GetEffectiveSettingValue(&devdata_, 392, 5, 4), 77u);
  // 454 needs 270 at 1; the first read already withholds it as a zero.
  plugin_.SetValue(454, 0x0301);
  EXPECT_EQ(GetEffectiveSettingValue(&devdata_, 454, 3, 2), 0u);
  plugin_.SetValue(270, 1);
  EXPECT_EQ(GetEffectiveSettingValue(&devdata_, 454, 3, 2), 0x0301u);
  plugin_.SetValue(270, 0);
  plugin_.SetValue(346, 9);
  plugin_.SetValue(20, 600);
  EXPECT_EQ(GetEffectiveSettingValue(&devdata_, 346, 8, 1), 9u);
  plugin_.SetValue(20, 300);
  EXPECT_EQ(GetEffectiveSettingValue(&devdata_, 346, 8, 1), 0u);

  uint8_t slot[8];
  std::memset(slot, 0xAB, sizeof slot);
  const uint16_t source = 0x1234;
  EXPECT_EQ(CopyValueByType(3, slot, &source), 1);
  EXPECT_EQ(slot[0], 0x34);
  EXPECT_EQ(slot[2], 0);
  EXPECT_EQ(CopyValueByType(9, slot, &source), 0);
}

TEST_F(SettingAccess, AttributesAndFacts) {
  devdata_.pdev = nullptr;
  int number = -1;
  EXPECT_EQ(GetFontStreamNumber(&devdata_, &number), 1);
  plugin_.SetAttribute("*RMFontStream:", "  -12x");
  EXPECT_EQ(GetFontStreamNumber(&devdata_, &number), 0);
  EXPECT_EQ(number, -12);
  EXPECT_EQ(GetFontStreamNumber(&devdata_, nullptr), 1);

  WCHAR* key = nullptr;
  EXPECT_EQ(GetCurrentUserRegSubKey(&devdata_, &key), 1);
  plugin_.SetRegSubKey(u"Software\\Vel\\Corvus\\");
  ASSERT_EQ(GetCurrentUserRegSubKey(&devdata_, &key), 0);
  EXPECT_EQ(std::u16string(key), u"Software\\Vel\\Corvus\\");
  delete[] key;
  EXPECT_EQ(IsWindowsXpOrLater(), 1);
}

TEST_F(SettingAccess, CapabilitiesAndModelKeywords) {
  plugin_.SetAttribute("*CapSupport_TQA:", "True");
  plugin_.SetAttribute("*CapSupport_RYOBI_FONT:", "true");
  struct Case {
    uint32_t code;
    int answer;
  } cases[] = {{0x2000000, 1}, {0x800, 0}, {0x1000, 0}, {0x2000, 0},
               {0x10000, 1},   {0x40000, 1}, {0x12345, 0}};
  for (const Case& c : cases) EXPECT_EQ(IsCapabilitySupported(&devdata_, c.code), c.answer) << std::hex << c.code;
  EXPECT_EQ(IsCapabilitySupportedForObject(&devdata_, nullptr, 16), 0);
  EXPECT_EQ(IsCapabilitySupportedForObject(&devdata_, &devdata_, 16), 1);

  plugin_.SetAttribute("*RMColorDevice:", "COLORONLY");
  ReadColorDeviceKind(&devdata_);
  EXPECT_EQ(devdata_.colorDeviceKind, kColorDeviceColorOnly);
  plugin_.SetAttribute("*RMColorDevice:", "GREY");
  ReadColorDeviceKind(&devdata_);
  EXPECT_EQ(devdata_.colorDeviceKind, kColorDeviceColorOnly);

  EXPECT_EQ(GetDeviceModeKind(&devdata_), 0);
  plugin_.SetAttribute("*RMDeviceMode:", "MF_BV");
  EXPECT_EQ(GetDeviceModeKind(&devdata_), 4);

  uint16_t index = 0;
  plugin_.SetValue(390, 13);
  EXPECT_EQ(GetRedTitleColorIndex(&devdata_, &index), 0);
  plugin_.SetOption("pfsst_RedTitle", "On");
  EXPECT_EQ(GetRedTitleColorIndex(&devdata_, &index), 1);
  EXPECT_EQ(index, 9);
  plugin_.SetValue(390, 12);
  GetRedTitleColorIndex(&devdata_, &index);
  EXPECT_EQ(index, 8);

  EXPECT_EQ(IsSettingFlagPairOn(&devdata_), 2);
  plugin_.SetValue(8206, 1);
  EXPECT_EQ(IsSettingFlagPairOn(&devdata_), 1);

  int low = 0, high = 0;
  EXPECT_EQ(GetFeatureValueRange(nullptr, "Copies", &low, &high), 0);
  plugin_.SetAttribute("Copies|*MinValue:", "1");
  plugin_.SetAttribute("Copies|*MaxValue:", "999");
  EXPECT_EQ(GetFeatureValueRange(nullptr, "Copies", &low, &high), 1);
  EXPECT_EQ(high, 999);
}

}  // namespace
