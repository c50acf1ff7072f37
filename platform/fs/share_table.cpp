#include "fs/share_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "fs/fs_common.h"
#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/win_error.h"

namespace velwin::fs {
namespace {

constexpr off_t kGuard = 0;
constexpr off_t kUsed = 1;    // + use index: a handle makes that use
constexpr off_t kDenied = 4;  // + use index: a handle does not share it
constexpr off_t kPlaces = 6;  // the bytes from kUsed on
constexpr unsigned kUses[] = {kUseRead, kUseWrite, kUseDelete};
constexpr off_t kDeleteIndex = 2;

// Tables are never given up for a busy guard: a guard is held only for the
// few calls of one open, close or delete.
constexpr int kAttempts = 100;

bool SetLock(int fd, short type, off_t start, off_t length, bool wait) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Whether a descriptor other than fd's holds a lock on the bytes. A failed
// question counts as held, so that nothing is allowed or removed on it.
bool HeldElsewhere(int fd, off_t start, off_t length) {
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return true;
  return lock.l_type != F_UNLCK;
}

std::filesystem::path TablePath(const struct stat& file) {
  char name[48];
  std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  return SystemRoot() / "kernel" / "share" / name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file's table with its guard held; the guard goes with the descriptor.
class GuardedTable {
 public:
  ~GuardedTable() {
    if (fd_ >= 0) close(fd_);
  }
  GuardedTable() = default;
  GuardedTable(const GuardedTable&) = delete;
  GuardedTable& operator=(const GuardedTable&) = delete;

  // Opens, or makes, the table of `file` and takes its guard.
  DWORD Open(const struct stat& file) {
    path_ = TablePath(file);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      }
      if (fd < 0) return ErrorFromErrno(errno);
      if (!SetLock(fd, F_WRLCK, kGuard, 1, true)) {
        const int err = errno;
        close(fd);
        return ErrorFromErrno(err);
      }
      // The last handle to leave may have removed the table before the
      // guard was ours: then the name holds a new table, or none.
      struct stat mine, named;
      if (fstat(fd, &mine) == 0 && stat(path_.c_str(), &named) == 0 && SameFile(mine, named)) {
        fd_ = fd;
        return ERROR_SUCCESS;
      }
      close(fd);
    }
    return ERROR_SHARING_VIOLATION;
  }

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  // Gives the descriptor, guard released, to a handle's entry.
  int Release() {
    SetLock(fd_, F_UNLCK, kGuard, 1, false);
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Removes the table when no handle holds a place in it.
  void RemoveIfUnused() {
    if (!HeldElsewhere(fd_, kUsed, kPlaces)) unlink(path_.c_str());
  }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// Whether a handle already open on the table refuses one of `uses`, or
// uses what `share` does not share.
bool Conflicts(int fd, unsigned uses, DWORD share) {
  for (size_t i = 0; i < std::size(kUses); ++i) {
    if ((uses & kUses[i]) && HeldElsewhere(fd, kDenied + off_t(i), 1)) return true;
    if (!(share & kUses[i]) && HeldElsewhere(fd, kUsed + off_t(i), 1)) return true;
  }
  return false;
}

bool TakePlaces(int fd, unsigned uses, DWORD share) {
  for (size_t i = 0; i < std::size(kUses); ++i) {
    if ((uses & kUses[i]) && !SetLock(fd, F_RDLCK, kUsed + off_t(i), 1, false)) return false;
    if (!(share & kUses[i]) && !SetLock(fd, F_RDLCK, kDenied + off_t(i), 1, false)) return false;
  }
  return true;
}

}  // namespace

unsigned UsesOf(DWORD access, DWORD flags) {
  unsigned uses = 0;
  if (access & kReadAccess) uses |= kUseRead;
  if (access & kWriteAccess) uses |= kUseWrite;
  if ((access & (DELETE | GENERIC_ALL)) || (flags & FILE_FLAG_DELETE_ON_CLOSE)) uses |= kUseDelete;
  return uses;
}

ShareEntry::~ShareEntry() {
  SetLock(fd_, F_WRLCK, kGuard, 1, true);
  SetLock(fd_, F_UNLCK, kUsed, kPlaces, false);
  // No one removes a table while a place in it is held, so the name is
  // still this one's.
  if (!HeldElsewhere(fd_, kUsed, kPlaces)) unlink(table_.c_str());
  close(fd_);
}

DWORD JoinShareTable(const std::filesystem::path& path, bool follow, const struct stat& opened, unsigned uses,
                     DWORD share, std::unique_ptr<ShareEntry>* entry) {
  entry->reset();
  if (uses == 0) return ERROR_SUCCESS;
  GuardedTable table;
  if (const DWORD error = table.Open(opened); error != ERROR_SUCCESS) return error;
  // A delete holds the guard while it removes the name: a name that still
  // leads here was not deleted before this handle counts.
  struct stat named;
  if ((follow ? stat(path.c_str(), &named) : lstat(path.c_str(), &named)) != 0 || !SameFile(named, opened)) {
    table.RemoveIfUnused();
    return kPathChanged;
  }
  if (Conflicts(table.fd(), uses, share)) return ERROR_SHARING_VIOLATION;
  if (!TakePlaces(table.fd(), uses, share)) {
    const int err = errno;
    SetLock(table.fd(), F_UNLCK, kUsed, kPlaces, false);
    table.RemoveIfUnused();
    return ErrorFromErrno(err);
  }
  *entry = std::make_unique<ShareEntry>(table.fd(), table.path());
  table.Release();
  return ERROR_SUCCESS;
}

DWORD DeleteUnlessInUse(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return PathError(errno, path);
    // A folder, a device or a pipe is no file to delete: a writer that
    // deletes its target first must never replace /dev/null with a file.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return ERROR_ACCESS_DENIED;
    GuardedTable table;
    if (const DWORD error = table.Open(st); error != ERROR_SUCCESS) return error;
    struct stat now;
    if (lstat(path.c_str(), &now) != 0 || !SameFile(now, st)) {
      table.RemoveIfUnused();
      continue;  // replaced meanwhile: look again
    }
    if (HeldElsewhere(table.fd(), kDenied + kDeleteIndex, 1)) return ERROR_SHARING_VIOLATION;
    const DWORD result = unlink(path.c_str()) == 0 ? DWORD{ERROR_SUCCESS} : PathError(errno, path);
    table.RemoveIfUnused();
    return result;
  }
  return ERROR_SHARING_VIOLATION;
}

}  // namespace velwin::fs
