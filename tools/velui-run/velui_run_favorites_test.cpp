// The favourites as a user meets them through velui-run: the favourite
// combo of the paper/output tab, what a pick applies, the messages of the
// changes the printer's rules make, and what the store keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"
#include "velwin/registry.h"

namespace {

// The current user's key of a stored favourite, found below the printer's
// "Favorite" key by the name's hexadecimal form; empty when there is none.
std::u16string FindFavoriteKey(HKEY parent, const std::u16string& path, const std::u16string& hexName, int depth = 0) {
  HKEY key = nullptr;
  if (depth > 8 || RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::u16string found;
  WCHAR child[256];
  for (DWORD i = 0; found.empty(); ++i) {
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, child, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const std::u16string name(child, size);
    const std::u16string below = path.empty() ? name : path + u"\\" + name;
    if (name == hexName && path.size() >= 9 && path.ends_with(u"\\Favorite"))
      found = below;
    else
      found = FindFavoriteKey(parent, below, hexName, depth + 1);
  }
  RegCloseKey(key);
  return found;
}

std::u16string HexName(const std::u16string& name) {
  std::u16string hex;
  for (char16_t c : name) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04x", unsigned(c));
    for (char d : std::string(digits)) hex += char16_t(d);
  }
  return hex;
}

// Paper/output tab: the favourite combo 64211.
class VeluiRunFavorites : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
  std::string Journal() { return Read("journal.txt"); }
};

// The combo lists the built-in favourites, then the user's, and shows the
// default one at first.
TEST_F(VeluiRunFavorites, TheComboListsEveryFavoriteAndShowsTheDefault) {
  ASSERT_EQ(Tool("favorite Corvus save Mine --comment 'for reports' Duplex=DuplexLongEdge").exit_code, 0);
  const auto run = Sheet("tab 1\nsnap favorite_combo\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string line = SnapLine("favorite_combo", 64211);
  EXPECT_TRUE(Has(line, "\"Standard\"")) << Read("favorite_combo.txt");
  EXPECT_TRUE(Has(Read("favorite_combo.txt"), "Transparencies")) << Read("favorite_combo.txt");
  EXPECT_TRUE(Has(Read("favorite_combo.txt"), "Mine")) << Read("favorite_combo.txt");
  ExpectPicture("favorite_combo");
}

// A built-in favourite whose values the rules change: its values apply,
// the rules take two-sided printing off the transparencies and say so.
TEST_F(VeluiRunFavorites, ABuiltInFavoriteTheRulesChangeIsTold) {
  const auto run = Sheet("tab 1\nanswer ok\nselect 64211 Transparencies\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Settings Not Available\": ")) << Journal();
  EXPECT_TRUE(Has(Journal(), "they were left out")) << Journal();
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nMediaType = Transparency\n")) << features;
  EXPECT_TRUE(Has(features, "\nDuplex = None\n")) << features;
}

// A job printed after a favourite was picked and the sheet closed with OK
// carries the favourite's settings in its header.
TEST_F(VeluiRunFavorites, AJobCarriesThePickedFavorite) {
  const auto run = Sheet("tab 1\nselect 64211 2-Sided\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const auto header = Tool("jobheader Corvus --pdl PCL");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
  EXPECT_TRUE(checked.ok) << checked.error;
  EXPECT_TRUE(Has(header.out, "\n@PJL SET DUPLEX=ON\n@PJL SET BINDING=LONGEDGE\n")) << header.out;
}

// A user favourite applies at once without a word when the rules keep it;
// a changed "Duplex" marks the field, a changed output bin does not.
TEST_F(VeluiRunFavorites, AUserFavoriteAppliesAndTheFieldMarksChanges) {
  ASSERT_EQ(Tool("favorite Corvus save Mine --comment 'for reports' MediaType=Recycled").exit_code, 0);
  const auto run = Sheet("tab 1\nselect 64211 Mine\nsnap favorite_picked\ntab 0\nselect 1130 Long Edge\ntab 1\n"
                         "snap favorite_changed\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_TRUE(Has(Features(), "\nMediaType = Recycled\n"));
  ExpectPicture("favorite_picked");
  ExpectPicture("favorite_changed");
}

// A user favourite that the rules change when it is picked (two-sided
// transparencies, as a favourite kept before the rule came could hold):
// message 59 tells the change; its OK writes it into the favourite, its
// Cancel keeps the favourite; the settings follow the rules either way.
TEST_F(VeluiRunFavorites, AUserFavoriteTheRulesChangeAsksAndOkMendsIt) {
  ASSERT_EQ(Tool("favorite Corvus save Slides --comment slides Duplex=DuplexLongEdge").exit_code, 0);
  const std::u16string key = FindFavoriteKey(HKEY_CURRENT_USER, u"", HexName(u"Slides"));
  ASSERT_FALSE(key.empty());
  HKEY favorite = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &favorite), ERROR_SUCCESS);
  const std::u16string media = u"Transparency";
  EXPECT_EQ(RegSetValueExW(favorite, u"MediaType", 0, REG_SZ, reinterpret_cast<const BYTE*>(media.c_str()),
                           DWORD((media.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(favorite);
  auto storedDuplex = [&] {
    WCHAR value[64] = {};
    DWORD size = sizeof value - sizeof(WCHAR);
    HKEY read = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &read) != ERROR_SUCCESS) return std::u16string(u"(no key)");
    const LSTATUS status = RegQueryValueExW(read, u"Duplex", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(read);
    return status == ERROR_SUCCESS ? std::u16string(value) : std::u16string(u"(none)");
  };
  for (const char* answer : {"cancel", "ok"}) {
    SCOPED_TRACE(answer);
    const auto run = Sheet(std::string("tab 1\nanswer ") + answer + "\nselect 64211 Slides\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
    EXPECT_TRUE(Has(Journal(), "message box \"Settings Not Available\": Favorites \"Slides\" holds settings"))
        << Journal();
    const std::string features = Features();
    EXPECT_TRUE(Has(features, "\nMediaType = Transparency\n")) << features;
    EXPECT_TRUE(Has(features, "\nDuplex = None\n")) << features;
    EXPECT_EQ(storedDuplex(), std::string(answer) == "ok" ? u"None" : u"DuplexLongEdge");
  }
}

// The save dialog from the tab's save button: a new name with a comment is
// stored after OK and shown in the combo; a later save overwrites it; Cancel
// writes nothing; a built-in name (57) and a new name with the list full
// (29) are refused.
TEST_F(VeluiRunFavorites, TheSaveDialogStoresTheCurrentSettings) {
  auto run = Sheet("tab 1\nclick 64212\ntype 64213 Office\ntype 64215 for reports\nsnap favorite_save\nok\n"
                   "snap favorite_saved\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_TRUE(Has(SnapLine("favorite_saved", 64211), "\"Office\"")) << Read("favorite_saved.txt");
  ExpectPicture("favorite_save");
  EXPECT_TRUE(Has(Tool("favorite Corvus list").out, "\nOffice: for reports\n")) << Tool("favorite Corvus list").out;

  run = Sheet("tab 1\nclick 64212\ntype 64213 Cancelled\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Tool("favorite Corvus list").out, "Cancelled"));

  run = Sheet("tab 1\nclick 64212\ntype 64213 Standard\nanswer ok\nok\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Name Already Used\": Favorites already holds an entry named \"Standard\"."))
      << Journal();
  EXPECT_FALSE(Has(Tool("favorite Corvus list").out, "Standard:"));

  // Saving again under the name overwrites it, with a comment of two lines.
  run = Sheet("tab 1\nclick 64212\ntype 64213 Office\nclick 64215\nkey home\nkey end shift\ntype 64215 again\n"
              "key enter\ntype 64215 and again\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Tool("favorite Corvus list").out, "\nOffice: again\\r\\nand again\n")) << Tool("favorite Corvus list").out;

  // With the list full (eight favourites) a new name is refused.
  for (int i = 1; i < 8; ++i) ASSERT_EQ(Tool("favorite Corvus save F" + std::to_string(i)).exit_code, 0);
  run = Sheet("tab 1\nclick 64212\ntype 64213 Ninth\nanswer ok\nok\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Limit Reached\": No more entries can be added to Favorites: at most 8 "))
      << Journal();
  EXPECT_FALSE(Has(Tool("favorite Corvus list").out, "Ninth"));
}

// The fax model's basic tab has the favourite combo of its own rows: the
// field tall enough for the favourites' marks at the system icon size. A
// pick applies the favourite there as on the first model.
TEST_F(VeluiRunFavorites, TheFaxModelsComboShowsTheMarksLarge) {
  InstallMarlo();
  ASSERT_EQ(Tool("favorite Marlo save Mine --comment 'for reports' Duplex=DuplexLongEdge").exit_code, 0);
  ASSERT_EQ(Tool("set Marlo --save preferences Duplex=None").exit_code, 0);
  const auto script = root() / "marlo.txt";
  std::ofstream(script) << "select 65521 Mine\nsnap favorite_marlo\nok\n";
  const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run document Marlo " + script.string() +
                                            " --out " + (root() / "out").string());
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string line = SnapLine("favorite_marlo", 65521);
  EXPECT_TRUE(Has(line, "\"Mine\"")) << Read("favorite_marlo.txt");
  // 31 pixels of field at 96 dots an inch, and the frame.
  EXPECT_TRUE(Has(line, "rect=(168,142)-(386,179)")) << line;
  ExpectPicture("favorite_marlo");
  EXPECT_TRUE(Has(Tool("features Marlo").out, "\nDuplex = DuplexLongEdge\n"));
}

}  // namespace
