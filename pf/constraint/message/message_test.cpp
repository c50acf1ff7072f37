/*
 * Runs the message classes against a fake data manager and a message box layer that records boxes,
 * then checks what was displayed and returned. The fixture fills the fake with texts, features and
 * options. A test edits that data, sets a policy that plays the user's answer, calls a message and
 * reads the recorded boxes back. Records and policies belong to velwin::msgbox and not to the
 * fixture, so they must be reset between tests. The first tests cover composing, lookup and
 * creation rules one by one; the last drives the numbered classes through one table.
 */
#include "constraint/message/message.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "constraint/message/fake_data_mgr.h"
#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using Record = velwin::msgbox::Record;
using testing::FakeDataMgr;

// Messages receive a pointer to data_, so a test may still edit its maps after building a message
// and the next call works with the new data.
class MessageTest : public velwin::testing::SysRootTest {
 protected:
  // Records left by an earlier test would break the checks on Boxes().size(), and an old policy
  // would answer for the wrong test, so both start empty.
  MessageTest() {
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy({});
    // Body and caption texts by ID; %1 and %2 mark where inserts go. An ID missing here, such as
    // 9999, plays the unknown text in the tests.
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
    // Display texts by feature name. Some carry an & mnemonic, and MediaType carries a format mark
    // and a second line, so that the tests can check that only the readable head reaches a box.
    data_.features = {{"Duplex", u"&Duplex"},
                      {"Staple", u"Sta&ple"},
                      {"Punch", u"Punch"},
                      {"Watermark", u"Watermark"},
                      {"HFDatePosition", u"Date position"},
                      {"HFFont", u"Font"},
                      {"MediaType", u"Paper type %s\nmore"}};
    // Option texts are keyed "feature/option". HFUserIDToPrint/Off and Watermark/None have no
    // trigger of the same name in the lookup test; they supply the text for HFDatePosition and
    // wmName when the option is empty.
    data_.options = {{"Duplex/Long", u"Long edge"},  {"Duplex/Off", u"Off"},
                     {"Staple/Left", u"&Left"},      {"Staple/None", u"None"},
                     {"Punch/Two", u"2 holes"},      {"HFUserIDToPrint/Off", u"Do not print"},
                     {"MediaType/Thick", u"Thick"}, {"Watermark/None", u"No watermark"}};
  }
  // Some policies capture locals of the test body by reference, so they must be dropped before
  // another test can show a box. The check policy is not reset here; the test that sets one clears
  // it itself.
  ~MessageTest() override { velwin::msgbox::SetPolicy({}); }

  // Returns a snapshot by value, so call it again after another box is shown.
  std::vector<Record> Boxes() { return velwin::msgbox::Records(); }

  FakeDataMgr data_;
  // Handed to the messages as their string module; one test checks that this name arrives at the
  // data manager with the text lookup.
  const std::u16string module_ = u"velcorvusstr.dll";
};

// Checks composing alone, through ComposeText, so no box is shown and no text ID is looked up.
TEST_F(MessageTest, ComposesPartsWithTheirInsertsAndNothingBetween) {
  struct Case {
    std::vector<CMessage::MessagePart> parts;
    std::u16string text;
  };
  // Inserts are matched by number and not by order of appearance: with "one" and "two", "%2 before
  // %1" gives "two before one". A surplus insert is ignored, and a pattern given no inserts at all
  // keeps its %1 as plain text, which the bodies of the plain messages rely on.
  const Case cases[] = {
      {{{u"A", {}}, {u"B", {}}}, u"AB"},
      {{{u"no insert here", {u"x"}}}, u"no insert here"},
      {{{u"literal %1 stays", {}}}, u"literal %1 stays"},
      {{{u"%2 before %1", {u"one", u"two"}}}, u"two before one"},
      // A text asking for more inserts than it got contributes nothing.
      {{{u"head ", {}}, {u"%1 and %3", {u"a", u"b"}}, {u"tail", {}}}, u"head tail"},
  };
  for (const Case& c : cases) {
    // Parts add up inside a box, so a new one is needed for each case.
    CMessage box(&data_, module_, nullptr, kStyleWarning);
    for (const auto& part : c.parts) box.AppendString(part.pattern, part.inserts);
    EXPECT_EQ(box.ComposeText(), c.text);
  }
}

TEST_F(MessageTest, ShowsTheComposedBoxAndReturnsTheAnswer) {
  // Cancel is used because it differs from the plain OK answer, which proves that Show passes the
  // user's choice through.
  velwin::msgbox::SetPolicy([](const Record&) { return IDCANCEL; });
  CMessage box(&data_, module_, nullptr, kStyleOkCancel);
  box.SetCaption(u"kept");
  box.SetCaptionById(9999);  // unknown: the caption stays
  box.AppendText(4080, {u"7"});
  box.AppendText(9999, {});  // unknown: an empty part, still shown
  EXPECT_EQ(box.Show(), IDCANCEL);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"kept");
  // The unknown part adds nothing, so the text is just 4080 with 7 in place of %1.
  EXPECT_EQ(Boxes()[0].text, u"At most 7 common forms.");
  EXPECT_EQ(Boxes()[0].type, kStyleOkCancel);
  EXPECT_EQ(data_.lastModule, module_);
}

TEST_F(MessageTest, ShowWithCheckAddsOneLineBreakAndHonoursTheStoredChoice) {
  // Plays a user who ticks the check box, which is what makes the choice be stored under the given
  // name.
  velwin::msgbox::SetCheckPolicy([](const Record&) { return true; });
  CMessage box(&data_, module_, nullptr, kStyleYesNo);
  box.AppendString(u"Go on?", {});
  // No answer policy is set here, so IDYES is the default answer of the recording layer for a
  // yes/no box. The first argument, IDOK, is not used while the box is really shown.
  EXPECT_EQ(box.ShowWithCheck(IDOK, u"msgtest-printer"), IDYES);
  EXPECT_EQ(box.ShowWithCheck(IDOK, u"msgtest-printer"), IDOK);  // no box the second time
  // The fixture's destructor clears just the answer policy, so this one has to be removed by hand,
  // and before the ASSERT below can leave the test early.
  velwin::msgbox::SetCheckPolicy({});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Go on?\n");
  EXPECT_EQ(Boxes()[0].check_value, u"msgtest-printer");
}

TEST_F(MessageTest, ItemTextsFollowTheFeatureRules) {
  // Punch has both a feature text and an option text in the fixture, so its failing row can come
  // only from this entry.
  data_.hiddenFeatures = {"Punch"};
  // wmName takes its option text from the current value: option "x" is expected to give
  // CONFIDENTIAL, while an empty option gives the text of Watermark/None. HFFont shows another
  // rule: Arial has no option text, so the raw name is used.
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
    // A new vector per case lets the check below prove that a refused lookup leaves the output
    // empty.
    std::vector<std::u16string> texts;
    EXPECT_EQ(message.GetItemTexts(c.feature, c.option, &texts), c.ok) << c.feature;
    const std::vector<std::u16string> expected =
        c.ok ? std::vector<std::u16string>{c.featureText, c.optionText} : std::vector<std::u16string>{};
    EXPECT_EQ(texts, expected) << c.feature;
  }
}

TEST_F(MessageTest, LengthLimits) {
  // DocName gets only a maximum and UserID only a minimum, so the two calls show which of the
  // limits may be missing.
  data_.attributes["DocName*MaxLength:"] = "20";
  data_.attributes["UserID*MinLength:"] = "4";
  CCstMessage message(&data_, module_, nullptr);
  // Marker values: any that survive a call prove that the call did not write that output.
  std::u16string min = u"x", max = u"unchanged";
  // A missing minimum is no failure and reads as "0".
  EXPECT_TRUE(message.GetLengthLimits("DocName", &min, &max));
  EXPECT_EQ(min, u"0");
  EXPECT_EQ(max, u"20");
  // The first call wrote 20, so the marker is put back before the next one.
  max = u"unchanged";
  // A missing maximum fails the call, yet the minimum has already been written: min becomes 4
  // while max keeps its marker. Callers must not take false to mean that both outputs are
  // untouched.
  EXPECT_FALSE(message.GetLengthLimits("UserID", &min, &max));
  EXPECT_EQ(min, u"4");
  EXPECT_EQ(max, u"unchanged");
}

TEST_F(MessageTest, CreatorMakesTheMessageOfEachActionKind) {
  CCstMessageCreator creator(&data_, module_, nullptr);
  // Create hands over a raw pointer that the caller owns, hence the unique_ptr around each result.
  std::unique_ptr<CCstMessage> notAllow(creator.Create(6, ""));
  EXPECT_NE(dynamic_cast<CCstMessage_07*>(notAllow.get()), nullptr);
  std::unique_ptr<CCstMessage> selection(creator.Create(4, ""));
  // CCstMessage_08_WithCheck derives from CCstMessage_08, so this cast would accept either class.
  // The second cast below is what tells kind 4 from kind 3.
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
    // The three rows cover a kind that ignores the name passed with it, a name that the creator
    // does not map although its class exists, and a known name in the wrong letter case.
    std::unique_ptr<CCstMessage> owned(silent);
    // A silent message returns 0 from Show but true from the bool calls, so a caller that asks for
    // consent goes on as if it had been given.
    EXPECT_EQ(owned->Show(), 0);
    EXPECT_TRUE(owned->ShowConflicts("Duplex", "Long", {{"Staple", "Left"}}));
    EXPECT_TRUE(owned->ShowFor({}));
  }
  EXPECT_TRUE(Boxes().empty());

  // Here the name is looked at first: WARNING_99 and WARNING_100 give their own class under kind 0
  // as well as 6. Another name falls back to the kind, so 6 with WARNING_98 makes the same class
  // as the plain creator.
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
  // Duplex comes twice with different options; only the first, Long, may appear in the text, and
  // the order of the remaining features is kept.
  EXPECT_TRUE(message.ShowConflicts("MediaType", "Thick",
                                    {{"Duplex", "Long"}, {"Duplex", "Off"}, {"Staple", "Left"}, {"Punch", "Two"}}));
  // Hiding the trigger makes its texts unavailable, so the next call returns false without asking,
  // and the record count stays at one.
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
  // ShowWith is not reached through the base class here, so the pointer is cast. The cast is
  // unchecked and relies on kind 4 giving a CCstMessage_08, which the creator test verifies.
  auto* message = static_cast<CCstMessage_08*>(made.get());
  int answer = IDNO;
  // The policy holds answer by reference, so assigning to the variable changes the next reply
  // without a new policy.
  velwin::msgbox::SetPolicy([&](const Record&) { return answer; });
  // Duplex is also the trigger below, so this list checks that the trigger's own feature is left
  // out while Staple stays.
  const MessagePairs first = {{"Duplex", "Off"}, {"Staple", "None"}};
  EXPECT_FALSE(message->ShowWith("Duplex", "Long", first, {{"Punch", "Two"}}));
  answer = IDYES;
  // After filtering nothing is left in either list, but both headings still appear and the user is
  // still asked.
  EXPECT_TRUE(message->ShowWith("Duplex", "Long", {{"Duplex", "Off"}}, {}));
  ASSERT_EQ(Boxes().size(), 2u);
  // kStyleYesNo is not passed in this test; it is the style the creator chooses for kind 4.
  EXPECT_EQ(Boxes()[0].type, kStyleYesNo);
  EXPECT_EQ(Boxes()[0].caption, u"Change settings");
  // The text ends right after the last line. ShowWith adds two line breaks when
  // IsWindowsVistaOrLater returns false, so this expectation holds where it returns true.
  EXPECT_EQ(Boxes()[0].text,
            u"Setting Duplex to Long edge changes:\n- Staple: None\nand releases:\n- Punch: 2 holes\n");
  // Pairs of the trigger's own feature are never listed.
  EXPECT_EQ(Boxes()[1].text, u"Setting Duplex to Long edge changes:\nand releases:\n");
  // An unnamed trigger asks nothing and refuses.
  EXPECT_FALSE(message->ShowWith("Unknown", "X", first, {}));
  // The count is unchanged, so the false above came from the failed lookup and not from a user's
  // answer.
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(MessageTest, DependentChangesWithCheckShowAPlainBoxWithoutAPrinterIdentity) {
  velwin::msgbox::SetPolicy([](const Record&) { return IDYES; });
  // Built directly instead of through the creator, so the style has to be passed in.
  CCstMessage_08_WithCheck message(&data_, module_, nullptr, kStyleYesNo);
  // Without a text of its own, wmName can be named only through the switch to Watermark in
  // GetFeatureText.
  data_.features.erase("wmName");
  EXPECT_TRUE(message.ShowWith("wmName", "", {}, {}));  // "wmName" is named as "Watermark"
  ASSERT_EQ(Boxes().size(), 1u);
  // An empty check value means that Display took the plain Show path and offered no way to silence
  // the question.
  EXPECT_TRUE(Boxes()[0].check_value.empty());
  EXPECT_EQ(Boxes()[0].text, u"Setting Watermark to No watermark changes:\nand releases:\n");
}

TEST_F(MessageTest, ChangedSettingsListEveryPairButTheTrigger) {
  velwin::msgbox::SetPolicy([](const Record&) { return IDOK; });
  // The pairs given here are used by Show alone; ShowConflicts lists the pairs of its own
  // argument. That is why the two boxes below have different lines.
  CCstMessage_16 message(&data_, module_, nullptr, {{"Staple", "None"}});
  // Only the exact pair Duplex/Long is dropped. Duplex/Off shares the trigger's feature but stays,
  // unlike in CCstMessage_08, which skips by feature.
  EXPECT_TRUE(message.ShowConflicts("Duplex", "Long", {{"Duplex", "Long"}, {"Duplex", "Off"}, {"Punch", "Two"}}));
  EXPECT_EQ(message.Show(), IDOK);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, u"Changed");
  EXPECT_EQ(Boxes()[0].text, u"These settings were changed:\n- Duplex: Off\n- Punch: 2 holes\n");
  EXPECT_EQ(Boxes()[1].text, u"These settings were changed:\n- Staple: None\n");
}

TEST_F(MessageTest, FormLimitsFollowTheSharing) {
  // The limits are kept as strings under their description keywords. Two different numbers let the
  // texts below show which keyword was read.
  data_.description = {{"*MaxCommonForm:", "30"}, {"*MaxLocalForm:", "12"}};
  // Cancel separates the two classes: CCstMessage_99 turns it into false, whereas CCstMessage_100
  // still returns true once its box was shown.
  velwin::msgbox::SetPolicy([](const Record&) { return IDCANCEL; });
  EXPECT_FALSE(CCstMessage_99(&data_, module_, nullptr).ShowConflicts(nullptr, nullptr, {}));
  CCstMessage_100 local(&data_, module_, nullptr);
  EXPECT_FALSE(local.ShowConflicts(nullptr, nullptr, {}));  // sharing unknown: no box
  // Off selects the local limit, 12; the later On selects the common limit, 30, with the same body
  // text 4082.
  data_.currentNarrow["ShareCustomForm"] = "Off";
  EXPECT_TRUE(local.ShowConflicts(nullptr, nullptr, {}));
  data_.currentNarrow["ShareCustomForm"] = "On";
  EXPECT_TRUE(local.ShowConflicts(nullptr, nullptr, {}));
  // Three boxes for four calls: the one made while the sharing was unknown left no record.
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[0].text, u"At most 30 common forms.");
  EXPECT_EQ(Boxes()[0].type, kStyleOkCancel);
  EXPECT_EQ(Boxes()[1].text, u"At most 12 forms.");
  EXPECT_EQ(Boxes()[1].type, kStyleWarning);
  EXPECT_EQ(Boxes()[2].text, u"At most 30 forms.");
}

// Every class of the numbered messages: its style, caption, body, inserts
// and result. Captions read "T<id>"; a body reads "<id>:" and its inserts
// joined by "|" (without inserts "<id>: %1", which must stay as it is); a
// line of a pair reads "\n- feature: option".
TEST_F(MessageTest, PlainMessagesShowTheirCaptionBodyAndStyle) {
  // The show function builds a message and makes one call on it. Its result is an int so that one
  // table can hold both button codes and bools; a bool row expects true as 1 or false as 0.
  struct Case {
    const char* name;
    std::function<int()> show;
    UINT style, title, body;
    int inserts;
    std::u16string text;
    int result;
  };
  // Replaces the fixture's line pattern, moving the break from the end of a line to its start, so
  // the expected texts have no break at their end.
  data_.texts[kItemLineId] = u"\n- %1: %2";
  // Marks the start of the second list in the CCstMessage_08 rows; with an empty second list the
  // text simply ends in this mark.
  data_.texts[4015] = u"\n+";
  // This text and the next two take the option's place in a line when a setting has no value:
  // "User ID: not entered", "Mailbox: no number" and "Document to retrieve: empty".
  data_.texts[4040] = u"not entered";
  data_.texts[4041] = u"no number";
  data_.texts[4042] = u"empty";
  // Appended after the pair lines in row 59, where %1 becomes the name Fav1.
  data_.texts[4141] = u"\nKeep %1?";
  data_.texts[4200] = u"Secure print";
  // Parts are separated by \r: the default name, a key, and the name used for that key. A plain
  // row expects "Document name", with the mnemonic removed, and a variant row that passes the key
  // expects "Name to retrieve".
  data_.features["DocName"] = u"Document &name\rEDT_D005_RetrieveDocName\rName to retrieve";
  data_.features["SecurePrintUserID"] = u"User ID";
  data_.features["MailboxNumber"] = u"Mailbox";
  // Row "42 document" expects the third part here, "Retrieve type", and likewise "Document to
  // retrieve" from the entry below.
  data_.features["JobType"] = u"Job type\rCMB_D005_RetrieveDocType\rRetrieve type";
  data_.features["RetrieveDocName"] = u"Name\rEDT_D005_RetrieveDocName\rDocument to retrieve";
  // Row 36 shows this current value when called through Show, while "36 text" passes its own text,
  // which replaces it.
  data_.current["DocName"] = u"Report";
  // Lengths behind the numeric inserts. Rows 24 and X24 expect 63 and 42 as their last insert,
  // which are 127 / 2 and 127 / 3 rounded down. In row 48 the folder has no minimum, so 0 comes
  // first, followed by 31, its half 15, and the name limit 24.
  data_.attributes = {{"DocName*MaxLength:", "127"}, {"DocName*MinLength:", "1"},
                      {"FormFolder*MaxLength:", "31"}, {"FormName*MaxLength:", "24"}};
  data_.description = {{"*MaxCommonForm:", "30"}, {"*MaxLocalForm:", "12"}};
  // With sharing off, row 100 must show the local limit 12, while row 99 shows 30 regardless of
  // this setting.
  data_.currentNarrow["ShareCustomForm"] = "Off";
  // Short names keep the table rows readable. The lambdas capture them by reference, which is
  // sound because they run before this function returns.
  auto* d = &data_;
  const std::u16string& m = module_;
  const std::string doc = "DocName", key = "EDT_D005_RetrieveDocName";
  const std::u16string reference = u"ref";
  // One pair shared by many rows, with the line it must produce kept beside it in stapleLine.
  const MessagePairs staple = {{"Staple", "Left"}};
  const std::u16string stapleLine = u"\n- Staple: Left";
  // The button each style's box answers: a warning has only OK.
  const auto answer = [](UINT style) { return style == 65 ? IDCANCEL : style == 68 ? IDNO : IDOK; };
  const int cancel = IDCANCEL, no = IDNO;
  // Nothing is shown while the table is built: a message is constructed only when its lambda is
  // called, after the loop has installed its caption and body. Rows with IDs from 4910 to 4927
  // pass these to ShowWith themselves, which checks that the caller's IDs are used.
  const Case cases[] = {
      {"01", [&] { std::u16string label = u"Copies\nper set [1\uFF5E999] (copies)";
                   // The expected insert is "Copies per set " with its trailing blank: the line
                   // break becomes a space and the label is cut before the bracket.
                   return CCstMessage_01(d, m, nullptr).ShowWith(label, u"1", u"999"); },
       48, 4030, 4031, 3, u"4031:Copies per set |1|999", IDOK},
      {"07", [&] { return int(CCstMessage_07(d, m, nullptr).ShowConflicts(
                   "Duplex", "Long", {{"Staple", "Left"}, {"Staple", "None"}, {"Punch", "Two"}})); },
       48, 4011, 4012, 2, u"4012:Duplex|Long edge\n- Staple: Left\n- Punch: 2 holes", true},
      {"07 user ID", [&] { return int(CCstMessage_07_forNullUserID(d, m, nullptr).ShowWith("Duplex", "Long")); },
       48, 4011, 4012, 2, u"4012:Duplex|Long edge\n- User ID: not entered", true},
      {"08", [&] { return int(CCstMessage_08(d, m, nullptr, 68).ShowWith("Duplex", "Long", {{"Staple", "None"}},
                                                                         {{"Punch", "Two"}})); },
       68, 4013, 4014, 2, u"4014:Duplex|Long edge\n- Staple: None\n+\n- Punch: 2 holes", false},
      {"08 check", [&] { return int(CCstMessage_08_WithCheck(d, m, nullptr, 68).ShowWith("Duplex", "Long", staple, {})); },
       68, 4013, 4014, 2, u"4014:Duplex|Long edge" + stapleLine + u"\n+", false},
      {"10", [&] { return CCstMessage_10(d, m, nullptr, reference, 65).ShowWith(4910, 4911); },
       65, 4910, 4911, 1, u"4911:ref", cancel},
      {"16", [&] { return CCstMessage_16(d, m, nullptr, {{"Staple", "None"}}).Show(); },
       48, 4127, 4128, 0, u"4128: %1\n- Staple: None", IDOK},
      {"16 conflicts", [&] { return int(CCstMessage_16(d, m, nullptr, {}).ShowConflicts(
                             "Duplex", "Long", {{"Duplex", "Long"}, {"Duplex", "Off"}})); },
       48, 4127, 4128, 0, u"4128: %1\n- Duplex: Off", true},
      {"16 IDs", [&] { return CCstMessage_16(d, m, nullptr, {}).ShowWith(4912, 4913, {{"Punch", "Two"}}); },
       48, 4912, 4913, 0, u"4913: %1\n- Punch: 2 holes", IDOK},
      {"24", [&] { return CCstMessage_24(d, m, nullptr, doc).Show(); },
       48, 4016, 4017, 4, u"4017:Document name|1|127|63", IDOK},
      {"24 variant", [&] { return CCstMessage_24_forRetrieveDocName(d, m, nullptr, doc, key).Show(); },
       48, 4016, 4017, 4, u"4017:Name to retrieve|1|127|63", IDOK},
      {"25 IDs", [&] { return CCstMessage_25(d, m, nullptr).ShowWith(4914, 4915, "Duplex", "Long", staple); },
       48, 4914, 4915, 2, u"4915:Duplex|Long edge" + stapleLine, IDOK},
      {"25", [&] { return CCstMessage_25(d, m, nullptr).ShowWith("Duplex", "Long", staple); },
       48, 4129, 4132, 2, u"4132:Duplex|Long edge" + stapleLine, IDOK},
      {"26", [&] { return CCstMessage_26(d, m, nullptr).ShowWith("Duplex", "Long", staple); },
       48, 4133, 4134, 2, u"4134:Duplex|Long edge" + stapleLine, IDOK},
      {"29", [&] { return CCstMessage_29(d, m, nullptr, doc, -5).Show(); },
       48, 4018, 4019, 2, u"4019:Document name|-5", IDOK},
      {"30", [&] { return CCstMessage_30(d, m, nullptr, doc, u"x").Show(); },
       65, 4020, 4021, 2, u"4021:Document name|x", cancel},
      {"31", [&] { return CCstMessage_31(d, m, nullptr).Show(); }, 65, 4061, 4062, 0, u"4062: %1", cancel},
      {"32", [&] { return CCstMessage_32(d, m, nullptr).ShowWith(4916, 4917); }, 48, 4916, 4917, 0, u"4917: %1", IDOK},
      {"34", [&] { return CCstMessage_34(d, m, nullptr).ShowWith(staple); },
       48, 4135, 4136, 0, u"4136: %1" + stapleLine, IDOK},
      {"35", [&] { return CCstMessage_35(d, m, nullptr).ShowWith(staple); },
       48, 4137, 4138, 0, u"4138: %1" + stapleLine, IDOK},
      {"36", [&] { return CCstMessage_36(d, m, nullptr, doc).Show(); }, 65, 4022, 4023, 1, u"4023:Report", cancel},
      {"36 text", [&] { return CCstMessage_36(d, m, nullptr, doc).ShowWith(u"t"); },
       65, 4022, 4023, 1, u"4023:t", cancel},
      {"41", [&] { return CCstMessage_41(d, m, nullptr, doc).Show(); },
       48, 4067, 4068, 3, u"4068:Document name|1|127", IDOK},
      {"42 document", [&] { return int(CCstMessage_42_forNullDocName(d, m, nullptr).ShowWith(4200, "JobType")); },
       48, 4038, 4039, 2, u"4039:Secure print|Retrieve type\n- Document to retrieve: empty", true},
      {"42 mailbox", [&] { return int(CCstMessage_42_forNullMailboxNumber(d, m, nullptr).ShowWith("Staple", "Left")); },
       48, 4038, 4039, 2, u"4039:Staple|Left\n- Mailbox: no number", true},
      {"44", [&] { return CCstMessage_44(d, m, nullptr).Show(); }, 65, 4113, 4114, 0, u"4114: %1", cancel},
      {"48", [&] { return CCstMessage_48(d, m, nullptr).Show(); }, 48, 4069, 4070, 4, u"4070:0|31|15|24", IDOK},
      {"50", [&] { return CCstMessage_50(d, m, nullptr).Show(); }, 48, 4107, 4108, 0, u"4108: %1", IDOK},
      {"51", [&] { return CCstMessage_51(d, m, nullptr).Show(); }, 48, 4109, 4110, 0, u"4110: %1", IDOK},
      {"54", [&] { return CCstMessage_54(d, m, nullptr, doc).Show(); },
       48, 4024, 4025, 3, u"4025:Document name|1|127", IDOK},
      {"55", [&] { return CCstMessage_55(d, m, nullptr).ShowWith("DocName", 8); },
       48, 4026, 4027, 3, u"4027:Document name|8|127", IDOK},
      {"57", [&] { return CCstMessage_57(d, m, nullptr, doc, u"fav").Show(); },
       48, 4099, 4105, 2, u"4105:Document name|fav", IDOK},
      {"59", [&] { return int(CCstMessage_59(d, m, nullptr, doc, u"Fav1").ShowFor(staple)); },
       65, 4139, 4140, 2, u"4140:Document name|Fav1" + stapleLine + u"\nKeep Fav1?", false},
      {"60", [&] { return int(CCstMessage_60(d, m, nullptr, doc, u"Fav1").ShowFor({{"Duplex", "Long"}})); },
       48, 4142, 4143, 2, u"4143:Document name|Fav1\n- Duplex: Long edge", true},
      {"61", [&] { return int(CCstMessage_61(d, m, nullptr, doc, u"Fav1").ShowFor(staple)); },
       48, 4146, 4147, 2, u"4147:Document name|Fav1" + stapleLine, true},
      {"68", [&] { return CCstMessage_68(d, m, nullptr).Show(); }, 48, 4043, 4044, 0, u"4044: %1", IDOK},
      {"70", [&] { return CCstMessage_70(d, m, nullptr).Show(); }, 48, 4045, 4046, 0, u"4046: %1", IDOK},
      {"75", [&] { return CCstMessage_75(d, m, nullptr).Show(); }, 48, 4036, 4037, 0, u"4037: %1", IDOK},
      {"76", [&] { return CCstMessage_76(d, m, nullptr).Show(); }, 48, 4028, 4029, 0, u"4029: %1", IDOK},
      {"78", [&] { return CCstMessage_78(d, m, nullptr).Show(); }, 65, 4032, 4033, 0, u"4033: %1", cancel},
      {"79", [&] { return CCstMessage_79(d, m, nullptr).Show(); }, 48, 4034, 4035, 0, u"4035: %1", IDOK},
      {"80", [&] { return CCstMessage_80(d, m, nullptr).Show(); }, 48, 4073, 4074, 0, u"4074: %1", IDOK},
      {"81", [&] { return CCstMessage_81(d, m, nullptr).Show(); }, 48, 4071, 4072, 0, u"4072: %1", IDOK},
      {"86", [&] { return CCstMessage_86(d, m, nullptr).ShowWith("Duplex", u"a", u"b"); },
       48, 4097, 4098, 1, u"4098:Duplex\n- a: b", IDOK},
      {"87", [&] { return CCstMessage_87(d, m, nullptr).Show(); }, 48, 4047, 4048, 0, u"4048: %1", IDOK},
      {"90", [&] { return CCstMessage_90(d, m, nullptr, doc).ShowWith(4918, 4919); },
       48, 4918, 4919, 1, u"4919:Document name", IDOK},
      {"94", [&] { return CCstMessage_94(d, m, nullptr).ShowWith(4920, 4921); }, 68, 4920, 4921, 0, u"4921: %1", no},
      {"96", [&] { return CCstMessage_96(d, m, nullptr).ShowWith("DocName"); },
       48, 4095, 4096, 2, u"4096:Document name|127", IDOK},
      {"97", [&] { return CCstMessage_97(d, m, nullptr).ShowWith(4922, 4923, u"t"); },
       68, 4922, 4923, 1, u"4923:t", no},
      {"98", [&] { return CCstMessage_98(d, m, nullptr).ShowWith(u"t"); }, 48, 4077, 4078, 1, u"4078:t", IDOK},
      {"99", [&] { return int(CCstMessage_99(d, m, nullptr).ShowConflicts(nullptr, nullptr, {})); },
       65, 4079, 4080, 1, u"4080:30", false},
      {"100", [&] { return int(CCstMessage_100(d, m, nullptr).ShowConflicts(nullptr, nullptr, {})); },
       48, 4081, 4082, 1, u"4082:12", true},
      {"102", [&] { return CCstMessage_102(d, m, nullptr).ShowWith(4924, 4925); },
       65, 4924, 4925, 0, u"4925: %1", cancel},
      {"104", [&] { return CCstMessage_104(d, m, nullptr).Show(); }, 48, 4119, 4120, 0, u"4120: %1", IDOK},
      {"106", [&] { return CCstMessage_106(d, m, nullptr).Show(); }, 48, 4144, 4145, 0, u"4145: %1", IDOK},
      {"107", [&] { return CCstMessage_107(d, m, nullptr).Show(); }, 48, 4150, 4151, 0, u"4151: %1", IDOK},
      {"108", [&] { return CCstMessage_108(d, m, nullptr).Show(); }, 48, 4152, 4153, 0, u"4153: %1", IDOK},
      {"109", [&] { return CCstMessage_109(d, m, nullptr).Show(); }, 48, 4154, 4155, 0, u"4155: %1", IDOK},
      {"110", [&] { return CCstMessage_110(d, m, nullptr).Show(); }, 48, 4156, 4157, 0, u"4157: %1", IDOK},
      {"111", [&] { return CCstMessage_111(d, m, nullptr).Show(); }, 48, 4148, 4149, 0, u"4149: %1", IDOK},
      {"112", [&] { return CCstMessage_112(d, m, nullptr).Show(); }, 48, 4166, 4167, 0, u"4167: %1", IDOK},
      {"113", [&] { return CCstMessage_113(d, m, nullptr).Show(); }, 48, 4158, 4159, 0, u"4159: %1", IDOK},
      {"114", [&] { return CCstMessage_114(d, m, nullptr).Show(); }, 48, 4164, 4165, 0, u"4165: %1", IDOK},
      {"115", [&] { return CCstMessage_115(d, m, nullptr).Show(); }, 48, 4160, 4161, 0, u"4161: %1", IDOK},
      {"116", [&] { return CCstMessage_116(d, m, nullptr).Show(); }, 48, 4162, 4163, 0, u"4163: %1", IDOK},
      {"117", [&] { return CCstMessage_117(d, m, nullptr).Show(); }, 48, 4168, 4169, 0, u"4169: %1", IDOK},
      {"119", [&] { return CCstMessage_119(d, m, nullptr, doc).Show(); },
       48, 4176, 4177, 3, u"4177:Document name|1|127", IDOK},
      {"119 variant", [&] { return CCstMessage_119_forRetrieveDocName(d, m, nullptr, doc, key).Show(); },
       48, 4176, 4177, 3, u"4177:Name to retrieve|1|127", IDOK},
      {"120", [&] { return CCstMessage_120(d, m, nullptr).ShowWith(4926, 4927); },
       65, 4926, 4927, 0, u"4927: %1", cancel},
      {"Completed", [&] { return CCstMessage_Completed(d, m, nullptr).ShowWith(u"ok"); },
       65, 23084, 23085, 1, u"23085:ok", cancel},
      {"K001", [&] { return CCstMessage_K001(d, m, nullptr).Show(); }, 48, 4170, 4171, 0, u"4171: %1", IDOK},
      {"X24", [&] { return CCstMessage_X24(d, m, nullptr, doc).Show(); },
       48, 4172, 4173, 4, u"4173:Document name|1|127|42", IDOK},
  };
  // Widens the decimal digits one by one, which is enough because to_string yields only ASCII
  // characters for an unsigned value.
  const auto number = [](UINT value) {
    std::u16string out;
    for (char c : std::to_string(value)) out += char16_t(c);
    return out;
  };
  // Replies by the style of the recorded box, so a class using the wrong style can fail on its
  // result as well as on the style check.
  velwin::msgbox::SetPolicy([&](const Record& r) { return answer(r.type); });
  for (const Case& c : cases) {
    data_.texts[c.title] = u"T" + number(c.title);
    // A body with two inserts becomes "4012:%1|%2". One without inserts becomes "4128: %1", and
    // that %1 must come out unchanged, since filling or dropping it would change the text.
    std::u16string body = number(c.body) + (c.inserts ? u":" : u": %1");
    for (int i = 1; i <= c.inserts; ++i) body += (i > 1 ? u"|%" : u"%") + number(UINT(i));
    // Overwrites fixture texts with the same ID, such as 4012, so the expected strings depend only
    // on the number and the inserts.
    data_.texts[c.body] = body;
    // Clearing per row lets the count below require exactly one box from this call.
    velwin::msgbox::ClearRecords();
    EXPECT_EQ(c.show(), c.result) << c.name;
    // ASSERT ends the test here when no box was recorded, because reading Boxes()[0] from an empty
    // vector would be undefined.
    ASSERT_EQ(Boxes().size(), 1u) << c.name;
    EXPECT_EQ(Boxes()[0].caption, u"T" + number(c.title)) << c.name;
    EXPECT_EQ(Boxes()[0].text, c.text) << c.name;
    EXPECT_EQ(Boxes()[0].type, c.style) << c.name;
  }
}

}  // namespace
}  // namespace Qvpf
