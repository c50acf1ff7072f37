// Runs the tool as an administrator would, against a fresh system root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <string>

#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"
#include "velwin/usb_printers.h"

namespace {

using velwin::testing::ToolRun;

// Drives the built program through the shell and judges it by exit code and output. Some tests
// also call the velwin library in this process, which works on the same root as the tool.
class VelAdmin : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    // The input files lie beside the root and not in it, so the machine's own tree holds nothing
    // they added: a root named abc gets the sibling abc-files.
    files_ = root().parent_path() / (root().filename().string() + "-files");
    std::filesystem::create_directories(files_);
    // Each file holds its own name as its content, which is enough here because the driver files
    // are installed and listed but not loaded.
    for (const char* name : {"drv.so", "ui.so", "model.dxd", "strings.dxd", "h.hlp"})
      std::ofstream(files_ / name) << name;
  }
  void TearDown() override { std::filesystem::remove_all(files_); }

  // Static because it is the default argument of Tool, where a non-static member function could
  // not be called.
  static std::string Program() { return (velwin::testing::BinDir() / "veladmin").string(); }

  // stdout and stderr together; with quiet, stdout alone.
  ToolRun Tool(const std::string& args, bool quiet = false, const std::string& prefix = "",
               const std::string& program = Program()) {
    // The root is quoted here, but args go to the shell as they stand. Tests must quote names with
    // blanks themselves, and in return can use constructs such as $(printf ...). The prefix comes
    // before the program so that another command can start it.
    const std::string command = prefix + program + " --root '" + root().string() + "' " + args;
    // The parentheses keep the redirection with this one command, so its stderr is gone before
    // RunTool collects the output.
    return velwin::testing::RunTool(quiet ? "(" + command + " 2>/dev/null)" : command);
  }

  std::string File(const char* name) { return (files_ / name).string(); }

  // Returns void because the ASSERT macros leave a function with a plain return. Tests that start
  // with it have one driver, "Sample Driver", and one printer, "Office MFP".
  void InstallPrinter() {
    // model.dxd is passed twice on purpose, as the data file and as a dependent file, so that a
    // test can check that it is listed once.
    ASSERT_EQ(Tool("driver add 'Sample Driver' --driver " + File("drv.so") + " --ui " + File("ui.so") + " --data " +
                   File("model.dxd") + " --file " + File("strings.dxd") + " --file " + File("model.dxd"))
                  .exit_code,
              0);
    // LPT1: differs from the default FILE:, so a listing that shows it proves the option was used.
    ASSERT_EQ(Tool("printer add 'Office MFP' --driver 'Sample Driver' --port LPT1:").exit_code, 0);
  }

  std::filesystem::path files_;
};

// The search resumes one character after each hit, so overlapping matches count separately. The
// part must not be empty.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Takes a printer through its whole life: installed, listed, shown with its files, removed, and
// the list empty again.
TEST_F(VelAdmin, InstallsAndListsAPrinterWithItsDriverFiles) {
  InstallPrinter();
  auto list = Tool("printer list");
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_NE(list.out.find("Office MFP"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Sample Driver"), std::string::npos) << list.out;

  // Each file once, labelled, though the data file is a dependent file too;
  // backslashes doubled as in every listed field.
  auto show = Tool("printer show 'Office MFP'");
  EXPECT_EQ(show.exit_code, 0) << show.out;
  // Only the backslash before x64 is doubled, because \x could be read as the start of an escape.
  // Those before 3 and strings.dxd stay single.
  EXPECT_NE(show.out.find("\n  file:   C:\\Windows\\System32\\spool\\drivers\\\\x64\\3\\strings.dxd\n"),
            std::string::npos)
      << show.out;
  EXPECT_NE(show.out.find("\n  data:   "), std::string::npos) << show.out;
  // Counts over the whole output, so a second mention under any label would fail.
  EXPECT_EQ(Count(show.out, "model.dxd"), 1u) << show.out;

  EXPECT_EQ(Tool("printer remove 'Office MFP'").exit_code, 0);
  // The empty list is run twice: here with stderr dropped, to show that stdout is empty, and below
  // with both streams, to show the note.
  const auto empty = Tool("printer list", true);
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_EQ(empty.out, "") << "the note about an empty list goes to stderr";
  EXPECT_EQ(Tool("printer list").out, "no printers\n");
}

// The printer's identity is made when it is added: the driver name, a colon
// and a UUID.
TEST_F(VelAdmin, AnAddedPrinterHasItsIdentity) {
  InstallPrinter();
  const auto get = Tool("data get 'Office MFP' PRNID");
  ASSERT_EQ(get.exit_code, 0) << get.out;
  const std::string head = "sz\t\"Sample Driver:";
  // After the head come the 36 characters of the UUID, then the closing quote and the newline,
  // which make the 2. Checking the size first also keeps the substr calls below within the text.
  ASSERT_EQ(get.out.size(), head.size() + 36 + 2) << get.out;
  EXPECT_EQ(get.out.substr(0, head.size()), head);
  const std::string uuid = get.out.substr(head.size(), 36);
  for (size_t i = 0; i < uuid.size(); ++i) {
    // A UUID is written in groups of 8, 4, 4, 4 and 12 digits, which puts its hyphens at positions
    // 8, 13, 18 and 23. The other places must hold lower-case hexadecimal digits.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_TRUE(hyphen ? uuid[i] == '-' : std::isxdigit(uuid[i]) && !std::isupper(uuid[i])) << uuid;
  }
  // The same identity as shown by another command, here without the type and the quotes that "data
  // get" puts around it.
  EXPECT_NE(Tool("printer show 'Office MFP'").out.find("\nPRNID:    Sample Driver:"), std::string::npos);
}

TEST_F(VelAdmin, PrinterDataRoundTrips) {
  InstallPrinter();
  struct Case {
    std::string set;
    std::string shown;
  };
  // Covers each type at a telling value. 4294967295 and 18446744073709551615 are the largest
  // 32-bit and 64-bit numbers, which a signed or narrower type on the way would change. The last
  // case holds a real tab, which must come back escaped.
  const Case cases[] = {
      {"Label sz 'Office MFP 1'", "\"Office MFP 1\""},
      {"Count dword 0x10", "16 (0x00000010)"},
      {"Big dword 4294967295", "4294967295 (0xffffffff)"},
      {"Huge qword 18446744073709551615", "18446744073709551615"},
      {"Blob binary 'de ad be ef'", "4 bytes: de ad be ef"},
      {"Names multi_sz one two", "\"one\" \"two\""},
      {"Lines sz 'a\tb'", "\"a\\tb\""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Tool("data set 'Office MFP' " + c.set).exit_code, 0) << c.set;
    // The name is taken from the first word of the command, so a name in these cases cannot
    // contain a blank.
    const std::string name = c.set.substr(0, c.set.find(' '));
    auto get = Tool("data get 'Office MFP' " + name);
    EXPECT_EQ(get.exit_code, 0) << get.out;
    EXPECT_NE(get.out.find(c.shown), std::string::npos) << get.out;
  }
  // Listed after all the values are stored, so Label, the first of them, must have survived the
  // later ones.
  auto list = Tool("data list 'Office MFP'");
  EXPECT_NE(list.out.find("Label\tsz\t\"Office MFP 1\"\n"), std::string::npos) << list.out;
  EXPECT_EQ(Tool("data delete 'Office MFP' Count").exit_code, 0);
  // A value that is gone is a failed operation (1), not a wrong command line (2).
  EXPECT_EQ(Tool("data get 'Office MFP' Count").exit_code, 1);
}

TEST_F(VelAdmin, FormsAndJobs) {
  InstallPrinter();
  auto forms = Tool("form list");
  EXPECT_NE(forms.out.find("A4"), std::string::npos);
  EXPECT_EQ(Tool("form add 'Card 90x55' 90.5 55").exit_code, 0);
  // Sizes are printed in millimetres with three decimals in aligned columns, so 90.5 becomes
  // "90.500". The blanks in this text are part of what is checked.
  EXPECT_NE(Tool("form list").out.find("   90.500 x    55.000 mm  Card 90x55\n"), std::string::npos);
  // The size differs from the first (90, not 90.5), so the refusal comes from the name alone.
  EXPECT_EQ(Tool("form add 'Card 90x55' 90 55").exit_code, 1) << "a name exists only once";
  EXPECT_EQ(Tool("form delete 'Card 90x55'").exit_code, 0);
  // A printer's form, the printer named after the form's words.
  EXPECT_EQ(Tool("form add Label 50 30 'Office MFP'").exit_code, 0);
  // The word "printer" at the start marks a form that belongs to this printer, as against the
  // forms of the machine.
  EXPECT_NE(Tool("form list 'Office MFP'").out.find("printer     50.000 x    30.000 mm  Label\n"), std::string::npos)
      << Tool("form list 'Office MFP'").out;
  EXPECT_EQ(Tool("form delete Label 'Office MFP'").exit_code, 0);
  EXPECT_EQ(Tool("form list 'Office MFP'").out.find("Label"), std::string::npos);
  EXPECT_EQ(Tool("form add Label 50 30 Nobody").exit_code, 1);

  // The document holds escape characters and a CR LF pair, so the comparison after the dump would
  // show any translation of control characters or line ends.
  std::ofstream(File("job.prn")) << "\x1b%-12345X@PJL\r\nhello\x1b%-12345X";
  auto submit = Tool("job submit 'Office MFP' " + File("job.prn") + " --document Hello");
  ASSERT_EQ(submit.exit_code, 0) << submit.out;
  auto jobs = Tool("job list 'Office MFP'");
  EXPECT_NE(jobs.out.find("\tready\tHello\t"), std::string::npos) << jobs.out;
  // The id is the first tab-separated field of the listing. The commands below are given it as
  // text.
  const std::string id = jobs.out.substr(0, jobs.out.find('\t'));
  const std::string out = File("out.prn");
  ASSERT_EQ(Tool("job dump 'Office MFP' " + id + " --out " + out).exit_code, 0);
  // Opened as binary and read through stream iterators, which skip nothing, so white space and
  // control characters are compared as well.
  std::ifstream back(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\x1b%-12345X@PJL\r\nhello\x1b%-12345X");
  EXPECT_EQ(Tool("job delete 'Office MFP' " + id).exit_code, 0);
  EXPECT_EQ(Tool("job list 'Office MFP'", true).out, "");
  EXPECT_EQ(Tool("job list 'Office MFP'").out, "no jobs\n");

  // A file of several pieces arrives whole and in order.
  std::string large(3 * 1048576 + 5, '\0');
  // i * 7 alone repeats every 256 bytes, so all pieces of 1048576 bytes would look the same.
  // Adding the number of the piece shifts each one: byte 0 is 0, byte 1048576 is 1. Pieces swapped
  // or written twice therefore change the result.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7 + i / 1048576) & 0xFF);
  std::ofstream(File("large.prn"), std::ios::binary) << large;
  submit = Tool("job submit 'Office MFP' " + File("large.prn"));
  ASSERT_EQ(submit.exit_code, 0) << submit.out;
  // 3 * 1048576 + 5 is 3145733. The 5 leaves a short last piece, where a loop that counts only
  // whole pieces would lose data.
  EXPECT_NE(submit.out.find(": 3145733 bytes spooled"), std::string::npos) << submit.out;
  const std::string listed = Tool("job list 'Office MFP'", true).out;
  const std::string large_id = listed.substr(0, listed.find('\t'));
  ASSERT_EQ(Tool("job dump 'Office MFP' " + large_id + " --out " + out).exit_code, 0);
  std::ifstream large_back(out, std::ios::binary);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of three million
  // bytes each.
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(large_back), {}) == large);
}

// Listed fields read back one way whatever a name holds, and a raw file's
// pages are not invented.
TEST_F(VelAdmin, JobListingsReadBackOneWay) {
  InstallPrinter();
  // The form feed between the texts would tempt a reader to count two pages. The listing has to
  // say "pages unknown" for such a raw file.
  std::ofstream(File("raw.prn")) << "\x1b%-12345X@PJL\r\npage one\fpage two\x1b%-12345X";
  struct Case {
    const char* document;  // as the shell's printf writes it
    const char* listed;
  };
  // Each document passes through the C++ literal and the shell's printf before it reaches the
  // tool. The first arrives as C:\Temp\new and is listed as C:\Temp\\new, because \n could be read
  // as a newline. The second arrives with a real tab and is listed as C:\Temp\tnew. The two names
  // thus stay distinct in the listing.
  const Case cases[] = {
      {"C:\\\\Temp\\\\new", "\tC:\\Temp\\\\new\t"},
      {"C:\\\\Temp\\tnew", "\tC:\\Temp\\tnew\t"},
      {"line\\none", "\tline\\none\t"},
  };
  for (const Case& c : cases) {
    const auto submit = Tool("job submit 'Office MFP' " + File("raw.prn") + " --document \"$(printf '" + c.document + "')\"");
    ASSERT_EQ(submit.exit_code, 0) << c.document << "\n" << submit.out;
    const auto jobs = Tool("job list 'Office MFP'");
    // Takes the last line. Searching from size - 2 steps over the final newline to the one before
    // it. With a single line rfind finds nothing, and npos + 1 wraps to 0, the start of the text.
    const std::string last = jobs.out.substr(jobs.out.rfind('\n', jobs.out.size() - 2) + 1);
    EXPECT_NE(last.find(c.listed), std::string::npos) << c.document << "\n" << jobs.out;
    EXPECT_NE(last.find("\tpages unknown\t"), std::string::npos) << last;
  }
}

// A writer killed mid-spool leaves a job that the next start of the spooler
// marks incomplete: listed so, and not handed out as a finished job.
TEST_F(VelAdmin, AJobWhoseWriterWasKilledIsIncomplete) {
  InstallPrinter();
  // The child calls the spooler itself instead of running the tool, because it has to die at a
  // known point: after StartDocPrinter and WritePrinter, before EndDocPrinter.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE printer = nullptr;
    // _exit ends the child without running the exit handlers or the fixture's cleanup, which
    // belong to the parent. The codes 2 and 3 tell which call failed.
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Office MFP"), &printer, nullptr)) _exit(2);
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"Half"), nullptr, const_cast<LPWSTR>(u"RAW")};
    DWORD written = 0;
    char bytes[] = "half a job";
    if (!StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) || !WritePrinter(printer, bytes, 10, &written))
      _exit(3);
    // SIGKILL cannot be caught, so nothing in the child gets to finish the document or close the
    // printer.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child that left through _exit was not ended by a signal, so a failed preparation stops the
  // test here and prints the status.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  const auto list = Tool("job list 'Office MFP'");
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_NE(list.out.find("\tincomplete\tHalf\t"), std::string::npos) << list.out;
  const std::string id = list.out.substr(0, list.out.find('\t'));
  const auto dump = Tool("job dump 'Office MFP' " + id);
  EXPECT_EQ(dump.exit_code, 1);
  // The whole output is compared, which also shows that none of the ten bytes already spooled were
  // handed out.
  EXPECT_EQ(dump.out, "veladmin: job dump: job " + id +
                          " is incomplete: the program spooling it ended before the end of the document\n");

  // job clean removes it, and neither a finished job nor one whose writer
  // is still at work (this process).
  const std::string file = (root() / "whole.bin").string();
  std::ofstream(file, std::ios::binary) << "a whole job";
  ASSERT_EQ(Tool("job submit 'Office MFP' " + file + " --document Whole").exit_code, 0);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Office MFP"), &printer, nullptr));
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Running"), nullptr, const_cast<LPWSTR>(u"RAW")};
  // StartDocPrinter returns the job's number, and 0 means failure. The document stays open in this
  // living process while "job clean" runs in another one, which is how a job at work is told from
  // an abandoned one.
  ASSERT_NE(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  const auto clean = Tool("job clean 'Office MFP'");
  EXPECT_EQ(clean.exit_code, 0) << clean.out;
  // The exact text shows that one job was removed and which one. The checks below confirm that the
  // finished and the running job are still there.
  EXPECT_EQ(clean.out, "job " + id + " removed (incomplete)\n1 incomplete job removed\n");
  const auto after = Tool("job list 'Office MFP'");
  EXPECT_EQ(after.out.find("\tincomplete\t"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("\tready\tWhole\t"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("\tspooling\tRunning\t"), std::string::npos) << after.out;
  // Ending the document turns the running job into a finished one, so the last clean finds nothing
  // to remove.
  EndDocPrinter(printer);
  ClosePrinter(printer);
  EXPECT_EQ(Tool("job clean 'Office MFP'").out, "0 incomplete jobs removed\n");
}

// No printer is installed here, so a line such as "job dump 'Office MFP' 3 --help" can end with 0
// only if help is answered before the command runs.
TEST_F(VelAdmin, HelpAnywhereAndOptionsBelongToTheirCommand) {
  struct Case {
    std::string args;
    std::string text;  // in the output
  };
  const Case cases[] = {
      {"--help", "  job submit PRINTER FILE [--document NAME]\n"},
      {"-h", "usage: veladmin [--root DIR] COMMAND ...\n"},
      {"help", "usage: veladmin [--root DIR] COMMAND ...\n"},
      {"printer --help", "usage: veladmin printer COMMAND ...\n"},
      {"printer help", "usage: veladmin printer COMMAND ...\n"},
      {"job dump -h", "usage: veladmin job dump PRINTER ID [--out FILE]\n"},
      {"driver add --help", "usage: veladmin driver add NAME --driver FILE"},
      {"setting --help", "\n  user.name              name of the user (default user)\n"},
      {"help job dump", "usage: veladmin job dump PRINTER ID [--out FILE]\n"},
      {"help printer", "usage: veladmin printer COMMAND ...\n"},
      {"job dump 'Office MFP' 3 --help", "usage: veladmin job dump PRINTER ID [--out FILE]\n"},
      {"--version", "veladmin 0."},
  };
  for (const auto& c : cases) {
    // stderr is dropped, so the text found must have been written to stdout, where help that was
    // asked for belongs.
    const auto run = Tool(c.args, true);
    EXPECT_EQ(run.exit_code, 0) << c.args;
    EXPECT_NE(run.out.find(c.text), std::string::npos) << c.args << "\n" << run.out;
  }
  // The driver's help file is named by --help-file.
  const auto add = Tool("driver add D --driver " + File("drv.so") + " --ui " + File("ui.so") + " --data " +
                        File("model.dxd") + " --help-file " + File("h.hlp"));
  EXPECT_EQ(add.exit_code, 0) << add.out;
  EXPECT_NE(Tool("driver list").out.find("\n  help:   C:\\Windows\\System32\\spool\\drivers\\\\x64\\3\\h.hlp\n"),
            std::string::npos);
}

TEST_F(VelAdmin, BadInputGivesClearErrorsAndExitCodes) {
  InstallPrinter();
  // The shell's printf turns \377 into the byte 0xFF, which can occur nowhere in UTF-8. The
  // message must show it as \xff instead of passing it on to the terminal.
  const std::string bad_name = "\"$(printf 'Bad\\377Name')\"";
  struct Case {
    std::string args;
    int exit_code;
    std::string message;
  };
  // The expected codes follow the tool's help: 2 for a line that is wrong in itself, 1 for one
  // that was understood but failed. Several cases sit just past a limit: 254 letters after IP_
  // where 253 fit, 4294967296 for a dword, and a form name of 32 characters where 31 are allowed.
  const Case cases[] = {
      {"", 2, "no command given"},
      {"frobnicate", 2, "unknown command frobnicate"},
      {"printer", 2, "printer needs a command: add, list, show, remove"},
      {"printer add X", 2, "needs --driver"},
      {"printer add X --driver 'No Such Driver'", 1, "printer add X"},
      {"printer add X --driver 'Sample Driver' --port LPT9:", 1, "the machine has no port LPT9: (ports: COM1: "},
      {"printer add X --driver 'Sample Driver' --port /dev/null", 1, "the machine has no port /dev/null"},
      {"printer add X --driver 'Sample Driver' --port IP_" + std::string(254, 'h'), 1,
       "or IP_ and a host name or address of at most 253 characters"},
      {"printer add " + bad_name + " --driver 'Sample Driver'", 2, "not valid UTF-8: Bad\\xffName"},
      {"printer remove " + bad_name, 2, "not valid UTF-8: Bad\\xffName"},
      {"printer show Nowhere", 1, "there is no printer \"Nowhere\" (veladmin printer list shows the printers)"},
      {"job list Nowhere", 1, "there is no printer \"Nowhere\""},
      {"data get Nowhere N", 1, "there is no printer \"Nowhere\""},
      {"printer list --bogus", 2, "unknown option --bogus of printer list"},
      {"printer list extra", 2, "too many arguments for printer list"},
      {"driver add D --driver /no/such --ui /no/such --data /no/such", 2, "no such file"},
      {"data set 'Office MFP' N dword twelve", 2, "a dword must be a whole number from 0 to 4294967295"},
      {"data set 'Office MFP' N dword 12abc", 2, "not \"12abc\""},
      {"data set 'Office MFP' N dword 0x", 2, "not \"0x\""},
      {"data set 'Office MFP' N dword 4294967296", 2, "not \"4294967296\""},
      {"data set 'Office MFP' N qword -1", 2, "a qword must be a whole number"},
      {"data set 'Office MFP' N color red", 2, "unknown type"},
      {"data get 'Office MFP' Missing", 1,
       "data get: printer \"Office MFP\" has no value \"Missing\" under key \"PrinterDriverData\""},
      {"data delete 'Office MFP' Missing", 1, "data delete: printer \"Office MFP\" has no value \"Missing\""},
      {"data list 'Office MFP' --key NoKey", 1, "data list: printer \"Office MFP\" has no key \"NoKey\""},
      {"form add Tiny 0 10", 2, "millimetres"},
      {"form add Tiny 1e3 10", 2, "millimetres"},
      {"form add 'Card of thirty-two characters!!!' 10 10", 2, "a form name has at most 31 characters"},
      {"form delete A4", 1, "\"A4\" is a built-in form; built-in forms cannot be deleted"},
      {"form delete Nothing", 1, "no form \"Nothing\""},
      {"job dump 'Office MFP' 999", 1, "printer \"Office MFP\" has no job 999"},
      {"job dump 'Office MFP' x", 2, "a job id must be a whole number"},
      {"job submit 'Office MFP' " + files_.string(), 1, "cannot read " + files_.string() + ": Is a directory"},
      {"job submit 'Office MFP' /no/such.prn", 1, "cannot read /no/such.prn: No such file or directory"},
      {"setting set no.such.setting 1", 2, "unknown setting no.such.setting"},
      {"setting get", 2, "too few arguments for setting get"},
  };
  for (const auto& c : cases) {
    auto run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  // A submit that could not read its file leaves no job behind.
  EXPECT_EQ(Tool("job list 'Office MFP'").out, "no jobs\n");
  // A mistyped root is not made a machine: only init makes one where no
  // folder is.
  const std::string typo = (files_ / "typo").string();
  // RunTool is called directly because Tool always passes the fixture's own root.
  const auto missing = velwin::testing::RunTool(Program() + " --root '" + typo + "' printer list");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "veladmin: there is no machine at " + typo + " (veladmin init makes one)\n");
  // The command must fail without side effects: a folder made here would look like a machine on
  // the next call.
  EXPECT_FALSE(std::filesystem::exists(typo));
  // The sister tool must refuse the same missing root, so the rule is not veladmin's alone.
  const auto velctl = velwin::testing::RunTool(velwin::testing::BinDir().string() + "/velctl --root '" + typo +
                                               "' features Corvus");
  EXPECT_EQ(velctl.exit_code, 1);
  EXPECT_NE(velctl.out.find("there is no machine at"), std::string::npos) << velctl.out;
  EXPECT_EQ(velwin::testing::RunTool(Program() + " --root '" + typo + "' init").exit_code, 0);
  EXPECT_EQ(velwin::testing::RunTool(Program() + " --root '" + typo + "' printer list").out, "no printers\n");
  // An empty --root is a mistake on the command line (2) and is not treated as if the option were
  // absent.
  const auto empty_root = velwin::testing::RunTool(Program() + " --root '' printer list");
  EXPECT_EQ(empty_root.exit_code, 2);
  EXPECT_NE(empty_root.out.find("--root needs a folder"), std::string::npos) << empty_root.out;
}

// A setting takes only what the machine reads back: anything else would be
// kept and silently answered with the default. Refusals name what the
// setting takes and never echo the value (it may be a key).
TEST_F(VelAdmin, SettingValuesAreCheckedWhenSet) {
  std::ifstream keyFile(std::string(VEL_SAMPLES) + "/corvus/device_public_key.hex");
  std::string deviceKey;
  // Reading with >> takes one word, so a newline at the end of the file does not become part of
  // the key.
  keyFile >> deviceKey;
  // Stops the test if the sample is missing or cut short. The cases below would otherwise cut up a
  // string that is too short.
  ASSERT_EQ(deviceKey.size(), 566u);
  struct Case {
    std::string name, value;
    bool taken;
    std::string needs;
  };
  // Refused and accepted values stand side by side for most kinds of rule. A refused value must
  // not occur in the text its rule answers with, or the check against echoing would fail without
  // cause. needs is left empty for accepted values, as it is not looked at.
  const Case cases[] = {
      {"version.major", "abc", false, "a whole number from 0 to 4294967295"},
      {"version.major", "11", true, ""},
      {"version.sp.major", "65536", false, "a whole number from 0 to 65535"},
      {"display.dpi", "-5", false, "a whole number from 24 to 1200"},
      {"display.dpi", "144", true, ""},
      {"clock.utc", "yesterday", false, "a UTC time"},
      {"clock.utc", "2026-12-18T10:00:00", false, "a UTC time"},
      {"clock.utc", "2026-12-18T10:00:00.250Z", true, ""},
      {"crypt.string.nonce", "00112233445566778899aabbXX", false, "24 hexadecimal digits"},
      {"crypt.string.nonce", "00112233445566778899aabb", true, ""},
      {"text.acp", "1251x", false, "a code page"},
      {"text.acp", "99999", false, "a code page"},
      {"text.acp", "932", true, ""},
      {"locale.lcid", "0x12345", false, "an LCID"},
      {"locale.lcid", "ja_JP!", false, "an LCID"},
      {"locale.lcid", "0x0411", true, ""},
      {"net.addresses", "10.0.0.1,fe80::1", true, ""},
      {"net.addresses", "10.0.0.1,printer.example", false, "IPv4 and IPv6 literals"},
      {"net.udp_ports", "161=16161,162=", false, "pairs PORT=PORT"},
      {"net.print_servers", "SERVER=relative/path", false, "entries NAME=/absolute"},
      {"usb.sysfs_root", "relative/tree", false, "an absolute folder"},
      {"usb.sysfs_root", "/tmp/sys", true, ""},
      {"user.admin", "yes", false, "a whole number from 0 to 1"},
      {"user.name", "avery", true, ""},
      // Net-SNMP makes no key of a pass phrase under 8 characters.
      {"snmp.v3.auth_passphrase", "seven77", false, "a pass phrase of 8 to 63 characters"},
      {"snmp.v3.priv_passphrase", std::string(64, 'p'), false, "a pass phrase of 8 to 63 characters"},
      {"snmp.v3.priv_passphrase", "eight888", true, ""},
      // The devices' key is imported as the job header imports it.
      {"crypt.device.public_key", "00" + deviceKey.substr(2), false, "566 hexadecimal digits of an RSA public key"},
      {"crypt.device.public_key", deviceKey.substr(0, 48) + std::string(518, '0'), false,
       "566 hexadecimal digits of an RSA public key"},
      {"crypt.device.public_key", deviceKey, true, ""},
  };
  for (const Case& c : cases) {
    const auto run = Tool("setting set " + c.name + " '" + c.value + "'");
    if (c.taken) {
      EXPECT_EQ(run.exit_code, 0) << c.name << " " << c.value << "\n" << run.out;
      // Reading the value back shows that it was stored exactly as given and not merely accepted.
      EXPECT_EQ(Tool("setting get " + c.name).out, c.value + "\n");
    } else {
      // Refusal is a usage error (2): the value is checked before anything is written.
      EXPECT_EQ(run.exit_code, 2) << c.name << " " << c.value << "\n" << run.out;
      EXPECT_NE(run.out.find(c.name + " takes " + c.needs), std::string::npos) << run.out;
      // Searches stdout and stderr together for the refused value.
      EXPECT_EQ(run.out.find(c.value), std::string::npos) << "the value is echoed: " << run.out;
    }
  }
  // Every setting of the machine has a rule.
  for (const auto& known : velwin::KnownMachineSettings())
    EXPECT_EQ(Tool("setting set " + std::string(known.name) + " ''").out.find("no rule"), std::string::npos)
        << known.name;
}

// Names with tabs and newlines keep the listings one record a line.
TEST_F(VelAdmin, ListingsEscapeTabsAndNewlines) {
  InstallPrinter();
  // printf supplies a real tab and a real newline inside the name. No port is given, so this
  // printer also shows the default FILE: in the listing.
  ASSERT_EQ(Tool("printer add \"$(printf 'Tab\\tand\\nline')\" --driver 'Sample Driver'").exit_code, 0);
  const auto list = Tool("printer list", true);
  // The comparison covers the whole output: two printers must give two lines, with the tab and the
  // newline of the second name written as \t and \n.
  EXPECT_EQ(list.out,
            "Office MFP\tdriver \"Sample Driver\"\tport LPT1:\tjobs 0\n"
            "Tab\\tand\\nline\tdriver \"Sample Driver\"\tport FILE:\tjobs 0\n");
}

TEST_F(VelAdmin, FailedWritesAreReported) {
  InstallPrinter();
  std::ofstream(File("job.prn")) << "bytes";
  ASSERT_EQ(Tool("job submit 'Office MFP' " + File("job.prn")).exit_code, 0);
  // One character is enough for the id because the root is fresh and holds a single job.
  const std::string id = Tool("job list 'Office MFP'").out.substr(0, 1);
  // /dev/full accepts being opened and fails each write with "No space left on device", so the
  // error appears at writing and not at opening.
  const auto to_file = Tool("job dump 'Office MFP' " + id + " --out /dev/full");
  EXPECT_EQ(to_file.exit_code, 1);
  EXPECT_EQ(to_file.out, "veladmin: cannot write /dev/full: No space left on device\n");
  // Only stdout is sent to /dev/full, so the complaint on stderr still reaches the test. A tool
  // that ignored the result of its output would exit with 0 here.
  const auto to_stdout =
      velwin::testing::RunTool("(" + Program() + " --root '" + root().string() + "' printer list >/dev/full)");
  EXPECT_EQ(to_stdout.exit_code, 1);
  EXPECT_EQ(to_stdout.out, "veladmin: the output could not be written: No space left on device\n");
}

// The database's trouble is named with its file and cause; a root that may
// only be read can still be listed.
TEST_F(VelAdmin, DatabaseTroubleNamesTheFileAndCause) {
  InstallPrinter();
  // The messages below must name this file by its full path.
  const std::string db = (root() / "machine.db").string();
  {
    // Read-only: for root, run as nobody, since root writes anything.
    std::string prefix, program = Program();
    std::filesystem::path copy;
    // File modes do not hold root back, so the tool is started under another user there. Otherwise
    // taking away the write permission is enough.
    if (geteuid() == 0) {
      prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
      // Nobody may not reach the build (a clone in root's home is mode
      // 0700): it runs a copy of the program beside the library it links.
      copy = std::filesystem::temp_directory_path() / ("vel-nobody-" + std::to_string(getpid()));
      std::filesystem::create_directories(copy);
      for (const char* name : {"veladmin", "libvelwin.so"})
        std::filesystem::copy_file(velwin::testing::BinDir() / name, copy / name,
                                   std::filesystem::copy_options::overwrite_existing);
      // The copy must be open to the other user, who has to enter the folder to start the program.
      chmod(copy.c_str(), 0755);
      program = (copy / "veladmin").string();
      // Others get read access to files and also search access to folders, without which nothing
      // inside could be opened. Writing stays with the owner, root.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root()))
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
      chmod(root().c_str(), 0755);
    } else {
      // Here the tool runs as the owner of the files, so the write bits are removed for the owner
      // as well.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root()))
        chmod(entry.path().c_str(), entry.is_directory() ? 0555 : 0444);
      chmod(root().c_str(), 0555);
    }
    const auto list = Tool("printer list", false, prefix, program);
    EXPECT_EQ(list.exit_code, 0) << list.out;
    // The whole output is compared, so the listing must be complete and come without a warning
    // about the read-only database.
    EXPECT_EQ(list.out, "Office MFP\tdriver \"Sample Driver\"\tport LPT1:\tjobs 0\n");
    EXPECT_EQ(Tool("data get 'Office MFP' PRNID", false, prefix, program).exit_code, 0);
    const auto add = Tool("printer add Other --driver 'Sample Driver'", false, prefix, program);
    EXPECT_EQ(add.exit_code, 1);
    // The message has three parts: the operation, the database file and the cause in the database
    // library's own words.
    EXPECT_EQ(add.out, "veladmin: printer add Other: machine database " + db +
                           ": attempt to write a readonly database\n");
    // Permissions come back from the top down: the root first, then what it contains. The
    // overwriting below and the removal of the root afterwards need them.
    chmod(root().c_str(), 0700);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root()))
      chmod(entry.path().c_str(), entry.is_directory() ? 0700 : 0600);
    if (!copy.empty()) std::filesystem::remove_all(copy);
  }
  // Replaces the database with 4096 bytes that do not begin with a database header, so opening it
  // must fail for its content and not for its permissions.
  std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  // The write-ahead log and its index belong to the old content and are removed with it, so that
  // the damaged file is judged by itself.
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(db + suffix);
  const auto list = Tool("printer list");
  EXPECT_EQ(list.exit_code, 1);
  // An unreadable database has to be reported as an error. An empty listing would look like a
  // machine without printers.
  EXPECT_EQ(list.out, "veladmin: printer list: machine database " + db + ": file is not a database\n");
}

TEST_F(VelAdmin, EmulatedUsbPrintersAreAddedListedAndRemoved) {
  // Points the search for attached devices at a folder that does not exist, so printers plugged
  // into the test host cannot change the counts below.
  velwin::SetMachineSetting("usb.sysfs_root", (root() / "no-sysfs").string());
  auto added = Tool("usb add --port 3 'vid_0550&pid_0040#A1' 'MFG:Vel;MDL:Corvus C40;'");
  ASSERT_EQ(added.exit_code, 0) << added.out;
  // A backslash is doubled where what follows could read as an escape.
  EXPECT_EQ(added.out, "USB003 \\\\\\?\\usb#vid_0550&pid_0040#A1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\n");
  // Without --port the printer goes to port 1, which is checked through the library below.
  ASSERT_EQ(Tool("usb add --service other 'vid_0550&pid_0041#B2' 'MDL:X;'").exit_code, 0);

  // What the device-interface calls see is what the tool stored.
  const auto present = velwin::usb::PresentUsbPrinters();
  ASSERT_EQ(present.size(), 2u);
  // The printer on port 3 comes before the one on port 1, so the list is not sorted by port.
  EXPECT_EQ(present[0].port, 3u);
  EXPECT_EQ(present[0].device_id, "MFG:Vel;MDL:Corvus C40;");
  EXPECT_EQ(present[1].port, 1u);
  EXPECT_TRUE(present[1].service == u"other");

  const auto listed = Tool("usb list").out;
  // The two blanks at the end belong to the layout: usbprint is padded to nine characters and then
  // followed by the separator.
  EXPECT_NE(listed.find("USB003 emulated usbprint  "), std::string::npos) << listed;
  EXPECT_NE(listed.find("  MFG:Vel;MDL:Corvus C40;\n"), std::string::npos) << listed;
  // A name without "#" has no serial part and is refused as a usage error. The next line does the
  // same for port 1000, one past the largest allowed.
  EXPECT_EQ(Tool("usb add 'no-serial' 'MDL:X;'").exit_code, 2);
  EXPECT_EQ(Tool("usb add --port 1000 'vid_1#s' 'MDL:X;'").exit_code, 2);
  EXPECT_EQ(Tool("usb remove 'vid_0550&pid_0040#A1'").exit_code, 0);
  // The second removal finds nothing and fails with 1, so a script can tell that the printer was
  // not there.
  EXPECT_EQ(Tool("usb remove 'vid_0550&pid_0040#A1'").exit_code, 1);
  // Only the B2 printer is left, so neither the refused additions nor the failed removal changed
  // the store.
  EXPECT_EQ(velwin::usb::PresentUsbPrinters().size(), 1u);
}

}  // namespace
