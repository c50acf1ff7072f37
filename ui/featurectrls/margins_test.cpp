// The print-margins model over the sample model with six entries and the
// margins of any other paper.
#include "margins.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

std::string MarginFeatures() {
  auto side = [](const std::string& name, int defaultValue) {
    return "*Feature: " + name + "\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: WORD\n" +
           "    *DefaultOption: \"" + std::to_string(defaultValue) + "\"\n    *MinValue: 0\n    *MaxValue: 3000\n}\n";
  };
  std::string text;
  for (int n = 1; n <= 6; ++n) {
    const std::string prefix = "MarginsEntry" + std::to_string(n);
    // The entry's paper is stored as its number, 0 for none.
    text += "*Feature: " + prefix +
            "_PaperSize\n{\n    *OEMDataType: TEMPORARY\n    *DataType: LONG\n    *InputType: Integer\n"
            "    *DefaultOption: 0\n}\n";
    for (const char* s : {"_Left", "_Right", "_Top", "_Bottom"}) text += side(prefix + s, 42);
  }
  for (const char* s : {"_Left", "_Right", "_Top", "_Bottom"}) text += side(std::string("Margins") + s, 50);
  return text;
}

class MarginsTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, MarginFeatures());
  }
};

TEST_F(MarginsTest, ReadsSixEntriesAndTheOtherPaper) {
  Set("MarginsEntry2_PaperSize", "A5");
  Set("MarginsEntry2_Left", "100");
  Set("MarginsEntry2_Top", "200");
  Set("MarginsEntry2_Right", "300");
  Set("MarginsEntry2_Bottom", "400");
  Set("Margins_Left", "7");
  CMargins margins(data_.get());
  RECT r{};
  margins.GetMargins(2, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 400);
  EXPECT_EQ(margins.GetPaperSize(2), "A5");
  EXPECT_EQ(margins.GetPaperSize(1), "NotDefined");
  margins.GetMargins(1, &r);
  EXPECT_EQ(r.left, 42);
  EXPECT_EQ(margins.GetPaperSize(7), "dummy");
  margins.GetMargins(7, &r);
  EXPECT_EQ(r.left, 7);
  EXPECT_EQ(r.bottom, 50);
  // Numbers no entry has answer nothing.
  for (int n : {0, 8, -1}) {
    margins.GetMargins(n, &r);
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0) << n;
    EXPECT_EQ(margins.GetPaperSize(n), "") << n;
  }
}

TEST_F(MarginsTest, ResetWritesTheDefaultsAndKeepsTheSnapshot) {
  Set("MarginsEntry3_Left", "900");
  Set("MarginsEntry3_Bottom", "901");
  Set("MarginsEntry4_Left", "902");
  Set("Margins_Right", "903");
  CMargins margins(data_.get());
  margins.ResetToDefaults(3);
  margins.ResetToDefaults(7);
  EXPECT_EQ(Get("MarginsEntry3_Left"), "42");
  EXPECT_EQ(Get("MarginsEntry3_Bottom"), "42");
  EXPECT_EQ(Get("MarginsEntry4_Left"), "902") << "another entry";
  EXPECT_EQ(Get("Margins_Right"), "50");
  RECT r{};
  margins.GetMargins(3, &r);
  EXPECT_EQ(r.left, 900) << "the object keeps what it read";
}

// A model without the margin features reads zeros and empty papers.
TEST_F(MarginsTest, UnreadableSettingsReadAsNothing) {
  editSample_ = testing::RemoveSampleMargins;
  Build(false);
  CMargins margins(data_.get());
  RECT r{1, 1, 1, 1};
  margins.GetMargins(1, &r);
  EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
  EXPECT_EQ(margins.GetPaperSize(1), "");
  margins.ResetToDefaults(1);
}

}  // namespace
}  // namespace Qvpf
