// The dialogs of held and stored jobs that the basic tab's job type asks
// for, and the tray selection and edge-erase sheet of its buttons, as a
// user meets them through velui-run; what they keep, read back by velctl
// in a new process and in the job header.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"

namespace {

// The held-job dialogs: the user ID 64981 (label 64982), the passcode
// 64983 (label 64984), the document name 64985. The basic tab's job type
// 1140 and copies 1171, its buttons Trays 64989 and Edge Erase 64990; the
// tray dialog's paper source 64987.
class VeluiRunHeldJobs : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
  std::string Journal() { return Read("journal.txt"); }
};

struct HeldJob {
  const char* shown;    // the job type as the combo lists it
  const char* option;   // its keyword
  const char* picture;  // the dialog's snapshot
  bool passcode;        // whether the dialog asks for a passcode
  const char* hold;     // what the job header says of it
};

class VeluiRunHeldJobDialog : public VeluiRunHeldJobs, public ::testing::WithParamInterface<HeldJob> {};

// OK on the sheet with the job type's user ID missing names the entry and
// opens the job type's dialog on it; a user ID its rules refuse is emptied
// again; what is typed then is kept after OK, the passcode only encrypted,
// and reaches the job header.
TEST_P(VeluiRunHeldJobDialog, TheJobTypeAsksForItsEntries) {
  const HeldJob& job = GetParam();
  ASSERT_EQ(Tool("set Corvus --save preferences Copies=2").exit_code, 0);
  const std::string passcode = job.passcode ? "type 64983 4711\n" : "";
  const auto run = Sheet(std::string("select 1140 ") + job.shown + "\nanswer ok\nok\nsnap " + job.picture +
                         "\nanswer ok\ntype 64981 a/b*<c>|\nkey tab\nsnap refused\n"
                         "type 64981 alice\n" + passcode + "type 64985 report\nkey tab\nsnap typed\nok\nsnap basic\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Journal();
  EXPECT_TRUE(Has(journal, "enter a user ID")) << journal;
  EXPECT_TRUE(Has(journal, "message box \"Check the Text\"")) << journal;
  EXPECT_TRUE(Has(SnapLine(job.picture, 64981), " focused")) << SnapLine(job.picture, 64981);
  EXPECT_TRUE(Has(SnapLine("refused", 64981), "Edit id=64981 \"\"")) << SnapLine("refused", 64981);
  EXPECT_TRUE(Has(SnapLine("basic", 1140), std::string("\"") + job.shown + "\"")) << SnapLine("basic", 1140);
  ExpectPicture(job.picture);

  // The document name and the passcode are the sheet's only (each job is
  // asked for them again); the passcode box shows its mask.
  const std::string typed = Read("typed.txt");
  EXPECT_TRUE(Has(DumpLine(typed, 64985), "\"report\"")) << DumpLine(typed, 64985);
  if (job.passcode) {
    EXPECT_TRUE(Has(DumpLine(typed, 64983), "\"****\"")) << DumpLine(typed, 64983);
  }
  const std::string features = Features();
  EXPECT_TRUE(Has(features, std::string("\nJobType = ") + job.option + "\n")) << Setting(features, "JobType");
  EXPECT_TRUE(Has(features, "\nSecurePrintUserID = alice\n")) << Setting(features, "SecurePrintUserID");
  for (const std::string& shown : {run.out, journal, typed, features}) EXPECT_FALSE(Has(shown, "4711")) << "a passcode shown in the clear";

  const auto header = Tool("jobheader Corvus --pdl PCL");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
  EXPECT_TRUE(checked.ok) << checked.error << "\n" << header.out;
  EXPECT_TRUE(Has(header.out, job.hold)) << header.out;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, VeluiRunHeldJobDialog,
                         ::testing::Values(HeldJob{"Sample Print", "SamplePrint", "D003_SamplePrint", false,
                                                   "\n@PJL SET HOLD=PROOF\n"},
                                           HeldJob{"Private Mailbox", "PrivateMailBox", "D092_PrivateMailBox", true,
                                                   "\n@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=PRIVATE\n"},
                                           HeldJob{"Public Mailbox", "PublicMailBox", "D093_PublicMailBox", false,
                                                   "\n@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=PUBLIC\n"}),
                         [](const auto& info) { return std::string(info.param.option); });

// The private mailbox's passcode below the model's minimum keeps the dialog
// open; emptying the user ID empties and disables the passcode and its
// label; Cancel gives back what the dialog found, so the next check opens it
// again with the user ID as it was.
TEST_F(VeluiRunHeldJobs, ThePrivateMailboxChecksItsPasscodeAndCancelRestores) {
  ASSERT_EQ(Tool("set Corvus --save device MinDigitPasscode=6").exit_code, 0);
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=PrivateMailBox SecurePrintUserID=bob").exit_code, 0);
  const auto run = Sheet(
      "answer ok\n# the private mailbox is in front, on its passcode\nsnap start\ntype 64983 12345\nanswer ok\nok\n"
      "snap short\ntype 64983 6\nclick 64981\nkey a ctrl\nkey delete\nsnap emptied\ncancel\n"
      "answer ok\nok\nsnap again\ntype 64983 123456\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Journal();
  EXPECT_TRUE(Has(journal, "message box \"Passcode Too Short\"")) << journal;
  EXPECT_TRUE(Has(journal, "at least 6 characters")) << journal;
  EXPECT_TRUE(Has(SnapLine("start", 64983), " focused")) << SnapLine("start", 64983);
  EXPECT_TRUE(Has(SnapLine("short", 64983), "\"*****\"")) << "the dialog stays: " << Read("short.txt");
  for (int id : {64983, 64984}) EXPECT_TRUE(Has(SnapLine("emptied", id), " disabled")) << SnapLine("emptied", id);
  EXPECT_TRUE(Has(SnapLine("emptied", 64983), "Edit id=64983 \"\"")) << SnapLine("emptied", 64983);
  EXPECT_TRUE(Has(SnapLine("again", 64981), "\"bob\"")) << SnapLine("again", 64981);
  EXPECT_TRUE(Has(SnapLine("again", 64983), " enabled")) << SnapLine("again", 64983);
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nSecurePrintUserID = bob\n")) << Setting(features, "SecurePrintUserID");
  for (const std::string& shown : {run.out, journal, features}) EXPECT_FALSE(Has(shown, "123456")) << "a passcode shown in the clear";
}

// The basic tab's Trays button opens the advanced tray selection, whose
// paper source is the tab's: OK keeps a tray, Cancel gives the old one
// back; Edge Erase opens its sheet with the edge-erase page.
TEST_F(VeluiRunHeldJobs, TheTrayAndEdgeEraseButtonsOpenTheirDialogs) {
  const auto run = Sheet(
      "click 64989\nsnap D066_AdvancedTraySelection\nselect 64987 Tray 2\nok\nsnap tray2\n"
      "click 64989\nselect 64987 Tray 3\ncancel\nsnap cancelled\n"
      "click 64990\nsnap D095_EdgeErase\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  ExpectPicture("D066_AdvancedTraySelection");
  ExpectPicture("D095_EdgeErase");
  EXPECT_TRUE(Has(SnapLine("tray2", 1104), "\"Tray 2")) << SnapLine("tray2", 1104);
  EXPECT_TRUE(Has(SnapLine("cancelled", 1104), "\"Tray 2")) << SnapLine("cancelled", 1104);
  EXPECT_TRUE(Has(Features(), "\nInputBin = Tray2\n")) << Setting(Features(), "InputBin");
}

// While the advanced tray selection is open the model's rules read its
// open flag: its paper source shows the automatic choice dimmed, and
// picking it there keeps the tray; once the dialog is closed the basic tab
// takes the automatic choice again.
TEST_F(VeluiRunHeldJobs, TheTrayDialogTakesNoAutomaticChoice) {
  const auto run = Sheet("click 64989\nsnap D066_AdvancedTraySelection\nselect 64987 Tray 3\n"
                         "select 64987 Auto Select Plain Auto\nsnap picked\nok\nsnap closed\n"
                         "select 1104 Auto Select\nsnap basic\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  // The picture shows the dimmed choice.
  ExpectPicture("D066_AdvancedTraySelection");
  EXPECT_TRUE(Has(SnapLine("picked", 64987), "\"Tray 3\"")) << SnapLine("picked", 64987);
  EXPECT_TRUE(Has(SnapLine("closed", 1104), "\"Tray 3\"")) << SnapLine("closed", 1104);
  EXPECT_TRUE(Has(SnapLine("basic", 1104), "\"Auto Select\"")) << SnapLine("basic", 1104);
  EXPECT_TRUE(Has(Features(), "\nInputBin = Auto\n")) << Setting(Features(), "InputBin");
}

// A document name the description refuses ("/" is no character of it) is
// refused in each dialog that asks for one, by the message of the device:
// on a multifunction device ("MF") in double-byte characters, or in
// characters where it takes UTF-8 job text; elsewhere in single-byte
// characters.
TEST_F(VeluiRunHeldJobs, ARefusedDocumentNameIsNamedAsTheDeviceCounts) {
  const struct {
    const char* opening;  // the script that brings the dialog in front
    int box;              // its document-name box
  } dialogs[] = {{"select 1140 Sample Print\nanswer ok\nok\n", 64985},
                 {"select 1140 Private Mailbox\nanswer ok\nok\n", 64985},
                 {"select 1140 Public Mailbox\nanswer ok\nok\n", 64985},
                 {"select 1140 Save to Mailbox\nanswer ok\nok\n", 23641}};
  const struct {
    const char* description;  // added to the sample's description
    const char* text;         // the message's text after the name
  } devices[] = {{"", "takes 0 to 80 single-byte characters that"},
                 {"*Feature: pfsst_DeviceType\n{\n    *DefaultOption: MF\n    *Option: MF\n}\n",
                  "(40 double-byte characters) that"},
                 {"*Feature: pfsst_PJLUTF8\n{\n    *DefaultOption: On\n}\n"
                  "*Feature: pfsst_DeviceType\n{\n    *DefaultOption: MF\n    *Option: MF\n}\n",
                  "takes 0 to 80 characters that"}};
  for (const auto& device : devices) {
    SCOPED_TRACE(device.description);
    InstallEditedSample("corvus.dxd",
                        [&](std::string& description) { description += std::string("\n") + device.description; });
    // A sample print is of two copies at least.
    ASSERT_EQ(Tool("set Corvus --save preferences Copies=2").exit_code, 0);
    for (const auto& dialog : dialogs) {
      SCOPED_TRACE(dialog.opening);
      const std::string box = std::to_string(dialog.box);
      const auto run = Sheet(std::string(dialog.opening) + "answer ok\ntype " + box + " a/b\nkey tab\nsnap refused\n"
                             "cancel\ncancel\n");
      ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
      EXPECT_TRUE(Has(Journal(), device.text)) << Journal();
      EXPECT_TRUE(Has(SnapLine("refused", dialog.box), "Edit id=" + box + " \"\"")) << SnapLine("refused", dialog.box);
    }
  }
}

// A passcode of anything but digits is refused at OK: the dialog stays on
// it with the text taken back.
TEST_F(VeluiRunHeldJobs, APasscodeOfLettersIsRefused) {
  // The sheet's check opens the dialog on the missing passcode.
  ASSERT_EQ(Tool("set Corvus --save device MinDigitPasscode=4").exit_code, 0);
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=PrivateMailBox SecurePrintUserID=bob").exit_code, 0);
  const auto run = Sheet("answer ok\ntype 64983 12ab\nanswer ok\nok\nsnap refused\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Passcode Too Short\"")) << Journal();
  EXPECT_TRUE(Has(SnapLine("refused", 64983), "Edit id=64983 \"\"")) << "the dialog stays: " << Read("refused.txt");
  EXPECT_TRUE(Has(SnapLine("refused", 64983), " focused")) << SnapLine("refused", 64983);
}

}  // namespace
