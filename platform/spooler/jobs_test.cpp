/*
 * Exercises print jobs from start to removal: opening a document, writing bytes, listing and
 * changing jobs, and deleting them. Tests drive the public calls through a printer handle, then
 * cross-check the outcome through the job listing, the stored bytes or the spool file on disk. The
 * order of calls matters, because a handle carries at most one open document and writes need one.
 * The user name is a machine setting that tests switch midway to act as somebody else.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <string>


#include "spooler/test_support.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_time.h"

namespace velwin::spooler {
namespace {

using namespace velwin::spooler::testing;

class JobsTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { AddPrinter(u"P"); }
};

DWORD StartDoc(HANDLE h, const WCHAR* name, const WCHAR* datatype = nullptr) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(name), nullptr, const_cast<LPWSTR>(datatype)};
  return StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
}

// Succeeds only if the call reports the full count. The odd starting value of `written` exposes a
// call that returns TRUE without storing a count, notably for an empty write, where 0 is expected.
bool Write(HANDLE h, std::string_view bytes) {
  DWORD written = 12345;
  const BOOL ok = WritePrinter(h, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written);
  return ok && written == bytes.size();
}

// The id is padded to at least five digits, so job 7 is 00007.SPL. A ten-digit id still fits: 10 +
// 4 characters and the terminator take 15 of the 16 bytes.
std::filesystem::path SpoolFile(DWORD id) {
  char name[16];
  std::snprintf(name, sizeof name, "%05u.SPL", id);
  return HostPath(u"C:\\Windows\\System32\\spool\\PRINTERS") / name;
}

// The strings of the returned JOB_INFO_1W point into this buffer, so keep the vector alive while
// reading them.
std::vector<BYTE> Job(HANDLE h, DWORD id) {
  return Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetJobW(h, id, 1, b, cb, n); });
}

TEST_F(JobsTest, RawJobRoundTripsItsBytes) {
  SetMachineSetting("user.name", "alice");
  Printer p(u"P", PRINTER_ACCESS_USE);
  const DWORD id = StartDoc(p, u"Report.pdf");
  ASSERT_NE(id, 0u) << GetLastError();
  ASSERT_TRUE(StartPagePrinter(p));
  // The explicit length counts the escape byte and CR LF but not the literal's terminator.
  std::string payload("\x1b%-12345X@PJL\r\n", 15);
  // Embedded zero bytes catch code that treats data as a string, and the total of 15 + 70000 + 3 =
  // 70018 bytes exceeds a 16-bit length. The "end" marker would reveal a cut tail.
  payload += std::string(70000, '\0') + "end";
  ASSERT_TRUE(Write(p, payload));
  ASSERT_TRUE(Write(p, ""));  // an empty write succeeds
  ASSERT_TRUE(EndPagePrinter(p));
  ASSERT_TRUE(StartPagePrinter(p));
  ASSERT_TRUE(Write(p, "page 2"));
  ASSERT_TRUE(EndPagePrinter(p));

  // While spooling the job is listed as such.
  auto spooling = Job(p, id);
  EXPECT_TRUE(reinterpret_cast<JOB_INFO_1W*>(spooling.data())->Status & JOB_STATUS_SPOOLING);
  ASSERT_TRUE(EndDocPrinter(p));

  auto buffer = Job(p, id);
  auto* job = reinterpret_cast<JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(job->JobId, id);
  EXPECT_EQ(WideView(job->pPrinterName), u"P");
  EXPECT_EQ(WideView(job->pDocument), u"Report.pdf");
  EXPECT_EQ(WideView(job->pUserName), u"alice");
  EXPECT_EQ(WideView(job->pDatatype), u"RAW");
  EXPECT_EQ(job->Status & JOB_STATUS_SPOOLING, 0u);
  EXPECT_EQ(job->TotalPages, 2u);
  EXPECT_EQ(job->Position, 1u);
  EXPECT_EQ(job->Priority, DWORD{DEF_PRIORITY});
  SYSTEMTIME now;
  GetSystemTime(&now);
  EXPECT_EQ(job->Submitted.wYear, now.wYear);

  // The 6 is the length of "page 2", giving 70024 bytes: page boundaries are counted in TotalPages
  // but add nothing to the file.
  EXPECT_EQ(std::filesystem::file_size(SpoolFile(id)), payload.size() + 6);
  // The lower-case name checks that printers are found without regard to case.
  auto bytes = ReadJobData(u"p", id);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), payload + "page 2");
  EXPECT_FALSE(ReadJobData(u"Other", id));
  EXPECT_FALSE(ReadJobData(u"P", id + 100));
}

TEST_F(JobsTest, JobCallsNeedAnOpenDocument) {
  Printer p(u"P");
  DWORD written = 5;
  EXPECT_FALSE(WritePrinter(p, const_cast<char*>("x"), 1, &written));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SPL_NO_STARTDOC});
  EXPECT_EQ(written, 0u);
  for (auto call : {StartPagePrinter, EndPagePrinter, EndDocPrinter, AbortPrinter}) {
    // Clears the code left by the previous round, so the expected error must come from this call.
    SetLastError(0);
    EXPECT_FALSE(call(p));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SPL_NO_STARTDOC});
    EXPECT_FALSE(call(reinterpret_cast<HANDLE>(0x99)));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  }
  EXPECT_EQ(StartDoc(reinterpret_cast<HANDLE>(0x99), u"x"), 0u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  Printer server(u"");
  EXPECT_EQ(StartDoc(server, u"x"), 0u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(StartDoc(p, u"x", u"NOT A TYPE"), 0u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_DATATYPE});
  DOC_INFO_1W doc{};
  EXPECT_EQ(StartDocPrinterW(p, 2, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});

  // Succeeding here also shows that the refused starts above left no document open on the handle.
  ASSERT_NE(StartDoc(p, u"first"), 0u);
  EXPECT_EQ(StartDoc(p, u"second"), 0u);  // one document at a time per handle
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PRINTER_STATE});
  // Needs the document opened above; without it the call would fail with ERROR_SPL_NO_STARTDOC
  // instead.
  EXPECT_FALSE(WritePrinter(p, nullptr, 1, &written));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(JobsTest, AbortedJobIsRemoved) {
  Printer p(u"P");
  const DWORD id = StartDoc(p, u"doomed");
  ASSERT_TRUE(Write(p, "data"));
  ASSERT_TRUE(AbortPrinter(p));
  DWORD needed = 0;
  // For a job that exists, a null buffer would give ERROR_INSUFFICIENT_BUFFER, so the error
  // expected below shows that the id is unknown.
  EXPECT_FALSE(GetJobW(p, id, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_FALSE(ReadJobData(u"P", id));
  EXPECT_FALSE(std::filesystem::exists(SpoolFile(id)));
}

TEST_F(JobsTest, ClosingEndsTheDocument) {
  // A raw handle, since the test itself must close it before reading the job back.
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &h, nullptr));
  const DWORD id = StartDoc(h, u"unfinished");
  ASSERT_TRUE(Write(h, "kept"));
  ASSERT_TRUE(ClosePrinter(h));
  auto bytes = ReadJobData(u"P", id);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 4u);
}

TEST_F(JobsTest, EnumJobsAndControl) {
  SetMachineSetting("user.name", "bob");
  Printer p(u"P", PRINTER_ACCESS_USE);
  DWORD ids[3];
  for (int i = 0; i < 3; ++i) {
    ids[i] = StartDoc(p, (u"doc" + std::u16string(1, u'0' + i)).c_str());
    ASSERT_TRUE(EndDocPrinter(p));
  }
  DWORD needed = 0, returned = 9;
  // The first job index is zero-based: starting at 1 skips ids[0] and returns two of the three
  // jobs. Position still counts from the head of the whole queue, hence 3 for the last one.
  ASSERT_FALSE(EnumJobsW(p, 1, 10, 1, nullptr, 0, &needed, &returned));
  ASSERT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumJobsW(p, 1, 10, 1, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u);
  auto* jobs = reinterpret_cast<JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(jobs[0].JobId, ids[1]);
  EXPECT_EQ(jobs[1].Position, 3u);
  EXPECT_EQ(WideView(jobs[1].pDocument), u"doc2");

  // The owner may change and delete their job; priority is range-checked.
  auto info = Job(p, ids[0]);
  auto* job = reinterpret_cast<JOB_INFO_1W*>(info.data());
  job->Priority = 99;
  // Leaves the job's place in the queue alone, so only the priority changes.
  job->Position = JOB_POSITION_UNSPECIFIED;
  ASSERT_TRUE(SetJobW(p, ids[0], 1, info.data(), 0)) << GetLastError();
  EXPECT_EQ(reinterpret_cast<JOB_INFO_1W*>(Job(p, ids[0]).data())->Priority, 99u);
  job->Priority = 100;
  EXPECT_FALSE(SetJobW(p, ids[0], 1, info.data(), 0));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PRIORITY});
  ASSERT_TRUE(SetJobW(p, ids[0], 0, nullptr, JOB_CONTROL_PAUSE));
  EXPECT_TRUE(reinterpret_cast<JOB_INFO_1W*>(Job(p, ids[0]).data())->Status & JOB_STATUS_PAUSED);

  // Someone else's job needs administer rights.
  SetMachineSetting("user.name", "carol");
  // The same handle could change bob's job a moment ago; ownership is judged by the current user
  // at each call, not by who opened the handle.
  EXPECT_FALSE(SetJobW(p, ids[1], 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  Printer admin(u"P");
  EXPECT_TRUE(SetJobW(admin, ids[1], 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_TRUE(DeleteJob(u"P", ids[2]));
  EXPECT_FALSE(DeleteJob(u"P", ids[2]));
  // The buffer sized for two jobs is reused, as only ids[0] is left.
  ASSERT_TRUE(EnumJobsW(p, 0, 10, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &returned));
  EXPECT_EQ(returned, 1u);
  EXPECT_FALSE(SetJobW(p, 999999, 0, nullptr, JOB_CONTROL_PAUSE));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(JobsTest, DeletingThePrinterRemovesItsJobs) {
  DWORD id = 0;
  {
    Printer p(u"P");
    id = StartDoc(p, u"x");
    ASSERT_TRUE(EndDocPrinter(p));
    ASSERT_TRUE(ReadJobData(u"P", id));
    ASSERT_TRUE(DeletePrinter(p));
  }
  EXPECT_FALSE(std::filesystem::exists(SpoolFile(id)));
}

// A writer that ends without EndDocPrinter leaves a job that is spooling no
// more: the spooler marks it incomplete when it next starts, and leaves the
// jobs whose writers still run alone.
TEST_F(JobsTest, JobsOfWritersThatEndedAreMarkedIncomplete) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // _exit runs no destructors, so this handle is never closed. A normal return would close it,
    // and closing ends the document.
    Printer p(u"P", PRINTER_ACCESS_USE);
    if (StartDoc(p, u"killed") == 0 || !Write(p, "half a job")) _exit(2);
    _exit(0);  // as if killed: no EndDocPrinter
  }
  int status = 0;
  // Waiting first guarantees that the writer is gone and that its job precedes "running" in the
  // listing.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Printer p(u"P", PRINTER_ACCESS_USE);
  const DWORD running = StartDoc(p, u"running");
  ASSERT_NE(running, 0u);
  // Copies the status texts out, because they point into the local buffer.
  auto statuses = [](HANDLE h) {
    DWORD needed = 0, returned = 0;
    std::vector<BYTE> buffer(4096);
    EXPECT_TRUE(EnumJobsW(h, 0, 10, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &returned));
    std::vector<std::pair<DWORD, std::u16string>> out;
    const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) out.emplace_back(jobs[i].Status, std::u16string(WideView(jobs[i].pStatus)));
    return out;
  };
  auto before = statuses(p);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].first, DWORD{JOB_STATUS_SPOOLING}) << "not marked while this process's spooler runs";

  SetSystemRoot(SystemRoot());  // the spooler starts again
  Printer again(u"P", PRINTER_ACCESS_USE);
  auto after = statuses(again);
  ASSERT_EQ(after.size(), 2u);
  // Compares the whole status, so the spooling bit must be gone as well as the error bit set.
  EXPECT_EQ(after[0].first, DWORD{JOB_STATUS_ERROR});
  EXPECT_EQ(after[0].second, kIncompleteJobStatus);
  EXPECT_EQ(after[1].first, DWORD{JOB_STATUS_SPOOLING}) << "its writer is still at work";
}

}  // namespace
}  // namespace velwin::spooler
