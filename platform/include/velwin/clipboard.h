#pragma once
// The clipboard: one for all the threads of the process. A thread opens it
// (OpenClipboard), empties it to become its owner (EmptyClipboard), hands
// it data blocks from GlobalAlloc (SetClipboardData, after which the block
// is the clipboard's) and closes it. Reading needs it open too; the handle
// GetClipboardData answers stays the clipboard's.
#include "velwin/win_types.h"

#define CF_TEXT 1u
#define CF_UNICODETEXT 13u

// FALSE (ERROR_ACCESS_DENIED) while another thread has it open,
// ERROR_INVALID_WINDOW_HANDLE for a window that is not one. The window
// becomes the owner only through EmptyClipboard.
VELWIN_API BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
// FALSE (ERROR_CLIPBOARD_NOT_OPEN) when the calling thread has not opened it.
VELWIN_API BOOL WINAPI CloseClipboard();
// Frees every block and makes the opening window the owner (none when it
// was opened with a null window, so that SetClipboardData then fails).
VELWIN_API BOOL WINAPI EmptyClipboard();
// The block replaces the format's; answers it. Null with
// ERROR_CLIPBOARD_NOT_OPEN when the thread has not opened the clipboard or
// it has no owner, ERROR_INVALID_PARAMETER for a null block (rendering on
// request is not kept).
VELWIN_API HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
// The format's block, or null (ERROR_CLIPBOARD_NOT_OPEN when the thread has
// not opened it).
VELWIN_API HANDLE WINAPI GetClipboardData(UINT uFormat);
VELWIN_API BOOL WINAPI IsClipboardFormatAvailable(UINT format);
VELWIN_API HWND WINAPI GetClipboardOwner();
