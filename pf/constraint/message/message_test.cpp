#include "constraint/message/message.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "constraint/message/fake_data_mgr.h"
#include "constraint/message/numbered.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using Record = velwin::msgbox::Record;
using testing::FakeDataMgr;

class MessageTest : public velwin::testing::SysRootTest {
 protected:
  MessageTest() {
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy({});
    data_.texts = {{4011, u"Not allowed"},
                   {4012, u"%1 cannot be %2 because of:\n"},
                   {4013, u"Change settings"},
                   {4014, u"Setting %1 to %2 changes:\n"},
                   {4015, u"and releases:\n"},
                   {4106, u"- %1: %2\n"},
                   {4127, u"Changed"},
                   {4128, u"These settings were changed:\n"},
                   {4079, u"Common forms"},
                   {4080, u"At most %1 common forms."},
                   {4081, u"Forms"},
                   {4082, u"At most %1 forms."}};
    data_.features = {{"Duplex", u"&Duplex"},
                      {"Staple", u"Sta&ple"},
                      {"Punch", u"Punch"},
                      {"Watermark", u"Watermark"},
                      {"HFDatePosition", u"Date position"},
                      {"HFFont", u"Font"},
                      {"MediaType", u"Paper type %s\nmore"}};
    data_.options = {{"Duplex/Long", u"Long edge"},  {"Duplex/Off", u"Off"},
                     {"Staple/Left", u"&Left"},      {"Staple/None", u"None"},
                     {"Punch/Two", u"2 holes"},      {"HFUserIDToPrint/Off", u"Do not print"},
                     {"MediaType/Thick", u"Thick"}, {"Watermark/None", u"No watermark"}};
  }
  ~MessageTest() override { velwin::msgbox::SetPolicy({}); }

  std::vector<Record> Boxes() { return velwin::msgbox::Records(); }

  FakeDataMgr data_;
  const std::u16string module_ = u"velcorvusstr.dll";
};

TEST_F(MessageTest, ComposesPartsWithTheirInsertsAndNothingBetween) {
  struct Case {
    std::vector<CMessage::MessagePart> parts;
    std::u16string text;
  };
  const Case cases[] = {
      {{{u"A", {}}, {u"B", {}}}, u"AB"},
      {{{u"no insert here", {u"x"}}}, u"no insert here"},
      {{{u"literal %1 stays", {}}}, u"literal %1 stays"},
      {{{u"%2 before %1", {u"one", u"two"}}}, u"two before one"},
      // A text asking for more inserts than it got contributes nothing.
      {{{u"head ", {}}, {u"%1 and %3", {u"a", u"b"}}, {u"tail", {}}}, u"head tail"},
  };
  for (const Case& c : cases) {
    CMessage box(&data_, module_, nullptr, kStyleWarning);
    for (const auto& part : c.parts) box.AppendString(part.pattern, part.inserts);
    EXPECT_EQ(box.ComposeText(), c.text);
  }
}

TEST_F(MessageTest, ShowsTheComposedBoxAndReturnsTheAnswer) {
  velwin::msgbox::SetPolicy([](const Record&) { return IDCANCEL; });
  CMessage box(&data_, module_, nullptr, kStyleOkCancel);
  box.SetCaption(u"kept");
  box.SetCaptionById(9999);  // unknown: the caption stays
  box.AppendText(4080, {u"7"});
  box.AppendText(9999, {});  // unknown: an empty part, still shown
  EXPECT_EQ(box.Show(), IDCANCEL);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"kept");
  EXPECT_EQ(Boxes()[0].text, u"At most 7 common forms.");
  EXPECT_EQ(Boxes()[0].type, kStyleOkCancel);
  EXPECT_EQ(data_.lastModule, module_);
}

TEST_F(MessageTest, ShowWithCheckAddsOneLineBreakAndHonoursTheStoredChoice) {
  velwin::msgbox::SetCheckPolicy([](const Record&) { return true; });
  CMessage box(&data_, module_, nullptr, kStyleYesNo);
  box.AppendString(u"Go on?", {});
  EXPECT_EQ(box.ShowWithCheck(IDOK, u"msgtest-printer"), IDYES);
  EXPECT_EQ(box.ShowWithCheck(IDOK, u"msgtest-printer"), IDOK);  // no box the second time
  velwin::msgbox::SetCheckPolicy({});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Go on?\n");
  EXPECT_EQ(Boxes()[0].check_value, u"msgtest-printer");
}

TEST_F(MessageTest, ItemTextsFollowTheFeatureRules) {
  data_.hiddenFeatures = {"Punch"};
  data_.current["wmName"] = u"CONFIDENTIAL";
  data_.features["wmName"] = u"Watermark name";
  struct Case {
    const char* feature;
    const char* option;
    bool ok;
    std::u16string featureText, optionText;
  };
  const Case cases[] = {
      {"Duplex", "Long", true, u"Duplex", u"Long edge"},
      {"Staple", "Left", true, u"Staple", u"Left"},          // mnemonics removed
      {"MediaType", "Thick", true, u"Paper type", u"Thick"},  // head of the feature text
      {"Punch", "Two", false, u"", u""},                      // kept out by the macro
      {"Unknown", "X", false, u"", u""},                      // no display text
      {"HFDatePosition", "", true, u"Date position", u"Do not print"},
      {"HFFont", "Arial", true, u"Font", u"Arial"},
      {"wmName", "x", true, u"Watermark name", u"CONFIDENTIAL"},
      {"wmName", "", true, u"Watermark name", u"No watermark"},
  };
  CCstMessage message(&data_, module_, nullptr);
  for (const Case& c : cases) {
    std::vector<std::u16string> texts;
    EXPECT_EQ(message.GetItemTexts(c.feature, c.option, &texts), c.ok) << c.feature;
    const std::vector<std::u16string> expected =
        c.ok ? std::vector<std::u16string>{c.featureText, c.optionText} : std::vector<std::u16string>{};
    EXPECT_EQ(texts, expected) << c.feature;
  }
}

TEST_F(MessageTest, LengthLimits) {
  data_.attributes["DocName*MaxLength:"] = "20";
  data_.attributes["UserID*MinLength:"] = "4";
  CCstMessage message(&data_, module_, nullptr);
  std::u16string min = u"x", max = u"unchanged";
  EXPECT_TRUE(message.GetLengthLimits("DocName", &min, &max));
  EXPECT_EQ(min, u"0");
  EXPECT_EQ(max, u"20");
  max = u"unchanged";
  EXPECT_FALSE(message.GetLengthLimits("UserID", &min, &max));
  EXPECT_EQ(min, u"4");
  EXPECT_EQ(max, u"unchanged");
}

TEST_F(MessageTest, CreatorMakesTheMessageOfEachActionKind) {
  CCstMessageCreator creator(&data_, module_, nullptr);
  std::unique_ptr<CCstMessage> notAllow(creator.Create(6, ""));
  EXPECT_NE(dynamic_cast<CCstMessage_07*>(notAllow.get()), nullptr);
  std::unique_ptr<CCstMessage> selection(creator.Create(4, ""));
  ASSERT_NE(dynamic_cast<CCstMessage_08*>(selection.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CCstMessage_08_WithCheck*>(selection.get()), nullptr);
  std::unique_ptr<CCstMessage> selectionChange(creator.Create(3, ""));
  EXPECT_NE(dynamic_cast<CCstMessage_08_WithCheck*>(selectionChange.get()), nullptr);
  std::unique_ptr<CCstMessage> change(creator.Create(2, ""));
  EXPECT_NE(dynamic_cast<CCstMessage_16*>(change.get()), nullptr);
  std::unique_ptr<CCstMessage> w113(creator.CreateByName("WARNING_113"));
  EXPECT_NE(dynamic_cast<CCstMessage_113*>(w113.get()), nullptr);
  std::unique_ptr<CCstMessage> w115(creator.CreateByName("WARNING_115"));
  EXPECT_NE(dynamic_cast<CCstMessage_115*>(w115.get()), nullptr);

  // Kinds and names without a message show nothing.
  for (CCstMessage* silent : {creator.Create(5, "WARNING_113"), creator.CreateByName("WARNING_114"),
                              creator.CreateByName("warning_113")}) {
    std::unique_ptr<CCstMessage> owned(silent);
    EXPECT_EQ(owned->Show(), 0);
    EXPECT_TRUE(owned->ShowConflicts("Duplex", "Long", {{"Staple", "Left"}}));
    EXPECT_TRUE(owned->ShowFor({}));
  }
  EXPECT_TRUE(Boxes().empty());

  CCstMessageCreator_AddCustomForm forms(&data_, module_, nullptr);
  std::unique_ptr<CCstMessage> w99(forms.Create(0, "WARNING_99"));
  EXPECT_NE(dynamic_cast<CCstMessage_99*>(w99.get()), nullptr);
  std::unique_ptr<CCstMessage> w100(forms.Create(6, "WARNING_100"));
  EXPECT_NE(dynamic_cast<CCstMessage_100*>(w100.get()), nullptr);
  std::unique_ptr<CCstMessage> fallback(forms.Create(6, "WARNING_98"));
  EXPECT_NE(dynamic_cast<CCstMessage_07*>(fallback.get()), nullptr);
}

TEST_F(MessageTest, RefusedChangeNamesEachConflictingFeatureOnce) {
  velwin::msgbox::SetPolicy([](const Record&) { return IDOK; });
  CCstMessage_07 message(&data_, module_, nullptr);
  EXPECT_TRUE(message.ShowConflicts("MediaType", "Thick",
                                    {{"Duplex", "Long"}, {"Duplex", "Off"}, {"Staple", "Left"}, {"Punch", "Two"}}));
  data_.hiddenFeatures = {"MediaType"};
  EXPECT_FALSE(message.ShowConflicts("MediaType", "Thick", {{"Duplex", "Long"}}));  // no box
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"Not allowed");
  EXPECT_EQ(Boxes()[0].type, kStyleWarning);
  EXPECT_EQ(Boxes()[0].text,
            u"Paper type cannot be Thick because of:\n- Duplex: Long edge\n- Staple: Left\n- Punch: 2 holes\n");
}

TEST_F(MessageTest, DependentChangesAskAndTheAnswerDecides) {
  CCstMessageCreator creator(&data_, module_, nullptr);
  std::unique_ptr<CCstMessage> made(creator.Create(4, ""));
  auto* message = static_cast<CCstMessage_08*>(made.get());
  int answer = IDNO;
  velwin::msgbox::SetPolicy([&](const Record&) { return answer; });
  const MessagePairs first = {{"Duplex", "Off"}, {"Staple", "None"}};
  EXPECT_FALSE(message->ShowWith("Duplex", "Long", first, {{"Punch", "Two"}}));
  answer = IDYES;
  EXPECT_TRUE(message->ShowWith("Duplex", "Long", {{"Duplex", "Off"}}, {}));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].type, kStyleYesNo);
  EXPECT_EQ(Boxes()[0].caption, u"Change settings");
  EXPECT_EQ(Boxes()[0].text,
            u"Setting Duplex to Long edge changes:\n- Staple: None\nand releases:\n- Punch: 2 holes\n");
  // Pairs of the trigger's own feature are never listed.
  EXPECT_EQ(Boxes()[1].text, u"Setting Duplex to Long edge changes:\nand releases:\n");
  // An unnamed trigger asks nothing and refuses.
  EXPECT_FALSE(message->ShowWith("Unknown", "X", first, {}));
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(MessageTest, DependentChangesWithCheckShowAPlainBoxWithoutAPrinterIdentity) {
  velwin::msgbox::SetPolicy([](const Record&) { return IDYES; });
  CCstMessage_08_WithCheck message(&data_, module_, nullptr, kStyleYesNo);
  data_.features.erase("wmName");
  EXPECT_TRUE(message.ShowWith("wmName", "", {}, {}));  // "wmName" is named as "Watermark"
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].check_value.empty());
  EXPECT_EQ(Boxes()[0].text, u"Setting Watermark to No watermark changes:\nand releases:\n");
}

TEST_F(MessageTest, ChangedSettingsListEveryPairButTheTrigger) {
  velwin::msgbox::SetPolicy([](const Record&) { return IDOK; });
  CCstMessage_16 message(&data_, module_, nullptr, {{"Staple", "None"}});
  EXPECT_TRUE(message.ShowConflicts("Duplex", "Long", {{"Duplex", "Long"}, {"Duplex", "Off"}, {"Punch", "Two"}}));
  EXPECT_EQ(message.Show(), IDOK);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, u"Changed");
  EXPECT_EQ(Boxes()[0].text, u"These settings were changed:\n- Duplex: Off\n- Punch: 2 holes\n");
  EXPECT_EQ(Boxes()[1].text, u"These settings were changed:\n- Staple: None\n");
}

TEST_F(MessageTest, FormLimitsFollowTheSharing) {
  data_.description = {{"*MaxCommonForm:", "30"}, {"*MaxLocalForm:", "12"}};
  velwin::msgbox::SetPolicy([](const Record&) { return IDCANCEL; });
  EXPECT_FALSE(CCstMessage_99(&data_, module_, nullptr).ShowConflicts(nullptr, nullptr, {}));
  CCstMessage_100 local(&data_, module_, nullptr);
  EXPECT_FALSE(local.ShowConflicts(nullptr, nullptr, {}));  // sharing unknown: no box
  data_.currentNarrow["ShareCustomForm"] = "Off";
  EXPECT_TRUE(local.ShowConflicts(nullptr, nullptr, {}));
  data_.currentNarrow["ShareCustomForm"] = "On";
  EXPECT_TRUE(local.ShowConflicts(nullptr, nullptr, {}));
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[0].text, u"At most 30 common forms.");
  EXPECT_EQ(Boxes()[0].type, kStyleOkCancel);
  EXPECT_EQ(Boxes()[1].text, u"At most 12 forms.");
  EXPECT_EQ(Boxes()[1].type, kStyleWarning);
  EXPECT_EQ(Boxes()[2].text, u"At most 30 forms.");
}

TEST_F(MessageTest, PlainMessagesShowTheirCaptionBodyAndStyle) {
  struct Case {
    std::unique_ptr<CCstMessage> message;
    UINT title, body, style;
  };
  auto make = [&]<class T>(UINT title, UINT body, UINT style) {
    return Case{std::make_unique<T>(&data_, module_, nullptr), title, body, style};
  };
  std::vector<Case> cases;
  cases.push_back(make.operator()<CCstMessage_31>(4061, 4062, 65));
  cases.push_back(make.operator()<CCstMessage_44>(4113, 4114, 65));
  cases.push_back(make.operator()<CCstMessage_50>(4107, 4108, 48));
  cases.push_back(make.operator()<CCstMessage_51>(4109, 4110, 48));
  cases.push_back(make.operator()<CCstMessage_68>(4043, 4044, 48));
  cases.push_back(make.operator()<CCstMessage_70>(4045, 4046, 48));
  cases.push_back(make.operator()<CCstMessage_75>(4036, 4037, 48));
  cases.push_back(make.operator()<CCstMessage_76>(4028, 4029, 48));
  cases.push_back(make.operator()<CCstMessage_78>(4032, 4033, 65));
  cases.push_back(make.operator()<CCstMessage_79>(4034, 4035, 48));
  cases.push_back(make.operator()<CCstMessage_80>(4073, 4074, 48));
  cases.push_back(make.operator()<CCstMessage_81>(4071, 4072, 48));
  cases.push_back(make.operator()<CCstMessage_87>(4047, 4048, 48));
  cases.push_back(make.operator()<CCstMessage_104>(4119, 4120, 48));
  cases.push_back(make.operator()<CCstMessage_106>(4144, 4145, 48));
  cases.push_back(make.operator()<CCstMessage_107>(4150, 4151, 48));
  cases.push_back(make.operator()<CCstMessage_108>(4152, 4153, 48));
  cases.push_back(make.operator()<CCstMessage_109>(4154, 4155, 48));
  cases.push_back(make.operator()<CCstMessage_110>(4156, 4157, 48));
  cases.push_back(make.operator()<CCstMessage_111>(4148, 4149, 48));
  cases.push_back(make.operator()<CCstMessage_112>(4166, 4167, 48));
  cases.push_back(make.operator()<CCstMessage_113>(4158, 4159, 48));
  cases.push_back(make.operator()<CCstMessage_114>(4164, 4165, 48));
  cases.push_back(make.operator()<CCstMessage_115>(4160, 4161, 48));
  cases.push_back(make.operator()<CCstMessage_116>(4162, 4163, 48));
  cases.push_back(make.operator()<CCstMessage_117>(4168, 4169, 48));
  cases.push_back(make.operator()<CCstMessage_K001>(4170, 4171, 48));
  for (const Case& c : cases) {
    data_.texts[c.title] = u"T" + std::u16string(1, char16_t(u'0' + c.title % 10));
    data_.texts[c.body] = u"body of " + std::u16string(1, char16_t(u'0' + c.body % 10)) + u" %1";
  }
  velwin::msgbox::SetPolicy([](const Record& r) { return r.type == 65 ? IDCANCEL : IDOK; });
  for (const Case& c : cases) {
    velwin::msgbox::ClearRecords();
    EXPECT_EQ(c.message->Show(), c.style == 65 ? IDCANCEL : IDOK) << c.title;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, data_.texts[c.title]) << c.title;
    EXPECT_EQ(Boxes()[0].text, data_.texts[c.body]) << c.title;  // no inserts: "%1" shown as is
    EXPECT_EQ(Boxes()[0].type, c.style) << c.title;
  }
}

}  // namespace
}  // namespace Qvpf
