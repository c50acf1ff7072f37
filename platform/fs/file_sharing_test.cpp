// Sharing modes between file handles, in one process and across the
// processes of one machine root, and opens that must not wait for a peer.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

constexpr DWORD kR = GENERIC_READ;
constexpr DWORD kW = GENERIC_WRITE;
constexpr DWORD kRW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kAttributes = FILE_WRITE_ATTRIBUTES;
constexpr DWORD kNone = 0;
constexpr DWORD kShareR = FILE_SHARE_READ;
constexpr DWORD kShareW = FILE_SHARE_WRITE;
constexpr DWORD kShareRW = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr const char16_t* kName = u"C:\\Work\\job.tmp";

class FileSharing : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Work", nullptr));
    std::ofstream(Host()) << "pages";
  }
  std::filesystem::path Host() const { return root() / "c/Work/job.tmp"; }
  std::string Content() const {
    std::ifstream in(Host());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The tables left in the root: none once every handle is closed.
  size_t Tables() const {
    std::error_code ec;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root() / "kernel/share", ec)) {
      (void)entry;
      ++count;
    }
    return count;
  }
  static HANDLE Open(DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING, DWORD flags = 0) {
    return CreateFileW(kName, access, share, nullptr, disposition, flags | FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

// Each row: a handle open with the first access and share mode, then a
// second open, as Windows answers it: refused when the second's access is
// not shared by the first, or the second does not share what the first
// uses. A handle for attributes only takes no part.
TEST_F(FileSharing, SecondOpenAgainstTheFirst) {
  const struct {
    DWORD access1, share1, access2, share2;
    bool opens;
  } kCases[] = {
      {kR, kShareR, kR, kShareR, true},
      {kR, kShareR, kR, kShareRW, true},
      {kR, kNone, kR, kShareAll, false},    // the first shares nothing
      {kR, kShareR, kW, kShareAll, false},  // writing is not shared
      {kR, kShareR, kR, kNone, false},      // the second refuses the first's reading
      {kR, kShareRW, kW, kShareR, true},
      {kW, kShareR, kR, kShareR, false},  // the second refuses the first's writing
      {kW, kShareR, kR, kShareRW, true},
      {kW, kShareW, kW, kShareW, true},
      {kRW, kShareRW, kRW, kShareRW, true},
      {kRW, kNone, kR, kShareAll, false},
      {kRW, kShareAll, kRW, kShareAll, true},
      {kRW, kNone, kAttributes, kNone, true},  // attributes only
      {kAttributes, kNone, kRW, kNone, true},
      {kR, kShareRW, DELETE, kShareAll, false},  // deleting is not shared
      {kR, kShareAll, DELETE, kShareAll, true},
      {DELETE, kShareAll, kR, kShareRW, false},  // the second refuses the first's deleting
      {GENERIC_ALL, kShareAll, kR, kShareRW, false},  // all access holds deleting
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "first 0x" << c.access1 << "/" << c.share1 << ", second 0x"
                                    << c.access2 << "/" << c.share2);
    HANDLE first = Open(c.access1, c.share1);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    SetLastError(0);
    HANDLE second = Open(c.access2, c.share2);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens);
    if (second != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(second));
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_TRUE(CloseHandle(first));
    // Once the first is closed the second opens whatever it asks.
    HANDLE alone = Open(c.access2, c.share2);
    EXPECT_NE(alone, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(alone));
  }
  EXPECT_EQ(Tables(), 0u) << "the last handle to close removes the file's table";
}

// Every handle open counts, not only the last: a third open must be
// shared by both.
TEST_F(FileSharing, EveryOpenHandleCounts) {
  HANDLE reader = Open(kR, kShareRW);
  HANDLE writer = Open(kW, kShareRW);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(kR, kShareR), INVALID_HANDLE_VALUE) << "refuses the writer";
  EXPECT_TRUE(CloseHandle(writer));
  HANDLE third = Open(kR, kShareR);
  EXPECT_NE(third, INVALID_HANDLE_VALUE) << "the writer is gone";
  EXPECT_TRUE(CloseHandle(third));
  EXPECT_TRUE(CloseHandle(reader));
}

// A refused open changes nothing: a disposition that would truncate leaves
// the content, and a refused delete leaves the file.
TEST_F(FileSharing, RefusedOpensAndDeletesLeaveTheFile) {
  HANDLE held = Open(kRW, kShareR);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING, CREATE_NEW}) {
    SCOPED_TRACE(disposition);
    SetLastError(0);
    EXPECT_EQ(Open(kW, kShareAll, disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), disposition == CREATE_NEW ? DWORD{ERROR_FILE_EXISTS} : DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(Content(), "pages");
  }
  SetLastError(0);
  EXPECT_FALSE(DeleteFileW(kName));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(Content(), "pages");
  EXPECT_TRUE(CloseHandle(held));

  // A handle that shares deleting, or one for attributes only, does not
  // keep the file.
  for (DWORD access : {kRW, kAttributes}) {
    std::ofstream(Host()) << "pages";
    HANDLE open = Open(access, access == kRW ? kShareAll : kNone);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileW(kName));
    EXPECT_FALSE(std::filesystem::exists(Host()));
    EXPECT_TRUE(CloseHandle(open));
  }
  // A truncating open that is allowed still truncates.
  std::ofstream(Host()) << "pages";
  HANDLE open = Open(kR, kShareAll);
  HANDLE truncating = Open(kW, kShareAll, CREATE_ALWAYS);
  ASSERT_NE(truncating, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(Content(), "");
  EXPECT_TRUE(CloseHandle(truncating));
  EXPECT_TRUE(CloseHandle(open));
  EXPECT_EQ(Tables(), 0u);
}

// A file opened to be deleted on close needs deleting shared by every
// other handle, and refuses others that do not share it.
TEST_F(FileSharing, DeleteOnCloseCountsAsDeleting) {
  HANDLE reader = Open(kR, kShareRW);
  EXPECT_EQ(Open(kR, kShareAll, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(reader));
  HANDLE temporary = Open(kRW, kShareAll, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(temporary, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(kR, kShareRW), INVALID_HANDLE_VALUE);
  HANDLE sharing = Open(kR, kShareAll);
  EXPECT_NE(sharing, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(sharing));
  EXPECT_TRUE(CloseHandle(temporary));
  EXPECT_FALSE(std::filesystem::exists(Host()));
}

// Another process of the machine root that opens the file and holds it
// until it is told to close it, or is killed.
class OtherProcess {
 public:
  OtherProcess(DWORD access, DWORD share) {
    int ready[2], go[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(go), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      HANDLE file = CreateFileW(kName, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      const char ok = file != INVALID_HANDLE_VALUE ? 1 : 0;
      if (write(ready[1], &ok, 1) != 1) _exit(3);
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(4);
      _exit(CloseHandle(file) ? 0 : 5);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char ok = 0;
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 1) << "the other process opened the file";
    close(ready[0]);
  }
  ~OtherProcess() {
    if (go_ >= 0) close(go_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  void Close() {
    EXPECT_EQ(write(go_, "x", 1), 1);
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    pid_ = -1;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    EXPECT_EQ(waitpid(pid_, nullptr, 0), pid_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
};

// A running job's file, held by another process without sharing: it can
// be neither opened nor deleted until that process closes it or dies, and
// a process that dies leaves nothing locked.
TEST_F(FileSharing, AcrossProcesses) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "closed");
    OtherProcess job(kRW, kNone);
    SetLastError(0);
    EXPECT_EQ(Open(kR, kShareR), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    SetLastError(0);
    EXPECT_FALSE(DeleteFileW(kName));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Content(), "pages");
    killed ? job.Kill() : job.Close();
    HANDLE after = Open(kRW, kNone);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(after));
  }
  EXPECT_TRUE(DeleteFileW(kName));
  EXPECT_EQ(Tables(), 0u);

  // A reader that shares reading lets another read, and not write.
  std::ofstream(Host()) << "pages";
  OtherProcess reader(kR, kShareR);
  HANDLE second = Open(kR, kShareR);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_EQ(Open(kW, kShareAll), INVALID_HANDLE_VALUE);
  reader.Close();
}

// Runs `open` in a child process: true when it ends within the time, so
// that an open that waits for a peer fails the test instead of hanging it.
bool EndsWithin(std::chrono::seconds limit, const std::function<bool()>& open) {
  const pid_t pid = fork();
  if (pid == 0) _exit(open() ? 0 : 1);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO or a socket where a file is expected is refused at once, for
// reading as for writing, whoever is (not) at its other end.
TEST_F(FileSharing, FifosAndSocketsAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo((root() / "c/Work/fifo").c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (root() / "c/Work/socket").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char16_t* name;
    DWORD access;
    DWORD disposition;
  } kCases[] = {
      {u"C:\\Work\\fifo", kR, OPEN_EXISTING},    {u"C:\\Work\\fifo", kW, OPEN_EXISTING},
      {u"C:\\Work\\fifo", kRW, OPEN_ALWAYS},     {u"C:\\Work\\fifo", kW, CREATE_ALWAYS},
      {u"C:\\Work\\socket", kR, OPEN_EXISTING},  {u"C:\\Work\\socket", kRW, OPEN_ALWAYS},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::u16string(c.name)) << " 0x" << std::hex
                                    << c.access << " " << c.disposition);
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(10), [&] {
      SetLastError(0);
      const HANDLE h = CreateFileW(c.name, c.access, kShareAll, nullptr, c.disposition, 0, nullptr);
      return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
    }));
  }
  close(sock);
}

}  // namespace
