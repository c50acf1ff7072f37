#include "pclxl/text/devicefonts/device_font_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "pclxl/text/devicefonts/font_name_table.h"

namespace {

// A proportional roman font of codes 0x41..0x43 with a width table.
XlDeviceFontRecord Roman() {
  XlDeviceFontRecord f;
  f.aspectY = 300;
  f.aspectX = 600;
  f.ascender = 800;
  f.descender = 200;
  f.lineGap = 90;
  f.weight = 700;
  f.charSet = 0;
  f.pitchAndFamily = 0x12;  // roman, proportional
  f.maximumWidth = 900;
  f.firstChar = 0x41;
  f.lastChar = 0x43;
  f.defaultChar = 1;
  f.breakChar = 0;
  f.name = "Times Bd";
  f.secondName = "TimesBd";
  f.widths = {600, 700, -16};
  f.fontId = 0x1A2B;
  return f;
}

const WCHAR* Name(const XlDeviceFontMetrics& m, PTRDIFF at) {
  return reinterpret_cast<const WCHAR*>(reinterpret_cast<const uint8_t*>(m.Ifi()) + at);
}

const FONTDIFF& Diff(const XlDeviceFontMetrics& m, PTRDIFF FONTSIM::*which) {
  const auto* base = reinterpret_cast<const uint8_t*>(m.Ifi()) + m.Ifi()->dpFontSim;
  const auto* sim = reinterpret_cast<const FONTSIM*>(base);
  return *reinterpret_cast<const FONTDIFF*>(base + sim->*which);
}

const FontNameConvEntry* Row(const char16_t* longName) {
  for (FontNameConvEntry* row = XlFontNameConvTable(); row->xfmName[0] != 0; ++row)
    if (std::u16string_view(row->xfmName) == longName) return row;
  return nullptr;
}

TEST(XlDeviceFontMetrics, DescribeAProportionalFont) {
  XlDeviceFontRecord f = Roman();
  f.metricBlock[8] = 6;                    // lowest size
  f.metricBlock[14] = 0xBC, f.metricBlock[15] = 0x02;  // cap height 700
  f.metricBlock[18] = 0xF4, f.metricBlock[19] = 0x01;  // strike-out reference 500
  f.metricBlock[22] = 12;                  // italic angle
  f.metricBlock[34] = 50;                  // underscore size
  f.metricBlock[46] = 40;
  f.underline = 1;
  f.strikeOut = 1;
  const std::vector<uint8_t> record = {1, 2, 3};
  const auto m = BuildDeviceFontMetrics(f, record, Row(u"Times Bd"));
  ASSERT_NE(m, nullptr);
  const IFIMETRICS& ifi = *m->Ifi();
  EXPECT_EQ(m->version, 0x10000u);
  EXPECT_EQ(m->fontId, 0x1A2B);
  EXPECT_EQ(m->record, record);
  EXPECT_EQ(std::u16string(Name(*m, ifi.dpwszFaceName)), u"Times Bd");
  EXPECT_EQ(std::u16string(Name(*m, ifi.dpwszFamilyName)), u"Times Roman");
  EXPECT_EQ(std::u16string(Name(*m, ifi.dpwszStyleName)), u"oman") << "seven characters into the family name";
  EXPECT_EQ(ifi.dpwszUniqueName, ifi.dpwszStyleName);
  EXPECT_EQ(ifi.jWinPitchAndFamily, 0x12);
  EXPECT_EQ(ifi.usWinWeight, 700);
  EXPECT_EQ(ifi.flInfo, 0x82010u);
  EXPECT_EQ(ifi.fsSelection, 0x12);
  EXPECT_EQ(ifi.fsType, 2);
  EXPECT_EQ(ifi.fwdUnitsPerEm, 1000);
  EXPECT_EQ(ifi.fwdWinAscender, 800);
  EXPECT_EQ(ifi.fwdWinDescender, 200);
  EXPECT_EQ(ifi.fwdMacDescender, -200);
  EXPECT_EQ(ifi.fwdTypoDescender, -200);
  EXPECT_EQ(ifi.fwdTypoLineGap, 90);
  EXPECT_EQ(ifi.fwdAveCharWidth, 433) << "the mean of 600, 700 and 0";
  EXPECT_EQ(ifi.fwdMaxCharInc, 900);
  EXPECT_EQ(ifi.fwdLowestPPEm, 6);
  EXPECT_EQ(ifi.fwdCapHeight, 700);
  EXPECT_EQ(ifi.lItalicAngle, 12);
  EXPECT_EQ(ifi.fwdUnderscoreSize, 50);
  EXPECT_EQ(ifi.fwdUnderscorePosition, -25);
  EXPECT_EQ(ifi.fwdStrikeoutSize, 40);
  EXPECT_EQ(ifi.fwdStrikeoutPosition, 250);
  EXPECT_EQ(ifi.chFirstChar, 0x41);
  EXPECT_EQ(ifi.chLastChar, 0x43);
  EXPECT_EQ(ifi.chDefaultChar, 0x42);
  EXPECT_EQ(ifi.chBreakChar, 0x41);
  EXPECT_EQ(ifi.wcDefaultChar, u'B');
  EXPECT_EQ(ifi.wcFirstChar, 0);
  EXPECT_EQ(ifi.wcLastChar, 0x2122) << "the trade mark sign of code page 1252 is its highest";
  EXPECT_EQ(ifi.ptlAspect.x, 600);
  EXPECT_EQ(ifi.ptlAspect.y, 300);
  EXPECT_EQ(ifi.ptlCaret.x, 1) << "an italic angle slants the caret";
  EXPECT_EQ(ifi.ptlCaret.y, 2);
  EXPECT_EQ(ifi.rclFontBox.top, 800);
  EXPECT_EQ(ifi.rclFontBox.right, 900);
  EXPECT_EQ(ifi.rclFontBox.bottom, -200);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ifi.achVendId), 4), "Unkn");
  EXPECT_EQ(ifi.panose.bFamilyType, 0);
  EXPECT_EQ(ifi.panose.bProportion, 0);
  EXPECT_EQ(ifi.panose.bWeight, 8);
  // Every code takes the default character's width; the font's own codes
  // theirs, a negative one 0.
  EXPECT_EQ(m->widths[0x20], 700);
  EXPECT_EQ(m->widths[0x41], 600);
  EXPECT_EQ(m->widths[0x43], 0);

  const FONTDIFF& bold = Diff(*m, &FONTSIM::dpBold);
  EXPECT_EQ(bold.usWinWeight, 1000);
  EXPECT_EQ(bold.bWeight, 9);
  EXPECT_EQ(bold.fwdAveCharWidth, 434);
  EXPECT_EQ(bold.fsSelection, 0x12 | FM_SEL_BOLD);
  const FONTDIFF& italic = Diff(*m, &FONTSIM::dpItalic);
  EXPECT_EQ(italic.fsSelection, 0x12 | FM_SEL_ITALIC);
  EXPECT_EQ(italic.ptlCaret.y, 3);
  EXPECT_EQ(italic.usWinWeight, 700);
  const FONTDIFF& both = Diff(*m, &FONTSIM::dpBoldItalic);
  EXPECT_EQ(both.fsSelection, 0x12 | FM_SEL_BOLD | FM_SEL_ITALIC);
  EXPECT_EQ(both.fwdMaxCharInc, 901);
  // Everything lies inside the record the engine is handed.
  EXPECT_LE(ifi.dpFontSim + sizeof(FONTSIM) + 3 * sizeof(FONTDIFF), ifi.cjThis);
  EXPECT_EQ(ifi.cjThis % 8, 0u);
}

TEST(XlDeviceFontMetrics, FieldsThatFollowTheRecordsKind) {
  struct Case {
    const char* name;
    int16_t weight;
    uint8_t charSet, pitchAndFamily;
    bool widthTable;
    int16_t strikeReference;
    USHORT usWinWeight;
    ULONG flInfo;
    uint16_t width;  // of code 0x20
    BYTE panoseFamily, panoseSerif, panoseProportion;
    FWORD strikePosition;
  };
  const Case cases[] = {
      {"weight 0", 0, 0, 0x12, true, 0, 400, 0x82010, 700, 0, 0, 0, 0},
      {"weight 1200", 1200, 0, 0x12, true, 0, 400, 0x82010, 700, 0, 0, 0, 0},
      {"fixed pitch", 400, 0, 0x30, false, 1000, 400, 0x82010 + 0x401000, 900, 0, 0, 3, 250},
      {"fixed pitch, double-byte set", 400, 128, 0x30, false, 0, 400, 0x82010 + 0x10400000, 450, 0, 0, 3, 0},
      {"swiss, fixed", 400, 0, 0x20, true, 0, 400, 0x82010 + 0x401000, 700, 0, 11, 9, 0},
      {"script", 400, 0, 0x42, true, 0, 400, 0x82010, 700, 3, 0, 0, 0},
      {"decorative", 400, 0, 0x52, true, 0, 400, 0x82010, 700, 4, 0, 0, 0},
      {"another family", 400, 0, 0x72, true, 0, 400, 0x82010, 700, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XlDeviceFontRecord f = Roman();
    f.weight = c.weight;
    f.charSet = c.charSet;
    f.pitchAndFamily = c.pitchAndFamily;
    if (!c.widthTable) f.widths.clear();
    f.metricBlock[18] = static_cast<uint8_t>(c.strikeReference);
    f.metricBlock[19] = static_cast<uint8_t>(c.strikeReference >> 8);
    const auto m = BuildDeviceFontMetrics(f, {}, nullptr);
    ASSERT_NE(m, nullptr);
    const IFIMETRICS& ifi = *m->Ifi();
    EXPECT_EQ(ifi.usWinWeight, c.usWinWeight);
    EXPECT_EQ(ifi.flInfo, c.flInfo);
    EXPECT_EQ(m->widths[0x20], c.width);
    EXPECT_EQ(ifi.jWinPitchAndFamily & 0x0F, (c.pitchAndFamily & 0x0F) == 0 ? 1 : 2);
    EXPECT_EQ(ifi.panose.bFamilyType, c.panoseFamily);
    EXPECT_EQ(ifi.panose.bSerifStyle, c.panoseSerif);
    EXPECT_EQ(ifi.panose.bProportion, c.panoseProportion);
    EXPECT_EQ(ifi.fwdStrikeoutPosition, c.strikePosition) << "a quarter above 880, else half";
    EXPECT_EQ(std::u16string(Name(*m, ifi.dpwszFaceName)), u"") << "no row of the name table";
    EXPECT_EQ(std::u16string(Name(*m, ifi.dpwszStyleName)), u"");
    if (c.charSet == 128) {
      EXPECT_EQ(ifi.chDefaultChar, 165);
      EXPECT_EQ(ifi.chBreakChar, 32);
      EXPECT_EQ(ifi.wcDefaultChar, 0xFF65);
      EXPECT_EQ(ifi.wcLastChar, 0xFFE5);
    }
  }
}

TEST(XlDeviceFontMetrics, KerningPairsInTheCodePageOfTheCharacterSet) {
  XlDeviceFontRecord f = Roman();
  f.kerning = {{0x41, 0x56, -70}, {0x80, 0x6F, -80}, {0, 0, 0}, {0x54, 0x6F, -5}};
  const auto m = BuildDeviceFontMetrics(f, {}, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Ifi()->cKerningPairs, 4u) << "the count of the record's table";
  ASSERT_EQ(m->kerningPairs.size(), 3u) << "a zero pair ends the list";
  EXPECT_EQ(m->kerningPairs[0].wcFirst, u'A');
  EXPECT_EQ(m->kerningPairs[0].wcSecond, u'V');
  EXPECT_EQ(m->kerningPairs[0].fwdKern, -70);
  EXPECT_EQ(m->kerningPairs[1].wcFirst, 0x20AC) << "byte 0x80 of code page 1252 is the euro sign";
  EXPECT_EQ(m->kerningPairs[2].wcFirst, 0);
  EXPECT_EQ(m->kerningPairs[2].wcSecond, 0);
  f.kerning.clear();
  EXPECT_TRUE(BuildDeviceFontMetrics(f, {}, nullptr)->kerningPairs.empty());
}

TEST(XlFontNameTable, RowsByLongName) {
  size_t rows = 0;
  for (const FontNameConvEntry* row = XlFontNameConvTable(); row->xfmName[0] != 0; ++row) ++rows;
  EXPECT_EQ(rows, 80u);
  const struct {
    const char16_t* longName;
    const char16_t* face;
    const char16_t* family;
  } cases[] = {
      {u"Albertus Extra Bold", u"Albertus XBd", u"Albertus XBd"},
      {u"Times Bd It", u"Times BdIt", u"Times Roman"},
      {u"Times New Roman Bd", u"Times New Bd", u"Times New"},
      {u"ZapfDingbats", u"ZapfDingbats", u"ZapfDingbats"},
  };
  for (const auto& c : cases) {
    const FontNameConvEntry* row = Row(c.longName);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::u16string_view(row->displayName), c.face);
    EXPECT_EQ(std::u16string_view(row->familyName), c.family);
  }
}

}  // namespace
