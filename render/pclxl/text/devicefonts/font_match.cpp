/*
 * Picks the device font that best stands in for a TrueType face. MatchFontByScore first tries the
 * substitution table through MatchFontBySubstitution, and scores all the fonts when that finds
 * nothing. Both work by elimination: every font gets a first score, then later criteria add points
 * only to the fonts sharing the best score, so an earlier criterion outranks a later one. The name
 * groups used in scoring are one table for the whole process, switched and read under a lock.
 * EnumTrueTypeFacesProc is separate and builds the list of installed families.
 */
#include "pclxl/text/devicefonts/font_match.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "module/entry/module_locks.h"

namespace {

using Group = std::vector<std::u16string_view>;

// Names in one group are one design under different names.
const std::vector<Group>& InitialGroups() {
  // The views point at literals and the table is never changed, so both stay valid for the life of
  // the process. Order matters: the search takes the first group that fits a name, and JobGroups
  // picks its groups by position.
  static const std::vector<Group> groups{
      {u"QV リョービ 本明朝-L", u"平成明朝", u"ＭＳ 明朝"},
      {u"QV リョービ P本明朝-L", u"ＭＳ Ｐ明朝"},
      {u"@QV リョービ 本明朝-L", u"@平成明朝", u"@ＭＳ 明朝"},
      {u"@QV リョービ P本明朝-L", u"@ＭＳ Ｐ明朝"},
      {u"QV リョービ ゴシック-B", u"平成角ゴシック", u"ＭＳ ゴシック"},
      {u"QV リョービ Pゴシック-B", u"ＭＳ Ｐゴシック"},
      {u"@QV リョービ ゴシック-B", u"@平成角ゴシック", u"@ＭＳ ゴシック"},
      {u"@QV リョービ Pゴシック-B", u"@ＭＳ Ｐゴシック"},
      {u"Arial", u"CS Triumvirate", u"Helv", u"Helvetica", u"Swiss"},
      {u"Courier New", u"CS Courier", u"Courier"},
      {u"Times New Roman", u"CS Times Roman", u"Tms Rmn", u"Times Roman", u"TimesRoman", u"Times", u"TmsRmn",
       u"Varitimes", u"Dutch", u"TimesNewRomanPS"},
      {u"Bookman Old Style", u"ITC Bookman", u"Bookman"},
      {u"Century", u"Classic"},
      {u"Century Schoolbook", u"NewCenturySchlbk", u"NewCenturySchoolBook", u"New Century SchoolBook",
       u"CenturySchoolBook"},
      {u"Book Antiqua", u"Modern", u"Bookman Antiqua", u"Zapf Calligraphic", u"ZapfCalligraphic", u"Paratino"},
  };
  return groups;
}

const std::vector<Group>& JobGroups() {
  // Positions 8, 9 and 10 are the groups led by Arial, Courier New and Times New Roman; a group
  // inserted before them shifts these numbers.
  static const std::vector<Group> groups{InitialGroups()[8], InitialGroups()[9], InitialGroups()[10]};
  return groups;
}

// Shared by every device context of the process, under the font-table lock.
constexpr int kFontTableLock = 3;
// Points at one of the two constant tables, so switching replaces only the pointer. Null until the
// first read or switch.
const std::vector<Group>* g_groups = nullptr;

// Swiss faces whose design reads as roman or as modern.
constexpr std::u16string_view kSwissRoman[] = {u"Century", u"Century Gothic", u"Colonna MT", u"Footlight MT Light",
                                               u"Garamond"};
// Consulted only when the wanted family is swiss and the device font's is modern; Arial then earns
// a modern device font 4 points in PitchAndFamilyScore.
constexpr std::u16string_view kSwissModern[] = {u"Arial", u"Arial Black", u"Arial Narrow", u"Arial Rounded MT Bold",
                                                u"Kino MT"};

// Only A to Z fold; full-width and accented letters must match exactly.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

// Equal over the length of the shorter name.
bool PrefixEqualNoCase(std::u16string_view a, std::u16string_view b) {
  // An empty name would be a prefix of everything, so it matches nothing. Otherwise "Helv" matches
  // "Helvetica", and "Arial" matches "Arial Black".
  if (a.empty() || b.empty()) return false;
  const size_t n = std::min(a.size(), b.size());
  return EqualNoCase(a.substr(0, n), b.substr(0, n));
}

// Windows marks the vertical-writing variant of a face with a leading @.
bool IsVertical(std::u16string_view name) { return !name.empty() && name.front() == u'@'; }

// The scores of one lookup, one byte a device font.
class Scores {
 public:
  // The matchers refuse an empty font list before building this, since First would otherwise
  // return 0 for a font that does not exist.
  explicit Scores(size_t count) : scores_(count, 0) {}
  uint8_t Best() const { return scores_.empty() ? 0 : *std::max_element(scores_.begin(), scores_.end()); }
  // Adds to every font that holds the best score what `score` gives it.
  template <typename Score>
  void AddToBest(Score score) {
    // Read once before the loop, because the additions raise the best score. With scores 18, 18
    // and 2, only the first two fonts receive points and the third is out of the running.
    const uint8_t best = Best();
    for (size_t i = 0; i < scores_.size(); ++i)
      if (scores_[i] == best) scores_[i] = static_cast<uint8_t>(scores_[i] + score(i));
  }
  template <typename Score>
  void AddToAll(Score score) {
    for (size_t i = 0; i < scores_.size(); ++i) scores_[i] = static_cast<uint8_t>(scores_[i] + score(i));
  }
  // Of equal scores the earliest font wins, so record order settles the remaining ties.
  int First() const { return static_cast<int>(std::max_element(scores_.begin(), scores_.end()) - scores_.begin()); }

 private:
  std::vector<uint8_t> scores_;
};

// Character sets 0, 1, 2 and 255 stand in for one another; any other set must match exactly. A
// device font of set 0 thus suits a wanted 255, but one of set 128 does not suit a wanted 0.
bool IsWestern(BYTE charSet) { return charSet < 3 || charSet == 255; }

int CharSetScore(BYTE device, BYTE wanted) {
  if (IsWestern(device)) return IsWestern(wanted) ? 16 : 0;
  return device == wanted ? 16 : 0;
}

bool WantsItalic(const XlTrueTypeFace& face) {
  // Reads the metrics, so callers check them for null first.
  return (face.fontType & FO_SIM_ITALIC) != 0 || (face.metrics->fsSelection & FM_SEL_ITALIC) != 0;
}

int WeightAndSlantScore(const DeviceFontEntry& font, const XlTrueTypeFace& face) {
  const bool wantItalic = WantsItalic(face);
  const bool italic = font.italic != 0;
  // An upright font for an italic request loses only 12 points, while an italic font for an
  // upright request loses all 57.
  const int slant = wantItalic == italic ? 57 : (wantItalic ? 45 : 0);
  const int wanted = face.metrics->usWinWeight;
  // A font no heavier than the request gets 30 points, and each full 100 of difference costs one.
  // For an upright 700 request, upright fonts of 700 and 400 total 97 and 94; for an upright 400
  // request, a 700 font totals only 64.
  const int weight = (font.weight <= wanted ? 30 : 0) - std::abs(wanted - font.weight) / 100 + 10;
  return slant + weight;
}

int PitchAndFamilyScore(const DeviceFontEntry& font, const XlTrueTypeFace& face, std::u16string_view faceName) {
  const BYTE wanted = face.metrics->jWinPitchAndFamily;
  // On the device side a set low bit counts as proportional, while the TrueType side is compared
  // with the two pitch constants. A match in pitch is worth 16, twice a match in family.
  const bool proportional = (font.pitchAndFamily & 1) != 0;
  int score = 0;
  if ((proportional && (wanted & 3) == VARIABLE_PITCH) || (!proportional && (wanted & 3) == FIXED_PITCH)) score += 16;
  const BYTE family = font.pitchAndFamily & 0xF0;
  if (family == (wanted & 0xF0)) score += 8;
  // Gives partial credit when the families differ: a listed swiss face accepts a roman or modern
  // device font for 4 points in place of the 8 for an equal family.
  if ((wanted & 0xF0) == FF_SWISS) {
    const auto listed = [&](const auto& list) {
      return std::any_of(std::begin(list), std::end(list), [&](std::u16string_view n) { return EqualNoCase(n, faceName); });
    };
    if ((family == FF_ROMAN && listed(kSwissRoman)) || (family == FF_MODERN && listed(kSwissModern))) score += 4;
  }
  return score;
}

}  // namespace

bool DeviceFontHasStyle(const DeviceFontEntry& font, const XlTrueTypeFace& face) {
  if (face.metrics == nullptr) return false;
  // Bold is a yes or no here, so weights 600 and 900 agree. Without metrics the wanted style is
  // unknown and the answer is false.
  const bool wantBold = (face.fontType & FO_SIM_BOLD) != 0 || face.metrics->usWinWeight >= kXlBoldWeight;
  return wantBold == (font.weight >= kXlBoldWeight) && WantsItalic(face) == (font.italic != 0);
}

const WCHAR* FindKeyInPairList(const WCHAR* list, const WCHAR* key) {
  if (list == nullptr || key == nullptr) return nullptr;
  const std::u16string_view wanted(key);
  for (const WCHAR* at = list; *at != 0;) {
    const std::u16string_view name(at);
    // In "Arial\0Helvetica\0\0" the value starts at 6 and the next key at 16, where the empty key
    // ends the walk. An empty value is allowed; only an empty key ends the list. The pointer
    // returned lies inside the list and lives as long as it does.
    const WCHAR* value = at + name.size() + 1;
    if (name == wanted) return value;
    at = value + std::u16string_view(value).size() + 1;
  }
  return nullptr;
}

int MatchFontBySubstitution(XlFontSubstitution* substitution, const XlTrueTypeFace& face,
                            std::span<const DeviceFontEntry> fonts, int* index) {
  if (fonts.empty() || face.faceName == nullptr || substitution == nullptr || index == nullptr) return kXlMatchNone;
  if (!substitution->loaded) {
    if (substitution->load) substitution->table = substitution->load();
    // An empty table is not marked as loaded, so the next lookup tries the loader again.
    if (substitution->table.empty()) return kXlMatchError;
    substitution->loaded = true;
  }
  const WCHAR* name = FindKeyInPairList(substitution->table.c_str(), face.faceName);
  // A face missing from the table is no error, and it is reported before the metrics are needed.
  if (name == nullptr) return kXlMatchNone;
  if (face.metrics == nullptr) return kXlMatchNoMetrics;
  Scores scores(fonts.size());
  // The table names one face of a family; the family's other weights and
  // slants stand beside it, for the weight-and-slant score to choose from.
  const auto named = std::find_if(fonts.begin(), fonts.end(), [&](const DeviceFontEntry& f) { return f.wideName == name; });
  // Left empty when the named font is absent or has no family name, so that fonts without a family
  // name are not taken for siblings.
  const std::u16string_view family = named == fonts.end() ? std::u16string_view() : std::u16string_view(named->familyName);
  scores.AddToAll([&](size_t i) {
    return fonts[i].wideName == name || (!family.empty() && fonts[i].familyName == family) ? 2 : 0;
  });
  // Zero means the table names a font this printer does not have.
  if (scores.Best() == 0) return kXlMatchNone;
  const uint8_t before = scores.Best();
  scores.AddToBest([&](size_t i) { return CharSetScore(fonts[i].charSet, face.metrics->jWinCharSet); });
  // An unchanged best score means that no candidate has a suitable character set, so the
  // substitution is refused. Otherwise the matching candidates stand at 18 and are the only ones
  // the next step scores.
  if (scores.Best() == before) return kXlMatchNone;
  scores.AddToBest([&](size_t i) { return WeightAndSlantScore(fonts[i], face); });
  *index = scores.First();
  return kXlMatchFound;
}

int MatchFontByScore(XlFontSubstitution* substitution, const XlTrueTypeFace& face,
                     std::span<const DeviceFontEntry> fonts, int* index) {
  if (index == nullptr) return kXlMatchError;
  // Any result but a match falls through to scoring, a missing or unreadable table included.
  if (MatchFontBySubstitution(substitution, face, fonts, index) == kXlMatchFound) return kXlMatchFound;
  if (face.metrics == nullptr) return kXlMatchNoMetrics;
  if (fonts.empty()) return kXlMatchError;
  Scores scores(fonts.size());
  // Exact equality here, without the grouping that CharSetScore applies in the substitution
  // lookup.
  scores.AddToAll([&](size_t i) { return fonts[i].charSet == face.metrics->jWinCharSet ? 16 : 0; });
  const std::u16string_view faceName = face.faceName == nullptr ? u"" : face.faceName;
  // Either 16 or 0. Comparing with it after the name step shows whether a name set fonts apart.
  const uint8_t before = scores.Best();
  if (!faceName.empty()) {
    int group = -1;
    int count = 0;
    FontGroupTable(kXlGroupCount, &count, 0, 0, nullptr);
    std::vector<std::u16string> names;
    // Stops at the first group with a name that fits, which leaves `names` holding that group for
    // the scoring below. When no group fits, `names` holds leftovers, and the test on `group`
    // keeps them from being used.
    for (int g = 0; g < count && group < 0; ++g) {
      names.clear();
      std::u16string n;
      for (int p = 0; FontGroupTable(kXlGroupName, nullptr, g, p, &n) == 1; ++p) names.push_back(n);
      if (std::any_of(names.begin(), names.end(), [&](const std::u16string& x) { return PrefixEqualNoCase(x, faceName); }))
        group = g;
    }
    const bool vertical = IsVertical(faceName);
    // Arial against Helvetica shares a group: 16 for the character set plus 2 makes 18, a gain of
    // 2, so pitch and family are skipped. If no font gains more than 1, they are scored. A font
    // that differs from the face in vertical writing gets nothing.
    scores.AddToAll([&](size_t i) {
      const std::u16string_view name = fonts[i].wideName;
      if (IsVertical(name) != vertical) return 0;
      if (group >= 0 &&
          std::any_of(names.begin(), names.end(), [&](const std::u16string& x) { return PrefixEqualNoCase(x, name); }))
        return 2;
      // Reached when the group gives no match: an equal name earns 4, and 1 only records the same
      // writing direction.
      return EqualNoCase(name, faceName) ? 4 : 1;
    });
  }
  // A name that singled fonts out settles the design; pitch and family only
  // break ties among fonts the name could not tell apart.
  if (scores.Best() - before <= 1)
    scores.AddToBest([&](size_t i) { return PitchAndFamilyScore(fonts[i], face, faceName); });
  scores.AddToBest([&](size_t i) { return WeightAndSlantScore(fonts[i], face); });
  *index = scores.First();
  // With fonts and metrics present some font is always chosen, even when neither name nor
  // character set fits.
  return kXlMatchFound;
}

int FontGroupTable(int request, int* count, int group, int position, std::u16string* name) {
  // Held while the name is copied out, so the caller's text does not depend on the table staying
  // installed.
  ModuleLockScope lock(kFontTableLock);
  // The first read installs the initial groups if no job has installed its own.
  if (g_groups == nullptr) g_groups = &InitialGroups();
  const auto& groups = *g_groups;
  if (request == kXlGroupCount) {
    if (count == nullptr) return 0;
    *count = static_cast<int>(groups.size());
    return 1;
  }
  // Failing past the end of a group is how callers find its length: they ask for rising positions
  // until the answer is 0.
  if (request != kXlGroupName || name == nullptr || group < 0 || position < 0 ||
      static_cast<size_t>(group) >= groups.size() || static_cast<size_t>(position) >= groups[group].size())
    return 0;
  *name = std::u16string(groups[group][position]);
  return 1;
}

void InstallJobFontGroupTable() {
  ModuleLockScope lock(kFontTableLock);
  // Applies to lookups in the whole process, not just to the job's own device context.
  g_groups = &JobGroups();
}

void ResetFontGroupTable() {
  ModuleLockScope lock(kFontTableLock);
  g_groups = &InitialGroups();
}

int CALLBACK EnumTrueTypeFacesProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM collector) {
  auto* faces = reinterpret_cast<XlFaceCollector*>(collector);
  // Returns 1 even for a font it skips, because 0 would stop the enumeration.
  if (font == nullptr || faces == nullptr || (fontType & TRUETYPE_FONTTYPE) == 0) return 1;
  // The face name need not end inside its field.
  const WCHAR* end = std::find(std::begin(font->lfFaceName), std::end(font->lfFaceName), u'\0');
  const std::u16string_view name(font->lfFaceName, static_cast<size_t>(end - font->lfFaceName));
  if (faces->names != nullptr) {
    faces->names->append(name);
    faces->names->push_back(u'\0');
  }
  // Counted whether or not names are stored, so a sizing pass and a filling pass agree. "Arial"
  // counts 6 with its zero; the list's closing zero is left to the caller.
  faces->count += name.size() + 1;
  return 1;
}
