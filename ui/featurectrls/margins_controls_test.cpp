// The print-margins dialog's controls over the sample model and a real
// dialog: the side each box edits by orientation, margins that leave no
// room on the entry's paper refused, and the entry's paper list.
#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "feature_registration.h"
#include "framework_test_util.h"
#include "margins_boxes.h"
#include "margins_entries.h"
#include "velwin/commctrl.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr char kDialog[] = "DLG_D071_PrintMargins";

class MarginsControlsTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterFeatureControls();
    Open("", {{62501, 0x0083}, {62502, 0x0085}, {62511, 0x0081}, {62521, 0x0081}, {62531, 0x0081},
              {62541, 0x0081}, {62599, 0x0081}});
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    for (int id : {62512, 62522, 62532, 62542})
      ASSERT_NE(CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE, 90, 0, 12, 12, dialog_,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
                nullptr);
    for (const auto& [feature, option] : std::vector<std::pair<const char*, const char*>>{
             {"Units", "Millimeter"}, {"SpecifyMargins", "On"}, {"MarginsEntryList", "MarginsEntry1_PaperSize"},
             {"MarginsEntry1_PaperSize", "A4"}, {"Orientation", "Portrait"}})
      ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
    velwin::msgbox::ClearRecords();
  }
  template <class T>
  std::unique_ptr<CCtrlBase> Make(const std::string& name) {
    CCtrCreator creator(&sheet_, data_.get());
    auto made = creator.CreateControl(name, dialog_, kDialog, nullptr);
    EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr) << name;
    EXPECT_TRUE(made->Initialize(nullptr)) << name;
    made->OnActivate(nullptr);
    made->Refresh(nullptr);
    return made;
  }
  int Value(const std::string& feature) {
    int value = 0;
    data_->GetOptionInt(feature, &value);
    return value;
  }
  std::u16string Text(CCtrlBase& box) { return static_cast<CEditBox&>(box).GetText(); }
  // The user types the text into the box and moves on to another field.
  LRESULT TypeAndLeave(CCtrlBase& box, const char16_t* text) {
    SetFocus(box.GetWindow());
    SetWindowTextW(box.GetWindow(), text);
    SetFocus(GetDlgItem(dialog_, 62599));
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(box.GetItemId(), EN_KILLFOCUS), reinterpret_cast<LPARAM>(box.GetWindow()),
                    dialog_);
    return box.OnCommand(&record);
  }
  std::vector<UINT> Messages() {
    std::vector<UINT> ids;
    for (const auto& box : velwin::msgbox::Records()) ids.push_back(box.type);
    return ids;
  }
};

// Portrait: each box edits its own side; landscape: the side of the paper
// under its label, whose name stays the label's.
TEST_F(MarginsControlsTest, EachBoxEditsThePaperSideUnderItsLabel) {
  struct Case {
    const char* item;
    const char* orientation;
    const char* feature;
    const char16_t* label;
  };
  const Case cases[] = {
      {"SPN_D071_MarginsEntry_Left", "Portrait", "MarginsEntry1_Left", u"Left:"},
      {"SPN_D071_MarginsEntry_Right", "Portrait", "MarginsEntry1_Right", u"Right:"},
      {"SPN_D071_MarginsEntry_Top", "Portrait", "MarginsEntry1_Top", u"Top:"},
      {"SPN_D071_MarginsEntry_Bottom", "Portrait", "MarginsEntry1_Bottom", u"Bottom:"},
      {"SPN_D071_MarginsEntry_Left", "LANDSCAPE_CC90", "MarginsEntry1_Bottom", u"Left:"},
      {"SPN_D071_MarginsEntry_Right", "LANDSCAPE_CC90", "MarginsEntry1_Top", u"Right:"},
      {"SPN_D071_MarginsEntry_Top", "LANDSCAPE_CC90", "MarginsEntry1_Left", u"Top:"},
      {"SPN_D071_MarginsEntry_Bottom", "LANDSCAPE_CC90", "MarginsEntry1_Right", u"Bottom:"},
  };
  ASSERT_EQ(data_->SetOption("MarginsEntry1_Bottom", "123"), S_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.orientation);
    ASSERT_EQ(data_->SetOption("Orientation", c.orientation), S_OK);
    auto box = Make<CSpinEditBox_PrintMargins>(c.item);
    EXPECT_EQ(box->GetFeatureName(), c.feature);
    EXPECT_EQ(box->GetDisplayName(), c.label);
  }
  // The Left box in landscape shows the bottom margin and writes it.
  ASSERT_EQ(data_->SetOption("Orientation", "LANDSCAPE_CC90"), S_OK);
  auto left = Make<CSpinEditBox_MarginLeft>("SPN_D071_MarginsEntry_Left");
  EXPECT_EQ(Text(*left), u"12.3");
  TypeAndLeave(*left, u"20.0");
  EXPECT_EQ(Value("MarginsEntry1_Bottom"), 200);
  EXPECT_EQ(Value("MarginsEntry1_Left"), 50);
  EXPECT_TRUE(Messages().empty());
}

// A4 is 210 mm wide: 105.0 + 105.0 mm leave nothing and are refused with
// the warning, the last text coming back; 104.9 passes. Landscape checks
// the Left box (the paper's bottom) against the top, across 297 mm.
TEST_F(MarginsControlsTest, MarginsThatLeaveNoRoomAreRefused) {
  struct Case {
    const char* orientation;
    const char* opposite;
    const char* own;
    int oppositeValue;
    const char16_t* typed;
    bool refused;
  };
  const Case cases[] = {
      {"Portrait", "MarginsEntry1_Right", "MarginsEntry1_Left", 1050, u"105.0", true},
      {"Portrait", "MarginsEntry1_Right", "MarginsEntry1_Left", 1050, u"104.9", false},
      {"LANDSCAPE_CC90", "MarginsEntry1_Top", "MarginsEntry1_Bottom", 1050, u"192.0", true},
      {"LANDSCAPE_CC90", "MarginsEntry1_Top", "MarginsEntry1_Bottom", 1050, u"191.9", false},
      {"LANDSCAPE_CC90", "MarginsEntry1_Top", "MarginsEntry1_Bottom", 1050, u"105.0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + " " + velwin::ToUtf8(c.typed));
    ASSERT_EQ(data_->SetOption("Orientation", c.orientation), S_OK);
    ASSERT_EQ(data_->SetOptionInt(c.opposite, c.oppositeValue), S_OK);
    ASSERT_EQ(data_->SetOptionInt(c.own, 50), S_OK);
    auto left = Make<CSpinEditBox_MarginLeft>("SPN_D071_MarginsEntry_Left");
    velwin::msgbox::ClearRecords();
    // Typed as a user types: the field's text before is the one undone.
    SetFocus(left->GetWindow());
    SendMessageW(left->GetWindow(), EM_SETSEL, 0, -1);
    SendMessageW(left->GetWindow(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed));
    SetFocus(GetDlgItem(dialog_, 62599));
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(left->GetItemId(), EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(left->GetWindow()), dialog_);
    left->OnCommand(&record);
    if (c.refused) {
      const auto boxes = velwin::msgbox::Records();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(velwin::ToUtf8(boxes[0].caption), "Margins Too Large");
      EXPECT_EQ(Text(*left), u"5.0") << "the last text is back";
      EXPECT_EQ(Value(c.own), 50);
      EXPECT_EQ(GetFocus(), left->GetWindow());
    } else {
      EXPECT_TRUE(velwin::msgbox::Records().empty());
      EXPECT_EQ(Text(*left), c.typed);
    }
    // Confirming the dialog checks again: a refused text keeps it open.
    SetWindowTextW(left->GetWindow(), c.typed);
    velwin::msgbox::ClearRecords();
    EXPECT_EQ(left->Validate(), !c.refused);
    EXPECT_EQ(velwin::msgbox::Records().size(), c.refused ? 1u : 0u);
    EXPECT_FALSE(CSpinEditBox_PrintMargins::WarningShown());
  }
}

// Margins of any other paper have no paper to fit; with margins switched
// off the boxes are disabled and show the device's borders or none.
TEST_F(MarginsControlsTest, OtherPaperAndMarginsOff) {
  ASSERT_EQ(data_->SetOption("MarginsEntryList", "MarginsEntry_OtherSize"), S_OK);
  ASSERT_EQ(data_->SetOptionInt("Margins_Right", 5000), S_OK);
  auto left = Make<CSpinEditBox_MarginLeft>("SPN_D071_MarginsEntry_Left");
  EXPECT_EQ(left->GetFeatureName(), "Margins_Left");
  TypeAndLeave(*left, u"300.0");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Value("Margins_Left"), 3000);
  left.reset();  // one box an edit window

  ASSERT_EQ(data_->SetOption("MarginsEntryList", "MarginsEntry1_PaperSize"), S_OK);
  ASSERT_EQ(data_->SetOption("SpecifyMargins", "Off"), S_OK);
  for (const auto& [margins, shown] : {std::pair{"None", u"0.0"}, std::pair{"Standard", u"4.2"}}) {
    ASSERT_EQ(data_->SetOption("Margins", margins), S_OK);
    auto box = Make<CSpinEditBox_MarginLeft>("SPN_D071_MarginsEntry_Left");
    EXPECT_EQ(Text(*box), shown) << margins;
    EXPECT_FALSE(IsWindowEnabled(box->GetWindow())) << margins;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, 62512))) << margins;
  }
}

// A paper size belongs to one entry: an entry's list leaves out the sizes
// the others use. A size changed to another starts the entry's margins
// afresh; an unused entry given a size keeps them.
TEST_F(MarginsControlsTest, EntryPaperSizes) {
  ASSERT_EQ(data_->SetOption("MarginsEntry2_PaperSize", "A5"), S_OK);
  ASSERT_EQ(data_->SetOption("MarginsEntryList", "MarginsEntry5_PaperSize"), S_OK);
  auto combo = Make<CComboBox_MarginsPaperSize>("CMB_D071_MarginsPaperSize");
  CDspInfo* info = combo->GetDspInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetFeatureName(), "MarginsEntry5_PaperSize");
  std::vector<std::string> listed;
  for (unsigned i = 0; i < info->GetOptionCount(); ++i)
    if (info->GetOptionState(i) != kDisplayHidden) listed.push_back(info->GetOptionKeyword(i));
  EXPECT_EQ(listed, (std::vector<std::string>{"NotDefined", "B5", "Letter", "Legal", "Executive", "Env10", "A3", "Tabloid"}))
      << "A4 is entry 1's, A5 entry 2's";

  auto pick = [&](const std::u16string& name) {
    const LRESULT at = SendMessageW(combo->GetWindow(), CB_FINDSTRING, WPARAM(-1),
                                    reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_GE(at, 0) << velwin::ToUtf8(name);
    SendMessageW(combo->GetWindow(), CB_SETCURSEL, WPARAM(at), 0);
    static_cast<CComboBox_MarginsPaperSize*>(combo.get())->CommitSelection(nullptr);
    combo->Refresh(nullptr);
  };
  ASSERT_EQ(data_->SetOptionInt("MarginsEntry5_Left", 700), S_OK);
  pick(u"B5");
  EXPECT_EQ(Current("MarginsEntry5_PaperSize"), "B5");
  EXPECT_EQ(Value("MarginsEntry5_Left"), 700) << "a first size keeps the margins";
  ASSERT_EQ(data_->SetOptionInt("MarginsEntry5_Top", 800), S_OK);
  pick(u"Letter");
  EXPECT_EQ(Current("MarginsEntry5_PaperSize"), "Letter");
  EXPECT_EQ(Value("MarginsEntry5_Left"), 50) << "another size starts afresh";
  EXPECT_EQ(Value("MarginsEntry5_Top"), 50);
  pick(u"Not Defined");
  EXPECT_EQ(Current("MarginsEntry5_PaperSize"), "NotDefined");
}

// The entry list names each entry by its paper, unused ones and the other
// sizes by their texts; a paper changed renames its row.
TEST_F(MarginsControlsTest, EntryListNamesEachEntryByItsPaper) {
  auto list = Make<CListBox_MarginsEntry>("LST_D071_MarginsEntryList");
  auto* entries = dynamic_cast<CListBox_MarginsEntry*>(list.get());
  auto rows = [&] {
    std::vector<std::string> texts;
    const LRESULT n = SendMessageW(entries->GetWindow(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      WCHAR text[128] = {};
      SendMessageW(entries->GetWindow(), LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
      texts.push_back(velwin::ToUtf8(text));
    }
    return texts;
  };
  const std::vector<std::string> before = rows();
  ASSERT_EQ(before.size(), 7u);
  EXPECT_TRUE(before[0].starts_with("A4")) << before[0];
  EXPECT_EQ(before[1], "Not Defined");
  EXPECT_EQ(before[6], "Any Other Size");
  ASSERT_EQ(data_->SetOption("MarginsEntry2_PaperSize", "Letter"), S_OK);
  list->Refresh(nullptr);
  EXPECT_TRUE(rows()[1].starts_with("Letter")) << rows()[1];
}

}  // namespace
}  // namespace Qvpf
