/*
 * Checks how a face the engine asks for is matched to one of a list of printer fonts: by score, by
 * a table of name pairs, and through the font groups that feed the score. Small builders make the
 * fonts and faces, and the pair table reaches the matcher through a load callback that each test
 * supplies. The group table is shared by the whole process, so the tests that switch it hang on a
 * fixture that puts it back. The last test covers the enumeration callback that collects TrueType
 * face names in two passes.
 */
#include "pclxl/text/devicefonts/font_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr BYTE kFixedModern = 0x30;  // low bit clear: fixed pitch
// The high four bits are the Windows family (0x10 roman, 0x20 swiss, 0x30 modern); the low bit
// follows TEXTMETRIC, where a set bit means variable pitch.
constexpr BYTE kPropSwiss = 0x21;
constexpr BYTE kPropRoman = 0x11;
constexpr BYTE kPropModern = 0x31;

DeviceFontEntry Font(std::u16string name, BYTE pitchAndFamily, BYTE charSet = 0, int16_t weight = 400,
                     int32_t italic = 0) {
  DeviceFontEntry f;
  f.wideName = std::move(name);
  f.pitchAndFamily = pitchAndFamily;
  f.charSet = charSet;
  f.weight = weight;
  f.italic = italic;
  return f;
}

// A TrueType font of the engine: face, character set, pitch and family,
// weight and italic selection.
struct Face {
  std::u16string name;
  IFIMETRICS metrics{};
  FLONG fontType = 0;
  Face(std::u16string n, BYTE pitchAndFamily, BYTE charSet = 0, USHORT weight = 400, bool italic = false)
      : name(std::move(n)) {
    metrics.jWinPitchAndFamily = pitchAndFamily;
    metrics.jWinCharSet = charSet;
    metrics.usWinWeight = weight;
    metrics.fsSelection = italic ? FM_SEL_ITALIC : 0;
  }
  // The view points into this object's name and metrics, so the Face has to outlive it. A
  // temporary Face works only inside the full expression that makes the call.
  XlTrueTypeFace View() const { return {name.c_str(), &metrics, fontType}; }
};

// Faces use the LOGFONT pitch values, where fixed is 1 and variable is 2. The low bit thus means
// the opposite of a device font's: kTtFixedModern is 0x31, the same byte as kPropModern. Don't
// swap the two sets.
constexpr BYTE kTtVariableSwiss = VARIABLE_PITCH | FF_SWISS;
constexpr BYTE kTtFixedModern = FIXED_PITCH | FF_MODERN;
constexpr BYTE kTtVariableRoman = VARIABLE_PITCH | FF_ROMAN;

// Stands for a table that cannot be read. The substitution match reports it as an error, while the
// scoring carries on without it, so the score cases see no influence from name pairs.
XlFontSubstitution NoTable() {
  XlFontSubstitution s;
  s.load = [] { return std::u16string(); };
  return s;
}

// The callback keeps its own copy of the pairs, embedded nulls included, so it stays valid after
// the argument is gone.
XlFontSubstitution Table(std::u16string pairs) {
  XlFontSubstitution s;
  s.load = [pairs] { return pairs; };
  return s;
}

struct ScoreCase {
  std::string name;
  // True installs the job's 3 groups, false the initial 15. The choice matters: Century goes to
  // Courier by its pitch under the first, but to Classic by its group under the second.
  bool jobTable;
  Face face;
  std::vector<DeviceFontEntry> fonts;
  // Index into `fonts`. Where a rule has to win, the expected font stands last, because equal
  // scores answer the first and a rule without effect would otherwise pass unnoticed.
  int expected;
};

class XlFontScore : public ::testing::Test {
 protected:
  // A job table left installed would change the scores of whatever test runs next.
  void TearDown() override { ResetFontGroupTable(); }
};

TEST_F(XlFontScore, ScoringPicksTheExpectedFont) {
  // Cases set one trait against others. With character set 128, for example, Courier New takes
  // Gothic (index 1), although name and pitch both speak for the Courier font of character set 0.
  const std::vector<ScoreCase> cases = {
      {"a group name beats a name from no group", true, Face(u"Helvetica", kTtVariableSwiss),
       {Font(u"Courier", kFixedModern), Font(u"Arial", kPropSwiss)}, 1},
      {"a face in no group leaves pitch and family to decide", true, Face(u"Century", kTtFixedModern),
       {Font(u"Arial", kPropSwiss), Font(u"Courier", kFixedModern)}, 1},
      {"the initial table groups Century with Classic", false, Face(u"Century", kTtFixedModern),
       {Font(u"Courier", kFixedModern), Font(u"Classic", kPropRoman)}, 1},
      {"an equal name scores above the others", true, Face(u"Zeta", kTtVariableSwiss),
       {Font(u"Alpha", kPropSwiss), Font(u"ZETA", kPropSwiss)}, 1},
      {"a vertical face never takes a horizontal font by its name", false, Face(u"@ＭＳ ゴシック", kTtFixedModern, 128),
       {Font(u"ＭＳ ゴシック", kFixedModern, 128), Font(u"@Corvus Gothic", kPropRoman, 128)}, 1},
      {"equal scores answer the first", true, Face(u"Zeta", kTtVariableSwiss),
       {Font(u"Alpha", kPropSwiss), Font(u"Beta", kPropSwiss)}, 0},
      {"italic prefers the italic font", true, Face(u"Zeta", kTtVariableSwiss, 0, 400, true),
       {Font(u"Upright", kPropSwiss), Font(u"Slanted", kPropSwiss, 0, 400, 1)}, 1},
      {"upright prefers the upright font", true, Face(u"Zeta", kTtVariableSwiss),
       {Font(u"Slanted", kPropSwiss, 0, 400, 1), Font(u"Upright", kPropSwiss)}, 1},
      {"the nearest weight not above the wish", true, Face(u"Zeta", kTtVariableSwiss, 0, 700),
       {Font(u"Black", kPropSwiss, 0, 900), Font(u"Book", kPropSwiss, 0, 400), Font(u"Bold", kPropSwiss, 0, 700)}, 2},
      {"the character set comes first", true, Face(u"Courier New", kTtFixedModern, 128),
       {Font(u"Courier", kFixedModern, 0), Font(u"Gothic", kPropRoman, 128)}, 1},
      {"a swiss face that reads as roman", true, Face(u"Garamond", kTtVariableSwiss),
       {Font(u"Modern", kPropModern), Font(u"Roman", kPropRoman)}, 1},
      {"a swiss face that reads as modern", true, Face(u"Arial Black", kTtVariableSwiss),
       {Font(u"Roman", kPropRoman), Font(u"Modern", kPropModern)}, 1},
      // Both fonts are of the group (2 each): pitch and family are not
      // scored, or the proportional swiss one would win; the first stays.
      {"a decisive name skips pitch and family", true, Face(u"Courier New", kTtVariableSwiss),
       {Font(u"Courier", kFixedModern), Font(u"CS Courier", kPropSwiss)}, 0},
      {"a name that decides nothing leaves pitch and family", true, Face(u"Zeta", kTtVariableSwiss),
       {Font(u"Courier", kFixedModern), Font(u"CS Courier", kPropSwiss)}, 1},
  };
  for (const auto& c : cases) {
    // Set anew for each case, since the table chosen by the case before is still in place.
    if (c.jobTable)
      InstallJobFontGroupTable();
    else
      ResetFontGroupTable();
    XlFontSubstitution none = NoTable();
    int index = -1;
    EXPECT_EQ(MatchFontByScore(&none, c.face.View(), c.fonts, &index), kXlMatchFound) << c.name;
    EXPECT_EQ(index, c.expected) << c.name;
  }
}

TEST_F(XlFontScore, SimulatedItalicCountsAsItalic) {
  Face face(u"Zeta", kTtVariableSwiss);
  // The metrics say upright here, so only the simulation flag can tip the choice to the slanted
  // font.
  face.fontType = FO_SIM_ITALIC;
  const std::vector<DeviceFontEntry> fonts = {Font(u"Upright", kPropSwiss), Font(u"Slanted", kPropSwiss, 0, 400, 1)};
  XlFontSubstitution none = NoTable();
  int index = -1;
  ASSERT_EQ(MatchFontByScore(&none, face.View(), fonts, &index), kXlMatchFound);
  EXPECT_EQ(index, 1);
}

TEST_F(XlFontScore, WithoutMetricsThereIsNoScore) {
  const std::vector<DeviceFontEntry> fonts = {Font(u"Courier", kFixedModern)};
  XlFontSubstitution none = NoTable();
  int index = -1;
  // The face name equals a font's name, and the missing metrics still decide the result.
  EXPECT_EQ(MatchFontByScore(&none, XlTrueTypeFace{u"Courier", nullptr, 0}, fonts, &index), kXlMatchNoMetrics);
}

TEST(XlFontSubstitution, TheTableNamesTheFont) {
  // The explicit length keeps the embedded nulls; without it the string would end after "Arial".
  // The 38 units are 6 + 10 + 12 + 8 for the four names with their nulls, one null for the empty
  // key that ends the list, and the literal's own terminator.
  const std::u16string pairs(u"Arial\0Helvetica\0Courier New\0Courier\0\0", 38);
  const std::vector<DeviceFontEntry> fonts = {Font(u"Courier", kFixedModern), Font(u"Helvetica", kPropSwiss),
                                              Font(u"Helvetica", kPropSwiss, 0, 700)};
  struct Case {
    std::string name;
    Face face;
    int result;
    int index;
  };
  const std::vector<Case> cases = {
      {"a listed face", Face(u"Arial", kTtVariableSwiss), kXlMatchFound, 1},
      {"weight among fonts of the listed name", Face(u"Arial", kTtVariableSwiss, 0, 700), kXlMatchFound, 2},
      {"a face that is not listed", Face(u"Garamond", kTtVariableRoman), kXlMatchNone, -1},
      {"listed, but no device font of another character set", Face(u"Arial", kTtVariableSwiss, 128), kXlMatchNone,
       -1},
  };
  for (const auto& c : cases) {
    // A new object per case, so nothing loaded for one can reach the next.
    XlFontSubstitution table = Table(pairs);
    int index = -1;
    EXPECT_EQ(MatchFontBySubstitution(&table, c.face.View(), fonts, &index), c.result) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
  // A table that cannot be read is an error, not a missing entry.
  XlFontSubstitution broken = NoTable();
  int index = -1;
  EXPECT_EQ(MatchFontBySubstitution(&broken, Face(u"Arial", kTtVariableSwiss).View(), fonts, &index), kXlMatchError);
  // The scoring takes a substitution's answer.
  XlFontSubstitution table = Table(pairs);
  // The pairs turn Courier New into Courier, which is font 0.
  EXPECT_EQ(MatchFontByScore(&table, Face(u"Courier New", kTtFixedModern).View(), fonts, &index), kXlMatchFound);
  EXPECT_EQ(index, 0);
}

TEST(XlFontSubstitution, PairListLookup) {
  const std::u16string pairs(u"A\0one\0B\0two\0\0", 13);
  EXPECT_EQ(std::u16string(FindKeyInPairList(pairs.c_str(), u"B")), u"two");
  EXPECT_EQ(FindKeyInPairList(pairs.c_str(), u"one"), nullptr) << "values are not keys";
  EXPECT_EQ(FindKeyInPairList(pairs.c_str(), u"C"), nullptr);
  EXPECT_EQ(FindKeyInPairList(nullptr, u"A"), nullptr);
}

TEST_F(XlFontScore, GroupTables) {
  int count = 0;
  std::u16string name;
  ResetFontGroupTable();
  ASSERT_EQ(FontGroupTable(kXlGroupCount, &count, 0, 0, nullptr), 1);
  EXPECT_EQ(count, 15);
  // Group and name indexes start at 0, so 14 is the last of the 15 groups.
  ASSERT_EQ(FontGroupTable(kXlGroupName, nullptr, 14, 5, &name), 1);
  EXPECT_EQ(name, u"Paratino");
  InstallJobFontGroupTable();
  ASSERT_EQ(FontGroupTable(kXlGroupCount, &count, 0, 0, nullptr), 1);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(FontGroupTable(kXlGroupName, nullptr, 1, 2, &name), 1);
  EXPECT_EQ(name, u"Courier");
  EXPECT_EQ(FontGroupTable(kXlGroupName, nullptr, 1, 3, &name), 0) << "past the group's end";
  EXPECT_EQ(FontGroupTable(kXlGroupName, nullptr, 3, 0, &name), 0) << "past the table's end";
  // 7 is neither of the two queries used above, and is refused with 0.
  EXPECT_EQ(FontGroupTable(7, &count, 0, 0, &name), 0);
}

TEST(XlTrueTypeFaces, CollectsOnlyTrueTypeFamilies) {
  // The structure starts zeroed, which leaves the copied name terminated as long as it is shorter
  // than the field.
  auto logfont = [](const std::u16string& face) {
    LOGFONTW lf{};
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return lf;
  };
  const LOGFONTW arial = logfont(u"Arial"), raster = logfont(u"Terminal"), gothic = logfont(u"Gothic");
  // A first pass sizes the list, a second fills it.
  XlFaceCollector sizing;
  for (const auto& [font, type] : {std::pair{&arial, TRUETYPE_FONTTYPE}, {&raster, 0u}, {&gothic, TRUETYPE_FONTTYPE}})
    EXPECT_EQ(EnumTrueTypeFacesProc(font, nullptr, type, reinterpret_cast<LPARAM>(&sizing)), 1);
  // Arial takes 6 units and Gothic 7, each with its null. The raster font adds nothing, yet the
  // callback answers 1 for it too, as 0 would stop a GDI enumeration.
  EXPECT_EQ(sizing.count, 13u);
  std::u16string names;
  XlFaceCollector filling{&names, 0};
  for (const auto& [font, type] : {std::pair{&arial, TRUETYPE_FONTTYPE}, {&raster, 0u}, {&gothic, TRUETYPE_FONTTYPE}})
    EnumTrueTypeFacesProc(font, nullptr, type, reinterpret_cast<LPARAM>(&filling));
  EXPECT_EQ(names, std::u16string(u"Arial\0Gothic\0", 13));
}

}  // namespace
