// The control base over the sample model and a real dialog: windows from
// the layout's ids, binding, display states, titles, tooltips, access keys
// and help.
#include "ctrl_base.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/htmlhelp.h"
#include "velwin/printoemui.h"

namespace Qvpf {
namespace {

// Layout items with dialog ids of the controls below.
const char kLayout[] =
    "*Tab: TAB_Test\n{\n"
    "    *ComboBox: CB_TestDuplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1001\n"
    "        *Title: RESDLL.LayoutRes.1002\n        *HelpTopic: duplex.htm\n    }\n"
    "    *ComboBox: CB_TestGone\n    {\n        *Feature: NoSuchFeature\n        *Resource: RESDLL.LayoutRes.1003\n    }\n"
    "    *ComboBox: CB_TestStaple\n    {\n        *Feature: Staple\n        *Resource: RESDLL.LayoutRes.1004\n    }\n"
    "    *ComboBox: CB_TestUser\n    {\n        *Feature: SecurePrintUserID\n        *Resource: RESDLL.LayoutRes.1005\n    }\n"
    "    *ComboBox: CB_TestDuplexUnit\n    {\n        *Feature: DuplexOption\n        *Resource: RESDLL.LayoutRes.1006\n    }\n"
    "}\n";

class CtrlBaseTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kLayout, {{1001, 0x0085}, {1002, 0x0082}, {1003, 0x0085}, {1004, 0x0085}, {1005, 0x0085}, {1006, 0x0085}});
  }
  std::unique_ptr<CCtrlBase> Control(const char* name, CSystemUIInfo* context = nullptr) {
    return std::make_unique<CCtrlBase>(context ? context : &sheet_, data_.get(), dialog_, name, 0);
  }
  std::u16string Text(HWND w) {
    WCHAR text[128] = {};
    GetWindowTextW(w, text, 128);
    return text;
  }

};

TEST_F(CtrlBaseTest, WindowsFromTheLayoutAndBinding) {
  CToolTip tip;
  ASSERT_TRUE(tip.Create(dialog_, 256));
  auto duplex = Control("CB_TestDuplex");
  EXPECT_EQ(duplex->GetItemId(), 1001);
  EXPECT_EQ(duplex->GetWindow(), GetDlgItem(dialog_, 1001));
  EXPECT_EQ(duplex->GetTitleWindow(), GetDlgItem(dialog_, 1002));
  EXPECT_TRUE(duplex->IsMyId(1001));
  EXPECT_FALSE(duplex->IsMyId(0));
  EXPECT_TRUE(duplex->IsMyTitle(GetDlgItem(dialog_, 1002)));
  EXPECT_FALSE(duplex->HasDspInfo());
  ASSERT_TRUE(duplex->Initialize(&tip));
  EXPECT_TRUE(duplex->HasDspInfo());
  EXPECT_EQ(SendMessageW(tip.GetWindow(), TTM_GETTOOLCOUNT, 0, 0), 1) << "the control window is a tool";
  EXPECT_EQ(duplex->GetFeatureName(), "") << "bound at the first refresh";
  duplex->Refresh(nullptr);
  EXPECT_EQ(duplex->GetFeatureName(), "Duplex");
  EXPECT_FALSE(Text(GetDlgItem(dialog_, 1002)).empty()) << "the title label shows the display name";

  // A control whose feature the model lacks is hidden and refused.
  auto gone = Control("CB_TestGone");
  EXPECT_FALSE(gone->Initialize(&tip));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1003)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, 1003)));
  EXPECT_EQ(SendMessageW(tip.GetWindow(), TTM_GETTOOLCOUNT, 0, 0), 2);
}

TEST_F(CtrlBaseTest, DisplayStatesReachTheWindows) {
  Set("Finisher", "None");
  Set("OutputBin", "FinisherTray");
  handler_->RefreshFeaturesInfo();
  OEMUIPSPARAM allowed = parameters_;
  CSystemUIInfo document(nullptr, &allowed, nullptr, CSystemUIInfo::kDocumentProperties);
  auto staple = Control("CB_TestStaple", &document);
  ASSERT_TRUE(staple->Initialize(nullptr));
  staple->Refresh(nullptr);
  HWND window = GetDlgItem(dialog_, 1004);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsWindowEnabled(window)) << "dimmed out";
  Set("OutputBin", "Auto");
  handler_->RefreshFeaturesInfo();
  EXPECT_TRUE(staple->GetChangeFlags() & kChangeDisplayState);
  staple->UpdateValue();
  EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(CtrlBaseTest, PermissionDecidesByTheDataKind) {
  OEMUIPSPARAM none = parameters_;
  none.dwFlags = DM_NOPERMISSION;
  CSystemUIInfo document(nullptr, &none, nullptr, CSystemUIInfo::kDocumentProperties);
  OEMUIPSPARAM deviceNone = parameters_;
  deviceNone.dwFlags = DPS_NOPERMISSION;
  CSystemUIInfo device(nullptr, &deviceNone, nullptr, CSystemUIInfo::kDeviceProperties);
  const struct {
    const char* name;
    CSystemUIInfo* context;
    const char* control;
    int id;
    bool enabled;
  } rows[] = {
      {"a document sheet disables everything", &document, "CB_TestUser", 1005, false},
      {"settings kept outside the driver stay open", &device, "CB_TestUser", 1005, true},
      {"printer data not of device communication is closed", &device, "CB_TestDuplexUnit", 1006, false},
      {"other driver data is closed", &device, "CB_TestDuplex", 1001, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto control = Control(row.control, row.context);
    ASSERT_TRUE(control->Initialize(nullptr));
    control->Refresh(nullptr);
    control->RefreshDisplayState();
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog_, row.id)) != FALSE, row.enabled);
    EnableWindow(GetDlgItem(dialog_, row.id), TRUE);
  }
}

TEST_F(CtrlBaseTest, BoldTitleFontLivesWithTheControls) {
  EXPECT_EQ(CCtrlBase::LiveControls(), 0);
  auto first = Control("CB_TestDuplex");
  auto second = Control("CB_TestStaple");
  EXPECT_EQ(CCtrlBase::LiveControls(), 2);
  first->Initialize(nullptr);
  first->Refresh(nullptr);
  HFONT bold = CCtrlBase::SharedTitleFont();
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog_, 1002), WM_GETFONT, 0, 0)), bold);
  LOGFONTW lf{};
  ASSERT_TRUE(GetObjectW(bold, sizeof lf, &lf));
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  first.reset();
  EXPECT_EQ(CCtrlBase::SharedTitleFont(), bold) << "one control still lives";
  second.reset();
  EXPECT_EQ(CCtrlBase::SharedTitleFont(), nullptr);

  // "True" exactly keeps the dialog's font.
  Build(false, std::string(kLayout) + "*SetTitleFont_NonBold: True\n");
  auto plain = Control("CB_TestDuplex");
  plain->Initialize(nullptr);
  plain->Refresh(nullptr);
  EXPECT_EQ(CCtrlBase::SharedTitleFont(), nullptr);
}

TEST_F(CtrlBaseTest, ToolTipTextAccessKeysAndHelp) {
  auto duplex = Control("CB_TestDuplex");
  ASSERT_TRUE(duplex->Initialize(nullptr));
  duplex->Refresh(nullptr);
  NMTTDISPINFOW info{};
  info.hdr.code = TTN_GETDISPINFOW;
  CMsgInfo record(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info), dialog_);
  duplex->OnGetToolTipText(&record);
  ASSERT_NE(info.lpszText, nullptr);
  const std::u16string tip = info.lpszText;
  EXPECT_FALSE(tip.empty());
  EXPECT_EQ(tip.find(u'&'), std::u16string::npos) << "no access-key marks";

  // The access key: the display name's, or one per option up to the
  // first option without one; the sample's duplex texts have none.
  std::string keys = "unset";
  duplex->GetHotKeys(&keys);
  ASSERT_EQ(duplex->GetDisplayName().find(u'&'), std::u16string::npos);
  ASSERT_EQ(duplex->GetDspInfo()->GetOptionDisplayName(0).find(u'&'), std::u16string::npos);
  EXPECT_EQ(keys, "");
  auto gone = Control("CB_TestGone");
  gone->Initialize(nullptr);
  keys = "unset";
  gone->GetHotKeys(&keys);
  EXPECT_EQ(keys, "") << "a hidden control offers none";

  velwin::htmlhelp::TakeJournal();
  duplex->OnHelp(nullptr);
  const auto journal = velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].topic, u"duplex.htm");
  EXPECT_FALSE(journal[0].served) << "the driver has no help file here";
}

}  // namespace
}  // namespace Qvpf
