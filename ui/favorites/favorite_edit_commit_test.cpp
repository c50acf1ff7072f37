// What the edit dialog's working copy writes at OK, on the sample model.
#include "favorite_edit_commit.h"

#include <gtest/gtest.h>

#include "favorite_data_cache.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

class FavoriteEditCommit : public SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    CUICmd_Favorite store(data_.get());
    for (const char16_t* name : {u"Office", u"Home"}) {
      ASSERT_TRUE(store.AddEntry(name));
      ASSERT_TRUE(store.SetComment(name, u"was"));
    }
    ASSERT_TRUE(store.SaveValue(u"Office", "Duplex", u"DuplexLongEdge"));
  }
  std::vector<std::u16string> Stored() {
    std::vector<std::u16string> names;
    CUICmd_Favorite(data_.get()).ReadOrderedNames(&names);
    return names;
  }
  std::u16string Comment(const std::u16string& name) {
    std::u16string comment;
    CUICmd_Favorite(data_.get()).GetComment(name, &comment);
    return comment;
  }
  std::u16string Value(const std::u16string& name, const std::string& feature) {
    std::u16string value;
    bool isDefault = false;
    CUICmd_Favorite(data_.get()).ReadValue(name, feature, &value, &isDefault);
    return value;
  }
  static std::unique_ptr<FavoriteEntry> Imported(const std::u16string& name, const std::u16string& duplex) {
    auto entry = std::make_unique<FavoriteEntry>();
    entry->storedName = entry->currentName = name;
    entry->comment = u"from a file";
    entry->features["Duplex"] = duplex;
    return entry;
  }
};

// Renames, comments, a move and an import, all at once; the built-ins keep
// their place relative to the rest.
TEST_F(FavoriteEditCommit, WritesRenamesCommentsImportsAndTheOrder) {
  CFavoriteDataCache cache(data_.get());
  ASSERT_EQ(cache.Entries().size(), 6u);
  cache.SetCurrentIndex(5);  // Home
  cache.Current()->currentName = u"Garden";
  cache.Current()->comment = u"line 1\r\nline 2";
  EXPECT_TRUE(cache.MoveCurrent(-1));
  EXPECT_EQ(cache.CurrentIndex(), 4);
  EXPECT_FALSE((cache.SetCurrentIndex(5), cache.MoveCurrent(1)));
  cache.AddEntry(Imported(u"Away", u"DuplexShortEdge"));
  CommitFavoriteEdits(&cache);

  EXPECT_EQ(Stored(), (std::vector<std::u16string>{u"Standard", u"Previous Settings", u"2-Sided", u"Transparencies",
                                                   u"Garden", u"Office", u"Away"}));
  EXPECT_EQ(Comment(u"Garden"), u"line 1\r\nline 2");
  EXPECT_EQ(Comment(u"Away"), u"from a file");
  EXPECT_EQ(Value(u"Away", "Duplex"), u"DuplexShortEdge");
  EXPECT_EQ(Value(u"Office", "Duplex"), u"DuplexLongEdge");
}

// An imported copy still under a stored name is left out: its values
// would overwrite that favourite. Renamed, it is stored.
TEST_F(FavoriteEditCommit, AnImportUnderATakenNameNeverOverwrites) {
  {
    CFavoriteDataCache cache(data_.get());
    cache.AddEntry(Imported(u"Office", u"None"));
    EXPECT_EQ(cache.CurrentIndex(), 6);
    CommitFavoriteEdits(&cache);
  }
  EXPECT_EQ(Value(u"Office", "Duplex"), u"DuplexLongEdge");
  EXPECT_EQ(Comment(u"Office"), u"was");
  EXPECT_EQ(Stored().size(), 6u);

  CFavoriteDataCache cache(data_.get());
  cache.AddEntry(Imported(u"Office", u"None"));
  cache.Current()->currentName = u"Office 2";
  CommitFavoriteEdits(&cache);
  EXPECT_EQ(Stored().back(), u"Office 2");
  EXPECT_EQ(Comment(u"Office 2"), u"from a file");
  EXPECT_EQ(Value(u"Office", "Duplex"), u"DuplexLongEdge");
}

}  // namespace
}  // namespace Qvpf::testing
