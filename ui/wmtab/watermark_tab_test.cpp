// The watermark tab's check of the selected watermark and the watermark
// menu's entries over the sample model: names that arrive with settings
// registered or dropped, changed user watermarks kept or put back, the
// list of entries, New at the limit and Delete of a user watermark.
#include "check_watermark.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "description/text/string_convert.h"
#include "framework_test_util.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "watermark/watermark_list.h"
#include "watermark_menus.h"

namespace Qvpf {
namespace {

class WatermarkTabTest : public testing::SampleDialogTest {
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
  std::u16string Text(const char* feature) {
    std::u16string text;
    return data_->GetOptionW(feature, &text) == S_OK ? text : u"<fail>";
  }
  void SetText(const char* feature, const std::u16string& text) {
    ASSERT_EQ(data_->SetOptionW(feature, text), S_OK) << feature;
  }
  // A user watermark of that name and text, left selected.
  void AddUser(const std::u16string& name, const std::u16string& text) {
    SetText("wmName", name);
    SetText("wmText", text);
    ASSERT_EQ(List()->SaveAs(data_.get(), name), S_OK);
  }
  // Answers every box and keeps the captions shown.
  void Answer(int answer) {
    captions_.clear();
    velwin::msgbox::SetPolicy([this, answer](const velwin::msgbox::Record& r) {
      captions_.push_back(velwin::ToUtf8(r.caption));
      return answer;
    });
  }
  std::unique_ptr<CMenuEntry> Entry(const char* name, WORD first = 1) {
    CCtrCreator creator(&sheet_, data_.get());
    return creator.CreateMenuEntry(dialog_, 27, name, first);
  }
  static std::vector<std::string> Items(const CMenuEntry& entry) {
    std::vector<std::string> items;
    for (size_t i = 0; i < entry.ItemCount(); ++i)
      items.push_back(WStringToUtf8(entry.ItemText(i)) + (entry.Item(i).fState & MFS_CHECKED ? "*" : "") +
                      (entry.Item(i).fState & MFS_GRAYED ? "~" : ""));
    return items;
  }

  std::vector<std::string> captions_;
};

// A name that arrives with the settings: registered while the list has room
// and the name passes the name rules, else no watermark.
TEST_F(WatermarkTabTest, ANameFromTheSettingsIsRegisteredOrDropped) {
  const struct {
    const char* why;
    std::u16string name;
    int usersBefore;
    std::vector<std::string> captions;
    std::u16string nameAfter;
    bool registered;
  } cases[] = {
      {"no watermark", u"", 0, {}, u"", false},
      {"a model's watermark", u"Draft", 0, {}, u"Draft", false},
      {"room in the list", u"Arrived", 0, {"Watermark Added"}, u"Arrived", true},
      {"a key separator", u"Arr\\ived", 0, {"Watermark Not Added"}, u"", false},
      {"a control character", u"Arr\nived", 0, {"Watermark Not Added"}, u"", false},
      {"too long for the store", std::u16string(300, u'x'), 0, {"Watermark Not Added"}, u"", false},
      {"the list full", u"Arrived", 8, {"Watermark Not Added"}, u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(List()->DeleteAll(data_.get()), S_OK);
    for (int i = 0; i < c.usersBefore; ++i) AddUser(u"Mine" + velwin::ToUtf16(std::to_string(i)), u"MINE");
    List()->Select(data_.get(), u"");
    SetText("wmName", c.name);
    SetText("wmText", u"ARRIVED");
    Answer(IDOK);
    CheckSelectedWatermark(data_.get(), dialog_);
    EXPECT_EQ(captions_, c.captions);
    EXPECT_EQ(Text("wmName"), c.nameAfter);
    EXPECT_EQ(List()->IsUserDefined(c.name), c.registered);
    if (c.registered) {
      // The registered watermark holds the values that came with it.
      List()->Select(data_.get(), u"");
      ASSERT_EQ(List()->Select(data_.get(), c.name), S_OK);
      EXPECT_EQ(Text("wmText"), u"ARRIVED");
    }
  }
}

// A changed user watermark: OK keeps the change in the store, Cancel puts
// the stored values back.
TEST_F(WatermarkTabTest, AChangedUserWatermarkIsKeptOrPutBack) {
  for (const int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    ASSERT_EQ(List()->DeleteAll(data_.get()), S_OK);
    AddUser(u"Mine", u"FIRST");
    SetText("wmText", u"CHANGED");
    Answer(answer);
    CheckSelectedWatermark(data_.get(), dialog_);
    EXPECT_EQ(captions_, std::vector<std::string>{"Watermark Changed"});
    EXPECT_EQ(Text("wmText"), answer == IDOK ? u"CHANGED" : u"FIRST");
    List()->Select(data_.get(), u"");
    ASSERT_EQ(List()->Select(data_.get(), u"Mine"), S_OK);
    EXPECT_EQ(Text("wmText"), answer == IDOK ? u"CHANGED" : u"FIRST");
    // Unchanged now: nothing is asked.
    Answer(IDOK);
    CheckSelectedWatermark(data_.get(), dialog_);
    EXPECT_TRUE(captions_.empty());
  }
}

// The menu: no watermark first, the model's, then the user's; a pick selects
// the watermark and sets the function back to "None"; Delete is greyed for
// a model's watermark and asks before deleting a user's.
TEST_F(WatermarkTabTest, TheMenuListsPicksAndDeletes) {
  AddUser(u"Mine", u"MINE");
  auto list = Entry("MI_Watermark", 10);
  ASSERT_NE(dynamic_cast<CMenuItems_Watermark*>(list.get()), nullptr);
  EXPECT_EQ(Items(*list), (std::vector<std::string>{"&None", "&Confidential", "&Draft", "&Printed on", "&Mine*"}));
  ASSERT_EQ(data_->SetOption("Watermark", "User1"), S_OK);
  EXPECT_TRUE(list->OnMenuCommand(12));
  EXPECT_EQ(Text("wmName"), u"Draft");
  EXPECT_EQ(Text("wmText"), u"DRAFT");
  EXPECT_EQ(Current("Watermark"), "None");

  auto del = Entry("MI_DeleteWatermark");
  ASSERT_NE(dynamic_cast<CMenuAction_DelWM*>(del.get()), nullptr);
  EXPECT_EQ(Items(*del), std::vector<std::string>{"&Delete~"}) << "a model's watermark cannot be deleted";

  ASSERT_EQ(List()->Select(data_.get(), u"Mine"), S_OK);
  del = Entry("MI_DeleteWatermark");
  EXPECT_EQ(Items(*del), std::vector<std::string>{"&Delete"});
  Answer(IDCANCEL);
  EXPECT_TRUE(del->OnMenuCommand(1));
  EXPECT_EQ(captions_, std::vector<std::string>{"Delete"});
  EXPECT_TRUE(List()->IsUserDefined(u"Mine"));
  Answer(IDOK);
  EXPECT_TRUE(del->OnMenuCommand(1));
  EXPECT_FALSE(List()->IsUserDefined(u"Mine"));
  EXPECT_EQ(Text("wmName"), u"");
  EXPECT_FALSE(del->OnMenuCommand(2)) << "not its command";

  list = Entry("MI_Watermark", 10);
  EXPECT_EQ(Items(*list), (std::vector<std::string>{"&None*", "&Confidential", "&Draft", "&Printed on"}));
  del = Entry("MI_DeleteWatermark");
  EXPECT_EQ(Items(*del), std::vector<std::string>{"&Delete~"}) << "\"None\" cannot be deleted";
}

// New at the limit: message 29 with the user's capacity, the edit dialog
// does not open and "IsNewWatermark" keeps its value.
TEST_F(WatermarkTabTest, NewStopsAtTheLimit) {
  for (int i = 0; i < 8; ++i) AddUser(u"Mine" + velwin::ToUtf16(std::to_string(i)), u"MINE");
  ASSERT_EQ(List()->Count(), List()->Capacity(data_.get()));
  auto create = Entry("MI_NewWatermark");
  ASSERT_NE(dynamic_cast<CMenuAction_NewWM*>(create.get()), nullptr);
  std::vector<std::u16string> texts;
  velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record& r) {
    texts.push_back(r.caption + u": " + r.text);
    return IDOK;
  });
  EXPECT_TRUE(create->OnMenuCommand(1));
  EXPECT_EQ(Current("IsNewWatermark"), "False");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(velwin::ToUtf8(texts[0]),
            "Limit Reached: No more entries can be added to Watermark: at most 8 can be registered.");
  EXPECT_FALSE(create->OnMenuCommand(2)) << "not its command";
}

}  // namespace
}  // namespace Qvpf
