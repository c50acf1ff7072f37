#include "pclxl/text/runs/text_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "ddi/text/strobj.h"
#include "pclxl/download/font_download.h"
#include "module/devicedata/device_data_set.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/text/devicefonts/device_fonts.h"
#include "pclxl/text/runs/text_run_state.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using xl_drawing_testing::XlDrawingFixture;

LOGFONTW Logfont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, bool italic = false) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

// Text through the module's body on a page of the fixture, the sample
// model's resident fonts loaded, TrueType faces standing in for them.
class XlTextOut : public XlDrawingFixture {
 protected:
  void SetUp() override {
    XlDrawingFixture::SetUp();
    DeviceDataSet set;
    ASSERT_TRUE(OpenSampleDeviceData(VEL_SAMPLES, &set));
    const std::u16string noFaces(1, u'\0');
    dev()->deviceFonts = std::make_shared<XlDeviceFonts>(ReadDeviceFonts(&set, &noFaces));
    CloseDeviceDataFile(&set.companion);
    CloseDeviceDataFile(&set.main);
    // Substitute resident fonts for TrueType, by the table and then by score.
    fake_.SetValues({{17, 3}, {292, 0}, {1335, 0}, {21, 300}});
    dev()->xlJob.resolutionX = dev()->xlJob.resolutionY = 300;
  }

  // The page ends as the module ends it: downloaded fonts removed first.
  void EndPage() {
    EXPECT_EQ(RemoveAllDownloadedFonts(dev()), 0);
    Read();
  }

  std::unique_ptr<velwin::ddi::StringObject> Text(const char16_t* face, std::u16string_view text, POINTL origin,
                                                  LONG weight = FW_NORMAL, bool italic = false,
                                                  ULONG batch = velwin::ddi::kStringBatch) {
    velwin::ddi::TextRequest r;
    r.batch = batch;
    r.logfont = Logfont(face, -50, weight, italic);
    r.resolution = SIZE{300, 300};
    r.text = text;
    r.origin = origin;
    r.align = TA_BASELINE;
    return velwin::ddi::CreateTextObjects(r);
  }
};

// Each face in the resident face of its design, weight and slant, set by
// the resident face's own widths ('H' and 'i' at a 50-pixel em).
TEST_F(XlTextOut, TrueTypeFacesPrintInTheResidentFontThatStandsInForThem) {
  struct Case {
    const char16_t* face;
    LONG weight;
    bool italic;
    std::string pclName;
    int widthH, widthI;  // in 1/1000 em
  };
  const std::vector<Case> cases = {
      {u"DejaVu Sans Mono", FW_NORMAL, false, "Courier         ", 600, 600},
      {u"DejaVu Sans Mono", FW_BOLD, true, "Courier     BdIt", 600, 600},
      {u"DejaVu Sans", FW_NORMAL, false, "Helvetica       ", 722, 222},
      {u"DejaVu Sans", FW_BOLD, false, "Helvetica     Bd", 722, 278},
      {u"DejaVu Sans", FW_NORMAL, true, "Helvetica     Ob", 722, 222},
      {u"DejaVu Serif", FW_NORMAL, false, "Times        Rmn", 722, 278},
      {u"DejaVu Serif", FW_BOLD, false, "Times         Bd", 778, 278},
      {u"DejaVu Serif", FW_NORMAL, true, "Times         It", 722, 278},
      {u"DejaVu Serif", FW_BOLD, true, "Times       BdIt", 778, 278},
  };
  LONG y = 60;
  for (const auto& c : cases) {
    auto text = Text(c.face, u"Hi!", POINTL{60, y}, c.weight, c.italic);
    ASSERT_NE(text, nullptr);
    BRUSHOBJ brush{};
    brush.iSolidColor = 0x000000;
    ASSERT_TRUE(TextOutPrepared(dev(), text->strobj(), text->fontobj(), nullptr, nullptr, nullptr, &brush, nullptr,
                                nullptr, R2_COPYPEN));
    y += 60;
  }
  Read();
  const auto fonts = Find("SetFont");
  const auto texts = Find("Text");
  ASSERT_EQ(fonts.size(), cases.size());
  ASSERT_EQ(texts.size(), cases.size());
  EXPECT_TRUE(Find("BeginFontHeader").empty()) << "nothing is downloaded";
  for (const auto* bold : Find("SetCharBoldValue")) EXPECT_EQ((*bold->Get(pxl_testing::aCharBoldValue))[0], 0.0);
  for (const auto* shear : Find("SetCharShear")) EXPECT_EQ((*shear->Get(pxl_testing::aCharShear))[0], 0.0);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].pclName);
    EXPECT_EQ(fonts[i]->Get(pxl_testing::aFontName)->Text(), cases[i].pclName);
    EXPECT_EQ(fonts[i]->Get(pxl_testing::aSymbolSet)->IntAt(0), 590);
    // A 50-pixel em.
    EXPECT_NEAR((*fonts[i]->Get(pxl_testing::aCharSize))[0], 50.0, 0.5);
    EXPECT_EQ(texts[i]->Get(pxl_testing::aTextData)->numbers, (std::vector<double>{'H', 'i', '!'}));
    const auto* xs = texts[i]->Get(pxl_testing::aXSpacingData);
    ASSERT_NE(xs, nullptr);
    ASSERT_EQ(xs->numbers.size(), 3u);
    EXPECT_NEAR((*xs)[0], cases[i].widthH * 0.05, 0.6);
    EXPECT_NEAR((*xs)[1], cases[i].widthI * 0.05, 1.1);
    EXPECT_EQ(xs->numbers.back(), 0);
  }
  // The reader draws each line in a face like the resident one: ink lies
  // right of each line's start, above its baseline; the page elsewhere
  // stays white.
  ASSERT_EQ(Pixel(20, 20), 0xFFFFFFu);
  for (LONG line = 0; line < static_cast<LONG>(cases.size()); ++line) {
    bool ink = false;
    for (int x = 60; x < 160 && !ink; ++x)
      for (int yy = 60 * (line + 1) - 35; yy < 60 * (line + 1) && !ink; ++yy) ink = Pixel(x, yy) != 0xFFFFFFu;
    EXPECT_TRUE(ink) << "line " << line;
  }
  // The cursor goes to the first glyph of each run.
  const auto cursors = Find("SetCursor");
  ASSERT_EQ(cursors.size(), cases.size());
  EXPECT_EQ((*cursors[1]->Get(pxl_testing::aPoint))[1], 120);
}

// A string the engine hands over in several runs steps by the resident
// widths throughout: each run starts where the one before ended, not where
// the face's own widths put it.
TEST_F(XlTextOut, ResidentTextOfSeveralRunsStepsByItsOwnWidthsThroughout) {
  auto text = Text(u"DejaVu Sans", u"Hi there", POINTL{60, 100}, FW_NORMAL, false, 3);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->obj.pgp, nullptr) << "enumerated run by run";
  BRUSHOBJ brush{};
  ASSERT_TRUE(TextOutPrepared(dev(), text->strobj(), text->fontobj(), nullptr, nullptr, nullptr, &brush, nullptr,
                              nullptr, R2_COPYPEN));
  Read();
  const auto cursors = Find("SetCursor");
  ASSERT_EQ(cursors.size(), 3u);
  // Helvetica: H 722, i 222, space 278, t 278, h 556, e 556, r 333 at a
  // 50-pixel em.
  const double starts[3] = {60, 60 + (722 + 222 + 278) * 0.05, 60 + (722 + 222 + 278 + 278 + 556 + 556) * 0.05};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR((*cursors[i]->Get(pxl_testing::aPoint))[0], starts[i], 0.6) << i;
}

// A family without the face of a run's weight or slant leaves the run to
// a downloaded font; a substitution table naming the regular face finds
// the family's other faces.
TEST_F(XlTextOut, AFaceThePrinterLacksIsDownloaded) {
  XlDeviceFonts& fonts = *dev()->deviceFonts;
  const XlDeviceFonts all = fonts;
  for (size_t i = fonts.entries.size(); i-- > 0;) {
    if (fonts.entries[i].wideName != u"Helvetica Bd" && fonts.entries[i].wideName != u"Helvetica Bd Obl") continue;
    fonts.entries.erase(fonts.entries.begin() + static_cast<std::ptrdiff_t>(i));
    fonts.records.erase(fonts.records.begin() + static_cast<std::ptrdiff_t>(i));
  }
  struct Case {
    const char16_t* face;
    LONG weight;
    bool italic;
    int substitution;  // setting 292
    int mode;
    std::u16string deviceFont;
  } cases[] = {
      {u"DejaVu Sans", FW_BOLD, false, 0, kXlFontTrueType, u""},
      {u"DejaVu Sans", FW_BOLD, true, 0, kXlFontTrueType, u""},
      {u"DejaVu Sans", FW_NORMAL, true, 0, kXlFontDevice, u"Helvetica Obl"},
      {u"DejaVu Sans Mono", FW_BOLD, false, 0, kXlFontDevice, u"Courier Bd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face, c.face + std::char_traits<char16_t>::length(c.face)) + " " +
                 std::to_string(c.weight) + (c.italic ? " italic" : ""));
    fake_.SetValues({{292, c.substitution}});
    auto text = Text(c.face, u"abc", POINTL{60, 100}, c.weight, c.italic);
    ASSERT_NE(text, nullptr);
    int mode = -1, font = -1;
    ASSERT_EQ(ChooseFontMode(dev(), text->fontobj(), text->strobj(), &mode, &font), 0);
    EXPECT_EQ(mode, c.mode);
    if (c.mode == kXlFontDevice) {
      EXPECT_EQ(fonts.entries[static_cast<size_t>(font)].wideName, c.deviceFont);
    }
  }
  fonts = all;
  // "Times New Roman" is substituted by "Times Rm" by the table: its bold
  // face by "Times Bd".
  auto times = Text(u"DejaVu Serif", u"abc", POINTL{60, 100}, FW_BOLD);
  ASSERT_NE(times, nullptr);
  const IFIMETRICS* bold = FONTOBJ_pifi(times->fontobj());
  ASSERT_NE(bold, nullptr);
  XlFontSubstitution table;
  table.load = [] { return std::u16string(u"Times New Roman\0Times Rm\0\0", 26); };
  const XlTrueTypeFace face{u"Times New Roman", bold, 0};
  int index = -1;
  ASSERT_EQ(MatchFontBySubstitution(&table, face, fonts.entries, &index), kXlMatchFound);
  EXPECT_EQ(fonts.entries[static_cast<size_t>(index)].wideName, u"Times Bd");
}

TEST_F(XlTextOut, ACharacterTheResidentFontLacksIsNotPrintedWithIt) {
  auto text = Text(u"DejaVu Sans", u"Ωmega", POINTL{60, 100});
  ASSERT_NE(text, nullptr);
  int mode = -1, font = -1;
  ASSERT_EQ(ChooseFontMode(dev(), text->fontobj(), text->strobj(), &mode, &font), 0);
  ASSERT_EQ(mode, kXlFontDevice);
  const std::vector<uint16_t> lacking = {0x03A9, 'm'}, present = {'m', 'e'};
  EXPECT_FALSE(DeviceFontHasCodes(dev(), font, lacking));
  EXPECT_TRUE(DeviceFontHasCodes(dev(), font, present));
  // The run goes out as the downloaded TrueType face instead.
  BRUSHOBJ brush{};
  ASSERT_TRUE(TextOutPrepared(dev(), text->strobj(), text->fontobj(), nullptr, nullptr, nullptr, &brush, nullptr,
                              nullptr, R2_COPYPEN));
  EndPage();
  ASSERT_EQ(Find("SetFont").size(), 1u);
  const std::string name = Find("SetFont")[0]->Get(pxl_testing::aFontName)->Text();
  EXPECT_EQ(name.substr(name.size() - 3), ":OL") << name;
  EXPECT_EQ(Find("BeginFontHeader").size(), 1u);
  EXPECT_EQ(Find("Text")[0]->Get(pxl_testing::aTextData)->numbers.size(), 5u);
  EXPECT_EQ(Find("RemoveFont").size(), 1u);
}

// TrueType runs downloaded as outlines or as bitmaps: the font's name says
// which, a vertical face goes as bitmaps with the vertical writing mode, and
// the reader draws each.
TEST_F(XlTextOut, DownloadedRunsAreNamedByHowTheyGoOut) {
  struct Case {
    const char16_t* face;
    int bitmapText;
    std::string suffix;
    int writingMode;
  };
  const std::vector<Case> cases = {
      {u"DejaVu Sans", 0, ":OL", 0},
      {u"DejaVu Serif", 1, ":BM", 0},
      {u"@DejaVu Sans", 0, ":BM", 1},
  };
  fake_.SetValues({{17, 1}});
  LONG y = 100;
  for (const auto& c : cases) {
    fake_.SetValues({{1335, c.bitmapText}});
    auto text = Text(c.face, u"Text", POINTL{60, y});
    ASSERT_NE(text, nullptr);
    BRUSHOBJ brush{};
    ASSERT_TRUE(TextOutPrepared(dev(), text->strobj(), text->fontobj(), nullptr, nullptr, nullptr, &brush, nullptr,
                                nullptr, R2_COPYPEN));
    y += 100;
  }
  EndPage();
  const auto fonts = Find("SetFont");
  ASSERT_EQ(fonts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = fonts[i]->Get(pxl_testing::aFontName)->Text();
    EXPECT_NE(name.find(cases[i].suffix), std::string::npos) << name;
  }
  const auto modes = Find("SetCharAttributes");
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.back()->Get(pxl_testing::aWritingMode)->IntAt(0), 1);
  ASSERT_EQ(Pixel(20, 20), 0xFFFFFFu);
  bool ink = false;
  for (int x = 60; x < 160 && !ink; ++x)
    for (int yy = 70; yy < 100 && !ink; ++yy) ink = Pixel(x, yy) != 0xFFFFFFu;
  EXPECT_TRUE(ink) << "the downloaded outlines are drawn";
}

TEST_F(XlTextOut, WithoutSubstitutionTrueTypeIsDownloaded) {
  auto text = Text(u"DejaVu Sans", u"abc", POINTL{60, 100});
  ASSERT_NE(text, nullptr);
  struct Case {
    int ttOption, bitmapText, mode;
  };
  for (const Case c : {Case{1, 0, kXlFontTrueType}, Case{1, 1, kXlFontBitmap}, Case{3, 1, kXlFontDevice}}) {
    fake_.SetValues({{17, c.ttOption}, {1335, c.bitmapText}});
    int mode = -1, font = -1;
    ASSERT_EQ(ChooseFontMode(dev(), text->fontobj(), text->strobj(), &mode, &font), 0);
    EXPECT_EQ(mode, c.mode) << c.ttOption << " " << c.bitmapText;
  }
  // A substitution setting of another kind refuses the run.
  fake_.SetValues({{17, 3}, {292, 1}});
  int mode = -1, font = -1;
  EXPECT_EQ(ChooseFontMode(dev(), text->fontobj(), text->strobj(), &mode, &font), -1);
}

// What the engine is told of the sample's reported fonts: their metrics
// with the names of the module's table (none for a face it lacks), by the
// engine's font index; and the device context's default font.
TEST_F(XlTextOut, ReportedFontsCarryTheirMetrics) {
  const XlDeviceFonts& fonts = *dev()->deviceFonts;
  ASSERT_EQ(fonts.metrics.size(), fonts.reported.size());
  const struct {
    const char16_t* face;
    const char16_t* family;
    int32_t id;
  } expected[] = {{u"Courier", u"Courier", 3},
                  {u"Helvetica", u"Helvetica", 4},
                  {u"Times Roman", u"Times Roman", 5},
                  {u"", u"", 8}};
  ASSERT_EQ(fonts.reported.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const XlDeviceFontMetrics* m = ReportedFontMetrics(fonts, static_cast<ULONG>(i + 1));
    ASSERT_NE(m, nullptr);
    const auto* base = reinterpret_cast<const uint8_t*>(m->Ifi());
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(base + m->Ifi()->dpwszFaceName)), expected[i].face);
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(base + m->Ifi()->dpwszFamilyName)), expected[i].family);
    EXPECT_EQ(m->fontId, expected[i].id);
    EXPECT_EQ(m->parsed.fontId, expected[i].id);
    EXPECT_FALSE(m->record.empty());
  }
  EXPECT_EQ(ReportedFontMetrics(fonts, 0), nullptr);
  EXPECT_EQ(ReportedFontMetrics(fonts, static_cast<ULONG>(std::size(expected) + 1)), nullptr);
  // The Gothic face has no width table: every width is half its maximum.
  const XlDeviceFontMetrics& gothic = *ReportedFontMetrics(fonts, 4);
  EXPECT_EQ(gothic.widths[0x41] * 2, gothic.parsed.maximumWidth);
  EXPECT_EQ(gothic.Ifi()->chDefaultChar, 165);

  const struct {
    const char* name;
    const char* appFontType;
    int id;
    int result;
    const char16_t* face;
    BYTE charSet, pitchAndFamily;
  } defaults[] = {
      {"a device font", "Device", 5, 1, u"Times Rm", 0, 0x11},
      {"a device font of no such ID", "Device", 0x77, 0, u"", 0, 0},
      {"a TrueType face of the table", "TrueType", 2, 1, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 128, 49},
      {"a TrueType face not in it", "TrueType", 3, 0, u"", 0, 0},
  };
  for (const auto& c : defaults) {
    SCOPED_TRACE(c.name);
    fake_.SetOption("pfsst_NotAppFontType", c.appFontType);
    fake_.SetValues({{384, c.id}, {385, 120}});
    LOGFONTW lf{};
    ASSERT_EQ(FillDefaultDeviceFont(dev(), &lf), c.result);
    if (c.result == 0) continue;
    EXPECT_EQ(lf.lfHeight, -50) << "12 points at 300 dots per inch";
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfCharSet, c.charSet);
    EXPECT_EQ(lf.lfPitchAndFamily, c.pitchAndFamily);
    EXPECT_EQ(std::u16string(lf.lfFaceName), c.face);
  }
}

// The sample's resident fonts as the device context keeps them: the stream
// name and symbol set from the records' items, the ID from the font data,
// and a font whose family is installed as TrueType not reported to the
// engine, yet still selectable.
TEST(XlResidentFonts, LoadedFromTheSampleDeviceData) {
  velwin::testing::TempRoot root;
  const std::filesystem::path samples = VEL_SAMPLES;
  std::filesystem::create_directories(root.path() / "c" / "drv");
  for (const char* name : {"corvus.ddd", "corvus.cdd"})
    std::filesystem::copy_file(samples / "corvus" / name, root.path() / "c" / "drv" / name);
  DeviceDataSet set;
  ASSERT_EQ(OpenDeviceDataFiles(u"C:\\drv\\corvus.ddd", &set.main, &set.companion), 0);
  const std::u16string installed(u"Arial\0Helvetica\0\0", 17);
  const XlDeviceFonts fonts = ReadDeviceFonts(&set, &installed);
  const XlDeviceFonts unlisted = ReadDeviceFonts(&set, nullptr);
  CloseDeviceDataFile(&set.companion);
  CloseDeviceDataFile(&set.main);
  struct Expected {
    std::u16string name;
    std::string pclName;
    int32_t id;
    uint8_t charSet;
    bool reported;
  };
  // Each family's faces after its regular one, reported with it once.
  const std::vector<Expected> expected = {
      {u"Courier", "Courier         ", 3, 0, true},
      {u"Courier Bd", "Courier       Bd", 0x103, 0, false},
      {u"Courier It", "Courier       It", 0x203, 0, false},
      {u"Courier Bd It", "Courier     BdIt", 0x303, 0, false},
      {u"Helvetica", "Helvetica       ", 4, 0, false},
      {u"Helvetica Bd", "Helvetica     Bd", 0x104, 0, false},
      {u"Helvetica Obl", "Helvetica     Ob", 0x204, 0, false},
      {u"Helvetica Bd Obl", "Helvetica   BdOb", 0x304, 0, false},
      {u"Times Rm", "Times        Rmn", 5, 0, true},
      {u"Times Bd", "Times         Bd", 0x105, 0, false},
      {u"Times It", "Times         It", 0x205, 0, false},
      {u"Times Bd It", "Times       BdIt", 0x305, 0, false},
      {u"Corvus Gothic", "CorvusGothic    ", 8, 128, true},
  };
  ASSERT_EQ(fonts.entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const DeviceFontEntry& e = fonts.entries[i];
    EXPECT_EQ(e.wideName, expected[i].name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.pclName.data())), expected[i].pclName);
    EXPECT_EQ(e.symbolSet, 590);
    EXPECT_EQ(e.fontId, expected[i].id);
    EXPECT_EQ(e.charSet, expected[i].charSet);
    const bool reported =
        std::find(fonts.reported.begin(), fonts.reported.end(), i) != fonts.reported.end();
    EXPECT_EQ(reported, expected[i].reported) << i;
    EXPECT_EQ(FindDeviceFontById(fonts, expected[i].id), static_cast<int>(i));
  }
  EXPECT_EQ(FindDeviceFontById(fonts, 0x77), -1);
  EXPECT_TRUE(unlisted.reported.empty()) << "without the installed families no font is reported";
  EXPECT_EQ(unlisted.entries.size(), expected.size());
}

// Symbol fonts: the private-use codes U+F000-U+F0FF wrap round to their
// byte codes.
TEST(XlTextCodes, CharacterSetAdjustments) {
  struct Case {
    uint8_t charSet;
    uint16_t in, out;
  };
  for (const Case c : {Case{128, 0x00A5, 0x005C}, Case{128, 0x00A0, 0x0020}, Case{0, 0x00A5, 0x00A5},
                       Case{2, 0xF041, 0x0041},
                       Case{255, 0xF0FF, 0x00FF}, Case{0, 0xF041, 0xF041}}) {
    std::vector<uint16_t> codes = {c.in};
    AdjustDeviceFontCodes(c.charSet, codes);
    EXPECT_EQ(codes[0], c.out) << int(c.charSet) << " " << c.in;
  }
  EXPECT_EQ(TextMixRop(R2_COPYPEN), 0xF0);
  EXPECT_EQ(TextMixRop(R2_WHITE), 0xFF);
  EXPECT_EQ(TextMixRop(R2_BLACK), 0x00);
}

}  // namespace

namespace {

// The glyph set and advance widths the engine asks of a reported font:
// characters of the record's range in its code page, handles the codes,
// widths from the record through the font's transform.
TEST_F(XlTextOut, ReportedFontsAnswerTheirGlyphSetsAndWidths) {
  const XlDeviceFonts& fonts = *dev()->deviceFonts;
  const auto glyphsOf = [](const XlDeviceFontMetrics& m) {
    const FD_GLYPHSET* set = m.GlyphSet();
    const auto* runs = reinterpret_cast<const WCRUN*>(reinterpret_cast<const BYTE*>(set) + offsetof(FD_GLYPHSET, awcrun));
    std::vector<std::pair<WCHAR, HGLYPH>> glyphs;
    for (ULONG r = 0; r < set->cRuns; ++r) {
      if (r > 0) {
        EXPECT_GT(runs[r].wcLow, runs[r - 1].wcLow + runs[r - 1].cGlyphs - 1) << "runs rise";
      }
      for (USHORT i = 0; i < runs[r].cGlyphs; ++i) glyphs.emplace_back(WCHAR(runs[r].wcLow + i), runs[r].phg[i]);
    }
    EXPECT_EQ(glyphs.size(), set->cGlyphsSupported);
    EXPECT_EQ(set->flAccel, GS_8BIT_HANDLES);
    return glyphs;
  };
  // Helvetica: 32..126, one run, each handle its code.
  const auto helvetica = glyphsOf(*ReportedFontMetrics(fonts, 2));
  ASSERT_EQ(helvetica.size(), 95u);
  EXPECT_EQ(helvetica.front(), (std::pair<WCHAR, HGLYPH>{u' ', 32}));
  EXPECT_EQ(helvetica.back(), (std::pair<WCHAR, HGLYPH>{u'~', 126}));
  // Courier runs to 255 in code page 1252: the euro sign is code 0x80.
  const auto courier = glyphsOf(*ReportedFontMetrics(fonts, 1));
  EXPECT_NE(std::find(courier.begin(), courier.end(), std::pair<WCHAR, HGLYPH>{u'\u20AC', 0x80}), courier.end());
  // The Gothic face in code page 932: half-width katakana, never a lead byte.
  const auto gothic = glyphsOf(*ReportedFontMetrics(fonts, 4));
  EXPECT_NE(std::find(gothic.begin(), gothic.end(), std::pair<WCHAR, HGLYPH>{u'\uFF71', 0xB1}), gothic.end());
  for (const auto& [c, hg] : gothic) EXPECT_FALSE(hg >= 0x81 && hg <= 0x9F) << "lead byte " << hg;

  // Widths at a 50-pixel em, in 12.4 fixed point.
  velwin::ddi::XformObject xform(0.05, 0, 0, 0.05, 0, 0);
  const XlDeviceFontMetrics& h = *ReportedFontMetrics(fonts, 2);
  const HGLYPH handles[] = {'H', 'i', ' '};
  USHORT widths[3] = {};
  ASSERT_TRUE(ResidentAdvanceWidths(h, &xform.obj, handles, widths));
  // 722, 222 and 278 units: 577.6, 177.6 and 222.4 sixteenths.
  EXPECT_EQ(widths[0], 578);
  EXPECT_EQ(widths[1], 178);
  EXPECT_EQ(widths[2], 222);
  // A turned transform keeps the length; a handle beyond the codes or a
  // width beyond 12.4 is refused.
  velwin::ddi::XformObject turned(0, -0.05, 0.05, 0, 0, 0);
  ASSERT_TRUE(ResidentAdvanceWidths(h, &turned.obj, std::span(handles, 1), widths));
  EXPECT_EQ(widths[0], 578);
  const HGLYPH beyond[] = {256};
  EXPECT_FALSE(ResidentAdvanceWidths(h, &xform.obj, beyond, widths));
  velwin::ddi::XformObject huge(10, 0, 0, 10, 0, 0);
  EXPECT_FALSE(ResidentAdvanceWidths(h, &huge.obj, handles, widths));
  EXPECT_FALSE(ResidentAdvanceWidths(h, nullptr, handles, widths));
}

}  // namespace
