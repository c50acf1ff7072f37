#include "jobheader/jobinfo/job_info_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "description/driver/driver_test_support.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using JobInfoFileNames = velwin::testing::SysRootTest;

JOB_INFO_1W Job(const char16_t* user, const char16_t* machine, SYSTEMTIME submitted) {
  JOB_INFO_1W job{};
  job.pUserName = const_cast<LPWSTR>(user);
  job.pMachineName = const_cast<LPWSTR>(machine);
  job.Submitted = submitted;
  return job;
}

// The pair of characters a byte must give.
std::string Pair(BYTE byte) {
  static const char kTable[] = "01234567890ABCDEF";
  return {kTable[byte >> 4], kTable[byte & 0xF]};
}

// Submit time, user and machine as the record lays them out, and the
// cuts of long names.
TEST_F(JobInfoFileNames, RecordLayoutAndCuts) {
  const SYSTEMTIME when{2026, 12, 5, 18, 10, 22, 1, 999};
  const struct {
    const char16_t* user;
    const char16_t* machine;
    std::u16string storedUser;
    std::u16string storedMachine;
  } kCases[] = {
      {u"alice", u"HOST", u"alice", u"HOST"},
      {u"exactlytwentycharsAB", u"M", u"exactlytwentycharsAB", u"M"},
      {u"abcdeVWXYZvwxyz0123456789", u"M", u"VWXYZvwxyz0123456789", u"M"},  // 25: last 20
      {u"u", u"MACHINE-NAME-OF-FORTY-CHARACTERS-0123456", u"u", u"MACHINE-NAME-OF"},
      {nullptr, nullptr, u"", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(velwin::ToUtf8(c.storedUser));
    Qvpf::CJobInfoFileName name;
    ASSERT_EQ(name.SetInfo(Job(c.user, c.machine, when)), S_OK);
    const auto& r = name.Record();
    const BYTE head[9] = {0xEA, 0x07, 12, 18, 10, 22, 1, 0xE7, 0x03};
    EXPECT_TRUE(std::equal(head, head + 9, r.begin()));
    std::u16string user, machine;
    for (size_t i = 9; i < 51 && (r[i] || r[i + 1]); i += 2) user.push_back(static_cast<char16_t>(r[i] | r[i + 1] << 8));
    for (size_t i = 51; i < 83 && (r[i] || r[i + 1]); i += 2) machine.push_back(static_cast<char16_t>(r[i] | r[i + 1] << 8));
    EXPECT_EQ(user, c.storedUser);
    EXPECT_EQ(machine, c.storedMachine);
    // Terminators and the rest stay zero.
    for (size_t i = 9 + 2 * user.size(); i < 51; ++i) EXPECT_EQ(r[i], 0) << i;
    for (size_t i = 51 + 2 * machine.size(); i < 83; ++i) EXPECT_EQ(r[i], 0) << i;
  }
}

// Every byte gives its pair of the seventeen-character table; the name is
// 170 characters with ".fif"; a fresh object answers E_FAIL untouched.
TEST_F(JobInfoFileNames, NameCharactersAndLength) {
  Qvpf::CJobInfoFileName fresh;
  std::u16string name = u"kept";
  EXPECT_EQ(fresh.GetName(&name), E_FAIL);
  EXPECT_EQ(name, u"kept");

  // Year 0xAF0A puts bytes 0x0A and 0xAF first; the minute 0x5B third.
  Qvpf::CJobInfoFileName set;
  set.SetInfo(Job(u"\u5B5B", u"x", SYSTEMTIME{0xAF0A, 0x5B, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(set.GetName(&name), S_OK);
  ASSERT_EQ(name.size(), 170u);
  EXPECT_TRUE(name.ends_with(u".fif"));
  EXPECT_EQ(name.substr(0, 6), u"000E5A");
  EXPECT_EQ(name.find(u'F'), std::u16string::npos);
  std::string expected;
  for (const BYTE b : set.Record()) expected += Pair(b);
  EXPECT_EQ(velwin::ToUtf8(name.substr(0, 166)), expected);
  EXPECT_EQ(name.substr(18, 4), u"5A5A");  // the user's one character
}

// Through the spooler: the name of a real job follows its record, and a
// job that is not there gives E_FAIL.
TEST_F(JobInfoFileNames, NameOfASpooledJob) {
  velwin::SetMachineSetting("user.name", "carol");
  Qvpf::testing::InstallPrinter(u"P", u"Vel Model", {});
  Qvpf::testing::PrinterHandle printer(u"P");
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Doc"), nullptr, const_cast<LPWSTR>(u"RAW")};
  const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(id, 0u);
  std::u16string name;
  ASSERT_EQ(Qvpf::GetJobInfoFileName(printer, id, &name), S_OK);
  DWORD needed = 0;
  GetJobW(printer, id, 1, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetJobW(printer, id, 1, buffer.data(), needed, &needed));
  Qvpf::CJobInfoFileName same;
  same.SetInfo(*reinterpret_cast<JOB_INFO_1W*>(buffer.data()));
  std::u16string expected;
  same.GetName(&expected);
  EXPECT_EQ(name, expected);
  EXPECT_EQ(name.substr(18, 10), u"6300610072");  // "car" in UTF-16
  EXPECT_EQ(Qvpf::GetJobInfoFileName(printer, id + 100, &name), E_FAIL);
  EndDocPrinter(printer);
}

}  // namespace
