#pragma once
// Resources of a module: string tables, RCDATA and other typed data that a
// library built with vel_resource_library() carries (see tools/velrc). The
// library exports its compiled table; these calls find it through the module
// handle. RT_STRING blocks have the Windows layout, so code that walks a
// block itself (FindResource, LoadResource, LockResource) works unchanged.
#include "velwin/locale.h"  // MAKELANGID and the language numbers
#include "velwin/win_error.h"
#include "velwin/win_types.h"

#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#endif

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)


// FindResourceW, and FindResourceExW with language 0, choose among the
// languages of a resource: the user's UI language (the thread's), that
// language with the neutral sublanguage, neutral, user default, system
// default, English (United States), then the first one the table holds.
// LoadStringW chooses a string's block of sixteen so.
VELWIN_API HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
VELWIN_API HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
VELWIN_API HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
VELWIN_API LPVOID WINAPI LockResource(HGLOBAL hResData);
VELWIN_API DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
VELWIN_API BOOL WINAPI FreeResource(HGLOBAL hResData);

// With cchBufferMax 0, lpBuffer receives a read-only pointer to the text in
// the resource (not terminated) and the result is its length.
VELWIN_API int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
