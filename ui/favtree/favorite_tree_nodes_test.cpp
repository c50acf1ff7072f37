// The favourite tree's leaves on the sample model, for a favourite read
// from a file: protected texts masked, measures in the user's unit, marks
// only where the favourite gives the value.
#include "favorite_value_nodes.h"

#include <gtest/gtest.h>

#include "description/text/string_convert.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

class FavoriteTreeNodes : public SampleModelTest {
 protected:
  // The entry gives only three features, so any other, such as LeftRightShift, falls back to its
  // default. The index is then set to the last entry, the one just added, because the nodes read
  // whichever entry is current.
  void SetUp() override {
    SampleModelTest::SetUp();
    cache_ = std::make_unique<CFavoriteDataCache>(data_.get());
    auto entry = std::make_unique<FavoriteEntry>();
    entry->storedName = entry->currentName = u"From a file";
    entry->features = {{"SecurePrintPasscode", u"123456"}, {"UpDownShift", u"-25"}, {"Duplex", u"None"}};
    cache_->AddEntry(std::move(entry));
    cache_->SetCurrentIndex(int(cache_->Entries().size()) - 1);
  }
  // Context, dialog and tree window are null, so a node type used here must make its text from the
  // data and the cache alone. IsMarked has to be read after GetText, since that call sets the
  // mark.
  template <class Node>
  std::u16string Text(const char* item, bool* marked = nullptr) {
    Node node(nullptr, data_.get(), nullptr, item, nullptr, cache_.get());
    const std::u16string text = node.GetText();
    if (marked) *marked = node.IsMarked();
    return text;
  }
  // The size test comes first because the subtraction would wrap for a text shorter than the
  // ending.
  static bool EndsWith(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  std::unique_ptr<CFavoriteDataCache> cache_;
};

// Six characters give six asterisks after the separator; the asterisk at the front is the
// favourite's mark and not part of the mask.
TEST_F(FavoriteTreeNodes, AProtectedTextShowsOnlyAsterisks) {
  bool marked = false;
  const std::u16string text = Text<CNodeItem_Favorite_Text>("EDT_D002_SecurePrintPasscode", &marked);
  EXPECT_TRUE(EndsWith(text, u" : ******")) << WStringToUtf8(text);
  EXPECT_EQ(text.find(u"123456"), std::u16string::npos);
  EXPECT_EQ(text.front(), u'*');
  EXPECT_TRUE(marked);
}

// The stored -25 is in tenths of a millimetre: -2.5 mm, or about -0.098 inch, which rounds to
// -0.10.
TEST_F(FavoriteTreeNodes, AMeasureFollowsTheUnitAndTheMark) {
  ASSERT_EQ(data_->SetOption("Units", "Millimeter"), S_OK);
  bool marked = false;
  std::u16string text = Text<CNodeItem_Favorite_Number>("SPN_D024_UpDownShift", &marked);
  EXPECT_TRUE(EndsWith(text, u" : -2.5")) << WStringToUtf8(text);
  EXPECT_TRUE(marked);
  ASSERT_EQ(data_->SetOption("Units", "Inches"), S_OK);
  EXPECT_TRUE(EndsWith(Text<CNodeItem_Favorite_Number>("SPN_D024_UpDownShift"), u" : -0.10"));
  // A measure the favourite does not give shows the default, unmarked.
  text = Text<CNodeItem_Favorite_Number>("SPN_D024_LeftRightShift", &marked);
  EXPECT_TRUE(EndsWith(text, u" : 0.00")) << WStringToUtf8(text);
  EXPECT_NE(text.front(), u'*');
  EXPECT_FALSE(marked);
}

}  // namespace
}  // namespace Qvpf::testing
