// Read-only file mappings over mmap. A mapping holds its own descriptor of
// the file, so closing the file handle (or the mapping) leaves the views
// that exist valid, as on Windows.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "base/kernel_object.h"
#include "fs/fs_common.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace velwin::fs {
namespace {

constexpr uint64_t kGranularity = 0x10000;  // dwAllocationGranularity

class FileMapping : public KernelObject {
 public:
  FileMapping(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileMapping() override { close(fd_); }
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  int fd() const { return fd_; }
  uint64_t size() const { return size_; }

 private:
  int fd_;
  uint64_t size_;
};

// Views by start address, with their length for munmap.
struct Views {
  std::mutex mutex;
  std::unordered_map<const void*, size_t> lengths;
};
Views& AllViews() {
  static auto* views = new Views;  // lives until exit
  return *views;
}

uint64_t Join(DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; }

}  // namespace
}  // namespace velwin::fs

using velwin::Fail;

HANDLE WINAPI CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES /*lpFileMappingAttributes*/, DWORD flProtect,
                                 DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  using namespace velwin::fs;
  if (hFile == INVALID_HANDLE_VALUE || lpName || (flProtect & ~SEC_COMMIT) != PAGE_READONLY)
    return Fail(ERROR_NOT_SUPPORTED, HANDLE{nullptr});
  DWORD error = 0;
  const int fd = DuplicateForReading(hFile, &error);
  if (fd < 0) return Fail(error, HANDLE{nullptr});
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = velwin::ErrorFromErrno(errno);
    close(fd);
    return Fail(error, HANDLE{nullptr});
  }
  const uint64_t file_size = uint64_t(st.st_size);
  uint64_t size = Join(dwMaximumSizeHigh, dwMaximumSizeLow);
  if (size == 0) size = file_size;
  error = size == 0 ? ERROR_FILE_INVALID : size > file_size ? ERROR_NOT_ENOUGH_MEMORY : 0;
  if (error) {
    close(fd);
    return Fail(error, HANDLE{nullptr});
  }
  SetLastError(NO_ERROR);  // a new object, not an existing one
  return velwin::KernelHandles().Insert<HANDLE>(std::make_shared<FileMapping>(fd, size));
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  using namespace velwin::fs;
  auto mapping = velwin::FindKernelObject<FileMapping>(hFileMappingObject);
  if (!mapping) return Fail(ERROR_INVALID_HANDLE, LPVOID{nullptr});
  if (dwDesiredAccess & FILE_MAP_WRITE) return Fail(ERROR_ACCESS_DENIED, LPVOID{nullptr});
  if (!(dwDesiredAccess & (FILE_MAP_READ | FILE_MAP_COPY))) return Fail(ERROR_INVALID_PARAMETER, LPVOID{nullptr});
  const uint64_t offset = Join(dwFileOffsetHigh, dwFileOffsetLow);
  if (offset % kGranularity != 0) return Fail(ERROR_MAPPED_ALIGNMENT, LPVOID{nullptr});
  if (offset >= mapping->size()) return Fail(ERROR_ACCESS_DENIED, LPVOID{nullptr});
  const uint64_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->size() - offset;
  if (length > mapping->size() - offset) return Fail(ERROR_ACCESS_DENIED, LPVOID{nullptr});
  const bool copy = dwDesiredAccess & FILE_MAP_COPY;
  void* view = mmap(nullptr, length, copy ? PROT_READ | PROT_WRITE : PROT_READ, copy ? MAP_PRIVATE : MAP_SHARED,
                    mapping->fd(), off_t(offset));
  if (view == MAP_FAILED) return Fail(velwin::ErrorFromErrno(errno), LPVOID{nullptr});
  auto& views = AllViews();
  std::lock_guard lock(views.mutex);
  views.lengths.emplace(view, length);
  return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
  using namespace velwin::fs;
  auto& views = AllViews();
  size_t length = 0;
  {
    std::lock_guard lock(views.mutex);
    auto it = views.lengths.find(lpBaseAddress);
    if (it == views.lengths.end()) return Fail(ERROR_INVALID_ADDRESS, FALSE);
    length = it->second;
    views.lengths.erase(it);
  }
  munmap(const_cast<void*>(lpBaseAddress), length);
  return TRUE;
}
