#pragma once
// The page store's temporary file: a logical size kept in memory, writes
// that ask the user to retry when the disk is full, and offsets that never
// pass what a page's 32-bit offset entry can hold.
#include <cstdint>

#include "velwin/win_types.h"

// The largest logical size: page offset entries hold signed 32-bit offsets.
inline constexpr uint32_t kSpoolFileLimit = 0x7FFFFFFFu;

struct PageStoreSpoolFile {
  HMODULE resourceLibrary = nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
  WCHAR name[260] = {};
  uint32_t size = 0;
  uint32_t position = 0;
  int32_t usable = 0;
};

// String IDs of the resource library: caption and text of the write-failure
// question (the text has one "%c" for the drive letter).
inline constexpr UINT kSpoolWriteFailureCaption = 4123;
inline constexpr UINT kSpoolWriteFailureText = 4124;

// All give -1 on failure; each needs an open, usable file unless said
// otherwise.

// Resets the object (no file, not usable) keeping the resource library;
// with clean set, first removes the printer's stale temporary files.
int InitSpoolFile(PageStoreSpoolFile* spool, HMODULE resourceLibrary, int clean);
// A new temporary file, registered as a temporary file of the job.
int CreateSpoolFile(PageStoreSpoolFile* spool);
// Closes and deletes the file; the object is reset.
int DeleteSpoolFile(PageStoreSpoolFile* spool);
// Bytes written at the position, retrying after the user's OK as often as
// output/write_retry.h allows; a write that still fails makes the file
// unusable. A write
// that would carry the size past kSpoolFileLimit fails, with a message,
// before a byte is written.
int SpoolFileWrite(PageStoreSpoolFile* spool, const void* data, uint32_t length);
int SpoolFileRead(PageStoreSpoolFile* spool, void* buffer, uint32_t length);
int SpoolFileSeek(PageStoreSpoolFile* spool, int64_t offset);
int SpoolFileSeekToEnd(PageStoreSpoolFile* spool);
int64_t SpoolFileGetSize(const PageStoreSpoolFile* spool);
// Seek to the end, then write: 0 or -1.
int AppendToSpoolFile(PageStoreSpoolFile* spool, uint32_t length, const void* data);
// The write-failure question; the message box result (IDOK = 1).
int AskRetryWriteFailure(const PageStoreSpoolFile* spool);
