// The favourites store on the sample model.
#include "favorite_command.h"

#include "favorite_data_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "description/userreg/current_user_reg.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

class FavoriteStore : public SampleModelTest {
 protected:
  CCurrentUserRegAccess Key(const std::u16string& name) {
    return CCurrentUserRegAccess(CUICmd_Favorite(data_.get()).Path() + u"\\" + WStringToHex4(name));
  }
  std::u16string Order(const std::u16string& name) {
    std::u16string order;
    Key(name).GetString(u"Order", &order);
    return order;
  }
  void Make(CUICmd_Favorite& store, const std::u16string& name) {
    ASSERT_TRUE(store.AddEntry(name));
    ASSERT_TRUE(store.SetComment(name, u"c"));
  }
};

TEST_F(FavoriteStore, FreshStoreHoldsTheBuiltInsThenTheUsersInOrder) {
  CUICmd_Favorite store(data_.get());
  ASSERT_TRUE(store.IsOpen());
  std::vector<std::u16string> names;
  ASSERT_TRUE(store.ReadOrderedNames(&names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Standard", u"Previous Settings", u"2-Sided", u"Transparencies"}));
  Make(store, u"Ab");
  EXPECT_FALSE(store.AddEntry(u"Ab"));
  EXPECT_TRUE(CCurrentUserRegAccess(store.Path() + u"\\00410062").KeyExists());
  EXPECT_EQ(Order(u"Ab"), u"4");
  std::vector<std::u16string> selectable;
  store.GetSelectableNames(&selectable);
  EXPECT_EQ(selectable, std::vector<std::u16string>{u"Ab"});
  // Outside the basic plane: two groups of four digits per character.
  Make(store, u"\U0001F600");
  EXPECT_TRUE(store.FindStoredName(u"\U0001F600"));
}

TEST_F(FavoriteStore, ValuesAgainstTheDefaults) {
  CUICmd_Favorite store(data_.get());
  Make(store, u"Mine");
  std::u16string value;
  bool isDefault = true;
  // No "Duplex" stored: a user favourite reads "None".
  EXPECT_TRUE(store.ReadValue(u"Mine", "Duplex", &value, &isDefault));
  EXPECT_EQ(value, u"None");
  ASSERT_TRUE(store.SaveValue(u"Mine", "MediaType", u"Recycled"));
  EXPECT_TRUE(store.ReadValue(u"Mine", "MediaType", &value, &isDefault));
  EXPECT_EQ(value, u"Recycled");
  // The default deletes the value, except for "Duplex".
  ASSERT_TRUE(store.SaveValue(u"Mine", "MediaType", store.GetDefaultValue("MediaType")));
  EXPECT_FALSE(store.ReadValue(u"Mine", "MediaType", &value, &isDefault));
  EXPECT_TRUE(isDefault);
  ASSERT_TRUE(store.SaveValue(u"Mine", "Duplex", store.GetDefaultValue("Duplex")));
  std::u16string raw;
  EXPECT_TRUE(Key(u"Mine").GetString(u"Duplex", &raw));
  // An "Encrypt" feature is stored enciphered and read back in the clear.
  ASSERT_TRUE(store.SaveValue(u"Mine", "JobOwnerNamePassword_User", u"s3cret"));
  ASSERT_TRUE(Key(u"Mine").GetString(u"JobOwnerNamePassword_User", &raw));
  EXPECT_NE(raw, u"s3cret");
  EXPECT_TRUE(store.ReadValue(u"Mine", "JobOwnerNamePassword_User", &value, &isDefault));
  EXPECT_EQ(value, u"s3cret");
  // A built-in favourite answers from the description.
  EXPECT_TRUE(store.ReadValue(u"2-Sided", "Duplex", &value, &isDefault));
  EXPECT_EQ(value, u"DuplexLongEdge");
  EXPECT_FALSE(store.SaveValue(u"2-Sided", "Duplex", u"None"));
  EXPECT_FALSE(store.DeleteEntry(u"Standard"));
}

TEST_F(FavoriteStore, DeleteAndRenameKeepTheOrder) {
  CUICmd_Favorite store(data_.get());
  for (const char16_t* name : {u"A", u"B", u"C"}) Make(store, name);
  ASSERT_TRUE(store.DeleteEntry(u"B"));
  EXPECT_EQ(Order(u"A"), u"4");
  EXPECT_EQ(Order(u"C"), u"5");
  EXPECT_FALSE(store.RenameEntry(u"A", u"C"));
  ASSERT_TRUE(store.RenameEntry(u"A", u"Z"));
  EXPECT_FALSE(store.FindStoredName(u"A"));
  EXPECT_EQ(Order(u"Z"), u"4");
  std::u16string comment;
  EXPECT_TRUE(store.GetComment(u"Z", &comment));
}

TEST_F(FavoriteStore, AnOrderOutOfRangeRenumbersInsteadOfDeleting) {
  CUICmd_Favorite store(data_.get());
  for (const char16_t* name : {u"A", u"B", u"C"}) Make(store, name);
  ASSERT_TRUE(Key(u"B").SetString(u"Order", u"70"));
  std::vector<std::u16string> names;
  ASSERT_TRUE(store.ReadOrderedNames(&names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Standard", u"Previous Settings", u"2-Sided", u"Transparencies", u"A", u"C", u"B"}));
  EXPECT_EQ(Order(u"B"), u"6");
  std::u16string comment;
  EXPECT_TRUE(store.GetComment(u"B", &comment));
}

// Two favourites added at once by two processes may share an order: both
// stay listed and are numbered again.
TEST_F(FavoriteStore, ASharedOrderRenumbersInsteadOfHiding) {
  CUICmd_Favorite store(data_.get());
  for (const char16_t* name : {u"A", u"B", u"C"}) Make(store, name);
  ASSERT_TRUE(Key(u"C").SetString(u"Order", u"5"));  // B's
  std::vector<std::u16string> names;
  ASSERT_TRUE(store.ReadOrderedNames(&names));
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"B"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"C"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), u""), 0);
  EXPECT_EQ(Order(u"A"), u"4");
  EXPECT_NE(Order(u"B"), Order(u"C"));
}

TEST_F(FavoriteStore, AnOldLayoutIsUpgraded) {
  {
    CUICmd_Favorite store(data_.get());
    Make(store, u"Kept");
    ASSERT_TRUE(store.AddEntry(u"Half"));  // no comment: a placeholder
  }
  CCurrentUserRegAccess(CUICmd_Favorite(data_.get()).Path()).SetString(u"DriverVersion", u"6.0");
  CUICmd_Favorite store(data_.get());
  std::vector<std::u16string> names;
  store.ReadOrderedNames(&names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Standard", u"Previous Settings", u"2-Sided", u"Transparencies", u"Kept"}));
  std::u16string version;
  CCurrentUserRegAccess(store.Path()).GetString(u"DriverVersion", &version);
  EXPECT_EQ(version, u"6.13.0.4");
}

TEST_F(FavoriteStore, WorkingCopyDeletesOnlyUserFavourites) {
  {
    CUICmd_Favorite store(data_.get());
    Make(store, u"Mine");
    ASSERT_TRUE(store.SaveValue(u"Mine", "MediaType", u"Recycled"));
  }
  CFavoriteDataCache cache(data_.get());
  std::vector<std::u16string> names;
  cache.GetNames(&names);
  ASSERT_EQ(names.size(), 5u);
  cache.SetCurrentIndex(cache.FindIndex(u"Mine"));
  std::u16string value;
  bool isDefault = false;
  ASSERT_TRUE(cache.GetValue("MediaType", &value, &isDefault));
  EXPECT_EQ(value, u"Recycled");
  std::map<std::string, std::u16string> values;
  ASSERT_TRUE(cache.GetEntryValues(&values));
  EXPECT_EQ(values.at("MediaType"), u"Recycled");
  EXPECT_EQ(values.at("Duplex"), u"None");
  ASSERT_TRUE(cache.DeleteCurrent());
  EXPECT_FALSE(CUICmd_Favorite(data_.get()).FindStoredName(u"Mine"));
  EXPECT_EQ(cache.CurrentIndex(), 0);  // the default favourite
  ASSERT_TRUE(cache.DeleteCurrent());  // a built-in: nothing happens
  cache.GetNames(&names);
  EXPECT_EQ(names.size(), 4u);
  // A favourite read from a file answers from its own values.
  auto entry = std::make_unique<FavoriteEntry>();
  entry->currentName = u"File";
  entry->features["MediaType"] = u"Recycled";
  CFavoriteFromFile file(entry.get());
  EXPECT_TRUE(file.GetValue("MediaType", &value));
  file.RemoveValue("MediaType");
  EXPECT_FALSE(file.GetValue("MediaType", &value));
  cache.AddEntry(std::move(entry));
  cache.SetCurrentIndex(cache.FindIndex(u"File"));
  ASSERT_TRUE(cache.GetValue("Duplex", &value, &isDefault));
  EXPECT_EQ(value, CUICmd_Favorite(data_.get()).GetDefaultValue("Duplex"));
}

}  // namespace
}  // namespace Qvpf::testing

namespace Qvpf::testing {
namespace {

std::u16string ChecksumText(const std::u16string& form, bool asSigned) {
  const WORD crc = Crc16Checksum(reinterpret_cast<const BYTE*>(form.data()), form.size() * 2);
  return Utf8ToWString(std::to_string(asSigned ? static_cast<int>(static_cast<int16_t>(crc)) : crc));
}

TEST_F(FavoriteStore, APaperSizeIsStoredWithItsForm) {
  CUICmd_Favorite store(data_.get());
  Make(store, u"Mine");
  ASSERT_EQ(data_->SetOption("SelectedFormType", "Common"), S_OK);
  ASSERT_TRUE(store.SavePaperSizeValue(u"Mine", "PaperSize", u"A5"));
  std::u16string raw;
  for (const auto& [name, want] : {std::pair{u"PaperSize", u"A5"}, {u"SelectedFormName", u"A5"},
                                   {u"SelectedFormType", u"Common"}}) {
    EXPECT_TRUE(Key(u"Mine").GetString(name, &raw)) << WStringToUtf8(name);
    EXPECT_EQ(raw, want) << WStringToUtf8(name);
  }
  EXPECT_FALSE(store.SavePaperSizeValue(u"2-Sided", "PaperSize", u"A5"));
  EXPECT_FALSE(store.SavePaperSizeValue(u"Unknown", "PaperSize", u"A5"));
}

TEST_F(FavoriteStore, AStoredPaperSizeIsCheckedAgainstItsForm) {
  struct Case {
    const char* what;
    std::string feature;
    std::optional<std::u16string> companion;
    std::u16string value;
    bool answer;
    std::u16string after;
    const char16_t* stored;  // the favourite's value of the feature afterwards; nullptr: absent
  };
  const std::u16string a5 = u"A5";
  const Case cases[] = {
      {"form still on its option", "PaperSize", u"A5", u"A5", true, u"A5", nullptr},
      {"form moved to another option", "PaperSize", u"A5", u"A4", true, u"A5", u"A5"},
      {"empty value finds the form", "PaperSize", u"B5 (JIS)", u"", true, u"B5", u"B5"},
      {"form gone", "PaperSize", u"No Such Form", u"A4", false, u"", nullptr},
      {"no form stored", "PaperSize", std::nullopt, u"A4", false, u"A4", nullptr},
      {"not a paper size", "Duplex", u"A5", u"None", false, u"None", nullptr},
      {"margins entry beyond six", "MarginsEntry7_PaperSize", u"A5", u"A4", false, u"A4", nullptr},
      {"checksum of the form", "OutputPaperSize", ChecksumText(a5, false), u"A4", true, u"A5", u"A5"},
      {"checksum kept signed", "OutputPaperSize", ChecksumText(a5, true), u"A5", true, u"A5", nullptr},
      {"checksum that is no number", "OutputPaperSize", u"12x", u"A4", false, u"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CUICmd_Favorite store(data_.get());
    store.DeleteEntry(u"Mine");
    Make(store, u"Mine");
    const std::string companion = c.feature == "OutputPaperSize" ? "SelectedOutputFormCRC" : "SelectedFormName";
    if (c.companion) {
      ASSERT_TRUE(Key(u"Mine").SetString(Utf8ToWString(companion), *c.companion));
    }
    std::u16string value = c.value;
    EXPECT_EQ(store.ValidateFormEntries(u"Mine", c.feature, &value), c.answer);
    EXPECT_EQ(value, c.after);
    std::u16string raw;
    const bool present = Key(u"Mine").GetString(Utf8ToWString(c.feature), &raw);
    EXPECT_EQ(present, c.stored != nullptr);
    if (c.stored && present) {
      EXPECT_EQ(raw, c.stored);
    }
  }
}

TEST_F(FavoriteStore, AnApplyIsKeptAsThePreviousSettings) {
  CUICmd_Favorite store(data_.get());
  const std::u16string previous = store.GetPreviousName();
  ASSERT_TRUE(Key(previous).SetString(u"Staple", u"TopLeft"));  // left from an older apply
  ASSERT_EQ(data_->SetOption("MediaType", "Recycled"), S_OK);
  ASSERT_TRUE(CUICmd_Favorite::SavePreviousOnApply(data_.get()));
  std::u16string value;
  bool isDefault = false;
  EXPECT_TRUE(store.ReadValue(previous, "MediaType", &value, &isDefault));
  EXPECT_EQ(value, u"Recycled");
  EXPECT_FALSE(Key(previous).GetString(u"Staple", &value));
  EXPECT_TRUE(Key(previous).GetString(u"Duplex", &value));
  // Not for PostScript.
  ASSERT_EQ(data_->SetOption("MediaType", "Plain"), S_OK);
  ASSERT_EQ(data_->SetOption("PDLKind", "PS"), S_OK);
  ASSERT_TRUE(CUICmd_Favorite::SavePreviousOnApply(data_.get()));
  EXPECT_TRUE(store.ReadValue(previous, "MediaType", &value, &isDefault));
  EXPECT_EQ(value, u"Recycled");
}

}  // namespace
}  // namespace Qvpf::testing
