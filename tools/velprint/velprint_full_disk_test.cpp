// A disk that fills while a job stores its pages. The print host has
// nobody to answer the write-failure question: the job fails after the one
// retry the box's default button gives, with its reason, instead of asking
// again for ever, and leaves no job behind.
//
// The disk is full through the file-size limit of the process (with
// SIGXFSZ ignored a write past it fails), which any user may lower.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "printed_job_fixture.h"

namespace full_disk_road {
namespace {

namespace fs = std::filesystem;
using printed_job::RunTool;
using printed_job::ShellQuoted;
using printed_job::ToolRun;

// Limit of every file velprint writes, in the shell's 512-byte blocks: the
// machine's database and the job's own file stay below it, the stored
// pages of the document pass it.
constexpr int kFileLimitBlocks = 2048;
// Lines of output after which velprint is stopped (it dies writing to the
// closed pipe): a job that keeps asking ends there, not at a timeout.
constexpr int kOutputLines = 400;
constexpr char kBox[] = "[message box";

class FullDiskJob : public printed_job::FirstPrintedJob {
 protected:
  // Pages that each draw one picture of noise, which no compression makes
  // small: every stored page holds its bits.
  std::string NoiseDocument(int pages) {
    constexpr int kSide = 256;
    std::ostringstream text;
    text << "vel-print 1\nresolution 300\nimage noise " << kSide << ' ' << kSide << " 24\n";
    uint32_t seed = 12345;
    static const char kDigits[] = "0123456789ABCDEF";
    for (int y = 0; y < kSide; ++y) {
      text << "row ";
      for (int x = 0; x < kSide * 3; ++x) {
        seed = seed * 1103515245u + 12345u;
        const unsigned byte = (seed >> 16) & 0xFF;
        text << kDigits[byte >> 4] << kDigits[byte & 0xF];
      }
      text << '\n';
    }
    text << "end\n";
    for (int i = 0; i < pages; ++i) text << "page\nstretch noise 100 100 1200 1200\n";
    const fs::path path = root() / "noise.prn";
    std::ofstream(path, std::ios::binary) << text.str();
    return ShellQuoted(path);
  }

  // velprint under the file-size limit with every message box on its
  // output; "exit N" ends the output when velprint ended by itself.
  ToolRun PrintOnFullDisk(const std::string& document, const std::string& changes) {
    const std::string velprint = Machine() + "VEL_MSGBOX_STDERR=1 " + Bin() + "velprint print Corvus " + document +
                                 " " + changes;
    return RunTool("( trap '' XFSZ; ulimit -f " + std::to_string(kFileLimitBlocks) + "; " + velprint +
                   "; echo \"exit $?\" ) 2>&1 | head -n " + std::to_string(kOutputLines));
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
};

TEST_F(FullDiskJob, AJobWhosePagesCannotBeStoredFailsAfterOneRetry) {
  Install();
  const std::string document = NoiseDocument(40);
  const char* const cases[] = {"PageOrder=BackToFront", "PDLKind=PCL PageOrder=BackToFront"};
  for (const char* changes : cases) {
    SCOPED_TRACE(changes);
    const ToolRun run = PrintOnFullDisk(document, changes);
    if (run.out.find("\nexit ") == std::string::npos) {
      ADD_FAILURE() << "velprint kept asking:\n" << run.out.substr(0, 600);
      continue;
    }
    EXPECT_EQ(run.out.find("\nexit 0"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("spooled job"), std::string::npos) << run.out;
    // One question, answered by its default button (OK, try again); the
    // retry failed too, and nobody was there to be asked again.
    EXPECT_EQ(Count(run.out, kBox), 1) << run.out;
    EXPECT_NE(run.out.find("Unable to write to print file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("failed: StretchDIBits: There is not enough space on the disk"), std::string::npos)
        << "the job fails with its reason:\n"
        << run.out;
    const ToolRun jobs = RunTool(Machine() + Bin() + "veladmin job list Corvus");
    EXPECT_EQ(jobs.out, "no jobs\n") << "a failed job is not left finished";
  }
}

// The question the job asks is the user's to answer: a --ui-script
// answers it, and its journal names the box and the button it returned.
TEST_F(FullDiskJob, TheJobsQuestionIsAnsweredByTheUiScript) {
  Install();
  const std::string document = NoiseDocument(40);
  const fs::path script = root() / "answers.txt";
  std::ofstream(script) << "# the job asks whether to try again\nanswer cancel\n";
  const fs::path out = root() / "ui";
  const ToolRun run = PrintOnFullDisk(document, "PageOrder=BackToFront --ui-script " + ShellQuoted(script) +
                                                    " --ui-out " + ShellQuoted(out));
  ASSERT_NE(run.out.find("\nexit "), std::string::npos) << "velprint kept asking:\n" << run.out.substr(0, 600);
  EXPECT_EQ(run.out.find("spooled job"), std::string::npos) << run.out;
  EXPECT_EQ(Count(run.out, kBox), 1) << run.out;
  std::ifstream in(out / "journal.txt", std::ios::binary);
  const std::string journal((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(journal.find("message box"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Unable to write to print file"), std::string::npos) << journal;
  EXPECT_NE(journal.find("-> Cancel\n"), std::string::npos) << journal;
}

}  // namespace
}  // namespace full_disk_road
