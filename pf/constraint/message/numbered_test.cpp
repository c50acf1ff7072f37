/*
 * Checks the exact text, caption, type and answer of numbered messages against a fake data manager
 * and recorded message boxes. The fixture supplies feature and option names, and each test adds
 * patterns whose output shows the ID and every insert in order. Boxes are recorded in state shared
 * by the whole process, so a test that shows several boxes clears the records before it checks the
 * next one.
 */
#include "constraint/message/numbered_more.h"

#include <gtest/gtest.h>

#include "constraint/message/fake_data_mgr.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using Record = velwin::msgbox::Record;

class NumberedTest : public velwin::testing::SysRootTest {
 protected:
  // Records and policy outlive a single test, so both are reset before the body runs.
  NumberedTest() {
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy({});
    // The pattern begins with a line break, so each item line starts a new line without the body
    // having to end in one.
    data_.texts[kItemLineId] = u"\n- %1: %2";
    // The ampersand marks a mnemonic; the expected texts below show "Document name" without it.
    // Entries with \r hold a label followed by a control name and the text for that control.
    data_.features = {{"DocName", u"Document &name"},
                      {"Duplex", u"Duplex"},
                      {"Staple", u"Staple"},
                      {"wmName", u"Watermark name"},
                      {"SecurePrintUserID", u"User ID"},
                      {"MailboxNumber", u"Mailbox"},
                      {"JobType", u"Job type\rCMB_D005_RetrieveDocType\rRetrieve type"},
                      {"RetrieveDocName", u"Name\rEDT_D005_RetrieveDocName\rDocument to retrieve"}};
    data_.options = {{"Duplex/Long", u"Long edge"}, {"Staple/Left", u"Left"}, {"JobType/Secure", u"Secure"}};
    data_.attributes = {{"DocName*MaxLength:", "127"}, {"DocName*MinLength:", "1"}};
  }
  // A policy may capture locals of the test body by reference, and those are gone by now, so it
  // must not stay installed.
  ~NumberedTest() override { velwin::msgbox::SetPolicy({}); }

  // Caption "T<id>" and a body "<id>:" followed by n inserts joined by "|".
  void Texts(UINT title, UINT body, int n) {
    // Texts(4016, 4017, 4) gives the caption "T4016" and the body "4017:%1|%2|%3|%4", so a swapped
    // or missing insert shows up in the comparison.
    data_.texts[title] = u"T" + Utf16(title);
    std::u16string pattern = Utf16(body) + u":";
    for (int i = 1; i <= n; ++i) pattern += (i > 1 ? u"|%" : u"%") + Utf16(static_cast<UINT>(i));
    data_.texts[body] = pattern;
  }
  static std::u16string Utf16(UINT value) {
    std::u16string out;
    // Widening char by char is enough because to_string yields ASCII digits here.
    for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
    return out;
  }
  Record Only() {
    // Fails when more than one box was recorded since the last clear. With none it returns an
    // empty Record, so the caller's comparison fails too and back() is not called on an empty
    // list.
    auto records = velwin::msgbox::Records();
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? Record{} : records.back();
  }

  testing::FakeDataMgr data_;
  const std::u16string module_ = u"velcorvusstr.dll";
  const std::string docName_ = "DocName";
};

TEST_F(NumberedTest, MissingMaximumGivesAnEmptyInsertAndZero) {
  Texts(4016, 4017, 4);
  // "Duplex" has no length attributes in the fixture. The minimum then reads "0", the maximum
  // stays empty, and its half is computed as 0.
  const std::string feature = "Duplex";
  CCstMessage_24(&data_, module_, nullptr, feature).Show();
  EXPECT_EQ(Only().text, u"4017:Duplex|0||0");
}

TEST_F(NumberedTest, RangeIsCutFromTheLabelBeforeTheLineBreakBecomesABlank) {
  Texts(4030, 4031, 3);
  std::u16string label = u"Copies\nper set [1\uFF5E999] (copies)";
  CCstMessage_01(&data_, module_, nullptr).ShowWith(label, u"1", u"999");
  // The label is checked as well as the box because ShowWith edits the caller's string.
  EXPECT_EQ(label, u"Copies per set ");
  EXPECT_EQ(Only().text, u"4031:Copies per set |1|999");
}

TEST_F(NumberedTest, ConflictListsThroughInnerMessages) {
  Texts(4133, 4134, 2);
  Texts(4135, 4136, 0);
  Texts(4137, 4138, 0);
  // The second pair has no texts in the fixture and must vanish from each list without stopping
  // the box.
  const MessagePairs pairs = {{"Staple", "Left"}, {"Unknown", "X"}};
  EXPECT_EQ(CCstMessage_26(&data_, module_, nullptr).ShowWith("Duplex", "Long", pairs), IDOK);
  EXPECT_EQ(Only().text, u"4134:Duplex|Long edge\n- Staple: Left");
  EXPECT_EQ(Only().caption, u"T4133");
  velwin::msgbox::ClearRecords();
  EXPECT_EQ(CCstMessage_34(&data_, module_, nullptr).ShowWith(pairs), IDOK);
  EXPECT_EQ(Only().text, u"4136:\n- Staple: Left");
  velwin::msgbox::ClearRecords();
  // Without pairs the box still appears, with its caption and body alone.
  EXPECT_EQ(CCstMessage_35(&data_, module_, nullptr).ShowWith({}), IDOK);
  EXPECT_EQ(Only().caption, u"T4137");
  velwin::msgbox::ClearRecords();
  // A trigger without texts: nothing shown, 0.
  EXPECT_EQ(CCstMessage_25(&data_, module_, nullptr).ShowWith("Unknown", "X", pairs), 0);
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

TEST_F(NumberedTest, RequiredEntriesNameTheMissingField) {
  Texts(4011, 4012, 2);
  Texts(4038, 4039, 2);
  data_.texts[4040] = u"not entered";
  data_.texts[4041] = u"no number";
  data_.texts[4042] = u"empty";
  data_.texts[4200] = u"Secure print";
  velwin::msgbox::SetPolicy([](const Record&) { return IDOK; });
  EXPECT_TRUE(CCstMessage_07_forNullUserID(&data_, module_, nullptr).ShowWith("Duplex", "Long"));
  EXPECT_EQ(Only().text, u"4012:Duplex|Long edge\n- User ID: not entered");
  velwin::msgbox::ClearRecords();
  EXPECT_TRUE(CCstMessage_42_forNullMailboxNumber(&data_, module_, nullptr).ShowWith("Staple", "Left"));
  EXPECT_EQ(Only().text, u"4039:Staple|Left\n- Mailbox: no number");
  velwin::msgbox::ClearRecords();
  // The first insert comes from a text ID and the others from the part of the label that belongs
  // to the named control, so "Retrieve type" appears and not "Job type".
  EXPECT_TRUE(CCstMessage_42_forNullDocName(&data_, module_, nullptr).ShowWith(4200, "JobType"));
  EXPECT_EQ(Only().text, u"4039:Secure print|Retrieve type\n- Document to retrieve: empty");
  velwin::msgbox::ClearRecords();
  EXPECT_FALSE(CCstMessage_42_forNullMailboxNumber(&data_, module_, nullptr).ShowWith("Unknown", "X"));
  // A refused box would return false as well; the empty records prove that none was shown.
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

TEST_F(NumberedTest, SavedSettingConflictsAnswerByTheirButton) {
  Texts(4139, 4140, 2);
  Texts(4142, 4143, 2);
  data_.texts[4141] = u"\nKeep %1?";
  int answer = IDCANCEL;
  // The answer is captured by reference, so the assignments below change the button without a new
  // policy.
  velwin::msgbox::SetPolicy([&](const Record&) { return answer; });
  // The message keeps a reference to the feature name, so it needs a string that outlives it, such
  // as the fixture's docName_. The text is held by value.
  CCstMessage_59 question(&data_, module_, nullptr, docName_, u"Fav1");
  EXPECT_FALSE(question.ShowFor({{"Staple", "Left"}}));
  EXPECT_EQ(Only().text, u"4140:Document name|Fav1\n- Staple: Left\nKeep Fav1?");
  EXPECT_EQ(Only().type, kStyleOkCancel);
  answer = IDOK;
  EXPECT_TRUE(question.ShowFor({}));
  answer = IDCANCEL;  // a warning has only OK: the policy's answer is refused, still true
  velwin::msgbox::ClearRecords();
  EXPECT_TRUE(CCstMessage_60(&data_, module_, nullptr, docName_, u"Fav1").ShowFor({{"Duplex", "Long"}}));
}

}  // namespace
}  // namespace Qvpf
