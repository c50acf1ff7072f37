// The tab classes of particular tabs in the core driver's sheet over the
// sample model: the fax tab known to the rules while it is in front, the
// configuration tab's account display, the special-pages tab's rules, and
// the bidirectional-communication switch the basic tabs read.
#include "tab_classes.h"

#include <gtest/gtest.h>

#include <functional>

#include "coredriver/ui/com_prop_sheet.h"
#include "dsp_creator.h"
#include "description/query/feature_queries.h"
#include "framework_test_util.h"
#include "sp_constraint_mgr.h"
#include "sp_dialog_steps.h"
#include "sp_list_model.h"
#include "storage/userreg/printer_user_keys.h"
#include "tab_registration.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kFaxLayout[] =
    "*Feature: IsOpenFaxTab\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: False\n    *Option: False\n    *Option: True\n}\n"
    "*Feature: GetTrayInfomation\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Tab: TAB_T012_Fax\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2002\n}\n"
    "*Tab: TAB_T098_Other\n{\n    *rcNameID: RESDLL.StringRes.3001\n    *Resource: RESDLL.LayoutRes.2003\n}\n";

// A fax tab whose controls refuse to be left while told so.
class CheckedFaxTab : public CTabFax {
 public:
  using CTabFax::CTabFax;
  bool ValidateOnApply(CMsgInfo*) override { return valid; }
  bool valid = true;
};

class TabClassesTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterTabClasses();
    BuildSheet(kFaxLayout);
  }
};

TEST_F(TabClassesTest, FaxTabIsOpenWhileInFront) {
  CDspCreator creator;
  EXPECT_NE(dynamic_cast<CTabFax*>(creator.CreateTab(&sheet_, data_.get(), true, "TAB_T012_Fax").get()), nullptr);

  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  CheckedFaxTab fax(&context, data_.get(), "TAB_T012_Fax", true);
  CDspTab other(&context, data_.get(), "TAB_T098_Other", true);
  ASSERT_NE(fax.CreatePage(), nullptr);
  ASSERT_NE(other.CreatePage(), nullptr);
  EXPECT_EQ(Current("IsOpenFaxTab"), "False");
  sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "True") << "the first page is up";
    // A control that keeps the user on the tab keeps it open.
    fax.valid = false;
    velwin::testing::ChooseTab(window, 1);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "True");
    fax.valid = true;
    velwin::testing::ChooseTab(window, 1);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "False");
    velwin::testing::ChooseTab(window, 0);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "True");
    velwin::testing::PressCancel(window);
  });
}

TEST_F(TabClassesTest, BidiCommunicationNeedsTheDeviceInfoSwitchOutsideAProtectedProcess) {
  std::string feature;
  const bool known = SUCCEEDED(GetDeviceInfoFeature(data_.get(), &feature)) && !feature.empty();
  ASSERT_TRUE(known) << "the sample's feature set names a device-information feature";
  struct Case {
    const char* protectedProcess;
    const char* info;
    bool on;
  };
  for (const Case& c : {Case{"False", "On", true}, Case{"False", "Off", false}, Case{"True", "On", false}}) {
    ASSERT_EQ(data_->SetOption("IsIEProtectedProcess", c.protectedProcess), S_OK);
    ASSERT_EQ(data_->SetOption(feature, c.info), S_OK) << feature;
    EXPECT_EQ(IsBidiCommunicationOn(data_.get()), c.on) << c.protectedProcess << " " << c.info;
  }
}

// The account display on the configuration tab (two combo boxes of the
// sample's page 2002), and the user-details dialog whose direct items the
// tab resets: the department (a per-user pop-up value) directly, the
// project inside a group.
const char kConfigurationLayout[] =
    "*Feature: DisplayPreviousAccountSettings_Admin\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n    *DefaultOption: True\n    *Option: False\n    *Option: True\n}\n"
    "*Feature: DisplayPreviousAccountSettings_User\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n    *DefaultOption: True\n    *Option: False\n    *Option: True\n}\n"
    "*Feature: AccountDepartment\n{\n    *OEMDataType: EXTERNAL\n    *Featuretype: POPUP\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n    *DefaultOption: Sales\n    *Option: Sales\n    *Option: Research\n}\n"
    "*Feature: AccountProject\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Alpha\n    *Option: Alpha\n    *Option: Beta\n}\n"
    "*Tab: TAB_T001_Configuration\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2002\n"
    "    *ComboBox: CMB_T001_DisplayPreviousAccountSettings_Admin\n    {\n"
    "        *Resource: RESDLL.LayoutRes.1201\n        *Feature: DisplayPreviousAccountSettings_Admin\n    }\n"
    "    *ComboBox: CMB_T001_DisplayPreviousAccountSettings_User\n    {\n"
    "        *Resource: RESDLL.LayoutRes.1203\n        *Feature: DisplayPreviousAccountSettings_User\n    }\n}\n"
    "*Dialog: DLG_D030_EnterUserDetails\n{\n    *Resource: RESDLL.LayoutRes.2004\n"
    "    *ComboBox: CMB_D030_Department\n    {\n        *Feature: AccountDepartment\n    }\n"
    "    *StaticTextWithGroup: GRP_D030_Project\n    {\n"
    "        *ComboBox: CMB_D030_Project\n        {\n            *Feature: AccountProject\n        }\n    }\n}\n";

class ConfigurationTabTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterTabClasses();
    BuildSheet(kConfigurationLayout);
  }

  // The per-user pop-up values an earlier print stored and the entries a
  // previous user left; then the configuration tab shown, one pop-up value
  // changed on the sheet, the user's picks (combo box id, option index) made
  // and OK pressed.
  void Run(const std::vector<std::pair<int, int>>& picks) {
    ASSERT_EQ(data_->SetOption("AccountDepartment", "Research"), S_OK);
    ASSERT_EQ(data_->SetOption("ConfirmBeforePrint", "On"), S_OK);
    ASSERT_EQ(data_->SaveSettings(*printer_, 4), S_OK);
    ASSERT_EQ(data_->SetOption("AccountProject", "Beta"), S_OK);
    velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
    CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                          CSystemUIInfo::kDocumentProperties);
    CDspCreator creator;
    auto tab = creator.CreateTab(&context, data_.get(), true, "TAB_T001_Configuration");
    ASSERT_NE(dynamic_cast<CTabConfiguration*>(tab.get()), nullptr);
    ASSERT_NE(tab->CreatePage(), nullptr);
    const INT_PTR end = sheet.Show(nullptr, u"Corvus", [&](HWND window) {
      velwin::testing::PumpUntilIdle();
      ASSERT_EQ(Current("ConfirmBeforePrint"), "On") << "the sheet starts from the stored value";
      ASSERT_EQ(data_->SetOption("ConfirmBeforePrint", "Off"), S_OK);
      HWND page = reinterpret_cast<HWND>(SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
      for (const auto& [id, index] : picks) {
        ASSERT_TRUE(velwin::testing::Select(GetDlgItem(page, id), index)) << id;
        velwin::testing::PumpUntilIdle();
      }
      velwin::testing::PressOk(window);
    });
    EXPECT_EQ(end, 1);
  }
  // The per-user pop-up value stored for the printer; empty when none.
  std::string Stored(const char16_t* feature) {
    std::u16string value;
    if (!ReadPrinterUserString(*printer_, u"UserInfo", feature, &value)) return {};
    return velwin::ToUtf8(value);
  }
};

TEST_F(ConfigurationTabTest, ChangedAccountDisplayResetsTheUserDetailsOnApply) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> picks;
    bool reset;
  } cases[] = {
      {"nothing changed", {}, false},
      {"the user's display off", {{1203, 0}}, true},
      {"the administrator's display off", {{1201, 0}}, true},
      {"changed and changed back", {{1201, 0}, {1201, 1}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildSheet(kConfigurationLayout);
    Run(c.picks);
    EXPECT_EQ(Current("AccountDepartment"), c.reset ? "Sales" : "Research");
    // Only the dialog's direct items are reset; the group's item keeps.
    EXPECT_EQ(Current("AccountProject"), "Beta");
    // The sheet's values stay; a reset also stores the pop-up values, the
    // reset entry's default among them, for the next print's prompt, which
    // the sheet's own save would not.
    EXPECT_EQ(Current("ConfirmBeforePrint"), "Off");
    EXPECT_EQ(Stored(u"AccountDepartment"), c.reset ? "Sales" : "Research");
    EXPECT_EQ(Stored(u"ConfirmBeforePrint"), c.reset ? "Off" : "On");
  }
}

// A model without the user-details dialog has nothing to reset: the apply
// still goes through and stores the pop-up values.
TEST_F(ConfigurationTabTest, WithoutTheUserDetailsDialogTheApplyGoesThrough) {
  std::string layout = kConfigurationLayout;
  layout.erase(layout.find("*Dialog: DLG_D030_EnterUserDetails"));
  BuildSheet(layout);
  Run({{1203, 0}});
  EXPECT_EQ(Current("DisplayPreviousAccountSettings_User"), "False");
  EXPECT_EQ(Current("AccountDepartment"), "Research");
  EXPECT_EQ(Stored(u"ConfirmBeforePrint"), "Off");
}

// A constraint that dims the back-only covers while the add-covers dialog
// is open, the special-pages tab on the sample's page 2002 and a tab to
// leave it for.
const char kSpecialPagesLayout[] =
    "*ConstraintsArray: NoBackOnlyCoversInTheDialog\n{\n"
    "    *Constraint: LIST(IsOpenAddCoversDialog.True, CHANGE, CoverOptions.FrontOnly)\n"
    "    *Constraint: LIST(CoverOptions.BackOnly, DIMOUT, NONE)\n}\n"
    "*Tab: TAB_T010_SpecialPages\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2002\n}\n"
    "*Tab: TAB_T098_Other\n{\n    *rcNameID: RESDLL.StringRes.3001\n    *Resource: RESDLL.LayoutRes.2003\n}\n";

class SpecialPagesTabTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterTabClasses();
    BuildSheet(kSpecialPagesLayout);
  }
  void TearDown() override {
    CSP_ListViewDisplayInfo::ReleaseInstances(data_.get());
    CSPConstraintMgr::ReleaseInstance(data_.get());
    SampleDialogTest::TearDown();
  }
};

// Each visit reads the stored list again and has the rule store look at
// the dialogs' constraints; leaving runs the rules over the list.
TEST_F(SpecialPagesTabTest, VisitReadsTheListAndLeavingRunsTheRules) {
  CDspCreator creator;
  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  auto tab = creator.CreateTab(&context, data_.get(), true, "TAB_T010_SpecialPages");
  ASSERT_NE(dynamic_cast<CTabSepcialPage*>(tab.get()), nullptr);
  CDspTab other(&context, data_.get(), "TAB_T098_Other", true);
  ASSERT_NE(other.CreatePage(), nullptr);
  ASSERT_NE(tab->CreatePage(), nullptr);
  CSP_ListViewDisplayInfo& list = *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 0);
  CSPConstraintMgr& store = *CSPConstraintMgr::GetInstance(data_.get());
  const CSP_CoverElement backCover("BackOnly", "A4", "White", "Plain", "Blank", "Off", "Millimeter", 0, 0,
                                   kSPBackCover, 0);
  EXPECT_FALSE(store.IsElementConstrained(data_.get(), backCover)) << "no visit yet";
  sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    EXPECT_TRUE(list.Elements().empty()) << "the other tab is in front";
    // A back cover stored, as another sheet would leave it, once this
    // sheet has started (its start loads the stored settings).
    {
      CSP_ListViewDisplayInfo writer;
      writer.Elements().push_back(std::make_unique<CSP_CoverElement>("BackOnly", "A4", "White", "Plain", "Blank",
                                                                     "Off", "Millimeter", 0, 0, kSPBackCover, 0));
      ASSERT_TRUE(StoreSummary(data_.get(), &writer));
    }
    velwin::testing::ChooseTab(window, 1);
    velwin::testing::PumpUntilIdle();
    ASSERT_EQ(list.Elements().size(), 1u);
    EXPECT_EQ(list.Elements().front()->GetKind(), kSPBackCover);
    EXPECT_TRUE(store.IsElementConstrained(data_.get(), backCover));
    EXPECT_EQ(Current("IsOpenAddCoversDialog"), "False") << "left as it was";
    EXPECT_EQ(Current("SP_CNST_8975"), "False") << "no rules run yet";
    velwin::testing::ChooseTab(window, 0);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("SP_CNST_8975"), "True");
    EXPECT_EQ(Current("SP_CNST_7031"), "True");
    // The list emptied elsewhere: the next visit shows it empty, and
    // leaving clears what the cover had marked.
    CSP_ListViewDisplayInfo writer;
    ASSERT_TRUE(StoreSummary(data_.get(), &writer));
    velwin::testing::ChooseTab(window, 1);
    velwin::testing::PumpUntilIdle();
    EXPECT_TRUE(list.Elements().empty());
    velwin::testing::ChooseTab(window, 0);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("SP_CNST_7031"), "False");
    velwin::testing::PressCancel(window);
  });
}

}  // namespace
}  // namespace Qvpf
