#pragma once
// Version information of a module file: its RT_VERSION resource number 1
// (VS_VERSIONINFO, compiled by tools/velrc from a VERSIONINFO statement).
#include "velwin/resource.h"

#define RT_VERSION MAKEINTRESOURCEW(16)
#define VS_VERSION_INFO 1
#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The bytes GetFileVersionInfoW needs for the file's version resource; 0
// when there is none: the module's load error (ERROR_MOD_NOT_FOUND,
// ERROR_BAD_EXE_FORMAT, ...), ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND without the resource, ERROR_INVALID_DATA
// when its blocks do not hold together. *lpdwHandle (when given) becomes 0.
VELWIN_API DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the version resource into lpData, cut to dwLen bytes when that is
// shorter (the copy's root length then says so, and values past it are not
// found). dwHandle is ignored.
// The module is opened without running its entry point.
VELWIN_API BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// A value of a block GetFileVersionInfoW filled: "\" gives the
// VS_FIXEDFILEINFO (*puLen its size), "\VarFileInfo\Translation" the
// language and code-page pairs (bytes), "\StringFileInfo\llllcccc\Name"
// the text (characters with the terminator). Keys match without regard to
// case; a path may end in "\". Every block's length must lie inside its
// parent's and its key inside the block; a block that does not fails with
// ERROR_INVALID_DATA, a name not there with ERROR_RESOURCE_TYPE_NOT_FOUND.
VELWIN_API BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
