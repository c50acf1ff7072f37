// The paper menus' entries over the sample model: the one separator
// between the standard forms and the others and the command ids around
// it, the custom size's entry text and its dialog, the input bins with
// what their trays report, and the checks of the dialog entries.
#include "paper_menus.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "description/text/string_convert.h"
#include "framework_test_util.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

class PaperMenusTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open("", {});
  }
  template <class C>
  std::unique_ptr<C> Entry(const char* name, WORD first = 1) {
    CCtrCreator creator(&sheet_, data_.get());
    std::unique_ptr<CMenuEntry> entry = creator.CreateMenuEntry(dialog_, 27, name, first);
    auto* typed = dynamic_cast<C*>(entry.get());
    EXPECT_NE(typed, nullptr) << name;
    if (!typed) return nullptr;
    entry.release();
    return std::unique_ptr<C>(typed);
  }
  // The items as "text" or "-" for a separator, "*" after a checked one.
  static std::vector<std::string> Items(const CMenuEntry& entry) {
    std::vector<std::string> items;
    for (size_t i = 0; i < entry.ItemCount(); ++i) {
      if (entry.Item(i).fType & MFT_SEPARATOR) {
        items.push_back("-");
        continue;
      }
      items.push_back(WStringToUtf8(entry.ItemText(i)) + (entry.Item(i).fState & MFS_CHECKED ? "*" : ""));
    }
    return items;
  }
};

TEST_F(PaperMenusTest, OneSeparatorBeforeTheFirstFormOfAnotherKind) {
  {
    // The custom size is the only other kind: the separator stands before it.
    auto sizes = Entry<CMenuItems_PaperSize>("MI_PaperSize", 10);
    ASSERT_NE(sizes, nullptr);
    const std::vector<std::string> items = Items(*sizes);
    ASSERT_EQ(items.size(), 11u) << ::testing::PrintToString(items);
    EXPECT_EQ(items.front(), "&A4 (210 x 297 mm)*");
    EXPECT_EQ(items[8], "&Tabloid (11 x 17\")");
    EXPECT_EQ(items[9], "-");
    EXPECT_EQ(items[10], "&Custom Size");
    EXPECT_EQ(std::count(items.begin(), items.end(), "-"), 1);
    EXPECT_EQ(sizes->GetSeparatorId(), 19);
    EXPECT_EQ(sizes->GetNextCommandId(), 21);
    // Ids before the separator are positions; after it, one less.
    EXPECT_EQ(sizes->IndexFromCommandId(10), 0u);
    EXPECT_EQ(sizes->IndexFromCommandId(18), 8u);
    EXPECT_EQ(sizes->IndexFromCommandId(20), 9u);
    // The command of an ordinary size selects it; ids outside the menu are
    // not its own.
    EXPECT_TRUE(sizes->OnMenuCommand(12));
    EXPECT_EQ(Current("PaperSize"), "B5");
    EXPECT_FALSE(sizes->OnMenuCommand(9));
    EXPECT_FALSE(sizes->OnMenuCommand(21));
    EXPECT_EQ(Current("PaperSize"), "B5");
  }
}

// The custom size's entry shows the size set now through its placeholders
// and opens its dialog without selecting it.
TEST_F(PaperMenusTest, TheCustomSizeEntryOpensItsDialogUnselected) {
  ASSERT_EQ(data_->SetOptionInt("CustomPageWidth", 2105), S_OK);
  ASSERT_EQ(data_->SetOptionInt("CustomPageLength", 2979), S_OK);
  EXPECT_EQ(FillCustomSizeText(data_.get(), u"Custom (%s x %s mm)"), u"Custom (210 x 297 mm)");
  EXPECT_EQ(FillCustomSizeText(data_.get(), u"%d %s %s %s"), u"%d 210 297 %s");
  EXPECT_EQ(FillCustomSizeText(data_.get(), std::u16string(300, u'x')).size(), kCustomSizeTextMax);

  auto sizes = Entry<CMenuItems_PaperSize>("MI_PaperSize", 1);
  ASSERT_NE(sizes, nullptr);
  // The custom form dialog is answered with Cancel: the paper stays.
  velwin::dialog::SetModalIdleHook([](HWND dialog) { EndDialog(dialog, IDCANCEL); });
  EXPECT_TRUE(sizes->OnMenuCommand(11));
  velwin::dialog::SetModalIdleHook({});
  EXPECT_EQ(Current("PaperSize"), "A4");
}

TEST_F(PaperMenusTest, TraysCarryWhatTheyReport) {
  Set("TrayComposition", "3Tray");
  ASSERT_EQ(data_->SetOption("PaperSize_Tray1", "A4"), S_OK);
  ASSERT_EQ(data_->SetOption("PaperDirection_Tray1", "LEF"), S_OK);
  ASSERT_EQ(data_->SetOption("PaperType_Tray1", "Plain"), S_OK);
  ASSERT_EQ(data_->SetOption("PaperColor_Tray1", "White"), S_OK);
  ASSERT_EQ(data_->SetOption("PaperSize_Tray2", "A4"), S_OK);
  ASSERT_EQ(data_->SetOption("PaperSize_Tray3", "*Size:210000,297000"), S_OK);
  handler_->RefreshFeaturesInfo();
  auto bins = Entry<CMenuItems_InputBin>("MI_InputBin", 1);
  ASSERT_NE(bins, nullptr);
  const std::vector<std::string> items = Items(*bins);
  ASSERT_GE(items.size(), 4u) << ::testing::PrintToString(items);
  // The automatic choice carries nothing; A4 is in two trays and keeps its
  // bracketed part.
  EXPECT_EQ(items[0], "&Auto Select*");
  EXPECT_EQ(items[1], "&Tray 1 - A4 (210 x 297 mm), LEF, Plain, White");
  EXPECT_EQ(items[2], "&Tray 2 - A4 (210 x 297 mm)");
  // The custom size in the user's unit (inches here).
  EXPECT_EQ(items[3], "&Tray 3 - 8.2x11.6\"");
}

TEST_F(PaperMenusTest, DialogEntriesAreCheckedWhileInUse) {
  struct Case {
    const char* entry;
    const char* feature;
    const char* option;
    bool checked;
  } cases[] = {
      {"MI_MixedSizeSettings", "EnableMixSizePrint", "False", false},
      {"MI_MixedSizeSettings", "EnableMixSizePrint", "True", true},
      {"MI_TransparencySeparators", "SeparatorOptions", "None", false},
      {"MI_TransparencySeparators", "SeparatorOptions", "Blank", true},
      {"MI_TransparencySeparators", "SeparatorOptions", "Printed", true},
      {"MI_SeparatorsCovers", "AddFrontCover", "Off", false},
      {"MI_SeparatorsCovers", "AddFrontCover", "On", true},
      {"MI_SeparatorsCovers", "AddBackCover", "On", true},
      // The sample's separators are switched by "False"/"True".
      {"MI_SeparatorsCovers", "InsertSeparators", "False", false},
      {"MI_SeparatorsCovers", "InsertSeparators", "True", true},
  };
  for (const Case& c : cases) {
    Build(false, "");
    Set(c.feature, c.option);
    CCtrCreator creator(&sheet_, data_.get());
    std::unique_ptr<CMenuEntry> entry = creator.CreateMenuEntry(dialog_, 27, c.entry, 1);
    ASSERT_NE(entry, nullptr) << c.entry;
    ASSERT_EQ(entry->ItemCount(), 1u) << c.entry;
    EXPECT_EQ((entry->Item(0).fState & MF_CHECKED) != 0, c.checked) << c.entry << " " << c.feature << "=" << c.option;
  }
}

}  // namespace
}  // namespace Qvpf
