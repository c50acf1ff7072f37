#pragma once
// Work files of the page store and the output channels, and unique
// temporary file names.
#include "velwin/win_types.h"

inline constexpr DWORD kWorkFileCreate = 1;    // create new, replacing an existing file
inline constexpr DWORD kWorkFileReadOnly = 2;  // open for reading only

HANDLE OpenWorkFile(const WCHAR* path, DWORD flags);
BOOL ReadWorkFile(HANDLE file, void* buffer, DWORD count, DWORD* read);
BOOL WriteWorkFile(HANDLE file, const void* buffer, DWORD count, DWORD* written);
// The new end position, -1 for the invalid handle or a failed move.
LONGLONG SeekWorkFileEnd(HANDLE file);

// A new empty file with a unique "QVP" name in the temporary, Windows,
// system or current folder (the first that works), its path in the buffer
// of 260 characters. 1, or 0 when the buffer is null or no folder takes
// the file.
int CreateTempFileName(WCHAR* buffer);
