#include "fs/fs_common.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace velwin::fs {

DWORD MissingError(const std::filesystem::path& host_path) {
  const auto parent = host_path.parent_path();
  if (parent.empty()) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

DWORD PathError(int err, const std::filesystem::path& host_path) {
  if (err == ENOENT) return MissingError(host_path);
  return ErrorFromErrno(err);
}

DWORD AttributesOf(const struct stat& st) {
  // Files written on Windows carry the archive bit; that is what callers see
  // for an ordinary file.
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((st.st_mode & 0222) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

FileTimes TimesOf(int dirfd, const char* path, const struct stat& st) {
  FileTimes times{};
  times.access = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  times.write = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  times.creation = FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  struct statx sx;
  if (statx(dirfd, path, AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    times.creation = FileTimeFromUnix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  return times;
}

}  // namespace velwin::fs

namespace velwin::fs {

UINT CopyOut(std::u16string_view text, WCHAR* buffer, UINT size) {
  if (!buffer || size <= text.size()) return static_cast<UINT>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<UINT>(text.size());
}

}  // namespace velwin::fs
