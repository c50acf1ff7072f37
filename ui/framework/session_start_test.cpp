// The start of a sheet over the sample model, through the core driver's
// property sheet: the first page's window repairs the settings, queues and
// shows what it changed, and a second page or sheet of the same data
// manager leaves everything alone; a change that a fixed printer setting
// forbids opens the sheet read-only.
#include <gtest/gtest.h>

#include "coredriver/ui/com_prop_sheet.h"
#include "dsp_tab.h"
#include "framework_test_util.h"
#include "velwin/dialog.h"
#include "velwin/sysroot.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

std::string Integer(const std::string& name, int value) {
  return "*Feature: " + name + "\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: LONG\n" +
         "    *DefaultOption: " + std::to_string(value) + "\n}\n";
}

std::string Choice(const std::string& name, const std::string& options, const std::string& def) {
  std::string text = "*Feature: " + name + "\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n" +
                     "    *InputType: PickOne\n    *DefaultOption: " + def + "\n";
  for (size_t at = 0; at < options.size();) {
    const size_t end = std::min(options.find(' ', at), options.size());
    text += "    *Option: " + options.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return text + "}\n";
}

// Two tabs, the settings a sheet start repairs, and the rule through which
// the description reacts to the opening of any sheet.
std::string Description() {
  std::string text =
      "*Tab: TAB_T098_First\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2901\n"
      "    *ComboBox: CMB_T098_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1001\n"
      "    }\n}\n"
      "*Tab: TAB_T099_Second\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2902\n}\n";
  text += "*Feature: DecimalComma\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(4)\n"
          "    *DefaultOption: \".\"\n}\n";
  text += Choice("HeaderFooterLimit", "Off On", "Off") + Choice("MinDigitPasscode", "4 6", "4") +
          Choice("SeenOpen", "No Yes", "No");
  for (int n = 1; n <= 6; ++n) {
    const std::string prefix = "MarginsEntry" + std::to_string(n);
    text += Integer(prefix + "_PaperSize", 0);
    for (const char* side : {"_Left", "_Right", "_Top", "_Bottom"}) text += Integer(prefix + side, 42);
  }
  text += "*ConstraintsArray: TestAnySheetOpens\n{\n    *Constraint: LIST(AllProp:OPEN,SILENTCHANGE,SeenOpen.Yes)\n}\n";
  return text;
}

// Hands each page to the sheet with a template of the test's own.
std::vector<BYTE>* g_template = nullptr;
velwin::coredriver::ComPropSheet* g_sheet = nullptr;

LONG_PTR CALLBACK ForwardingCore(HANDLE, UINT function, LPARAM first, LPARAM second) {
  if (function != CPSFUNC_ADD_PROPSHEETPAGEW) return function == CPSFUNC_SET_RESULT ? 1 : 0;
  PROPSHEETPAGEW page = *reinterpret_cast<const PROPSHEETPAGEW*>(first);
  page.dwFlags |= PSP_DLGINDIRECT;
  page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(g_template->data());
  return velwin::coredriver::ComPropSheet::Callback(g_sheet->Handle(), function, reinterpret_cast<LPARAM>(&page),
                                                    second);
}

class SessionStartTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Rebuild(false, "");
    template_ = testing::OneComboPageTemplate();
    g_template = &template_;
    // Every box is answered OK and kept; a dialog the sheet's start opens
    // (the job type's missing entry) is noted and cancelled.
    velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDOK; });
    velwin::dialog::SetModalIdleHook([this](HWND dialog) {
      ++dialogs_;
      velwin::testing::PressCancel(dialog);
    });
  }
  void TearDown() override {
    velwin::dialog::SetModalIdleHook({});
    g_template = nullptr;
    g_sheet = nullptr;
    SampleDialogTest::TearDown();
  }
  void Rebuild(bool customized, const std::string& extra) {
    Build(customized, Description() + extra);
    parameters_.cbSize = sizeof parameters_;
    parameters_.hPrinter = *printer_;
  }
  // The settings as a user left them in the printing preferences.
  void Store() { ASSERT_EQ(data_->SaveSettings(*printer_, CSystemUIInfo::kSheetPreferences), S_OK); }
  // A sheet of the two tabs over the fixture's data manager, worked by
  // `drive` while its first tab is up, then closed with OK.
  void OpenSheet(CSystemUIInfo* context, const std::function<void(HWND sheet, CDspTab& first, CDspTab& second)>& drive) {
    velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
    g_sheet = &sheet;
    CDspTab first(context, data_.get(), "TAB_T098_First", true);
    CDspTab second(context, data_.get(), "TAB_T099_Second", true);
    ASSERT_NE(first.CreatePage(), nullptr);
    ASSERT_NE(second.CreatePage(), nullptr);
    sheet.Show(nullptr, u"Corvus", [&](HWND window) {
      velwin::testing::PumpUntilIdle();
      drive(window, first, second);
      velwin::testing::PressOk(window);
    });
    g_sheet = nullptr;
  }
  std::string Text(const char* feature) {
    std::u16string text;
    return SUCCEEDED(data_->GetOptionW(feature, &text)) ? velwin::ToUtf8(text) : "<fail>";
  }
  std::vector<std::u16string> Captions() {
    std::vector<std::u16string> out;
    for (const auto& record : velwin::msgbox::Records()) out.push_back(record.caption);
    return out;
  }

  std::vector<BYTE> template_;
  int dialogs_ = 0;  // opened by the sheet and cancelled
  CSystemUIInfo context_{reinterpret_cast<HANDLE>(0x77), &parameters_, &ForwardingCore,
                         CSystemUIInfo::kDocumentProperties};
};

TEST_F(SessionStartTest, FirstOpenRepairsTheSettingsAndShowsWhatItChanged) {
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "0x0407"));
  ASSERT_TRUE(velwin::SetMachineSetting("user.admin", "0"));
  Set("PDLKind", "DQZ");
  Set("JobType", "SamplePrint");
  Set("Copies", "1");
  Set("HeaderFooterLimit", "On");
  // A4 is 210.0 mm wide: entry 1's margins cover it, entry 2's leave a
  // tenth of a millimetre of A5's 148.0.
  Set("MarginsEntry1_PaperSize", "A4");
  Set("MarginsEntry1_Left", "1050");
  Set("MarginsEntry1_Right", "1050");
  Set("MarginsEntry2_PaperSize", "A5");
  Set("MarginsEntry2_Left", "740");
  Set("MarginsEntry2_Right", "739");
  Store();
  velwin::msgbox::ClearRecords();
  ASSERT_FALSE(data_->IsChanged());

  OpenSheet(&context_, [&](HWND window, CDspTab& first, CDspTab& second) {
    EXPECT_EQ(context_.Window(), first.GetWindow()) << "the first page's window is the sheet's";
    EXPECT_TRUE(data_->IsChanged()) << "the sheet start is marked";
    EXPECT_EQ(mgr_->GetStorageIndex(), context_.GetSheetKind(first.GetWindow()));
    // The sample print of one copy became a normal print, and the message
    // saying so was shown once the page was up, and answered.
    EXPECT_EQ(Current("JobType"), "NormalPrint");
    ASSERT_EQ(Captions(), std::vector<std::u16string>{u"Settings Changed"});
    EXPECT_NE(velwin::msgbox::Records()[0].text.find(u"Normal"), std::u16string::npos)
        << velwin::ToUtf8(velwin::msgbox::Records()[0].text);
    EXPECT_EQ(velwin::msgbox::Records()[0].answer, IDOK);
    EXPECT_TRUE(first.PendingMessages().empty());
    EXPECT_EQ(Current("SeenOpen"), "Yes") << "the description's rule for an opening sheet";
    EXPECT_EQ(Text("DecimalComma"), ",") << "the user's separator";
    EXPECT_EQ(Current("IsEnableChangeHF"), "True") << "a user who may not administer the printer";
    EXPECT_EQ(Current("MarginsEntry1_Left"), "42");
    EXPECT_EQ(Current("MarginsEntry1_Right"), "42");
    EXPECT_EQ(Current("MarginsEntry2_Left"), "740");
    EXPECT_EQ(Current("MarginsEntry2_Right"), "739");
    EXPECT_TRUE(context_.Permission());

    // The second tab does nothing of it.
    Set("JobType", "SamplePrint");
    EXPECT_TRUE(velwin::testing::ChooseTab(window, 1));
    velwin::testing::PumpUntilIdle();
    EXPECT_NE(second.GetWindow(), nullptr);
    EXPECT_EQ(Current("JobType"), "SamplePrint");
    EXPECT_EQ(velwin::msgbox::Records().size(), 1u);
  });
}

// The same data manager opens a second sheet: its start has run.
TEST_F(SessionStartTest, ASecondSheetOfAnInitialisedSessionChangesNothing) {
  OpenSheet(&context_, [&](HWND, CDspTab&, CDspTab&) {});
  ASSERT_TRUE(data_->IsChanged());
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "0x0407"));
  Set("PDLKind", "DQZ");
  Set("JobType", "SamplePrint");
  Set("Copies", "1");
  Set("SeenOpen", "No");
  velwin::msgbox::ClearRecords();
  CSystemUIInfo again(reinterpret_cast<HANDLE>(0x78), &parameters_, &ForwardingCore,
                      CSystemUIInfo::kDocumentProperties);
  OpenSheet(&again, [&](HWND, CDspTab& first, CDspTab&) {
    EXPECT_EQ(again.Window(), nullptr) << "no page window recorded";
    EXPECT_NE(first.GetWindow(), nullptr);
  });
  EXPECT_EQ(Current("JobType"), "SamplePrint");
  EXPECT_EQ(Current("SeenOpen"), "No");
  EXPECT_EQ(Text("DecimalComma"), ".");
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

// Opening the document settings would move the distributor's fixed duplex
// setting, and the duplex in force is itself held by a printer property:
// the sheet says so and opens read-only.
TEST_F(SessionStartTest, AChangeAFixedPrinterSettingForbidsOpensTheSheetReadOnly) {
  Rebuild(true,
          "*ConstraintsArray: TestDocumentOpens\n{\n    *Constraint: LIST(DocProp:OPEN,CHANGE,Duplex.None)\n}\n"
          "*ConstraintsArray: TestNotifyHoldsDuplex\n{\n    *Constraint: LIST(NotifyJobEnd.On,NOTALLOW,NONE)\n"
          "    *Constraint: LIST(Duplex.DuplexLongEdge,NOTALLOW,NONE)\n}\n");
  Set("Duplex", "DuplexLongEdge");
  Set("NotifyJobEnd", "On");
  Set("PDLKind", "DQZ");
  Set("JobType", "SecurePrint");
  Set("SecurePrintUserID", "alice");
  Set("SecurePrintPasscode", "1234");  // the job type's entries complete
  Store();
  // The printer property is the printer's: set in its own sheet.
  ASSERT_EQ(data_->SaveSettings(*printer_, CSystemUIInfo::kSheetDevice), S_OK);
  velwin::msgbox::ClearRecords();
  OpenSheet(&context_, [&](HWND, CDspTab& first, CDspTab&) {
    ASSERT_EQ(Captions(), std::vector<std::u16string>{u"Settings Fixed by the Administrator"});
    EXPECT_EQ(velwin::msgbox::Records()[0].answer, IDOK);
    EXPECT_FALSE(context_.Permission());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(first.GetWindow(), 1001))) << "controls follow the read-only sheet";
    EXPECT_EQ(Current("Duplex"), "DuplexLongEdge");
    EXPECT_EQ(Current("JobType"), "SecurePrint") << "the later checks did not run";
  });
}

// A secure print whose passcode is shorter than the minimum becomes a
// normal print, unless the driver is a distributor's.
TEST_F(SessionStartTest, ASecurePrintWithAShortPasscodeBecomesANormalPrint) {
  struct Case {
    bool customized;
    const char* passcode;
    const char* jobType;
  };
  for (const Case& c : {Case{false, "123", "NormalPrint"}, Case{false, "1234", "SecurePrint"},
                        Case{true, "123", "SecurePrint"}}) {
    Rebuild(c.customized, "");
    Set("PDLKind", "DQZ");
    Set("JobType", "SecurePrint");
    Set("SecurePrintUserID", "alice");
    Set("SecurePrintPasscode", c.passcode);
    Store();
    CSystemUIInfo context(reinterpret_cast<HANDLE>(0x79), &parameters_, &ForwardingCore,
                          CSystemUIInfo::kDocumentProperties);
    OpenSheet(&context, [&](HWND, CDspTab&, CDspTab&) {
      EXPECT_EQ(Current("JobType"), c.jobType) << c.passcode << (c.customized ? " customized" : "");
    });
  }
}

// An application's document properties (the sheet this fixture's core
// opens): what the application chose stays unless the rules refuse it,
// and a refused choice goes back to the printer's own.
TEST_F(SessionStartTest, TheApplicationsChoicesStayUnlessTheRulesRefuseThem) {
  Set("PaperSize", "A5");
  Set("Duplex", "DuplexLongEdge");
  Set("DuplexOption", "False");
  ASSERT_EQ(data_->SaveSettings(*printer_, CSystemUIInfo::kSheetDevice), S_OK);
  OpenSheet(&context_, [&](HWND, CDspTab& first, CDspTab&) {
    ASSERT_EQ(context_.GetSheetKind(first.GetWindow()), CSystemUIInfo::kSheetApplication);
    EXPECT_EQ(Current("DuplexOption"), "False");
    EXPECT_EQ(Current("PaperSize"), "A5") << "not the printer's A4, but nothing refuses it";
    EXPECT_EQ(Current("Duplex"), "None") << "no duplex unit";
  });
}

// A distributor's driver: going back to the printer's paper would move the
// fixed duplex setting, so the paper goes back alone and the user is told.
TEST_F(SessionStartTest, ARefusedReturnToThePrintersChoiceWarnsOnce) {
  Rebuild(true,
          "*ConstraintsArray: TestA4IsSimplex\n{\n    *Constraint: LIST(PaperSize.A4,CHANGE,Duplex.None)\n}\n"
          "*ConstraintsArray: TestLetterIsSimplex\n{\n    *Constraint: LIST(PaperSize.Letter,CHANGE,Duplex.None)\n}\n");
  Set("Duplex", "DuplexLongEdge");
  Set("InputBin", "Tray1");
  Set("PaperSize", "Env10");
  ASSERT_EQ(data_->SaveSettings(*printer_, CSystemUIInfo::kSheetDevice), S_OK);
  velwin::msgbox::ClearRecords();
  OpenSheet(&context_, [&](HWND, CDspTab&, CDspTab&) {
    EXPECT_EQ(Captions(), std::vector<std::u16string>{u"Check Settings"});
    EXPECT_NE(Current("PaperSize"), "Env10") << "the tray cannot feed it";
    EXPECT_EQ(Current("Duplex"), "DuplexLongEdge");
  });
}

// The opening checks of the DQZ language: the eco printing's output paper,
// the paper it forces, the application's tray choice and the poster.
TEST_F(SessionStartTest, OpeningChecksOfTheDqzLanguage) {
  using Pairs = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    Pairs settings;
    Pairs expected;
    const char16_t* caption;
  };
  const Case cases[] = {
      // Defaults of the paper features follow the user's region: Letter.
      {{{"Verdalprint", "On"}, {"OutputPaperSize", "B5"}}, {{"OutputPaperSize", "Letter"}, {"Verdalprint", "Off"}},
       nullptr},
      {{{"Verdalprint", "On"}, {"OutputPaperSize", "A4"}}, {{"OutputPaperSize", "A4"}, {"Verdalprint", "On"}}, nullptr},
      {{{"Verdalprint", "Off"}, {"OutputPaperSize", "B5"}}, {{"OutputPaperSize", "B5"}}, nullptr},
      {{{"Verdalprint", "On"}, {"PaperSize", "Legal"}}, {{"PaperSize", "Letter"}, {"Verdalprint", "On"}}, nullptr},
      {{{"Verdalprint", "On"}, {"PaperSize", "A5"}}, {{"PaperSize", "A5"}}, nullptr},
      {{{"PaperTraySelectionMethod", "Application"}, {"DefaultSource", "FormSource"}, {"InputBin", "Tray1"}},
       {{"InputBin", "Auto"}}, nullptr},
      {{{"PaperTraySelectionMethod", "Driver"}, {"DefaultSource", "FormSource"}, {"InputBin", "Tray1"}},
       {{"InputBin", "Tray1"}}, nullptr},
      {{{"PageLayout", "Poster"}, {"ApplicationZoom", "On"}, {"SpecifyZoomValue", "100"}, {"PosterMode", "2x2"}},
       {{"PageLayout", "Poster"}}, u"Poster Sheets Left Empty"},
      {{{"PageLayout", "Poster"}, {"ApplicationZoom", "On"}, {"SpecifyZoomValue", "201"}, {"PosterMode", "2x2"}},
       {{"SpecifyZoomValue", "201"}}, u"Poster Does Not Fit"},
  };
  for (const Case& c : cases) {
    Rebuild(false,
            "*ConstraintMacro: CM_OutputPaperSize_CanSelectPaperSize\n{\n    *Return: LIST(SameAsPaperSize, A4)\n}\n"
            "*ConstraintMacro: CM_PaperSize_ForcePaperType_CannotSelectBy_BypassPaperType\n{\n"
            "    *Return: LIST(Legal)\n}\n" +
                Choice("PaperTraySelectionMethod", "Driver Application", "Driver"));
    Set("PDLKind", "DQZ");
    for (const auto& [feature, option] : c.settings) Set(feature, option);
    Store();
    velwin::msgbox::ClearRecords();
    CSystemUIInfo context(reinterpret_cast<HANDLE>(0x7B), &parameters_, &ForwardingCore,
                          CSystemUIInfo::kDocumentProperties);
    OpenSheet(&context, [&](HWND, CDspTab&, CDspTab&) {
      for (const auto& [feature, option] : c.expected)
        EXPECT_EQ(Current(feature), option) << c.settings[0].first << "=" << c.settings[0].second << ": " << feature;
      EXPECT_EQ(Captions(), c.caption ? std::vector<std::u16string>{c.caption} : std::vector<std::u16string>{})
          << c.settings[0].first << "=" << c.settings[0].second;
    });
  }
}

// An administrator keeps the header and footer free; the device sheet runs
// only the checks of every sheet.
TEST_F(SessionStartTest, TheDeviceSheetOfAnAdministrator) {
  ASSERT_TRUE(velwin::SetMachineSetting("user.admin", "1"));
  Set("PDLKind", "DQZ");
  Set("HeaderFooterLimit", "On");
  Set("JobType", "SamplePrint");
  Set("Copies", "1");
  Store();
  velwin::msgbox::ClearRecords();
  CSystemUIInfo device(reinterpret_cast<HANDLE>(0x7A), &parameters_, &ForwardingCore,
                       CSystemUIInfo::kDeviceProperties);
  OpenSheet(&device, [&](HWND, CDspTab&, CDspTab&) {
    EXPECT_EQ(Current("IsEnableChangeHF"), "False");
    EXPECT_EQ(Current("SeenOpen"), "Yes");
    EXPECT_EQ(Current("JobType"), "SamplePrint") << "the document checks are the document sheet's";
    EXPECT_TRUE(velwin::msgbox::Records().empty());
  });
}

}  // namespace
}  // namespace Qvpf
