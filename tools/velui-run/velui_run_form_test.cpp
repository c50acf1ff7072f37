// The watermark and form tab and the form dialogs as a user meets them
// through velui-run: the tab's watermark list and buttons, a form file
// registered in the printer (the spooled form job checked by the PJL
// checker) and its name kept as the overlay form's on OK only, browsing
// for the overlay form, the background form dialog the job type Form asks
// for, and the fax sender name's limit in UTF-8 bytes; what is kept is read
// back by velctl in a new process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "description/support/support.h"
#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"
#include "velwin/com.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace {

// Watermark and form tab (tab 4): the list 24801, New 24802, Edit 24803,
// Delete 24804, the preview 24805, the overlay name 24806, Browse 24807,
// Register Form 24808, the overlay dialog's button 24809, the
// security-marking button 24810, Defaults 24812. Background form dialog:
// the form name 24830, the folder 24832, Browse 24834.
const std::string kUel = "\x1b%-12345X";

class VeluiRunForm : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    SampleSheetFixture::SetUp();
    std::filesystem::create_directories(velwin::HostPath(std::u16string_view(u"C:\\Forms")));
  }
  // A form file as the printer takes it: a job whose body follows its
  // language line.
  static void MakeForm(const std::string& name) {
    std::ofstream(velwin::HostPath(velwin::ToUtf16("C:\\Forms\\" + name)), std::ios::binary)
        << kUel << "@PJL JOB\r\n@PJL ENTER LANGUAGE=RQTM\r\nFORM BODY\x1b" << "E" << kUel << "@PJL EOJ\r\n" << kUel;
  }
  std::string Features() { return Tool("features Corvus").out; }
  std::string Journal() const { return Read("journal.txt"); }
  // The bytes of the printer's spooled jobs, oldest first.
  std::vector<std::string> Jobs() {
    std::vector<std::string> out;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Corvus"), &printer, nullptr)) return out;
    DWORD needed = 0, count = 0;
    EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> jobs(needed + 1);
    if (needed && EnumJobsW(printer, 0, 100, 1, jobs.data(), needed, &needed, &count))
      for (DWORD i = 0; i < count; ++i) {
        const auto* job = reinterpret_cast<const JOB_INFO_1W*>(jobs.data()) + i;
        const auto data = velwin::spooler::ReadJobData(u"Corvus", job->JobId);
        out.push_back(data ? std::string(data->begin(), data->end()) : std::string());
      }
    ClosePrinter(printer);
    return out;
  }
};

// The tab on the sample: the watermarks after no watermark, the selected
// one's preview, the form buttons; the security-marking button hidden
// (the printer takes no part in that exchange).
TEST_F(VeluiRunForm, TheTabShowsTheWatermarksAndTheFormButtons) {
  const auto run = Sheet("tab 4\nselect 24801 Draft\nsnap T014_draft\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string list = SnapLine("T014_draft", 24801);
  EXPECT_TRUE(Has(list, "[None|Confidential|Draft|Printed on]")) << list;
  EXPECT_TRUE(Has(list, " selection=2 ")) << list;
  EXPECT_TRUE(Has(SnapLine("T014_draft", 24804), " visible disabled ")) << "a model's watermark: " << SnapLine("T014_draft", 24804);
  EXPECT_TRUE(Has(SnapLine("T014_draft", 24808), "\"Register Form...\"")) << SnapLine("T014_draft", 24808);
  EXPECT_TRUE(Has(SnapLine("T014_draft", 24810), " hidden ")) << SnapLine("T014_draft", 24810);
  ExpectPicture("T014_draft");
  EXPECT_TRUE(Has(Features(), "\nwmName = Draft\n")) << Features();
}

// Register Form: the chosen file goes to the printer as a form job whose
// header the PJL checker accepts; OK to the completion message keeps the
// file's name up to its last dot as the overlay form's, Cancel keeps the
// old one; a name the overlay name cannot hold is sent but not kept.
TEST_F(VeluiRunForm, ARegisteredFormNamesTheOverlayOnOk) {
  MakeForm("letter.head.frm");
  MakeForm("memo.frm");
  const std::string longName(40, 'x');
  MakeForm(longName + ".frm");
  const auto run = Sheet(
      "tab 4\nfile C:\\Forms\\letter.head.frm\nanswer ok\nclick 24808\nsnap registered\n"
      "file C:\\Forms\\memo.frm\nanswer cancel\nclick 24808\n"
      "file C:\\Forms\\" + longName + ".frm\nanswer ok\nclick 24808\n"
      "file cancel\nclick 24808\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string journal = Journal();
  EXPECT_TRUE(Has(journal, "types Form Files (*.frm) (*.frm), OK labelled Register,")) << journal;
  EXPECT_TRUE(Has(journal, "message box \"Completed\": letter.head.frm completed.")) << journal;
  EXPECT_TRUE(Has(journal, "memo.frm completed.")) << journal;
  EXPECT_TRUE(Has(SnapLine("registered", 24806), "\"letter.head\"")) << SnapLine("registered", 24806);
  // Read back in a new process: the first name, neither the cancelled nor
  // the one too long for the overlay name.
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nFormOverlayName = letter.head\n")) << features;

  const std::vector<std::string> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 3u) << "the cancelled file dialog sent nothing";
  for (const std::string& job : jobs) {
    const size_t body = job.find("FORM BODY");
    ASSERT_NE(body, std::string::npos) << job;
    // The sample's language is RQTM (3).
    const auto header = Qvpf::testing::CheckPjlHeader(job.substr(0, body), 3, 3);
    EXPECT_TRUE(header.ok) << header.error << "\n" << job.substr(0, body);
  }
  EXPECT_TRUE(Has(jobs[0], "@PJL COMMENT DNAME=letter.head\n")) << jobs[0];
}

// Registering a form asks for the user details as a print job does: with
// the account pop-up on, the user-details dialog opens before the form job
// starts; what was typed reaches the form job's header (the password only
// encrypted), and Cancel there sends no job.
class VeluiRunFormAccounting : public VeluiRunForm {
 protected:
  void SetUp() override {
    VeluiRunForm::SetUp();
    // A model whose header takes the job owner of the account block.
    InstallEditedSample("corvus.dxd", [](std::string& description) {
      const std::string off = "*CapSupport_TQA: False\n";
      const size_t at = description.find(off);
      ASSERT_NE(at, std::string::npos);
      description.replace(at, off.size(), "*CapSupport_TQA: True\n");
    });
    ASSERT_EQ(Tool("set Corvus --save device AccountingSystem=Standard AccountMode=User AccountPopup_User=On")
                  .exit_code,
              0);
    MakeForm("memo.frm");
    // The device's key, under which the header's passwords go out.
    std::ifstream keyFile(std::string(VEL_SAMPLES) + "/corvus/device_public_key.hex");
    std::string key;
    keyFile >> key;
    ASSERT_EQ(Admin("setting set crypt.device.public_key " + key), 0);
  }
};

// User-details dialog: the owner 2261 and its password 2262.
TEST_F(VeluiRunFormAccounting, TheUserDetailsDialogOpensBeforeTheFormJob) {
  const auto run = Sheet("tab 4\nfile C:\\Forms\\memo.frm\nanswer cancel\nclick 24808\nsnap details\n"
                         "type 2261 ann\ntype 2262 pw77\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Read("details.txt"), "Edit id=2261 ")) << "the dialog opened: " << Read("details.txt");
  EXPECT_TRUE(Has(Journal(), "memo.frm completed.")) << Journal();
  const std::vector<std::string> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const size_t body = jobs[0].find("FORM BODY");
  ASSERT_NE(body, std::string::npos) << jobs[0];
  const auto header = Qvpf::testing::CheckPjlHeader(jobs[0].substr(0, body), 3, 3);
  EXPECT_TRUE(header.ok) << header.error << "\n" << jobs[0].substr(0, body);
  EXPECT_TRUE(Has(jobs[0].substr(0, body), "@PJL SET JOBATTR=\"@JOAU=ann\"\n")) << jobs[0].substr(0, body);
  EXPECT_TRUE(Has(jobs[0].substr(0, body), "@PJL SET JOBATTR=\"@JOEP=")) << "sealed: " << jobs[0].substr(0, body);
  for (const std::string& text : {jobs[0], Journal(), run.out}) EXPECT_FALSE(Has(text, "pw77"));
}

TEST_F(VeluiRunFormAccounting, CancelInTheUserDetailsSendsNoForm) {
  const auto run = Sheet("tab 4\nfile C:\\Forms\\memo.frm\nclick 24808\ntype 2261 ann\nanswer ok\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "memo.frm completed.")) << Journal();
  EXPECT_TRUE(Jobs().empty());
}

// With the credential tool as the accounting system, registering a form
// asks the tool (our stand-in, answering from --credentials): its user is
// the form job's owner, its password goes out only encrypted; its cancel
// sends nothing; without the tool's server the form goes unasked.
class VeluiRunFormTool : public VeluiRunFormAccounting {
 protected:
  void SetUp() override {
    VeluiRunFormAccounting::SetUp();
    // The pop-up stays on from the fixture: a form the tool answered for
    // takes the tool's user all the same.
    ASSERT_EQ(Tool("set Corvus --save device AccountingSystem=UseTool").exit_code, 0);
  }
  velwin::testing::ToolRun Register(const std::string& credentials) {
    std::ofstream(root() / "credentials", std::ios::binary) << credentials;
    std::ofstream(root() / "register.txt") << "tab 4\nfile C:\\Forms\\memo.frm\nanswer cancel\nclick 24808\nok\n";
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run document Corvus " +
                                    (root() / "register.txt").string() + " --out " + (root() / "out").string() +
                                    " --credentials " + (root() / "credentials").string());
  }
  // The header of the one form job sent.
  std::string FormHeader() {
    const std::vector<std::string> jobs = Jobs();
    if (jobs.size() != 1) return "(" + std::to_string(jobs.size()) + " jobs)";
    return jobs[0].substr(0, jobs[0].find("FORM BODY"));
  }
};

TEST_F(VeluiRunFormTool, TheToolsUserOwnsTheForm) {
  ASSERT_EQ(velwin::com::RegisterInprocServer(Qvps::CLSID_CredentialTool, u"velcredtool.dll"), S_OK);
  const auto run = Register("ann\nsecret1\nacct9\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string header = FormHeader();
  EXPECT_TRUE(Has(header, "@PJL SET JOBATTR=\"@JOAU=ann\"\n")) << header;
  EXPECT_TRUE(Has(header, "@PJL SET JOBATTR=\"@JOEP=")) << header;
  EXPECT_TRUE(Qvpf::testing::CheckPjlHeader(header, 3, 3).ok) << header;
  for (const std::string& text : {Jobs()[0], Journal(), run.out}) EXPECT_FALSE(Has(text, "secret1"));
}

TEST_F(VeluiRunFormTool, TheToolsCancelSendsNoForm) {
  ASSERT_EQ(velwin::com::RegisterInprocServer(Qvps::CLSID_CredentialTool, u"velcredtool.dll"), S_OK);
  const auto run = Register("cancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Jobs().empty());
  EXPECT_FALSE(Has(Journal(), "memo.frm completed.")) << Journal();
}

TEST_F(VeluiRunFormTool, WithoutTheToolsServerTheFormGoesUnasked) {
  const auto run = Register("ann\nsecret1\nacct9\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string header = FormHeader();
  EXPECT_TRUE(Has(header, "@PJL JOB")) << header;
  EXPECT_FALSE(Has(header, "@JOAU=ann")) << header;
}

// Browse beside the overlay name: the folder and the name before the last
// dot are kept; Cancel changes nothing.
TEST_F(VeluiRunForm, BrowseFillsTheOverlayName) {
  MakeForm("two.dots.frm");
  const auto run = Sheet("tab 4\nfile cancel\nclick 24807\nsnap cancelled\nfile C:\\Forms\\two.dots.frm\nclick 24807\n"
                         "snap browsed\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("cancelled", 24806), "\"\"")) << SnapLine("cancelled", 24806);
  EXPECT_TRUE(Has(SnapLine("browsed", 24806), "\"two.dots\"")) << SnapLine("browsed", 24806);
  EXPECT_TRUE(Has(SnapLine("browsed", 24807), "\"Browse...\"")) << SnapLine("browsed", 24807);
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nFormOverlayName = two.dots\n")) << features;
  EXPECT_TRUE(Has(features, R"(FormFolder = C:\Forms\)" "\n")) << features;
}

// The job type Form without a form name: OK warns, the background form
// dialog opens on the name; Browse there takes a file that need not exist
// yet, and OK of the dialog and of the sheet keep both.
TEST_F(VeluiRunForm, JobTypeFormAsksForTheFormName) {
  const auto run = Sheet("select 1140 Save as Form\nanswer ok\nok\nsnap D047\nfile C:\\Forms\\letter.frm\nclick 24834\n"
                         "snap D047_browsed\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string dialog = Read("D047.txt");
  EXPECT_TRUE(Has(dialog, "\"Create Background Form\"")) << dialog;
  EXPECT_TRUE(Has(DumpLine(dialog, 24830), " focused ")) << dialog;
  EXPECT_TRUE(Has(SnapLine("D047_browsed", 24830), "\"letter\"")) << Read("D047_browsed.txt");
  EXPECT_TRUE(Has(SnapLine("D047_browsed", 24832), R"("C:\Forms\")")) << Read("D047_browsed.txt");
  ExpectPicture("D047_browsed");
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nJobType = Form\n")) << features;
  EXPECT_TRUE(Has(features, "\nFormName = letter\n")) << features;
}

// The overlay dialog opens from the tab with the overlay's settings; a
// name typed there reaches the tab, and Cancel of the dialog restores it.
TEST_F(VeluiRunForm, TheOverlayDialogKeepsItsSettingsOnOkOnly) {
  const auto run = Sheet("tab 4\nclick 24809\nsnap D053\nclick 24845\ntype 24840 Letterhead\nok\nsnap kept\n"
                         "click 24809\ntype 24840 Other\ncancel\nsnap restored\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Read("D053.txt"), "\"Form Overlay\"")) << Read("D053.txt");
  ExpectPicture("D053");
  EXPECT_TRUE(Has(SnapLine("kept", 24806), "\"Letterhead\"")) << SnapLine("kept", 24806);
  EXPECT_TRUE(Has(SnapLine("restored", 24806), "\"Letterhead\"")) << SnapLine("restored", 24806);
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nFormOverlay = On\n")) << features;
  EXPECT_TRUE(Has(features, "\nFormOverlayName = Letterhead\n")) << features;
}

// The tab's Defaults: the watermark back to none and the overlay name
// emptied.
TEST_F(VeluiRunForm, DefaultsResetTheTab) {
  const auto run = Sheet("tab 4\nselect 24801 Draft\ntype 24806 Letterhead\nclick 24812\nsnap reset\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("reset", 24801), " selection=0 ")) << SnapLine("reset", 24801);
  EXPECT_TRUE(Has(SnapLine("reset", 24806), "\"\"")) << SnapLine("reset", 24806);
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nwmName = \n")) << features;
  EXPECT_TRUE(Has(features, "\nFormOverlayName = \n")) << features;
}

// The overlay name box takes any character as typed; the page's check at
// OK refuses a name with a path character (message 41, the page stays),
// and a good name then closes the sheet.
TEST_F(VeluiRunForm, TheOverlayNameIsCheckedAtOk) {
  const auto run = Sheet("tab 4\ntype 24806 a/b\nanswer ok\nok\nsnap refused\n"
                         "type 24806 Letterhead\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  EXPECT_TRUE(Has(Journal(), "message box \"Name Not Valid\": Overlay Form Name")) << Journal();
  EXPECT_TRUE(Has(SnapLine("refused", 24806), " focused ")) << SnapLine("refused", 24806);
  EXPECT_TRUE(Has(Features(), "\nFormOverlayName = Letterhead\n")) << Features();
}

// The fax tab's sender name (second model), 14 characters of three UTF-8
// bytes typed: what the box keeps and whether a message came.
class VeluiRunSenderName : public VeluiRunForm {
 protected:
  static std::string Characters(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "\xe6\x97\xa5";  // one character, three bytes
    return text;
  }
  std::string TypeSenderName(const std::string& moreDescription) {
    InstallMarlo(moreDescription);
    const auto script = root() / "sender.txt";
    std::ofstream(script) << "tab 3\nanswer ok\ntype 1807 " << Characters(14) << "\nclick 1806\nsnap sender\ncancel\n";
    const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run document Marlo " + script.string() +
                                              " --out " + (root() / "out").string());
    EXPECT_EQ(run.exit_code, 0) << run.out << Journal();
    return SnapLine("sender", 1807);
  }
};

// On the device platform that takes it (with UTF-8 job text), the name
// counts in UTF-8 bytes (40) and is cut to them as it is typed.
TEST_F(VeluiRunSenderName, CutToItsUtf8BytesOnTheDevicePlatform) {
  const std::string box =
      TypeSenderName("*CapSupport_UTF8: True\n*Feature: pfsst_DevicePF\n{\n    *DefaultOption: Selvor\n}\n");
  EXPECT_TRUE(Has(box, "\"" + Characters(13) + "\"")) << box;
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
}

// Elsewhere the plain single-byte box counts characters: all 14 stay.
TEST_F(VeluiRunSenderName, CharactersElsewhere) {
  const std::string box = TypeSenderName("");
  EXPECT_TRUE(Has(box, "\"" + Characters(14) + "\"")) << box;
}

}  // namespace
