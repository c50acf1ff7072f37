// The TrueType reader on small fonts made here, damaged one way at a time,
// and on a real face read beside FreeType.
#include "pclxl/download/truetype_tables.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fstream>
#include <functional>
#include <iterator>

#include "pclxl/download/truetype_test_fonts.h"

namespace {

using ttf_testing::Bytes;
using ttf_testing::TestFont;

// Checks that the TrueType reader finds the right bytes in a sound font and refuses a damaged one.
// A test takes the four-glyph font, changes its table map before Build or the finished bytes
// afterwards, and parses the result into a TrueTypeTableList. The glyph and metric lookups then
// work from that list, and the file bytes stay alive beside it until the test ends. A parse gives
// 0 for success and -1 for a refusal, while the lookups answer true or false. The last test reads
// an installed face and compares the results with FreeType's.
int Parse(const Bytes& file, TrueTypeTableList* list, const WCHAR* face = nullptr) {
  return ParseTrueTypeFile(std::span<const BYTE>(file.data(), file.size()), face, list);
}

// Offset of the directory entry of a table in a file made by TestFont::Build.
size_t EntryOf(const TestFont& f, const std::string& tag) {
  size_t i = 0;
  // The map is walked in the order Build wrote the directory, so the index here is the index
  // there. In the four-glyph font "prep" is the tenth tag, which puts its entry at 12 + 16 * 9 =
  // 156. Inside an entry the table's offset is at +8 and its length at +12.
  for (const auto& [t, bytes] : f.tables) {
    if (t == tag) return 12 + 16 * i;
    ++i;
  }
  // An absent tag gives 0, the start of the offset table, so callers must name a table the font
  // has.
  return 0;
}

TEST(TrueTypeTables, ReadsTheKnownTablesOfAFont) {
  TestFont font = ttf_testing::FourGlyphFont();
  const Bytes file = font.Build();
  TrueTypeTableList list;
  ASSERT_EQ(Parse(file, &list), 0);
  EXPECT_EQ(list.sfntVersion, 0x00010000u);
  EXPECT_EQ(list.numGlyphs, 4);
  EXPECT_EQ(list.numberOfHMetrics, 2);
  EXPECT_EQ(list.indexToLocFormat, 1);
  EXPECT_EQ(FindTrueTypeTable(list, TrueTypeTag("kern")), nullptr) << "tables the download never sends are left out";
  const TrueTypeTableEntry* prep = FindTrueTypeTable(list, TrueTypeTag("prep"));
  ASSERT_NE(prep, nullptr);
  // The table is 3 bytes long but takes 4 in the file, so this also checks that the length leaves
  // out the padding.
  EXPECT_EQ(Bytes(prep->data, prep->data + prep->length), font.tables["prep"]);

  std::span<const BYTE> glyph;
  ASSERT_TRUE(LocateTrueTypeGlyph(list, 0, &glyph));
  EXPECT_TRUE(glyph.empty());
  ASSERT_TRUE(LocateTrueTypeGlyph(list, 1, &glyph));
  // The glyph itself is 2 + 8 + 2 + 2 + 3 * 3 = 23 bytes. The locations 0 and 24 around it give
  // 24, because the font keeps glyph starts even.
  Bytes simple = ttf_testing::SimpleGlyph(3);
  simple.push_back(0);  // padded to an even length
  EXPECT_EQ(Bytes(glyph.begin(), glyph.end()), simple);
  std::vector<uint16_t> components;
  ASSERT_TRUE(LocateTrueTypeGlyph(list, 3, &glyph));
  ASSERT_TRUE(ReadCompositeComponents(glyph, &components));
  EXPECT_EQ(components, std::vector<uint16_t>{2});
  ASSERT_TRUE(LocateTrueTypeGlyph(list, 2, &glyph));
  // The vector still holds {2} from glyph 3, so the reader has to start the list afresh instead of
  // appending to it.
  ASSERT_TRUE(ReadCompositeComponents(glyph, &components));
  EXPECT_EQ(components, (std::vector<uint16_t>{1, 1}));

  struct Metric {
    uint16_t glyph;
    int16_t bearing;
    uint16_t advance;
  };
  // The two long metrics fill bytes 0 to 7 of "hmtx". After them come bare bearings of 2 bytes, so
  // glyph 2 has its bearing at byte 8 and glyph 3 at byte 10, and both take the advance 1200.
  for (const Metric& m : {Metric{0, -10, 500}, Metric{1, 30, 1200}, Metric{2, -20, 1200}, Metric{3, 40, 1200}}) {
    int16_t bearing = 0;
    uint16_t advance = 0;
    ASSERT_TRUE(ReadHorizontalMetrics(list, m.glyph, &bearing, &advance)) << m.glyph;
    EXPECT_EQ(bearing, m.bearing) << m.glyph;
    EXPECT_EQ(advance, m.advance) << "glyphs past the long metrics take the last advance: " << m.glyph;
  }
}

TEST(TrueTypeTables, ShortLocationsAreWordOffsets) {
  TestFont font = ttf_testing::FourGlyphFont();
  Bytes loca;
  // Turns the long offsets 0, 0, 24, 46, 66 into the words 0, 0, 12, 23, 33. Halving loses nothing
  // because all of them are even.
  for (size_t i = 0; i + 4 <= font.tables["loca"].size(); i += 4) {
    const auto& l = font.tables["loca"];
    ttf_testing::Put(loca, (uint32_t(l[i]) << 24 | l[i + 1] << 16 | l[i + 2] << 8 | l[i + 3]) / 2, 2);
  }
  font.tables["loca"] = loca;
  // The format in "head" has to change together with "loca", or the reader would take pairs of
  // short offsets for long ones.
  ttf_testing::Set(font.tables["head"], 50, 0, 2);
  const Bytes file = font.Build();
  TrueTypeTableList list;
  ASSERT_EQ(Parse(file, &list), 0);
  std::span<const BYTE> glyph;
  ASSERT_TRUE(LocateTrueTypeGlyph(list, 1, &glyph));
  Bytes padded = ttf_testing::SimpleGlyph(3);
  padded.push_back(0);
  EXPECT_EQ(Bytes(glyph.begin(), glyph.end()), padded);
}

// Every damage is found before anything past the file is read (the
// sanitizers would stop an over-read).
TEST(TrueTypeTables, DamagedFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(TestFont&, Bytes&)> damage;
  };
  const Case cases[] = {
      {"a table past the end", [](TestFont& f, Bytes& b) { ttf_testing::Set(b, EntryOf(f, "prep") + 8, 0x10000, 4); }},
      {"a table length past the end",
       [](TestFont& f, Bytes& b) { ttf_testing::Set(b, EntryOf(f, "glyf") + 12, uint32_t(b.size()), 4); }},
      {"offset and length wrapping 32 bits",
       [](TestFont& f, Bytes& b) {
         // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would seem to lie inside the file. The sum
         // must not be trusted at that width.
         ttf_testing::Set(b, EntryOf(f, "hmtx") + 8, 0xFFFFFFF0u, 4);
         ttf_testing::Set(b, EntryOf(f, "hmtx") + 12, 0x20, 4);
       }},
      {"a directory longer than the file", [](TestFont&, Bytes& b) { ttf_testing::Set(b, 4, 0x0FFF, 2); }},
      {"a file shorter than an offset table", [](TestFont&, Bytes& b) { b.resize(11); }},
      {"no maxp", [](TestFont& f, Bytes& b) { f.tables.erase("maxp"), b = f.Build(); }},
      {"no hhea", [](TestFont& f, Bytes& b) { f.tables.erase("hhea"), b = f.Build(); }},
      {"no head", [](TestFont& f, Bytes& b) { f.tables.erase("head"), b = f.Build(); }},
      {"a maxp too short for numGlyphs", [](TestFont& f, Bytes& b) { f.tables["maxp"].resize(5), b = f.Build(); }},
      {"a head too short for indexToLocFormat",
       [](TestFont& f, Bytes& b) { f.tables["head"].resize(51), b = f.Build(); }},
      {"a collection of more fonts than the file holds",
       [](TestFont& f, Bytes& b) {
         b = ttf_testing::Collection({f});
         // Four bytes for each of 0x40000000 fonts make 2^32, which is 0 in 32 bits, so a wrapped
         // size would look as if it fitted.
         ttf_testing::Set(b, 8, 0x40000000, 4);
       }},
  };
  for (const Case& c : cases) {
    TestFont font = ttf_testing::FourGlyphFont();
    Bytes file = font.Build();
    c.damage(font, file);
    // Shrinking a vector keeps its old allocation, so an over-read of `file` itself could land in
    // memory the vector still owns.
    Bytes exact(file);  // exactly the bytes, so an over-read is caught
    TrueTypeTableList list;
    EXPECT_EQ(Parse(exact, &list, u"Four"), -1) << c.name;
  }
}

TEST(TrueTypeTables, DamagedGlyphsAreRefused) {
  struct Case {
    const char* name;
    uint16_t glyph;
    std::function<void(TestFont&)> damage;
  };
  // The expected numbers follow from the locations 0, 0, 24, 46, 66. Entry n + 1 ends glyph n, so
  // byte 12 holds the end of glyph 2 and byte 16 the end of glyph 3.
  const Case cases[] = {
      {"a glyph beyond numGlyphs", 4, [](TestFont&) {}},
      {"a loca shorter than numGlyphs + 1 offsets", 3, [](TestFont& f) { f.tables["loca"].resize(14); }},
      {"a glyph ending before it begins", 2,
       [](TestFont& f) { ttf_testing::Set(f.tables["loca"], 12, 0, 4); }},
      {"a glyph ending past glyf", 3,
       [](TestFont& f) { ttf_testing::Set(f.tables["loca"], 16, uint32_t(f.tables["glyf"].size() + 4), 4); }},
      {"an unknown location format", 1, [](TestFont& f) { ttf_testing::Set(f.tables["head"], 50, 2, 2); }},
      {"no glyf", 1, [](TestFont& f) { f.tables.erase("glyf"); }},
  };
  for (const Case& c : cases) {
    TestFont font = ttf_testing::FourGlyphFont();
    c.damage(font);
    const Bytes file = font.Build();
    TrueTypeTableList list;
    // Parsing still succeeds for all of these, even without "glyf"; the damage shows when the
    // glyph is looked up.
    ASSERT_EQ(Parse(file, &list), 0) << c.name;
    std::span<const BYTE> glyph;
    EXPECT_FALSE(LocateTrueTypeGlyph(list, c.glyph, &glyph)) << c.name;
  }

  // Component records cut short, each record's own fields counted.
  for (uint16_t flags : {0x0000, 0x0001, 0x0008, 0x0040, 0x0080}) {
    const Bytes whole = ttf_testing::CompositeGlyph({1, 2}, flags);
    std::vector<uint16_t> components;
    ASSERT_TRUE(ReadCompositeComponents(whole, &components)) << flags;
    EXPECT_EQ(components, (std::vector<uint16_t>{1, 2})) << flags;
    // One byte less leaves the last record's flags and glyph index whole. The refusal therefore
    // depends on counting the arguments and scale the flags announce: 6 bytes a record for flags
    // 0, 14 for 0x0080.
    const Bytes cut(whole.begin(), whole.end() - 1);
    EXPECT_FALSE(ReadCompositeComponents(cut, &components)) << "flags " << flags;
  }

  // Metrics past a short hmtx.
  TestFont font = ttf_testing::FourGlyphFont();
  // Nine bytes keep both long metrics but cut the bearing of glyph 2, which needs bytes 8 and 9.
  font.tables["hmtx"].resize(9);
  const Bytes file = font.Build();
  TrueTypeTableList list;
  ASSERT_EQ(Parse(file, &list), 0);
  int16_t bearing = 0;
  uint16_t advance = 0;
  EXPECT_TRUE(ReadHorizontalMetrics(list, 1, &bearing, &advance));
  EXPECT_FALSE(ReadHorizontalMetrics(list, 2, &bearing, &advance));
}

TEST(TrueTypeTables, ChecksumPadsTheLastWordWithoutReadingPastTheTable) {
  const Bytes whole = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x05};
  // An exact copy of each length: reading one byte further is caught.
  struct Case {
    size_t length;
    uint32_t sum;
  };
  // The sum is taken modulo 2^32: 0x01020304 + 0xFFFFFFFF gives 0x01020303. The ninth byte counts
  // as 0x05000000, which makes 0x06020303.
  for (const Case& c : {Case{0, 0}, Case{1, 0x01000000}, Case{4, 0x01020304}, Case{8, 0x01020303},
                        Case{9, 0x06020303}}) {
    const Bytes table(whole.begin(), whole.begin() + ptrdiff_t(c.length));
    EXPECT_EQ(TrueTypeChecksum(table), c.sum) << c.length;
  }
}

TEST(TrueTypeTables, CollectionsAreSearchedByFullName) {
  TestFont regular = ttf_testing::FourGlyphFont();
  regular.tables["name"] = ttf_testing::NameTable(u"Four Regular");
  TestFont bold = ttf_testing::FourGlyphFont();
  bold.tables["name"] = ttf_testing::NameTable(u"Four Bold");
  // A glyph count of 3 tells the bold font from the regular one, whose tables are otherwise the
  // same apart from the name.
  ttf_testing::Set(bold.tables["maxp"], 4, 3, 2);
  const Bytes file = ttf_testing::Collection({regular, bold});
  struct Case {
    const WCHAR* face;
    int result;
    uint16_t glyphs;
  };
  // A leading "@" is ignored. A shorter or longer name must not match, and without a name no font
  // of a collection is picked.
  for (const Case& c : {Case{u"Four Bold", 0, 3}, Case{u"@Four Bold", 0, 3}, Case{u"Four Regular", 0, 4},
                        Case{u"Four", -1, 0}, Case{u"Four Bolder", -1, 0}, Case{nullptr, -1, 0}}) {
    TrueTypeTableList list;
    EXPECT_EQ(Parse(file, &list, c.face), c.result);
    if (c.result == 0) {
      EXPECT_EQ(list.numGlyphs, c.glyphs);
      EXPECT_EQ(list.sfntVersion, 0x00010000u) << "the font's own version, not the collection's tag";
    }
  }
}

// The reader and FreeType agree on a real face.
TEST(TrueTypeTables, ARealFaceReadsAsFreeTypeReadsIt) {
  const char path[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), {});
  // An absent font file leaves the vector empty and fails the test here.
  ASSERT_FALSE(file.empty());
  TrueTypeTableList list;
  ASSERT_EQ(Parse(file, &list), 0);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, path, 0, &face), 0);
  // Both headers belong to the face, so they are read before FT_Done_Face.
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  EXPECT_EQ(list.numGlyphs, face->num_glyphs);
  EXPECT_EQ(list.numberOfHMetrics, hhea->number_Of_HMetrics);
  EXPECT_EQ(list.indexToLocFormat, head->Index_To_Loc_Format);
  for (uint16_t glyph = 0; glyph < list.numGlyphs; ++glyph) {
    std::span<const BYTE> data;
    ASSERT_TRUE(LocateTrueTypeGlyph(list, glyph, &data)) << glyph;
    // Without scaling FreeType reports font units, the same units in which "hmtx" holds the
    // advance.
    ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
    int16_t bearing = 0;
    uint16_t advance = 0;
    ASSERT_TRUE(ReadHorizontalMetrics(list, glyph, &bearing, &advance));
    EXPECT_EQ(advance, face->glyph->metrics.horiAdvance) << glyph;
    // A negative contour count marks a composite, whose outline in FreeType has the contours of
    // its parts, so there is no equal number to compare.
    if (!data.empty() && int16_t(data[0] << 8 | data[1]) >= 0) {
      EXPECT_EQ(int(data[0] << 8 | data[1]), face->glyph->outline.n_contours) << glyph;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace
