// The manager's feature list and the registration of its adapters by model
// number and driver language.
#include "ddm/manager/ddm_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "ddm/ids/setting_ids.h"
#include "ddm/testing/ddm_extra_features.h"
#include "ddm/testing/ddm_fixture.h"

namespace Qvpf::testing {
namespace {

class DdmManager : public DdmModelTest {
 protected:
  // The sample with the extra features, its "*ModelID:" and "PDLKind"
  // default replaced.
  void BuildWith(const std::string& modelId, const std::string& pdl, const std::string& extra = "") {
    editSample_ = [=](std::string& text) {
      text.replace(text.find("*ModelID: 4001"), 14, "*ModelID: " + modelId);
      const size_t pdlKind = text.find("*Feature: PDLKind");
      const size_t at = text.find("*DefaultOption: RQTM", pdlKind);
      text.replace(at, 20, "*DefaultOption: " + pdl);
    };
    BuildDdm(std::string(kDdmExtraFeatures) + extra);
  }
  bool Served(WORD id) { return ddm_->FindAdapter(id) != nullptr; }
  int Count(WORD id) {
    DdmIdList ids;
    ddm_->GetSupportedIds(&ids);
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
};

TEST_F(DdmManager, FeatureListTakesTheFirstFeatureOfAnId) {
  BuildWith("4001", "RQTM");
  CDdmFeature* list = ddm_->FeatureList();
  std::string feature;
  int kind = -1, size = -1;
  ASSERT_TRUE(list->GetSettingInfo(16, &feature, &kind, &size));
  EXPECT_EQ(feature, "Duplex");  // not the later "SecondDuplex"
  EXPECT_EQ(kind, kDdmPickOne);
  EXPECT_EQ(size, 1);
  EXPECT_FALSE(list->GetSettingInfo(0x1415, &feature, &kind, &size));  // a combo box is not mapped
  ASSERT_TRUE(list->GetSettingInfo(297, &feature, &kind, &size));
  EXPECT_EQ(kind, kDdmText);
  EXPECT_EQ(size, 64);
  // Papers are valued by their form number, not by "*DdmMap:".
  LONG value = 0;
  ASSERT_TRUE(list->ValueForOption(8, "A4", &value));
  EXPECT_EQ(value, 9);
  std::string option;
  ASSERT_TRUE(list->OptionForValue(8, 1, &option));
  EXPECT_EQ(option, "Letter");
  DdmIdList ids;
  list->GetIdList(&ids, kDdmInteger);
  // 12: the sample's copy count, kept in the public DEVMODE.
  EXPECT_EQ(ids, (DdmIdList{12, 0x10B, 0x73F, 0x1410, 0x1413}));
}

TEST_F(DdmManager, RegistrationByLanguage) {
  struct Case {
    const char* pdl;
    bool outputPaper;     // rows 47 to 56
    bool separators;      // rows 57 and 58
    bool psOutputPaper;   // row 59
    bool icm;             // row 61
    bool imageConversion; // row 63
  } const cases[] = {
      {"RQTM", true, true, false, false, true},
      {"PCL", true, true, false, false, true},
      {"PS", false, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pdl);
    BuildWith("4001", c.pdl);
    EXPECT_EQ(Served(ddm_id::kMemorySelect), c.outputPaper);
    EXPECT_EQ(Served(ddm_id::kFeedmapPaperSize), c.outputPaper);
    EXPECT_EQ(Served(ddm_id::kCenterMargin), c.separators);
    EXPECT_EQ(Served(ddm_id::kIcmMode), c.icm);
    EXPECT_EQ(Served(ddm_id::kImageConversion), c.imageConversion);
    ASSERT_TRUE(Served(ddm_id::kOutputPaperSize));
    // On PostScript the PostScript variant answers 262: it starts from 267
    // and never fails, the other reads "OutputPaperSize".
    int value = 0;
    DdmSet("FitToNewPage", "On");
    DdmSet("OutputPaperSize", "A4");
    ASSERT_EQ(ddm_->GetValueById(nullptr, 0, ddm_id::kOutputPaperSize, &value), S_OK);
    EXPECT_EQ(value, 9);
    DdmValueList values;
    ddm_->GetValueListById(ddm_id::kOutputPaperSize, &values);
    EXPECT_EQ(!values.empty() && values.front() == 267, !c.psOutputPaper);
  }
}

TEST_F(DdmManager, TrayModuleAdapterByModelNumber) {
  struct Case {
    const char* model;
    bool kisyu;
  } const cases[] = {{"0x7C5", true}, {"0x7E0", false}, {"1984", true}, {"4001", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    BuildWith(c.model, "RQTM");
    DdmValueList values;
    // The model's own adapter answers false with its fixed list.
    EXPECT_EQ(ddm_->GetValueListById(ddm_id::kTrayModuleSelect, &values), !c.kisyu);
    EXPECT_EQ(Count(ddm_id::kTrayModuleSelect), 1);
  }
}

TEST_F(DdmManager, FixedAnswersOnlyForUnmappedSettings) {
  BuildWith("4001", "RQTM");
  // The sample maps "PaperSize" (8) and "OutputColor" (270).
  EXPECT_EQ(Count(8), 1);
  EXPECT_EQ(Count(270), 1);
  EXPECT_EQ(Count(271), 1);
  EXPECT_EQ(Count(1355), 1);
  int value = 0;
  ASSERT_EQ(ddm_->GetValueById(nullptr, 0, 271, &value), S_OK);
  EXPECT_EQ(value, 1);
  // Mapped by the description as well: the description wins, and the ID is
  // listed twice.
  BuildWith("4001", "RQTM",
            "*Feature: InstalledMemory\n{\n*DdmMap: 0x1103\n}\n*Feature: ImageQuality\n{\n*DdmMap: 0x10F\n}\n");
  EXPECT_EQ(Count(ddm_id::kMemorySelect), 2);
  std::string feature;
  EXPECT_TRUE(ddm_->FindAdapter(ddm_id::kMemorySelect)->GetSettingInfo(ddm_id::kMemorySelect, &feature, nullptr,
                                                                       nullptr));
  EXPECT_EQ(feature, "InstalledMemory");
  EXPECT_EQ(Count(271), 1);  // mapped now: no fixed answer
}

TEST_F(DdmManager, NoAdapterAnswersNothing) {
  BuildWith("4001", "RQTM");
  DdmValueList values{5};
  EXPECT_FALSE(ddm_->GetValueListById(0x7286, &values));
  EXPECT_TRUE(values.empty());
  int type = -1;
  EXPECT_EQ(ddm_->GetDataTypeById(0x7286, &type), 0u);
  LOGFONTW font{};
  EXPECT_EQ(ddm_->GetLogFontWById(0x7286, &font), E_FAIL);
  char text[8];
  unsigned length = sizeof text;
  EXPECT_EQ(ddm_->GetStringById(nullptr, 0, 0x7286, text, &length), E_FAIL);
}

}  // namespace
}  // namespace Qvpf::testing
