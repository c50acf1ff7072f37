// One value in an area: text forms of free values by type, pick-one
// numbering, the typed accessors' refusals, odd offsets and defaults.
#include "storage/devmode/feature_on_devmode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

using testing::DescribeText;

class FeatureOnDevmodeTest : public velwin::testing::SysRootTest {
 protected:
  // The first devmode entry of a one-feature description, placed at `offset`.
  std::unique_ptr<CFeatureOnDevmode> Make(const std::string& body, uint16_t offset = 0) {
    desc_ = DescribeText("*Feature: F\n{\n*OEMDataType: OEMDM_MUST\n" + body + "}\n");
    std::vector<FeatureLayoutEntry> entries;
    EXPECT_TRUE(BuildLayout(desc_.get(), kClassDevmode, nullptr, nullptr, false, &entries));
    if (entries.empty()) return nullptr;
    entries[0].offset = offset;
    if (entries[0].type & kLayoutPickOne) return std::make_unique<CFeatureOnDevmode_pickOne>(desc_.get(), entries[0]);
    return std::make_unique<CFeatureOnDevmode_any>(desc_.get(), entries[0]);
  }
  std::string Hex(size_t from, size_t count) const {
    std::string out;
    for (size_t i = from; i < from + count; ++i) {
      char b[3];
      std::snprintf(b, sizeof b, "%02x", area_[i]);
      out += b;
    }
    return out;
  }

  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::vector<BYTE> area_ = std::vector<BYTE>(64, 0xCC);
};

TEST_F(FeatureOnDevmodeTest, FreeValuesByType) {
  struct Case {
    const char* type;
    const char* in;
    bool stored;
    const char* bytes;  // the value's bytes after the write
    const char* out;    // the text read back
  };
  const Case cases[] = {
      {"CHAR(1)", "abc", true, "00", ""},
      {"CHAR(4)", "abcdef", true, "61626300", "abc"},
      {"CHAR(4)", "a", true, "61000000", "a"},
      {"SHORT", "-2", true, "feff", "-2"},
      {"SHORT", "x1", false, "cccc", nullptr},
      {"LONG", "2147483647", true, "ffffff7f", "2147483647"},
      {"LONG", "2147483648", false, "cccccccc", nullptr},
      {"FLOAT", "1.5", true, "0000c03f", "1.500000"},
      {"FLOAT", "pear", true, "00000000", "0.000000"},
      {"DOUBLE", "-0.25", true, "000000000000d0bf", "-0.250000"},
      {"BOOL", "False", true, "00", "False"},
      {"BOOL", "false", true, "01", "True"},
      {"WORD", "65535", true, "ffff", "65535"},
      {"DWORD", "", true, "00000000", "0"},
      {"DWORD", "-1", false, "cccccccc", nullptr},
      {"BYTE", "200", true, "c8", "200"},
      {"BYTE(4)", "0a", true, "0a000000", "0a000000"},
      {"BYTE(2)", "010203", false, "cccc", nullptr},
      {"BYTE(2)", "zz", false, "cccc", nullptr},
      {"STR(4)", "h\xc3\xa9llo", true, "6800e9006c000000", "h\xc3\xa9l"},
      {"STR(2)", "\xff", false, "cccccccc", nullptr},
      {"BIT", "1", false, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " <- " + c.in);
    area_.assign(64, 0xCC);
    auto f = Make(std::string("*DataType: ") + c.type + "\n*Option: A\n");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsPickOne());
    EXPECT_EQ(f->SetText(area_.data(), c.in), c.stored);
    EXPECT_EQ(Hex(0, std::string(c.bytes).size() / 2), c.bytes);
    if (!c.stored) continue;
    const char* out = nullptr;
    ASSERT_TRUE(f->GetText(area_.data(), &out));
    EXPECT_STREQ(out, c.out);
  }
}

TEST_F(FeatureOnDevmodeTest, TextsHandedOutStayValid) {
  auto f = Make("*DataType: LONG\n*Option: A\n");
  const char* first = nullptr;
  ASSERT_TRUE(f->SetText(area_.data(), "7"));
  ASSERT_TRUE(f->GetText(area_.data(), &first));
  ASSERT_TRUE(f->SetText(area_.data(), "8"));
  const char* second = nullptr;
  ASSERT_TRUE(f->GetText(area_.data(), &second));
  EXPECT_STREQ(first, "7");
  EXPECT_STREQ(second, "8");
}

TEST_F(FeatureOnDevmodeTest, PickOneNumbering) {
  struct Case {
    const char* what;
    const char* options;
    std::vector<std::pair<const char*, long>> numbers;
  };
  const Case cases[] = {
      {"in order from 1", "*Option: A\n*Option: B\n*Option: C\n", {{"A", 1}, {"B", 2}, {"C", 3}}},
      {"a value restarts the count", "*Option: A\n{\n*Value: 0\n}\n*Option: B\n*Option: C\n{\n*Value: -7x\n}\n*Option: D\n",
       {{"A", 0}, {"B", 1}, {"C", -7}, {"D", -6}}},
      {"the first keeps a number", "*Option: A\n{\n*Value: 2\n}\n*Option: B\n{\n*Value: 2\n}\n*Option: C\n",
       {{"A", 2}, {"C", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Make(std::string("*DataType: LONG\n*InputType: PickOne\n") + c.options);
    ASSERT_TRUE(f->IsPickOne());
    for (const auto& [keyword, number] : c.numbers) {
      SCOPED_TRACE(keyword);
      ASSERT_TRUE(f->SetText(area_.data(), keyword));
      LONG stored = 0;
      ASSERT_TRUE(f->GetSigned(area_.data(), &stored));
      EXPECT_EQ(stored, number);
      const char* out = nullptr;
      ASSERT_TRUE(f->GetText(area_.data(), &out));
      EXPECT_STREQ(out, keyword);
    }
  }
  auto f = Make("*DataType: BYTE\n*InputType: PickOne\n*Option: A\n*Option: B\n", 3);
  EXPECT_FALSE(f->SetText(area_.data(), "Z"));
  ASSERT_TRUE(f->SetUnsigned(area_.data(), 9));
  const char* out = nullptr;
  EXPECT_FALSE(f->GetText(area_.data(), &out));
  EXPECT_EQ(out, nullptr);
  // A pick-one feature of a type that holds no number.
  f = Make("*DataType: STR(4)\n*InputType: PickOne\n*Option: A\n");
  EXPECT_FALSE(f->SetText(area_.data(), "A"));
}

TEST_F(FeatureOnDevmodeTest, TypedAccessorsRefuseWhatTheyDoNotServe) {
  auto word = Make("*DataType: WORD\n*Option: A\n");
  auto array = Make("*DataType: WORD(2)\n*Option: A\n");
  auto bit = Make("*DataType: BIT\n*Option: A\n");
  BYTE* a = area_.data();
  LONG s = 0;
  DWORD u = 0;
  double r = 0;
  EXPECT_FALSE(word->SetSigned(a, 1));
  EXPECT_FALSE(word->GetSigned(a, &s));
  EXPECT_FALSE(word->SetReal(a, 1.0));
  EXPECT_FALSE(word->SetString(a, u"x", 4));
  EXPECT_FALSE(array->SetUnsigned(a, 1));
  EXPECT_FALSE(array->GetUnsigned(a, &u));
  EXPECT_FALSE(bit->SetUnsigned(a, 1));
  EXPECT_FALSE(bit->GetUnsigned(a, &u));
  EXPECT_FALSE(bit->GetReal(a, &r));
  EXPECT_FALSE(word->SetUnsigned(nullptr, 1));
  EXPECT_FALSE(word->SetBytes(a, reinterpret_cast<const BYTE*>("x"), 0));
  EXPECT_EQ(Hex(0, 8), "cccccccccccccccc");  // nothing written by any of them
  EXPECT_EQ(array->GetSize(), 4u);
  EXPECT_EQ(bit->GetSize(), 0u);
}

TEST_F(FeatureOnDevmodeTest, OddOffsetsAndRawAccess) {
  auto f = Make("*DataType: DWORD\n*Option: A\n", 5);
  ASSERT_TRUE(f->SetUnsigned(area_.data(), 0x11223344));
  EXPECT_EQ(Hex(4, 6), "cc44332211cc");
  DWORD v = 0;
  ASSERT_TRUE(f->GetUnsigned(area_.data(), &v));
  EXPECT_EQ(v, 0x11223344u);
  // Raw writes clear the whole value first; raw reads clear the buffer.
  const BYTE one = 0xAB;
  ASSERT_TRUE(f->SetBytes(area_.data(), &one, 1));
  EXPECT_EQ(Hex(4, 6), "ccab000000cc");
  BYTE out[6];
  ASSERT_TRUE(f->GetBytes(area_.data(), out, sizeof out));
  EXPECT_EQ(std::vector<BYTE>(out, out + 6), (std::vector<BYTE>{0xAB, 0, 0, 0, 0, 0}));
}

TEST_F(FeatureOnDevmodeTest, DefaultTextAndState) {
  auto f = Make("*DataType: BYTE\n*InputType: PickOne\n*Option: A\n*DefaultOption: B\n*Option: B\n");
  std::string text;
  f->GetDefaultText(&text);
  EXPECT_EQ(text, "B");
  f->SetDefaultText("A");
  f->GetDefaultText(&text);
  EXPECT_EQ(text, "A");
  auto g = Make("*DataType: BYTE\n*Option: First\n*Option: Second\n");
  g->GetDefaultText(&text);
  EXPECT_EQ(text, "First");
  EXPECT_FALSE(g->IsLoaded());
  g->SetState(CFeatureOnDevmode::kStateSet);
  EXPECT_TRUE(g->IsLoaded());
  g->ResetState();
  EXPECT_EQ(g->GetState(), CFeatureOnDevmode::kStateNotLoaded);
  EXPECT_EQ(g->GetType(), kTypeByte);
}

}  // namespace
}  // namespace Qvpf
