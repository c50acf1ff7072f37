#pragma once
// Bookkeeping of the job's temporary files in the registry, so that a
// file left by a crashed job is removed at the next job start:
// HKEY_LOCAL_MACHINE\<base>TempFile\<path with '/' for '\'>, its default
// value the local time it was registered.
#include "velwin/win_types.h"

// The per-user registry base of the driver (ending with a backslash),
// fetched at each document start; shared by every device context of the
// process. A null or empty base keeps the one in use.
void SetTempFileRegistryBase(const WCHAR* base);
// The base in use, copied into a buffer of `capacity` characters; false
// when it does not fit.
bool GetTempFileRegistryBase(WCHAR* buffer, DWORD capacity);

// 0, or -1 when the key cannot be made (a name too long, a registry
// failure); the file is used all the same.
int RegisterTempFile(const WCHAR* path);
int UnregisterTempFile(const WCHAR* path);

// Removes what earlier jobs left: a registered file that is one of this
// driver's own temporary files is deleted with its key; a key whose file
// cannot be opened (gone, or still open in another job), or that names
// anything else, loses only its key; a file that cannot be deleted keeps
// its key. 0 at the end of the keys, -1 without the key or on a registry
// failure.
int CleanStaleTempFiles();

// True for a path that this driver's temporary-file naming can have made:
// a "QVP" name directly in the temporary, Windows, system or current folder.
bool IsOwnTempFilePath(const WCHAR* path);
