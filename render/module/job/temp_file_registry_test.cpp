// The registry bookkeeping of the job's temporary files, on a fresh
// machine: registration, removal, and the clean-up at the next job start
// that deletes only the driver's own files.
#include "module/job/temp_file_registry.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "module/context/work_files.h"
#include "module/output/page_store_file.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

constexpr const char16_t* kBase = u"Software\\Corvus Test\\Driver Data\\";

class TempFileRegistry : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { SetTempFileRegistryBase(kBase); }

  static std::u16string TempFolder() {
    WCHAR folder[MAX_PATH] = {};
    const DWORD n = GetTempPathW(MAX_PATH, folder);
    return std::u16string(folder, n);
  }
  static std::u16string KeyOf(const std::u16string& path) {
    std::u16string name = path;
    for (char16_t& c : name)
      if (c == u'\\') c = u'/';
    return std::u16string(kBase) + u"TempFile\\" + name;
  }
  static bool KeyExists(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  static bool FileExists(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // A file with the given content, registered as a job's temporary file.
  static void MakeRegistered(const std::u16string& path) {
    const HANDLE file = OpenWorkFile(path.c_str(), kWorkFileCreate);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << velwin::ToUtf8(path);
    CloseHandle(file);
    ASSERT_EQ(RegisterTempFile(path.c_str()), 0) << velwin::ToUtf8(path);
  }
  static std::u16string NewTempName() {
    WCHAR name[MAX_PATH] = {};
    EXPECT_EQ(CreateTempFileName(name), 1);
    return name;
  }
};

TEST_F(TempFileRegistry, RegisterAndUnregister) {
  const std::u16string path = NewTempName();
  ASSERT_EQ(RegisterTempFile(path.c_str()), 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(path).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  WCHAR stamp[64] = {};
  DWORD bytes = sizeof stamp;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(stamp), &bytes), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_TRUE(std::regex_match(velwin::ToUtf8(stamp), std::regex(R"(\[\d{4},\d\d/\d\d,\d\d:\d\d:\d\d\])")))
      << velwin::ToUtf8(stamp);
  ASSERT_EQ(UnregisterTempFile(path.c_str()), 0);
  EXPECT_FALSE(KeyExists(path));
  EXPECT_EQ(UnregisterTempFile(path.c_str()), -1);

  // The whole key name holds at most 263 characters.
  const std::u16string prefix = std::u16string(kBase) + u"TempFile\\";
  const std::u16string fits = u"C:\\" + std::u16string(263 - prefix.size() - 3, u'a');
  EXPECT_EQ(RegisterTempFile(fits.c_str()), 0);
  EXPECT_EQ(RegisterTempFile((fits + u"a").c_str()), -1);
  EXPECT_EQ(RegisterTempFile(u""), -1);
  EXPECT_EQ(RegisterTempFile(nullptr), -1);
}

TEST_F(TempFileRegistry, BaseKey) {
  WCHAR buffer[128] = {};
  ASSERT_TRUE(GetTempFileRegistryBase(buffer, 128));
  EXPECT_EQ(std::u16string(buffer), kBase);
  EXPECT_FALSE(GetTempFileRegistryBase(buffer, 5));
  SetTempFileRegistryBase(u"Software\\Other");  // a missing backslash is added
  ASSERT_TRUE(GetTempFileRegistryBase(buffer, 128));
  EXPECT_EQ(std::u16string(buffer), u"Software\\Other\\");
  SetTempFileRegistryBase(u"");  // an empty base keeps the one in use
  ASSERT_TRUE(GetTempFileRegistryBase(buffer, 128));
  EXPECT_EQ(std::u16string(buffer), u"Software\\Other\\");
}

TEST_F(TempFileRegistry, OwnTempFilePaths) {
  const std::u16string temp = TempFolder();
  WCHAR windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const struct {
    std::u16string path;
    bool own;
  } cases[] = {
      {temp + u"QVP1A2F.tmp", true},
      {temp + u"qvp7.TMP", true},
      {std::u16string(windows) + u"\\QVP0001.tmp", true},
      {temp + u"QVP12345.tmp", false},
      {temp + u"QVPXYZ.tmp", false},
      {temp + u"QVP1A2F.txt", false},
      {temp + u"report.doc", false},
      {temp + u"sub\\QVP1A2F.tmp", false},
      {temp + u"..\\QVP1A2F.tmp", false},
      {u"C:\\Users\\QVP1A2F.tmp", false},
      {u"QVP1A2F.tmp", false},
      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOwnTempFilePath(c.path.c_str()), c.own) << velwin::ToUtf8(c.path);
  EXPECT_FALSE(IsOwnTempFilePath(nullptr));
}

TEST_F(TempFileRegistry, CleanStaleFiles) {
  EXPECT_EQ(CleanStaleTempFiles(), -1) << "no key yet";
  const std::u16string temp = TempFolder();
  const std::u16string stale = NewTempName();
  const std::u16string gone = temp + u"QVPBEEF.tmp";
  // Files a forged or damaged key could name: never deleted.
  const std::u16string foreign[] = {temp + u"report.doc", u"C:\\Users\\QVP0042.tmp", temp + u"keep\\QVP0043.tmp"};
  MakeRegistered(stale);
  ASSERT_EQ(RegisterTempFile(gone.c_str()), 0);
  ASSERT_TRUE(CreateDirectoryW((temp + u"keep").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Users", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  for (const std::u16string& path : foreign) MakeRegistered(path);

  EXPECT_EQ(CleanStaleTempFiles(), 0);
  EXPECT_FALSE(FileExists(stale));
  EXPECT_FALSE(KeyExists(stale));
  EXPECT_FALSE(KeyExists(gone));
  for (const std::u16string& path : foreign) {
    EXPECT_TRUE(FileExists(path)) << velwin::ToUtf8(path);
    EXPECT_FALSE(KeyExists(path)) << velwin::ToUtf8(path);
  }
  // Nothing left: the next start finds the key empty.
  EXPECT_EQ(CleanStaleTempFiles(), 0);
}

// A job running in another process: it makes its page store's file, as a
// job does, and reports the name; told to go on, it reads its pages back
// and deletes the file itself; told to die, it is killed with the file open.
class RunningJob {
 public:
  RunningJob() {
    int report[2], go[2];
    EXPECT_EQ(pipe(report), 0);
    EXPECT_EQ(pipe(go), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(report[0]);
      close(go[1]);
      _exit(Run(report[1], go[0]));
    }
    close(report[1]);
    close(go[0]);
    go_ = go[1];
    WCHAR name[260] = {};
    EXPECT_EQ(read(report[0], name, sizeof name), static_cast<ssize_t>(sizeof name));
    close(report[0]);
    name_ = name;
  }
  ~RunningJob() {
    if (go_ >= 0) close(go_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  const std::u16string& name() const { return name_; }
  // Lets the job finish: its exit code (0 when its pages were all there).
  int Finish() {
    EXPECT_EQ(write(go_, "x", 1), 1);
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    EXPECT_EQ(waitpid(pid_, nullptr, 0), pid_);
    pid_ = -1;
  }

 private:
  static int Run(int report, int go) {
    PageStoreSpoolFile spool;
    if (InitSpoolFile(&spool, nullptr, 0) != 0 || CreateSpoolFile(&spool) != 0) return 2;
    constexpr char kPages[] = "stored pages";
    if (SpoolFileWrite(&spool, kPages, sizeof kPages) != static_cast<int>(sizeof kPages)) return 3;
    if (write(report, spool.name, sizeof spool.name) != static_cast<ssize_t>(sizeof spool.name)) return 4;
    char byte;
    if (read(go, &byte, 1) != 1) return 5;
    char back[sizeof kPages] = {};
    if (SpoolFileSeek(&spool, 0) != 0 || SpoolFileRead(&spool, back, sizeof back) != static_cast<int>(sizeof back) ||
        std::memcmp(back, kPages, sizeof kPages) != 0)
      return 6;
    return DeleteSpoolFile(&spool) == 0 ? 0 : 7;
  }

  pid_t pid_ = -1;
  int go_ = -1;
  std::u16string name_;
};

// The clean-up at another job's start, while a job runs: the running job's
// file is in use and loses only its key, and the job reads its pages to
// the end; a job that died leaves its file to the next clean-up.
TEST_F(TempFileRegistry, AJobRunningInAnotherProcessKeepsItsFile) {
  {
    RunningJob job;
    ASSERT_FALSE(job.name().empty());
    ASSERT_TRUE(KeyExists(job.name()));
    EXPECT_EQ(CleanStaleTempFiles(), 0);
    EXPECT_TRUE(FileExists(job.name())) << "the running job's pages";
    EXPECT_FALSE(KeyExists(job.name()));
    EXPECT_EQ(job.Finish(), 0);
    EXPECT_FALSE(FileExists(job.name()));
  }
  RunningJob crashed;
  crashed.Kill();
  ASSERT_TRUE(FileExists(crashed.name()));
  ASSERT_TRUE(KeyExists(crashed.name()));
  EXPECT_EQ(CleanStaleTempFiles(), 0);
  EXPECT_FALSE(FileExists(crashed.name())) << "nothing holds a dead job's file";
  EXPECT_FALSE(KeyExists(crashed.name()));
}

// The graphics library's files, named after their job's claimed name: a
// held claim keeps its job's files; a claim nobody holds (a job that died
// with it) and a name without a claim file (its job gone) lose them, and
// the unheld claim goes with its key. Names of any other form stay.
TEST_F(TempFileRegistry, LibraryFilesOfJobsThatEnded) {
  const std::u16string temp = TempFolder();
  auto make = [](const std::u16string& path) {
    const HANDLE file = OpenWorkFile(path.c_str(), kWorkFileCreate);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << velwin::ToUtf8(path);
    CloseHandle(file);
  };
  WCHAR running[MAX_PATH] = {};
  const HANDLE claim = ClaimTempName(running);
  ASSERT_NE(claim, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(KeyExists(running));
  // A job that died holding its claim: the file and key are left.
  const std::u16string dead = NewTempName();
  ASSERT_EQ(RegisterTempFile(dead.c_str()), 0);
  const std::u16string gone = temp + u"QVP00A1.tmp";
  const std::u16string files[] = {std::u16string(running) + u"tmprq_0123456789ab",
                                  std::u16string(running) + u"tmpsif_abcdefghijkl"};
  const std::u16string stale[] = {dead + u"tmprq_zyxwvu987654", dead + u"tmpsif_000000000000",
                                  gone + u"tmpsif_a1b2c3d4e5f6"};
  const std::u16string foreign[] = {temp + u"QVP00A2.tmptmprq_short", temp + u"QVP00A3.tmptmprq_ABCDEFGHIJKL",
                                    temp + u"QVPXYZ.tmptmprq_0123456789ab", temp + u"QVP00A4.tmptmpother_0123456789ab"};
  for (const auto& path : files) make(path);
  for (const auto& path : stale) make(path);
  for (const auto& path : foreign) make(path);

  CleanStaleLibraryFiles();
  for (const auto& path : files) EXPECT_TRUE(FileExists(path)) << velwin::ToUtf8(path);
  EXPECT_TRUE(FileExists(running));
  for (const auto& path : stale) EXPECT_FALSE(FileExists(path)) << velwin::ToUtf8(path);
  EXPECT_FALSE(FileExists(dead));
  EXPECT_FALSE(KeyExists(dead));
  for (const auto& path : foreign) EXPECT_TRUE(FileExists(path)) << velwin::ToUtf8(path);

  // The job ends: its claim goes with its key, and the next clean-up takes
  // what the library left of it.
  ReleaseTempName(running, claim);
  EXPECT_FALSE(FileExists(running));
  EXPECT_FALSE(KeyExists(running));
  CleanStaleLibraryFiles();
  for (const auto& path : files) EXPECT_FALSE(FileExists(path)) << velwin::ToUtf8(path);
}

}  // namespace
