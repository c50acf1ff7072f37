#include "module/context/work_files.h"

#include "velwin/files.h"
#include "velwin/handle.h"

HANDLE OpenWorkFile(const WCHAR* path, DWORD flags) {
  if (path == nullptr) return INVALID_HANDLE_VALUE;
  const DWORD access = (flags & kWorkFileReadOnly) ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const DWORD disposition = (flags & kWorkFileCreate) ? CREATE_ALWAYS : OPEN_ALWAYS;
  return CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL ReadWorkFile(HANDLE file, void* buffer, DWORD count, DWORD* read) {
  if (read != nullptr) *read = 0;
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  if (count == 0) return TRUE;
  if (buffer == nullptr) return FALSE;
  DWORD done = 0;
  if (!ReadFile(file, buffer, count, &done, nullptr)) return FALSE;
  if (read != nullptr) *read = done;
  return TRUE;
}

BOOL WriteWorkFile(HANDLE file, const void* buffer, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (count == 0) return TRUE;
  if (buffer == nullptr) return FALSE;
  DWORD done = 0;
  if (!WriteFile(file, buffer, count, &done, nullptr)) return FALSE;
  if (written != nullptr) *written = done;
  return TRUE;
}

LONGLONG SeekWorkFileEnd(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(file, zero, &position, FILE_END)) return -1;
  return position.QuadPart;
}

int CreateTempFileName(WCHAR* buffer) {
  if (buffer == nullptr) return 0;
  constexpr DWORD kChars = 260;
  WCHAR folder[kChars] = {};
  using FolderQuery = bool (*)(WCHAR*);
  const FolderQuery folders[] = {
      [](WCHAR* f) { return GetTempPathW(kChars, f) - 1 < kChars - 1; },
      [](WCHAR* f) { return GetWindowsDirectoryW(f, kChars) - 1 < kChars - 1; },
      [](WCHAR* f) { return GetSystemDirectoryW(f, kChars) - 1 < kChars - 1; },
      [](WCHAR* f) { return GetCurrentDirectoryW(kChars, f) - 1 < kChars - 1; },
  };
  for (FolderQuery query : folders) {
    if (query(folder) && GetTempFileNameW(folder, u"QVP", 0, buffer) != 0) return 1;
  }
  // No fixed fallback name: a shared path would let two jobs, or another
  // user, meet in one file.
  buffer[0] = 0;
  return 0;
}
