// An imported favourite tried on the sample printer.
#include "favorite_import_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "favorite_command.h"
#include "favorite_data_cache.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

// Opening the document properties staples a favourite on transparencies.
const char kOpenRule[] =
    "*ConstraintsArray: OpenedOnTransparency\n{\n"
    "    *Constraint: LIST(DocProp:OPEN, CHANGE, Duplex.None, CST_MEDIA_DUPLEX)\n"
    "    *Constraint: LIST(MediaType.Transparency, NORMAL, NONE)\n}\n";

class FavoriteImport : public SampleModelTest {};

TEST_F(FavoriteImport, TheRulesOfOpeningBringTheEntryInLine) {
  Build(false, kOpenRule);
  ASSERT_EQ(data_->SetOption("MediaType", "Recycled"), S_OK);
  struct Case {
    const char* what;
    std::map<std::string, std::u16string> features, after;
    std::vector<CstRecord> changes;
  } cases[] = {
      {"the rule fires on the file's values", {{"MediaType", u"Transparency"}, {"Duplex", u"DuplexLongEdge"}},
       {{"MediaType", u"Transparency"}},  // "None" is the default: it leaves the entry
       {{"Duplex", "None", 0}}},
      // Without "Duplex" the entry is tried with the default, which the rule keeps.
      {"a value the entry lacks is its default", {{"MediaType", u"Transparency"}},
       {{"MediaType", u"Transparency"}}, {}},
      {"nothing to change", {{"MediaType", u"Plain"}, {"Duplex", u"DuplexLongEdge"}},
       {{"MediaType", u"Plain"}, {"Duplex", u"DuplexLongEdge"}}, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    FavoriteEntry entry;
    entry.features = c.features;
    const FavoriteImportCheck check = CheckImportedFavorite(data_.get(), &entry);
    EXPECT_TRUE(check.allowed);
    std::vector<CstRecord> changes = check.changes;
    for (auto& r : changes) r.code = 0;
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(entry.features, c.after);
    // The current settings are as they were.
    EXPECT_EQ(Get("MediaType"), "Recycled");
    EXPECT_EQ(Get("Duplex"), "None");
  }
}

TEST_F(FavoriteImport, ValuesTheCustomizationRefusesLeaveTheEntryAsItIs) {
  Build(true, kOpenRule);
  ASSERT_EQ(Get("Duplex"), "DuplexLongEdge");
  FavoriteEntry entry;
  entry.features = {{"MediaType", u"Transparency"}, {"Duplex", u"None"}};
  const auto before = entry.features;
  const FavoriteImportCheck check = CheckImportedFavorite(data_.get(), &entry);
  EXPECT_FALSE(check.allowed);
  EXPECT_EQ(entry.features, before);
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  EXPECT_EQ(Get("MediaType"), "Plain");
}


// While the header and footer are the user's own, a favourite neither
// stores them nor changes them when it is applied.
class HeaderFooterOfFavorites : public SampleModelTest {
 protected:
  void UsersOwn(bool on) { ASSERT_EQ(data_->SetOption("IsEnableChangeHF", on ? "True" : "False"), S_OK); }
};

TEST_F(HeaderFooterOfFavorites, TheSeventeenFeaturesLeaveTheListWhileTheyAreTheUsers) {
  Build(false);
  const auto count = [](const std::vector<std::string>& list) {
    return std::count_if(list.begin(), list.end(), [](const std::string& f) { return f.starts_with("HF"); });
  };
  UsersOwn(false);
  EXPECT_EQ(count(CUICmd_Favorite(data_.get()).GetFeatureList()), 17);
  UsersOwn(true);
  CUICmd_Favorite store(data_.get());
  EXPECT_EQ(count(store.GetFeatureList()), 0);
  EXPECT_NE(std::find(store.GetFeatureList().begin(), store.GetFeatureList().end(), "Duplex"),
            store.GetFeatureList().end());
}

TEST_F(HeaderFooterOfFavorites, ChangesKeepTheCurrentHeaderAndFooter) {
  Build(false);
  ASSERT_EQ(data_->SetOption("HFTimePosition", "Top"), S_OK);  // the default is RightTop
  using Solutions = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    std::map<std::string, std::u16string> favorite;
    Solutions kept;
    std::vector<std::string> changed;
  } cases[] = {
      {"an item switched on: its place is emptied",
       {{"HFUserNameToPrint", u"On"}, {"HFUserNamePosition", u"Bottom"}},
       {{"HFUserNamePosition", ""}, {"HFTimePosition", "Top"}},
       {"HFUserNameToPrint", "HFUserNamePosition", "HFTimeToPrint"}},
      {"an item as it is", {{"HFUserNameToPrint", u"Off"}}, {{"HFTimePosition", "Top"}}, {"HFTimeToPrint"}},
      {"another place alone: the current one is kept", {{"HFDatePosition", u"Bottom"}},
       {{"HFDatePosition", "RightTop"}, {"HFTimePosition", "Top"}},
       {"HFDateToPrint", "HFDatePosition", "HFTimeToPrint"}},
      {"the same time item: nothing about it", {{"HFTimeToPrint", u"Off"}}, {}, {}},
      {"another font keeps the current one", {{"HFTimeToPrint", u"Off"}, {"HFFont", u"DejaVu Serif"}},
       {{"HFFont", "DejaVu Sans"}}, {"HFFont"}},
      {"the same font", {{"HFTimeToPrint", u"Off"}, {"HFFont", u"DejaVu Sans"}, {"HFFontSize", u"10"}}, {}, {}},
  };
  UsersOwn(true);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    FavoriteEntry entry;
    entry.features = c.favorite;
    CFavoriteFromFile source(&entry);
    CFinalSolutionsInfo collector;
    std::vector<std::string> changed;
    bool any = false;
    CUICmd_Favorite(data_.get()).CollectHeaderFooterChanges(&source, &collector, &changed, &any);
    Solutions kept;
    for (const auto& r : collector.GetSolutions()) kept[r->feature] = r->option;
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(any, !c.changed.empty());
  }
  // An empty current font is the model's default font.
  ASSERT_EQ(data_->SetOption("HFFont", ""), S_OK);
  FavoriteEntry entry;
  entry.features = {{"HFTimeToPrint", u"Off"}, {"HFFont", u"DejaVu Sans"}};
  CFavoriteFromFile source(&entry);
  CFinalSolutionsInfo collector;
  std::vector<std::string> changed;
  bool any = false;
  CUICmd_Favorite(data_.get()).CollectHeaderFooterChanges(&source, &collector, &changed, &any);
  EXPECT_FALSE(any);
  // Not the user's own: the favourite's header and footer apply.
  UsersOwn(false);
  entry.features = {{"HFUserNameToPrint", u"On"}};
  CUICmd_Favorite(data_.get()).CollectHeaderFooterChanges(&source, &collector, &changed, &any);
  EXPECT_FALSE(any);
  EXPECT_TRUE(collector.GetSolutions().empty());
}

TEST_F(HeaderFooterOfFavorites, AnImportedFavoriteLosesTheHeaderAndFooterItChanges) {
  Build(false);
  UsersOwn(true);
  FavoriteEntry entry;
  entry.features = {{"Duplex", u"None"}, {"HFUserNameToPrint", u"On"}, {"HFUserNamePosition", u"Bottom"}};
  const FavoriteImportCheck check = CheckImportedFavorite(data_.get(), &entry);
  EXPECT_TRUE(check.allowed);
  ASSERT_FALSE(check.changes.empty());
  EXPECT_EQ(check.changes.front().feature, "HFUserNamePosition");
  EXPECT_EQ(entry.features.count("HFUserNameToPrint"), 0u);
  EXPECT_EQ(Get("HFUserNameToPrint"), "Off") << "the current settings stay";
}

}  // namespace
}  // namespace Qvpf::testing
