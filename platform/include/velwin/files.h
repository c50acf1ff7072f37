#pragma once
// Files, folders, searches, the machine's well-known folders and its
// environment strings. Paths are Windows paths of the emulated machine (see
// velwin/paths.h); file handles are closed with CloseHandle.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velwin/access.h"
#include "velwin/handle.h"
#include "velwin/win_types.h"

// ---- Access, sharing, dispositions, attributes ----
#define FILE_WRITE_ATTRIBUTES 0x00000100u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

// ---- File pointer and size ----
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// Only synchronous I/O is offered: every OVERLAPPED argument must be null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// ---- Search data, with its Windows layout ----
struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using PWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
static_assert(sizeof(WIN32_FIND_DATAW) == 592);
static_assert(offsetof(WIN32_FIND_DATAW, cFileName) == 44);

// ---- Files ----
VELWIN_API HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                     DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
VELWIN_API BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                                LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
VELWIN_API BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
VELWIN_API DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                       DWORD dwMoveMethod);
VELWIN_API BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                                        DWORD dwMoveMethod);
VELWIN_API DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
VELWIN_API BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
VELWIN_API BOOL WINAPI FlushFileBuffers(HANDLE hFile);
VELWIN_API BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                   LPFILETIME lpLastWriteTime);
VELWIN_API BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                                   const FILETIME* lpLastWriteTime);

// ---- Names in folders ----
VELWIN_API DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName);
VELWIN_API BOOL WINAPI DeleteFileW(LPCWSTR lpFileName);
VELWIN_API BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
VELWIN_API BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName);
// Creates the folder and every missing parent. Returns ERROR_SUCCESS,
// ERROR_ALREADY_EXISTS (folder there), ERROR_FILE_EXISTS (a file there),
// ERROR_BAD_PATHNAME (relative path) or the failing step's error.
VELWIN_API int WINAPI SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa);

VELWIN_API HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
VELWIN_API BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
VELWIN_API BOOL WINAPI FindClose(HANDLE hFindFile);

// ---- Read-only file mapping ----
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u
#define SEC_COMMIT 0x08000000u
#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
// A mapping of a file handle opened for reading (it keeps the file open
// after the file handle is closed; close it with CloseHandle). Only
// PAGE_READONLY (with SEC_COMMIT at most) of a file, without a name:
// anything else gives ERROR_NOT_SUPPORTED. Size 0 is the whole file; an
// empty file then gives ERROR_FILE_INVALID, and a size beyond the file
// ERROR_NOT_ENOUGH_MEMORY (a read-only mapping cannot extend it).
VELWIN_API HANDLE WINAPI CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                                            DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                                            LPCWSTR lpName);
// FILE_MAP_READ, or FILE_MAP_COPY (a private writable copy); FILE_MAP_WRITE
// gives ERROR_ACCESS_DENIED. The offset must be a multiple of the allocation
// granularity (64 KiB; else ERROR_MAPPED_ALIGNMENT); 0 bytes map to the end
// of the mapping, and a view beyond it gives ERROR_ACCESS_DENIED.
VELWIN_API LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                       DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
// FALSE with ERROR_INVALID_ADDRESS for an address that starts no view.
VELWIN_API BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress);

// ---- Well-known folders and temporary files ----
VELWIN_API UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);
VELWIN_API UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize);
// The process's current folder as a Windows path (C:\... inside the system
// root's drive, else Z:\...), with the same size protocol.
VELWIN_API DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
// Makes an existing folder (a Windows path) the process's current folder.
VELWIN_API BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName);
VELWIN_API DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
VELWIN_API UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                                        LPWSTR lpTempFileName);

// ---- Shell folders ----
#define CSIDL_PERSONAL 0x0005
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1
// The user's documents ("C:\Users\<user>\Documents") and the common
// documents ("C:\Users\Public\Documents"), both made on first mention as
// every Windows machine has them. pszPath holds MAX_PATH characters. Other
// folders: E_INVALIDARG. Only the calling user (null token) is known.
VELWIN_API HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);

// ---- Environment strings of the emulated machine ----
VELWIN_API DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);
// Only the calling user (null token) is known.
VELWIN_API BOOL WINAPI ExpandEnvironmentStringsForUserW(HANDLE hToken, LPCWSTR lpSrc, LPWSTR lpDest, DWORD dwSize);

namespace velwin {

// Wildcard match of one file name as FindFirstFileW does it: '*' and '?',
// case-insensitive, with the DOS rules ("*.*" matches every name, "*."
// names without a dot, '?' before a dot or at the end may match nothing).
VELWIN_EXPORT bool MatchFileName(std::u16string_view pattern, std::u16string_view name);

// True when the folder of the path (a Windows path of the emulated machine)
// is a folder that no other user can write: owned by the calling user or the
// superuser, with no write permission for group or others. Files kept there
// (caches read back as trusted input) cannot have been planted or replaced
// by anyone else.
VELWIN_EXPORT bool IsPrivateFolder(std::u16string_view windows_folder);

// The environment of the emulated machine's user (name, value), in a fixed
// order: SystemRoot, windir, SystemDrive, TEMP, TMP, ... The user name comes
// from the machine setting "user.name" (default "user").
VELWIN_EXPORT std::vector<std::pair<std::u16string, std::u16string>> MachineEnvironment();

}  // namespace velwin
