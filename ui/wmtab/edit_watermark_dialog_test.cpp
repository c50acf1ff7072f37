// The watermark edit dialog's OK checks and what OK stores, over the sample
// model: the name against the model's and the user's watermarks and the
// list's capacity, for New and for Edit; the values a kind does not use.
#include "edit_watermark_dialog.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "watermark/watermark_list.h"

namespace Qvpf {
namespace {

// Resets the watermark stores before and after each test, so that user watermarks added by one
// test cannot fill the list of the next.
class EditWatermarkDialogTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    ResetWaterMarkStores();
    Open("", {});
  }
  void TearDown() override {
    ResetWaterMarkStores();
    SampleDialogTest::TearDown();
  }
  CWaterMarkList* List() { return CWaterMarkList::GetInstance(data_.get()); }
  // A failed read returns a marker text, so that it cannot pass for an empty option in a
  // comparison.
  std::u16string Text(const char* feature) {
    std::u16string text;
    return data_->GetOptionW(feature, &text) == S_OK ? text : u"<fail>";
  }
  // The failure value lies far from the numbers the tests expect, so a failed read shows up as a
  // mismatch.
  int Int(const char* feature) {
    int value = 0;
    return data_->GetOptionInt(feature, &value) == S_OK ? value : -99999;
  }
  // Sets wmName as well as saving, so the feature names the last watermark added when this
  // returns. A failed ASSERT here leaves only this helper; the calling test goes on.
  void AddUser(const std::u16string& name) {
    ASSERT_EQ(data_->SetOptionW("wmName", name), S_OK);
    ASSERT_EQ(List()->SaveAs(data_.get(), name), S_OK);
  }
};

// Which names OK accepts, which message it shows and where the focus goes.
TEST_F(EditWatermarkDialogTest, TheNameChecksOfOk) {
  // The rows with 8 users reach the capacity and those with 0 to 2 stay below it. An empty caption
  // means that no message may appear, and the answer then plays no part.
  const struct {
    const char* why;
    bool isNew;
    int users;  // user watermarks Mine0, Mine1, ... before
    std::u16string old, name;
    int answer;
    bool accepted;
    std::string caption;
  } cases[] = {
      {"new, a model's name", true, 0, u"", u"Draft", IDOK, false, "Name Not Available"},
      {"new, a free name", true, 1, u"", u"Fresh", IDOK, true, ""},
      {"new, a user's name, replaced", true, 1, u"", u"Mine0", IDOK, true, "Name Already Used"},
      {"new, a user's name, kept", true, 1, u"", u"Mine0", IDCANCEL, false, "Name Already Used"},
      {"new, the list full", true, 8, u"", u"Fresh", IDOK, false, "Limit Reached"},
      {"edit, the same name", false, 2, u"Mine0", u"Mine0", IDOK, true, ""},
      {"edit, the same name, the list full", false, 8, u"Mine0", u"Mine0", IDOK, true, ""},
      {"edit, renamed to a free name", false, 2, u"Mine0", u"Fresh", IDOK, true, ""},
      {"edit, renamed, the list full", false, 8, u"Mine0", u"Fresh", IDOK, false, "Limit Reached"},
      {"edit, onto another user's name", false, 2, u"Mine0", u"Mine1", IDCANCEL, false, "Name Already Used"},
      {"edit, a model's watermark kept by name", false, 0, u"Draft", u"Draft", IDOK, false, "Name Not Available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each row starts from an empty user list; otherwise the watermarks of earlier rows would
    // count towards the capacity.
    ASSERT_EQ(List()->DeleteAll(data_.get()), S_OK);
    for (int i = 0; i < c.users; ++i) AddUser(u"Mine" + velwin::ToUtf16(std::to_string(i)));
    ASSERT_EQ(data_->SetOption("IsNewWatermark", c.isNew ? "True" : "False"), S_OK);
    // Comes after AddUser, which leaves wmName at the last one added (Mine7 for 8 users), and
    // before the dialog, whose constructor copies wmName to wmOldName.
    ASSERT_EQ(data_->SetOptionW("wmName", c.old), S_OK);
    CDlgEditWatermark dialog(&sheet_, data_.get(), "DLG_D026_EditWatermark", true);
    EXPECT_EQ(Text("wmOldName"), c.old);
    EXPECT_EQ(Current("IsOpenWatermarkDialog"), "True");
    std::vector<std::string> captions;
    // Answers each message box with the row's button and records its caption. It refers to this
    // round's locals, so every round installs its own.
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record& r) {
      captions.push_back(velwin::ToUtf8(r.caption));
      return c.answer;
    });
    // The typed name goes in as an argument; wmName still holds the old one, as the check compares
    // against wmOldName.
    EXPECT_EQ(dialog.CheckName(dialog_, c.name), c.accepted);
    // Comparing the whole list also catches a second message or an unexpected one.
    EXPECT_EQ(captions, c.caption.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caption});
  }
  // Each round's dialog was destroyed at the end of its loop body, and the destructor resets the
  // flag.
  EXPECT_EQ(Current("IsOpenWatermarkDialog"), "False") << "the dialog object is gone";
}

// What OK stores of the values a kind does not use.
TEST_F(EditWatermarkDialogTest, TheKindsUnusedValuesAreCleared) {
  // Every row starts from the same values: MINE, the bitmap path, scale 150, angle 30, colour 255
  // and a square border. Expected values that differ from these are the cleared ones, so a missed
  // reset cannot go unnoticed.
  const struct {
    const char* type;
    std::u16string text, bitmap;
    int scale, angle, color;
    const char* border;
  } cases[] = {
      {"Text", u"MINE", u"", 100, 30, 255, "Square"},
      {"TimeStamp", u"WATERMARK", u"", 100, 30, 255, "Square"},
      {"Bitmap", u"WATERMARK", u"C:\\logo.bmp", 150, 0, 0, "Off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(data_->SetOption("wmType", c.type), S_OK);
    ASSERT_EQ(data_->SetOptionW("wmText", u"MINE"), S_OK);
    ASSERT_EQ(data_->SetOptionW("wmBitmap", u"C:\\logo.bmp"), S_OK);
    ASSERT_EQ(data_->SetOptionInt("wmScale", 150), S_OK);
    ASSERT_EQ(data_->SetOptionInt("wmAngle", 30), S_OK);
    ASSERT_EQ(data_->SetOptionInt("wmColor", 255), S_OK);
    ASSERT_EQ(data_->SetOption("wmBorder", "Square"), S_OK);
    ASSERT_EQ(data_->SetOption("wmTimeFormat", "Date"), S_OK);
    // No name is set up here, because NormaliseForType looks only at wmType.
    CDlgEditWatermark dialog(&sheet_, data_.get(), "DLG_D026_EditWatermark", true);
    dialog.NormaliseForType();
    EXPECT_EQ(Text("wmText"), c.text);
    EXPECT_EQ(Text("wmBitmap"), c.bitmap);
    EXPECT_EQ(Int("wmScale"), c.scale);
    EXPECT_EQ(Int("wmAngle"), c.angle);
    EXPECT_EQ(Int("wmColor"), c.color);
    EXPECT_EQ(Current("wmBorder"), c.border);
    // The starting format is Date, so only the time stamp keeps it; both other kinds go back to
    // DateAndTime.
    EXPECT_EQ(Current("wmTimeFormat"), std::string(c.type) == "TimeStamp" ? "Date" : "DateAndTime");
  }
}

}  // namespace
}  // namespace Qvpf
