#include "description/userreg/current_user_reg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

const std::u16string kPath = u"Software\\Test\\Key";

class CurrentUserReg : public velwin::testing::SysRootTest {
 protected:
  // Raw type and bytes of a value, as another reader of the hive sees them.
  bool Raw(const std::u16string& name, DWORD* type, std::vector<BYTE>* data) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    bool ok = RegQueryValueExW(key, name.empty() ? nullptr : name.c_str(), nullptr, type, nullptr, &size) ==
              ERROR_SUCCESS;
    data->assign(size, 0);
    if (ok && size) ok = RegQueryValueExW(key, name.empty() ? nullptr : name.c_str(), nullptr, type, data->data(), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
  }
  void SetRaw(const std::u16string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  CCurrentUserRegAccess reg_{kPath};
};

TEST_F(CurrentUserReg, WritersStoreTheWindowsForms) {
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(reg_.SetString(u"s", u""));
  ASSERT_TRUE(Raw(u"s", &type, &data));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data.size(), 2u);
  ASSERT_TRUE(reg_.SetMultiSz(u"m", {u"a", u"bc"}));
  ASSERT_TRUE(Raw(u"m", &type, &data));
  EXPECT_EQ(type, REG_MULTI_SZ);
  const char16_t expected[] = {u'a', 0, u'b', u'c', 0, 0};
  ASSERT_EQ(data.size(), 12u);
  EXPECT_EQ(std::memcmp(data.data(), expected, 12), 0);
  ASSERT_TRUE(reg_.SetMultiSz(u"e", {}));
  ASSERT_TRUE(Raw(u"e", &type, &data));
  EXPECT_EQ(data.size(), 2u);
  ASSERT_TRUE(reg_.SetDword(u"d", 0x01020304));
  ASSERT_TRUE(Raw(u"d", &type, &data));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, (std::vector<BYTE>{4, 3, 2, 1}));
  ASSERT_TRUE(reg_.SetBinary(u"b", nullptr, 0));
  ASSERT_TRUE(Raw(u"b", &type, &data));
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_TRUE(data.empty());
}

TEST_F(CurrentUserReg, ReadersCheckTypeAndSize) {
  std::u16string text = u"unchanged";
  EXPECT_FALSE(reg_.GetString(u"missing", &text));
  EXPECT_EQ(text, u"unchanged");
  SetRaw(u"empty", REG_SZ, nullptr, 0);
  ASSERT_TRUE(reg_.GetString(u"empty", &text));
  EXPECT_EQ(text, u"");
  const char16_t expand[] = u"%x%";
  SetRaw(u"expand", REG_EXPAND_SZ, expand, sizeof expand);
  EXPECT_FALSE(reg_.GetString(u"expand", &text));
  // Text without its NUL ends with its data.
  SetRaw(u"open", REG_SZ, u"ab", 4);
  ASSERT_TRUE(reg_.GetString(u"open", &text));
  EXPECT_EQ(text, u"ab");

  std::vector<std::u16string> list{u"old"};
  SetRaw(u"emptylist", REG_MULTI_SZ, nullptr, 0);
  EXPECT_FALSE(reg_.GetMultiSz(u"emptylist", &list));
  EXPECT_TRUE(list.empty());

  DWORD number = 0;
  SetRaw(u"four", REG_SZ, "\x01\x02\x03\x04", 4);
  ASSERT_TRUE(reg_.GetDword(u"four", &number));
  EXPECT_EQ(number, 0x04030201u);
  SetRaw(u"six", REG_SZ, "abcdef", 6);
  EXPECT_FALSE(reg_.GetDword(u"six", &number));

  BYTE sixteen[16] = {1, 2, 3};
  SetRaw(u"bin", REG_BINARY, sixteen, 16);
  DWORD count = 0;
  ASSERT_TRUE(reg_.GetBinary(u"bin", nullptr, &count));
  EXPECT_EQ(count, 16u);
  BYTE small[8];
  count = 8;
  EXPECT_FALSE(reg_.GetBinary(u"bin", small, &count));
  EXPECT_FALSE(reg_.GetBinary(u"four", nullptr, &count));  // not REG_BINARY
}

TEST_F(CurrentUserReg, EnumerationSkipsNothingLong) {
  DWORD one = 1;
  SetRaw(u"", REG_SZ, u"default", 16);
  SetRaw(u"num", REG_DWORD, &one, 4);
  // A name and a value longer than the usual buffers.
  const std::u16string longName(300, u'n');
  const std::u16string longText(20000, u'x');
  ASSERT_TRUE(reg_.SetString(longName, longText));
  ASSERT_TRUE(reg_.SetString(u"z", u"last"));
  std::map<std::u16string, std::u16string> values;
  ASSERT_TRUE(reg_.EnumValues(&values));
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[u"num"], std::u16string(1, u'\x0001'));
  EXPECT_EQ(values[longName], longText);
  EXPECT_EQ(values[u"z"], u"last");
  std::vector<std::u16string> names;
  ASSERT_TRUE(reg_.EnumValueNames(&names));
  EXPECT_EQ(names.size(), 4u);  // with the unnamed one

  // The longest key name there is: one unit past the usual buffer.
  ASSERT_TRUE(CCurrentUserRegAccess(kPath + u"\\" + std::u16string(255, u'k')).SetDword(u"x", 1));
  ASSERT_TRUE(CCurrentUserRegAccess(kPath + u"\\zz").SetDword(u"x", 1));
  ASSERT_TRUE(reg_.EnumSubKeys(&names));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_FALSE(reg_.DeleteSubKey(u"missing"));
  EXPECT_TRUE(reg_.DeleteSubKey(u"zz"));
  EXPECT_TRUE(reg_.DeleteValue(u"z"));
  EXPECT_FALSE(CCurrentUserRegAccess(u"Software\\Nothing").EnumSubKeys(&names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(reg_.KeyExists());
}

}  // namespace
}  // namespace Qvpf
