#include "description/textcheck/check_string_code.h"

#include <gtest/gtest.h>

#include "model/testing/table_model_mgr.h"
#include "model/datamgr/cdata_mgr.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::TableModelMgr;

TEST(ByteListTest, HexItemsBetweenCommas) {
  const struct {
    std::vector<std::string> values;
    std::vector<BYTE> bytes;
  } cases[] = {
      {{"0x30, 0x39"}, {0x30, 0x39}},
      {{"20,zz,7E"}, {0x20, 0x7E}},
      {{"130,1FF"}, {0x30, 0xFF}},
      {{"20,7E", "A1,DF"}, {0x20, 0x7E, 0xA1, 0xDF}},
      {{""}, {}},
      {{",,"}, {}},
      {{"22,"}, {0x22}},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> out;
    for (const auto& v : c.values) AppendByteList(v, &out);
    EXPECT_EQ(out, c.bytes) << c.values.front();
  }
}

class CheckStringCodeTest : public velwin::testing::SysRootTest {
 protected:
  TableModelMgr mgr;
  void Rule(const char* keyword, std::vector<std::string> values) {
    mgr.attributes[{"pfsst_UserName", keyword}] = std::move(values);
  }
  void CodePage(const char* page) {
    mgr.options["pfsst_FeatureSet"] = "FS1";
    mgr.attributes[{"pfsst_FeatureSet/FS1", "*CodePage:"}] = {page};
  }
};

struct TextCase {
  const char16_t* text;
  bool singleByteOnly;
  bool ok;
};

void ExpectCases(const CCheckStringCode& check, std::initializer_list<TextCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(check.CheckText(c.text, c.singleByteOnly), c.ok)
        << "text of " << std::u16string(c.text).size() << " units, first " << int(c.text[0]) << ", sb-only "
        << c.singleByteOnly;
  }
}

TEST_F(CheckStringCodeTest, NoRulesAcceptEveryText) {
  CCheckStringCode check(&mgr, "pfsst_UserName");
  ExpectCases(check, {{u"abc", false, true}, {u"\u00e9\"", false, true}, {u"\u6f22", true, true}, {u"", false, true}});
  EXPECT_TRUE(check.CheckBytes("\x01\xff"));
}

TEST_F(CheckStringCodeTest, SingleByteRangesAndForbiddenBytes) {
  Rule("*MinMaxSb:", {"20,7E"});
  Rule("*InhibitCharsSb:", {"22"});
  CCheckStringCode check(&mgr, "pfsst_UserName");
  EXPECT_EQ(GetDeviceCodePage(&mgr), 1252u);
  ExpectCases(check, {{u"plain letters", false, true},
                      {u"a\"b", false, false},
                      {u"caf\u00e9", false, false},  // 0xE9 in 1252
                      {u"\u6f22", false, false},     // no mapping in 1252
                      {u"", false, true}});
  EXPECT_TRUE(check.CheckBytes("abc"));
  EXPECT_FALSE(check.CheckBytes("a\"b"));
  EXPECT_FALSE(check.CheckBytes("\xe9"));
}

TEST_F(CheckStringCodeTest, UnmappedCharacterFailsWhateverTheRanges) {
  Rule("*MinMaxSb:", {"00,FF"});
  CCheckStringCode check(&mgr, "pfsst_UserName");
  ExpectCases(check, {{u"\u00e9", false, true}, {u"\u6f22", false, false}});
}

TEST_F(CheckStringCodeTest, DoubleByteRulesInTheDeviceCodePage) {
  CodePage("932");
  EXPECT_EQ(GetDeviceCodePage(&mgr), 932u);
  Rule("*MinMaxDb:", {"81,40,9F,FC"});
  Rule("*InhibitCharsDb:", {"88,9F"});  // U+4E9C in 932
  {
    // No single-byte ranges: every single-byte character fails.
    CCheckStringCode check(&mgr, "pfsst_UserName");
    ExpectCases(check, {{u"a", false, false},
                        {u"\u6f22", false, true},   // 0x8ABF
                        {u"\u4e9c", false, false},  // forbidden
                        {u"\u582f", false, false},  // 0xEA9F, beyond the range
                        {u"\u6f22", true, true},    // single-byte only, no single-byte ranges
                        {u"a", true, true}});
    EXPECT_FALSE(check.CheckBytes("\x8a"));  // lead byte without its trail byte
    EXPECT_TRUE(check.CheckBytes("\x8a\xbf"));
  }
  Rule("*MinMaxSb:", {"20,7E"});
  CCheckStringCode check(&mgr, "pfsst_UserName");
  ExpectCases(check, {{u"a\u6f22", false, true}, {u"a\u6f22", true, false}, {u"a", true, true}});
}

TEST_F(CheckStringCodeTest, OptionCheckerReadsTheOptionsRules) {
  mgr.attributes[{"pfsst_UserName/Custom", "*MinMaxSb:"}] = {"30,39"};
  CCheckStringCode option(&mgr, "pfsst_UserName", "Custom");
  CCheckStringCode feature(&mgr, "pfsst_UserName");
  EXPECT_TRUE(option.CheckText(u"0123", false));
  EXPECT_FALSE(option.CheckText(u"12a", false));
  EXPECT_TRUE(feature.CheckText(u"12a", false));
}

TEST_F(CheckStringCodeTest, Utf8PathTestsUnitsAndAsciiBytes) {
  mgr.options["pfsst_PJLUTF8"] = "On";
  ASSERT_TRUE(IsPjlUtf8Supported(&mgr));
  Rule("*MinMaxSb:", {"20,7E"});
  Rule("*InhibitCharsSb:", {"22"});
  {
    CCheckStringCode check(&mgr, "pfsst_UserName");
    // Without a UTF-16 list non-ASCII characters are not tested.
    ExpectCases(check, {{u"caf\u00e9", false, true}, {u"\u6f22", false, true}, {u"a\"", false, false}});
    // Single-byte only leaves the UTF-8 path: 1252 has no U+6F22.
    EXPECT_FALSE(check.CheckText(u"\u6f22", true));
  }
  Rule("*MinMaxUnicode:", {"00,20,00,7E"});
  {
    CCheckStringCode check(&mgr, "pfsst_UserName");
    ExpectCases(check, {{u"caf\u00e9", false, false}, {u"cafe", false, true}});
  }
  Rule("*MinMaxUnicode:", {"00,20,00"});  // not whole ranges: every text fails
  {
    CCheckStringCode check(&mgr, "pfsst_UserName");
    ExpectCases(check, {{u"cafe", false, false}, {u"", false, true}});
  }
  mgr.attributes.clear();
  Rule("*InhibitCharsSb:", {"22"});
  CCheckStringCode check(&mgr, "pfsst_UserName");
  EXPECT_TRUE(check.CheckText(u"a\"", false));  // no single-byte ranges: forbidden bytes not applied
}

TEST_F(CheckStringCodeTest, PjlUtf8Questions) {
  const struct {
    const char* device;
    const char* capability;
    const char* pjlUtf8;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, nullptr, false}, {nullptr, nullptr, "On", true},    {nullptr, nullptr, "Off", false},
      {"Selvor", "True", nullptr, true},  {"Selvor", "False", "On", false}, {"Selvor", nullptr, "On", false},
      {"Other", "True", "Off", false},
  };
  for (const auto& c : cases) {
    TableModelMgr m;
    if (c.device) m.options["pfsst_DevicePF"] = c.device;
    if (c.capability) m.globals["*CapSupport_UTF8:"] = c.capability;
    if (c.pjlUtf8) m.options["pfsst_PJLUTF8"] = c.pjlUtf8;
    EXPECT_EQ(IsPjlUtf8Supported(&m), c.utf8) << (c.device ? c.device : "-") << (c.pjlUtf8 ? c.pjlUtf8 : "-");
    CDataMgr data(&m);
    EXPECT_EQ(IsPjlUtf8SupportedDm(&data), c.utf8) << (c.device ? c.device : "-") << (c.pjlUtf8 ? c.pjlUtf8 : "-");
  }
  EXPECT_FALSE(IsPjlUtf8Supported(nullptr));
}

}  // namespace
}  // namespace Qvpf
