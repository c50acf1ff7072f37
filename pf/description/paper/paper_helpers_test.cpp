// Units, labels, regional defaults and data-type sizes.
#include "description/paper/paper_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "description/resource/resource_handler.h"
#include "model/testing/model_test_util.h"
#include "velwin/gdi.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

TEST(PaperUnits, TenthsOfMillimetreToPoints) {
  const struct {
    LONG tenths;
    LONG points;
  } cases[] = {{254, 72}, {-254, -72}, {1, 0}, {0, 0}, {2100, 595}, {2970, 842}, {-2970, -842}};
  for (const auto& c : cases) EXPECT_EQ(TenthMmToPoints(c.tenths), c.points) << c.tenths;
}

class ScreenTest : public velwin::testing::SysRootTest {};

TEST_F(ScreenTest, LengthsScaleWithTheScreensResolution) {
  ASSERT_TRUE(velwin::SetMachineSetting("display.dpi", "144"));
  HDC dc = GetDC(nullptr);
  struct {
    LONG value;
    int axis;
    LONG scaled;
  } cases[] = {{100, LOGPIXELSX, 150}, {-7, LOGPIXELSY, -10}, {3, 12345, 4}, {0, LOGPIXELSX, 0}};
  for (const auto& c : cases) EXPECT_EQ(ScaleByDpi(dc, c.value, c.axis), c.scaled) << c.value;
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(ScaleByDpi(nullptr, 100, LOGPIXELSX), 0) << "no device, no pixels";
}

TEST(PaperUnits, ValuesInUnitsAreFormattedWithTheirDecimals) {
  const struct {
    DWORD metric, inch;
    bool round;
    int decimals, unit;
    const char* text;
  } cases[] = {
      {12345, 0, false, 1, kUnitMm, "12,3"},
      {12345, 0, true, 1, kUnitMm, "12,3"},  // 12395 before formatting
      {12355, 0, true, 1, kUnitMm, "12,4"},
      {12345, 0, false, 0, kUnitMm, "12"},
      {12999, 0, true, 0, kUnitMm, "13"},
      {12345, 0, false, 3, kUnitMm, "12,345"},
      {12345, 0, true, 3, kUnitMm, "12,345"},  // every digit shown: nothing to round
      {0, 850000, false, 2, kUnitInch, "8,50"},
      {0, 1234567, true, 2, kUnitInch, "12,35"},
      {0, 100000, false, 1, kUnitPoint, "72,0"},
      {0, 1, false, 5, kUnitInch, "0,00001"},
      {777, 0, true, 0, kUnitRaw, "777"},
      {777, 0, false, 2, kUnitRaw, "777,00"},
  };
  for (const auto& c : cases) {
    CUnitValue v{',', c.metric, c.inch, c.round};
    char out[64];
    ASSERT_TRUE(FormatValueInUnit(v, out, c.decimals, c.unit));
    EXPECT_STREQ(out, c.text) << c.metric << "/" << c.inch << " unit " << c.unit << " decimals " << c.decimals;
  }
  CUnitValue v{'.', 12345, 0, true};
  EXPECT_EQ(GetValueInUnit(v, 1, kUnitMm), 12395u);
  char out[64];
  EXPECT_FALSE(FormatValueInUnit(v, out, 6, kUnitInch));
  try {
    GetValueInUnit(v, 1, 4);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unknown aUnit(%d).\n");
  }
}

TEST(PaperUnits, DataTypeSizes) {
  const struct {
    const char* type;
    ULONGLONG size;
  } cases[] = {{"BYTE(16)", 16}, {"WORD(3)", 6},     {"DWORD", 4},     {"XYZ", 0},     {"BOOL", 1},
               {"STRING(10)", 20}, {"BYTES", 1},     {"LONG(2)", 8},   {"FLOAT", 4},   {"DOUBLE(3)", 24},
               {"CHAR(7)", 7},    {"SHORT", 2},      {"STR(", 2},      {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(GetDataTypeSize(c.type), c.size) << c.type;
}

TEST(PaperUnits, PrintAreaModeOfPerfectBinding) {
  const struct {
    std::pair<DWORD, DWORD> body, finished;
    const char* mode;
  } cases[] = {
      {{2100, 2970}, {2100, 2970}, "OFF"},      {{2100, 2970}, {2000, 2970}, "FACE"},
      {{2100, 2970}, {2000, 2900}, "FULLBLEED"}, {{2100, 2970}, {2100, 2900}, ""},
      {{2100, 2970}, {2200, 2970}, ""},          {{2100, 2970}, {2000, 3000}, ""},
  };
  for (const auto& c : cases) {
    std::string mode = "stale";
    EXPECT_EQ(GetPrintAreaMode(c.body, c.finished, &mode), *c.mode != '\0') << c.mode;
    EXPECT_EQ(mode, c.mode);
  }
}

TEST(PaperUnits, LetterPaperCountryCodes) {
  for (DWORD code : {1u, 2u, 50u, 54u, 56u, 59u, 500u, 592u, 594u, 599u}) EXPECT_TRUE(IsLetterPaperCode(code)) << code;
  for (DWORD code : {0u, 3u, 49u, 55u, 60u, 499u, 593u, 600u, 81u}) EXPECT_FALSE(IsLetterPaperCode(code)) << code;
}

class PaperLocaleTest : public velwin::testing::SysRootTest {
 protected:
  void Locale(const char* name) { ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", name)); }
};

TEST_F(PaperLocaleTest, RegionalDefaultsFollowTheUserLocale) {
  const struct {
    const char* locale;
    bool letter, bitmap;
  } cases[] = {{"en-US", true, false}, {"pt-BR", false, false}, {"de-DE", false, false},
               {"ru-RU", false, true}, {"el-GR", false, true},  {"bg-BG", false, true}};
  for (const auto& c : cases) {
    Locale(c.locale);
    EXPECT_EQ(IsLetterPaperCountry(), c.letter) << c.locale;
    EXPECT_EQ(IsTrueTypeAsBitmapCountry(), c.bitmap) << c.locale;
  }
}

TEST_F(PaperLocaleTest, TenthsUseTheDecimalTextOfTheStringLibrary) {
  CResourceHandler resources(velwin::WindowsPath(velwin::testing::BinDir()));
  EXPECT_EQ(FormatTenthsValue(&resources, u"velcorvusstr.dll", u",", 2970), u"297");
  EXPECT_EQ(FormatTenthsValue(&resources, u"velcorvusstr.dll", u",", 2105), u"210,5");
  // Without the text there is nothing to show a tenth with.
  EXPECT_EQ(FormatTenthsValue(&resources, u"NoSuchLibrary", u",", 2105), u"");
}

TEST_F(PaperLocaleTest, DecimalValuesByDivisor) {
  CResourceHandler resources(velwin::WindowsPath(velwin::testing::BinDir()));
  const struct {
    DWORD value, divisor;
    const char16_t* separator;
    const char16_t* text;
  } cases[] = {
      {2100, 10, u".", u"210.0"}, {2100, 10, u",", u"210,0"}, {827, 100, u".", u"8.27"}, {805, 100, u".", u"8.05"},
      {1100, 100, u",", u"11,00"}, {595, 0, u",", u"595"},     {0, 10, u".", u"0.0"},    {7, 100, u".", u"0.07"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDecimalValue(&resources, u"velcorvusstr.dll", c.separator, c.value, c.divisor), c.text)
        << c.value << "/" << c.divisor;
  // Divisor 0 needs no text; the others do.
  EXPECT_EQ(FormatDecimalValue(&resources, u"NoSuchLibrary", u".", 595, 0), u"595");
  EXPECT_EQ(FormatDecimalValue(&resources, u"NoSuchLibrary", u".", 2100, 10), u"");
}

TEST_F(PaperLocaleTest, PaperLabelsInTheUsersMeasurementSystem) {
  auto description = testing::DescribeSample();
  const struct {
    const char* locale;
    DWORD width, length;
    const char16_t* label;
  } cases[] = {
      {"de-DE", 210000, 297000, u"Mine (210 x 297 mm)"},
      {"de-DE", 100500, 150999, u"Mine (100 x 150 mm)"},  // whole millimetres
      {"en-US", 215900, 279400, u"Mine (8,5 x 11 in)"},
      {"en-US", 210000, 297000, u"Mine (8,3 x 11,7 in)"},
  };
  for (const auto& c : cases) {
    Locale(c.locale);
    std::u16string label;
    ASSERT_TRUE(FormatPaperDimensionsFor(&label, description.get(), u"Mine", u",", c.width, c.length));
    EXPECT_EQ(label, c.label) << c.locale << " " << c.width;
  }
}

}  // namespace
}  // namespace Qvpf
