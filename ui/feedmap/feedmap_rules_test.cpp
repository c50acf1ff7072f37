// The paper navigator's opening, stepping and finishing rules over the
// sample model (whose macros take Env10 for envelopes, A5 for postcards
// and A3, Legal and Tabloid as fixed sizes).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "feedmap_rules.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

using Settings = std::map<std::string, std::string>;

class FeedmapRules : public testing::SampleModelTest {
 protected:
  // The sample has no DQZ language; the tests add it.
  void SetUp() override {
    SampleModelTest::SetUp();
    Rebuild();
  }
  void Rebuild() { Build(false, "*Feature: PDLKind\n{\n*Option: DQZ\n}\n"); }
  void Set(const Settings& settings) {
    for (const auto& [feature, option] : settings) ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
  }
  void Expect(const Settings& expected, const std::string& label) {
    for (const auto& [feature, option] : expected)
      EXPECT_EQ(FeedmapOption(data_.get(), feature), option) << label << ": " << feature;
  }
};

TEST_F(FeedmapRules, OpeningTakesTheJobsPaper) {
  struct Case {
    const char* label;
    Settings job;
    Settings navigator;
  };
  const Case cases[] = {
      {"a plain sheet from a tray",
       {{"PaperSize", "A4"}, {"InputBin", "Tray2"}, {"PaperType", "Recycled"}, {"pfsst_FeedDirection", "TB"}},
       {{"FeedmapPaperSize", "A4"}, {"FeedmapPaperType", "Recycled"}, {"FeedmapSourceTray", "Tray1"},
        {"BypassFeedOrienation", "Portrait"}, {"TrayFeedOrienation", "Portrait"}, {"FeedmapObjectType", "Other"},
        {"FeedmapStatus", "page1"}}},
      {"an envelope paper fed from the left",
       {{"InputBin", "Tray1"}, {"PaperType", "Envelope"}, {"pfsst_FeedDirection", "LR"},
        {"BypassFeedOrientation", "Landscape"}},
       {{"FeedmapSourceTray", "Tray1"}, {"FeedmapPaperType", "Envelope"}, {"BypassFeedOrienation", "Landscape"},
        {"TrayFeedOrienation", "Landscape"}, {"FeedmapFeedOrientation", "Landscape"},
        {"FeedmapObjectType", "Envelope"}}},
      {"an envelope size", {{"PaperSize", "Env10"}}, {{"FeedmapPaperSize", "Env10"}, {"FeedmapObjectType", "Envelope"}}},
      {"a postcard size scaled to", {{"FitToNewPage", "On"}, {"PaperSize", "A4"}, {"OutputPaperSize", "A5"}},
       {{"FeedmapPaperSize", "A5"}, {"FeedmapObjectType", "Postcard"}}},
      {"the output size unused while not scaled", {{"FitToNewPage", "Off"}, {"OutputPaperSize", "A5"},
                                                   {"PaperSize", "Letter"}},
       {{"FeedmapPaperSize", "Letter"}}},
      {"the output size of the DQZ language", {{"PDLKind", "DQZ"}, {"FitToNewPage", "Off"}, {"PaperSize", "Letter"},
                                               {"OutputPaperSize", "A5"}},
       {{"FeedmapPaperSize", "A5"}}},
      {"a fixed size of a Tunmo variant", {{"pfsst_OEM", "Tunmo"}, {"PaperSize", "Legal"},
                                                    {"OutputPaperSize", "SameAsPaperSize"},
                                                    {"FeedmapObjectType", "Envelope"}},
       {{"FeedmapPaperSize", "Legal"}, {"FeedmapObjectType", "Other"}}},
      {"a sheet from the bypass tray fed from the left",
       {{"InputBin", "Bypass"}, {"BypassPaperType", "Thick1"}, {"PaperType", "Recycled"},
        {"pfsst_FeedDirection", "LR"}},
       {{"FeedmapSourceTray", "Bypass"}, {"FeedmapPaperType", "Thick1"}, {"BypassFeedOrienation", "Landscape"},
        {"TrayFeedOrienation", "Landscape"}}},
      {"a postcard to be rotated curls", {{"FeedmapObjectType", "Postcard"}, {"ImageRotation", "Portrait"}},
       {{"FeedmapPaperType", "HagakiCurl"}}},
      {"a postcard not rotated", {{"FeedmapObjectType", "Postcard"}, {"ImageRotation", "Off"}},
       {{"FeedmapPaperType", "Hagaki"}}},
  };
  for (const Case& c : cases) {
    Rebuild();
    Set(c.job);
    OpenFeedmap(data_.get(), nullptr);
    Expect(c.navigator, c.label);
  }
}

TEST_F(FeedmapRules, StepsMoveByNextAndBackAndChooseTheGuidance) {
  Set({{"FeedmapStatus", "page0"}});
  FeedmapBack(data_.get());
  FeedmapNext(data_.get());
  EXPECT_EQ(FeedmapStep(data_.get()), 0) << "nothing moves while the navigator is not running";
  struct Case {
    const char* size;
    const char* guidance;
  };
  for (const Case c : {Case{"Env10", "Env10"}, Case{"A5", "A5"}, Case{"Letter", "A4"}}) {
    Set({{"FeedmapStatus", "page1"}, {"FeedmapPaperSize", c.size}, {"FeedmapGuidance", "Env10"}});
    FeedmapBack(data_.get());
    EXPECT_EQ(FeedmapStep(data_.get()), 1);
    FeedmapNext(data_.get());
    EXPECT_EQ(FeedmapStep(data_.get()), 2);
    EXPECT_EQ(FeedmapOption(data_.get(), "FeedmapGuidance"), "Env10") << "chosen on the way to the last step only";
    FeedmapNext(data_.get());
    EXPECT_EQ(FeedmapStep(data_.get()), 3);
    EXPECT_EQ(FeedmapOption(data_.get(), "FeedmapGuidance"), c.guidance) << c.size;
    FeedmapNext(data_.get());
    EXPECT_EQ(FeedmapStep(data_.get()), 3);
    FeedmapBack(data_.get());
    EXPECT_EQ(FeedmapStep(data_.get()), 2);
    FeedmapBack(data_.get());
    EXPECT_EQ(FeedmapStep(data_.get()), 1);
  }
}

TEST_F(FeedmapRules, FinishWritesTheJobsPaperSettings) {
  struct Case {
    const char* label;
    Settings before;
    Settings after;
  };
  const Case cases[] = {
      {"a sheet from tray 1",
       {{"FeedmapPaperSize", "Letter"}, {"FeedmapPaperType", "Recycled"}, {"FeedmapSourceTray", "Tray1"},
        {"FeedmapFeedOrientation", "Landscape"}, {"FeedmapStatus", "page3"}, {"ImageRotation", "All"}},
       {{"FitToNewPage", "On"}, {"PaperSize", "Letter"}, {"OutputPaperSize", "Letter"}, {"InputBin", "Tray1"},
        {"PaperType", "Recycled"}, {"ImageRotation", "Off"}, {"BypassFeedOrientation", "Landscape"},
        {"FeedmapStatus", "page0"}}},
      {"a custom size keeps the output size",
       {{"FeedmapPaperSize", "SpecifySize"}, {"OutputPaperSize", "A5"}, {"FitToNewPage", "On"},
        {"FeedmapStatus", "page3"}},
       {{"FitToNewPage", "Off"}, {"PaperSize", "SpecifySize"}, {"OutputPaperSize", "A5"}}},
      {"a custom size in the DQZ language",
       {{"PDLKind", "DQZ"}, {"FeedmapPaperSize", "SpecifySize"}, {"OutputPaperSize", "A5"}},
       {{"PaperSize", "SpecifySize"}, {"OutputPaperSize", "SameAsPaperSize"}}},
      {"a Tunmo variant", {{"pfsst_OEM", "Tunmo"}, {"FeedmapPaperSize", "A5"}, {"FitToNewPage", "Off"}},
       {{"PaperSize", "A5"}, {"OutputPaperSize", "A5"}, {"FitToNewPage", "Off"}}},
      {"a curled postcard",
       {{"FeedmapPaperSize", "A5"}, {"FeedmapPaperType", "HagakiCurl"}, {"FeedmapSourceTray", "Tray1"}},
       {{"InputBin", "Tray1"}, {"PaperType", "Hagaki"}, {"ImageRotation", "All"}}},
      {"a flat postcard from tray 1", {{"FeedmapPaperSize", "A5"}, {"FeedmapPaperType", "Hagaki"}},
       {{"PaperType", "Hagaki"}, {"ImageRotation", "Off"}}},
      {"an envelope turned half round", {{"FeedmapPaperSize", "Env10"}, {"FeedmapPaperType", "Envelope"}},
       {{"PaperSize", "Env10"}, {"PaperType", "Envelope"}, {"ImageRotation", "All"}}},
      {"an envelope from the bypass tray",
       {{"FeedmapPaperSize", "Env10"}, {"FeedmapPaperType", "Envelope"}, {"FeedmapSourceTray", "Bypass"},
        {"PaperType", "Recycled"}, {"FeedmapStatus", "page3"}},
       {{"InputBin", "Bypass"}, {"BypassPaperType", "Envelope"}, {"PaperType", "Recycled"},
        {"FeedmapStatus", "page0"}}},
      {"a step before the last stays", {{"FeedmapStatus", "page2"}}, {{"FeedmapStatus", "page2"}}},
  };
  for (const Case& c : cases) {
    Rebuild();
    Set(c.before);
    FinishFeedmap(data_.get());
    Expect(c.after, c.label);
  }
}

TEST_F(FeedmapRules, CancelEndsTheNavigatorAndKeepsItsSettings) {
  for (const char* step : {"page1", "page2", "page3"}) {
    Set({{"FeedmapStatus", step}, {"FeedmapPaperSize", "Env10"}, {"PaperSize", "A4"}});
    CancelFeedmap(data_.get());
    Expect({{"FeedmapStatus", "page0"}, {"FeedmapPaperSize", "Env10"}, {"PaperSize", "A4"}}, step);
  }
}

}  // namespace
}  // namespace Qvpf
