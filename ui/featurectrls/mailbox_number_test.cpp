// The mailbox number of the save-to-mailbox dialog over the sample model
// and a real edit control: 0 is no mailbox and shows as an empty box, which
// is also what an empty box stores; only digits within the range are kept.
#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "unit_controls.h"
#include "velwin/msgbox.h"

namespace Qvpf {
namespace {

const char kMailbox[] =
    "*Dialog: DLG_D005_SaveToMailbox\n{\n"
    "    *EditBox: EDT_D005_MailboxNumber\n    {\n        *Feature: MailboxNumber\n"
    "        *Resource: RESDLL.LayoutRes.1061\n    }\n"
    "}\n";

class MailboxNumberTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kMailbox, {{1061, 0x0081}, {1066, 0x0081}});
    box_ = std::make_unique<CEditBox_MailBoxNumber>(&sheet_, data_.get(), dialog_, "EDT_D005_MailboxNumber", "");
    ASSERT_TRUE(box_->Initialize(nullptr));
    velwin::msgbox::ClearRecords();
  }
  void TearDown() override {
    box_.reset();
    SampleDialogTest::TearDown();
  }
  void Store(const char* number) { ASSERT_EQ(data_->SetOption("MailboxNumber", number), S_OK); }
  // The field loses the focus to another field.
  void Leave() {
    SetFocus(GetDlgItem(dialog_, 1066));
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(box_->GetItemId(), EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(box_->GetWindow()), dialog_);
    box_->OnCommand(&record);
  }
  std::unique_ptr<CEditBox_MailBoxNumber> box_;
};

TEST_F(MailboxNumberTest, StoredNumberShown) {
  const std::pair<const char*, const char16_t*> cases[] = {{"0", u""}, {"17", u"17"}, {"99999", u"99999"}};
  for (const auto& [stored, shown] : cases) {
    Store(stored);
    box_->OnActivate(nullptr);
    EXPECT_EQ(box_->GetText(), shown) << stored;
  }
}

// Typed texts left by the focus and confirmed with the dialog: what is
// kept, and whether the user is told.
TEST_F(MailboxNumberTest, TypedNumberCheckedOnLeaveAndOnConfirm) {
  struct Case {
    const char16_t* typed;
    bool accepted;
    const char* stored;
  };
  const Case cases[] = {
      {u"12", true, "12"},      {u"", true, "0"},          {u"12a", false, "5"},   {u"-1", false, "5"},
      {u"+3", false, "5"},      {u"100000", false, "5"},   {u"99999", true, "99999"}, {u"007", true, "7"},
  };
  for (const bool confirm : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)) +
                   (confirm ? " confirmed" : " left"));
      Store("5");
      box_->OnActivate(nullptr);
      velwin::msgbox::ClearRecords();
      SetWindowTextW(box_->GetWindow(), c.typed);
      if (confirm)
        EXPECT_EQ(box_->Validate(), c.accepted);
      else
        Leave();
      std::string stored;
      data_->GetOption("MailboxNumber", &stored);
      EXPECT_EQ(stored, c.stored);
      EXPECT_EQ(velwin::msgbox::Records().size(), c.accepted ? 0u : 1u);
    }
  }
}

}  // namespace
}  // namespace Qvpf
