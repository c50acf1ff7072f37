// A write the disk cannot take fails with its reason and counts what went
// in before: past the process's file-size limit (SIGXFSZ ignored, as a
// full disk is tried without root) ERROR_DISK_FULL, as past a quota.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

class FileWriteLimit : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  void TearDown() override {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  rlimit saved_{};
  void (*old_handler_)(int) = SIG_DFL;
};

TEST_F(FileWriteLimit, AWritePastTheLimitFailsWithTheBytesBeforeItCounted) {
  HANDLE h = CreateFileW(u"C:\\big.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  rlimit limit = saved_;
  limit.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::string bytes(150, 'x');
  DWORD written = 99;
  SetLastError(0);
  EXPECT_FALSE(WriteFile(h, bytes.data(), 150, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(written, 100u);
  SetLastError(0);
  EXPECT_FALSE(WriteFile(h, bytes.data(), 1, &written, nullptr)) << "nothing more goes in";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(written, 0u);
  setrlimit(RLIMIT_FSIZE, &saved_);
  EXPECT_TRUE(WriteFile(h, bytes.data(), 1, &written, nullptr)) << "room again";
  EXPECT_TRUE(CloseHandle(h));
}

}  // namespace
