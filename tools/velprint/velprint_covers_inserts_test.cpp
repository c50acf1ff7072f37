// Covers and inserts added through velctl are kept with the printing
// preferences, and a job velprint prints afterwards carries them:
// the settings show them, and the job ticket in front of the job header
// (checked by xmllint) asks the device for the cover and the inserted
// sheet, ahead of a header the PJL checker accepts and the document's own
// pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "printed_job_fixture.h"

namespace printed_covers {
namespace {

using printed_job::FirstPrintedJob;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlRqtm = 3;

class PrintedSpecialPages : public FirstPrintedJob {
 protected:
  ToolRun Velctl(const std::string& args) { return RunTool(Machine() + Bin() + "velctl " + args); }

  // What xmllint finds at an XPath expression of the ticket.
  std::string XPath(const std::string& ticket, const std::string& expression) {
    const auto file = root() / "ticket.xml";
    std::ofstream(file, std::ios::binary) << ticket;
    std::string found = RunTool("xmllint --xpath " + ShellQuoted(expression) + " " + ShellQuoted(file)).out;
    if (!found.empty() && found.back() == '\n') found.pop_back();
    return found;
  }
};

TEST_F(PrintedSpecialPages, ACoverAndAnInsertFromTheStoreReachTheJob) {
  InstallWholeDriver();
  ToolRun run = Velctl("specialpages Corvus add cover CoverOptions=FrontOnly CoverPrintingOptions=Printed");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Velctl("specialpages Corvus add insert InsertPages=2 SPPaperColor=Blue");
  ASSERT_EQ(run.exit_code, 0) << run.out;

  // The job's settings: the list's first cover sets the cover options.
  run = Velctl("features Corvus");
  EXPECT_NE(run.out.find("\nCoverOptions = FrontOnly\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nSpecialPagesSummary = front-cover, insert 2 (1 sheet)\n"), std::string::npos)
      << "two records, a front cover first";

  std::string out;
  const DWORD job = Print(Document(3), "", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const size_t end = bytes.find("</ZZZTKF>");
  ASSERT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << bytes.substr(0, 200);
  ASSERT_NE(end, std::string::npos);
  const std::string ticket = bytes.substr(0, end + 9);
  const auto file = root() / "job-ticket.xml";
  std::ofstream(file, std::ios::binary) << ticket;
  EXPECT_EQ(RunTool("xmllint --noout " + ShellQuoted(file)).exit_code, 0) << ticket;
  EXPECT_EQ(XPath(ticket, "count(/ZZZTKF/job-template-attributes/cover-front)"), "1");
  EXPECT_EQ(XPath(ticket, "string(//cover-front/cover-type)"), "print-front");
  EXPECT_EQ(XPath(ticket, "count(//insert-sheet/value)"), "1");
  EXPECT_EQ(XPath(ticket, "string(//insert-sheet/value/insert-after-page-number)"), "2");
  EXPECT_EQ(XPath(ticket, "string(//insert-sheet/value/insert-count)"), "1");
  EXPECT_EQ(XPath(ticket, "string(//insert-sheet//media-color)"), "blue");
  // The paper of each: the store's paper size (Letter by default) and type.
  for (const char* sheet : {"//cover-front", "//insert-sheet/value"}) {
    SCOPED_TRACE(sheet);
    EXPECT_EQ(XPath(ticket, std::string("string(") + sheet + "/media-col/media-type)"), "stationery");
    EXPECT_EQ(XPath(ticket, std::string("string(") + sheet + "/media-col/media-size/x-dimension)"), "21590");
    EXPECT_EQ(XPath(ticket, std::string("string(") + sheet + "/media-col/media-size/y-dimension)"), "27940");
  }

  // The job header follows the ticket directly; the device makes the cover
  // and the inserted sheet, the job holds the document's three pages.
  const size_t language = bytes.find("@PJL ENTER LANGUAGE", end);
  ASSERT_NE(language, std::string::npos);
  const std::string header = bytes.substr(end + 9, bytes.find('\n', language) + 1 - (end + 9));
  const Qvpf::testing::PjlCheck check = Qvpf::testing::CheckPjlHeader(header, kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(check.ok) << check.error << "\n" << header;
  const std::string pages = PageSizes(job, "pages");
  EXPECT_EQ(std::count(pages.begin(), pages.end(), '\n'), 3) << pages;
  const Qvpf::testing::PjlTrailerCheck trailer = Trailer(bytes, kStyleJobAttr, kPdlRqtm);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_EQ(trailer.pages.size(), 3u);
}

// The list made in the printing preferences (velui-run works the tab and
// closes the sheet with OK) is read by velctl in a new process, and the job
// velprint prints afterwards names each special page in its ticket, on the
// paper chosen for it.
TEST_F(PrintedSpecialPages, TheListOfThePrintingPreferencesReachesTheJob) {
  InstallWholeDriver();
  const auto script = root() / "sheet.txt";
  std::ofstream(script) << "tab 5\n"
                           "click 3009\ntype 3202 3-4, 7\nkey tab\nok\n"
                           "click 3008\nselect 3101 Front and Back\nclick 3102\nselect 3401 A4 (210 x 297 mm)\nok\nok\n"
                           "click 3010\ntype 3302 5-9\nkey tab\nselect 3301 2-Sided (Short Edge)\nok\n"
                           "ok\n";
  ToolRun run = RunTool(Machine() + Bin() + "velui-run document Corvus " + ShellQuoted(script) + " --out " +
                        ShellQuoted(root() / "sheet"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_NE(run.out.find("sheet closed with OK"), std::string::npos) << run.out;

  run = Velctl("specialpages Corvus list");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  for (const char* row : {"1 front-cover Front Cover: ", "2 insert 3: ", "3 insert 4: ", "4 exception 5-9: ",
                          "5 insert 7: ", "6 back-cover Back Cover: "})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;

  std::string out;
  const DWORD job = Print(Document(10), "", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const size_t end = bytes.find("</ZZZTKF>");
  ASSERT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << bytes.substr(0, 200);
  ASSERT_NE(end, std::string::npos);
  const std::string ticket = bytes.substr(0, end + 9);
  const auto file = root() / "job-ticket.xml";
  std::ofstream(file, std::ios::binary) << ticket;
  EXPECT_EQ(RunTool("xmllint --noout " + ShellQuoted(file)).exit_code, 0) << ticket;
  EXPECT_EQ(XPath(ticket, "count(//cover-front)"), "1") << ticket;
  EXPECT_EQ(XPath(ticket, "count(//cover-back)"), "1");
  EXPECT_EQ(XPath(ticket, "count(//insert-sheet/value)"), "3");
  std::string after;
  for (int i = 1; i <= 3; ++i)
    after += XPath(ticket, "string((//insert-sheet/value)[" + std::to_string(i) + "]/insert-after-page-number)") + " ";
  EXPECT_EQ(after, "3 4 7 ");
  EXPECT_EQ(XPath(ticket, "count(//page-overrides/value)"), "1");
  EXPECT_EQ(XPath(ticket, "string(//page-overrides/value/pages/value/lower-bound)"), "5");
  EXPECT_EQ(XPath(ticket, "string(//page-overrides/value/pages/value/upper-bound)"), "9");
  // Both covers on the A4 chosen for them; the inserts and the range on
  // the paper the add dialogs start with.
  for (const char* cover : {"//cover-front", "//cover-back"}) {
    SCOPED_TRACE(cover);
    EXPECT_EQ(XPath(ticket, std::string("string(") + cover + "/media-col/media-size/x-dimension)"), "21000");
    EXPECT_EQ(XPath(ticket, std::string("string(") + cover + "/media-col/media-size/y-dimension)"), "29700");
  }
  const size_t language = bytes.find("@PJL ENTER LANGUAGE", end);
  ASSERT_NE(language, std::string::npos);
  const std::string header = bytes.substr(end + 9, bytes.find('\n', language) + 1 - (end + 9));
  const Qvpf::testing::PjlCheck check = Qvpf::testing::CheckPjlHeader(header, kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(check.ok) << check.error << "\n" << header;
}

// A custom size entered for covers on one paper (300 x 200 mm, exchanged
// after the warning) is both covers' size in a new process and in the
// ticket of the job printed afterwards.
TEST_F(PrintedSpecialPages, ACustomCoverSizeReachesTheTicket) {
  InstallWholeDriver();
  const auto retype = [](int id, const std::string& text) {
    const std::string field = std::to_string(id);
    return "click " + field + "\nkey end\nkey home shift\ntype " + field + " " + text + "\n";
  };
  const auto script = root() / "sheet.txt";
  std::ofstream(script) << "tab 5\nclick 3008\nselect 3101 Front and Back\nclick 3102\n"
                           "select 3401 Custom Size (210 x 297 mm)\nclick 25209\n" +
                               retype(25201, "300.0") + retype(25205, "200.0") +
                               "key tab\nanswer ok\nok\nok\nok\nok\n";
  ToolRun run = RunTool(Machine() + Bin() + "velui-run document Corvus " + ShellQuoted(script) + " --out " +
                        ShellQuoted(root() / "sheet"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_NE(run.out.find("sheet closed with OK"), std::string::npos) << run.out;

  run = Velctl("specialpages Corvus list");
  for (const char* row : {"1 front-cover Front Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)",
                          "2 back-cover Back Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)"})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;

  std::string out;
  const DWORD job = Print(Document(2), "", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const size_t end = bytes.find("</ZZZTKF>");
  ASSERT_NE(end, std::string::npos) << bytes.substr(0, 200);
  const std::string ticket = bytes.substr(0, end + 9);
  const auto file = root() / "job-ticket.xml";
  std::ofstream(file, std::ios::binary) << ticket;
  EXPECT_EQ(RunTool("xmllint --noout " + ShellQuoted(file)).exit_code, 0) << ticket;
  for (const char* cover : {"//cover-front", "//cover-back"}) {
    SCOPED_TRACE(cover);
    EXPECT_EQ(XPath(ticket, std::string("string(") + cover + "/media-col/media-size/x-dimension)"), "20000");
    EXPECT_EQ(XPath(ticket, std::string("string(") + cover + "/media-col/media-size/y-dimension)"), "30000");
  }
  const size_t language = bytes.find("@PJL ENTER LANGUAGE", end);
  ASSERT_NE(language, std::string::npos);
  const std::string header = bytes.substr(end + 9, bytes.find('\n', language) + 1 - (end + 9));
  const Qvpf::testing::PjlCheck check = Qvpf::testing::CheckPjlHeader(header, kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(check.ok) << check.error << "\n" << header;
}

// Transparency separators chosen in their dialog (from the paper menu of
// the basic tab) reach the printed job: the PCL XL header asks for blank
// slip sheets from the tray chosen, the RQTM job's trailer names them;
// both pass the PJL checker.
TEST_F(PrintedSpecialPages, TransparencySeparatorsReachTheJob) {
  Install(true, {}, true);
  const auto script = root() / "sheet.txt";
  std::ofstream(script) << "tab 1\nmenu 23402 Transparency Separators\nselect 23421 Blank Sheets\n"
                           "select 23423 Tray 1\nok\nok\n";
  const ToolRun run = RunTool(Machine() + Bin() + "velui-run document Corvus " + ShellQuoted(script) + " --out " +
                              ShellQuoted(root() / "sheet"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_NE(run.out.find("sheet closed with OK"), std::string::npos) << run.out;

  const struct {
    const char* changes;
    int pdl;
  } languages[] = {{"PDLKind=PCL", 1}, {"PDLKind=RQTM", kPdlRqtm}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.changes);
    std::string out;
    const DWORD job = Print(Document(2), language.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const auto header = Header(bytes, kStyleJobAttr, language.pdl);
    ASSERT_TRUE(header.ok) << header.error;
    const std::string lines = HeaderLines(header);
    const auto trailer = Trailer(bytes, kStyleJobAttr, language.pdl);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    if (language.pdl == 1) {
      EXPECT_NE(lines.find("@PJL SET SLIPSHEET=BLANK\n@PJL SET SLIPSHEETFEEDER=TRAY1\n"), std::string::npos) << lines;
    } else {
      EXPECT_EQ(lines.find("SLIPSHEET"), std::string::npos) << lines;
      ASSERT_TRUE(trailer.info.contains("SLIPSHEET"));
      EXPECT_EQ(trailer.info.at("SLIPSHEET"), "EMPTY");
    }
  }
}

// Without special pages there is no ticket: the job starts with its header.
TEST_F(PrintedSpecialPages, NoSpecialPagesNoTicket) {
  InstallWholeDriver();
  ASSERT_EQ(Velctl("specialpages Corvus add insert InsertPages=2").exit_code, 0);
  ASSERT_EQ(Velctl("specialpages Corvus remove all").exit_code, 0);
  std::string out;
  const DWORD job = Print(Document(1), "", &out);
  ASSERT_NE(job, 0u) << out;
  EXPECT_EQ(JobBytes(job).rfind("\x1b%-12345X", 0), 0u);
}

}  // namespace
}  // namespace printed_covers
