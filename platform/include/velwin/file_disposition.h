#pragma once
// SetFileInformationByHandle, for the delete disposition of an open file.
#include "velwin/files.h"

// SetFileInformationByHandle's classes: only the delete disposition.
enum FILE_INFO_BY_HANDLE_CLASS { FileDispositionInfo = 4 };
struct FILE_DISPOSITION_INFO {
  BOOLEAN DeleteFile;
};
static_assert(sizeof(FILE_DISPOSITION_INFO) == 1);
// FileDispositionInfo on a handle opened with DELETE access: the file the
// handle has open (not whatever later takes its name) goes when the last
// handle to it closes, or stays again when DeleteFile is FALSE.
VELWIN_API BOOL WINAPI SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass,
                                                  LPVOID lpFileInformation, DWORD dwBufferSize);
