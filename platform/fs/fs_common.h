#pragma once
// Helpers shared by the file functions.
#include <sys/stat.h>

#include <filesystem>
#include <string_view>

#include "velwin/win_types.h"

namespace velwin::fs {

// The error for a path that was not found: ERROR_PATH_NOT_FOUND when its
// folder is missing too, else ERROR_FILE_NOT_FOUND.
DWORD MissingError(const std::filesystem::path& host_path);

// The error for a failed call on a path, from errno.
DWORD PathError(int err, const std::filesystem::path& host_path);

// Windows attributes of a stat result.
DWORD AttributesOf(const struct stat& st);

// Creation, access and write times of a file (creation is its birth time
// where the file system keeps one, else its change time).
struct FileTimes {
  FILETIME creation;
  FILETIME access;
  FILETIME write;
};
FileTimes TimesOf(int dirfd, const char* path, const struct stat& st);

// A new descriptor (the caller closes it) of the file behind a file handle
// opened for reading, or -1 with the Windows error: ERROR_INVALID_HANDLE,
// ERROR_ACCESS_DENIED for a handle without read access.
int DuplicateForReading(HANDLE file, DWORD* error);

// True for a null or empty path argument.
inline bool EmptyPath(const WCHAR* path) { return !path || !*path; }

}  // namespace velwin::fs

namespace velwin::fs {

// Copies text out with the size protocol of the folder queries: the length
// without the zero when it fits, else the size needed including the zero
// (the buffer then untouched).
UINT CopyOut(std::u16string_view text, WCHAR* buffer, UINT size);

}  // namespace velwin::fs

namespace velwin {

// What a descriptor given to a creating call allows: the owner alone, or
// (no descriptor, or no DACL) the default. False for a descriptor this
// layer cannot enforce.
bool DescriptorIsOwnerOnly(const SECURITY_ATTRIBUTES* attributes, bool* ownerOnly);

}  // namespace velwin
