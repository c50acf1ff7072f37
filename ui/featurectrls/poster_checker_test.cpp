// The poster check over the sample model: the four results over paper,
// poster grid, page layout and zoom, and the warning each result shows.
#include "poster_checker.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

// The sample's "1x2" poster gets its grid code (one across, two down).
const char kTurnedGrid[] = "*Feature: PosterMode\n{\n    *Option: 1x2\n    {\n        *DdmMap: 258\n    }\n}\n";

class PosterCheckerTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, kTurnedGrid);
  }
  struct Settings {
    const char* pdl = "DQZ";
    const char* paper = "A4";
    const char* output = "SameAsPaperSize";
    const char* layout = "Poster";
    const char* appZoom = "On";
    const char* zoom = "100";
    const char* grid = "2x2";
  };
  void Apply(const Settings& s) {
    Set("PDLKind", s.pdl);
    Set("PaperSize", s.paper);
    Set("OutputPaperSize", s.output);
    Set("PageLayout", s.layout);
    Set("ApplicationZoom", s.appZoom);
    Set("SpecifyZoomValue", s.zoom);
    Set("PosterMode", s.grid);
  }
};

TEST_F(PosterCheckerTest, ResultsOverPaperGridLayoutAndZoom) {
  struct Case {
    Settings settings;
    int result;
    const char* why;
  };
  // Imageable areas: A4 9525 x 13635, A5 6596 x 9525.
  const Case cases[] = {
      {{.pdl = "RQTM", .zoom = "999"}, CCstPosterChecker::kFits, "no poster check outside DQZ"},
      {{.layout = "None", .zoom = "999"}, CCstPosterChecker::kFits, "no poster page layout"},
      {{.layout = "Booklet", .zoom = "999"}, CCstPosterChecker::kFits, "booklet"},
      {{.appZoom = "Off", .zoom = "999"}, CCstPosterChecker::kFits, "application zoom off"},
      {{.zoom = "200"}, CCstPosterChecker::kFits, "2x2 at 200 %: exactly the grid"},
      {{.zoom = "201"}, CCstPosterChecker::kTooLarge, "2x2 at 201 %"},
      {{.zoom = "100"}, CCstPosterChecker::kSheetsEmpty, "2x2 at 100 %: a row and a column empty"},
      {{.zoom = "151"}, CCstPosterChecker::kFits, "2x2 at 151 %"},
      {{.zoom = "99999"}, CCstPosterChecker::kTooLarge, "the largest zoom the setting holds"},
      {{.zoom = "300", .grid = "3x3"}, CCstPosterChecker::kFits, "3x3 at 300 %"},
      {{.zoom = "301", .grid = "3x3"}, CCstPosterChecker::kTooLarge, "3x3 at 301 %"},
      {{.zoom = "200", .grid = "4x4"}, CCstPosterChecker::kSheetsEmpty, "4x4 at 200 %"},
      {{.paper = "A5", .output = "A4", .zoom = "200"}, CCstPosterChecker::kFits, "A5 onto A4 sheets at 200 %"},
      {{.paper = "A5", .output = "A4", .zoom = "288"}, CCstPosterChecker::kTooLarge, "A5 onto A4 at 288 %"},
      {{.paper = "A4", .output = "A5", .zoom = "200"}, CCstPosterChecker::kTooLarge, "A4 onto A5 at 200 %"},
      {{.paper = "A4", .output = "A5", .zoom = "100"}, CCstPosterChecker::kFits, "A4 onto A5 at 100 %"},
      // Turned sheets: across the page runs over a sheet's height.
      {{.zoom = "100", .grid = "1x2"}, CCstPosterChecker::kFits, "1x2 turned at 100 %"},
      {{.zoom = "150", .grid = "1x2"}, CCstPosterChecker::kTooLarge, "1x2 turned at 150 %"},
      {{.zoom = "50", .grid = "1x2"}, CCstPosterChecker::kSheetsEmpty, "1x2 turned at 50 %: a sheet height free"},
      {{.zoom = "100", .grid = "1x3"}, CCstPosterChecker::kUnknown, "a grid without its code"},
  };
  for (const Case& c : cases) {
    Apply(c.settings);
    CCstPosterChecker checker(data_.get(), nullptr);
    ASSERT_TRUE(checker.Setup("SpecifyZoomValue", c.settings.zoom)) << c.why;
    EXPECT_EQ(checker.Evaluate(), c.result) << c.why;
  }
}

// The proposed option stands in for the stored one; other settings are read.
TEST_F(PosterCheckerTest, SetupTakesTheProposedOption) {
  Apply({.zoom = "100"});
  CCstPosterChecker checker(data_.get(), nullptr);
  ASSERT_TRUE(checker.Setup("PosterMode", "3x3"));
  EXPECT_EQ(checker.GetWatchedValue("PosterMode"), "3x3");
  EXPECT_EQ(checker.GetWatchedValue("PaperSize"), "A4");
  EXPECT_EQ(checker.GetWatchedValue("SpecifyZoomValue"), "100");
  EXPECT_EQ(checker.GetWatchedValue("Copies"), "");
  EXPECT_EQ(Get("PosterMode"), "2x2") << "the check writes nothing";
}

// Which warning a result shows: the changed setting is named in the body
// and left out of the list, as the page layout always is; the opening
// check names no trigger; "cannot be judged" shows nothing.
TEST_F(PosterCheckerTest, WarningsByResult) {
  struct Case {
    Settings settings;
    const char* feature;
    const char* option;
    const char16_t* caption;
    const char16_t* body;
  };
  const Case cases[] = {
      {{.zoom = "201"}, "SpecifyZoomValue", "201", u"Poster Does Not Fit", u"the enlarged page is larger"},
      {{.zoom = "100"}, "SpecifyZoomValue", "100", u"Poster Sheets Left Empty", u"leaves whole sheets"},
      {{.zoom = "201"}, "DocProp", "OPEN", u"Poster Does Not Fit", u"with these settings"},
      {{.zoom = "100"}, "DocProp", "OPEN", u"Poster Sheets Left Empty", u"with these settings"},
      {{.zoom = "200"}, "SpecifyZoomValue", "200", nullptr, nullptr},
      {{.zoom = "100", .grid = "1x3"}, "PosterMode", "1x3", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Apply(c.settings);
    velwin::msgbox::ClearRecords();
    CCstPosterChecker checker(data_.get(), nullptr);
    ASSERT_TRUE(checker.Setup(c.feature, c.option));
    checker.CheckAndNotify(c.feature, c.option);
    const auto records = velwin::msgbox::Records();
    if (!c.caption) {
      EXPECT_TRUE(records.empty()) << c.feature << "=" << c.option;
      continue;
    }
    ASSERT_EQ(records.size(), 1u) << c.feature << "=" << c.option;
    EXPECT_EQ(records[0].caption, c.caption);
    EXPECT_EQ(records[0].type, UINT{MB_ICONWARNING | MB_OK});
    const std::u16string& text = records[0].text;
    EXPECT_NE(text.find(c.body), std::u16string::npos) << velwin::ToUtf8(text);
    // One line a setting listed: the opening check lists five, a change
    // the four it did not change.
    size_t lines = 0;
    for (size_t at = 0; (at = text.find(u"\n    ", at)) != std::u16string::npos; ++at) ++lines;
    EXPECT_EQ(lines, std::string(c.feature) == "DocProp" ? 5u : 4u) << velwin::ToUtf8(text);
  }
}

}  // namespace
}  // namespace Qvpf
