// The tray texts over the sample model with what a device query could
// report: size names with and without their bracketed part, custom sizes
// in both unit systems, feed directions, user-named types and colours,
// and the size names several trays share.
#include "tray_texts.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

// A user-given paper name as the device query stores it.
const char kCustomName[] =
    "*Feature: Custom01_CustomName\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(32)\n"
    "    *DefaultOption: \"\"\n}\n";

class TrayTextsTest : public testing::SampleDialogTest {
 protected:
  // The sample with a feed direction reported front to back, for a user
  // whose locale measures in inches (United States) or millimetres
  // (Germany): the default of the length units follows it.
  void BuildEdited(bool inches) {
    ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", inches ? "0x0409" : "0x0407"));
    editSample_ = [](std::string& dxd) {
      const std::string directions = "    *Option: TB\n";
      dxd.replace(dxd.find(directions), directions.size(), directions + "    *Option: FB\n");
    };
    BuildSheet(kCustomName);
  }
  void Report(const char* feature, const char* value) {
    ASSERT_EQ(data_->SetOption(feature, value), S_OK) << feature << "=" << value;
  }
};

TEST_F(TrayTextsTest, SizeTexts) {
  struct Case {
    bool inches;
    const char* reported;
    const char16_t* shared;
    bool found;
    const char16_t* text;
  } cases[] = {
      // The bracketed size stays only where several trays hold the name.
      {false, "A4", u"", true, u"A4"},
      {false, "A4", u"|Letter||A4|", true, u"A4 (210 x 297 mm)"},
      {false, "A4", u"|A4 (210 x 297 mm)|", true, u"A4"},
      {false, "Letter", u"", true, u"Letter"},
      // Custom sizes in micrometres, truncated to whole millimetres or to
      // tenths of an inch.
      {false, "*Size:215900,279400", u"", true, u"215x279mm"},
      {true, "*Size:215900,279400", u"", true, u"8.5x11.0\""},
      {true, "*Size:210000,297000", u"", true, u"8.2x11.6\""},
      // What is not a size gives no text.
      {false, "", u"", false, u""},
      {false, "*Size:210000", u"", false, u""},
      {false, "*Size,1:2", u"", false, u""},
      {false, "*Size:21x,297000", u"", false, u""},
      {false, "NoSuchPaper", u"", false, u""},
  };
  for (const Case& c : cases) {
    BuildEdited(c.inches);
    Report("PaperSize_Tray2", c.reported);
    std::u16string text = u"before";
    EXPECT_EQ(GetTrayPaperSizeText("PaperSize_Tray2", &text, data_.get(), c.shared), c.found) << c.reported;
    EXPECT_EQ(text, c.found ? std::u16string(c.text) : u"before") << c.reported;
  }
}

TEST_F(TrayTextsTest, DirectionTypeAndColourTexts) {
  BuildEdited(false);
  Report("Custom01_CustomName", "Blue Card");
  struct Case {
    const char* feedDirection;
    const char* feature;
    const char* reported;
    bool found;
    const char16_t* text;
  } cases[] = {
      {"LR", "PaperDirection_Tray1", "LEF", true, u"LEF"},
      {"LR", "PaperDirection_Tray1", "SEF", true, u"SEF"},
      // Fed front to back, the two directions trade their texts.
      {"FB", "PaperDirection_Tray1", "LEF", true, u"SEF"},
      {"FB", "PaperDirection_Tray1", "SEF", true, u"LEF"},
      {"LR", "PaperDirection_Tray1", "", false, u""},
      {"LR", "PaperDirection_Tray1", "lef", false, u""},
      // Types lose their bracketed weight; a user-named type keeps its name.
      {"LR", "PaperType_Tray1", "Thick1", true, u"Thick 1"},
      {"LR", "PaperType_Tray1", "Plain", true, u"Plain"},
      {"LR", "PaperType_Tray1", "Custom01", true, u"Blue Card"},
      {"LR", "PaperType_Tray1", "Label", false, u""},
      {"LR", "PaperColor_Tray1", "Yellow", true, u"Yellow"},
      {"LR", "PaperColor_Tray1", "Custom01", true, u"Blue Card"},
      {"LR", "PaperColor_Tray1", "Auto", true, u"Auto"},
  };
  for (const Case& c : cases) {
    Report("pfsst_FeedDirection", c.feedDirection);
    Report(c.feature, c.reported);
    std::u16string text = u"before";
    const std::string feature = c.feature;
    const bool found = feature.rfind("PaperDirection", 0) == 0 ? GetTrayFeedDirectionText(feature, &text, data_.get())
                       : feature.rfind("PaperType", 0) == 0    ? GetTrayPaperTypeText(feature, &text, data_.get())
                                                               : GetTrayPaperColorText(feature, &text, data_.get());
    EXPECT_EQ(found, c.found) << c.feature << "=" << c.reported;
    EXPECT_EQ(text, c.found ? std::u16string(c.text) : u"before") << c.feature << "=" << c.reported;
  }
  // Without a name of its own a "Custom" type is named as any other.
  Report("Custom01_CustomName", "");
  Report("PaperType_Tray1", "Custom01");
  std::u16string text;
  EXPECT_FALSE(GetTrayPaperTypeText("PaperType_Tray1", &text, data_.get()));
}

TEST_F(TrayTextsTest, BracketsAreCutWithTheBlankBeforeThem) {
  BuildSheet("");
  struct Case {
    const char16_t* name;
    const char16_t* stripped;
  } cases[] = {
      {u"A4 (210 x 297 mm)", u"A4"},
      {u"(Tab) Paper", u" Paper"},
      {u"Plain (a) (b)", u"Plain (a)"},
      {u"Open ( only", u"Open ( only"},
      {u"Closed ) before (", u"Closed ) before ("},
      {u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string name = c.name;
    StripBracketedText(&name, kTextSizeBrackets, data_.get());
    EXPECT_EQ(name, c.stripped);
  }
}

TEST_F(TrayTextsTest, SharedSizesCountShownTraysOnly) {
  BuildSheet("");
  Set("TrayComposition", "3Tray");
  handler_->RefreshFeaturesInfo();
  Report("PaperSize_Tray1", "A4");
  Report("PaperSize_Tray2", "Letter");
  Report("PaperSize_Tray3", "A4");
  std::u16string shared = u"stale";
  CollectSharedTrayPaperSizes(&shared, data_.get());
  EXPECT_EQ(shared, u"|A4|");
  Report("PaperSize_Tray3", "Letter");
  Report("PaperSize_Tray1", "Letter");
  CollectSharedTrayPaperSizes(&shared, data_.get());
  EXPECT_EQ(shared, u"|Letter|");
  // Custom sizes never count; hidden trays neither.
  Report("PaperSize_Tray1", "*Size:210000,297000");
  Report("PaperSize_Tray2", "A4");
  CollectSharedTrayPaperSizes(&shared, data_.get());
  EXPECT_EQ(shared, u"");
  // With one tray the hidden trays do not count, and the bypass tray shown
  // after it takes number 2 but holds no paper of its own: the report of
  // tray 2 is not read.
  Report("PaperSize_Tray1", "A4");
  Report("PaperSize_Tray2", "Letter");
  Report("PaperSize_Tray3", "A4");
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  CollectSharedTrayPaperSizes(&shared, data_.get());
  EXPECT_EQ(shared, u"");
  Report("PaperSize_Tray2", "A4");
  CollectSharedTrayPaperSizes(&shared, data_.get());
  EXPECT_EQ(shared, u"");
}

}  // namespace
}  // namespace Qvpf
