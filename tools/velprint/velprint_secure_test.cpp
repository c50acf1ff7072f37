// Secure and sample print through velprint: the passcode comes from a file
// or standard input, never the command line; with the UI plug-in the
// document events carry the user ID and passcode to the job, whose header
// holds the passcode only as the device's PIN record; a job that could not
// carry its passcode is not printed and leaves no job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "description/support/support.h"
#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"
#include "velwin/com.h"
#include "velwin/spooler.h"

namespace secure_road {
namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;

class VelprintSecure : public printed_job::FirstPrintedJob {
 public:
  ToolRun Print(const std::string& args, const std::string& input = "") {
    const std::string feed = input.empty() ? "" : "printf " + ShellQuoted(input) + " | ";
    return RunTool(feed + Machine() + Bin() + "velprint print Corvus " + Document(1) + " PDLKind=PCL " + args);
  }
  // A file of its own for each passcode.
  std::string PasscodeFile(const std::string& text) {
    const fs::path path = root() / ("passcode-" + std::to_string(std::hash<std::string>{}(text)));
    std::ofstream(path, std::ios::binary) << text;
    return ShellQuoted(path);
  }
  // The header lines of the job the run spooled.
  Qvpf::testing::PjlCheck Header(const ToolRun& run) {
    const size_t at = run.out.find("spooled job ");
    EXPECT_NE(at, std::string::npos) << run.out;
    if (at == std::string::npos) return {};
    const std::string bytes = JobBytes(static_cast<DWORD>(std::stoul(run.out.substr(at + 12))));
    EXPECT_EQ(bytes.find("4711"), std::string::npos) << "the passcode never goes out in the clear";
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE=PCLXL");
    EXPECT_NE(stream, std::string::npos);
    const auto header = Qvpf::testing::CheckPjlHeader(bytes.substr(0, bytes.find('\n', stream) + 1), kStyleJobAttr,
                                                      kPdlPcl);
    EXPECT_TRUE(header.ok) << header.error;
    return header;
  }
  // The lines of the hold and the user; the PIN record as its PIN.
  std::vector<std::string> HoldLines(const Qvpf::testing::PjlCheck& header) {
    std::vector<std::string> lines;
    for (const std::string& line : header.lines) {
      const std::string key = "@PJL SET HOLDENCRYPTKEY=\"";
      if (line.rfind(key, 0) == 0) {
        const auto record = device_.Open(line.substr(key.size(), line.size() - key.size() - 1));
        lines.push_back("PIN " + (record ? record->pin : std::string("(does not open)")));
      } else if (line.rfind("@PJL SET HOLD", 0) == 0 || line.rfind("@PJL SET USERNAME=", 0) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  }
  size_t Jobs() {
    DWORD needed = 0, count = 0;
    std::u16string name = u"Corvus";
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return 0;
    EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    EnumJobsW(printer, 0, 100, 1, buffer.data(), needed, &needed, &count);
    ClosePrinter(printer);
    return count;
  }
};

// A passcode on the command line is refused before anything is printed,
// and never shown; on every tool that takes changes.
TEST_F(VelprintSecure, APasscodeIsNeverTakenFromTheCommandLine) {
  InstallWholeDriver();
  for (const std::string& command :
       {"velprint print Corvus " + Document(1) + " JobType=SecurePrint SecurePrintPasscode=4711",
        std::string("velctl set Corvus SecurePrintPasscode=4711"),
        std::string("velctl jobheader Corvus --job-type SecurePrint SecurePrintPasscode=4711")}) {
    const ToolRun run = RunTool(Machine() + Bin() + command);
    EXPECT_EQ(run.exit_code, 2) << command << "\n" << run.out;
    EXPECT_NE(run.out.find("SecurePrintPasscode is a passcode"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("4711"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Jobs(), 0u);
}

// With the UI plug-in: the user ID and the passcode (from a file or from
// standard input) reach the job; the header holds the user, the hold
// type and the passcode sealed in the device's PIN record.
TEST_F(VelprintSecure, TheDocumentEventsCarryUserAndPasscode) {
  InstallWholeDriver();
  const std::vector<std::string> secure = {"@PJL SET HOLD=STORE", "@PJL SET HOLDTYPE=PRIVATE", "PIN 4711",
                                           "@PJL SET USERNAME=\"bob\""};
  const struct {
    const char* name;
    std::string args;
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"from a file", "JobType=SecurePrint SecurePrintUserID=bob --passcode-file " + PasscodeFile("4711\n"), "", secure},
      {"from standard input", "JobType=SecurePrint SecurePrintUserID=bob --passcode-file -", "4711\n", secure},
      {"sample print needs no passcode", "JobType=SamplePrint SecurePrintUserID=bob", "",
       {"@PJL SET HOLD=PROOF", "@PJL SET USERNAME=\"bob\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = Print(c.args, c.input);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out.find("4711"), std::string::npos) << run.out;
    EXPECT_EQ(HoldLines(Header(run)), c.lines);
  }
}

// A secure-print job that cannot carry its passcode is not printed: it
// fails with the reason and leaves no job behind.
struct Refusal {
  const char* name;
  std::string args;
  const char* reason;
};

void ExpectRefused(const ToolRun& run, const Refusal& c, size_t jobs) {
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("4711"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("47x1"), std::string::npos) << run.out;
  // Not the failed look-up of a message text that stood in for the reason.
  EXPECT_EQ(run.out.find("error 1814"), std::string::npos) << run.out;
  EXPECT_EQ(jobs, 0u);
}

TEST_F(VelprintSecure, WithoutItsPasscodeASecureJobFails) {
  InstallWholeDriver();
  const Refusal cases[] = {
      {"no passcode given", "JobType=SecurePrint SecurePrintUserID=bob", "a secure-print job needs its passcode"},
      {"no user ID", "JobType=SecurePrint --passcode-file " + PasscodeFile("4711"), "needs a user ID"},
      {"a passcode the feature refuses", "JobType=SecurePrint SecurePrintUserID=bob --passcode-file " + PasscodeFile("47x1"),
       "cannot hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = Print(c.args);
    ExpectRefused(run, c, Jobs());
  }
}

// A passcode shorter than the printer's minimum: the user is asked whether
// to print the job as a normal one (message 78; OK prints it unheld,
// Cancel prints nothing), and where the job type is locked the job is
// refused with message 79.
class VelprintShortPasscode : public VelprintSecure {
 protected:
  ToolRun PrintAnswering(const char* answer) {
    EXPECT_EQ(RunTool(Machine() + Bin() + "velctl set Corvus --save device MinDigitPasscode=6").exit_code, 0);
    const fs::path script = root() / "short.ui";
    std::ofstream(script) << "answer " << answer << "\n";
    return Print("JobType=SecurePrint SecurePrintUserID=bob --passcode-file " + PasscodeFile("4711\n") +
                 " --ui-script " + ShellQuoted(script) + " --ui-out " + ShellQuoted(root() / "ui"));
  }
  std::string Journal() {
    std::ifstream in(root() / "ui" / "journal.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(VelprintShortPasscode, TheUserChoosesANormalJobOrNone) {
  InstallWholeDriver();
  const ToolRun ok = PrintAnswering("ok");
  ASSERT_EQ(ok.exit_code, 0) << ok.out;
  EXPECT_NE(Journal().find("Print the job as a normal job instead?"), std::string::npos) << Journal();
  EXPECT_EQ(HoldLines(Header(ok)), std::vector<std::string>{}) << "printed unheld";
  const ToolRun cancel = PrintAnswering("cancel");
  EXPECT_NE(cancel.exit_code, 0) << cancel.out;
  EXPECT_EQ(Jobs(), 1u) << "only the first job";
}

TEST_F(VelprintShortPasscode, ALockedJobTypeStopsTheJob) {
  const fs::path folder = root() / "config";
  fs::create_directories(folder);
  std::ifstream in(std::string(VEL_SAMPLES) + "/corvus/corvus.cfg");
  std::stringstream text;
  text << in.rdbuf();
  std::string config = text.str();
  const std::string section = "[VEL_Corvus_C40]\n";
  config.replace(config.find(section), section.size(), section + "JobType.enforced=1\n");
  std::ofstream(folder / "corvus.cfg") << config;
  Install(true, folder / "corvus.cfg", true);
  const ToolRun run = PrintAnswering("ok");
  EXPECT_NE(run.exit_code, 0) << run.out;
  EXPECT_NE(Journal().find("The job is not printed."), std::string::npos) << Journal();
  EXPECT_EQ(run.out.find("4711"), std::string::npos) << run.out;
  EXPECT_EQ(Jobs(), 0u);
}

// Without the UI plug-in no document events carry a passcode: a secure-print
// job is refused before anything is printed, with or without a passcode.
TEST_F(VelprintSecure, WithoutTheUiPlugInASecureJobFails) {
  Install();
  const Refusal cases[] = {
      {"no passcode", "JobType=SecurePrint SecurePrintUserID=bob", "has no UI plug-in"},
      {"a passcode from a file", "JobType=SecurePrint SecurePrintUserID=bob --passcode-file " + PasscodeFile("4711"),
       "has no UI plug-in"},
      {"a passcode from standard input", "JobType=SecurePrint SecurePrintUserID=bob --passcode-file -",
       "has no UI plug-in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = Print(c.args, "4711\n");
    ExpectRefused(run, c, Jobs());
  }
  // A normal job prints as before.
  EXPECT_EQ(Print("").exit_code, 0);
}

// The job-owner library the model names ("*DHDLL:") gives the job its host
// string (field 15, a job attribute of its own); a driver installed without
// the library prints the same job without it.
class VelprintJobOwner : public VelprintSecure {
 public:
  bool HasHostString() {
    const ToolRun run = Print("");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const auto header = Header(run);
    std::string lines;
    for (const std::string& line : header.lines) lines += line + "\n";
    SCOPED_TRACE(lines);
    return lines.find("@PJL SET JOBATTR=\"@HADR=LOCAL\"\n") != std::string::npos;
  }
};

TEST_F(VelprintJobOwner, TheLibraryGivesTheHostString) {
  InstallWholeDriver();
  EXPECT_TRUE(HasHostString());
}

TEST_F(VelprintJobOwner, WithoutTheLibraryTheJobHasNoHostString) {
  Install(true, {}, true);
  EXPECT_FALSE(HasHostString());
}

// An accounting system of the outside credential tool: the job asks the
// tool (our stand-in, answering from --credentials) at its start; the
// tool's owner goes into the header, its password only
// encrypted; its cancel stops the job with error 63, and without the
// tool's server the job prints without asking.
class VelprintCredentialTool : public VelprintSecure {
 public:
  void RegisterTool() {
    ASSERT_EQ(velwin::com::RegisterInprocServer(Qvps::CLSID_CredentialTool, u"velcredtool.dll"), S_OK);
  }
  // The accounting system is the printer's, set as its device setting.
  ToolRun PrintWithTool(const std::string& credentials) {
    const ToolRun set = RunTool(Machine() + Bin() + "velctl set Corvus --save device AccountingSystem=UseTool");
    EXPECT_EQ(set.exit_code, 0) << set.out;
    return Print("--credentials " + CredentialsFile(credentials));
  }
  std::string CredentialsFile(const std::string& text) {
    const fs::path path = root() / "credentials";
    std::ofstream(path, std::ios::binary) << text;
    return ShellQuoted(path);
  }
  static std::string Lines(const Qvpf::testing::PjlCheck& header) {
    std::string lines;
    for (const std::string& line : header.lines) lines += line + "\n";
    return lines;
  }
};

TEST_F(VelprintCredentialTool, TheToolsOwnerAndAccountReachTheHeader) {
  // A model whose header takes the account block's job owner.
  Install(true, {}, true, "*CapSupport_TQA: True");
  RegisterTool();
  const ToolRun run = PrintWithTool("ann\nsecret1\nacct9\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out.find("secret1"), std::string::npos) << run.out;
  const size_t at = run.out.find("spooled job ");
  ASSERT_NE(at, std::string::npos);
  const std::string bytes = JobBytes(static_cast<DWORD>(std::stoul(run.out.substr(at + 12))));
  EXPECT_EQ(bytes.find("secret1"), std::string::npos) << "the password goes out only encrypted";
  const std::string lines = Lines(Header(run));
  // The tool's user stands for the job owner although the settings enter
  // none (account flag bit 31); its password goes out encrypted.
  EXPECT_NE(lines.find("@PJL SET JOBATTR=\"@JOAU=ann\"\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("@PJL SET JOBATTR=\"@JOEP="), std::string::npos) << lines;
}

// The account pop-up switched on beside the tool asks nothing (only the
// standard accounting has the pop-up), and the tool's user is the owner.
TEST_F(VelprintCredentialTool, ThePopUpSettingDoesNotHideTheToolsUser) {
  Install(true, {}, true, "*CapSupport_TQA: True");
  RegisterTool();
  ASSERT_EQ(RunTool(Machine() + Bin() + "velctl set Corvus --save device AccountMode=User AccountPopup_User=On")
                .exit_code,
            0);
  const ToolRun run = PrintWithTool("ann\nsecret1\nacct9\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string lines = Lines(Header(run));
  EXPECT_NE(lines.find("@PJL SET JOBATTR=\"@JOAU=ann\"\n"), std::string::npos) << lines;
}

TEST_F(VelprintCredentialTool, TheToolsCancelStopsTheJob) {
  InstallWholeDriver();
  RegisterTool();
  const ToolRun run = PrintWithTool("cancel\n");
  EXPECT_NE(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("error 63"), std::string::npos) << run.out;
  EXPECT_EQ(Jobs(), 0u);
}

TEST_F(VelprintCredentialTool, WithoutTheToolsServerTheJobPrintsUnasked) {
  Install(true, {}, true, "*CapSupport_TQA: True");
  const ToolRun run = PrintWithTool("ann\nsecret1\nacct9\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(RunTool(Machine() + Bin() + "velctl features Corvus").out.find("\nAccountingSystem = UseTool\n"), std::string::npos);
  const std::string lines = Lines(Header(run));
  EXPECT_EQ(lines.find("@JOAU=ann"), std::string::npos) << lines;
}

// The accounting pop-up: a job of a model whose account pop-up is on asks
// for the user details at its start (the dialog worked by --ui-script);
// what was typed reaches the header, OK's entries kept; Cancel stops the
// job with error 63 and leaves no job.
class VelprintUserDetails : public VelprintSecure {
 public:
  // The accounting settings are the printer's, set as its device settings.
  ToolRun PrintAsking(const std::string& script, const std::string& settings = "") {
    const ToolRun set = RunTool(Machine() + Bin() +
                                "velctl set Corvus --save device AccountingSystem=Standard AccountMode=User "
                                "AccountPopup_User=On " + settings);
    EXPECT_EQ(set.exit_code, 0) << set.out;
    const fs::path file = root() / "details.ui";
    std::ofstream(file) << script;
    return Print("--ui-script " + ShellQuoted(file) + " --ui-out " + ShellQuoted(root() / "ui"));
  }
  std::string UiFile(const char* name) {
    std::ifstream in(root() / "ui" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(VelprintUserDetails, TheDialogsEntriesReachTheHeader) {
  // A model whose header takes the account block's job owner.
  Install(true, {}, true, "*CapSupport_TQA: True");
  const ToolRun run = PrintAsking("snap details\ntype 2261 ann\ntype 2262 pw77\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out.find("pw77"), std::string::npos) << run.out;
  const std::string lines = VelprintCredentialTool::Lines(Header(run));
  EXPECT_NE(lines.find("@PJL SET JOBATTR=\"@JOAU=ann\"\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("pw77"), std::string::npos) << lines;
  const std::string dump = [&] {
    std::ifstream in(root() / "ui" / "details.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(dump.find("Edit id=2261 \"\" style="), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Job Owner\""), std::string::npos) << "the boxes are named: " << dump;
  std::ifstream in(root() / "ui" / "journal.txt", std::ios::binary);
  const std::string journal((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(journal.find("layout of details: no finding"), std::string::npos) << journal;
}


// The next job's dialog starts from the entries of the last one, or from
// the defaults where the key set says "DisplayPreviousAccountSettings" "False".
TEST_F(VelprintUserDetails, TheNextJobStartsFromTheLastEntriesOrTheDefaults) {
  InstallWholeDriver();
  ASSERT_EQ(PrintAsking("type 2261 ann\nok\n").exit_code, 0);
  for (const char* previous : {"True", "False"}) {
    SCOPED_TRACE(previous);
    const std::string settings = std::string("DisplayPreviousAccountSettings_User=") + previous;
    ASSERT_EQ(PrintAsking("snap again\nok\n", settings).exit_code, 0);
    const std::string dump = UiFile("again.txt");
    EXPECT_NE(dump.find(std::string("Edit id=2261 \"") + (previous[0] == 'T' ? "ann" : "") + "\" style="),
              std::string::npos)
        << dump;
  }
}

// A billing password below the model's minimum keeps the dialog with the
// minimum named; giving up there prints nothing.
TEST_F(VelprintUserDetails, ABillingPasswordBelowTheMinimumIsRefused) {
  InstallWholeDriver();
  const ToolRun run = PrintAsking("type 2264 B7\ntype 2265 abc\nkey tab\nanswer ok\nok\nsnap short\nanswer ok\ncancel\n",
                                  "MinDigitPasscode=4");
  EXPECT_NE(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("error 63"), std::string::npos) << run.out;
  EXPECT_EQ(Jobs(), 0u);
  const std::string journal = UiFile("journal.txt");
  EXPECT_NE(journal.find("message box \"Passcode Too Short\""), std::string::npos) << journal;
  EXPECT_NE(journal.find("at least 4 characters"), std::string::npos) << journal;
  EXPECT_NE(UiFile("short.txt").find("id=2265"), std::string::npos) << "the dialog stays";
}

TEST_F(VelprintUserDetails, CancelStopsTheJob) {
  InstallWholeDriver();
  const ToolRun run = PrintAsking("type 2261 ann\nanswer ok\ncancel\n");
  EXPECT_NE(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("error 63"), std::string::npos) << run.out;
  EXPECT_EQ(Jobs(), 0u);
}

}  // namespace
}  // namespace secure_road
