// The special-pages Defaults command over the sample model: the add
// dialog's settings and those of its paper dialog back to their defaults,
// the open switches never, the page lists kept in a multiple edit.
#include "sp_default_command.h"

#include <gtest/gtest.h>

#include "sp_sample_test_util.h"

namespace Qvpf {
namespace {

// The add dialog holds SPPaperType, InsertPages and the open switch, while SPPaperColor sits in
// the paper dialog alone. Its reset therefore shows that the command reaches beyond the layout
// name it is given.
const char kDialogs[] =
    "*Feature: OpenSPAdvancedPaperSelection\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Dialog: DLG_D036_AddInserts\n{\n"
    "    *ComboBox: CMB_D036_PaperType\n    {\n        *Feature: SPPaperType\n    }\n"
    "    *EditBox: EDT_D036_Pages\n    {\n        *Feature: InsertPages\n    }\n"
    "    *ComboBox: CMB_D036_Open\n    {\n        *Feature: OpenSPAdvancedPaperSelection\n    }\n"
    "}\n"
    "*Dialog: DLG_D039_SPAdvancedPaperSelection\n{\n"
    "    *ComboBox: CMB_D039_PaperColor\n    {\n        *Feature: SPPaperColor\n    }\n"
    "}\n";

class SpDefaultCommandTest : public testing::SpecialPagesSample {
 protected:
  void SetUp() override {
    SpecialPagesSample::SetUp();
    // The extra dialogs go in after the base fixture is set up, and each test gets a fresh build.
    Build(false, kDialogs);
  }
  // Reads the wide value, since the page list is set with SetOptionW. A feature that can't be read
  // leaves the text empty.
  std::u16string Text(const char* feature) {
    std::u16string value;
    data_->GetOptionW(feature, &value);
    return value;
  }
};

// Both rows start from the same settings and differ in the number of selected inserts: with one
// the page list is emptied, with two "3,5" has to survive.
TEST_F(SpDefaultCommandTest, AddDialogBackToItsDefaults) {
  const struct {
    const char* name;
    int selectedInserts;
    const char16_t* pages;
  } rows[] = {
      {"one insert edited", 1, u""},
      {"several inserts edited at once", 2, u"3,5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both rows run on one fixture, so the first row's inserts must go before new ones are
    // appended.
    Model().Elements().clear();
    AppendInserts(3, 2);
    // Counts down over the list: 1 selects the first element, 2 the first two.
    int left = row.selectedInserts;
    for (auto& element : Model().Elements())
      if (left-- > 0) element->SetState(kSPSelected);
    Model().SetOpenMode(kSPOpenEdit);
    // Each value is moved off its default, so a reset can be told from a setting that was never
    // touched.
    SetAll({{"SPPaperType", "Recycled"}, {"SPPaperColor", "White"}, {"OpenSPAdvancedPaperSelection", "On"}});
    ASSERT_EQ(data_->SetOptionW("InsertPages", u"3,5"), S_OK);
    EXPECT_EQ(CUICmd_Default_SP(data_.get(), 1, "DLG_D036_AddInserts").Execute(), 1);
    EXPECT_EQ(Get("SPPaperType"), "Plain");
    EXPECT_EQ(Get("SPPaperColor"), "Auto") << "the paper dialog's settings too";
    EXPECT_EQ(Get("OpenSPAdvancedPaperSelection"), "On") << "an open switch is never reset";
    EXPECT_EQ(Text("InsertPages"), row.pages);
  }
}

TEST_F(SpDefaultCommandTest, ResetOfTheSummaryEmptiesTheList) {
  // A reset of everything covers the stored summary: the list is emptied
  // and the empty summary stored; an empty list leaves the stored one.
  AppendInserts(3, 2);
  DWORD size = 0;
  const BYTE* written = Model().WriteSummary(&size);
  ASSERT_EQ(data_->SetBinaryValue("SpecialPagesSummary", written, size), S_OK);
  // The bytes are copied before the command runs, as they serve later both for comparison and for
  // storing again.
  std::vector<BYTE> before(size);
  std::copy(written, written + size, before.begin());
  CUICmd_DefaultAll(data_.get(), 1, 1).Execute();
  EXPECT_TRUE(Model().Elements().empty());
  BYTE stored[8283] = {};
  // Goes in as the buffer's capacity, and is set again before the second read.
  DWORD storedSize = sizeof stored;
  ASSERT_EQ(data_->GetBinaryValue("SpecialPagesSummary", stored, &storedSize), S_OK);
  EXPECT_NE(std::vector<BYTE>(stored, stored + std::min<DWORD>(storedSize, DWORD(before.size()))), before);

  // The full summary is put back while the list stays empty, which is the case where the reset has
  // nothing to clear.
  ASSERT_EQ(data_->SetBinaryValue("SpecialPagesSummary", before.data(), DWORD(before.size())), S_OK);
  CUICmd_DefaultAll(data_.get(), 1, 1).Execute();
  storedSize = sizeof stored;
  ASSERT_EQ(data_->GetBinaryValue("SpecialPagesSummary", stored, &storedSize), S_OK);
  EXPECT_EQ(std::vector<BYTE>(stored, stored + std::min<DWORD>(storedSize, DWORD(before.size()))), before)
      << "the list was already empty: the stored summary is left";
}

}  // namespace
}  // namespace Qvpf
