#include "velwin/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/process.h"
#include "velwin/sync.h"
#include "velwin/win_time.h"

namespace {

std::atomic<bool> g_release{false};

DWORD WINAPI ReturnsItsParameter(LPVOID parameter) {
  while (!g_release) Sleep(1);
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

struct Trail {
  std::string* text;
  ~Trail() { *text += "unwound;"; }
};

void Deeper(std::string* text) {
  Trail inner{text};
  ExitThread(5);
}

DWORD WINAPI EndsEarly(LPVOID parameter) {
  auto* text = static_cast<std::string*>(parameter);
  Trail outer{text};
  Deeper(text);
  *text += "never;";
  return 1;
}

TEST(Thread, RunsAndEndsWithItsCode) {
  g_release = false;
  HANDLE thread = CreateThread(nullptr, 0, ReturnsItsParameter, reinterpret_cast<LPVOID>(uintptr_t{42}), 0, nullptr);
  ASSERT_NE(thread, nullptr);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  g_release = true;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  // Ended is ended: a second wait answers at once.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Thread, ExitThreadUnwindsTheStack) {
  std::string text;
  HANDLE thread = CreateThread(nullptr, 0, EndsEarly, &text, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(text, "unwound;unwound;");
  CloseHandle(thread);
}

TEST(Thread, PriorityLevels) {
  g_release = false;
  HANDLE thread = CreateThread(nullptr, 0, ReturnsItsParameter, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  struct Case {
    int value;
    DWORD error;  // 0: taken
  };
  const Case cases[] = {
      {THREAD_PRIORITY_ABOVE_NORMAL, 0}, {THREAD_PRIORITY_IDLE, 0},        {THREAD_PRIORITY_TIME_CRITICAL, 0},
      {THREAD_PRIORITY_LOWEST, 0},       {3, ERROR_INVALID_PARAMETER},     {-3, ERROR_INVALID_PARAMETER},
      {16, ERROR_INVALID_PARAMETER},     {THREAD_MODE_BACKGROUND_BEGIN, ERROR_NOT_SUPPORTED},
  };
  int kept = THREAD_PRIORITY_NORMAL;
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(SetThreadPriority(thread, c.value), c.error ? FALSE : TRUE) << c.value;
    EXPECT_EQ(GetLastError(), c.error) << c.value;
    if (!c.error) kept = c.value;
    EXPECT_EQ(GetThreadPriority(thread), kept) << "after " << c.value;
  }
  g_release = true;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  HANDLE event = CreateMutexW(nullptr, FALSE, nullptr);  // a handle, not a thread's
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), event}) {
    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(bad, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetThreadPriority(bad), THREAD_PRIORITY_ERROR_RETURN);
  }
  CloseHandle(event);
}

TEST(Thread, RefusedArguments) {
  SetLastError(0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateThread(nullptr, 0, ReturnsItsParameter, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
}

}  // namespace
