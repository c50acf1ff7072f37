// The separator locations' box of the sample's covers-and-separators
// dialog over its twenty settings: what leaving the box and the dialog's
// check store, what a refusal puts back and which warning it shows, and
// what a refresh shows.
#include "separator_box.h"

#include <gtest/gtest.h>

#include <string>

#include "ctr_creator.h"
#include "framework_test_util.h"
#include "separator_dialogs.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr int kBoxId = 23445;

class SeparatorBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterSeparatorsClasses();
    Open("", {{kBoxId, 0x0081}});
    Set("InsertSeparators", "True");
    CCtrCreator creator(&sheet_, data_.get());
    control_ = creator.CreateControl("EDT_D008_SeparatorLocations", dialog_, "DLG_D008_SeparatorsCovers", nullptr);
    box_ = dynamic_cast<CEditBox_SeparatorLocations*>(control_.get());
    ASSERT_NE(box_, nullptr);
    ASSERT_TRUE(box_->Initialize(nullptr));
    box_->Refresh(nullptr);
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record& r) {
      captions_ += velwin::ToUtf8(r.caption) + ";";
      return IDOK;
    });
  }
  void TearDown() override {
    control_.reset();
    SampleDialogTest::TearDown();
  }
  std::string Stored() {
    std::string text;
    for (int slot = 1; slot <= 20; ++slot) text += (slot > 1 ? " " : "") + Current(SeparatorLocationName(slot).c_str());
    return text;
  }
  std::string BoxText() {
    char16_t text[300] = {};
    GetDlgItemTextW(dialog_, kBoxId, text, 300);
    return velwin::ToUtf8(text);
  }
  void Type(const char16_t* text) {
    SetDlgItemTextW(dialog_, kBoxId, text);
    box_->CommitText(nullptr);
  }

  std::unique_ptr<CCtrlBase> control_;
  CEditBox_SeparatorLocations* box_ = nullptr;
  std::string captions_;
};

TEST_F(SeparatorBoxTest, AValidTextIsStoredSortedAndShownAgain) {
  Type(u"12,5,5,30");
  EXPECT_TRUE(box_->Validate());
  EXPECT_EQ(Stored(), "5 5 12 30 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(FormatSeparatorLocations(data_.get()), u"5,5,12,30");
  EXPECT_EQ(captions_, "");
  // A shorter list clears the slots it no longer uses.
  Type(u"7");
  EXPECT_TRUE(box_->Validate());
  EXPECT_EQ(Stored(), "7 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");

  // The box of a new opening shows the stored list.
  control_.reset();
  CCtrCreator creator(&sheet_, data_.get());
  SetDlgItemTextW(dialog_, kBoxId, u"");
  auto again = creator.CreateControl("EDT_D008_SeparatorLocations", dialog_, "DLG_D008_SeparatorsCovers", nullptr);
  ASSERT_TRUE(again->Initialize(nullptr));
  again->Refresh(nullptr);
  EXPECT_EQ(BoxText(), "7");
}

// A refused text changes no setting: the stored list comes back into the
// box with the warning of its code, and the dialog's check fails.
TEST_F(SeparatorBoxTest, ARefusedTextPutsTheStoredListBack) {
  Type(u"9,4");
  ASSERT_TRUE(box_->Validate());
  const struct {
    const char16_t* text;
    const char* caption;
  } cases[] = {
      {u",,", "Pages Missing;"},
      {u"5, 7", "Pages Missing;"},
      {u"1,5", "Pages Missing;"},
      {u"5,10000", "Pages Missing;"},
      {u"99999999999999999999", "Pages Missing;"},
      {u"2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22", "Too Many Pages;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(velwin::ToUtf8(c.text));
    captions_.clear();
    Type(c.text);
    EXPECT_FALSE(box_->Validate());
    EXPECT_EQ(captions_, c.caption);
    EXPECT_EQ(BoxText(), "4,9");
    EXPECT_EQ(Stored(), "4 9 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, kBoxId));
  }
}

// An enabled empty box is valid and clears every slot; a dimmed box is
// not checked and stores nothing.
TEST_F(SeparatorBoxTest, AnEmptyBoxClearsADisabledOneIsLeftAlone) {
  Type(u"6,8");
  ASSERT_TRUE(box_->Validate());
  Type(u"");
  EXPECT_TRUE(box_->Validate());
  EXPECT_EQ(Stored(), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");

  Type(u"6,8");
  ASSERT_TRUE(box_->Validate());
  // The sample dims the box while no separators are inserted.
  control_.reset();
  ASSERT_EQ(data_->SetOption("InsertSeparators", "False"), S_OK);
  data_->GetCstHandler()->RefreshFeaturesInfo();
  CCtrCreator creator(&sheet_, data_.get());
  auto locked = creator.CreateControl("EDT_D008_SeparatorLocations", dialog_, "DLG_D008_SeparatorsCovers", nullptr);
  ASSERT_TRUE(locked->Initialize(nullptr));
  locked->Refresh(nullptr);
  SetDlgItemTextW(dialog_, kBoxId, u"1");
  EXPECT_TRUE(locked->Validate());
  EXPECT_EQ(captions_, "");
  EXPECT_EQ(Stored(), "6 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

// A refresh keeps a text being typed while a list is stored, and empties
// the box while none is.
TEST_F(SeparatorBoxTest, ARefreshKeepsTheTypedTextWhileAListIsStored) {
  Type(u"3");
  box_->Refresh(nullptr);
  EXPECT_EQ(BoxText(), "");
  Type(u"3");
  ASSERT_TRUE(box_->Validate());
  Type(u"3,4");
  box_->Refresh(nullptr);
  EXPECT_EQ(BoxText(), "3,4");
}

// The transparency dialog of a DQZ printer shows tooltips whatever the
// tooltip switch says; each dialog's open flag falls when it goes.
TEST_F(SeparatorBoxTest, TheTransparencyDialogsTooltipsAndTheOpenFlags) {
  const struct {
    const char* pdl;
    const char* tooltips;
    bool shown;
  } cases[] = {{"RQTM", "On", true}, {"RQTM", "Off", false}, {"DQZ", "Off", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pdl) + " " + c.tooltips);
    Set("PDLKind", c.pdl);
    Set("pfsst_UseToolTip", c.tooltips);
    CDlgTransparencySeparators dialog(&sheet_, data_.get(), "DLG_D009_TransparencySeparators", true);
    EXPECT_EQ(dialog.IsToolTipEnabled(), c.shown);
  }
  Set("IsOpenTransparencySeparatorsDialog", "True");
  { CDlgTransparencySeparators dialog(&sheet_, data_.get(), "DLG_D009_TransparencySeparators", true); }
  EXPECT_EQ(Current("IsOpenTransparencySeparatorsDialog"), "False");
  Set("IsOpenSeparatorsCoversDialog", "True");
  { CDlgSeparatorsCovers dialog(&sheet_, data_.get(), "DLG_D008_SeparatorsCovers", true); }
  EXPECT_EQ(Current("IsOpenSeparatorsCoversDialog"), "False");
}

}  // namespace
}  // namespace Qvpf
