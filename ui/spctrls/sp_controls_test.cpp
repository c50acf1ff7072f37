// The special-pages list view and buttons on a page laid out as the
// sample's special-pages tab, over list model 0 of the sample model.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ctr_creator.h"
#include "framework_test_util.h"
#include "sp_add_dialogs.h"
#include "sp_buttons.h"
#include "sp_constraint_rules.h"
#include "dsp_creator.h"
#include "sp_open_dialog.h"
#include "sp_list_model.h"
#include "sp_dialog_steps.h"
#include "sp_list_view.h"
#include "sp_paper_combo.h"
#include "sp_paper_summary.h"
#include "sp_registration.h"
#include "description/text/string_convert.h"
#include "specialpages/summary_entry.h"
#include "dialog/dialog_test_util.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// Runs a script inside the next modal loop: a message posted before the
// dialog opens reaches this window once the dialog is up.
class ModalScript {
 public:
  explicit ModalScript(std::function<void()> script) : script_(std::move(script)) {
    window_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    PostMessageW(window_, WM_APP + 50, 0, 0);
  }
  ~ModalScript() { DestroyWindow(window_); }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ModalScript*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP + 50 && self) {
      self->script_();
      return 0;
    }
    return CallWindowProcW(self ? self->previous_ : DefWindowProcW, window, message, wParam, lParam);
  }
  std::function<void()> script_;
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

// A covers dialog whose controls refuse the first OK.
class RefusingCoversDialog : public CDlgAddCovers {
 public:
  using CDlgAddCovers::CDlgAddCovers;
  bool ValidateOnApply(CMsgInfo*) override { return refusals-- <= 0; }
  int refusals = 1;
};

class SpecialPagesControlsTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterSpecialPagesClasses();
    BuildSheet("");
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    velwin::testing::DialogLayout t;
    t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    t.cx = 260;
    t.cy = 220;
    velwin::testing::ItemLayout list;
    list.style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT;
    list.cls = u"SysListView32";
    list.id = 3001;
    list.cx = 238;
    list.cy = 118;
    t.items.push_back(list);
    for (DWORD id = 3002; id <= 3010; ++id) {
      velwin::testing::ItemLayout button;
      button.style = WS_VISIBLE | WS_TABSTOP;
      button.atom = 0x0080;
      button.id = id;
      button.y = short(130 + (id - 3002) * 8);
      button.cx = 50;
      t.items.push_back(button);
    }
    bytes_ = velwin::testing::WriteTemplate(t);
    dialog_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                         [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    velwin::msgbox::SetPolicy({});
    controls_.clear();
    CSP_ListViewDisplayInfo::ReleaseInstances(data_.get());
    SampleDialogTest::TearDown();
  }
  CSP_ListViewDisplayInfo& Model() { return *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 0); }
  template <class T = CCtrlBase>
  T* Make(const std::string& name) {
    CCtrCreator creator(&sheet_, data_.get());
    auto control = creator.CreateControl(name, dialog_, "TAB_T010_SpecialPages", nullptr);
    if (!control || !control->Initialize(nullptr)) return nullptr;
    controls_.push_back(std::move(control));
    return dynamic_cast<T*>(controls_.back().get());
  }
  void RefreshAll() {
    for (auto& control : controls_) control->Refresh(nullptr);
  }
  void AddInsert(int page, const char* color, bool selected) {
    Model().Elements().push_back(std::make_unique<CSP_InsertElement>(
        "After", "A4", color, "Plain", "Off", "Millimeter", 1, page, 0, 0, selected ? kSPSelected : 0));
    Model().SetChanged(true);
  }
  HWND Item(int id) { return GetDlgItem(dialog_, id); }
  std::string Text(int id) {
    char16_t text[64] = {};
    GetWindowTextW(Item(id), text, 64);
    return velwin::ToUtf8(text);
  }
  int Rows() { return int(SendMessageW(Item(3001), LVM_GETITEMCOUNT, 0, 0)); }
  std::string Cell(int row, int column) {
    char16_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(Item(3001), LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    return velwin::ToUtf8(text);
  }
  std::vector<std::unique_ptr<CCtrlBase>> controls_;
};

TEST_F(SpecialPagesControlsTest, TheFactoryMakesEachItemsClass) {
  EXPECT_NE(Make<CListView_SP_Summary>("LST_T010_SpecialPagesSummary"), nullptr);
  EXPECT_NE(Make<CButton_SP_Edit>("BTN_T010_SpecialPagesEdit"), nullptr);
  EXPECT_NE(Make<CButton_SP_Delete>("BTN_T010_SpecialPagesDelete"), nullptr);
  EXPECT_NE(Make<CButton_SP_DeleteAll>("BTN_T010_SpecialPagesDeleteAll"), nullptr);
  auto* up = Make<CButton_SP_Move>("BTN_T010_IncreasePageOrder");
  auto* down = Make<CButton_SP_Move>("BTN_T010_DecreasePageOrder");
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(up->Direction(), 0);
  EXPECT_EQ(down->Direction(), 1);
  EXPECT_NE(Make<CButton_SP_Undo>("BTN_T010_SpecialPagesUndo"), nullptr);
  EXPECT_NE(Make<CButton_SP_AddCovers>("BTN_T010_AddCovers"), nullptr);
  EXPECT_NE(Make<CButton_SP_AddInserts>("BTN_T010_AddInserts"), nullptr);
  EXPECT_NE(Make<CButton_SP_AddExceptions>("BTN_T010_AddExceptions"), nullptr);
}

// An empty list: the buttons that work on elements are shown disabled and
// the list takes no tab stop; with elements it lists their three texts.
TEST_F(SpecialPagesControlsTest, TheListShowsTheModelsRowsAndTheButtonsFollow) {
  auto* list = Make<CListView_SP_Summary>("LST_T010_SpecialPagesSummary");
  ASSERT_NE(list, nullptr);
  for (const char* name : {"BTN_T010_SpecialPagesEdit", "BTN_T010_SpecialPagesDelete",
                           "BTN_T010_SpecialPagesDeleteAll", "BTN_T010_IncreasePageOrder",
                           "BTN_T010_DecreasePageOrder", "BTN_T010_SpecialPagesUndo"})
    ASSERT_NE(Make(name), nullptr) << name;
  RefreshAll();
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(GetWindowLongPtrW(Item(3001), GWL_STYLE) & WS_TABSTOP, 0);
  for (int id : {3002, 3003, 3004, 3005, 3006, 3007}) EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;

  AddInsert(3, "White", false);
  AddInsert(3, "Blue", true);
  RefreshAll();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(0, 0), "3");
  EXPECT_EQ(Cell(1, 1), "Insert");
  EXPECT_NE(Cell(1, 2).find("Blue"), std::string::npos) << Cell(1, 2);
  EXPECT_NE(GetWindowLongPtrW(Item(3001), GWL_STYLE) & WS_TABSTOP, 0);
  // The second insert after page 3 is selected: it may go up, not down;
  // edit and delete work on it.
  EXPECT_TRUE(IsWindowEnabled(Item(3002)));
  EXPECT_TRUE(IsWindowEnabled(Item(3003)));
  EXPECT_TRUE(IsWindowEnabled(Item(3005)));
  EXPECT_FALSE(IsWindowEnabled(Item(3006)));
}

// The row under the pointer names its element; a row the model no longer
// holds (the view not yet refreshed) gets no text rather than a stale one.
TEST_F(SpecialPagesControlsTest, TheTooltipNamesTheRowAndOnlyRowsTheModelHolds) {
  auto* list = Make<CListView_SP_Summary>("LST_T010_SpecialPagesSummary");
  ASSERT_NE(list, nullptr);
  AddInsert(3, "White", false);
  AddInsert(7, "Blue", false);
  list->Refresh(nullptr);
  ASSERT_EQ(Rows(), 2);
  auto rowPoint = [&](int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(Item(3001), LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 4, (r.top + r.bottom) / 2};
  };
  NMTTDISPINFOW info{};
  EXPECT_EQ(list->ToolTipAt(rowPoint(1), &info), 0);
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(velwin::ToUtf8(info.lpszText).substr(0, 18), "Pages 7;  Insert; ");
  EXPECT_EQ(list->ToolTipAt(POINT{5, 110}, &info), 1) << "below the rows";

  Model().Elements().pop_back();
  info = {};
  EXPECT_EQ(list->ToolTipAt(rowPoint(1), &info), 0);
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(velwin::ToUtf8(info.lpszText), "");
}

// Delete asks first: No keeps the list, Yes deletes the selection, stores
// the list and remembers the delete for undo; the list follows.
TEST_F(SpecialPagesControlsTest, DeleteAsksAndOnlyYesDeletes) {
  struct Case {
    int answer;
    size_t left;
    int last;
  };
  for (const Case c : {Case{IDNO, 2, kSPActionNone}, Case{IDYES, 1, kSPActionDeleted}}) {
    SCOPED_TRACE(c.answer);
    Model().Reset();
    ASSERT_NE(Make<CListView_SP_Summary>("LST_T010_SpecialPagesSummary"), nullptr);
    auto* remove = Make<CButton_SP_Delete>("BTN_T010_SpecialPagesDelete");
    ASSERT_NE(remove, nullptr);
    AddInsert(3, "White", false);
    AddInsert(7, "Blue", true);
    RefreshAll();
    std::u16string asked;
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record& r) {
      asked = r.caption;
      return c.answer;
    });
    remove->OnCommand(nullptr);
    EXPECT_EQ(velwin::ToUtf8(asked), "Delete Special Pages");
    EXPECT_EQ(Model().Elements().size(), c.left);
    EXPECT_EQ(Model().GetLastAction(), c.last);
    EXPECT_EQ(GetFocus(), Item(3003)) << "the button has the focus whatever the answer";
    RefreshAll();
    EXPECT_EQ(Rows(), int(c.left));
    std::vector<BYTE> stored(kSpecialPagesSummarySize);
    DWORD size = DWORD(stored.size());
    ASSERT_EQ(data_->GetBinaryValue(kSpecialPagesSummaryFeature, stored.data(), &size), S_OK);
    EXPECT_EQ(size, c.answer == IDYES ? DWORD(kSpecialPagesSummarySize) : size);
    controls_.clear();
  }
}

// Inserts after one page are ordered by the user: moving the selected one
// to the end disables the towards-the-end button and hands the focus to
// the other; the rows stay and show the new order.
TEST_F(SpecialPagesControlsTest, MovingToTheEndDisablesThatDirection) {
  ASSERT_NE(Make<CListView_SP_Summary>("LST_T010_SpecialPagesSummary"), nullptr);
  auto* up = Make<CButton_SP_Move>("BTN_T010_IncreasePageOrder");
  auto* down = Make<CButton_SP_Move>("BTN_T010_DecreasePageOrder");
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  AddInsert(3, "White", true);
  AddInsert(3, "Blue", false);
  RefreshAll();
  EXPECT_FALSE(IsWindowEnabled(Item(3005))) << "the first element cannot go up";
  ASSERT_TRUE(IsWindowEnabled(Item(3006)));
  // The sample's arrows while a button can move, else 54448/54449; the
  // picture replaces the caption.
  EXPECT_EQ(up->PictureId(), CButton_SP_Move::kCannotMoveUpPicture);
  EXPECT_EQ(down->PictureId(), 65451);
  EXPECT_EQ(Text(3005), "");
  SetFocus(Item(3006));
  down->OnCommand(nullptr);
  EXPECT_EQ(Model().GetLastAction(), kSPActionMoved);
  RefreshAll();
  EXPECT_NE(Cell(0, 2).find("Blue"), std::string::npos) << Cell(0, 2);
  EXPECT_NE(Cell(1, 2).find("White"), std::string::npos) << Cell(1, 2);
  EXPECT_FALSE(IsWindowEnabled(Item(3006)));
  EXPECT_TRUE(IsWindowEnabled(Item(3005)));
  EXPECT_EQ(GetFocus(), Item(3005)) << "the focus goes to the other move button";
  EXPECT_EQ(up->PictureId(), 65450);
  EXPECT_EQ(down->PictureId(), CButton_SP_Move::kCannotMoveDownPicture);
}

// The covers' OK changes and stores the list before the controls are
// checked; when they refuse and the user cancels, the list and the stored
// summary are what they were, so the page never shows cancelled covers.
TEST_F(SpecialPagesControlsTest, CancelAfterARefusedCoversOkKeepsTheListAsItWas) {
  AddInsert(3, "White", false);
  ASSERT_TRUE(StoreSummary(data_.get(), &Model()));
  Model().SetChanged(false);
  RefusingCoversDialog dialog(&sheet_, data_.get(), "DLG_D035_AddCovers", true);
  dialog.SetParentWindow(dialog_);
  Model().SetOpenMode(kSPOpenAddCovers);
  size_t duringRefusal = 0;
  ModalScript script([&] {
    data_->SetOption("CoverOptions", "FrontOnly");
    velwin::testing::PressOk(dialog.GetWindow());
    duringRefusal = Model().Elements().size();
    velwin::testing::PressCancel(dialog.GetWindow());
  });
  EXPECT_EQ(dialog.Open(), IDCANCEL);
  EXPECT_EQ(duringRefusal, 2u) << "the refused OK had added the front cover";
  ASSERT_EQ(Model().Elements().size(), 1u);
  EXPECT_EQ(Model().Elements().front()->GetKind(), kSPInsert);
  EXPECT_EQ(Current("IsOpenAddCoversDialog"), "False");
  CSP_ListViewDisplayInfo fresh;
  ASSERT_TRUE(fresh.ReadSummary(data_.get()));
  ASSERT_EQ(fresh.Elements().size(), 1u) << "the stored list has no cover";
}

// Deleting the last element hands the focus to Undo, which brings it back.
TEST_F(SpecialPagesControlsTest, AfterDeletingTheLastElementUndoHasTheFocus) {
  ASSERT_NE(Make<CListView_SP_Summary>("LST_T010_SpecialPagesSummary"), nullptr);
  auto* remove = Make<CButton_SP_Delete>("BTN_T010_SpecialPagesDelete");
  auto* undo = Make<CButton_SP_Undo>("BTN_T010_SpecialPagesUndo");
  ASSERT_NE(remove, nullptr);
  ASSERT_NE(undo, nullptr);
  AddInsert(3, "White", true);
  RefreshAll();
  velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDYES; });
  remove->OnCommand(nullptr);
  RefreshAll();
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(GetFocus(), Item(3007));
  undo->OnCommand(nullptr);
  EXPECT_EQ(Model().GetLastAction(), kSPActionUndone);
  RefreshAll();
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(IsWindowEnabled(Item(3007))) << "one undo";
}

// The list as a dialog of its own: it shows the stored list when it opens
// and runs the special-pages rules on OK, which mark the rule items for
// what the list now holds.
TEST_F(SpecialPagesControlsTest, TheSpecialPagesDialogShowsTheStoredListAndRunsTheRulesOnOk) {
  AddInsert(3, "White", false);
  ASSERT_TRUE(StoreSummary(data_.get(), &Model()));
  Model().Reset();
  for (const auto& rule : SpecialPagesRuleItems()) data_->SetOption(rule, "True");
  CDspCreator creator;
  auto host = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D045_SpecialPages");
  auto* dialog = dynamic_cast<CDlgSepcialPage*>(host.get());
  ASSERT_NE(dialog, nullptr);
  dialog->SetParentWindow(dialog_);
  int rows = -1;
  ModalScript script([&] {
    HWND window = dialog->GetWindow();
    rows = int(SendMessageW(GetDlgItem(window, 3001), LVM_GETITEMCOUNT, 0, 0));
    velwin::testing::PressOk(window);
  });
  EXPECT_EQ(dialog->Open(), IDOK);
  EXPECT_EQ(rows, 1) << "the stored insert is listed";
  int marked = 0;
  for (const auto& rule : SpecialPagesRuleItems()) marked += Current(rule.c_str()) == "True";
  EXPECT_LT(marked, int(SpecialPagesRuleItems().size())) << "the rules ran and reset what does not hold";
}

// The paper views: the custom size fills the "SpecifySize" name's two
// "%s" (width first, whole millimetres); the no-change view lists "No
// Change" first and keeps that choice in the companion item alone.
TEST_F(SpecialPagesControlsTest, PaperViewsShowTheCustomSizeAndNoChange) {
  ASSERT_EQ(data_->SetOption("SPCustomPageWidth", "2105"), S_OK);
  ASSERT_EQ(data_->SetOption("SPCustomPageLength", "2970"), S_OK);
  ASSERT_EQ(data_->SetOption("SPCustomPageWidth2nd", "1000"), S_OK);
  ASSERT_EQ(data_->SetOption("SPCustomPageLength2nd", "1480"), S_OK);
  auto textOf = [](CDspInfo& view, const std::string& keyword) {
    for (unsigned i = 0; i < view.GetOptionCount(); ++i)
      if (view.GetOptionKeyword(i) == keyword) return velwin::ToUtf8(view.GetOptionDisplayName(i));
    return std::string("(none)");
  };
  CDspInfo_SPPaper first(data_.get()), second(data_.get());
  ASSERT_TRUE(first.SetFeature("SPPaperSize"));
  ASSERT_TRUE(second.SetFeature("SPPaperSize2nd"));
  EXPECT_EQ(textOf(first, "SpecifySize"), "Custom Size (210 x 297 mm)");
  EXPECT_EQ(textOf(second, "SpecifySize"), "Custom Size (100 x 148 mm)");
  EXPECT_EQ(textOf(first, "A4"), "A4 (210 x 297 mm)");
  EXPECT_EQ(first.GetOptionKeyword(0), "A4") << "no no-change entry outside a multiple edit";

  ASSERT_EQ(data_->SetOption("SPPaperSize", "A5"), S_OK);
  ASSERT_EQ(data_->SetOption("SPPaperSizeNoChange", "On"), S_OK);
  CDspInfo_NoChange view(data_.get());
  ASSERT_TRUE(view.SetFeature("SPPaperSize"));
  EXPECT_EQ(view.GetNoChangeFeature(), "SPPaperSizeNoChange");
  EXPECT_EQ(view.GetOptionKeyword(0), "NoChange");
  EXPECT_EQ(velwin::ToUtf8(view.GetOptionDisplayName(0)), "No Change");
  EXPECT_EQ(view.GetOptionCount(), first.GetOptionCount() + 1);
  view.UpdateCurrentIndex();
  EXPECT_EQ(view.GetCurrentIndex(), 0u);
  auto option = [&](const char* feature) {
    std::string value;
    data_->GetOption(feature, &value);
    return value;
  };
  // A real choice turns the companion off; "No Change" leaves the size.
  unsigned a4 = 0;
  while (a4 < view.GetOptionCount() && view.GetOptionKeyword(a4) != "A4") ++a4;
  ASSERT_TRUE(view.SelectByListIndex(nullptr, a4));
  EXPECT_EQ(option("SPPaperSizeNoChange"), "Off");
  EXPECT_EQ(option("SPPaperSize"), "A4");
  ASSERT_TRUE(view.SelectByListIndex(nullptr, 0));
  EXPECT_EQ(option("SPPaperSizeNoChange"), "On");
  EXPECT_EQ(option("SPPaperSize"), "A4");
  EXPECT_FALSE(view.SelectByListIndex(nullptr, 0)) << "already chosen";
}

// The cover copy: the whole first set to the second, or the second set
// back without the inserters.
TEST_F(SpecialPagesControlsTest, CoverPaperIsCopiedBetweenTheSets) {
  for (const auto& [feature, option] : std::vector<std::pair<const char*, const char*>>{
           {"SPPaperSize", "A5"}, {"SPPaperType", "Thick1"}, {"SPTray8Inserter", "On"},
           {"SPPaperSize2nd", "A4"}, {"SPPaperType2nd", "Plain"}, {"SPTray8Inserter2nd", "Off"}})
    ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
  auto option = [&](const char* feature) {
    std::string value;
    data_->GetOption(feature, &value);
    return value;
  };
  CopyCoverPaper(data_.get(), false, false);
  EXPECT_EQ(option("SPPaperSize"), "A4");
  EXPECT_EQ(option("SPPaperType"), "Plain");
  EXPECT_EQ(option("SPTray8Inserter"), "On") << "the inserters are left alone";
  ASSERT_EQ(data_->SetOption("SPPaperSize", "A5"), S_OK);
  CopyCoverPaper(data_.get(), true, true);
  EXPECT_EQ(option("SPPaperSize2nd"), "A5");
  EXPECT_EQ(option("SPTray8Inserter2nd"), "On");
}

// The paper summary: one line a paper setting not left unchanged, "No
// Change" when all three are, the inserter's name alone when the page
// comes from it (not for exceptions); the job's paper for reference.
TEST_F(SpecialPagesControlsTest, PaperSummaryTexts) {
  auto* box = Make<CEditBox_SPPaperSummary>("EDT_D036_InsertPaperSummary");
  ASSERT_NE(box, nullptr);
  for (const auto& [feature, option] : std::vector<std::pair<const char*, const char*>>{
           {"SPPaperSize", "A4"}, {"SPPaperColor", "Blue"}, {"SPPaperType", "Plain"}, {"SPTray8Inserter", "Off"},
           {"SPPaperSizeNoChange", "On"}, {"SPPaperColorNoChange", "On"}, {"SPPaperTypeNoChange", "On"},
           {"IsOpenAddExceptionsDialog", "False"}})
    ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
  EXPECT_EQ(velwin::ToUtf8(box->BuildPaperSummary(false)), "No Change");
  ASSERT_EQ(data_->SetOption("SPPaperColorNoChange", "Off"), S_OK);
  EXPECT_EQ(velwin::ToUtf8(box->BuildPaperSummary(false)), "Paper Colour: Blue\r\n");
  ASSERT_EQ(data_->SetOption("SPPaperSizeNoChange", "Off"), S_OK);
  ASSERT_EQ(data_->SetOption("SPPaperTypeNoChange", "Off"), S_OK);
  EXPECT_EQ(velwin::ToUtf8(box->BuildPaperSummary(false)),
            "Paper Size: A4 (210 x 297 mm)\r\nPaper Colour: Blue\r\nPaper Type: Plain\r\n");
  ASSERT_EQ(data_->SetOption("SPTray8Inserter", "On"), S_OK);
  std::u16string inserter;
  data_->GetFeatureDisplayName("SPTray8Inserter", &inserter);
  EXPECT_EQ(box->BuildPaperSummary(false), RemoveMnemonics(inserter));
  ASSERT_EQ(data_->SetOption("IsOpenAddExceptionsDialog", "True"), S_OK);
  EXPECT_TRUE(velwin::ToUtf8(box->BuildPaperSummary(false)).starts_with("Paper Size: "))
      << "exceptions have no inserter";
  ASSERT_EQ(data_->SetOption("FitToNewPage", "Off"), S_OK);
  const std::string job = velwin::ToUtf8(box->BuildJobSettingSummary());
  EXPECT_TRUE(job.starts_with("Paper Size: ")) << job;
}

}  // namespace
}  // namespace Qvpf
