// The header and footer record of a job over a table model: which items are
// printed where, their texts, and the date and time forms.
#include "header_footer_block.h"

#include <gtest/gtest.h>

#include "model/testing/table_model_mgr.h"
#include "velwin/registry.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

class HeaderFooterTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    velwin::SetMachineSetting("user.name", "alice");
    velwin::SetMachineSetting("machine.name", "DESK7");
    for (const char* item : {"UserName", "UserID", "DocName", "PageNumber", "Date", "Time"}) {
      mgr_.options[std::string("HF") + item + "ToPrint"] = "Off";
      mgr_.options[std::string("HF") + item + "Position"] = "LeftTop";
    }
  }
  void On(const char* item, const char* position) {
    mgr_.options[std::string("HF") + item + "ToPrint"] = "On";
    mgr_.options[std::string("HF") + item + "Position"] = position;
  }
  HeaderFooterBlock Fill(std::u16string_view docName = u"Report.doc", int* result = nullptr) {
    HeaderFooterPrinter printer(&mgr_, docName);
    SYSTEMTIME at{};
    at.wYear = 2026;
    at.wMonth = 12;
    at.wDay = 15;
    at.wHour = 21;
    at.wMinute = 5;
    const int r = printer.FillForJobAt(at);
    if (result) *result = r;
    return printer.Block();
  }
  testing::TableModelMgr mgr_;
};

TEST_F(HeaderFooterTest, ItemsTakeTheirOwnPositions) {
  HeaderFooterBlock b = Fill();
  EXPECT_EQ(b.enabled, 0) << "all items off";
  EXPECT_EQ(b.userNamePosition, kHfNotPrinted);

  On("UserName", "RightTop");
  On("PageNumber", "Bottom");
  On("Time", "RightBottom");
  mgr_.options["HFDocNameToPrint"] = "On";
  mgr_.options["HFDocNamePosition"] = "Middle";  // no code: not placed
  b = Fill();
  EXPECT_EQ(b.enabled, 1);
  EXPECT_EQ(b.userNamePosition, 0x0301);
  EXPECT_EQ(b.pageNumberPosition, 0x0203);
  EXPECT_EQ(b.timePosition, 0x0303);
  EXPECT_EQ(b.docNamePosition, kHfNotPrinted);
  EXPECT_EQ(b.datePosition, kHfNotPrinted);
  EXPECT_EQ(std::u16string(b.userName), u"alice");
  EXPECT_EQ(std::u16string(b.docName), u"Report.doc");
  EXPECT_EQ(std::u16string(b.time), u"21:05");
  EXPECT_EQ(b.date[0], 0);
}

TEST_F(HeaderFooterTest, EnabledOnlyWhenSomethingIsPrinted) {
  struct Case {
    const char* item;
    std::u16string docName;
    int enabled;
  } const cases[] = {
      {"DocName", u"", 0}, {"DocName", u"Letter", 1}, {"PageNumber", u"", 1},
      {"UserID", u"", 1},  {"Date", u"", 1},
  };
  for (const auto& c : cases) {
    SetUp();
    On(c.item, "Top");
    EXPECT_EQ(Fill(c.docName).enabled, c.enabled) << c.item;
  }
}

TEST_F(HeaderFooterTest, UserIdByAccountOrMachine) {
  On("UserID", "Top");
  EXPECT_EQ(std::u16string(Fill().userId), u"alice\\DESK7");

  mgr_.globals["*CapSupport_TQA:"] = "True";
  struct Case {
    std::map<std::string, std::string> options;
    std::u16string id;
  } const cases[] = {
      {{{"AccountMode", "User"}}, u"alice"},
      {{{"AccountMode", "User"}, {"AccountPopup_User", "On"}, {"JobOwnerName_Popup", "popped"}}, u"popped"},
      {{{"AccountMode", "User"}, {"SpecifyJobOwnerName_User", "EnterName"}, {"JobOwnerName_User", "bob"}}, u"bob"},
      {{{"AccountMode", "User"}, {"SpecifyJobOwnerName_User", "EnterName"}, {"JobOwnerName_User", ""}}, u"alice"},
      {{{"AccountMode", "Administrator"}, {"SpecifyJobOwnerName_Admin", "EnterName"}, {"JobOwnerName_Admin", "root"},
        {"SpecifyJobOwnerName_User", "EnterName"}, {"JobOwnerName_User", "bob"}},
       u"root"},
      {{{"AccountMode", "User"}, {"SpecifyJobOwnerName_User", "EnterName"},
        {"JobOwnerName_User", std::string(40, 'o')}},
       std::u16string(32, u'o')},
  };
  for (const auto& c : cases) {
    for (const char* f : {"AccountMode", "AccountPopup_User", "AccountPopup_Admin", "JobOwnerName_Popup",
                          "SpecifyJobOwnerName_User", "SpecifyJobOwnerName_Admin", "JobOwnerName_User",
                          "JobOwnerName_Admin"})
      mgr_.options.erase(f);
    for (const auto& [f, v] : c.options) mgr_.options[f] = v;
    EXPECT_EQ(std::u16string(Fill().userId), c.id);
  }
}

TEST_F(HeaderFooterTest, LoginNames) {
  std::u16string name;
  velwin::SetMachineSetting("user.name", "   ");
  GetLoginUserName(&name);
  EXPECT_EQ(name, u"UnknownUser");
  // The system account prints the user who logs on by default.
  velwin::SetMachineSetting("user.name", "SYSTEM");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string carol = u"carol";
  RegSetValueExW(key, u"DefaultUserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(carol.c_str()),
                 static_cast<DWORD>((carol.size() + 1) * 2));
  RegCloseKey(key);
  EXPECT_TRUE(GetLoginUserName(&name));
  EXPECT_EQ(name, u"carol");
}

TEST(HeaderFooterText, DatesAndThePositionalFormatter) {
  SYSTEMTIME day{};
  day.wYear = 2026;
  day.wMonth = 12;
  day.wDay = 15;
  EXPECT_EQ(FormatHeaderFooterDate(day, 0), u"12/15/2026");
  EXPECT_EQ(FormatHeaderFooterDate(day, 1), u"15/12/2026");
  EXPECT_EQ(FormatHeaderFooterDate(day, 2), u"2026/12/15");
  EXPECT_EQ(FormatHeaderFooterDate(day, 7), u"2026/12/15");
  day.wMonth = 3;
  day.wDay = 4;
  EXPECT_EQ(FormatHeaderFooterDate(day, 0), u"03/04/2026");

  const std::u16string args[] = {u"a", u"bb", u"ccc"};
  struct Case {
    std::u16string_view pattern;
    size_t limit;
    std::u16string out;
  } const cases[] = {
      {u"%s-%s-%s", 11, u"a-bb-ccc"},   {u"%3s%1s", 11, u"ccca"},   {u"%S%s", 11, u"bb"},
      {u"100%%", 11, u"100%"},          {u"%x%", 11, u"%x%"},       {u"%4s|", 11, u"|"},
      {u"%s%s%s%s", 11, u"abbccc"},     {u"%3s%3s%3s%3s", 11, u"ccccccccc"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPositional(c.pattern, args, 3, c.limit), c.out) << std::string(c.pattern.begin(), c.pattern.end());
}

}  // namespace
}  // namespace Qvpf
