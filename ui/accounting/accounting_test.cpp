// The job-owner cuts on the devices' three text forms, the login name as
// the default owner, the user-details OK state on the stored keys, and the
// CAC password compare, over the sample model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cac_password_dialog.h"
#include "constraint/rule/cst_info.h"
#include "description/system/platform_queries.h"
#include "framework_test_util.h"
#include "job_owner_boxes.h"
#include "user_details.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

class AccountingTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // The machine's code page, the device's, is a double-byte one here.
    ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
    Build(false);
  }
  void TearDown() override {
    velwin::SetMachineSetting("text.acp", "");
    SampleDialogTest::TearDown();
  }
};

TEST_F(AccountingTest, JobOwnerTextIsCutToWhatTheDeviceTakes) {
  const std::u16string kanji(40, u'\u65e5');           // three UTF-8 bytes, two in code page 932
  const std::u16string pairs = u"a\U0001F600\U0001F600";  // 1 + 4 + 4 UTF-8 bytes, 5 UTF-16 units
  struct Case {
    const char* name;
    const char* utf8;  // pfsst_PJLUTF8
    bool selvor;
    std::u16string text;
    size_t limit;
    std::u16string expected;
  };
  const Case cases[] = {
      {"Selvor: UTF-8 bytes", "Off", true, kanji, 60, kanji.substr(0, 20)},
      {"UTF-8 device: bytes first", "On", false, kanji, 60, kanji.substr(0, 20)},
      {"UTF-8 device: a pair is never split", "On", false, pairs, 8, u"a\U0001F600"},
      {"UTF-8 device: at most limit units", "On", false, u"abcdefgh", 5, u"abcde"},
      {"code page: double bytes", "Off", false, kanji, 61, kanji.substr(0, 30)},
      {"fits", "Off", false, u"ann", 32, u"ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("pfsst_PJLUTF8", c.utf8);
    std::u16string text = c.text;
    EXPECT_EQ(CutJobOwnerText(data_.get(), &text, c.limit, c.selvor), c.expected != c.text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST_F(AccountingTest, DefaultOwnerIsTheLoginNameCut) {
  std::u16string login;
  ASSERT_TRUE(GetCurrentUserName(login));
  Set("pfsst_PJLUTF8", "On");
  EXPECT_EQ(GetDefaultJobOwnerName(data_.get(), 2), login.substr(0, 2));
  Set("pfsst_PJLUTF8", "Off");
  EXPECT_EQ(GetDefaultJobOwnerName(data_.get(), 64), login);
}

// The OK button's state on the stored values: the account key in force must
// be given where the model needs it.
TEST_F(AccountingTest, UserDetailsOkNeedsTheAccountKey) {
  CCstHandler_EnterUserDetailsOk handler(data_->GetCstHandler(), data_.get());
  const int open = data_->GetCstHandler()->GetFeatureAction("OK");
  struct Case {
    const char* specify;
    const char* owner;
    const char* billing;
    int expected;
  };
  // The sample's "SelectAccountingID" is "AccountID" or "None": the job
  // owner is never required with it.
  for (const Case& c : {Case{"JobOwner", "", "", open}, Case{"BillingID", "", "", kCstDimout},
                        Case{"BillingID", "", "B7", open}, Case{"BillingID", "ann", "", kCstDimout}}) {
    SCOPED_TRACE(std::string(c.specify) + " owner=" + c.owner + " billing=" + c.billing);
    Set("AccountSpecify", c.specify);
    ASSERT_EQ(data_->SetOptionW("JobOwnerName_Popup", std::u16string(c.owner, c.owner + strlen(c.owner))), S_OK);
    ASSERT_EQ(data_->SetOptionW("BillingID_Popup", std::u16string(c.billing, c.billing + strlen(c.billing))), S_OK);
    EXPECT_EQ(handler.GetFeatureAction("OK"), c.expected);
  }
}

TEST(CacPassword, SecretsAreComparedWhole) {
  const std::u16string stored(300, u'x');
  EXPECT_TRUE(SecretsEqual(stored, stored));
  EXPECT_FALSE(SecretsEqual(stored.substr(0, 255), stored)) << "not cut at 255 characters";
  EXPECT_FALSE(SecretsEqual(stored + u"y", stored));
  EXPECT_FALSE(SecretsEqual(u"", u"x"));
  EXPECT_TRUE(SecretsEqual(u"", u""));
  EXPECT_FALSE(SecretsEqual(u"abcd", u"abce"));
  std::u16string secret = u"pw";
  WipeSecret(&secret);
  EXPECT_TRUE(secret.empty());
}

}  // namespace
}  // namespace Qvpf
