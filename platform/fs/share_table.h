#pragma once
// Sharing modes between the file handles of all processes of one machine
// root. Each file that handles are open on has a table in the root,
// kernel/share/<device>-<inode>: a lock file on whose bytes every handle
// holds shared OFD locks, one byte for each use it makes of the file
// (read, write, delete) and one for each use it does not share. OFD locks
// belong to the handle's own descriptor of the table, so two handles of
// one process meet as two processes' do, and the kernel drops them when
// the descriptor is closed however the process ends: a crash leaves no file
// locked. Byte 0 is the table's guard, taken exclusively while a handle
// joins or leaves and while a file is deleted.
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "velwin/access.h"
#include "velwin/win_types.h"

namespace velwin::fs {

// The rights of a file handle that read or write its data.
inline constexpr DWORD kReadAccess = GENERIC_READ | GENERIC_ALL;
inline constexpr DWORD kWriteAccess = GENERIC_WRITE | GENERIC_ALL;

// The uses sharing modes govern, as the FILE_SHARE_* bits.
inline constexpr unsigned kUseRead = 0x1;
inline constexpr unsigned kUseWrite = 0x2;
inline constexpr unsigned kUseDelete = 0x4;

// The uses of a handle opened with this access and these flags. A handle
// that only reads or writes attributes makes none and takes no part.
unsigned UsesOf(DWORD access, DWORD flags);

// One handle's entry in its file's table; it leaves the table when
// destroyed (before the handle's descriptor of the file is closed, so that
// the inode is not reused while the entry still stands).
class ShareEntry {
 public:
  ShareEntry(int fd, std::filesystem::path table) : fd_(fd), table_(std::move(table)) {}
  ~ShareEntry();
  ShareEntry(const ShareEntry&) = delete;
  ShareEntry& operator=(const ShareEntry&) = delete;

 private:
  int fd_;
  std::filesystem::path table_;
};

// Returned by JoinShareTable when the path no longer names the file that
// was opened (it was deleted or replaced meanwhile): open it again.
inline constexpr DWORD kPathChanged = 0xFFFFFFFF;

// Enters a new handle of `uses`, sharing `share`, into the table of the
// file `opened` (the fstat of its descriptor), which `path` must still
// name (stat, or lstat when `follow` is false). ERROR_SUCCESS with the
// entry (none for a handle of no use), ERROR_SHARING_VIOLATION when the
// open conflicts with a handle already open, kPathChanged, or the error of
// a table that cannot be used.
DWORD JoinShareTable(const std::filesystem::path& path, bool follow, const struct stat& opened, unsigned uses,
                     DWORD share, std::unique_ptr<ShareEntry>* entry);

// Deletes the name `path` unless a handle open on its file does not share
// delete (ERROR_SHARING_VIOLATION). ERROR_SUCCESS, or the error.
DWORD DeleteUnlessInUse(const std::filesystem::path& path);

}  // namespace velwin::fs
