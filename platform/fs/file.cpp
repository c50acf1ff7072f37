// File handles: CreateFileW and the calls on its handles. Only synchronous
// I/O. Sharing modes hold between the handles of every process of the
// machine root (fs/share_table.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>

#include "base/kernel_object.h"
#include "fs/fs_common.h"
#include "fs/share_table.h"
#include "usb/usb_device.h"
#include "velwin/file_disposition.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/security.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace velwin::fs {
namespace {

// An open regular file behind a HANDLE. It owns the descriptor and the entry in the sharing table,
// and both last until the last shared pointer goes: a call that found the file through FindFile()
// keeps it open even if another thread closes the handle meanwhile.
class File : public KernelObject {
 public:
  // Takes over the descriptor and the share entry. The path should be absolute, because the
  // destructor uses it much later, when the current directory may have changed.
  File(int fd, DWORD access, std::filesystem::path path, bool delete_on_close, std::unique_ptr<ShareEntry> share)
      : fd_(fd), access_(access), path_(std::move(path)), delete_on_close_(delete_on_close), share_(std::move(share)) {}
  // The order matters. The name check needs the open descriptor, so the unlink comes first. The
  // share entry goes before the close: while the descriptor is open, the file's inode number
  // cannot pass to another file.
  ~File() override {
    if (delete_on_close_ && NameStillHoldsThisFile()) unlink(path_.c_str());
    share_.reset();
    close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int fd() const { return fd_; }
  // These tests look at the rights asked for in CreateFileW, not at the descriptor's mode, which
  // can be wider. CREATE_ALWAYS with GENERIC_READ opens with O_RDWR to truncate, yet WriteFile on
  // that handle must fail.
  bool CanRead() const { return access_ & kReadAccess; }
  bool CanWrite() const { return access_ & kWriteAccess; }
  // The right to write attributes is enough to set times, without the right to write data.
  bool CanWriteAttributes() const { return access_ & (kWriteAccess | FILE_WRITE_ATTRIBUTES); }
  // Serialises calls that move the position, so that a read or a seek is
  // never split by another thread's.
  std::mutex& position_mutex() { return position_mutex_; }
  bool CanDelete() const { return access_ & (DELETE | GENERIC_ALL); }
  // Replaces the mark rather than adding to it, so false also takes back a mark set when the file
  // was opened.
  void SetDeleteOnClose(bool on) { delete_on_close_ = on; }

 private:
  // Windows deletes the file a handle has open; a name that meanwhile
  // names another file (or a link) keeps it.
  bool NameStillHoldsThisFile() const {
    // Device and inode together identify a file. If the open file was renamed and a new one now
    // has its old name, the inodes differ and the new file stays. lstat looks at a link itself, so
    // a link put in that place does not match either.
    struct stat open{}, named{};
    return fstat(fd_, &open) == 0 && lstat(path_.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
  }

  int fd_;
  DWORD access_;
  std::filesystem::path path_;
  bool delete_on_close_;
  // Holds the handle's place in the sharing table; dropping it ends this handle's claim on the
  // sharing modes.
  std::unique_ptr<ShareEntry> share_;
  std::mutex position_mutex_;
};

// Null when the handle does not lead to a File, which the calls below report as
// ERROR_INVALID_HANDLE.
std::shared_ptr<File> FindFile(HANDLE handle) { return FindKernelObject<File>(handle); }

// Opens with O_EXCL first where Windows reports whether the file was there,
// so that the report cannot race with another creator. Nothing is
// truncated here: that waits until the sharing modes allow the open.
int OpenForDisposition(const std::filesystem::path& path, int base, DWORD disposition, mode_t mode, bool* existed) {
  *existed = false;
  switch (disposition) {
    // Success means that the file is new, so existed stays false; a file already there fails with
    // EEXIST.
    case CREATE_NEW: return open(path.c_str(), base | O_CREAT | O_EXCL, mode);
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING: *existed = true; return open(path.c_str(), base);
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // The file can vanish between the two opens: the first says EEXIST, the second ENOENT, and
      // the round starts again. A link to a missing target gives the same pair of answers each
      // time, so the rounds need a limit.
      for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = open(path.c_str(), base | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
        // Without O_CREAT, so that this open cannot create the file and then report it as one that
        // existed.
        fd = open(path.c_str(), base);
        if (fd >= 0 || errno != ENOENT) {
          *existed = true;
          return fd;
        }
      }
      errno = EAGAIN;
      return -1;
    }
    default: errno = EINVAL; return -1;
  }
}

DWORD OpenError(int err, const std::filesystem::path& path, bool follow) {
  switch (err) {
    case EEXIST: return ERROR_FILE_EXISTS;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENXIO: return ERROR_ACCESS_DENIED;  // a FIFO without a reader, a socket
    // With O_NOFOLLOW this error means that the path ends in a link; without it, that links lead
    // in a circle or are too many.
    case ELOOP: return follow ? PathError(err, path) : ERROR_CANT_ACCESS_FILE;
    default: return PathError(err, path);
  }
}

// Opens the file and enters the handle into its sharing table. A FIFO, a
// socket or a device is refused at once: the open does not wait for a
// peer (O_NONBLOCK, cleared again for a regular file). -1 with the
// Windows error on failure.
int OpenShared(const std::filesystem::path& path, int base, DWORD disposition, mode_t mode, unsigned uses,
               DWORD share, bool* existed, std::unique_ptr<ShareEntry>* entry, DWORD* error) {
  const bool follow = !(base & O_NOFOLLOW);
  // A round repeats when the path no longer names the file that was opened. OpenForDisposition()
  // sets existed afresh each time, so the caller gets the answer for the descriptor it receives.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = OpenForDisposition(path, base | O_NONBLOCK, disposition, mode, existed);
    if (fd < 0) {
      *error = OpenError(errno, path, follow);
      return -1;
    }
    struct stat st;
    const int flags = fcntl(fd, F_GETFL);
    // open() accepts a folder for reading, so the type has to be checked on the descriptor. The
    // flags are read first and written back without O_NONBLOCK, which leaves the other status
    // flags alone.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      // Folders open only with backup semantics, which nothing here needs.
      close(fd);
      *error = ERROR_ACCESS_DENIED;
      return -1;
    }
    // st comes from the descriptor, not from the path, so it describes the file really opened even
    // if the path has changed since.
    const DWORD joined = JoinShareTable(path, follow, st, uses, share, entry);
    if (joined == ERROR_SUCCESS) return fd;
    // Both a refusal and a retry give up this descriptor; keeping it would leak one in each round.
    close(fd);
    if (joined != kPathChanged) {
      *error = joined;
      return -1;
    }
    // Deleted or replaced between the open and the table: open it again.
  }
  *error = ERROR_SHARING_VIOLATION;
  return -1;
}

// Works out the new position without moving. The caller holds position_mutex() from here until
// MoveTo(), or another thread could move the position that FILE_CURRENT starts from. With a file
// of 100 bytes, FILE_END and -30 give 70, while -130 gives -30 and fails with the position
// unchanged. A target past the end is allowed.
bool NewPosition(File& file, LONGLONG distance, DWORD method, LONGLONG* target) {
  LONGLONG base = 0;
  if (method == FILE_CURRENT) {
    const off_t current = lseek(file.fd(), 0, SEEK_CUR);
    if (current < 0) return Fail(ErrorFromErrno(errno), false);
    base = current;
  } else if (method == FILE_END) {
    struct stat st;
    if (fstat(file.fd(), &st) != 0) return Fail(ErrorFromErrno(errno), false);
    base = st.st_size;
  } else if (method != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER, false);
  }
  // Checked before the sign, since a sum that wrapped round would look like a negative seek.
  if (__builtin_add_overflow(base, distance, target)) return Fail(ERROR_INVALID_PARAMETER, false);
  if (*target < 0) return Fail(ERROR_NEGATIVE_SEEK, false);
  return true;
}

bool MoveTo(File& file, LONGLONG target) {
  if (lseek(file.fd(), target, SEEK_SET) < 0) return Fail(ErrorFromErrno(errno), false);
  return true;
}

// A FILETIME of zero (or all ones) leaves that time as it is.
timespec ToTimespec(const FILETIME* ft) {
  // UTIME_OMIT in the nanoseconds tells futimens to leave this time alone; the seconds are then
  // ignored.
  timespec ts{0, UTIME_OMIT};
  if (!ft || (ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0) ||
      (ft->dwLowDateTime == 0xFFFFFFFF && ft->dwHighDateTime == 0xFFFFFFFF))
    return ts;
  int64_t seconds = 0, nanoseconds = 0;
  UnixFromFileTime(*ft, &seconds, &nanoseconds);
  ts.tv_sec = seconds;
  ts.tv_nsec = nanoseconds;
  return ts;
}

}  // namespace

// Gives the caller a descriptor of its own to close. As a duplicate it shares the file position
// with the handle, so reading through it also moves where ReadFile goes on. On failure it returns
// -1 with the error set; on success the error is not written.
int DuplicateForReading(HANDLE handle, DWORD* error) {
  auto file = FindFile(handle);
  if (!file) {
    *error = ERROR_INVALID_HANDLE;
    return -1;
  }
  if (!file->CanRead()) {
    *error = ERROR_ACCESS_DENIED;
    return -1;
  }
  // Sets close-on-exec in the same step; a plain dup would give a descriptor without it.
  const int fd = fcntl(file->fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) *error = ErrorFromErrno(errno);
  return fd;
}

}  // namespace velwin::fs

using velwin::Fail;
using velwin::fs::File;
using velwin::fs::FindFile;

// Checks the arguments, opens the file and joins the sharing table, and only then truncates, so
// that an open refused by the sharing modes leaves the contents alone. Until the File object is
// built, the failure paths must release the descriptor and the share entry themselves.
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
  if (velwin::fs::EmptyPath(lpFileName)) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  // Device paths branch off before the path is turned into a host path, and before the overlapped
  // flag is refused: that limit holds for files only.
  if (velwin::usb::IsDevicePath(lpFileName)) {
    if (dwCreationDisposition != OPEN_EXISTING) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    return velwin::usb::OpenUsbDevice(lpFileName, dwDesiredAccess);
  }
  if (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED) return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
  const bool read = dwDesiredAccess & velwin::fs::kReadAccess;
  const bool write = dwDesiredAccess & velwin::fs::kWriteAccess;
  // The range test relies on the dispositions being consecutive, from CREATE_NEW as 1 to
  // TRUNCATE_EXISTING as 5.
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
      (dwCreationDisposition == TRUNCATE_EXISTING && !write))
    return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);

  const auto path = velwin::HostPath(velwin::WideView(lpFileName));
  bool ownerOnly = false;
  if (!velwin::DescriptorIsOwnerOnly(lpSecurityAttributes, &ownerOnly))
    return Fail(ERROR_INVALID_SECURITY_DESCR, INVALID_HANDLE_VALUE);
  // A disposition that truncates needs a descriptor that may (the handle's
  // own rights are checked by the calls on it).
  const bool truncates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
  // GENERIC_READ gives O_RDONLY with OPEN_EXISTING but O_RDWR with CREATE_ALWAYS, because
  // ftruncate needs a writable descriptor. A call that asks for neither reading nor writing gets
  // O_RDONLY, as open() needs some mode.
  int base = O_CLOEXEC | (read && (write || truncates) ? O_RDWR : write || truncates ? O_WRONLY : O_RDONLY);
  if (dwFlagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) base |= O_NOFOLLOW;
  // The descriptor applies to a file this call creates, as on Windows.
  const mode_t shared = ownerOnly ? 0600 : 0666;
  // Read-only takes the write bits away: 0666 becomes 0444 and 0600 becomes 0400. The mode counts
  // for later opens, so the handle that creates the file can still write to it.
  const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? (shared & 0444) : shared;
  bool existed = false;
  std::unique_ptr<velwin::fs::ShareEntry> share;
  DWORD error = ERROR_SUCCESS;
  const int fd = velwin::fs::OpenShared(path, base, dwCreationDisposition, mode,
                                        velwin::fs::UsesOf(dwDesiredAccess, dwFlagsAndAttributes), dwShareMode,
                                        &existed, &share, &error);
  if (fd < 0) return Fail(error, INVALID_HANDLE_VALUE);
  // A file just created is empty already, so only one that was there before is cut.
  if (truncates && existed && ftruncate(fd, 0) != 0) {
    error = velwin::ErrorFromErrno(errno);
    share.reset();
    close(fd);
    return Fail(error, INVALID_HANDLE_VALUE);
  }
  const bool delete_on_close = dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
  // From here the File object owns the descriptor and the share entry, and its destructor releases
  // them.
  HANDLE handle = velwin::KernelHandles().Insert(std::make_shared<File>(
      fd, dwDesiredAccess, std::filesystem::absolute(path), delete_on_close, std::move(share)));
  const bool reports_existing = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
  // The last error is set on success too: ERROR_ALREADY_EXISTS comes with a valid handle and tells
  // the caller that the file was there. OPEN_EXISTING also sets existed but reports nothing.
  SetLastError(reports_existing && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  // Cleared before the checks, so that a refused call leaves a count of 0 and not an old value.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (lpOverlapped) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!file->CanRead()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (nNumberOfBytesToRead && !lpBuffer) return Fail(ERROR_NOACCESS, FALSE);
  std::lock_guard lock(file->position_mutex());
  auto* out = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  // read() may deliver less than asked for, so the loop goes on until the buffer is full or the
  // file ends. Asking for 16 bytes of a 10-byte file gives 10, then 0, and the call succeeds with
  // 10.
  while (done < nNumberOfBytesToRead) {
    const ssize_t n = read(file->fd(), out + done, nNumberOfBytesToRead - done);
    // A signal interrupted the call before it read anything, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The bytes read before the error are in the buffer and the position has moved past them, so
      // the count reports them.
      if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
      return Fail(velwin::ErrorFromErrno(errno), FALSE);
    }
    if (n == 0) break;  // end of file: success with a short count
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (lpOverlapped) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (nNumberOfBytesToWrite && !lpBuffer) return Fail(ERROR_NOACCESS, FALSE);
  // Held over the whole loop, so that a write made in several pieces is not mixed with another
  // thread's through the same handle.
  std::lock_guard lock(file->position_mutex());
  const auto* in = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    const ssize_t n = write(file->fd(), in + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure here, because bytes remain to be written and the loop might
    // otherwise never end.
    if (n <= 0) {
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      return Fail(n < 0 ? velwin::ErrorFromErrno(errno) : ERROR_WRITE_FAULT, FALSE);
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

// The high part changes how the low part is read. A low part of -1 with a high part of 0 moves
// 4294967295 bytes forward; without a high part it moves one byte back.
DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  // With a high part the distance is the 64-bit pair; without it the low
  // part alone, signed.
  const LONGLONG distance =
      lpDistanceToMoveHigh
          ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                  static_cast<DWORD>(lDistanceToMove))
          : static_cast<LONGLONG>(lDistanceToMove);
  std::lock_guard lock(file->position_mutex());
  LONGLONG target = 0;
  if (!velwin::fs::NewPosition(*file, distance, dwMoveMethod, &target)) return INVALID_SET_FILE_POINTER;
  // Without a high part the caller could not be told a position above 32 bits. The check stands
  // before MoveTo(), so the position stays where it was.
  if (!lpDistanceToMoveHigh && target > static_cast<LONGLONG>(UINT32_MAX))
    return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (!velwin::fs::MoveTo(*file, target)) return INVALID_SET_FILE_POINTER;
  const DWORD low = static_cast<DWORD>(target);
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(target >> 32);
  // The caller tells a real position 0xFFFFFFFF from a failure by the last error.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return low;
}

BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  std::lock_guard lock(file->position_mutex());
  LONGLONG target = 0;
  // Both steps run under one lock, and a failure in either has already set the last error.
  if (!velwin::fs::NewPosition(*file, liDistanceToMove.QuadPart, dwMoveMethod, &target) ||
      !velwin::fs::MoveTo(*file, target))
    return FALSE;
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = target;
  return TRUE;
}

// Splits the 64-bit size: 5368709120 bytes give a high part of 1 and a low part of 1073741824.
DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
  const DWORD low = static_cast<DWORD>(size.QuadPart);
  // A file of 4294967295 bytes has the same low part as the failure value, so the cleared error
  // tells the two apart.
  if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return low;
}

// Needs no particular access right, and no lock either, since fstat does not touch the position.
BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpFileSize) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  struct stat st;
  if (fstat(file->fd(), &st) != 0) return Fail(velwin::ErrorFromErrno(errno), FALSE);
  lpFileSize->QuadPart = st.st_size;
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // Flushing asks for write access, as on Windows, although fsync itself would accept a descriptor
  // opened for reading.
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (fsync(file->fd()) != 0) return Fail(velwin::ErrorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  struct stat st;
  if (fstat(file->fd(), &st) != 0) return Fail(velwin::ErrorFromErrno(errno), FALSE);
  const auto times = velwin::fs::TimesOf(file->fd(), "", st);
  if (lpCreationTime) *lpCreationTime = times.creation;
  if (lpLastAccessTime) *lpLastAccessTime = times.access;
  if (lpLastWriteTime) *lpLastWriteTime = times.write;
  return TRUE;
}

// Linux cannot set a file's birth time, so a creation time is not applied.
BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* /*lpCreationTime*/, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!file->CanWriteAttributes()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // futimens expects the access time first and the write time second. A null pointer becomes
  // UTIME_OMIT, so one time can be set without the other.
  const timespec times[2] = {velwin::fs::ToTimespec(lpLastAccessTime), velwin::fs::ToTimespec(lpLastWriteTime)};
  if (futimens(file->fd(), times) != 0) return Fail(velwin::ErrorFromErrno(errno), FALSE);
  return TRUE;
}

// Handles the disposition class alone. It marks the file or takes the mark back; the file is
// removed in ~File, once the handle and the calls still using it have let go.
BOOL WINAPI SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass,
                                       LPVOID lpFileInformation, DWORD dwBufferSize) {
  auto file = FindFile(hFile);
  if (!file) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (FileInformationClass != FileDispositionInfo) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!lpFileInformation || dwBufferSize < sizeof(FILE_DISPOSITION_INFO)) return Fail(ERROR_BAD_LENGTH, FALSE);
  if (!file->CanDelete()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  file->SetDeleteOnClose(static_cast<const FILE_DISPOSITION_INFO*>(lpFileInformation)->DeleteFile != 0);
  return TRUE;
}
