// The poster handler over the sample model: a change made through it is
// set as the rules say, then checked against the sheet grid; a silent
// change warns of nothing.
#include "poster_handler.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class PosterHandlerTest : public testing::SampleModelTest {
 protected:
  void Poster(const char* pdl) {
    Set("PDLKind", pdl);
    Set("PaperSize", "A4");
    Set("OutputPaperSize", "SameAsPaperSize");
    Set("PageLayout", "Poster");
    Set("ApplicationZoom", "On");
    Set("SpecifyZoomValue", "150");
    Set("PosterMode", "2x2");
  }
};

TEST_F(PosterHandlerTest, ChangesAreSetThenChecked) {
  struct Case {
    const char* pdl;
    const char* feature;
    const char* option;
    const char16_t* caption;  // null: no warning
  };
  const Case cases[] = {
      {"DQZ", "SpecifyZoomValue", "201", u"Poster Does Not Fit"},
      {"DQZ", "SpecifyZoomValue", "100", u"Poster Sheets Left Empty"},
      {"DQZ", "SpecifyZoomValue", "200", nullptr},
      {"DQZ", "PosterMode", "4x4", u"Poster Sheets Left Empty"},
      {"RQTM", "SpecifyZoomValue", "201", nullptr},
  };
  for (const Case& c : cases) {
    Poster(c.pdl);
    velwin::msgbox::ClearRecords();
    CCstHandler_Poster handler(data_->GetCstHandler(), data_.get(), nullptr);
    EXPECT_TRUE(data_->ApplyOptionFor(c.feature, c.option, &handler, nullptr)) << c.feature << "=" << c.option;
    // The warning never undoes the change.
    EXPECT_EQ(Get(c.feature), c.option);
    const auto records = velwin::msgbox::Records();
    if (!c.caption) {
      EXPECT_TRUE(records.empty()) << c.pdl << " " << c.feature << "=" << c.option;
      continue;
    }
    ASSERT_EQ(records.size(), 1u) << c.feature << "=" << c.option;
    EXPECT_EQ(records[0].caption, c.caption);
  }
}

TEST_F(PosterHandlerTest, SilentChangesWarnOfNothing) {
  Poster("DQZ");
  velwin::msgbox::ClearRecords();
  CCstHandler_Poster handler(data_->GetCstHandler(), data_.get(), nullptr);
  EXPECT_TRUE(data_->ApplyOptionSilently("SpecifyZoomValue", "201", &handler));
  EXPECT_EQ(Get("SpecifyZoomValue"), "201");
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

// A value the model refuses is not set, and nothing is checked.
TEST_F(PosterHandlerTest, RefusedValueIsNotChecked) {
  Poster("DQZ");
  velwin::msgbox::ClearRecords();
  CCstHandler_Poster handler(data_->GetCstHandler(), data_.get(), nullptr);
  EXPECT_FALSE(data_->ApplyOptionFor("PosterMode", "9x9", &handler, nullptr));
  EXPECT_EQ(Get("PosterMode"), "2x2");
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

}  // namespace
}  // namespace Qvpf
