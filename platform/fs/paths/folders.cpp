// Names in folders: attributes, deleting files, making and removing folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fs/fs_common.h"
#include "fs/share_table.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace {

// Both separators count, so C:/Dir and C:\Dir are classified alike.
bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// What the shell calls a relative path: neither "X:\..." nor rooted.
bool IsRelative(std::u16string_view path) {
  // A path with a leading separator passes as rooted, with no drive letter needed.
  if (!path.empty() && IsSeparator(path[0])) return false;
  // The third character decides: "C:relative" has a drive but no separator after it, so it is
  // relative, and so is anything shorter than three characters, the empty string included.
  return !(path.size() >= 3 && path[1] == u':' && IsSeparator(path[2]));
}

}  // namespace

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  if (velwin::fs::EmptyPath(lpFileName)) return Fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
  const auto path = velwin::HostPath(velwin::WideView(lpFileName));
  struct stat st;
  // The error depends on errno and the path together: a missing last name gives
  // ERROR_FILE_NOT_FOUND, a missing folder before it ERROR_PATH_NOT_FOUND.
  if (stat(path.c_str(), &st) != 0) return Fail(velwin::fs::PathError(errno, path), INVALID_FILE_ATTRIBUTES);
  return velwin::fs::AttributesOf(st);
}

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  if (velwin::fs::EmptyPath(lpFileName)) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  const auto path = velwin::HostPath(velwin::WideView(lpFileName));
  // A file open without FILE_SHARE_DELETE stays, as on Windows.
  const DWORD error = velwin::fs::DeleteUnlessInUse(path);
  if (error != ERROR_SUCCESS) return Fail(error, FALSE);
  return TRUE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/) {
  if (velwin::fs::EmptyPath(lpPathName)) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  const auto path = velwin::HostPath(velwin::WideView(lpPathName));
  if (mkdir(path.c_str(), 0777) == 0) return TRUE;
  // Kept at once, because a later library call may overwrite errno.
  const int err = errno;
  if (err == EEXIST) return Fail(ERROR_ALREADY_EXISTS, FALSE);
  // Only the last component is made here, so a missing parent is an error; SHCreateDirectoryExW
  // builds whole chains.
  if (err == ENOENT || err == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  return Fail(velwin::ErrorFromErrno(err), FALSE);
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
  if (velwin::fs::EmptyPath(lpPathName)) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  const auto path = velwin::HostPath(velwin::WideView(lpPathName));
  struct stat st;
  // lstat looks at the entry itself, so a link to a folder is reported as ERROR_DIRECTORY and its
  // target is left alone.
  if (lstat(path.c_str(), &st) != 0) return Fail(velwin::fs::PathError(errno, path), FALSE);
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY, FALSE);
  if (rmdir(path.c_str()) != 0) {
    const int err = errno;
    // POSIX lets rmdir report a folder that still has entries with either of these two codes.
    return Fail(err == ENOTEMPTY || err == EEXIST ? ERROR_DIR_NOT_EMPTY : velwin::ErrorFromErrno(err), FALSE);
  }
  return TRUE;
}

int WINAPI SHCreateDirectoryExW(HWND /*hwnd*/, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* /*psa*/) {
  // The result is both returned and stored as the last error, on success too.
  const auto finish = [](int result) {
    SetLastError(static_cast<DWORD>(result));
    return result;
  };
  if (!pszPath || IsRelative(velwin::WideView(pszPath))) return finish(ERROR_BAD_PATHNAME);
  const auto target = velwin::HostPath(velwin::WideView(pszPath));
  struct stat st;
  if (stat(target.c_str(), &st) == 0) return finish(S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS);

  std::filesystem::path step;
  // Walks the host path from its top, making each folder that is missing. Folders made before a
  // failure stay.
  for (const auto& part : target) {
    step /= part;
    if (stat(step.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return finish(ERROR_PATH_NOT_FOUND);  // a file in the way
      continue;
    }
    // EEXIST is tolerated because another process may make the same folder between the stat and
    // the mkdir.
    if (mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) return finish(static_cast<int>(velwin::ErrorFromErrno(errno)));
  }
  return finish(ERROR_SUCCESS);
}

bool velwin::IsPrivateFolder(std::u16string_view windows_folder) {
  if (windows_folder.empty()) return false;
  struct stat st;
  // The folder itself, after any links: that is where files land.
  if (stat(velwin::HostPath(windows_folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // The owner must be this process's effective user or root, since an owner can change the mode at
  // will.
  if (st.st_uid != geteuid() && st.st_uid != 0) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
