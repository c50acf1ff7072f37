// The job type's entries checked before an apply, over the sample model:
// which entry is missing, the warning that names it and the dialog opened
// on the field to fill; and the basic tab that runs the check.
#include "job_type_check.h"

#include <gtest/gtest.h>

#include "coredriver/ui/com_prop_sheet.h"
#include "dsp_creator.h"
#include "framework_test_util.h"
#include "tab_classes.h"
#include "tab_registration.h"
#include "velwin/dialog.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// Each job type's dialog with the sample's secure-print template (its two
// edit boxes 1401 and 1402), titled apart by its name string.
std::string JobDialog(const char* name, const char* title, const char* first, const char* firstFeature,
                      const char* second, const char* secondFeature) {
  return std::string("*Dialog: ") + name + "\n{\n    *rcNameID: RESDLL.StringRes." + title +
         "\n    *Resource: RESDLL.LayoutRes.2004\n" + "    *EditBox: " + first + "\n    {\n        *Feature: " +
         firstFeature + "\n        *Resource: RESDLL.LayoutRes.1401\n    }\n" + "    *EditBox: " + second +
         "\n    {\n        *Feature: " + secondFeature + "\n        *Resource: RESDLL.LayoutRes.1402\n    }\n}\n";
}

// The sample's basic tab and secure-print dialog are the ones the check
// knows; the other job types' dialogs are the test's.
std::string Layout() {
  return "*Feature: MinDigitPasscode\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
         "    *DefaultOption: 0\n    *Option: 0\n    *Option: 4\n    *Option: 13\n}\n" +
         JobDialog("DLG_D003_SamplePrint", "3000", "EDT_D003_SecurePrintUserID", "SecurePrintUserID",
                   "EDT_D003_Unused", "RetrieveDocName") +
         JobDialog("DLG_D005_SaveToMailbox", "3001", "EDT_D005_MailboxNumber", "MailboxNumber",
                   "EDT_D005_RetrieveDocName", "RetrieveDocName") +
         JobDialog("DLG_D047_CreateBackgroundForm", "3002", "EDT_D047_FormName", "FormName", "EDT_D047_Unused",
                   "RetrieveDocName");
}

// What the user saw: the boxes' captions, and each dialog opened with its
// title and the id of the control that had the focus; every dialog is
// cancelled.
struct Seen {
  std::vector<std::string> boxes;
  std::vector<std::pair<std::string, int>> dialogs;
};

class JobTypeCheckTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterTabClasses();
    Build(false, Layout());
    parameters_.cbSize = sizeof parameters_;
    parameters_.hPrinter = *printer_;
    velwin::msgbox::ClearRecords();
    velwin::dialog::SetModalIdleHook([this](HWND dialog) {
      WCHAR title[64] = {};
      GetWindowTextW(dialog, title, 64);
      seen_.dialogs.emplace_back(velwin::ToUtf8(title), GetDlgCtrlID(GetFocus()));
      velwin::testing::PressCancel(dialog);
    });
  }
  void TearDown() override {
    velwin::dialog::SetModalIdleHook({});
    SampleDialogTest::TearDown();
  }
  Seen Check(bool* complete) {
    seen_ = {};
    velwin::msgbox::ClearRecords();
    *complete = ValidateJobTypeEntries(data_.get(), &sheet_, nullptr);
    for (const auto& box : velwin::msgbox::Records()) seen_.boxes.push_back(velwin::ToUtf8(box.caption));
    return seen_;
  }
  std::string Title(UINT id) {
    std::u16string text;
    data_->GetDescriptionResourceString(id, &text);
    return velwin::ToUtf8(text);
  }
  Seen seen_;
};

TEST_F(JobTypeCheckTest, FirstMissingEntryIsNamedAndItsDialogOpened) {
  struct Case {
    const char* jobType;
    std::vector<std::pair<const char*, const char*>> entries;
    bool complete;
    const char* box;  // caption of the one warning, or none
    UINT dialogTitle;
    int focus;
  };
  const Case cases[] = {
      {"NormalPrint", {}, true, nullptr, 0, 0},
      {"Fax", {{"SecurePrintUserID", ""}}, true, nullptr, 0, 0},
      // The user ID first: the passcode is not looked at.
      {"SecurePrint", {{"MinDigitPasscode", "4"}}, false, "Setting Not Allowed", 3030, 1401},
      {"SecurePrint", {{"SecurePrintUserID", "alice"}, {"MinDigitPasscode", "4"}, {"SecurePrintPasscode", "123"}},
       false, "Passcode Too Short", 3030, 1402},
      {"SecurePrint", {{"SecurePrintUserID", "alice"}, {"MinDigitPasscode", "4"}, {"SecurePrintPasscode", "1234"}},
       true, nullptr, 0, 0},
      // A minimum outside 0 to 12 counts as none.
      {"SecurePrint", {{"SecurePrintUserID", "alice"}, {"MinDigitPasscode", "13"}}, true, nullptr, 0, 0},
      {"SamplePrint", {}, false, "Setting Not Allowed", 3000, 1401},
      {"SamplePrint", {{"SecurePrintUserID", "bob"}, {"MinDigitPasscode", "4"}}, true, nullptr, 0, 0},
      // The number before the document name.
      {"SaveToMailBox", {{"MailboxNumber", "0"}, {"RetrieveDocType", "Manual"}}, false, "Entry Missing", 3001, 1401},
      {"SaveToMailBox", {{"MailboxNumber", "12"}, {"RetrieveDocType", "Manual"}}, false, "Entry Missing", 3001,
       1402},
      {"SaveToMailBox", {{"MailboxNumber", "12"}, {"RetrieveDocType", "Auto"}}, true, nullptr, 0, 0},
      {"Form", {}, false, "Name Not Valid", 3002, 1401},
      {"Form", {{"FormName", "Letterhead"}}, true, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    Build(false, Layout());
    ASSERT_EQ(data_->SetOption("JobType", c.jobType), S_OK) << c.jobType;
    for (const auto& [feature, value] : c.entries) ASSERT_EQ(data_->SetOption(feature, value), S_OK) << feature;
    bool complete = false;
    const Seen seen = Check(&complete);
    const std::string label = std::string(c.jobType) + " with " + std::to_string(c.entries.size()) + " entries";
    EXPECT_EQ(complete, c.complete) << label;
    if (!c.box) {
      EXPECT_TRUE(seen.boxes.empty()) << label;
      EXPECT_TRUE(seen.dialogs.empty()) << label;
      continue;
    }
    EXPECT_EQ(seen.boxes, std::vector<std::string>{c.box}) << label;
    ASSERT_EQ(seen.dialogs.size(), 1u) << label;
    EXPECT_EQ(seen.dialogs[0].first, Title(c.dialogTitle)) << label;
    EXPECT_EQ(seen.dialogs[0].second, c.focus) << label;
  }
}

// OK on the basic tab runs the check: a missing user ID keeps the sheet
// open after its warning and dialog; once it is typed the sheet closes.
TEST_F(JobTypeCheckTest, BasicTabKeepsTheSheetOpenUntilTheEntriesAreComplete) {
  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  // The fixture's blank DEVMODE asks for no copies; the tab's copies box
  // refuses that before the job type is checked.
  ASSERT_EQ(data_->SetOption("Copies", "1"), S_OK);
  CTabBasic tab(&context, data_.get(), "TAB_T013_Basic", true);
  ASSERT_NE(tab.CreatePage(), nullptr);
  const INT_PTR end = sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    EXPECT_TRUE(seen_.dialogs.empty()) << "a normal print needs no entry at the start";
    // The user picks the secure print on the page.
    ASSERT_EQ(data_->SetOption("JobType", "SecurePrint"), S_OK);
    velwin::testing::PressOk(window);
    velwin::testing::PumpUntilIdle();
    EXPECT_TRUE(IsWindow(window) && SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0)) << "still open";
    ASSERT_EQ(seen_.dialogs.size(), 1u);
    EXPECT_EQ(seen_.dialogs[0].second, 1401);
    ASSERT_EQ(data_->SetOption("SecurePrintUserID", "alice"), S_OK);
    velwin::testing::PressOk(window);
  });
  EXPECT_EQ(end, 1);
  EXPECT_EQ(seen_.dialogs.size(), 1u) << "no second dialog";
}

TEST_F(JobTypeCheckTest, FactoryMakesTheBasicTabs) {
  CDspCreator creator;
  EXPECT_NE(dynamic_cast<CTabBasic*>(creator.CreateTab(&sheet_, data_.get(), true, "TAB_T013_Basic").get()), nullptr);
  auto plain = creator.CreateTab(&sheet_, data_.get(), true, "TAB_T016_TrayOutput");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<CTabPaperOutput*>(plain.get()), nullptr);
  // Tooltips stay on for the basic tab whatever the setting says.
  ASSERT_EQ(data_->SetOption("pfsst_UseToolTip", "Off"), S_OK);
  EXPECT_TRUE(CTabBasic(&sheet_, data_.get(), "TAB_T013_Basic", true).IsToolTipEnabled());
  EXPECT_FALSE(CDspTab(&sheet_, data_.get(), "TAB_T013_Basic", true).IsToolTipEnabled());
}

}  // namespace
}  // namespace Qvpf
