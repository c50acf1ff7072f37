// The plug-in's sheet object over the sample model: what a sheet leaves
// behind for the next one on the same data manager.
#include "prop_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

}  // namespace
}  // namespace Qvpf
