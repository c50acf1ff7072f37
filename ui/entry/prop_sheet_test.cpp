// The plug-in's sheet object over the sample model: what a sheet leaves
// behind for the next one on the same data manager.
#include "prop_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "feature_buttons.h"
#include "sp_buttons.h"
#include "model/testing/sample_model.h"
#include "sp_dialog_steps.h"
#include "sp_list_model.h"

namespace Qvpf {
namespace {

class PropSheetTest : public testing::SampleModelTest {
 protected:
  void TearDown() override {
    CSP_ListViewDisplayInfo::ReleaseInstances(data_.get());
    SampleModelTest::TearDown();
  }
  // One document sheet from INIT to DESTROY, as the plug-in runs it; the
  // sheet object is dropped after DESTROY.
  void RunSheet(const std::function<void(CSP_ListViewDisplayInfo&)>& user) {
    OEMUIPSPARAM parameters{};
    parameters.cbSize = sizeof parameters;
    parameters.hPrinter = *printer_;
    auto sheet = std::make_unique<CDocumentPropSheet>(nullptr, &parameters, nullptr,
                                                      CSystemUIInfo::kDocumentProperties, data_.get());
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Reason = PROPSHEETUI_REASON_INIT;
    sheet->PropertySheets(&info, 0);
    CSP_ListViewDisplayInfo& list = *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 0);
    ASSERT_TRUE(list.ReadSummary(data_.get()));
    user(list);
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    sheet->PropertySheets(&info, 0);
    sheet.reset();
  }
  void AddInsertAt(CSP_ListViewDisplayInfo& list, const char* page) {
    Set("InsertOptions", "After");
    Set("InsertPages", page);
    ASSERT_EQ(list.AddInserts(data_.get()), kSPDone);
  }
};

// The first sheet stores a list of one insert; the second adds a page it
// never stores; the third reads the stored list of one, not the second's
// two, although the stored bytes are the ones the second sheet read.
TEST_F(PropSheetTest, EachSheetReadsTheStoredListNotTheLastSheetsEdits) {
  RunSheet([&](CSP_ListViewDisplayInfo& list) {
    EXPECT_TRUE(list.Elements().empty());
    AddInsertAt(list, "3");
    ASSERT_TRUE(StoreSummary(data_.get(), &list));
  });
  RunSheet([&](CSP_ListViewDisplayInfo& list) {
    ASSERT_EQ(list.Elements().size(), 1u);
    AddInsertAt(list, "7");
    EXPECT_EQ(list.Elements().size(), 2u);
  });
  RunSheet([&](CSP_ListViewDisplayInfo& list) {
    ASSERT_EQ(list.Elements().size(), 1u) << "the second sheet's unstored insert";
    EXPECT_EQ(list.Elements().front()->GetPage(), 3);
  });
}

// The framework makes the tab classes and the feature controls by name
// without linking them: a sheet's start registers them first.
TEST_F(PropSheetTest, ASheetRegistersTheClassesTheFrameworkMakesByName) {
  RunSheet([&](CSP_ListViewDisplayInfo&) {});
  const std::set<std::string_view> built = {"CTabPaperOutput",   "CTabSepcialPage", "CTabBasic",
                                            "CTabFax",           "CTabConfiguration", "CTabTrayOutput",
                                            "CDspAdvanced",       "CTabLayoutWatermark", "CDspAdvancedConfiguration",
                                            "CTabWatermarkForm"};
  for (const auto& row : CDspCreator::TabRows())
    EXPECT_EQ(row.make != nullptr, built.contains(row.className)) << row.className;
  Build(false,
        "*Tab: TAB_T099_Buttons\n{\n"
        "    *PushButton: BTN_T013_JobTypeSetup\n    {\n    }\n"
        "    *PushButton: BTN_T012_FaxExeTool\n    {\n    }\n"
        "    *PushButton: BTN_D045_SpecialPagesEdit\n    {\n    }\n"
        "}\n");
  OEMUIPSPARAM parameters{};
  parameters.cbSize = sizeof parameters;
  parameters.hPrinter = *printer_;
  CSystemUIInfo context(nullptr, &parameters, nullptr, CSystemUIInfo::kDocumentProperties);
  CCtrCreator creator(&context, data_.get());
  const auto made = [&](const char* name) { return creator.CreateNamedControl(name, nullptr, "TAB_T099_Buttons"); };
  EXPECT_NE(dynamic_cast<CButton_JobType*>(made("BTN_T013_JobTypeSetup").get()), nullptr);
  EXPECT_NE(dynamic_cast<CButton_FaxExeTool*>(made("BTN_T012_FaxExeTool").get()), nullptr);
  EXPECT_NE(dynamic_cast<CButton_SP_Edit*>(made("BTN_D045_SpecialPagesEdit").get()), nullptr);
}

}  // namespace
}  // namespace Qvpf
