#pragma once
// Small services the whole module shares: the driver folder, the string
// resource library, the device platform flags, number and text helpers and
// the debug log folder.
#include <cstddef>

#include "velwin/win_types.h"

inline constexpr std::size_t kModulePathChars = 260;

// The folder of the module's own file (with its last backslash), cached on
// first use; always terminated within the capacity. 1, or 0 when the module
// path cannot be read.
int GetDriverFolder(WCHAR* buffer, std::size_t capacity);
void ResetDriverFolderForTesting();
// Tests put the driver's files in a folder of their own (ending in a
// separator), where programs running beside them cannot see them.
void SetDriverFolderForTesting(const WCHAR* folder);

// The string resource library the plug-in names, loaded from the driver
// folder by bare name and counted per device context.
void AcquireResourceDll(void* pdev);
void ReleaseResourceDll();
HMODULE GetResourceDllHandle();

// The device platform of the last device context enabled.
void DetectDevicePlatform(void* pdev);
bool IsSelvorPlatform();
bool IsTunmoPlatform();

// "0x"/"0X" and at least one hexadecimal digit, or one or more decimal
// digits; 1 and the number, or 0 leaving *value unchanged. No sign, no
// overflow check.
int ParseNumberText(const WCHAR* text, int* value);

// The 32-bit size of an existing file, 0 when it cannot be opened or sized.
DWORD GetFileSizeByName(const WCHAR* path);

// The 8-bit text in the module code page as a new zero-filled global block;
// *count: characters with the terminator. 1, or 0 with no block.
int MultiByteToNewWideString(const char* text, WCHAR** out, int* count);

// Characters before the terminator, at most `maximum`.
std::size_t BoundedWideLength(const WCHAR* text, std::size_t maximum);

// <Windows drive>\DEBUG_LOG\WIN2000, created when missing; 1 with the path
// in the buffer (260 characters), 0 otherwise.
int CreateDebugLogFolder(WCHAR* buffer);
