#pragma once
// Local and global memory, and private heaps.
#include "velwin/win_types.h"

// Local memory (what FORMAT_MESSAGE_ALLOCATE_BUFFER returns). Only fixed
// blocks: LMEM_MOVEABLE is refused.
#define LMEM_FIXED 0x0000u
#define LMEM_MOVEABLE 0x0002u
#define LMEM_ZEROINIT 0x0040u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
VELWIN_API HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes);
// Null on success; the handle back (ERROR_INVALID_HANDLE) when it is not a
// block from LocalAlloc or GlobalAlloc.
VELWIN_API HLOCAL WINAPI LocalFree(HLOCAL hMem);

// Global memory: on Win32 the same heap as local memory, so fixed blocks of
// either kind are freed by either call. A fixed block's handle is its
// address; a moveable block's handle is not, and its data is reached through
// GlobalLock (the handle points at a slot holding the data's address, as on
// Windows). A moveable block of 0 bytes is discarded: it has a handle and no
// data.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_NODISCARD 0x0020u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DISCARDABLE 0x0100u
#define GMEM_NOT_BANKED 0x1000u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GMEM_NOTIFY 0x4000u
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// Flags other than these give ERROR_INVALID_PARAMETER. GMEM_DISCARDABLE,
// GMEM_NOCOMPACT, GMEM_NODISCARD, GMEM_SHARE, GMEM_NOTIFY and GMEM_LOWER are
// accepted and have no effect, as on Win32.
VELWIN_API HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// Null on success; the handle back (ERROR_INVALID_HANDLE) for anything that
// is not a live block. A locked block is freed all the same.
VELWIN_API HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
// A fixed block's address (no lock count); a moveable block's data with its
// lock count raised (it saturates at 255). Null with ERROR_DISCARDED for a
// discarded block, ERROR_INVALID_HANDLE for anything else.
VELWIN_API LPVOID WINAPI GlobalLock(HGLOBAL hMem);
// TRUE while the block stays locked (and always for a fixed block); FALSE
// with NO_ERROR when the count reaches 0, FALSE with ERROR_NOT_LOCKED when it
// was not locked, ERROR_INVALID_HANDLE for anything else.
VELWIN_API BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
// The block's size as allocated; 0 for a discarded block, 0 with
// ERROR_INVALID_HANDLE for anything else.
VELWIN_API SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
// The handle of the block whose data starts at pMem; null with
// ERROR_INVALID_HANDLE when there is none.
VELWIN_API HGLOBAL WINAPI GlobalHandle(LPCVOID pMem);
// Changes the size (the new bytes zeroed with GMEM_ZEROINIT), or with
// GMEM_MODIFY only the kind: GMEM_MODIFY | GMEM_MOVEABLE turns a fixed block
// into a moveable one (a new handle; the data stays where it is). The data
// of an unlocked moveable block may move; a fixed or locked block moves only
// when GMEM_MOVEABLE is given, else it can only shrink or keep its size
// (ERROR_NOT_ENOUGH_MEMORY). A size of 0 discards an unlocked moveable
// block. The new handle (the same for a moveable block), or null with the
// block unchanged.
VELWIN_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);

// Private heaps. Blocks are 16-byte aligned. HEAP_GENERATE_EXCEPTIONS is
// refused (ERROR_INVALID_PARAMETER): no structured exceptions here.
#define HEAP_NO_SERIALIZE 0x00000001u
#define HEAP_GROWABLE 0x00000002u
#define HEAP_GENERATE_EXCEPTIONS 0x00000004u
#define HEAP_ZERO_MEMORY 0x00000008u
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010u
#define HEAP_CREATE_ENABLE_EXECUTE 0x00040000u
// dwMaximumSize 0: the heap grows as needed; otherwise its blocks together
// never exceed it (an allocation beyond gives null). Null with
// ERROR_INVALID_PARAMETER when the initial size exceeds the maximum.
VELWIN_API HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize);
// Frees every block the heap still holds. FALSE with ERROR_INVALID_HANDLE
// for anything that is not a live private heap (the process heap included).
VELWIN_API BOOL WINAPI HeapDestroy(HANDLE hHeap);
// The process's own heap; it is never destroyed.
VELWIN_API HANDLE WINAPI GetProcessHeap();
// Null on failure; as on Windows no last error is set for a lack of memory.
VELWIN_API LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
// Null with the block unchanged on failure; HEAP_REALLOC_IN_PLACE_ONLY
// allows only a size that fits where the block is. HEAP_ZERO_MEMORY zeroes
// the bytes beyond the old size. A block of another heap, or none, gives
// null with ERROR_INVALID_PARAMETER.
VELWIN_API LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes);
// TRUE for a null block; FALSE with ERROR_INVALID_PARAMETER for a block the
// heap did not give (Windows would corrupt its heap), ERROR_INVALID_HANDLE
// for an unknown heap.
VELWIN_API BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
// The size asked for; (SIZE_T)-1 for a block the heap did not give.
VELWIN_API SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
