// The display host base over the sample model and a real dialog: which
// control a message reaches, one refresh for one message, and the loops
// over the controls.
#include "dsp_base.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/htmlhelp.h"

namespace Qvpf {
namespace {

const char kHostLayout[] =
    "*Tab: TAB_Test\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *HelpTopic: tab.htm\n"
    "    *ComboBox: CB_TestDuplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1001\n"
    "        *Title: RESDLL.LayoutRes.1002\n    }\n"
    "    *ComboBox: CB_TestGone\n    {\n        *Feature: NoSuchFeature\n        *Resource: RESDLL.LayoutRes.1003\n    }\n"
    "    *ComboBox: CB_TestUser\n    {\n        *Feature: SecurePrintUserID\n        *Resource: RESDLL.LayoutRes.1005\n    }\n"
    "}\n";

// What the recording controls were asked, in order.
std::vector<std::string>& ControlCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class RecordingControl : public CCtrlBase {
 public:
  RecordingControl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, bool valid, std::string keys)
      : CCtrlBase(context, data, dialog, name, 0), valid_(valid), keys_(std::move(keys)) {}
  LRESULT OnCommand(CMsgInfo* record) override {
    ControlCalls().push_back(GetName() + " command");
    record->PostRefreshRequest();  // as after a change of its setting
    return 1;
  }
  LRESULT Refresh(CMsgInfo* record) override {
    ControlCalls().push_back(GetName() + " refresh");
    return CCtrlBase::Refresh(record);
  }
  bool Validate() override {
    ControlCalls().push_back(GetName() + " validate");
    return valid_;
  }
  LRESULT OnHelp(CMsgInfo*) override {
    ControlCalls().push_back(GetName() + " help");
    return 0;
  }
  void GetHotKeys(std::string* out) override { *out = keys_; }

 private:
  bool valid_;
  std::string keys_;
};

class Host : public CDspBasic {
 public:
  using CDspBasic::CDspBasic;
  HANDLE CreatePage() override { return nullptr; }  // a host that is no sheet page
};

class DspBaseTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kHostLayout, {{1001, 0x0081}, {1002, 0x0082}, {1003, 0x0081}, {1005, 0x0081}});
    host_ = std::make_unique<Host>(&sheet_, data_.get(), "TAB_Test", true);
    host_->AttachWindow(dialog_);
    ControlCalls().clear();
  }
  void TearDown() override {
    host_.reset();
    SampleDialogTest::TearDown();
  }
  void Add(const char* name, bool valid = true, std::string keys = "") {
    host_->AddControl(std::make_unique<RecordingControl>(&sheet_, data_.get(), dialog_, name, valid, std::move(keys)));
  }
  int TakeRefreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }

  std::unique_ptr<Host> host_;
};

TEST_F(DspBaseTest, BuiltFromTheLayoutItem) {
  std::u16string title;
  ASSERT_TRUE(data_->GetDescriptionResourceString(3000, &title));
  EXPECT_EQ(host_->GetTitle(), title);
  EXPECT_EQ(host_->GetResourceId(), 0u) << "no template id in the item";
  EXPECT_EQ(reinterpret_cast<Host*>(GetWindowLongPtrW(dialog_, DWLP_USER)), host_.get());
  EXPECT_NE(host_->ToolTip().GetWindow(), nullptr);
  EXPECT_THROW(Host(&sheet_, data_.get(), "TAB_NoSuchTab", true), std::invalid_argument);
}

TEST_F(DspBaseTest, KeepsOnlyControlsOfCurrentFeatures) {
  Add("CB_TestDuplex");
  Add("CB_TestGone");
  Add("CB_TestUser");
  ASSERT_EQ(host_->Controls().size(), 2u);
  EXPECT_EQ(host_->Controls()[1]->GetName(), "CB_TestUser");
  EXPECT_FALSE(GetWindowLongW(GetDlgItem(dialog_, 1003), GWL_STYLE) & WS_VISIBLE) << "the refused one is hidden";
  EXPECT_EQ(SendMessageW(host_->ToolTip().GetWindow(), TTM_GETTOOLCOUNT, 0, 0), 3);
}

TEST_F(DspBaseTest, MessagesReachTheirControlAndRefreshOnce) {
  Add("CB_TestDuplex");
  Add("CB_TestUser");
  // Both controls change settings while one message is handled.
  CMsgInfo command(WM_COMMAND, MAKEWPARAM(1001, 0), reinterpret_cast<LPARAM>(GetDlgItem(dialog_, 1005)), dialog_);
  EXPECT_EQ(host_->DispatchMessage(&command), 0) << "WM_COMMAND answers 0 whatever the control says";
  host_->Controls()[1]->OnCommand(&command);
  EXPECT_EQ(ControlCalls(), (std::vector<std::string>{"CB_TestDuplex command", "CB_TestUser command"}))
      << "the first control in list order that owns the id or the window";
  EXPECT_EQ(TakeRefreshes(), 1);
  ControlCalls().clear();
  CMsgInfo refresh(UIM_REFRESH, 0, 0, dialog_);
  host_->DispatchMessage(&refresh);
  EXPECT_EQ(ControlCalls(), (std::vector<std::string>{"CB_TestDuplex refresh", "CB_TestUser refresh"}));
  ControlCalls().clear();

  // F1 on a title label reaches the label's control; nothing else answers 0.
  HELPINFO help{sizeof help, HELPINFO_WINDOW, 1002, GetDlgItem(dialog_, 1002), 0, {}};
  CMsgInfo f1(WM_HELP, 0, reinterpret_cast<LPARAM>(&help), dialog_);
  host_->DispatchMessage(&f1);
  EXPECT_EQ(ControlCalls(), (std::vector<std::string>{"CB_TestDuplex help"}));
  CMsgInfo other(WM_COMMAND, MAKEWPARAM(4711, 0), 0, dialog_);
  ControlCalls().clear();
  EXPECT_EQ(host_->DispatchMessage(&other), 0);
  EXPECT_TRUE(ControlCalls().empty());
  CMsgInfo unknown(WM_USER + 77, 0, 0, dialog_);
  EXPECT_EQ(host_->DispatchMessage(&unknown), 0);

  // A tooltip's request names its tool by window.
  NMTTDISPINFOW tip{};
  tip.hdr.code = TTN_GETDISPINFOW;
  tip.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog_, 1001));
  CMsgInfo ask(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip), dialog_);
  host_->DispatchMessage(&ask);
  ASSERT_NE(tip.lpszText, nullptr);
  EXPECT_EQ(std::u16string(tip.lpszText), host_->Controls()[0]->GetTitleText());
}

TEST_F(DspBaseTest, LoopsOverTheControlsInOrder) {
  Add("CB_TestDuplex", true, "d");
  Add("CB_TestUser", false, "u");
  EXPECT_FALSE(host_->ValidateAll());
  EXPECT_EQ(ControlCalls(), (std::vector<std::string>{"CB_TestDuplex validate", "CB_TestUser validate"}));
  host_->StoreHotKeys();
  std::string table;
  ASSERT_EQ(data_->GetOption("HotKeyTable", &table), S_OK);
  EXPECT_EQ(table, "du");

  EXPECT_EQ(host_->SetInitialFocus(nullptr), 1) << "no initial focus item: the dialog manager decides";
  host_->SetInitialFocusItem("CB_TestUser");
  EXPECT_EQ(host_->SetInitialFocus(nullptr), 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 1005));
  host_->SetInitialFocusItem("TAB_Test");
  EXPECT_EQ(host_->SetInitialFocus(nullptr), 1) << "an item without a dialog id";

  velwin::htmlhelp::TakeJournal();
  CMsgInfo destroy(WM_DESTROY, 0, 0, dialog_);
  host_->DispatchMessage(&destroy);
  const auto journal = velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(journal.size(), 1u) << "no help window: none to close";
  EXPECT_EQ(journal[0].command, "window");
  EXPECT_EQ(journal[0].type, u"main");
}

}  // namespace
}  // namespace Qvpf
