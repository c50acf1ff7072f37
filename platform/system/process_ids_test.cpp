/*
 * Checks that two threads report one process number but different thread numbers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "velwin/process.h"

TEST(ProcessIds, ProcessIsSharedThreadsDiffer) {
  const DWORD thread = GetCurrentThreadId();
  EXPECT_EQ(GetCurrentThreadId(), thread);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  DWORD other = 0;
  DWORD otherProcess = 0;
  std::thread([&] {
    // Written by the thread and read after join, so no lock is needed.
    other = GetCurrentThreadId();
    otherProcess = GetCurrentProcessId();
  }).join();
  EXPECT_NE(other, thread);
  EXPECT_NE(other, 0u);
  EXPECT_EQ(otherProcess, GetCurrentProcessId());
}
