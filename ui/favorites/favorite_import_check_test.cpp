// An imported favourite tried on the sample printer.
#include "favorite_import_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "favorite_command.h"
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

}  // namespace
}  // namespace Qvpf::testing
