// The predefined watermarks of the sample model, the user's store in the
// registry and the list over both.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "description/userreg/current_user_reg.h"
#include "model/testing/sample_model.h"
#include "velwin/utf.h"
#include "watermark/watermark_info.h"
#include "watermark/watermark_list.h"

namespace Qvpf {
namespace {

// Runs the predefined list, the user's registry store and the list over both against one sample
// model, then reads the outcome back from the wm* features and the registry keys. The fixture
// fetches the stores through shared getters and resets them before and after each test. The
// recurring path is to apply a predefined watermark so that the features are filled, save them
// under a user name, change a feature or a stored value, and then apply or select again and
// compare. Some tests write to the store's keys directly, to check that damaged orders are
// repaired and damaged values refused.
class WatermarkStoresTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    ResetWaterMarkStores();
  }
  // Undoes the setup in reverse: the stores are reset while the sample model they were fetched
  // with is still up.
  void TearDown() override {
    ResetWaterMarkStores();
    SampleModelTest::TearDown();
  }
  CWaterMarkUserDef* User() { return GetWaterMarkUserDef(data_.get()); }
  CWaterMarkPreDef* Predefined() { return GetWaterMarkPreDef(data_.get()); }
  // A failed read gives "<fail>", so it cannot pass for a feature that holds an empty text, which
  // several tests expect.
  std::u16string Text(const char* feature) {
    std::u16string text;
    return mgr_->GetOptionW(feature, &text) == S_OK ? text : u"<fail>";
  }
  // -99999 marks a failed read; no test expects it as a value.
  int Int(const char* feature) {
    int value = 0;
    return mgr_->GetOptionInt(feature, &value) == S_OK ? value : -99999;
  }
  // Reads the place straight from the watermark's key, without Enumerate, which could renumber the
  // orders before they are seen.
  DWORD Order(const std::u16string& name) {
    DWORD order = 12345;
    CCurrentUserRegAccess(User()->StorePath() + u"\\" + name).GetDword(u"Order", &order);
    return order;
  }
  // Not a pure read: Enumerate writes new orders when the stored ones do not form a sequence, and
  // one test below relies on that.
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    EXPECT_EQ(User()->Enumerate(&names), S_OK);
    return names;
  }
};

TEST_F(WatermarkStoresTest, PredefinedListAndTheirFonts) {
  CWaterMarkPreDef* p = Predefined();
  EXPECT_EQ(p->Names(), (std::vector<std::u16string>{u"Confidential", u"Draft", u"Printed on"}));
  EXPECT_TRUE(p->Contains(u"Draft"));
  EXPECT_FALSE(p->Contains(u"draft")) << "names compare with case";

  const LOGFONTW font = p->BuildLogFont(data_.get(), "Confidential");
  EXPECT_EQ(font.lfHeight, 72);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfCharSet, 1);
  EXPECT_EQ(font.lfQuality, 2);
  // The same 34 that the table below expects for "VARIABLE_PITCH|FF_SWISS", 2 | 32.
  EXPECT_EQ(font.lfPitchAndFamily, 34);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Sans");

  // Each text goes through both readers. They agree on a single name or number, but only
  // ParseFlags splits at the bars: "FIXED_PITCH||FF_MODERN" gives 1 | 48 = 49 there, the empty
  // part adding nothing, while NameToValue finds no constant of that whole name and reads it as
  // the number 0. Names are not trimmed, so " FF_SWISS" is 0 for both, and a number too large for
  // an int stops at 2147483647.
  struct Case {
    const char* text;
    int flags;
    int value;
  } const cases[] = {
      {"FW_SEMIBOLD", 600, 600},         {"550", 550, 550},
      {"SHIFTJIS_CHARSET", 128, 128},    {"FIXED_PITCH||FF_MODERN", 49, 0},
      {" FF_SWISS", 0, 0},               {"VARIABLE_PITCH|FF_SWISS", 34, 0},
      {"", 0, 0},                        {"  -12abc", -12, -12},
      {"99999999999", 2147483647, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p->ParseFlags(c.text), c.flags) << c.text;
    EXPECT_EQ(p->NameToValue(c.text), c.value) << c.text;
  }
}

TEST_F(WatermarkStoresTest, ApplyingAPredefinedWatermarkFillsMissingValuesWithDefaults) {
  // An unknown name must fail; the successful Apply that follows gives the features the values
  // checked below.
  EXPECT_EQ(Predefined()->Apply(data_.get(), u"Nothing"), E_FAIL);
  ASSERT_EQ(Predefined()->Apply(data_.get(), u"Draft"), S_OK);
  EXPECT_EQ(Text("wmName"), u"Draft");
  EXPECT_EQ(Text("wmText"), u"DRAFT");
  EXPECT_EQ(Get("wmPosition"), "Top");
  EXPECT_EQ(Get("wmBorder"), "Square");
  EXPECT_EQ(Int("wmVertical"), 200);
  EXPECT_EQ(Int("wmHorizontal"), 0) << "a missing number takes the feature's default";
  EXPECT_EQ(Get("wmRepeatOnWholePage"), "Off");

  ASSERT_EQ(Predefined()->Apply(data_.get(), u"Printed on"), S_OK);
  EXPECT_EQ(Get("wmType"), "TimeStamp");
  // Draft's text was in the feature just before, so this also shows that a missing attribute
  // resets the feature and does not leave the previous watermark's value.
  EXPECT_EQ(Text("wmText"), u"") << "no text: the feature's default";
  CWatermarkInfo info(mgr_.get());
  ASSERT_TRUE(info.Load());
  EXPECT_EQ(info.record.font.lfHeight, 12);
  // 8 is the index of "RightBottom" in kWmPositionKeywords.
  EXPECT_EQ(info.record.position, 8);
}

TEST_F(WatermarkStoresTest, UserStoreKeepsItsOrder) {
  // The limit comes from the model, not from the store, so the filling loop further down uses it
  // instead of a fixed number.
  const unsigned max = User()->MaxCount(data_.get());
  EXPECT_EQ(max, 8u);
  EXPECT_EQ(User()->Count(), 0u);
  EXPECT_EQ(Names(), std::vector<std::u16string>{});
  for (const char16_t* name : {u"A", u"B", u"C"}) EXPECT_EQ(User()->Save(data_.get(), name), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
  // Places count from 0: C was saved when two keys existed, so it got 2.
  EXPECT_EQ(Order(u"C"), 2u);
  EXPECT_EQ(User()->Save(data_.get(), u"B"), S_OK);
  EXPECT_EQ(Order(u"B"), 1u) << "saving again keeps the place";

  // Deleting the first entry moves the others up by one: B goes from 1 to 0 and C from 2 to 1, so
  // no gap is left.
  ASSERT_EQ(User()->Delete(u"A"), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B", u"C"}));
  EXPECT_EQ(Order(u"B"), 0u);
  EXPECT_EQ(Order(u"C"), 1u);
  EXPECT_EQ(User()->Delete(u"A"), E_FAIL);

  // Doubled orders are numbered again as enumerated.
  CCurrentUserRegAccess(User()->StorePath() + u"\\C").SetDword(u"Order", 0);
  // B and C now both claim place 0. This call finds the clash and writes new orders, so it has to
  // come before the Order checks. Which of the two comes first depends on how the registry
  // enumerates them, hence the checks go by the returned names.
  const auto repaired = Names();
  ASSERT_EQ(repaired.size(), 2u);
  EXPECT_EQ(Order(repaired[0]), 0u);
  EXPECT_EQ(Order(repaired[1]), 1u);

  // Names that would make keys the list never shows are refused.
  for (const std::u16string& bad : {std::u16string(u"a\\b"), std::u16string(), std::u16string(256, u'n')})
    EXPECT_EQ(User()->Save(data_.get(), bad), E_FAIL);

  // Two watermarks are left, so this adds W2 to W7 and fills the store to its limit of 8. Count is
  // read once, before the first save.
  for (unsigned i = User()->Count(); i < max; ++i)
    EXPECT_EQ(User()->Save(data_.get(), u"W" + velwin::ToUtf16(std::to_string(i))), S_OK);
  // The refusal comes before anything is written, so not even an empty key may remain, which would
  // otherwise be counted as a watermark.
  EXPECT_EQ(User()->Save(data_.get(), u"OneTooMany"), E_FAIL);
  EXPECT_FALSE(CCurrentUserRegAccess(User()->StorePath() + u"\\OneTooMany").KeyExists());

  EXPECT_EQ(User()->DeleteAll(), S_OK);
  EXPECT_EQ(User()->Count(), 0u);
  // The store's own key goes too, not just the watermarks under it.
  EXPECT_FALSE(CCurrentUserRegAccess(User()->StorePath()).KeyExists());
}

TEST_F(WatermarkStoresTest, UserWatermarkAppliesAndTellsChanges) {
  ASSERT_EQ(Predefined()->Apply(data_.get(), u"Confidential"), S_OK);
  // A negative number has to survive being stored as an unsigned DWORD; it is read back as -30
  // after the revert below.
  ASSERT_EQ(mgr_->SetOptionInt("wmAngle", -30), S_OK);
  ASSERT_EQ(User()->Save(data_.get(), u"Mine"), S_OK);
  // Save does not touch wmName, and IsChanged compares with the key that wmName names, so the name
  // is set by hand here.
  ASSERT_EQ(mgr_->SetOptionW("wmName", u"Mine"), S_OK);
  EXPECT_FALSE(User()->IsChanged(data_.get()));
  ASSERT_EQ(mgr_->SetOptionInt("wmScale", 55), S_OK);
  EXPECT_TRUE(User()->IsChanged(data_.get()));
  // true asks for the revert, which applies the stored "Mine" again; false would have saved the
  // scale of 55 over it.
  ASSERT_EQ(User()->SaveOrRevertCurrent(data_.get(), true), S_OK);
  EXPECT_EQ(Int("wmScale"), 100) << "reverted to the stored value";
  EXPECT_EQ(Int("wmAngle"), -30);
  EXPECT_EQ(Text("wmText"), u"CONFIDENTIAL");
  EXPECT_FALSE(User()->IsChanged(data_.get()));
}

// Each case starts from a valid stored watermark and damages one value, so a refusal can only come
// from that value. Draft is applied in between: if Apply wrote features before it had checked the
// whole key, wmName would read "Mine" instead of "Draft".
TEST_F(WatermarkStoresTest, StoredValuesOutOfBoundsAreNotApplied) {
  ASSERT_EQ(Predefined()->Apply(data_.get(), u"Confidential"), S_OK);
  ASSERT_EQ(User()->Save(data_.get(), u"Mine"), S_OK);
  const std::u16string key = User()->StorePath() + u"\\Mine";
  // 10 bytes, where a LOGFONTW has 92.
  const BYTE shortFont[10] = {};
  LOGFONTW unterminated{};
  // Fills all 32 characters of the face name, leaving no room for the ending null, while the size
  // of the record stays right.
  std::fill(std::begin(unterminated.lfFaceName), std::end(unterminated.lfFaceName), u'F');
  struct Case {
    const char* name;
    std::function<void(CCurrentUserRegAccess&)> spoil;
  } const cases[] = {
      {"text of 65 characters", [](auto& k) { k.SetString(u"wmText", std::u16string(65, u't')); }},
      {"path of 261 characters", [](auto& k) { k.SetString(u"wmBitmap", std::u16string(261, u'p')); }},
      {"font too short", [&](auto& k) { k.SetBinary(u"wmLogfont", shortFont, sizeof shortFont); }},
      {"face name without its end",
       [&](auto& k) { k.SetBinary(u"wmLogfont", reinterpret_cast<const BYTE*>(&unterminated), sizeof unterminated); }},
      {"unknown position", [](auto& k) { k.SetString(u"wmPosition", u"Middle"); }},
      {"missing colour", [](auto& k) { k.DeleteValue(u"wmColor"); }},
      {"type of another kind", [](auto& k) { k.SetDword(u"wmType", 1); }},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Predefined()->Apply(data_.get(), u"Confidential"), S_OK);
    // Saving rewrites all the values and so also mends what the previous case damaged.
    ASSERT_EQ(User()->Save(data_.get(), u"Mine"), S_OK);
    CCurrentUserRegAccess k(key);
    c.spoil(k);
    ASSERT_EQ(Predefined()->Apply(data_.get(), u"Draft"), S_OK);
    EXPECT_EQ(User()->Apply(data_.get(), u"Mine"), E_FAIL) << c.name;
    EXPECT_EQ(Text("wmName"), u"Draft") << c.name << ": nothing applied";
  }
  // Exactly at the bounds is taken.
  CCurrentUserRegAccess k(key);
  // The last case left wmType as a number. Saving writes it as text again, so the only unusual
  // value left is the text of 64 characters, the longest that fits a field of 65 with its null.
  ASSERT_EQ(User()->Save(data_.get(), u"Mine"), S_OK);
  k.SetString(u"wmText", std::u16string(64, u't'));
  EXPECT_EQ(User()->Apply(data_.get(), u"Mine"), S_OK);
  EXPECT_EQ(Text("wmText"), std::u16string(64, u't'));
}

TEST_F(WatermarkStoresTest, ListPutsThePredefinedFirst) {
  CWaterMarkList* list = CWaterMarkList::GetInstance(data_.get());
  ASSERT_EQ(Predefined()->Apply(data_.get(), u"Draft"), S_OK);
  // Refused although the user's store itself would take the name, as the next test shows.
  EXPECT_EQ(list->SaveAs(data_.get(), u"Draft"), E_FAIL) << "a predefined name is not the user's";
  EXPECT_EQ(list->SaveAs(data_.get(), u""), E_FAIL);
  ASSERT_EQ(list->SaveAs(data_.get(), u"C"), S_OK);
  ASSERT_EQ(list->SaveAs(data_.get(), u"D"), S_OK);
  std::vector<std::u16string> names;
  ASSERT_EQ(list->GetNames(&names), S_OK);
  // Predefined names come first in the model's order, then the user's in the order they were
  // saved.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Confidential", u"Draft", u"Printed on", u"C", u"D"}));
  EXPECT_EQ(list->Count(), 5u);
  EXPECT_EQ(list->Capacity(data_.get()), 3u + 8u);

  ASSERT_EQ(list->Select(data_.get(), u"C"), S_OK);
  EXPECT_EQ(Text("wmName"), u"C");
  // C was saved while Draft's values were in the features, so it carries Draft's text under its
  // own name.
  EXPECT_EQ(Text("wmText"), u"DRAFT");
  // A failed selection does not keep the previous watermark: the features go back to their
  // defaults, with no name and an angle of 45.
  EXPECT_EQ(list->Select(data_.get(), u"Unknown"), E_FAIL);
  EXPECT_EQ(Text("wmName"), u"") << "left at the defaults";
  EXPECT_EQ(Int("wmAngle"), 45);
  // The empty name is a valid choice here, meaning no watermark is selected, whereas SaveAs
  // refuses it.
  ASSERT_EQ(list->Select(data_.get(), u""), S_OK);

  EXPECT_EQ(list->Delete(data_.get(), u"Draft"), E_FAIL);
  ASSERT_EQ(list->Select(data_.get(), u"C"), S_OK);
  ASSERT_EQ(list->Delete(data_.get(), u"C"), S_OK);
  // Deleting the watermark that is selected also clears its name from the features.
  EXPECT_EQ(Text("wmName"), u"");
  ASSERT_EQ(list->DeleteAll(data_.get()), S_OK);
  EXPECT_EQ(list->Count(), 3u);
}

// Which store a name belongs to, and the limits: a name the user store holds
// beside a predefined one (written there by the store itself, as an older
// version could) is in both.
TEST_F(WatermarkStoresTest, ListAnswersWhichStoreHoldsAName) {
  CWaterMarkList* list = CWaterMarkList::GetInstance(data_.get());
  ASSERT_EQ(list->Count(), 3u) << "no user watermark: the predefined ones only";
  ASSERT_EQ(Predefined()->Apply(data_.get(), u"Draft"), S_OK);
  ASSERT_EQ(User()->Save(data_.get(), u"Mine"), S_OK);
  // Saved through the user's store directly, because the list's SaveAs refuses a predefined name.
  ASSERT_EQ(User()->Save(data_.get(), u"Draft"), S_OK);
  struct Case {
    const char16_t* name;
    bool predefined, user;
  };
  for (const Case& c : {Case{u"Confidential", true, false}, Case{u"Mine", false, true}, Case{u"Draft", true, true},
                        Case{u"Unknown", false, false}, Case{u"", false, false}}) {
    EXPECT_EQ(list->IsPredefined(c.name), c.predefined) << velwin::ToUtf8(c.name);
    EXPECT_EQ(list->IsUserDefined(c.name), c.user) << velwin::ToUtf8(c.name);
    EXPECT_EQ(list->Contains(c.name), c.predefined || c.user) << velwin::ToUtf8(c.name);
  }
  // 3 predefined and 2 of the user's: "Draft" is in both stores and counts twice.
  EXPECT_EQ(list->Count(), 5u);
  EXPECT_EQ(list->UserCapacity(data_.get()), 8u) << "the options of \"Watermark\" but \"None\"";
  EXPECT_EQ(list->Capacity(data_.get()), 3u + 8u);
}

TEST_F(WatermarkStoresTest, SheetsOfTwoThreadsShareOneList) {
  // Makes both threads start without a list, so that they may race to create it.
  ResetWaterMarkStores();
  CWaterMarkList* seen[2] = {};
  std::thread other([&] { seen[1] = CWaterMarkList::GetInstance(data_.get()); });
  seen[0] = CWaterMarkList::GetInstance(data_.get());
  // Each thread writes its own element, and seen[1] may be read only after this join.
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0]->Count(), 3u);
}

TEST_F(WatermarkStoresTest, PreviewTakesTheDocumentsPaper) {
  // Set to the opposite of what is expected, so the later "On" proves that the call wrote it.
  Set("wmPreviewInColor", "Off");
  Set("PaperSize", "A5");
  InitWatermarkPreviewSettings(data_.get());
  EXPECT_EQ(Get("wmPreviewInColor"), "On");
  EXPECT_EQ(Get("wmPreviewPaperSize"), "A5");
  EXPECT_EQ(Get("wmPreviewOrientation"), Get("Orientation"));
}

}  // namespace
}  // namespace Qvpf
