#pragma once
// The file object through which description files, caches and job files are
// read and written, and small questions about files by name.
#include <string_view>

#include "velwin/files.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CQvFile {
 public:
  // kPrivateWrite replaces a file of the name by a new one that only the
  // owner can open; kPrivateRead opens an existing one. Neither follows a
  // link at the path: these are the files that carry a job's secrets.
  // kPrivateReadOnce opens as kPrivateRead, with the right to delete the
  // file it has open (DeleteWhenClosed).
  enum Mode { kRead = 0, kWrite = 1, kPrivateWrite = 2, kPrivateRead = 3, kPrivateReadOnce = 4 };

  CQvFile() = default;
  CQvFile(const CQvFile&) = delete;
  CQvFile& operator=(const CQvFile&) = delete;
  virtual ~CQvFile();

  // Mode 1 creates or truncates for writing; mode 0 (and any mode not
  // named) opens an existing file for sequential reading. All share reading.
  virtual bool Open(LPCWSTR path, int mode);
  virtual void Close();
  // 0..255, or -1 at the end or without a file.
  virtual int ReadByte();
  virtual DWORD Read(void* buffer, DWORD count);
  virtual DWORD Write(const void* buffer, DWORD count);
  // 1 at the end of the file or without a file.
  virtual int IsEof();
  // Low 32 bits of the size; the position is kept.
  virtual DWORD GetSize();
  // The file open here (never another one at its name) is deleted when it
  // is closed; only after kPrivateReadOnce.
  virtual bool DeleteWhenClosed();

  bool IsOpen() const { return handle_ != nullptr; }

 protected:
  // For file kinds that move the position themselves.
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// Low 32 bits of the size FindFirstFileW reports; 0 when nothing is found.
DWORD GetFileSizeByName(LPCWSTR path);
// True when FindFirstFileW finds the path (wildcards count); data filled.
bool FileExists(LPCWSTR path, WIN32_FIND_DATAW* data);
// False for an empty path and for one under "\\.\pipe\".
bool IsNonPipePath(std::u16string_view path);

}  // namespace Qvpf
