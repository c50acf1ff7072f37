/*
 * Wraps one Win32 file handle with modes for ordinary and private reading and writing, and adds a
 * few path helpers. A null handle means closed; the methods test for that and answer with 0, false
 * or end of file. Open closes the former file first, and the destructor closes the last one.
 */
#include "description/file/qv_file.h"

#include "velwin/file_disposition.h"
#include "velwin/memory.h"
#include "velwin/security.h"
#include "velwin/utf.h"

namespace Qvpf {

CQvFile::~CQvFile() { Close(); }

// After a failure the object is closed, even if it had a file open before. INVALID_HANDLE_VALUE is
// not stored, so the other methods need to test for null only.
bool CQvFile::Open(LPCWSTR path, int mode) {
  Close();
  HANDLE h = INVALID_HANDLE_VALUE;
  if (mode == kWrite) {
    // Replaces an existing file's content; others may read but not write while it is open.
    h = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  } else if (mode == kPrivateWrite) {
    // A file left at the name (by anyone) goes first, so that the new one
    // is made here, with its owner and rights; a racing creator makes the
    // creation fail instead of sharing the file.
    PSECURITY_DESCRIPTOR sd = nullptr;
    // A protected access list with a single entry, full access for the owner, so the folder's
    // inheritable rights do not apply to the new file.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(u"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &sd, nullptr))
      return false;
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), sd, FALSE};
    // The result is not needed: if the file is still there, CREATE_NEW below fails.
    DeleteFileW(path);
    h = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The descriptor was allocated by the conversion call and is needed only until the file
    // exists; it is released whether or not creation worked.
    LocalFree(sd);
  } else {
    const bool isPrivate = mode == kPrivateRead || mode == kPrivateReadOnce;
    // Makes a private read open a link itself and not the file it points to.
    const DWORD noLink = isPrivate ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    // DeleteWhenClosed needs the DELETE right on the handle, and among the reading modes
    // kPrivateReadOnce is the one that asks for it.
    const DWORD access = mode == kPrivateReadOnce ? GENERIC_READ | DELETE : GENERIC_READ;
    h = CreateFileW(path, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY | noLink, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

bool CQvFile::DeleteWhenClosed() {
  // Marks the open file for removal; it stays readable through this handle until Close.
  if (!handle_) return false;
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

void CQvFile::Close() {
  if (handle_) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
}

int CQvFile::ReadByte() {
  // Gives 0 to 255, so a byte of 0xFF stays distinct from -1, which stands for the end, an error
  // or a closed file.
  BYTE b = 0;
  return Read(&b, 1) == 1 ? b : -1;
}

DWORD CQvFile::Read(void* buffer, DWORD count) {
  // A result of 0 covers the end of the file, a failed read and a closed file alike.
  DWORD done = 0;
  if (!handle_ || !ReadFile(handle_, buffer, count, &done, nullptr)) return 0;
  return done;
}

DWORD CQvFile::Write(const void* buffer, DWORD count) {
  DWORD done = 0;
  if (!handle_ || !WriteFile(handle_, buffer, count, &done, nullptr)) return 0;
  return done;
}

int CQvFile::IsEof() {
  if (!handle_) return 1;
  // Compares the position with the end by moving there, then moves back so that the next Read goes
  // on where it was.
  const DWORD here = SetFilePointer(handle_, 0, nullptr, FILE_CURRENT);
  const DWORD end = SetFilePointer(handle_, 0, nullptr, FILE_END);
  SetFilePointer(handle_, static_cast<LONG>(here), nullptr, FILE_BEGIN);
  return here == end ? 1 : 0;
}

DWORD CQvFile::GetSize() {
  if (!handle_) return 0;
  const DWORD here = SetFilePointer(handle_, 0, nullptr, FILE_CURRENT);
  const DWORD end = SetFilePointer(handle_, 0, nullptr, FILE_END);
  SetFilePointer(handle_, static_cast<LONG>(here), nullptr, FILE_BEGIN);
  return end;
}

DWORD GetFileSizeByName(LPCWSTR path) {
  // A missing file gives 0, the same as an empty one; only the low 32 bits of the size are
  // returned.
  WIN32_FIND_DATAW data{};
  return FileExists(path, &data) ? data.nFileSizeLow : 0;
}

bool FileExists(LPCWSTR path, WIN32_FIND_DATAW* data) {
  WIN32_FIND_DATAW local{};
  // Looks the name up without opening the file, so a file that another program has locked is still
  // found; a folder counts as well.
  HANDLE find = FindFirstFileW(path, data ? data : &local);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

bool IsNonPipePath(std::u16string_view path) {
  // An empty path is refused too. The pipe prefix is compared without regard to case.
  if (path.empty()) return false;
  constexpr std::u16string_view kPipe = u"\\\\.\\pipe\\";
  return !(path.size() >= kPipe.size() && velwin::EqualNoCase(path.substr(0, kPipe.size()), kPipe));
}

}  // namespace Qvpf
