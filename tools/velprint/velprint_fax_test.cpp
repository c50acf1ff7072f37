// Fax jobs through velprint: the UI plug-in asks the fax library for the
// recipients (the numbers given on the command line answer its dialog), the
// job information carries them to the render side, and the job header sent
// to the device holds the fax lines. The sample printer is made an
// all-in-one device of the OEM whose fax the package's library serves,
// with its fax unit installed; the render module is the recording one.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "velwin/paths.h"
#include "velwin/registry.h"

namespace fax_road {
namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlRqtm = 3;

class VelprintFax : public printed_job::FirstPrintedJob {
 protected:
  void SetUp() override {
    setenv("VEL_TEST_RECORDING", (root() / "recording.txt").c_str(), 1);
    unsetenv("VEL_TEST_MODULE");
    faxex_ = root() / "faxex.txt";
    setenv("VEL_FAXEX_RECORD", faxex_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VEL_TEST_RECORDING");
    unsetenv("VEL_FAXEX_RECORD");
  }

  // The sample with `tail` added at the end of its description, the fax
  // library `library` beside the plug-ins and a help file.
  void InstallFax(const std::string& library, const std::string& tail, const std::string& extra = {}) {
    const fs::path stage = root() / "stage";
    fs::create_directories(stage);
    const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
    std::ifstream in(corvus + "corvus.dxd", std::ios::binary);
    std::stringstream description;
    description << in.rdbuf() << "\r\n" << tail;
    std::ofstream(stage / "corvus.dxd", std::ios::binary) << description.str();
    std::ofstream(stage / "corvus.chm", std::ios::binary) << "help";
    fs::copy_file(Bin() + "libvelrecmodule.so", stage / "libvelrenda.so", fs::copy_options::overwrite_existing);
    std::string files = " --file " + ShellQuoted(stage / "corvus.dxd") + " --file " +
                        ShellQuoted(stage / "corvus.chm") + " --file " + ShellQuoted(stage / "libvelrenda.so");
    for (const char* name : {"corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc",
                             "corvus.cfg", "corvus.gpd", "corvus.ini"})
      files += " --file " + corvus + name;
    for (const std::string& name : {std::string("libvelcorvusstr.so"), std::string("libvelcorvuslay.so"),
                                    std::string("libvelrender.so"), std::string("libvelui.so"), library})
      files += " --file " + Bin() + name;
    if (!extra.empty()) files += " --file " + Bin() + extra;
    ASSERT_EQ(Admin("driver add 'VEL Corvus C40' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libvelspool.so --data " + ShellQuoted(stage / "corvus.dxd") + files),
              0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
    ASSERT_EQ(Admin("setting set crypt.device.public_key " + printed_job::Hex(device_.PublicBlob())), 0);
  }
  ToolRun Print(const std::string& args) {
    return RunTool(Machine() + Bin() + "velprint print Corvus " + Document(2) + " " + args);
  }
  // The spooled job's header (before the first page) and its page count.
  std::string Header(const ToolRun& run, int* pages) {
    const size_t at = run.out.find("spooled job ");
    if (at == std::string::npos) return {};
    const auto data = velwin::spooler::ReadJobData(u"Corvus", static_cast<DWORD>(std::stoul(run.out.substr(at + 12))));
    if (!data) return {};
    const std::string bytes(data->begin(), data->end());
    *pages = 0;
    for (size_t p = bytes.find("PAGE\n"); p != std::string::npos; p = bytes.find("PAGE\n", p + 1)) ++*pages;
    return bytes.substr(0, bytes.find("PAGE\n"));
  }

  fs::path faxex_;
};

constexpr const char* kAllInOne =
    "*Feature: pfsst_OEM\r\n{\r\n    *DefaultOption: Tunmo\r\n}\r\n"
    "*Feature: FaxModule\r\n{\r\n    *DefaultOption: True\r\n}\r\n";

TEST_F(VelprintFax, TheNumbersGivenReachTheJobHeader) {
  InstallFax("libvelfax.so", kAllInOne);
  const ToolRun run = Print("JobType=Fax --fax 123 --fax 03-456");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  int pages = 0;
  const std::string header = Header(run, &pages);
  EXPECT_EQ(pages, 2);
  const Qvpf::testing::PjlCheck check = Qvpf::testing::CheckPjlHeader(header, kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(check.ok) << check.error << "\n" << header;
  // One line per recipient and the fax settings of the job.
  for (const char* line : {"@PJL SET JOBATTR=\"@FANU=123{20}{30}\"", "@PJL SET JOBATTR=\"@FANU=03-456{20}{30}\"",
                           "@PJL SET JOBATTR=\"@FARE=NORMAL\"", "@PJL SET JOBATTR=\"@TRRE=ONERROR\""})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  // The summary lines are the host's, never the device's.
  EXPECT_EQ(header.find("123,..."), std::string::npos) << header;
}

TEST_F(VelprintFax, AFaxJobWithoutRecipientsOrWithABadNumberIsNotPrinted) {
  InstallFax("libvelfax.so", kAllInOne);
  ToolRun run = Print("JobType=Fax");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("none were given"), std::string::npos) << run.out;
  // The dialog refuses the number when its field is left, and OK with no
  // recipient keeps it open: the answers end and the job is cancelled.
  run = Print("JobType=Fax --fax '123\"'");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("\xE7\x94\xB5\xE8\xAF\x9D\xE5\x8F\xB7\xE7\xA0\x81\xE5\x8C\x85\xE5\x90\xAB"
                         "\xE6\x97\xA0\xE6\x95\x88\xE5\xAD\x97\xE7\xAC\xA6"),
            std::string::npos)
      << "the invalid-number message: " << run.out;
  EXPECT_EQ(run.out.find("spooled job"), std::string::npos) << run.out;
}

// The recipient dialog worked by a user's script: a named recipient, one
// from the user's phone book through the address-book interface library
// (its stand-in beside the driver), the authentication password and a
// send at 9:05. The header
// has one FANU line per recipient, DESE and the sealed password; the
// password is in the clear nowhere, neither in the output, the journal nor
// the snapshot. Cancel prints nothing.
TEST_F(VelprintFax, TheRecipientDialogDrivenByAScript) {
  InstallFax("libvelfax.so", kAllInOne, "libvelabif.so");
  // The model's address-book key names the library and the user's last file.
  const auto set = [](HKEY root, const char16_t* path, const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
    RegCloseKey(key);
  };
  set(HKEY_LOCAL_MACHINE, u"Software\\VEL\\Fax Address Book", u"IFDLLNAME64", u"velabif.dll");
  set(HKEY_LOCAL_MACHINE, u"Software\\VEL\\Fax Address Book", u"GADLOCATION", u"Software\\VEL\\Book");
  set(HKEY_CURRENT_USER, u"Software\\VEL\\Book", u"LastFileName", u"C:\\Books\\my.book");
  fs::create_directories(velwin::HostPath(u"C:\\Books"));
  std::ofstream(velwin::HostPath(u"C:\\Books\\my.book")) << "C\t1\tAnn\t789\n";
  const fs::path script = root() / "fax.ui";
  std::ofstream(script) << "type 1001 Office\ntype 1004 123\nclick 1006\ntype 1004 456\nclick 1006\n"
                           "click 1010\nselect 45100 Ann <789>\nclick 45040\nok\n"
                           "type 1038 4321\nclick 803\ntype 804 9\ntype 805 5\nsnap recipients\nok\n";
  const fs::path out = root() / "ui";
  ToolRun run = Print("JobType=Fax --ui-script " + ShellQuoted(script) + " --ui-out " + ShellQuoted(out));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  int pages = 0;
  const std::string header = Header(run, &pages);
  const Qvpf::testing::PjlCheck check = Qvpf::testing::CheckPjlHeader(header, kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(check.ok) << check.error << "\n" << header;
  for (const char* line : {"@PJL SET JOBATTR=\"@FANU=123{20}{30}\"", "@PJL SET JOBATTR=\"@FANU=456{20}{30}\"",
                           "@PJL SET JOBATTR=\"@FANU=789{20}{30}\"", "@PJL SET JOBATTR=\"@DESE=09:05\""})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  const size_t faep = header.find("@PJL SET JOBATTR=\"@FAEP=");
  ASSERT_NE(faep, std::string::npos) << header;
  // A 4-digit password seals into 368 bytes: 492 characters of Base64.
  EXPECT_EQ(header.find('"', faep + 24) - (faep + 24), 492u) << header;
  EXPECT_EQ(run.out.find("4321"), std::string::npos) << run.out;
  ASSERT_TRUE(fs::exists(out / "recipients.png"));
  for (const auto& file : fs::directory_iterator(out)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("4321"), std::string::npos) << file.path();
  }

  std::ofstream(script) << "type 1004 123\nclick 1006\ncancel\n";
  run = Print("JobType=Fax --ui-script " + ShellQuoted(script) + " --ui-out " + ShellQuoted(out));
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_EQ(run.out.find("spooled job"), std::string::npos) << run.out;
}

// A job text prepared by another program, named by a setting.
constexpr const char* kOneTimeFile =
    "*Feature: FileNameOneTime\r\n{\r\n    *OEMDataType: OEMDM_MUST\r\n    *InputType: Text\r\n"
    "    *DataType: STR(260)\r\n    *DMOrder: \"92\"\r\n    *DefaultOption: \"\"\r\n"
    "    *MaxLength: 259\r\n}\r\n";

// A one-time file that is a FIFO nobody writes to is refused at once, as
// any file that cannot be read: the job asks for its recipients instead of
// waiting for a writer, fails with the reason when none are given, and
// prints with those given. The FIFO stays; a plain file is taken.
TEST_F(VelprintFax, AOneTimeFileThatIsAFifoDoesNotHoldTheJob) {
  InstallFax("libvelfax.so", std::string(kAllInOne) + kOneTimeFile);
  const fs::path jobs = velwin::HostPath(u"C:\\Jobs");
  fs::create_directories(jobs);
  ASSERT_EQ(mkfifo((jobs / "fax.txt").c_str(), 0600), 0);
  std::ofstream(jobs / "plain.txt") << "FAX JOB";
  // A job that waits is killed long before the test's own time is up.
  const auto print = [&](const std::string& file, const std::string& args) {
    return RunTool("timeout -s KILL 60 env " + Machine() + Bin() + "velprint print Corvus " + Document(2) +
                   " JobType=Fax 'FileNameOneTime=C:\\Jobs\\" + file + "' " + args);
  };
  ToolRun run = print("plain.txt", "");
  EXPECT_EQ(run.exit_code, 0) << "the file gives the job its text: " << run.out;
  EXPECT_FALSE(fs::exists(jobs / "plain.txt"));
  run = print("fax.txt", "");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("none were given"), std::string::npos) << run.out;
  run = print("fax.txt", "--fax 123");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  int pages = 0;
  EXPECT_NE(Header(run, &pages).find("@PJL SET JOBATTR=\"@FANU=123{20}{30}\""), std::string::npos);
  EXPECT_EQ(pages, 2);
  EXPECT_TRUE(fs::is_fifo(jobs / "fax.txt"));
}

TEST_F(VelprintFax, WithoutTheFaxUnitAFaxJobPrintsAsANormalOne) {
  InstallFax("libvelfax.so", "*Feature: pfsst_OEM\r\n{\r\n    *DefaultOption: Tunmo\r\n}\r\n");
  const ToolRun run = Print("JobType=Fax");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  int pages = 0;
  const std::string header = Header(run, &pages);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(header.find("@FANU="), std::string::npos) << header;
  EXPECT_EQ(header.find("@FARE="), std::string::npos) << header;
}

// Numbers given for a job the driver would not send as a fax are refused
// before anything prints: without the fax unit the driver prints a fax job
// as a plain one and the numbers would be dropped.
TEST_F(VelprintFax, NumbersForAJobThatCannotBeSentAreRefused) {
  InstallFax("libvelfax.so", "*Feature: pfsst_OEM\r\n{\r\n    *DefaultOption: Tunmo\r\n}\r\n");
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"JobType=Fax --fax 123", "the printer has no fax unit (FaxModule is not True), so the driver would print the "
                                "fax job as a plain one; nothing was printed"},
      {"--fax 123", "--fax sends a fax job, and the job is NormalPrint: give JobType=Fax; nothing was printed"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Print(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    EXPECT_EQ(run.out.find("spooled job"), std::string::npos) << c.args << "\n" << run.out;
  }
  const ToolRun jobs = RunTool(Machine() + Bin() + "veladmin job list Corvus");
  EXPECT_EQ(jobs.out, "no jobs\n");
}

// The fax unit is there but the fax library is not: the job fails at its
// start saying so, and nothing prints.
TEST_F(VelprintFax, AFaxJobWithoutTheFaxLibraryFailsSayingSo) {
  InstallFax("libvelfaxex.so", kAllInOne);
  fs::remove(root() / "c/Windows/System32/spool/drivers/x64/3/libvelfax.so");
  const ToolRun run = Print("JobType=Fax --fax 123");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("the fax library gave no recipients for the fax job"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("spooled job"), std::string::npos) << run.out;
}

TEST_F(VelprintFax, AnotherMakersLibraryWithTheCoverSheet) {
  InstallFax("libvelfaxex.so",
             "*SvFaxDLL: \"velfaxex.dll\"\r\n*CapSupport_ENABLE_FAX_COVER_SHEET: True\r\n"
             "*Feature: FaxModule\r\n{\r\n    *DefaultOption: True\r\n}\r\n");
  const ToolRun run = Print("JobType=Fax");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  int pages = 0;
  const std::string header = Header(run, &pages);
  EXPECT_EQ(pages, 2);
  EXPECT_NE(header.find("@PJL SET JOBATTR=\"@FANU=555{20}{30}\""), std::string::npos) << header;
  std::ifstream in(faxex_);
  std::string first;
  std::getline(in, first);
  // Letter is the sample's first paper: the cover-sheet flags say so.
  EXPECT_TRUE(first.starts_with("StartDocFaxEx flags=0x10002c input=Software\\VEL\\Corvus C40\\Fax")) << first;
}

// A PCL XL fax of another maker's library that takes a cover sheet: the UI
// plug-in makes the cover page from the recipients, sender and comment the
// library gave, the PCL XL module sends it ahead of the document's pages,
// and the independent reader draws it with ink in its text areas only.
TEST_F(VelprintFax, TheCoverSheetGoesAheadOfThePclXlPages) {
  const fs::path help = root() / "corvus.chm";
  std::ofstream(help, std::ios::binary) << "help";
  Install(true, {}, true,
          "*SvFaxDLL: \"velfaxex.dll\"\r\n*CapSupport_ENABLE_FAX_COVER_SHEET: True\r\n"
          "*Feature: FaxModule\r\n{\r\n    *DefaultOption: True\r\n}\r\n",
          {help, Bin() + "libvelfaxex.so"});
  const auto pages = [&](const std::string& changes, std::string* header) {
    std::string out;
    const DWORD job = FirstPrintedJob::Print(Document(2), changes, &out);
    EXPECT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    *header = bytes.substr(0, bytes.find(") HP-PCL XL"));
    pxl_testing::Options options;
    options.dpi = 75;
    pxl_testing::Result result = pxl_testing::ReadPclXl(std::vector<uint8_t>(bytes.begin(), bytes.end()), options);
    EXPECT_TRUE(result.ok()) << result.Describe();
    return result.pages;
  };
  // The ink of a page: how many dark pixels, and their box.
  struct Ink {
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  const auto ink = [](const pxl_testing::Page& page) {
    Ink found;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        const uint32_t rgb = page.At(x, y);
        if (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 3 * 128) continue;
        ++found.count;
        found.left = std::min(found.left, x);
        found.top = std::min(found.top, y);
        found.right = std::max(found.right, x);
        found.bottom = std::max(found.bottom, y);
      }
    return found;
  };
  std::string header;
  const auto fax = pages("PDLKind=PCL JobType=Fax", &header);
  ASSERT_EQ(fax.size(), 3u) << "the cover, then the document's two pages";
  EXPECT_NE(header.find("@PJL SET JOBATTR=\"@FANU=555{20}{30}\""), std::string::npos) << header;
  const Ink cover = ink(fax[0]);
  EXPECT_GT(cover.count, 200) << "the cover's texts";
  // Letter at 75 dpi: the texts stand inside the page's margins.
  EXPECT_EQ(fax[0].width, 638);
  EXPECT_GT(cover.left, 0);
  EXPECT_GT(cover.top, 0);
  EXPECT_LT(cover.right, fax[0].width - 1);
  EXPECT_LT(cover.bottom, fax[0].height - 1);
  EXPECT_EQ(ink(fax[1]).count, 0);
  EXPECT_EQ(ink(fax[2]).count, 0);

  // A job that is no fax gets no cover.
  EXPECT_EQ(pages("PDLKind=PCL", &header).size(), 2u);
}

}  // namespace
}  // namespace fax_road
