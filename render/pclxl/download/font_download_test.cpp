// Fonts downloaded into a page, read back by the independent reader in
// strict mode: TrueType fonts rebuilt from the stream and compared glyph by
// glyph with their source by fontTools; bitmap fonts compared with the
// engine's glyph bitmaps; the code tables, re-creation and removal.
#include "pclxl/download/font_download.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <numeric>

#include "ddi/text/fontobj.h"
#include "pclxl/download/truetype_test_fonts.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/geometry/path_operators.h"
#include "velwin/testing/tool_run.h"

namespace {

using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using xl_drawing_testing::Bytes;

constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Set to "True", this makes the capability check answer yes, so headers omit the metrics and
// glyphs go out as class 1.
constexpr char kWithoutMetrics[] = "*CapSupport_FONTHDR_WO_METRICS:";

// Font files and PCL XL downloads store numbers high byte first: 0x02 0x4E reads as 590.
uint16_t Big16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
uint32_t Big32(std::span<const uint8_t> b, size_t at) { return uint32_t(Big16(b, at)) << 16 | Big16(b, at + 2); }

// Gives each test a device context from the drawing fixture and the parsed tables of a real face.
// Tests write through the download functions, remove the fonts, and then compare what Read finds
// in the stream.
class FontDownload : public xl_drawing_testing::XlDrawingFixture {
 protected:
  void SetUp() override {
    XlDrawingFixture::SetUp();
    std::ifstream in(kDejaVuSans, std::ios::binary);
    file_.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(ParseTrueTypeFile(std::span<const BYTE>(file_.data(), file_.size()), nullptr, &dejavu_), 0);
  }
  // The fonts go first, while the device context that holds their list still exists.
  void TearDown() override {
    RemoveAllDownloadedFonts(dev());
    XlDrawingFixture::TearDown();
  }

  // A fresh device context and page for the next case of a table.
  void Restart(bool first) {
    // The framework has already run SetUp for the first case.
    if (first) return;
    TearDown();
    SetUp();
  }

  // The face's glyphs of the characters, through FreeType.
  static std::vector<uint16_t> GlyphsOf(const std::u32string& text) {
    // FreeType picks the glyph identifiers, so the expected values do not come from the code under
    // test.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, kDejaVuSans, 0, &face), 0);
    std::vector<uint16_t> ids;
    for (char32_t c : text) ids.push_back(uint16_t(FT_Get_Char_Index(face, c)));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ids;
  }

  // One TrueType run: header, then glyphs; the codes it answers.
  std::vector<uint16_t> Run(const char* name, std::vector<uint16_t> glyphs, const TrueTypeTableList* tables = nullptr) {
    // Without tables of its own the run uses DejaVu Sans.
    const TrueTypeTableList* t = tables ? tables : &dejavu_;
    // The header must come first, because DownloadGlyphs refuses a font that is not in the list.
    EXPECT_EQ(EnsureFontHeader(dev(), nullptr, nullptr, ULONG(glyphs.size()), kDownloadTrueType, name, 590, t), 0);
    // The parameter is the function's own copy; it is overwritten with codes and returned, and the
    // caller's glyphs stay as they were.
    EXPECT_EQ(DownloadGlyphs(dev(), nullptr, nullptr, ULONG(glyphs.size()), nullptr, kDownloadTrueType,
                             glyphs.data(), name, t),
              0);
    return glyphs;
  }

  // The data of every ReadFontHeader / ReadChar operation, in order.
  std::vector<Bytes> DataOf(const std::string& op) const {
    std::vector<Bytes> out;
    for (const auto* o : Find(op)) out.emplace_back(o->data.begin(), o->data.end());
    return out;
  }

  // fontTools compares the rebuilt font's glyphs (and metrics) with the source.
  void CompareWithSource(const pxl_testing::DownloadedFontRecord& font) {
    // An empty font means the reader could not rebuild it, and its reason is printed.
    ASSERT_FALSE(font.sfnt.empty()) << font.rebuild_error;
    const std::filesystem::path rebuilt = root() / "rebuilt.ttf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script opens it.
    std::ofstream(rebuilt, std::ios::binary).write(reinterpret_cast<const char*>(font.sfnt.data()),
                                                   std::streamsize(font.sfnt.size()));
    std::string ids;
    // Only the glyphs that were downloaded are compared, components included.
    for (uint16_t id : font.glyph_ids) ids += " " + std::to_string(id);
    const auto run = RunTool("/usr/bin/python3 " VEL_DOWNLOAD_DIR "/compare_outlines.py " + ShellQuoted(rebuilt) +
                             " " + kDejaVuSans + " --metrics" + ids);
    EXPECT_EQ(run.exit_code, 0) << run.out;
  }

  Bytes file_;
  TrueTypeTableList dejavu_;
};

TEST_F(FontDownload, TrueTypeGlyphsRoundTripThroughTheStreamInBothClasses) {
  struct Case {
    const char* name;
    bool withoutMetrics;
    std::vector<std::string> tables;
    uint8_t charClass;
  };
  // The two rows differ by "hhea" and "hmtx": class 0 needs them in the header, class 1 has the
  // metrics in its glyphs.
  const Case cases[] = {
      {"class 0", false, {"cvt ", "fpgm", "gdir", "head", "hhea", "hmtx", "maxp", "prep"}, 0},
      {"class 1", true, {"cvt ", "fpgm", "gdir", "head", "maxp", "prep"}, 1},
  };
  // Accented letters are composites in this face; the ligature and the
  // angstrom nest one more level.
  const std::vector<uint16_t> text = GlyphsOf(U"Héllo wörld Åﬁ ǺHello");
  for (const Case& c : cases) {
    // The address comparison is true for the first row only.
    Restart(&c == cases);
    // Set before the first run, because the font reads the capability once, when its header is
    // built.
    fake_.SetAttribute(kWithoutMetrics, c.withoutMetrics ? "True" : "False");
    const std::vector<uint16_t> first = Run("DejaVu:OL", text);
    const std::vector<uint16_t> again = Run("DejaVu:OL", text);
    EXPECT_EQ(first, again) << c.name << ": the second run reuses the codes";
    // Codes in order of first use from 0.
    std::vector<uint16_t> expected;
    std::map<uint16_t, uint16_t> seen;
    // The map keeps the first number given to a glyph. "Héllo" therefore expects 0, 1, 2, 2, 3,
    // the second l repeating the code of the first.
    for (uint16_t g : text) expected.push_back(seen.emplace(g, uint16_t(seen.size())).first->second);
    EXPECT_EQ(first, expected) << c.name;
    ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
    const auto& result = Read();
    ASSERT_TRUE(result.ok());

    // The header's directory lists the set in order; "gdir" is an empty entry.
    const std::vector<Bytes> header = DataOf("ReadFontHeader");
    // Two runs in the same font, yet one header.
    ASSERT_EQ(header.size(), 1u) << c.name;
    const Bytes& h = header[0];
    // Bytes 2 and 3 carry the symbol set given to EnsureFontHeader.
    EXPECT_EQ(Big16(h, 2), 590) << c.name;
    EXPECT_EQ(h[4], 1) << c.name;
    // The character count is the capacity of the code table, not the number of glyphs in the run.
    EXPECT_EQ(Big16(h, 6), kFixedCodeTable) << c.name;
    ASSERT_EQ(std::string(h.begin() + 8, h.begin() + 10), "GT");
    // Eight bytes of header, two of segment name and four of segment size come before the table
    // data.
    const size_t table = 14;
    // In a TrueType directory the table count follows the four-byte version.
    ASSERT_EQ(Big16(h, table + 4), c.tables.size()) << c.name;
    for (size_t i = 0; i < c.tables.size(); ++i) {
      // The directory starts with 12 bytes and has 16 for each entry: tag, checksum, offset and
      // length.
      const size_t e = table + 12 + 16 * i;
      EXPECT_EQ(std::string(h.begin() + ptrdiff_t(e), h.begin() + ptrdiff_t(e) + 4), c.tables[i]) << c.name;
      if (c.tables[i] == "gdir") {
        // The OR is zero only when both the offset and the length are zero.
        EXPECT_EQ(Big32(h, e + 8) | Big32(h, e + 12), 0u) << c.name;
      }
    }
    // Byte 1 of a character is its class, and components must have the same class as the glyphs
    // that use them.
    for (const Bytes& ch : DataOf("ReadChar")) EXPECT_EQ(ch[1], c.charClass) << c.name;

    ASSERT_EQ(result.fonts.size(), 1u) << c.name;
    const auto& font = result.fonts[0];
    EXPECT_EQ(font.name, "DejaVu:OL");
    // Checked against the reader's own map, so the codes handed back must match the ones in the
    // stream.
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(font.code_glyphs.at(first[i]), text[i]) << c.name << " " << i;
    EXPECT_GT(font.glyph_ids.size(), seen.size()) << c.name << ": the composites' components went out too";
    CompareWithSource(font);
  }
}

// The first run leaves 1020 codes in use. The second brings ten glyphs, and 1020 + 10 passes the
// 1024 limit, so the font is removed and sent again with codes from 0.
TEST_F(FontDownload, AFullCodeTableMakesTheFontAgain) {
  std::vector<uint16_t> glyphs(1020);
  std::iota(glyphs.begin(), glyphs.end(), uint16_t(1));
  const std::vector<uint16_t> codes = Run("F", glyphs);
  EXPECT_EQ(codes.back(), 1019);
  EXPECT_EQ(Run("F", {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009}),
            (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Removing the old font must also reset the cached font state, or later text could assume a font
  // that is gone.
  EXPECT_EQ(dev()->gs.fontNotSet, 1);
  EXPECT_EQ(std::string(dev()->gs.fontName.data(), dev()->gs.fontNameLength), "No Font");
  // The list now holds the second font, which knows nothing of the first 1020 glyphs.
  EXPECT_EQ(DownloadedFontList(dev())->characterCount, 10);
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  Read();
  EXPECT_EQ(Find("BeginFontHeader").size(), 2u);
  // The reader keeps a record of the removed font too, so both can be examined.
  ASSERT_EQ(result_.fonts.size(), 2u);
  EXPECT_EQ(result_.fonts[0].code_glyphs.size(), 1020u) << "the first font was removed whole";
  EXPECT_EQ(result_.fonts[1].code_glyphs.at(9), 2009);
}

// A run of 3000 is too long for the fixed table, so the font gets a slot for each glyph of the
// face and CannotTake lets later runs in.
TEST_F(FontDownload, ALongRunUsesATableOfEveryGlyphAndIsNeverMadeAgain) {
  std::vector<uint16_t> glyphs(3000);
  std::iota(glyphs.begin(), glyphs.end(), uint16_t(1));
  Run("L", glyphs);
  // These 3000 glyphs are all new, so their codes continue from 3000 to 5999.
  std::iota(glyphs.begin(), glyphs.end(), uint16_t(3001));
  const std::vector<uint16_t> codes = Run("L", glyphs);
  EXPECT_EQ(codes.front(), 3000);
  EXPECT_EQ(codes.back(), 5999);
  const DownloadedFont* font = DownloadedFontList(dev());
  EXPECT_EQ(font->large, 1);
  // The capacity follows the face and not the length of the run.
  EXPECT_EQ(font->capacity, dejavu_.numGlyphs);
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  Read();
  // One header for both runs shows that the font was not made again.
  ASSERT_EQ(Find("BeginFontHeader").size(), 1u);
  EXPECT_EQ(Big16(DataOf("ReadFontHeader")[0], 6), dejavu_.numGlyphs);
  ASSERT_EQ(result_.fonts.size(), 1u);
  CompareWithSource(result_.fonts[0]);
}

TEST_F(FontDownload, ALongHeaderGoesOutInBlocksOfTheLargestLength) {
  ttf_testing::TestFont big = ttf_testing::FourGlyphFont();
  big.tables["fpgm"].assign(69692, 0xB0);  // a header of 70,000 bytes in all
  const Bytes file = big.Build();
  TrueTypeTableList tables;
  ASSERT_EQ(ParseTrueTypeFile(std::span<const BYTE>(file.data(), file.size()), nullptr, &tables), 0);
  Run("Big", {1, 3}, &tables);
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  Read();
  std::vector<size_t> blocks;
  for (const Bytes& b : DataOf("ReadFontHeader")) blocks.push_back(b.size());
  // The first block has the largest length a 16-bit field holds, and 70,000 - 65,535 leaves 4,465.
  EXPECT_EQ(blocks, (std::vector<size_t>{65535, 4465}));
  // Glyph 3 nests 2, which uses 1 twice: 1 goes out for the run and once
  // more as a component of 3's tree, never twice within it.
  std::vector<uint16_t> sent;  // class 0: the glyph identifier at bytes 4-5
  for (const Bytes& d : DataOf("ReadChar")) sent.push_back(Big16(d, 4));
  EXPECT_EQ(sent, (std::vector<uint16_t>{1, 3, 2, 1}));
  const auto readChars = Find("ReadChar");
  std::vector<int> codes;
  for (const auto* op : readChars) codes.push_back(op->Get(pxl_testing::aCharCode)->IntAt());
  // Glyphs 1 and 3 were asked for and take codes 0 and 1. The 2 and 1 sent below glyph 3 are
  // components and take none.
  EXPECT_EQ(codes, (std::vector<int>{0, 1, 0xFFFF, 0xFFFF}));
}

// Glyphs that cannot go out whole are refused before a byte of them is
// written, and the run can go out as bitmaps instead.
TEST_F(FontDownload, GlyphsThatCannotBeSentAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    bool withoutMetrics;
    // Changes the four-glyph font before it is built.
    std::function<void(ttf_testing::TestFont&)> make;
    uint16_t glyph;
    bool sendable;
  };
  // Glyph 1 replaced by one of `extra` instruction bytes.
  auto sized = [](size_t extra) {
    // Captured by value, since the returned function is called after sized has returned.
    return [extra](ttf_testing::TestFont& f) {
      ttf_testing::Bytes glyf, loca;
      for (const auto& g : {ttf_testing::Bytes{}, ttf_testing::SimpleGlyph(3, extra)}) {
        // The offset is noted before the glyph is appended, so it marks where the glyph starts.
        ttf_testing::Put(loca, glyf.size(), 4);
        glyf.insert(glyf.end(), g.begin(), g.end());
      }
      // Four glyphs need five offsets. The first of these three ends glyph 1, and the repeats make
      // glyphs 2 and 3 empty.
      for (int i = 0; i < 3; ++i) ttf_testing::Put(loca, glyf.size(), 4);
      f.tables["glyf"] = glyf;
      f.tables["loca"] = loca;
    };
  };
  // Glyphs 2 and 3 replaced by composites of the given components.
  auto composites = [](std::vector<uint16_t> two, std::vector<uint16_t> three) {
    return [two, three](ttf_testing::TestFont& f) {
      ttf_testing::Bytes glyf, loca;
      for (const auto& g : {ttf_testing::Bytes{}, ttf_testing::SimpleGlyph(3), ttf_testing::CompositeGlyph(two),
                            ttf_testing::CompositeGlyph(three)}) {
        ttf_testing::Put(loca, glyf.size(), 4);
        glyf.insert(glyf.end(), g.begin(), g.end());
        // Pads the glyph to an even length, so the next one starts on a two-byte boundary.
        glyf.resize((glyf.size() + 1) / 2 * 2, 0);
      }
      // The closing offset, which gives glyph 3 its end.
      ttf_testing::Put(loca, glyf.size(), 4);
      f.tables["glyf"] = glyf;
      f.tables["loca"] = loca;
    };
  };
  // A chain of composites deeper than the cap: glyph n uses n - 1.
  auto chain = [](ttf_testing::TestFont& f) {
    ttf_testing::Bytes glyf, loca;
    // Glyph 0 is simple, and each of the other eleven has the one before it as its single
    // component.
    for (uint16_t g = 0; g < 12; ++g) {
      ttf_testing::Put(loca, glyf.size(), 4);
      const auto bytes = g == 0 ? ttf_testing::SimpleGlyph(3) : ttf_testing::CompositeGlyph({uint16_t(g - 1)});
      glyf.insert(glyf.end(), bytes.begin(), bytes.end());
      glyf.resize((glyf.size() + 1) / 2 * 2, 0);
    }
    ttf_testing::Put(loca, glyf.size(), 4);
    f.tables["glyf"] = glyf;
    f.tables["loca"] = loca;
    // Raises the glyph count in "maxp" to 12; otherwise glyphs 4 to 11 would lie beyond the font.
    ttf_testing::Set(f.tables["maxp"], 4, 12, 2);
  };
  // Class 0 allows 65531 glyph bytes (6 + 65531 - 2 = 65535) and class 1 allows 65527 (10 + 65527
  // - 2 = 65535); one more byte does not fit. In the chain, glyph 8 reaches glyph 0 at depth 8,
  // which is still allowed, while glyph 11 would go down to depth 11.
  const Case cases[] = {
      {"class 0 at the largest size", false, sized(65531 - 23), 1, true},
      {"class 0 one byte over", false, sized(65532 - 23), 1, false},
      {"class 1 at the largest size", true, sized(65527 - 23), 1, true},
      {"class 1 one byte over", true, sized(65528 - 23), 1, false},
      {"a glyph beyond the font", false, [](ttf_testing::TestFont&) {}, 4, false},
      {"a composite naming itself", false, composites({1, 2}, {2}), 2, false},
      {"composites naming each other", false, composites({3}, {2}), 3, false},
      {"a composite naming a missing glyph", false, composites({1}, {9}), 3, false},
      {"composites nested too deep", false, chain, 11, false},
      {"composites nested to the cap", false, chain, 8, true},
  };
  for (const Case& c : cases) {
    Restart(&c == cases);
    fake_.SetAttribute(kWithoutMetrics, c.withoutMetrics ? "True" : "False");
    ttf_testing::TestFont font = ttf_testing::FourGlyphFont();
    c.make(font);
    const Bytes file = font.Build();
    TrueTypeTableList tables;
    // The damaged fonts must still parse, so that the refusal comes from reading the glyph and not
    // from loading the file.
    ASSERT_EQ(ParseTrueTypeFile(std::span<const BYTE>(file.data(), file.size()), nullptr, &tables), 0) << c.name;
    uint16_t code = c.glyph;
    // Asked before the download, which replaces the identifier in code when it succeeds.
    EXPECT_EQ(CanDownloadTrueTypeRun(dev(), &tables, 1, &code), c.sendable ? 1 : 0) << c.name;
    // The header is sent even for a glyph that will be refused, since building it does not look at
    // the run's glyphs.
    ASSERT_EQ(EnsureFontHeader(dev(), nullptr, nullptr, 1, kDownloadTrueType, "D", 590, &tables), 0) << c.name;
    EXPECT_EQ(DownloadGlyphs(dev(), nullptr, nullptr, 1, nullptr, kDownloadTrueType, &code, "D", &tables),
              c.sendable ? 0 : -1)
        << c.name;
    EXPECT_EQ(DownloadedFontList(dev())->characterCount, c.sendable ? 1 : 0) << c.name << ": no code for a refused glyph";
    ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
    Read();
    // No character data at all may appear for a refused glyph, not even components that were
    // readable.
    EXPECT_EQ(Find("ReadChar").empty(), !c.sendable) << c.name;
  }
}

TEST_F(FontDownload, BitmapGlyphsAreTheEnginesBitmaps) {
  velwin::ddi::FontRequest request;
  request.resolution = SIZE{300, 300};
  request.logfont.lfHeight = -40;
  // The size of the literal includes its terminator, so the face name ends properly.
  std::memcpy(request.logfont.lfFaceName, u"DejaVu Sans", sizeof u"DejaVu Sans");
  const auto realized = velwin::ddi::RealizeFont(request);
  ASSERT_NE(realized, nullptr);
  FONTOBJ* fo = &realized->obj;
  dev()->xlJob.resolutionX = 300;
  // Different from the horizontal resolution, so swapping the two in the header would show.
  dev()->xlJob.resolutionY = 600;
  const std::vector<uint16_t> ids = GlyphsOf(U"Ag.g");
  std::vector<GLYPHPOS> positions(ids.size());
  // The engine finds the bitmap by this handle, while the codes array holds the same identifier
  // for the code table.
  for (size_t i = 0; i < ids.size(); ++i) positions[i].hg = ids[i];
  std::vector<uint16_t> codes = ids;
  const char name[] = "DejaVu Sans:42200000:0000:3F800000:BM";
  ASSERT_EQ(EnsureFontHeader(dev(), fo, nullptr, ULONG(ids.size()), kDownloadBitmap, name, 309, nullptr), 0);
  ASSERT_EQ(DownloadGlyphs(dev(), fo, nullptr, ULONG(ids.size()), positions.data(), kDownloadBitmap, codes.data(),
                           name, nullptr),
            0);
  // The second g repeats code 1, so four characters need three downloads.
  EXPECT_EQ(codes, (std::vector<uint16_t>{0, 1, 2, 1}));
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  Read();
  const Bytes header = DataOf("ReadFontHeader").at(0);
  // The header byte by byte: 0x0135 is symbol set 309, 254 the bitmap technology, 0x0400 the 1024
  // codes. The "BR" segment has four bytes, 0x012C for 300 and 0x0258 for 600, and 0xFFFF with a
  // zero size ends the list.
  EXPECT_EQ(header, (Bytes{0, 0, 0x01, 0x35, 254, 0, 0x04, 0x00, 'B', 'R', 0, 0, 0, 4, 0x01, 0x2C, 0x02, 0x58, 0xFF,
                           0xFF, 0, 0, 0, 0}));
  const std::vector<Bytes> chars = DataOf("ReadChar");
  ASSERT_EQ(chars.size(), 3u);
  for (size_t i = 0; i < chars.size(); ++i) {
    // Codes 0 to 2 went to the first three glyphs in order, so ids[i] is the source of character
    // i.
    HGLYPH hg = ids[i];
    GLYPHDATA* gd = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(fo, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)), 1u);
    const GLYPHBITS& gb = *gd->gdf.pgb;
    const Bytes& d = chars[i];
    EXPECT_EQ(int16_t(Big16(d, 2)), gb.ptlOrigin.x) << i;
    // The vertical origin changes sign on its way into the download.
    EXPECT_EQ(int16_t(Big16(d, 4)), -gb.ptlOrigin.y) << i;
    EXPECT_EQ(Big16(d, 6), gb.sizlBitmap.cx) << i;
    EXPECT_EQ(Big16(d, 8), gb.sizlBitmap.cy) << i;
    // Each row is rounded up to whole bytes before it is multiplied by the height.
    const size_t bytes = size_t((gb.sizlBitmap.cx + 7) / 8 * gb.sizlBitmap.cy);
    // The bitmap starts after ten bytes: format, class, two origins and two sides.
    EXPECT_EQ(Bytes(d.begin() + 10, d.end()), Bytes(gb.aj, gb.aj + bytes)) << i;
  }
  ASSERT_EQ(result_.fonts.size(), 1u);
  EXPECT_EQ(result_.fonts[0].technology, 254);
}

TEST_F(FontDownload, PageEndRemovesTheOldestFontFirstAndTheNextPageSendsHeadersAgain) {
  Run("A", {1});
  Run("B", {2});
  Run("C", {3});
  // A is found in the list, so it moves to the head and sends no second header.
  Run("A", {4});  // A becomes the most recent: C, B follow
  EXPECT_EQ(dev()->fonts.count, 3);
  std::vector<std::string> order;
  for (const DownloadedFont* f = DownloadedFontList(dev()); f; f = f->next) order.emplace_back(f->name.data());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "B"}));
  // Selects a font first, so that the reset checked below has something to undo.
  ASSERT_EQ(XlSetFont(dev(), 1, reinterpret_cast<const BYTE*>("A"), 12.0f, 590), 0);
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  EXPECT_EQ(DownloadedFontList(dev()), nullptr);
  EXPECT_EQ(dev()->fonts.count, 0);
  EXPECT_EQ(dev()->gs.fontNotSet, 1);
  EXPECT_EQ(std::string(dev()->gs.fontName.data(), dev()->gs.fontNameLength), "No Font");
  EXPECT_EQ(Run("A", {4}), std::vector<uint16_t>{0}) << "codes start again at 0";
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  Read();
  std::vector<std::string> removed;
  for (const auto* op : Find("RemoveFont")) removed.push_back(op->Get(pxl_testing::aFontName)->Text());
  // B was used least recently and goes first, then C, then A. The last A is the font downloaded
  // again afterwards.
  EXPECT_EQ(removed, (std::vector<std::string>{"B", "C", "A", "A"}));
  // Three for A, B and C, and one for A after the removal.
  EXPECT_EQ(Find("BeginFontHeader").size(), 4u);
}

// The destination lost in the middle of a run: the run fails, no glyph
// after the lost one takes a code, and nothing more goes out, neither the
// run's end nor the fonts' removal, even once the destination works again.
TEST_F(FontDownload, AFailedWriteEndsTheRunAndWritesNothingMore) {
  const std::vector<uint16_t> glyphs = GlyphsOf(U"abcdefghijklmnopqrstuvwxyz");
  ASSERT_EQ(EnsureFontHeader(dev(), nullptr, nullptr, ULONG(glyphs.size()), kDownloadTrueType, "F", 590, &dejavu_),
            0);
  OutputState* state = dev_->output.state.get();
  // Empties the buffer while the file still works, so the header is out of the way and the failure
  // falls among the glyphs.
  ASSERT_EQ(FlushOutputBuffer(state), 0);
  CloseHandle(state->dumpFile);
  // With no valid handle the next write of the buffer fails, but glyphs are still accepted until
  // the buffer fills.
  state->dumpFile = INVALID_HANDLE_VALUE;
  std::vector<uint16_t> codes = glyphs;
  const int32_t before = dev()->fonts.totalBytes;
  EXPECT_EQ(DownloadGlyphs(dev(), nullptr, nullptr, ULONG(codes.size()), nullptr, kDownloadTrueType, codes.data(),
                           "F", &dejavu_),
            -1);
  size_t coded = 0;  // the glyphs sent before the lost write
  while (coded < codes.size() && codes[coded] == coded) ++coded;
  // If all 26 letters had fitted in the buffer, no write would have been lost and the checks below
  // would prove nothing.
  ASSERT_LT(coded, codes.size()) << "the run passed the buffer";
  // From the lost glyph on, the entries must still be the original glyph identifiers.
  EXPECT_EQ(std::vector<uint16_t>(codes.begin() + long(coded), codes.end()),
            std::vector<uint16_t>(glyphs.begin() + long(coded), glyphs.end()))
      << "no code answered after the lost write";
  const DownloadedFont* font = DownloadedFontList(dev());
  ASSERT_NE(font, nullptr);
  // The code is assigned before the glyph is written, so the lost glyph keeps its slot in the
  // table although no code was answered for it.
  EXPECT_EQ(font->characterCount, coded + 1) << "only the lost glyph took a code beyond those sent";
  // The glyphs accepted before the failure are counted in the total.
  EXPECT_GT(dev()->fonts.totalBytes, before);

  // Opening the file again does not clear the stream's failed status, so the calls below must
  // still answer -1.
  ASSERT_EQ(OpenDumpFile(state, dump_.c_str()), 0);
  EXPECT_EQ(DownloadGlyphs(dev(), nullptr, nullptr, 1, nullptr, kDownloadTrueType, codes.data() + coded + 1, "F",
                           &dejavu_),
            -1);
  // The failure is reported, but the list is emptied all the same.
  EXPECT_EQ(RemoveAllDownloadedFonts(dev()), -1);
  EXPECT_EQ(state->bufferFill, 0u);
  ASSERT_EQ(CloseDumpFile(state), 0);
  // The file was opened anew and must stay empty through the closing, so no late bytes reached it.
  EXPECT_EQ(std::filesystem::file_size(velwin::HostPath(dump_)), 0u) << "nothing after the failed write";
}

TEST_F(FontDownload, TheFontFileComesFromTheFontObject) {
  velwin::ddi::FontRequest request;
  request.resolution = SIZE{600, 600};
  request.logfont.lfHeight = -50;
  std::memcpy(request.logfont.lfFaceName, u"DejaVu Sans", sizeof u"DejaVu Sans");
  const auto realized = velwin::ddi::RealizeFont(request);
  ASSERT_NE(realized, nullptr);
  TrueTypeTableList tables;
  // Reads the file through the engine's font object instead of from disk, and must arrive at the
  // same glyph count as the fixture.
  ASSERT_EQ(ReadTrueTypeTables(dev(), &realized->obj, u"DejaVu Sans", &tables), 0);
  EXPECT_EQ(tables.numGlyphs, dejavu_.numGlyphs);
  // A zeroed object was not realized by the engine, so there is no font file to be had from it.
  FONTOBJ stranger{};
  EXPECT_EQ(ReadTrueTypeTables(dev(), &stranger, u"DejaVu Sans", &tables), -1);
  EXPECT_EQ(ReadTrueTypeTables(dev(), nullptr, u"DejaVu Sans", &tables), -1);
  Read();
}

// The reader draws a downloaded TrueType character from the rebuilt font:
// "H" at 100 units an em, its baseline at the cursor.
TEST_F(FontDownload, TheReaderDrawsTextInADownloadedTrueTypeFont) {
  const char name[] = "DejaVu Sans:OL";
  // The codes returned by Run are what the text operator must be given, not glyph identifiers.
  std::vector<uint16_t> codes = Run(name, GlyphsOf(U"H"));
  ASSERT_EQ(XlSetColorSpace(dev(), 1), 0);  // grey
  ASSERT_EQ(XlSetBrushGray(dev(), 0), 0);
  ASSERT_EQ(XlSetFont(dev(), uint16_t(std::strlen(name)), reinterpret_cast<const BYTE*>(name), 100.0f, 590), 0);
  // The baseline of the H is at y = 150 and its left origin at x = 50.
  ASSERT_EQ(XlSetCursorAt(dev(), POINTL{50, 150}), 0);
  // TextData (0xAB) as a uint16 array, XSpacingData (0xAF), then Text (0xA8).
  const int16_t spacing[] = {0};
  // Attributes come before the operator that uses them.
  ASSERT_EQ(XlWriteAttr(dev(), 0xAB, [&] { return XlWriteUInt16Array(dev(), 1, codes.data()); }), 0);
  ASSERT_EQ(XlWriteAttr(dev(), 0xAF, [&] { return XlWriteSInt16Array(dev(), 1, spacing); }), 0);
  ASSERT_EQ(XlWriteOperator(dev(), 0xA8), 0);
  // The font is removed after the text has been written, since the text still needs it.
  ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
  Read();
  ASSERT_TRUE(result_.notes.empty()) << result_.notes.front();
  // The face's stems: 201-401 and 1104-1305 of 2048 units; the bar 0.39-0.47 em up.
  struct Probe {
    int x, y;
    uint32_t colour;
    const char* where;
  };
  // At 100 units an em the stems lie at 50 + 201/2048 * 100, about 60 to 70, and at about 104 to
  // 114, so x = 64 and x = 109 hit them. The bar is 39 to 47 units above y = 150, which is 103 to
  // 111, and y = 107 hits it.
  for (const Probe& p : {Probe{64, 120, 0x000000, "left stem"}, Probe{109, 120, 0x000000, "right stem"},
                         Probe{86, 107, 0x000000, "bar"}, Probe{86, 90, 0xFFFFFF, "between the stems"},
                         Probe{64, 160, 0xFFFFFF, "below the baseline"}, Probe{64, 70, 0xFFFFFF, "above the cap"}}) {
    EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.where;
  }
}

// Bitmap fonts are made again like TrueType ones: a fixed table that would
// reach 1,024 codes, and a separate table (sized by the run that made it)
// that has no room left for the run.
TEST_F(FontDownload, BitmapFontsAreMadeAgainWhenTheirTableCannotTakeTheRun) {
  velwin::ddi::FontRequest request;
  request.resolution = SIZE{300, 300};
  request.logfont.lfHeight = -12;
  std::memcpy(request.logfont.lfFaceName, u"DejaVu Sans", sizeof u"DejaVu Sans");
  const auto realized = velwin::ddi::RealizeFont(request);
  ASSERT_NE(realized, nullptr);
  // Sends count consecutive glyphs starting at first and returns their codes.
  auto run = [&](const char* name, uint16_t first, size_t count) {
    std::vector<uint16_t> codes(count);
    std::iota(codes.begin(), codes.end(), first);
    std::vector<GLYPHPOS> positions(count);
    // Filled before the download replaces the identifiers in codes.
    for (size_t i = 0; i < count; ++i) positions[i].hg = codes[i];
    EXPECT_EQ(EnsureFontHeader(dev(), &realized->obj, nullptr, ULONG(count), kDownloadBitmap, name, 309, nullptr), 0);
    EXPECT_EQ(DownloadGlyphs(dev(), &realized->obj, nullptr, ULONG(count), positions.data(), kDownloadBitmap,
                             codes.data(), name, nullptr),
              0);
    return codes;
  };
  struct Case {
    const char* name;
    size_t firstRun;
    uint16_t capacity;  // of the font the first run made
  };
  bool first = true;
  // For the fixed table 1020 + 10 passes the limit. The separate table was sized for 1500 glyphs
  // and is full, so there is no room for ten more.
  for (const Case& c : {Case{"fixed", 1020, kFixedCodeTable}, Case{"separate", 1500, 1500}}) {
    Restart(first);
    first = false;
    dev()->xlJob.resolutionX = dev()->xlJob.resolutionY = 300;
    // All glyphs of the first run are new, so its last code is one less than its length.
    EXPECT_EQ(run(c.name, 1, c.firstRun).back(), c.firstRun - 1) << c.name;
    EXPECT_EQ(DownloadedFontList(dev())->capacity, c.capacity) << c.name;
    // Codes that start at 0 again show that a new font took the run.
    EXPECT_EQ(run(c.name, 3000, 10), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << c.name;
    // The size is chosen afresh from the new run, so ten glyphs get the fixed table even where the
    // first font had a separate one.
    EXPECT_EQ(DownloadedFontList(dev())->capacity, kFixedCodeTable) << c.name;
    ASSERT_EQ(RemoveAllDownloadedFonts(dev()), 0);
    Read();
    std::vector<int> characters;
    for (const Bytes& h : DataOf("ReadFontHeader")) characters.push_back(Big16(h, 6));
    // The headers must announce the same capacities as the list, in the order the fonts were made.
    EXPECT_EQ(characters, (std::vector<int>{c.capacity, kFixedCodeTable})) << c.name;
    // One removal when the font was made again and one at the end.
    EXPECT_EQ(Find("RemoveFont").size(), 2u) << c.name;
  }
}

}  // namespace
