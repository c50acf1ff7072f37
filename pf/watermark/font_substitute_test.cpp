// The font substitution table: its stored form, the Unidrv table kept in
// the printer's driver data over device fonts of a small description, and
// the PostScript table handed to the core.
#include "watermark/font_substitute.h"

#include <gtest/gtest.h>

#include "description/driver/printer_data.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

TEST(FontSubTable, StoredForm) {
  EXPECT_EQ(PackFontSubTable({}), (std::vector<BYTE>{0, 0}));
  const auto one = PackFontSubTable({{u"Arial", u"HELV01"}});
  EXPECT_EQ(one.size(), 28u);
  EXPECT_EQ(one, Utf16Bytes(std::u16string(u"Arial\0HELV01\0\0", 14)));

  struct Case {
    const char* name;
    std::u16string text;
    Pairs pairs;
  } const cases[] = {
      {"two pairs", std::u16string(u"A\0x\0B\0y\0\0", 9), {{u"A", u"x"}, {u"B", u"y"}}},
      {"an empty device name", std::u16string(u"A\0\0\0", 4), {{u"A", u""}}},
      {"no final NUL", std::u16string(u"A\0x\0", 4), {{u"A", u"x"}}},
      {"a value cut off by the end", std::u16string(u"A\0x\0B\0yy", 8), {{u"A", u"x"}}},
      {"an empty name ends the table", std::u16string(u"\0A\0x\0", 5), {}},
      {"nothing", u"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(UnpackFontSubTable(Utf16Bytes(c.text)), c.pairs) << c.name;
  // An odd byte at the end is no unit.
  auto odd = Utf16Bytes(std::u16string(u"A\0x", 3));
  odd.push_back('y');
  EXPECT_EQ(UnpackFontSubTable(odd), Pairs{});
}

constexpr char kDeviceFonts[] = R"(
*Feature: DontSubstiture
{
    *OEMDataType: TEMPORARY
    *Name: "Do not substitute"
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: On
    *Option: On
}
*DeviceFont: Helv
{
    *Name: "Helvetica Device"
    *XFMName: "HELV01"
    *SubstFont: "DejaVu Sans"
    {
    }
    *SubstFont: "Not Installed Sans"
    {
    }
}
*DeviceFont: Mono
{
    *Name: "Mono Device"
    *XFMName: "MONO02"
    *SubstFont: "DejaVu Sans Bold"
    {
    }
    *SubstFont: "DejaVu Sans"
    {
    }
}
*DeviceFont: Plain
{
    *Name: "Plain Device"
}
)";

class FontSubstituteTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, kDeviceFonts);
  }
  std::vector<BYTE> Stored() {
    std::vector<BYTE> bytes;
    GetPrinterDataBinary(*printer_, u"", u"FontSubTable", &bytes);
    return bytes;
  }
};

TEST_F(FontSubstituteTest, UnidrvTableLivesInThePrintersData) {
  auto table = CFontSubstitute::Create(data_.get(), *printer_);
  ASSERT_NE(dynamic_cast<CFontSubstituteUni*>(table.get()), nullptr);
  // The sample's label and resident fonts come first.
  const std::u16string label = u"Do Not Substitute";
  EXPECT_EQ(table->NoSubstitutionLabel(), label);
  std::vector<std::u16string> devices;
  ASSERT_EQ(table->GetDeviceFonts(&devices), S_OK);
  EXPECT_EQ(devices, (std::vector<std::u16string>{label, u"Corvus Sans", u"Corvus Serif", u"Corvus Mono",
                                                  u"Helvetica Device", u"Mono Device", u"Plain Device"}));
  // Faces, not only families: a bold face stands by itself.
  const auto& faces = table->TrueTypeFonts();
  EXPECT_NE(std::find(faces.begin(), faces.end(), u"DejaVu Sans Bold"), faces.end());
  EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));

  // The description's defaults: installed faces only, a later device font
  // replacing an earlier one.
  ASSERT_EQ(table->SetDefaults(), S_OK);
  FontSubstitutionMap map;
  table->GetSubstitutionMap(&map);
  EXPECT_EQ(map, (FontSubstitutionMap{{u"DejaVu Sans", u"Mono Device"}, {u"DejaVu Sans Bold", u"Mono Device"}}));
  EXPECT_EQ(Stored(), PackFontSubTable({{u"DejaVu Sans", u"MONO02"}, {u"DejaVu Sans Bold", u"MONO02"}}));
  DWORD size = 0;
  ASSERT_TRUE(GetPrinterDataDword(*printer_, u"", u"FontSubTableSize", &size));
  EXPECT_EQ(size, Stored().size());

  // The label removes an entry; a device font without an XFM name is
  // stored with an empty one and loads back without a name.
  ASSERT_EQ(table->SetSubstitute(u"DejaVu Sans Bold", label), S_OK);
  std::u16string substitute;
  ASSERT_EQ(table->GetSubstitute(u"DejaVu Sans Bold", &substitute), S_OK);
  EXPECT_EQ(substitute, label);
  ASSERT_EQ(table->SetSubstitute(u"DejaVu Serif", u"Plain Device"), S_OK);
  ASSERT_EQ(table->SetSubstitute(u"DejaVu Sans", u"Helvetica Device"), S_OK);
  ASSERT_EQ(table->Save(), S_OK);
  EXPECT_EQ(Stored(), PackFontSubTable({{u"DejaVu Sans", u"HELV01"}, {u"DejaVu Serif", u""}}));

  auto again = CFontSubstitute::Create(data_.get(), *printer_);
  ASSERT_EQ(again->Load(), S_OK);
  again->GetSubstitutionMap(&map);
  EXPECT_EQ(map, (FontSubstitutionMap{{u"DejaVu Sans", u"Helvetica Device"}, {u"DejaVu Serif", u""}}));

  // An empty table is one NUL.
  FontSubstitutionMap empty;
  again->SetSubstitutionMap(&empty);
  ASSERT_EQ(again->Save(), S_OK);
  EXPECT_EQ(Stored(), (std::vector<BYTE>{0, 0}));
  ASSERT_TRUE(GetPrinterDataDword(*printer_, u"", u"FontSubTableSize", &size));
  EXPECT_EQ(size, 2u);
}

// The sample's resident fonts name no TrueType face: its defaults are an
// empty table, and setting them removes what was stored before.
TEST_F(FontSubstituteTest, EmptyDefaultsReplaceTheStoredTable) {
  Build(false);
  auto table = CFontSubstitute::Create(data_.get(), *printer_);
  std::vector<std::u16string> devices;
  ASSERT_EQ(table->GetDeviceFonts(&devices), S_OK);
  EXPECT_EQ(devices, (std::vector<std::u16string>{u"Do Not Substitute", u"Corvus Sans", u"Corvus Serif",
                                                  u"Corvus Mono"}));
  ASSERT_EQ(table->SetSubstitute(u"DejaVu Sans", u"Corvus Mono"), S_OK);
  ASSERT_EQ(table->Save(), S_OK);
  ASSERT_NE(Stored(), (std::vector<BYTE>{0, 0}));
  EXPECT_EQ(table->SetDefaults(), S_OK);
  EXPECT_EQ(Stored(), (std::vector<BYTE>{0, 0}));
}

}  // namespace
}  // namespace Qvpf
