// A job killed mid-way: the next job of the printer removes the temporary
// files it left, but never those of a job that is still running (stopped
// here while the next job runs), which then ends whole; veladmin job clean
// removes the killed job, which the spooler marked incomplete.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "pdf/coloured_pages_test_support.h"
#include "printed_job_fixture.h"

extern char** environ;

namespace killed_job {
namespace {

namespace fs = std::filesystem;
using printed_job::RunTool;
using printed_job::ShellQuoted;
using printed_job::ToolRun;

class KilledJob : public printed_job::FirstPrintedJob {
 protected:
  // velprint printing `document` in a process of its own.
  pid_t StartPrint(const std::string& document) {
    const std::string command = "VEL_SYSROOT=" + ShellQuoted(root()) + " exec " + Bin() + "velprint print Corvus " +
                                document + " >" + ShellQuoted(root() / "background.out") + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    return pid;
  }
  // The files in the machine's temporary folder.
  std::set<std::string> TempFiles() {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root() / "c" / "Windows" / "Temp", ec))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Waits until the graphics library of a running job has made its files.
  bool AwaitLibraryFiles(const std::set<std::string>& before) {
    for (int i = 0; i < 1200; ++i) {
      for (const std::string& name : TempFiles())
        if (!before.count(name) && name.find("tmpsif_") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  std::string JobList() { return RunTool(Machine() + Bin() + "veladmin job list Corvus").out; }
};

TEST_F(KilledJob, TheNextJobRemovesItsFilesAndCleanItsJob) {
  Install();
  const fs::path pdf = root() / "long.pdf";
  velprint::testing::WriteColouredPdf(pdf, std::vector<uint32_t>(40, 0x808080));
  const fs::path short_pdf = root() / "short.pdf";
  velprint::testing::WriteColouredPdf(short_pdf, {0xFF0000, 0x00C000, 0x0000FF});

  // Killed while it draws its pages: its files stay, its job is incomplete.
  const pid_t killed = StartPrint(ShellQuoted(pdf));
  ASSERT_TRUE(AwaitLibraryFiles({}));
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  EXPECT_EQ(Wait(killed), -SIGKILL);
  const std::set<std::string> left = TempFiles();
  ASSERT_FALSE(left.empty());

  // Another job, stopped while it draws, and a third that runs meanwhile.
  const pid_t stopped = StartPrint(ShellQuoted(short_pdf));
  ASSERT_TRUE(AwaitLibraryFiles(left));
  ASSERT_EQ(kill(stopped, SIGSTOP), 0);
  const std::set<std::string> running = [&] {
    std::set<std::string> names;
    for (const std::string& name : TempFiles())
      if (!left.count(name)) names.insert(name);
    return names;
  }();
  std::string out;
  const DWORD next = Print(printed_job::ShellQuoted(fs::path(VEL_SAMPLES) / "print" / "first-job.prn"), "", &out);
  EXPECT_NE(next, 0u) << out;
  EXPECT_EQ(TempFiles(), running) << "the killed job's files go, the running job's stay";

  ASSERT_EQ(kill(stopped, SIGCONT), 0);
  EXPECT_EQ(Wait(stopped), 0);
  EXPECT_TRUE(TempFiles().empty());
  std::string list = JobList();
  EXPECT_NE(list.find("\tincomplete\tlong.pdf\t"), std::string::npos) << list;
  // The stopped job ended whole.
  const size_t at = list.find("\tready\tshort.pdf\t");
  ASSERT_NE(at, std::string::npos) << list;
  const DWORD resumed = static_cast<DWORD>(std::stoul(list.substr(list.rfind('\n', at) + 1)));
  EXPECT_EQ(Trailer(JobBytes(resumed), 3, 3).info["PHYSICALPAGES"], "3");

  const ToolRun clean = RunTool(Machine() + Bin() + "veladmin job clean Corvus");
  EXPECT_EQ(clean.exit_code, 0) << clean.out;
  EXPECT_NE(clean.out.find("1 incomplete job removed"), std::string::npos) << clean.out;
  list = JobList();
  EXPECT_EQ(list.find("incomplete"), std::string::npos) << list;
  EXPECT_NE(list.find("\tready\tshort.pdf\t"), std::string::npos) << list;
  EXPECT_NE(list.find("\tready\tfirst-job.prn\t"), std::string::npos) << list;
  // Nothing more to clean.
  EXPECT_NE(RunTool(Machine() + Bin() + "veladmin job clean Corvus").out.find("0 incomplete jobs removed"),
            std::string::npos);
}

}  // namespace
}  // namespace killed_job
