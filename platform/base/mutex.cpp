// Mutexes. A process keeps one state per mutex, shared by its handles. A
// named mutex also lives in the system root, in a folder per name:
//   holders/<pid>-<n>  one file per process that holds a handle, locked
//                      shared (flock) for as long as it does; the kernel
//                      drops the lock when the process ends however it ends,
//                      so a file whose lock can be taken is a dead holder's
//   owner              locked exclusively by the owning process; its first
//                      byte is 1 while owned, so that whoever locks it next
//                      after an owner died sees the ownership was abandoned
//   guard              serialises creating, opening and scanning
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "base/kernel_object.h"
#include "base/thread_object.h"
#include "velwin/last_error.h"
#include "velwin/process.h"
#include "velwin/sync.h"
#include "velwin/sysroot.h"
#include "velwin/text.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A descriptor closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

Fd OpenFile(const fs::path& path) { return Fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)); }

bool Lock(int fd, int operation) {
  while (flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The guard of a name's folder, held while it lives.
class Guard {
 public:
  explicit Guard(const fs::path& folder) : fd_(OpenFile(folder / "guard")) {
    ok_ = fd_ && Lock(fd_.get(), LOCK_EX);
  }
  bool ok() const { return ok_; }

 private:
  Fd fd_;
  bool ok_ = false;
};

struct MutexState {
  ~MutexState() {
    owner_fd.Reset();  // an ownership still held is abandoned
    if (!holder_path.empty()) {
      std::error_code ec;
      fs::remove(holder_path, ec);
    }
  }

  fs::path folder;       // empty for a mutex without a name
  fs::path holder_path;  // this process's holder file
  Fd holder_fd;
  std::mutex lock;
  std::condition_variable released;
  DWORD owner = 0;     // the owning thread, or the thread claiming it
  unsigned count = 0;  // recursion; 0 while only claimed
  Fd owner_fd;         // the owner file, locked, while owned
};

class MutexHandle : public KernelObject {
 public:
  explicit MutexHandle(std::shared_ptr<MutexState> state) : state_(std::move(state)) {}
  MutexState& state() { return *state_; }

 private:
  std::shared_ptr<MutexState> state_;
};

// The states of the named mutexes this process holds, by folder.
struct Registry {
  std::mutex lock;
  std::map<fs::path, std::weak_ptr<MutexState>> states;
};
Registry& Names() {
  static auto* registry = new Registry;  // lives until exit
  return *registry;
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The folder of a name, or the error of a name Windows refuses. A null or
// empty name is no name (an empty folder).
bool FolderOf(LPCWSTR name, fs::path* folder, DWORD* error) {
  folder->clear();
  if (!name || !*name) return true;
  std::u16string_view text(name);
  if (text.size() > MAX_PATH) {
    *error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  std::string space = "local";
  const auto starts = [&](std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char16_t c = text[i];
      if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (starts(u"global\\")) {
    space = "global";
    text.remove_prefix(7);
  } else if (starts(u"local\\")) {
    text.remove_prefix(6);
  }
  if (text.find(u'\\') != std::u16string_view::npos) {
    *error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // Names may hold any character and be longer than a file name may: the
  // folder is named after a digest of the name.
  const std::string key = space + '\0' + ToUtf8(text);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr)) {
    *error = ERROR_NOT_ENOUGH_MEMORY;
    return false;
  }
  *folder = SystemRoot() / "kernel" / "mutex" / Hex(digest, length);
  return true;
}

// With the guard held: whether a live process holds the name. Dead holders'
// files are removed on the way.
bool HeldElsewhere(const fs::path& folder) {
  std::error_code ec;
  bool held = false;
  for (const auto& entry : fs::directory_iterator(folder / "holders", ec)) {
    Fd fd(open(entry.path().c_str(), O_RDWR | O_CLOEXEC));
    if (!fd) continue;
    if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      fs::remove(entry.path(), ec);
    } else {
      held = true;
    }
  }
  return held;
}

// With the guard held: this process's state of the name, with its holder
// file locked. Null with the error on failure.
std::shared_ptr<MutexState> Hold(const fs::path& folder, bool fresh, DWORD* error) {
  static std::atomic<unsigned> serial{0};
  auto state = std::make_shared<MutexState>();
  state->folder = folder;
  state->holder_path = folder / "holders" / (std::to_string(getpid()) + "-" + std::to_string(serial++));
  state->holder_fd = Fd(open(state->holder_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!state->holder_fd || !Lock(state->holder_fd.get(), LOCK_SH)) {
    *error = ErrorFromErrno(errno);
    state->holder_path.clear();
    return nullptr;
  }
  if (fresh) {
    // A new mutex starts unowned, whatever a dead owner left behind.
    Fd owner = OpenFile(folder / "owner");
    const char zero = 0;
    if (!owner || pwrite(owner.get(), &zero, 1, 0) != 1) {
      *error = ErrorFromErrno(errno);
      return nullptr;
    }
  }
  return state;
}

// Finds or makes the state of a named mutex. *existed tells whether the
// name existed. Null with the error on failure, or when it did not exist
// and create is false (ERROR_FILE_NOT_FOUND).
std::shared_ptr<MutexState> NamedState(const fs::path& folder, bool create, bool* existed, DWORD* error) {
  auto& registry = Names();
  std::lock_guard lock(registry.lock);
  for (auto it = registry.states.begin(); it != registry.states.end();) {
    it = it->second.expired() ? registry.states.erase(it) : std::next(it);
  }
  if (auto it = registry.states.find(folder); it != registry.states.end()) {
    if (auto state = it->second.lock()) {
      *existed = true;
      return state;
    }
  }
  std::error_code ec;
  fs::create_directories(folder / "holders", ec);
  Guard guard(folder);
  if (ec || !guard.ok()) {
    *error = ec ? ErrorFromErrno(ec.value()) : ErrorFromErrno(errno);
    return nullptr;
  }
  *existed = HeldElsewhere(folder);
  if (!*existed && !create) {
    *error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  auto state = Hold(folder, !*existed, error);
  if (state) registry.states[folder] = state;
  return state;
}

// Takes the owner file's lock within the time left; the open, locked file,
// or none on a timeout or failure.
Fd LockOwnerFile(const fs::path& folder, DWORD milliseconds, Clock::time_point deadline) {
  Fd fd = OpenFile(folder / "owner");
  if (!fd) return fd;
  if (milliseconds == INFINITE) {
    if (!Lock(fd.get(), LOCK_EX)) fd.Reset();
    return fd;
  }
  // Another process holds it: flock cannot wait for a time, so look again.
  while (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
      fd.Reset();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return fd;
}

DWORD Acquire(MutexState& state, DWORD milliseconds) {
  const DWORD me = GetCurrentThreadId();
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds == INFINITE ? 0 : milliseconds);
  std::unique_lock lock(state.lock);
  if (state.owner == me && state.count > 0) {
    if (state.count == 0xFFFFFFFFu) return Fail(ERROR_NOT_ENOUGH_MEMORY, WAIT_FAILED);
    ++state.count;
    return WAIT_OBJECT_0;
  }
  const auto free = [&] { return state.owner == 0; };
  if (milliseconds == INFINITE) {
    state.released.wait(lock, free);
  } else if (!state.released.wait_until(lock, deadline, free)) {
    return WAIT_TIMEOUT;
  }
  if (state.folder.empty()) {
    state.owner = me;
    state.count = 1;
    return WAIT_OBJECT_0;
  }
  state.owner = me;  // claimed: the other threads of this process wait
  lock.unlock();
  Fd fd = LockOwnerFile(state.folder, milliseconds, deadline);
  char mark = 0;
  const bool abandoned = fd && pread(fd.get(), &mark, 1, 0) == 1 && mark == 1;
  const char one = 1;
  const bool marked = fd && pwrite(fd.get(), &one, 1, 0) == 1;
  const DWORD error = errno;
  lock.lock();
  if (!marked) {
    state.owner = 0;
    state.released.notify_all();
    if (!fd && Clock::now() >= deadline && milliseconds != INFINITE) return WAIT_TIMEOUT;
    return Fail(ErrorFromErrno(int(error)), WAIT_FAILED);
  }
  state.count = 1;
  state.owner_fd = std::move(fd);
  return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

BOOL Release(MutexState& state) {
  std::lock_guard lock(state.lock);
  if (state.owner != GetCurrentThreadId() || state.count == 0) return Fail(ERROR_NOT_OWNER, FALSE);
  if (--state.count > 0) return TRUE;
  if (state.owner_fd) {
    const char zero = 0;
    if (pwrite(state.owner_fd.get(), &zero, 1, 0) != 1) {
      ++state.count;
      return Fail(ErrorFromErrno(errno), FALSE);
    }
    state.owner_fd.Reset();  // unlocks
  }
  state.owner = 0;
  state.released.notify_all();
  return TRUE;
}

}  // namespace
}  // namespace velwin

using velwin::Fail;

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES /*lpMutexAttributes*/, BOOL bInitialOwner, LPCWSTR lpName) {
  std::filesystem::path folder;
  DWORD error = 0;
  if (!velwin::FolderOf(lpName, &folder, &error)) return Fail(error, HANDLE{nullptr});
  std::shared_ptr<velwin::MutexState> state;
  bool existed = false;
  if (folder.empty()) {
    state = std::make_shared<velwin::MutexState>();
  } else {
    state = velwin::NamedState(folder, true, &existed, &error);
    if (!state) return Fail(error, HANDLE{nullptr});
  }
  if (bInitialOwner && !existed) velwin::Acquire(*state, INFINITE);
  HANDLE handle = velwin::KernelHandles().Insert<HANDLE>(std::make_shared<velwin::MutexHandle>(std::move(state)));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName) {
  if (!lpName) return CreateMutexW(lpMutexAttributes, bInitialOwner, nullptr);
  const int length = MultiByteToWideChar(CP_ACP, 0, lpName, -1, nullptr, 0);
  if (length <= 0) return Fail(ERROR_INVALID_PARAMETER, HANDLE{nullptr});
  std::u16string wide(size_t(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, lpName, -1, wide.data(), length);
  return CreateMutexW(lpMutexAttributes, bInitialOwner, wide.c_str());
}

HANDLE WINAPI OpenMutexW(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/, LPCWSTR lpName) {
  std::filesystem::path folder;
  DWORD error = 0;
  if (!velwin::FolderOf(lpName, &folder, &error)) return Fail(error, HANDLE{nullptr});
  if (folder.empty()) return Fail(ERROR_INVALID_PARAMETER, HANDLE{nullptr});
  bool existed = false;
  auto state = velwin::NamedState(folder, false, &existed, &error);
  if (!state) return Fail(error, HANDLE{nullptr});
  return velwin::KernelHandles().Insert<HANDLE>(std::make_shared<velwin::MutexHandle>(std::move(state)));
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  auto mutex = velwin::FindKernelObject<velwin::MutexHandle>(hMutex);
  if (!mutex) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return velwin::Release(mutex->state());
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  if (auto thread = velwin::FindKernelObject<velwin::ThreadHandle>(hHandle))
    return velwin::WaitForThread(thread->state(), dwMilliseconds);
  auto mutex = velwin::FindKernelObject<velwin::MutexHandle>(hHandle);
  if (!mutex) return Fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
  return velwin::Acquire(mutex->state(), dwMilliseconds);
}
