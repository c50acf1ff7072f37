#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/sync.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

using Mutexes = velwin::testing::SysRootTest;

// What a waiting thread other than the caller gets.
DWORD WaitElsewhere(HANDLE mutex) {
  DWORD result = 0;
  std::thread([&] {
    result = WaitForSingleObject(mutex, 0);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ReleaseMutex(mutex);
  }).join();
  return result;
}

TEST_F(Mutexes, OwnershipIsPerThreadAndRecursive) {
  for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"Local\\vel.ownership"}) {
    SCOPED_TRACE(name ? "named" : "unnamed");
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0) << "the owner again";
    EXPECT_EQ(WaitElsewhere(mutex), WAIT_TIMEOUT);
    BOOL released_elsewhere = TRUE;
    DWORD error_elsewhere = 0;
    std::thread([&] {
      released_elsewhere = ReleaseMutex(mutex);
      error_elsewhere = GetLastError();
    }).join();
    EXPECT_FALSE(released_elsewhere);
    EXPECT_EQ(error_elsewhere, static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitElsewhere(mutex), WAIT_TIMEOUT) << "still owned once";
    EXPECT_TRUE(ReleaseMutex(mutex));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_EQ(WaitElsewhere(mutex), WAIT_OBJECT_0) << "free now";
    EXPECT_TRUE(CloseHandle(mutex));
  }
}

TEST_F(Mutexes, NamesAndNamespaces) {
  HANDLE first = CreateMutexW(nullptr, TRUE, u"Local\\vel.names");
  ASSERT_NE(first, nullptr);
  const struct {
    const char16_t* name;
    bool same;
  } cases[] = {
      {u"Local\\vel.names", true},
      {u"vel.names", true},  // the session's namespace is the local one
      {u"local\\vel.names", true},
      {u"Local\\VEL.NAMES", false},  // names are case-sensitive
      {u"Global\\vel.names", false},
  };
  for (const auto& c : cases) {
    SetLastError(1234);
    HANDLE other = CreateMutexW(nullptr, TRUE, c.name);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetLastError(), c.same ? static_cast<DWORD>(ERROR_ALREADY_EXISTS) : static_cast<DWORD>(NO_ERROR));
    // A second handle of one mutex shares its owner: the creator still owns
    // it through this one, and the initial-owner flag of an existing mutex
    // has no effect.
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(other));
    if (c.same) {
      EXPECT_EQ(WaitElsewhere(other), WAIT_TIMEOUT);
    } else {
      EXPECT_TRUE(ReleaseMutex(other)) << "a new mutex, owned by its creator";
    }
    EXPECT_TRUE(CloseHandle(other));
  }
  HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\vel.names");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(ReleaseMutex(opened));
  EXPECT_TRUE(CloseHandle(opened));
  HANDLE ansi = CreateMutexA(nullptr, FALSE, "Local\\vel.names");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CloseHandle(ansi));
  EXPECT_TRUE(CloseHandle(first));
  SetLastError(0);
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\vel.names"), nullptr) << "gone with its last handle";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Mutexes, BadNamesAndHandles) {
  const std::u16string too_long(MAX_PATH + 1, u'x');
  const struct {
    const char16_t* name;
    DWORD error;
  } cases[] = {{u"Local\\a\\b", ERROR_PATH_NOT_FOUND}, {u"Nowhere\\x", ERROR_PATH_NOT_FOUND},
               {too_long.c_str(), ERROR_FILENAME_EXCED_RANGE}};
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(0);
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  int not_a_handle = 0;
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(&not_a_handle, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReleaseMutex(&not_a_handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Another process that creates or opens a named mutex, owns it, and then
// releases it and exits, exits owning it, or waits to be killed.
enum class End { kReleaseAndExit, kExitOwning, kKilled };

class Holder {
 public:
  Holder(const char16_t* name, End end) : end_(end) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
      const bool owns = mutex && WaitForSingleObject(mutex, INFINITE) == WAIT_OBJECT_0;
      const char ok = owns ? 1 : 0;
      if (write(ready[1], &ok, 1) != 1) _exit(3);
      if (end == End::kReleaseAndExit) _exit(ReleaseMutex(mutex) ? 0 : 4);
      if (end == End::kExitOwning) _exit(0);
      for (;;) pause();
    }
    close(ready[1]);
    char ok = 0;
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 1) << "the holder owns the mutex";
    close(ready[0]);
  }
  // Ends the holder as chosen and waits for it.
  void Finish() {
    if (end_ == End::kKilled) kill(pid_, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
  }

 private:
  End end_;
  pid_t pid_ = -1;
};

TEST_F(Mutexes, AcrossProcesses) {
  const struct {
    const char* what;
    End end;
    DWORD wait_after;
  } cases[] = {
      {"released, then exited", End::kReleaseAndExit, WAIT_OBJECT_0},
      {"exited owning it", End::kExitOwning, WAIT_ABANDONED},
      {"killed owning it", End::kKilled, WAIT_ABANDONED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Local\\vel.shared");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    Holder holder(u"Local\\vel.shared", c.end);
    if (c.end == End::kKilled) {
      EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT) << "owned by the other process";
    }
    holder.Finish();
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), c.wait_after);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "a clean release after that";
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
  }
}

TEST_F(Mutexes, NameLivesWhileAProcessHoldsIt) {
  for (End end : {End::kKilled, End::kExitOwning}) {
    Holder holder(u"Local\\vel.held", end);
    if (end == End::kKilled) {
      HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\vel.held");
      ASSERT_NE(opened, nullptr) << "the other process holds the name";
      EXPECT_TRUE(CloseHandle(opened));
      HANDLE again = CreateMutexW(nullptr, FALSE, u"Local\\vel.held");
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
      EXPECT_TRUE(CloseHandle(again));
    }
    holder.Finish();
    SetLastError(0);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\vel.held"), nullptr) << "released with the process";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE fresh = CreateMutexW(nullptr, FALSE, u"Local\\vel.held");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0) << "a new mutex is not abandoned";
    EXPECT_TRUE(ReleaseMutex(fresh));
    EXPECT_TRUE(CloseHandle(fresh));
  }
}

}  // namespace
