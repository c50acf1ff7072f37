// The graphics and colour pages' rules over the sample model: the shift
// numbers of the print-position summary, the image-type key and its map,
// the expert-mode handler, and the Defaults that empty the profile paths.
#include <gtest/gtest.h>

#include <climits>

#include "colour_controls.h"
#include "graphics_tab_controls.h"
#include "image_type_preview.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

TEST(ShiftNumbers, FixedPointTextOfTenthsOfAMillimetre) {
  struct Case {
    int value;
    bool inches;
    const char16_t* text;
  };
  const Case cases[] = {
      {-15, false, u"-1.5"}, {0, false, u"0.0"},    {7, false, u"0.7"},       {254, true, u"1.00"},
      {-254, true, u"-1.00"}, {5, true, u"0.02"},   {4, true, u"0.02"},       {1, true, u"0.00"},
      {INT_MIN, false, u"-214748364.8"}, {INT_MAX, true, u"8454660.03"},
  };
  for (const Case& c : cases) {
    const std::u16string text =
        c.inches ? FormatShiftValue(TenthsMmToHundredthsInch(c.value), 2) : FormatShiftValue(c.value, 1);
    EXPECT_EQ(text, c.text) << c.value << (c.inches ? " in" : " mm");
  }
}

class GraphicsRules : public testing::SampleModelTest {
 protected:
  int Key() { return ImageTypeKey(data_.get(), BuildImageTypeCodes()); }
};

// The sample's unit default is inches here: the shifts show in hundredths
// of an inch with the inch mark.
TEST_F(GraphicsRules, SummaryNamesThePositionAndItsShifts) {
  CEditBox_ImageShiftSummary summary(nullptr, data_.get(), nullptr, "EDT_T005_ImageShiftSummary", "");
  // Nothing to tell while the position is not adjusted and the model has
  // no position title.
  EXPECT_EQ(summary.BuildSummaryText(), u"");
  Set("PrintPosition", "Adjust");
  Set("LeftRightShift", "254");
  Set("UpDownShift", "5");
  EXPECT_EQ(summary.BuildSummaryText(), u"Adjusted Position: X:1.00\", Y:0.02\"");
  Build(false,
        "*Feature: SpecifyPrintPosition\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
        "    *InputType: PickOne\n    *DefaultOption: Adjust\n    *Option: NotAdjust\n    *Option: Adjust\n}\n");
  CEditBox_ImageShiftSummary titled(nullptr, data_.get(), nullptr, "EDT_T005_ImageShiftSummary", "");
  const std::u16string text = titled.BuildSummaryText();
  // The title loses its access key.
  EXPECT_EQ(text.substr(0, 16), u"Print Position: ") << velwin::ToUtf8(text);
  EXPECT_EQ(text.substr(text.size() - 2), u"\r\n") << velwin::ToUtf8(text);
}

TEST_F(GraphicsRules, ImageTypeKeyFollowsTheLanguage) {
  struct Case {
    const char* language;
    std::vector<std::pair<const char*, const char*>> options;
    int key;
    unsigned picture;
  };
  const Case cases[] = {
      {"PS",
       {{"OutputColor", "Auto"}, {"GraphicsMode", "Expert"}, {"RGBColorCorrection", "Saturation"},
        {"ImageQuality", "HighQuality"}},
       203, 59049},
      {"PS", {{"OutputColor", "Auto"}, {"ImageType", "Photo"}, {"ImageQuality", "HighResolution"}}, 138, 59033},
      {"PS", {{"OutputColor", "Gray"}, {"ImageQuality", "HalfSpeed"}}, 4, 59031},
      {"RQTM", {{"OutputColor", "Auto"}, {"ImageAdjustmentMode", "CMSAdjustment"}, {"ImageQuality", "HighQuality"}},
       640, 59053},
      {"PCL", {{"OutputColor", "Auto"}, {"ImageAdjustmentMode", "CMSAdjustment"}}, 640, 59053},
      {"RQTM", {{"OutputColor", "Auto"}, {"ImageType", "Web"}, {"ImageQuality", "HighQuality"}}, 155, 59079},
      {"RQTM", {{"OutputColor", "Gray"}, {"ImageQuality", "HighQuality"}}, 3, 59031},
  };
  for (const Case& c : cases) {
    Build(false);
    Set("PDLKind", c.language);
    for (const auto& [feature, option] : c.options) Set(feature, option);
    EXPECT_EQ(Key(), c.key) << c.language << " " << c.options.front().second;
    const auto keys = BuildImageTypeKeyMap(std::string(c.language) == "PS");
    ASSERT_TRUE(keys.count(c.key)) << c.key;
    EXPECT_EQ(keys.at(c.key), c.picture) << c.key;
  }
}

TEST(ImageTypeKeyMap, RowsShareTheirPicturesByQuality) {
  const auto ps = BuildImageTypeKeyMap(true);
  const auto other = BuildImageTypeKeyMap(false);
  EXPECT_EQ(ps.at(128), ps.at(129));
  EXPECT_EQ(ps.at(131), ps.at(132));
  EXPECT_NE(ps.at(130), ps.at(131));
  EXPECT_EQ(ps.at(128), 59026u);
  EXPECT_EQ(other.at(128), 59063u);
  EXPECT_EQ(other.at(130), 59065u);
  EXPECT_EQ(other.at(131), 59064u);
  for (int same : {0, 2, 200, 218, 384, 640, 896}) EXPECT_EQ(ps.at(same), other.at(same)) << same;
  // Keys no row covers have no picture.
  for (int none : {5, 127, 133, 176, 191, 224, 256, 385}) EXPECT_FALSE(ps.count(none) || other.count(none)) << none;
}

TEST_F(GraphicsRules, TheCorrectionListsFollowTheGraphicsMode) {
  CCstHandler_GraphicsMode handler(data_->GetCstHandler(), data_.get());
  Set("GraphicsMode", "General");
  EXPECT_EQ(handler.GetFeatureAction("RGBColorCorrection"), kCstHide);
  Set("GraphicsMode", "Expert");
  EXPECT_EQ(handler.GetFeatureAction("RGBColorCorrection"), data_->GetCstHandler()->GetFeatureAction("RGBColorCorrection"));
}

}  // namespace
}  // namespace Qvpf
