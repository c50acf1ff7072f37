#include <gtest/gtest.h>

#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using velwin::msgbox::Record;

class MessageBox : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { velwin::msgbox::ClearRecords(); }
  void TearDown() override {
    velwin::msgbox::SetPolicy({});
    velwin::msgbox::SetCheckPolicy({});
    velwin::msgbox::ClearRecords();
  }
  HWND owner_ = reinterpret_cast<HWND>(0x1234);
};

TEST_F(MessageBox, DefaultAnswerIsTheDefaultButton) {
  const struct {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, IDOK},
      {MB_OKCANCEL | MB_ICONINFORMATION, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONINFORMATION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // beyond the buttons: the first
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND, IDOK},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velwin::msgbox::DefaultAnswer(c.type), c.answer) << c.type;
    EXPECT_EQ(MessageBoxW(owner_, u"text", u"caption", c.type), c.answer) << c.type;
  }
  EXPECT_EQ(velwin::msgbox::Records().size(), std::size(cases));
}

TEST_F(MessageBox, RecordsWhatWasShownAndAnswered) {
  EXPECT_EQ(MessageBoxW(owner_, u"Really?", u"Question", MB_YESNO | MB_ICONINFORMATION), IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDOK);
  const auto records = velwin::msgbox::Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].owner, owner_);
  EXPECT_EQ(records[0].text, u"Really?");
  EXPECT_EQ(records[0].caption, u"Question");
  EXPECT_EQ(records[0].type, MB_YESNO | MB_ICONINFORMATION);
  EXPECT_EQ(records[0].answer, IDYES);
  EXPECT_EQ(records[1].text, u"");
  EXPECT_EQ(records[1].caption, u"Error");
  velwin::msgbox::ClearRecords();
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

TEST_F(MessageBox, PolicyDecides) {
  velwin::msgbox::SetPolicy([](const Record& r) { return r.caption == u"No" ? IDNO : IDCANCEL; });
  EXPECT_EQ(MessageBoxW(owner_, u"t", u"No", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(owner_, u"t", u"x", MB_OKCANCEL), IDCANCEL);

  // A button the box does not have fails the box.
  SetLastError(0);
  EXPECT_EQ(MessageBoxW(owner_, u"t", u"x", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(velwin::msgbox::Records().back().answer, 0);

  velwin::msgbox::SetPolicy({});
  EXPECT_EQ(MessageBoxW(owner_, u"t", u"No", MB_YESNO), IDYES);
}

TEST_F(MessageBox, InvalidStyles) {
  for (UINT type : {7u, 0x50u, MB_OK | 0x400u}) {
    SetLastError(0);
    EXPECT_EQ(MessageBoxW(owner_, u"t", u"c", type), 0) << type;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  }
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

TEST_F(MessageBox, DontShowAgainIsKept) {
  constexpr UINT kType = MB_YESNO | MB_ICONINFORMATION;
  // Not ticked: shown every time.
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"Change?\n", u"c", kType, IDYES, u"ChangeConfirm"), IDYES);
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"Change?\n", u"c", kType, IDYES, u"ChangeConfirm"), IDYES);
  ASSERT_EQ(velwin::msgbox::Records().size(), 2u);
  EXPECT_EQ(velwin::msgbox::Records()[0].check_value, u"ChangeConfirm");
  EXPECT_FALSE(velwin::msgbox::Records()[0].checked);

  // Ticked with No: the box answers No now and the default from then on.
  velwin::msgbox::SetPolicy([](const Record&) { return IDNO; });
  velwin::msgbox::SetCheckPolicy([](const Record& r) { return r.check_value == u"ChangeConfirm"; });
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"Change?\n", u"c", kType, IDYES, u"ChangeConfirm"), IDNO);
  EXPECT_TRUE(velwin::msgbox::Records().back().checked);
  velwin::msgbox::ClearRecords();
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"Change?\n", u"c", kType, IDYES, u"changeconfirm"), IDYES);
  EXPECT_TRUE(velwin::msgbox::Records().empty()) << "no box once the choice is made";

  // A cancelled box does not keep the tick; another value name is separate.
  velwin::msgbox::SetPolicy([](const Record&) { return IDCANCEL; });
  velwin::msgbox::SetCheckPolicy([](const Record&) { return true; });
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"t", u"c", MB_OKCANCEL, IDOK, u"Other"), IDCANCEL);
  velwin::msgbox::SetPolicy({});
  velwin::msgbox::SetCheckPolicy({});
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"t", u"c", MB_OKCANCEL | MB_DEFBUTTON2, IDOK, u"Other"), IDCANCEL);

  SetLastError(0);
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"t", u"c", MB_OK, IDOK, nullptr), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"t", u"c", 9, IDOK, u"Bad"), -1);
}

TEST_F(MessageBox, DontShowAgainBelongsToTheMachine) {
  velwin::msgbox::SetCheckPolicy([](const Record&) { return true; });
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"t", u"c", MB_OK, IDOK, u"Notice"), IDOK);
  velwin::testing::TempRoot other;
  velwin::msgbox::ClearRecords();
  EXPECT_EQ(SHMessageBoxCheckW(owner_, u"t", u"c", MB_OK, IDOK, u"Notice"), IDOK);
  EXPECT_EQ(velwin::msgbox::Records().size(), 1u) << "another machine shows the box again";
}

TEST_F(MessageBox, KeepsTheNewestRecords) {
  for (int i = 0; i < 1005; ++i) MessageBoxW(owner_, i == 1004 ? u"last" : u"t", u"c", MB_OK);
  const auto records = velwin::msgbox::Records();
  EXPECT_EQ(records.size(), 1000u);
  EXPECT_EQ(records.back().text, u"last");
}

}  // namespace

namespace {

// Beeps are journaled in order, and the observer sees each with its kind
// as it comes, between the boxes it goes with.
TEST_F(MessageBox, BeepsAreJournaledInOrderWithTheBoxes) {
  velwin::msgbox::ClearBeeps();
  std::vector<std::string> seen;
  velwin::msgbox::SetBeepObserver([&](UINT type) { seen.push_back(velwin::msgbox::BeepName(type)); });
  velwin::msgbox::SetPolicy([&](const Record& box) {
    seen.push_back("box " + velwin::ToUtf8(box.text));
    return IDOK;
  });
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  MessageBoxW(owner_, u"No address", u"Search", MB_OK | MB_ICONEXCLAMATION);
  for (UINT type : {0xFFFFFFFFu, MB_OK, MB_ICONHAND, MB_ICONQUESTION, MB_ICONASTERISK}) EXPECT_TRUE(MessageBeep(type));
  velwin::msgbox::SetBeepObserver({});
  EXPECT_EQ(seen, (std::vector<std::string>{"warning", "box No address", "simple", "default", "error", "question",
                                            "information"}));
  EXPECT_EQ(velwin::msgbox::Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0xFFFFFFFFu, MB_OK, MB_ICONHAND,
                                                        MB_ICONQUESTION, MB_ICONASTERISK}));
  velwin::msgbox::ClearBeeps();
  EXPECT_TRUE(velwin::msgbox::Beeps().empty());
}

}  // namespace
