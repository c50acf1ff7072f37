#include "account_items.h"

#include <cstring>

#include "description/crypt/string_crypt.h"
#include "jobheader/testing/item_fixture.h"
#include "jobheader/testing/test_keys.h"

namespace Qvpf {
namespace {

class AccountItems : public testing::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    keys.Fill(job);
    mgr.options["AccountingSystem"] = "Standard";
    mgr.attributes[{"PJLInfo/JOAU", "*MaxLength:"}] = {"32"};
  }
  void SetAccount(LONG flags, std::initializer_list<std::pair<AccountBlockPart, std::u16string>> parts) {
    std::vector<BYTE> block(kAccountBlockSize);
    std::memcpy(block.data(), &flags, 4);
    for (const auto& [part, text] : parts) {
      ASSERT_LT(text.size(), part.units);
      std::memcpy(block.data() + part.offset, text.data(), text.size() * 2);
    }
    ASSERT_TRUE(job.SetBytes(kAccountBlock, block.data(), kAccountBlockSize));
  }
  void SetOverride(DWORD field, const std::string& text, WORD gate) {
    ASSERT_TRUE(job.SetStringA(field, text));
    ASSERT_TRUE(job.SetBytes(kPasswordFlags, &gate, 2));
  }
  static std::u16string Protected(const std::string& plain) {
    std::string text;
    EncryptStringToBase64(text, plain);
    return std::u16string(text.begin(), text.end());
  }
  // The PIN of an attribute line "@PJL SET JOBATTR="@code=<record>"".
  std::string PinOf(const std::string& line, const std::string& code) {
    const std::string prefix = "@PJL SET JOBATTR=\"@" + code + "=";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    const std::string record = line.substr(prefix.size(), line.size() - prefix.size() - 2);
    std::string error;
    const auto opened = keys.Open(record, &error);
    EXPECT_TRUE(opened) << error;
    if (!opened) return {};
    EXPECT_EQ(opened->value, keys.HashKey());
    return opened->pin;
  }
  void TqaOn() {
    mgr.globals["*CapSupport_TQA:"] = "True";
    mgr.globals["*CapSupport_TQA_CHARGE:"] = "True";
  }

  testing::TestKeys keys;
};

TEST_F(AccountItems, AccountingOffWritesNoAccountLines) {
  TqaOn();
  mgr.options["AccountIDSelection"] = "UseAll";
  mgr.options["SwitchTintpath"] = "Tintpath3";
  SetAccount(kAccountFlagEnterName, {{kAccountJobOwnerName, u"owner"}, {kAccountBillingId, u"b1"}});
  ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
  ASSERT_TRUE(job.SetStringA(kSecurePrintUserId, "u1"));
  for (const char* system : {static_cast<const char*>("None"), static_cast<const char*>(nullptr)}) {
    if (system) {
      mgr.options["AccountingSystem"] = system;
    } else {
      mgr.options.erase("AccountingSystem");
    }
    EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "");
    EXPECT_EQ(Run<CPjlItem_JobOwnerPassword>(3, 1), "");
    EXPECT_EQ(Run<CPjlItem_DepartmentId>(3, 1), "");
    EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), "");
    EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(3, 1), "@PJL SET USERNAME=\"u1\"\n");
  }
}

TEST_F(AccountItems, PlainOwnerNameAsTheUserChoseIt) {
  ASSERT_TRUE(job.SetStringA(kUserName, "jsmith"));
  ASSERT_TRUE(job.SetStringA(kHostName, "PC01"));
  mgr.options["AccountMode"] = "User";
  mgr.options["SpecifyJobOwnerName_User"] = "LoginName";
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "@jsmith\\PC01"));
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(1, 0), "@JOAU=@jsmith\\PC01\r\n");
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(2, 1), "");
  mgr.options["SpecifyJobOwnerName_User"] = "EnterName";
  mgr.options["JobOwnerName_User"] = "Accounts";
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "@Accounts"));
  // An empty or blank name names nobody: as the user-name line, no line.
  for (const char* nobody : {"", "   ", "\xE3\x80\x80"}) {
    mgr.options["JobOwnerName_User"] = nobody;
    EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << '"' << nobody << '"';
  }
  mgr.options.erase("JobOwnerName_User");
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << "unreadable";
  mgr.options["JobOwnerName_User"] = "Accounts";
  mgr.options["SpecifyJobOwnerName_User"] = "LoginName";
  for (const char* nobody : {"", "  "}) {
    ASSERT_TRUE(job.SetStringA(kUserName, nobody));
    EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << '"' << nobody << '"';
  }
  mgr.options["SpecifyJobOwnerName_User"] = "Other";
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "")) << "no name chosen: written empty";
  // The model's administrator mode is "Administrator".
  mgr.options["AccountMode"] = "Administrator";
  mgr.options["SpecifyJobOwnerName_Admin"] = "EnterName";
  mgr.options["JobOwnerName_Admin"] = "Admin\"\n@PJL SET X=1";
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << "a hostile name drops its line";
  mgr.options["JobOwnerName_Admin"] = "Boss";
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "@Boss"));
}

TEST_F(AccountItems, PlainPasswordIsSentOnlyAsARecord) {
  mgr.options["AccountMode"] = "User";
  mgr.options["JobOwnerNamePassword_User"] = "";
  EXPECT_EQ(Run<CPjlItem_JobOwnerPassword>(3, 1), "");
  mgr.options["JobOwnerNamePassword_User"] = "s3cret";
  const std::string joap = Run<CPjlItem_JobOwnerPassword>(3, 1);
  EXPECT_EQ(joap.find("s3cret"), std::string::npos);
  EXPECT_EQ(PinOf(joap, "JOAP"), "s3cret") << "without the capability: JOAP";
  mgr.globals["*CapSupport_ENCRIPTPIN:"] = "True";
  EXPECT_EQ(PinOf(Run<CPjlItem_JobOwnerPassword>(3, 1), "JOEP"), "s3cret");
  // Each run is a new record under the job's key; both open.
  EXPECT_NE(Run<CPjlItem_JobOwnerPassword>(3, 1), "");
}

TEST_F(AccountItems, TqaOwnerNameAndPasswordFromTheAccountBlock) {
  TqaOn();
  mgr.options["AccountIDSelection"] = "AccountID";
  SetAccount(kAccountFlagEnterName,
             {{kAccountJobOwnerName, u"owner"}, {kAccountJobOwnerPassword, Protected("pw-1")}, {kAccountAccountId, u"77"}});
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "owner"));
  EXPECT_EQ(PinOf(Run<CPjlItem_JobOwnerPassword>(3, 1), "JOEP"), "pw-1");
  EXPECT_EQ(Run<CPjlItem_DepartmentId>(3, 1), Attr("DAID", "77"));

  // The prompt's values win while the prompt flag is set.
  SetAccount(kAccountFlagPopup, {{kAccountPromptJobOwnerName, u"prompted"},
                                 {kAccountPromptJobOwnerPassword, Protected("pw-2")},
                                 {kAccountPromptAccountId, u"88"},
                                 {kAccountJobOwnerName, u"owner"}});
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "prompted"));
  EXPECT_EQ(PinOf(Run<CPjlItem_JobOwnerPassword>(3, 1), "JOEP"), "pw-2");
  EXPECT_EQ(Run<CPjlItem_DepartmentId>(3, 1), Attr("DAID", "88"));

  // Billing IDs only: empty password and department, "UnknownUser".
  mgr.options["AccountIDSelection"] = "BillingID";
  EXPECT_EQ(Run<CPjlItem_JobOwnerPassword>(3, 1), Attr("JOEP", ""));
  EXPECT_EQ(Run<CPjlItem_DepartmentId>(3, 1), Attr("DAID", ""));
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "UnknownUser"));
}

TEST_F(AccountItems, TqaOwnerNameChecks) {
  TqaOn();
  ASSERT_TRUE(job.SetStringA(kUserName, "jsmith"));
  SetAccount(0, {});
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "jsmith")) << "the login name";
  mgr.options["AccountIDSelection"] = "BillingID";
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "UnknownUser"));
  mgr.options["AccountIDSelection"] = "AccountID";
  ASSERT_TRUE(job.SetStringA(kUserName, "UnknownUser"));
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "");
  ASSERT_TRUE(job.SetStringA(kUserName, std::string(33, 'x')));
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << "a login name over the maximum";
  mgr.attributes.erase({"PJLInfo/JOAU", "*MaxLength:"});
  ASSERT_TRUE(job.SetStringA(kUserName, "jsmith"));
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << "no maximum, no line";
  mgr.attributes[{"PJLInfo/JOAU", "*MaxLength:"}] = {"32"};
  // An entered name that fails a check becomes "UnknownUser".
  mgr.attributes[{"PJLInfo/JOAU", "*MaxLength:"}] = {"10"};
  for (const std::u16string& bad : {std::u16string(20, u'n'), std::u16string(u"   "), std::u16string(u"a\"b"),
                                    std::u16string(u"x\r\n@PJL EOJ")}) {
    SetAccount(kAccountFlagEnterName, {{kAccountJobOwnerName, bad}});
    EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "UnknownUser"));
  }
}

TEST_F(AccountItems, Overrides) {
  TqaOn();
  mgr.options["AccountIDSelection"] = "UseAll";
  SetAccount(kAccountFlagEnterName, {{kAccountJobOwnerName, u"owner"}, {kAccountAccountId, u"77"}});
  SetOverride(kAttrJOAU, "tool-user", 0x1);
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "tool-user"));
  SetOverride(kAttrJOAU, "   ", 0x1);
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), "") << "a blank override names nobody";
  SetOverride(kAttrJOAU, std::string(65, 'u'), 0x1);
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "owner")) << "65 characters: not used";
  SetOverride(kAttrDAID, "99", 0x10);
  EXPECT_EQ(Run<CPjlItem_DepartmentId>(3, 1), Attr("DAID", "99"));
  // A password override that is not a record's Base64 is never sent.
  SetOverride(kAttrJOEP, "plain-password", 0x2);
  const std::string joep = Run<CPjlItem_JobOwnerPassword>(3, 1);
  EXPECT_EQ(joep.find("plain-password"), std::string::npos);
  EXPECT_EQ(joep, Attr("JOEP", "")) << "the account block's (empty) password instead";
  SetOverride(kAttrJOEP, "QUJDRA==", 0x2);
  EXPECT_EQ(Run<CPjlItem_JobOwnerPassword>(3, 1), Attr("JOEP", "")) << "Base64, but no record";
  // A form registration (bit 31) ignores the overrides.
  SetAccount(static_cast<LONG>(kAccountFlagFromTool), {{kAccountJobOwnerName, u"former"}});
  SetOverride(kAttrJOAU, "tool-user", 0x1);
  EXPECT_EQ(Run<CPjlItem_JobOwnerUser>(3, 1), Attr("JOAU", "former"));
}

TEST_F(AccountItems, BillingIdAndPassword) {
  TqaOn();
  mgr.options["AccountIDSelection"] = "BillingID";
  SetAccount(0, {});
  EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), "") << "no billing ID: neither line";
  SetAccount(0, {{kAccountBillingId, u"B-7"}});
  EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), Attr("ACID", "B-7") + Attr("ACEP", ""));
  SetAccount(kAccountFlagPopup, {{kAccountPromptBillingId, u"B-8"}, {kAccountBillingId, u"B-7"}});
  EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), Attr("ACID", "B-8") + Attr("ACEP", ""));

  // The block's 17 units hold no protected text: a stored billing password
  // never decrypts, and goes out empty for the device to ask for.
  SetAccount(0, {{kAccountBillingId, u"B-7"}, {kAccountBillingPassword, u"QUJDREVGR0hJSktM"}});
  bool failed = true;
  EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1, nullptr, &failed), Attr("ACID", "B-7") + Attr("ACEP", ""));
  EXPECT_FALSE(failed);
  SetAccount(0, {{kAccountBillingId, u"B-7"}});
  mgr.options["AccountIDSelection"] = "UseAll";
  for (const char* blocked : {"Fax", "Form"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, blocked));
    EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), "") << blocked;
  }
  ASSERT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
  mgr.options["AccountingSystem"] = "UseTool";
  EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), "") << "the outside tool selects no billing ID";
  mgr.options["AccountingSystem"] = "Standard";
  mgr.globals.erase("*CapSupport_TQA_CHARGE:");
  EXPECT_EQ(Run<CPjlItem_ChargeAccount>(3, 1), "");
}

TEST_F(AccountItems, EncryptionFailureFailsTheHeader) {
  mgr.options["AccountMode"] = "User";
  mgr.options["JobOwnerNamePassword_User"] = "s3cret";
  JobInfoRecord bare;  // no key material
  CPjlItem_JobOwnerPassword item(&mgr, &bare);
  mgr.options["AccountingSystem"] = "Standard";
  EXPECT_EQ(item.Run(3, 1), "") << "no empty key line";
  EXPECT_TRUE(item.Failed());
  CPjlItem_JobOwnerPassword styleTwo(&mgr, &bare);
  EXPECT_EQ(styleTwo.Run(2, 1), "");
  EXPECT_FALSE(styleTwo.Failed()) << "style 2 sends no password, so none needs a key";

}

TEST_F(AccountItems, UndecryptablePasswordGoesOutEmpty) {
  TqaOn();
  mgr.options["AccountIDSelection"] = "AccountID";
  std::u16string tampered = Protected("pw-1");
  tampered[20] = tampered[20] == u'A' ? u'B' : u'A';
  for (const std::u16string& stored : {std::u16string(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAA"), std::u16string(u"not Base64"),
                                       tampered}) {
    SetAccount(0, {{kAccountJobOwnerPassword, stored}});
    bool failed = true;
    const std::string out = Run<CPjlItem_JobOwnerPassword>(3, 1, nullptr, &failed);
    EXPECT_EQ(out, Attr("JOEP", "")) << "the device decides";
    EXPECT_FALSE(failed);
    EXPECT_EQ(out.find(std::string(stored.begin(), stored.end())), std::string::npos);
  }
}

TEST_F(AccountItems, SecurePrintUserPerStyleAndJobType) {
  ASSERT_TRUE(job.SetStringA(kSecurePrintUserId, "u1"));
  EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(3, 1), "") << "normal job";
  for (const char* type : {"SecurePrint", "SamplePrint", "PrivateMailBox", "PublicMailBox"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(1, 1), "@ACID=u1\n") << type;
    EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(3, 0), "@PJL SET USERNAME=\"u1\"\r\n") << type;
    EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(2, 1), "@PJL SET USERNAME=\"u1\"\n") << type;
  }
  for (const char* type : {"DelayedPrint", "SaveToMailBox", "Fax"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(3, 1), "") << type;
  }
  ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
  ASSERT_TRUE(job.SetStringA(kSecurePrintUserId, "u1\"\n@PJL SET HOLD=OFF"));
  EXPECT_EQ(Run<CPjlItem_SecurePrintUser>(3, 1), "");
}

}  // namespace
}  // namespace Qvpf
