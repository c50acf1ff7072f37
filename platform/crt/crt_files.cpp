/*
 * Carries out Windows-style C run-time file calls with the host's POSIX calls. Paths are first
 * turned into host paths, and bad arguments are refused with errno set before the host is asked.
 * Descriptors from _open are plain host descriptors, which the read, write, seek and close calls
 * pass straight on.
 */
#include "velwin/crt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "velwin/paths.h"
#include "velwin/utf.h"

namespace {

std::string Host(const char* path) { return velwin::HostPath(velwin::ToUtf16(path)).string(); }

// Uses lstat, so a symbolic link is not a folder even when it points to one; velsys_remove can
// therefore unlink the link itself.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int _open(const char* filename, int oflag, int pmode) {
  if (!filename || !*filename) {
    errno = ENOENT;
    return -1;
  }
  constexpr int known = _O_WRONLY | _O_RDWR | _O_APPEND | _O_CREAT | _O_TRUNC | _O_EXCL | _O_TEXT | _O_BINARY;
  // Unknown flags are refused rather than ignored, and so is asking for write-only and read-write
  // together.
  if ((oflag & ~known) != 0 || (oflag & 3) == 3) {
    errno = EINVAL;
    return -1;
  }
  int flags = O_CLOEXEC;
  flags |= (oflag & _O_RDWR) ? O_RDWR : (oflag & _O_WRONLY) ? O_WRONLY : O_RDONLY;
  if (oflag & _O_APPEND) flags |= O_APPEND;
  if (oflag & _O_CREAT) flags |= O_CREAT;
  if (oflag & _O_TRUNC) flags |= O_TRUNC;
  // An exclusive open must create a new file, so it does not follow a link in the last path
  // component either.
  if (oflag & _O_EXCL) flags |= O_EXCL | O_NOFOLLOW;
  const std::string path = Host(filename);
  // Windows opens no folders as files.
  if (IsFolder(path)) {
    errno = EACCES;
    return -1;
  }
  return ::open(path.c_str(), flags, static_cast<mode_t>(pmode & 0777));
}

int _close(int fd) { return ::close(fd); }

int _read(int fd, void* buffer, unsigned int count) {
  if (!buffer && count) {
    errno = EINVAL;
    return -1;
  }
  // The count is capped so that the number of bytes read fits the int result.
  const ssize_t n = ::read(fd, buffer, count > 0x7FFFFFFFu ? 0x7FFFFFFFu : count);
  return static_cast<int>(n);
}

int _write(int fd, const void* buffer, unsigned int count) {
  if (!buffer && count) {
    errno = EINVAL;
    return -1;
  }
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  unsigned int done = 0;
  // The host may write less than asked, so the loop goes on with the rest: of 100 bytes, 60 and
  // then 40. If an error follows the first 60, the result is 60, not -1.
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done ? static_cast<int>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<unsigned int>(n);
  }
  return static_cast<int>(done);
}

long _lseek(int fd, long offset, int origin) {
  if (origin < SEEK_SET || origin > SEEK_END) {
    errno = EINVAL;
    return -1;
  }
  const off_t at = ::lseek(fd, offset, origin);
  // The run-time library's positions are 32-bit.
  if (at > 0x7FFFFFFF) {
    errno = EINVAL;
    return -1;
  }
  return static_cast<long>(at);
}

FILE* velsys_fopen(const char* filename, const char* mode) {
  if (!filename || !*filename || !mode) {
    errno = filename && *filename ? EINVAL : ENOENT;
    return nullptr;
  }
  // 'b' and 't' only choose the line ends of Windows text mode; 'x' (new
  // file only) keeps its meaning.
  std::string host_mode;
  for (const char* m = mode; *m; ++m)
    if (*m != 't') host_mode += *m;
  // 'e' makes the stream close on exec, as O_CLOEXEC does in _open; "rt" becomes "re".
  if (host_mode.find('e') == std::string::npos) host_mode += 'e';
  const std::string path = Host(filename);
  if (IsFolder(path)) {
    errno = EACCES;
    return nullptr;
  }
  return std::fopen(path.c_str(), host_mode.c_str());
}

int velsys_rename(const char* oldname, const char* newname) {
  if (!oldname || !newname) {
    errno = EINVAL;
    return -1;
  }
  const std::string from = Host(oldname);
  const std::string to = Host(newname);
  // An existing target makes the rename fail instead of being replaced.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // File systems without the flag: a link keeps the no-replace rule.
  if (errno == EINVAL || errno == ENOSYS) {
    // link fails when the new name exists, and the old name is removed only after the new one is
    // in place.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
  }
  return -1;
}

int velsys_remove(const char* path) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  const std::string host = Host(path);
  if (IsFolder(host)) {
    errno = EACCES;
    return -1;
  }
  return ::unlink(host.c_str());
}

int _waccess(const WCHAR* path, int mode) {
  // Only 0, 2, 4 and 6 are accepted: existence, write, read, or both.
  if (!path || (mode & ~6) != 0) {
    errno = EINVAL;
    return -1;
  }
  struct stat st;
  if (::stat(velwin::HostPath(path).c_str(), &st) != 0) {
    errno = errno == ENOTDIR ? ENOENT : errno;
    return -1;
  }
  // The read-only attribute is the missing write bits (as the file calls
  // report it), not access(2), which would answer for root otherwise.
  if ((mode & 2) && !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0) {
    errno = EACCES;
    return -1;
  }
  return 0;
}
