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

// The graphics library names its temporary files after the unique name the
// job hands it ("<name>tmprq_..." and "<name>tmpsif_...", twelve random
// letters and digits after the underscore). The job claims that name for
// its whole life: the name's own empty file, held open without delete
// sharing and registered; a job that dies lets go of it with its process.
// ClaimTempName makes the name into a buffer of 260 characters and answers
// the handle of the claim, INVALID_HANDLE_VALUE (and an empty name) when no
// name could be claimed. ReleaseTempName, once the library has ended,
// closes the claim and deletes its file and key.
HANDLE ClaimTempName(WCHAR* buffer);
void ReleaseTempName(const WCHAR* name, HANDLE claim);

// Removes the graphics library's files that jobs left when they ended
// without cleaning up: those whose job's name is no longer claimed. The
// files of a running job, whose claim is held, stay. Only names of the
// library's own form, directly in the folders the driver makes its
// temporary files in, are ever deleted.
void CleanStaleLibraryFiles();

// True for a path that this driver's temporary-file naming can have made:
// a "QVP" name directly in the temporary, Windows, system or current folder.
bool IsOwnTempFilePath(const WCHAR* path);
