// The page store's temporary file.
#include "module/output/page_store_file.h"

#include <algorithm>
#include <string>

#include "module/context/work_files.h"
#include "module/job/temp_file_registry.h"
#include "module/output/write_retry.h"
#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/window.h"

namespace {

// Keeps the recorded pages in one temporary file, from creation through positioned reads and
// writes to deletion. The structure's position mirrors the system's file pointer and its size is
// the highest position written, so every move has to update both sides. Creation registers the
// file name and a successful deletion removes it again. A write that is given up clears the usable
// flag, after which reads, writes and seeks all fail until the file is created anew. The retry
// question takes its text from the resource library when there is one, else from the text here.
constexpr char16_t kBuiltInWriteFailure[] =
    u"Unable to write to print file. \nCheck that you have sufficient disk space on %c drive. \n\n"
    u"Click \"OK\" to try again or \n\"Cancel\" to stop printing.";
constexpr char16_t kTooLargeText[] =
    u"The print job is too large: its stored pages would pass 2 GB. Printing stops.";

// A cleared usable flag blocks further work while the handle stays open, so DeleteSpoolFile can
// still close it.
bool Ready(const PageStoreSpoolFile* spool) {
  return spool != nullptr && spool->file != INVALID_HANDLE_VALUE && spool->usable != 0;
}

// The library survives because CreateSpoolFile takes none, and later questions still need it.
void Reset(PageStoreSpoolFile* spool) {
  const HMODULE library = spool->resourceLibrary;
  *spool = PageStoreSpoolFile{};
  spool->resourceLibrary = library;
}

bool SeekAbsolute(HANDLE file, int64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  LARGE_INTEGER landed{};
  // Success requires the pointer to have landed on the exact offset, since the structure's
  // position relies on it.
  return SetFilePointerEx(file, to, &landed, FILE_BEGIN) && landed.QuadPart == offset;
}

// The text of the question with the drive letter in place of the first
// "%c". The text comes from an outside string library, so it is never a
// format: anything else in it stays as it stands.
std::u16string WithDriveLetter(std::u16string text, char16_t drive) {
  // Two characters become one: "on %c drive" with C turns into "on C drive".
  const size_t at = text.find(u"%c");
  if (at != std::u16string::npos) text.replace(at, 2, 1, drive);
  return text;
}

}  // namespace

// Overwrites the structure without closing or deleting anything, so use it before a file is
// created or after it was deleted.
int InitSpoolFile(PageStoreSpoolFile* spool, HMODULE resourceLibrary, int clean) {
  if (spool == nullptr) return -1;
  if (clean) CleanStaleTempFiles();
  *spool = PageStoreSpoolFile{};
  spool->resourceLibrary = resourceLibrary;
  return 0;
}

int CreateSpoolFile(PageStoreSpoolFile* spool) {
  if (spool == nullptr) return -1;
  // A structure still holding a handle or a name is cleaned up first, or its old file would be
  // lost track of.
  if (spool->file != INVALID_HANDLE_VALUE || spool->name[0] != 0) DeleteSpoolFile(spool);
  if (!CreateTempFileName(spool->name)) {
    spool->name[0] = 0;
    return -1;
  }
  spool->file = CreateFileW(spool->name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (spool->file == INVALID_HANDLE_VALUE) {
    DeleteFileW(spool->name);
    // An empty name tells the next creation that there is nothing to delete.
    spool->name[0] = 0;
    return -1;
  }
  // A file left by a crash is found and removed at a later job start.
  RegisterTempFile(spool->name);
  spool->size = 0;
  spool->position = 0;
  spool->usable = 1;
  return 0;
}

int DeleteSpoolFile(PageStoreSpoolFile* spool) {
  if (spool == nullptr) return -1;
  bool ok = true;
  // The file was opened without sharing, so it has to be closed before it can be deleted.
  if (spool->file != INVALID_HANDLE_VALUE && !CloseHandle(spool->file)) ok = false;
  spool->file = INVALID_HANDLE_VALUE;
  // A file that could not be deleted stays registered, so a later cleanup can still find it.
  if (DeleteFileW(spool->name)) UnregisterTempFile(spool->name);
  else ok = false;
  Reset(spool);
  return ok ? 0 : -1;
}

int SpoolFileWrite(PageStoreSpoolFile* spool, const void* data, uint32_t length) {
  if (!Ready(spool) || (data == nullptr && length > 0)) return -1;
  if (length == 0) return 0;
  // Offsets of the page index are signed 32-bit: stop before they wrap.
  if (static_cast<uint64_t>(spool->position) + length > kSpoolFileLimit) {
    // Set before the box is shown, so later writes fail at once and the message does not appear
    // again.
    spool->usable = 0;
    MessageBoxW(GetActiveWindow(), kTooLargeText, u"", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    return -1;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t total = 0;
  int retries = 0;
  for (;;) {
    DWORD written = 0;
    // Continues after the bytes already taken: if 60 of 100 were written, the next call passes the
    // remaining 40.
    const BOOL ok = WriteFile(spool->file, bytes + total, length - total, &written, nullptr);
    written = std::min<DWORD>(written, length - total);
    spool->position += written;
    // Writing inside the file must not shrink it: 20 bytes at position 10 of a 100-byte file leave
    // the size at 100.
    spool->size = std::max(spool->size, spool->position);
    total += written;
    if (ok && total == length) return static_cast<int>(total);
    if (ok && written > 0) continue;  // a short write: the rest goes next
    // The write's reason (a full disk) is the job's, whatever the question did.
    const DWORD error = ok ? ERROR_DISK_FULL : GetLastError();
    // The retry limit is checked first, so no question appears once it is reached. A write that
    // reports success with zero bytes also arrives here, counted as a full disk, so it cannot loop
    // forever.
    if (!MayRetryWrite(retries) || AskRetryWriteFailure(spool) != IDOK) {
      spool->usable = 0;
      return velwin::Fail(error, -1);
    }
    ++retries;
    // The position counts just the bytes reported as written, so the retry starts there wherever
    // the failed call left the pointer.
    if (!SeekAbsolute(spool->file, spool->position)) return -1;
  }
}

int SpoolFileRead(PageStoreSpoolFile* spool, void* buffer, uint32_t length) {
  if (!Ready(spool) || (buffer == nullptr && length > 0)) return -1;
  // The sum is taken in 64 bits so it cannot wrap. At position 90 of 100, a read of 20 is refused
  // rather than shortened to 10.
  if (static_cast<uint64_t>(spool->position) + length > spool->size) return -1;
  DWORD read = 0;
  if (!ReadFile(spool->file, buffer, length, &read, nullptr)) return -1;
  spool->position += read;
  return static_cast<int>(read);
}

int SpoolFileSeek(PageStoreSpoolFile* spool, int64_t offset) {
  // An offset equal to the size is allowed: it is the place where the next write extends the file.
  if (!Ready(spool) || offset < 0 || offset > spool->size) return -1;
  if (!SeekAbsolute(spool->file, offset)) return -1;
  spool->position = static_cast<uint32_t>(offset);
  return static_cast<int>(offset);
}

int SpoolFileSeekToEnd(PageStoreSpoolFile* spool) {
  if (!Ready(spool)) return -1;
  LARGE_INTEGER zero{};
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(spool->file, zero, &end, FILE_END)) return -1;
  // The end comes from the system, not from the stored size, so it is checked before being
  // narrowed to 32 bits.
  if (end.QuadPart < 0 || end.QuadPart > kSpoolFileLimit) return -1;
  spool->position = static_cast<uint32_t>(end.QuadPart);
  return static_cast<int>(end.QuadPart);
}

int64_t SpoolFileGetSize(const PageStoreSpoolFile* spool) {
  if (!Ready(spool)) return -1;
  return spool->size;
}

int AppendToSpoolFile(PageStoreSpoolFile* spool, uint32_t length, const void* data) {
  // Reading may have left the position inside the file, and writing there would overwrite stored
  // pages.
  if (SpoolFileSeekToEnd(spool) < 0) return -1;
  return SpoolFileWrite(spool, data, length) == static_cast<int>(length) ? 0 : -1;
}

int AskRetryWriteFailure(const PageStoreSpoolFile* spool) {
  // The -1 differs from IDOK, so a caller treats it as a refusal to retry.
  if (spool == nullptr) return -1;
  char16_t drive = u' ';
  // Only a name with a colon in second place has a drive letter: "c:\..." gives C, and other names
  // leave a blank in the text.
  if (spool->name[0] != 0 && spool->name[1] == u':') {
    drive = spool->name[0];
    if (drive >= u'a' && drive <= u'z') drive = static_cast<char16_t>(drive - u'a' + u'A');
  }
  WCHAR caption[256] = {};
  WCHAR text[1024] = {};
  std::u16string message = kBuiltInWriteFailure;
  if (spool->resourceLibrary != nullptr) {
    LoadStringW(spool->resourceLibrary, kSpoolWriteFailureCaption, caption, 256);
    // A missing or empty string keeps the built-in question; a caption that fails to load stays
    // empty.
    if (LoadStringW(spool->resourceLibrary, kSpoolWriteFailureText, text, 1024) > 0) message = text;
  }
  const std::u16string shown = WithDriveLetter(message, drive);
  return MessageBoxW(GetActiveWindow(), shown.c_str(), caption, MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND);
}
