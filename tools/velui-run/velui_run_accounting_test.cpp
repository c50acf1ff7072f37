// The printer's accounting and CAC password dialogs, opened from the
// configuration tab of the printer properties, as a user meets them
// through velui-run; what they keep, read back by velctl in a new process.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sheet_fixture.h"

namespace {

// Configuration tab: Accounting 23690, CAC Password 23691. Accounting
// dialog: the system 23601, the owner mode 23602, the owner 23603 and its
// password 23604, the account ID 23605, the billing ID 23606 and its
// password 23607 (label 23617), Defaults 23608. CAC dialog: 23621.
class VeluiRunAccounting : public velui_run_test::SampleSheetFixture {
 protected:
  velwin::testing::ToolRun Device(const std::string& script) { return Sheet(script, "device"); }
  std::string Features() { return Tool("features Corvus").out; }
  // Whether the dump line's style holds ES_READONLY.
  static bool ReadOnly(const std::string& line) {
    const size_t at = line.find("style=");
    return at != std::string::npos && (std::stoul(line.substr(at + 6, 8), nullptr, 16) & 0x0800u) != 0;
  }
};

// Without the credential tool's server "UseTool" is not offered and a
// stored one becomes no accounting; the dialog is laid out as its picture.
TEST_F(VeluiRunAccounting, TheToolIsOfferedOnlyWhereItIsInstalled) {
  ASSERT_EQ(Tool("set Corvus --save device AccountingSystem=UseTool").exit_code, 0);
  const auto run = Device("click 23690\nsnap D001_Accounting\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string system = SnapLine("D001_Accounting", 23601);
  EXPECT_TRUE(Has(system, "\"Off\"")) << system;
  EXPECT_FALSE(Has(system, "Accounting Tool")) << system;
  EXPECT_TRUE(ReadOnly(SnapLine("D001_Accounting", 23603))) << "the login name is shown, not typed";
  ExpectPicture("D001_Accounting");
}

// A typed owner and its password, a billing ID that frees its password
// box, a billing password below the minimum refused with the minimum named;
// after OK the dialog opens again with the entries kept, passwords masked.
TEST_F(VeluiRunAccounting, TheEntriesAreCheckedAndKept) {
  ASSERT_EQ(Tool("set Corvus --save device MinDigitPasscode=4 AccountMode=User").exit_code, 0);
  const auto run = Device(
      "click 23690\nselect 23602 Enter Job Owner Name\ntype 23603 bob\ntype 23604 pw12\nkey tab\n"
      "snap owner\nselect 23602 Use Login Name\nselect 23602 Enter Job Owner Name\nsnap cleared\n"
      "type 23604 pw34\ntype 23605 A-1\ntype 23606 B7\nsnap billing\nclick 23606\nkey a ctrl\nkey delete\n"
      "snap nobilling\ntype 23606 B7\n"
      "type 23607 abc\nkey tab\nanswer ok\nok\nsnap short\ntype 23607 d\nkey tab\nok\n"
      "click 23690\nsnap reopened\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out << journal;
  EXPECT_TRUE(Has(journal, "message box \"Passcode Too Short\"")) << journal;
  EXPECT_TRUE(Has(journal, "at least 4 characters")) << journal;
  for (const char* secret : {"pw12", "pw34", "abcd"}) {
    EXPECT_FALSE(Has(journal, secret)) << secret;
    EXPECT_FALSE(Has(run.out, secret)) << secret;
  }
  EXPECT_FALSE(ReadOnly(SnapLine("owner", 23603))) << SnapLine("owner", 23603);
  EXPECT_TRUE(Has(SnapLine("cleared", 23604), "Edit id=23604 \"\"")) << "a new owner mode clears the password";
  EXPECT_TRUE(Has(SnapLine("billing", 23607), " enabled")) << SnapLine("billing", 23607);
  EXPECT_TRUE(Has(SnapLine("billing", 23617), " enabled")) << SnapLine("billing", 23617);
  EXPECT_TRUE(Has(SnapLine("nobilling", 23607), " disabled")) << SnapLine("nobilling", 23607);
  EXPECT_TRUE(Has(SnapLine("nobilling", 23617), " disabled")) << SnapLine("nobilling", 23617);
  EXPECT_TRUE(Has(Read("short.txt"), "id=23601")) << "the dialog stays open";
  const struct {
    int id;
    const char* shown;
  } kept[] = {{23602, "\"Enter Job Owner Name\""}, {23603, "\"bob\""}, {23604, "\"****\""},
              {23605, "\"A-1\""},                  {23606, "\"B7\""},  {23607, "\"****\""}};
  for (const auto& k : kept) EXPECT_TRUE(Has(SnapLine("reopened", k.id), k.shown)) << SnapLine("reopened", k.id);

  // The printer keeps them: velctl in a new process reads each, the
  // passwords only as kept encrypted.
  const std::string features = Features();
  for (const char* setting :
       {"SpecifyJobOwnerName_User = EnterName", "JobOwnerName_User = bob",
        "JobOwnerNamePassword_User = (set, kept encrypted)", "AccountID_User = A-1", "BillingID_User = B7",
        "BillingIDPassword_User = (set, kept encrypted)"}) {
    EXPECT_TRUE(Has(features, "\n" + std::string(setting) + "\n")) << setting;
  }
  for (const char* secret : {"pw34", "abcd"}) EXPECT_FALSE(Has(features, secret)) << secret;
}

// Without a billing ID the minimum length of passcodes does not keep the
// dialog open for the empty billing password, at its opening or after a
// billing ID was typed and deleted again.
TEST_F(VeluiRunAccounting, NoBillingIdNeedsNoBillingPassword) {
  ASSERT_EQ(Tool("set Corvus --save device MinDigitPasscode=4 AccountMode=User").exit_code, 0);
  const auto run = Device("click 23690\nanswer ok\nok\nclick 23690\ntype 23606 B7\nclick 23606\n"
                          "key a ctrl\nkey delete\nanswer ok\nok\nsnap closed\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_FALSE(Has(Read("journal.txt"), "Passcode Too Short")) << Read("journal.txt");
  EXPECT_FALSE(Has(Read("closed.txt"), "id=23601")) << "the dialog closed: " << Read("closed.txt");
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
}

// Defaults puts the user key set back: the owner mode and the typed
// entries, in the dialog at once and, after OK, in what the printer keeps;
// a user without the right to change the printer gets the same.
TEST_F(VeluiRunAccounting, DefaultsPutTheUserKeySetBack) {
  for (const char* right : {"", " --no-permission"}) {
    SCOPED_TRACE(*right ? "without the right" : "with the right");
    ASSERT_EQ(Tool("set Corvus --save device AccountMode=User SpecifyJobOwnerName_User=EnterName "
                   "JobOwnerName_User=bob AccountID_User=A-1")
                  .exit_code,
              0);
    const auto path = root() / "defaults.txt";
    std::ofstream(path) << "click 23690\nclick 23608\nsnap defaults\nok\nok\n";
    const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run device Corvus " + path.string() +
                                              " --out " + (root() / "out").string() + right);
    ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
    EXPECT_TRUE(Has(SnapLine("defaults", 23602), "\"Use Login Name\"")) << SnapLine("defaults", 23602);
    EXPECT_TRUE(Has(SnapLine("defaults", 23605), "Edit id=23605 \"\"")) << SnapLine("defaults", 23605);
    // The owner box is bound to the login name again: shown, not typed.
    EXPECT_TRUE(ReadOnly(SnapLine("defaults", 23603))) << SnapLine("defaults", 23603);
    EXPECT_FALSE(Has(SnapLine("defaults", 23603), "\"bob\"")) << SnapLine("defaults", 23603);
    const std::string features = Features();
    EXPECT_TRUE(Has(features, "\nJobOwnerName_User = \n")) << Setting(features, "JobOwnerName_User");
    EXPECT_TRUE(Has(features, "\nAccountID_User = \n")) << Setting(features, "AccountID_User");
  }
}

// OK with the owner box offered and empty names the missing owner and
// keeps the dialog with the focus on the box.
TEST_F(VeluiRunAccounting, AnEmptyOwnerIsRefused) {
  ASSERT_EQ(Tool("set Corvus --save device AccountMode=User SpecifyJobOwnerName_User=EnterName").exit_code, 0);
  const auto run = Device("click 23690\nanswer ok\nok\nsnap empty\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Job Owner Missing\"")) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("empty", 23603), " focused")) << SnapLine("empty", 23603);
}

// The CAC password: a wrong one keeps the dialog with the focus on it, the
// right one closes it; Cancel switches the CAC mode and closes as OK.
TEST_F(VeluiRunAccounting, TheCacPasswordMustMatch) {
  ASSERT_EQ(Tool("set Corvus --save device CACPassword=s3cret CACMode=True").exit_code, 0);
  const auto run = Device("click 23691\nsnap D094_CACPassword\ntype 23621 wrong\nanswer ok\nok\nsnap wrong\n"
                          "click 23621\nkey a ctrl\nkey delete\ntype 23621 s3cret\nok\nclick 23691\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Password Does Not Match\"")) << journal;
  EXPECT_FALSE(Has(journal, "s3cret")) << journal;
  EXPECT_FALSE(Has(journal, "wrong\"")) << journal;
  EXPECT_TRUE(Has(SnapLine("wrong", 23621), " focused")) << SnapLine("wrong", 23621);
  ExpectPicture("D094_CACPassword");
  EXPECT_TRUE(Has(Features(), "\nCACMode = False\n")) << Features();
}

// Out of the CAC mode the model's rules dim the password box: OK closes the
// dialog at once, the mode kept.
TEST_F(VeluiRunAccounting, ADimmedCacPasswordClosesAtOnce) {
  ASSERT_EQ(Tool("set Corvus --save device CACPassword=s3cret CACMode=False").exit_code, 0);
  const auto run = Device("click 23691\nsnap dimmed\nok\nsnap closed\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("dimmed", 23621), " disabled")) << SnapLine("dimmed", 23621);
  EXPECT_FALSE(Has(Read("journal.txt"), "message box")) << Read("journal.txt");
  EXPECT_FALSE(Has(Read("closed.txt"), "id=23621")) << Read("closed.txt");
  EXPECT_TRUE(Has(Features(), "\nCACMode = False\n")) << Setting(Features(), "CACMode");
}

}  // namespace
