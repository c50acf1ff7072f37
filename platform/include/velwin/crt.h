#pragma once
// The C run-time library's file calls on 8-bit Windows paths, mapped into
// the system root like every other file call (see velwin/paths.h). Paths are
// read as UTF-8. Descriptors and streams are the host's; errno carries the
// run-time library's codes (ENOENT, EACCES, EEXIST, EBADF, EINVAL have the
// same values on both systems).
//
// The calls whose names the C library also uses (fopen, rename, remove) are
// exported as velsys_<name>: exporting them under their own names would
// replace the C library's for the whole process.
#include <cstdio>

#include "velwin/win_types.h"

// Flags of _open, with the run-time library's values.
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
// Permission bits of _open (the owner's read and write bits; a POSIX mode
// such as 0664 passes through as it is).
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

// _open: _O_CREAT | _O_EXCL never follows a link at the final name (the
// name must be new). Unknown flags give EINVAL.
VELWIN_API int _open(const char* filename, int oflag, int pmode);
VELWIN_API int _close(int fd);
VELWIN_API int _read(int fd, void* buffer, unsigned int count);
// Writes everything it can; the count written, or -1.
VELWIN_API int _write(int fd, const void* buffer, unsigned int count);
VELWIN_API long _lseek(int fd, long offset, int origin);

// _waccess on a UTF-16 Windows path: mode 0 (exists), 2 (write), 4 (read)
// or 6. 0 when allowed; -1 with errno ENOENT (missing), EACCES (a read-only
// file asked for writing) or EINVAL (another mode, or no path). Every file
// can be read and every folder read and written, as on Windows.
VELWIN_API int _waccess(const WCHAR* path, int mode);

VELWIN_API FILE* velsys_fopen(const char* filename, const char* mode);
// As on Windows, a rename onto an existing file fails with EEXIST (the
// caller deletes the target first when it means to replace it).
VELWIN_API int velsys_rename(const char* oldname, const char* newname);
// Deletes a file; a folder is refused (EACCES), as on Windows.
VELWIN_API int velsys_remove(const char* path);
