/*
 * Maps the Windows type names to fixed-width C++ types, so that structures and signatures keep
 * their Windows layout where long is 64 bits and wchar_t is 4 bytes. Handles, GUIDs, time and
 * geometry structures build on those aliases, and the assertions at the end stop the build if a
 * size drifts. Many names are aliases of one type: DWORD, ULONG and UINT can't be told apart by
 * overloads.
 */
#pragma once
// Windows base types with their Windows sizes: stored data, escapes and
// exported signatures depend on them (LONG and DWORD are 32-bit, WCHAR is a
// UTF-16 code unit).
#include <cstddef>
#include <cstdint>

#include "velwin/export.h"

#define WINAPI
#define APIENTRY
#define CALLBACK
#define STDMETHODCALLTYPE
#define STDAPI extern "C" HRESULT
#define CONST const
#define VOID void

using BYTE = uint8_t;
using UCHAR = uint8_t;
using CHAR = char;
using WCHAR = char16_t;
using WORD = uint16_t;
using USHORT = uint16_t;
using SHORT = int16_t;
using DWORD = uint32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using INT = int32_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using HRESULT = int32_t;
using NTSTATUS = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using ULONG64 = uint64_t;
using LONG64 = int64_t;
using FLOAT = float;
using DWORDLONG = uint64_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using SSIZE_T = ptrdiff_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using LCID = DWORD;
using LANGID = WORD;
using COLORREF = DWORD;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using PBYTE = BYTE*;
using LPBYTE = BYTE*;
using PCBYTE = const BYTE*;
using PWORD = WORD*;
using LPWORD = WORD*;
using PDWORD = DWORD*;
using LPDWORD = DWORD*;
using PLONG = LONG*;
using LPLONG = LONG*;
using PULONG = ULONG*;
using PUCHAR = UCHAR*;
using PBOOL = BOOL*;
using LPBOOL = BOOL*;
using PINT = INT*;
using LPINT = INT*;
using PUINT = UINT*;
using PSIZE_T = SIZE_T*;
using PSTR = CHAR*;
using LPSTR = CHAR*;
using PCSTR = const CHAR*;
using LPCSTR = const CHAR*;
using PWSTR = WCHAR*;
using LPWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
using LPCWSTR = const WCHAR*;
using PWCHAR = WCHAR*;
using LPCH = CHAR*;
using LPWCH = WCHAR*;

// Handles are opaque pointers, each kind its own type as with STRICT.
using HANDLE = void*;
using PHANDLE = HANDLE*;
using LPHANDLE = HANDLE*;
// VEL_DECLARE_HANDLE(HKEY) makes a struct HKEY__ and the alias HKEY for a pointer to it. Passing
// an HWND where an HKEY is wanted then fails to compile, while both still convert to the untyped
// HANDLE. The semicolon after the use ends the alias.
#define VEL_DECLARE_HANDLE(name) \
  struct name##__ { int unused; }; \
  using name = name##__*
VEL_DECLARE_HANDLE(HINSTANCE);
VEL_DECLARE_HANDLE(HKEY);
VEL_DECLARE_HANDLE(HWND);
VEL_DECLARE_HANDLE(HDC);
VEL_DECLARE_HANDLE(HRSRC);
VEL_DECLARE_HANDLE(HMENU);
VEL_DECLARE_HANDLE(HICON);
VEL_DECLARE_HANDLE(HBRUSH);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using PHKEY = HKEY*;
using FARPROC = intptr_t (*)();

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
// All bits set, so it is not null: a call that reports failure with this value is not caught by a
// null test.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define INFINITE 0xFFFFFFFFu

// Both parts are cut to a byte first, so stray high bits can't leak in: MAKEWORD(0x34, 0x12) is
// 0x1234.
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// The high part is widened to an unsigned DWORD before the shift, as shifting a promoted int could
// run into its sign bit. The result is signed: MAKELONG(1, 0x8000) has the bits 0x80000001 and is
// negative.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The result is unsigned. A packed coordinate of -1 reads as 65535 until it is cast to SHORT.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))

#pragma pack(push, 8)

// 4 + 2 + 2 + 8 bytes leave no padding, so the structure is 16 bytes and can be stored as it is.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using UUID = GUID;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// Compares the three numbers first and the eight bytes only when those agree.
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

// The halves overlay the 64-bit value with the low one first, which matches a little-endian
// machine: a QuadPart of 0x100000002 reads as LowPart 2 and HighPart 1. They are reached through
// the member u.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

// Two DWORDs need only 4-byte alignment, so don't read one through a 64-bit pointer. Copy the
// halves into a ULARGE_INTEGER to do arithmetic.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;
using LPFILETIME = FILETIME*;

// Months count from 1, but wDayOfWeek counts from 0 for Sunday.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using PSYSTEMTIME = SYSTEMTIME*;
using LPSYSTEMTIME = SYSTEMTIME*;

struct POINT {
  LONG x;
  LONG y;
};
using PPOINT = POINT*;
using LPPOINT = POINT*;

// A type of its own although it matches POINT, so the two don't convert by themselves; RECTL and
// SIZEL, by contrast, are mere aliases.
struct POINTL {
  LONG x;
  LONG y;
};
using PPOINTL = POINTL*;

struct SIZE {
  LONG cx;
  LONG cy;
};
using SIZEL = SIZE;
using PSIZE = SIZE*;
using LPSIZE = SIZE*;

// By Windows convention right and bottom lie just outside: left 2 and right 5 cover three columns.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using PRECT = RECT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using RECTL = RECT;
using PRECTL = RECT*;

// Callers put sizeof of this structure in nLength. With 8-byte pointers that is 24, as 4 bytes of
// padding follow nLength and 4 more end it.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#pragma pack(pop)

static_assert(sizeof(WCHAR) == 2);
static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(BOOL) == 4);
static_assert(sizeof(GUID) == 16);
static_assert(sizeof(FILETIME) == 8);
static_assert(sizeof(SYSTEMTIME) == 16);
static_assert(sizeof(LARGE_INTEGER) == 8);
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);
