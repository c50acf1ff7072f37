// The paper the device reports in its trays, mapped to the per-tray
// features over a table model and a device that answers from a list.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "adc/adc_information_control.h"
#include "adc/adc_test_support.h"

namespace Qvpf {
namespace {

using testing::AdcDataMgr;
using testing::DeviceControl;
using testing::ListedDevice;

// Builds one device answer. The default type 4 stands for any tray that is not type 5, and the
// code has an effect only when the device answers the extended calls.
ADCInputTrayInfoEx Tray(int32_t feed, int32_t across, const char* type = "", const char* color = "",
                        int32_t code = 0, int32_t trayType = 4) {
  ADCInputTrayInfoEx t{};
  t.info.type = trayType;
  t.info.feedDimensionDeclared = feed;
  t.info.acrossFeedDimensionDeclared = across;
  // The record is zeroed and at most size minus one bytes are copied, so the text stays
  // terminated.
  std::strncpy(t.info.mediaType, type, sizeof t.info.mediaType - 1);
  std::strncpy(t.info.mediaColor, color, sizeof t.info.mediaColor - 1);
  t.mediaSizeCode = code;
  return t;
}

class TrayMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.lists["PaperSize"] = {"SpecifySize", "A4", "Letter", "A5", "Hidden"};
    // SpecifySize comes first in the list and has the dimensions of A4, so a search that failed to
    // skip it would return it instead of A4.
    model_.attributes[{"PaperSize/SpecifySize", "PaperDimension"}] = {"210000", "297000"};
    model_.attributes[{"PaperSize/A4", "PaperDimension"}] = {"210000", "297000"};
    model_.attributes[{"PaperSize/A4", "pfvMediumSize"}] = {"4"};
    model_.attributes[{"PaperSize/Letter", "PaperDimension"}] = {"215900", "279400"};
    model_.attributes[{"PaperSize/Letter", "pfvMediumSize"}] = {"12"};
    // A5 and Hidden have no pfvMediumSize, so a search by code has to pass over options that lack
    // the attribute.
    model_.attributes[{"PaperSize/A5", "PaperDimension"}] = {"148000", "210000"};
    model_.attributes[{"PaperSize/Hidden", "PaperDimension"}] = {"100000", "150000"};
    model_.lists["PaperType"] = {"Plain", "Vellum"};
    model_.attributes[{"PaperType/Vellum", "TarvelName"}] = {"vellum"};
    model_.lists["PaperColor"] = {"White", "Mint"};
    model_.attributes[{"PaperColor/Mint", "TarvelName"}] = {"mint"};
    // 10 is the state that IsOptionHidden takes as hidden.
    data_.codes[{"PaperSize", "Hidden"}] = 10;
  }
  testing::TableModelMgr model_;
  AdcDataMgr data_{&model_};
  ListedDevice* trays_ = new ListedDevice;
  // Built from data_ and trays_, so it must stay declared after both.
  DeviceControl control_{&data_, trays_};
};

TEST_F(TrayMediaTest, PaperSizesByDimensionsOrByTheDevicesCode) {
  struct Case {
    long feed, across, code;
    const char* option;
  };
  // The expected "*Size:" texts give the shorter side first, whatever the order of feed and
  // across. The rows with a code use sizes that would lead elsewhere, to show which of the two
  // decides.
  const Case cases[] = {
      {297000, 210000, 0, "A4"},                   // either way round
      {210100, 297400, 0, "A4"},                   // within 100 and 400
      {211001, 297000, 0, "*Size:211001,297000"},  // 1001 off
      {210000, 298001, 0, "*Size:210000,298001"},
      {0, 0, 0, "*Undefined"},
      {-5, 210000, 0, "*Undefined"},
      {100000, 150000, 0, "*Size:100000,150000"},  // the option that fits is hidden
      {1, 1, 12, "Letter"},                        // the code decides, not the size
      {210000, 297000, 99, "*Size:210000,297000"},
      {210000, 297000, -1, "*Size:210000,297000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(control_.FindPaperSizeOption(c.feed, c.across, c.code), c.option) << c.feed << "x" << c.across;
}

TEST_F(TrayMediaTest, MediaTypesAndColoursWithCustomNames) {
  struct Case {
    const char* platform;
    bool colour;
    const char* text;
    const char* option;
    const char* nameFeature;
    const char16_t* name;
  };
  // A null nameFeature means that all ten custom names must end up empty. That includes
  // "customPaper4()", whose parentheses hold nothing.
  const Case cases[] = {
      {"Other", false, "", "None", nullptr, nullptr},
      {"Other", false, "roughSurface", "Thick3", nullptr, nullptr},
      {"Other", false, "Stationery", "*Undefined", nullptr, nullptr},  // case counts
      {"Other", false, "vellum", "Vellum", nullptr, nullptr},           // by the description's device name
      {"Other", false, "customPaper3(Blue Card)", "Custom_PaperType03", "Custom_PaperType03_CustomName", u"Blue Card"},
      {"Other", false, "customPaper2(No close", "Custom_PaperType02", "Custom_PaperType02_CustomName", u"No close"},
      {"Other", false, "customPaper4()", "Custom_PaperType04", nullptr, nullptr},
      {"Other", false, "coated2", "Coated2", nullptr, nullptr},
      {"Selvor", false, "coated2", "Coated1", nullptr, nullptr},
      {"Selvor", false, "stationery(reverse)", "PlainBackside", nullptr, nullptr},
      {"Other", true, "transparent", "Clear", nullptr, nullptr},
      {"Other", true, "custom5(Sky)", "Custom05", "Custom05_CustomName", u"Sky"},
      {"Other", true, "mint", "Mint", nullptr, nullptr},
      {"Other", true, "puce", "*Undefined", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    model_.options["pfsst_DevicePF"] = c.platform;
    // Emptied so that the count below covers only what this case writes.
    data_.wide.clear();
    ListedDevice* trays = new ListedDevice;
    // The text under test goes into one field and the other stays empty; the 1 by 1 size does not
    // matter here.
    trays->trays = {c.colour ? Tray(1, 1, "", c.text) : Tray(1, 1, c.text, "")};
    DeviceControl control(&data_, trays);
    CADCInfomationControl::ValueMap out;
    ASSERT_EQ(control.MapTrayMedia(&out), S_OK);
    EXPECT_EQ(out[c.colour ? "PaperColor_Tray1" : "PaperType_Tray1"], c.option) << c.text;
    // Every custom name is cleared first; the one given is set after.
    EXPECT_EQ(data_.wide.size(), 10u) << c.text;
    // The count stays at ten because the given name overwrites an entry that was just cleared
    // instead of adding one. The loop then also proves that no other feature received the name.
    for (const auto& [feature, name] : data_.wide)
      EXPECT_EQ(name, c.nameFeature && feature == c.nameFeature ? c.name : u"") << c.text << " " << feature;
  }
}

TEST_F(TrayMediaTest, TrayNumbersDirectionsAndFailures) {
  model_.options["pfsst_DevicePF"] = "Other";
  // The last tray is 500 units off square and matches no option, so it must come out as SEF
  // although its feed side is the shorter one.
  trays_->trays = {Tray(210000, 297000, "stationery", "white"), Tray(297000, 210000), Tray(0, 0), Tray(1, 1),
                   Tray(5, 5),                                  Tray(150000, 150500)};
  CADCInfomationControl::ValueMap out;
  ASSERT_EQ(control_.MapTrayMedia(&out), S_OK);
  const std::map<std::string, std::string> expected = {
      {"PaperSize_Tray1", "A4"},       {"PaperDirection_Tray1", "LEF"},  {"PaperType_Tray1", "Plain"},
      {"PaperColor_Tray1", "White"},   {"PaperWidth_Tray1", "210000"},  {"PaperLength_Tray1", "297000"},
      {"PaperSize_Tray2", "A4"},       {"PaperDirection_Tray2", "SEF"},  {"PaperSize_Tray3", "*Undefined"},
      {"PaperDirection_Tray3", "SEF"}, {"PaperSize_Tray4", "*Size:1,1"}, {"PaperDirection_Tray4", "SEF"},
      // The fifth tray (index 4) is skipped; the sixth is tray 6, feature 7.
      {"PaperSize_Tray7", "*Size:150000,150500"}, {"PaperDirection_Tray7", "SEF"},
  };
  // Reading with out[] adds an empty entry for a missing feature, so an absent one fails the
  // comparison. The features counted below are not in this list and are therefore not created by
  // it.
  for (const auto& [feature, option] : expected) EXPECT_EQ(out[feature], option) << feature;
  EXPECT_EQ(out.count("PaperSize_Tray5") + out.count("PaperSize_Tray6"), 0u);

  // With the 4TrayHC composition trays 4 and 5 both write feature 6.
  model_.options["pfsst_DevicePF"] = "Selvor";
  // Set among the control's own values, which MapTrayMedia consults before the model's
  // TrayComposition.
  control_.Values()["TrayComposition"] = "4TrayHC";
  // The fourth tray is 148000 by 210000, the size of A5, and the type 5 tray is A4. Both go to
  // feature 6, so the size found there tells which was written last.
  trays_->trays = {Tray(1, 1), Tray(1, 1), Tray(1, 1), Tray(148000, 210000), Tray(210000, 297000, "", "", 0, 5)};
  out.clear();
  ASSERT_EQ(control_.MapTrayMedia(&out), S_OK);
  EXPECT_EQ(out["PaperSize_Tray6"], "A4");  // tray 5 (the type 5 tray) came last
  EXPECT_EQ(out["PaperSize_Tray5"], "*Size:1,1");  // tray 3 moves up by two
  EXPECT_EQ(out.count("PaperSize_Tray3") + out.count("PaperSize_Tray4"), 0u);

  // A failed read leaves nothing; a failed count too.
  trays_->failAt = 2;
  // An entry from before the call shows whether the map was emptied or left alone.
  out = {{"kept", "x"}};
  EXPECT_EQ(control_.MapTrayMedia(&out), E_FAIL);
  EXPECT_TRUE(out.empty());
  // Far beyond the listed trays, so no record read fails from here on and only the count can.
  trays_->failAt = 999;
  trays_->plainFails = true;
  out = {{"kept", "x"}};
  EXPECT_EQ(control_.MapTrayMedia(&out), E_FAIL);
  // The call gives up before it touches the map, so the earlier entry is still there, unlike after
  // a failed record read.
  EXPECT_EQ(out.size(), 1u);
  // The extended answers carry the media-size code.
  trays_->extended = true;
  // plainFails is still set, so success has to come through the extended calls. A 1 by 1 sheet
  // fits no option by size; only code 12 can lead to Letter.
  trays_->trays = {Tray(1, 1, "", "", 12)};
  out.clear();
  ASSERT_EQ(control_.MapTrayMedia(&out), S_OK);
  EXPECT_EQ(out["PaperSize_Tray1"], "Letter");
}

}  // namespace
}  // namespace Qvpf
