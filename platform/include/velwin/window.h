#pragma once
// Windows without a screen: the core of the user-interface stand-in that
// dialogs, property sheets and controls build on.
//
// Windows live in one table per process; a handle value is never reused, so
// a destroyed window's handle stays invalid (ERROR_INVALID_WINDOW_HANDLE).
// Each window has its class, window procedure, text, style and extended
// style, parent and owner, instance (GWLP_HINSTANCE: the handle its creator
// passed), id (GWLP_ID), user data (GWLP_USERDATA), the class's extra window
// bytes (zeroed at creation) and the thread that created it. Every top-level
// window is a child of the desktop window (GetDesktopWindow).
//
// Messages sent are plain calls: SendMessageW runs the window procedure at
// once on the caller's thread, also for a window that another thread
// created. Posted messages, input, painting, focus and positions are in
// velwin/message.h, velwin/window_pos.h and velwin/focus.h (velwin/user.h
// has them all). Not here: menus (a top-level window cannot have one) and
// the destruction of a thread's windows when the thread ends.
// DefWindowProcW handles the messages its comments below list and answers
// every other message with 0.
#include "velwin/win_error.h"
#include "velwin/win_types.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);

#ifndef MAKEINTATOM
#define MAKEINTATOM(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif

// Messages.
#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_STYLECHANGING 0x007Cu
#define WM_STYLECHANGED 0x007Du
#define WM_NCCREATE 0x0081u
#define WM_NCDESTROY 0x0082u
#define WM_USER 0x0400u
#define WM_APP 0x8000u

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_CHILDWINDOW WS_CHILD
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

// Extended window styles.
#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_NOPARENTNOTIFY 0x00000004u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_CONTEXTHELP 0x00000400u
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_EX_APPWINDOW 0x00040000u

// Class styles. CS_GLOBALCLASS makes a class found from every instance.
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u
#define CS_OWNDC 0x0020u
#define CS_CLASSDC 0x0040u
#define CS_PARENTDC 0x0080u
#define CS_NOCLOSE 0x0200u
#define CS_SAVEBITS 0x0800u
#define CS_GLOBALCLASS 0x4000u

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// Window data indexes. On 64-bit Windows GetWindowLongW/SetWindowLongW
// refuse the pointer-sized GWLP_WNDPROC, GWLP_HINSTANCE and GWLP_HWNDPARENT.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_ID GWLP_ID
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// GetWindow.
#define GW_HWNDFIRST 0u
#define GW_HWNDLAST 1u
#define GW_HWNDNEXT 2u
#define GW_HWNDPREV 3u
#define GW_OWNER 4u
#define GW_CHILD 5u
#define GW_ENABLEDPOPUP 6u

// GetAncestor.
#define GA_PARENT 1u
#define GA_ROOT 2u
#define GA_ROOTOWNER 3u

#pragma pack(push, 8)

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
using PWNDCLASSEXW = WNDCLASSEXW*;
using LPWNDCLASSEXW = WNDCLASSEXW*;

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;

struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;

#pragma pack(pop)

static_assert(sizeof(void*) != 8 || sizeof(WNDCLASSEXW) == 80);
static_assert(sizeof(void*) != 8 || sizeof(CREATESTRUCTW) == 80);

// ---- Classes ----
// A class is found by name (without regard to case) or by its atom
// (MAKEINTATOM): first the class that the given instance registered, then a
// CS_GLOBALCLASS class. A null instance is the main program's.

// The class atom, or 0: ERROR_INVALID_PARAMETER (wrong cbSize, no procedure,
// no name or a name longer than 256 characters, negative extra bytes),
// ERROR_CLASS_ALREADY_EXISTS (the instance has that class, or a global class
// of that name exists).
VELWIN_API ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx);
// Only the instance's own class: ERROR_CLASS_DOES_NOT_EXIST, or
// ERROR_CLASS_HAS_WINDOWS while windows of it exist.
VELWIN_API BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
// The class atom, with the fields as registered; lpszClassName is the
// caller's pointer. ERROR_CLASS_DOES_NOT_EXIST.
VELWIN_API BOOL WINAPI GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx);
// The class name as registered, cut to nMaxCount - 1 characters; the
// number of characters copied.
VELWIN_API int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);

// ---- Windows ----

// A WS_CHILD window becomes a child of hWndParent (hMenu is its id); any
// other window is top-level, owned by the top-level window of hWndParent
// (none when hWndParent is null or the desktop). Sends WM_NCCREATE and then
// WM_CREATE with a CREATESTRUCTW; FALSE from the first or -1 from the
// second destroys the window (WM_DESTROY, WM_NCDESTROY) and gives null.
// Errors: ERROR_CANNOT_FIND_WND_CLASS, ERROR_TLW_WITH_WSCHILD (WS_CHILD
// without a parent), ERROR_INVALID_WINDOW_HANDLE (parent),
// ERROR_INVALID_MENU_HANDLE (a menu for a top-level window).
VELWIN_API HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                                       int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam);
// Destroys the windows it owns first, then sends WM_DESTROY to the window and
// to its children (parents first) and WM_NCDESTROY to the children and then
// to the window (children first); after that every handle of them is
// invalid. Only the creating thread may destroy a window, and the desktop
// cannot be destroyed (ERROR_ACCESS_DENIED). A call for a window whose
// destruction is under way does nothing and succeeds.
VELWIN_API BOOL WINAPI DestroyWindow(HWND hWnd);
VELWIN_API BOOL WINAPI IsWindow(HWND hWnd);
VELWIN_API HWND WINAPI GetDesktopWindow();
// The creating thread; the process id through lpdwProcessId. The desktop
// belongs to no thread here (0).
VELWIN_API DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// ---- Messages ----
// 0 with ERROR_INVALID_WINDOW_HANDLE for an invalid window.
VELWIN_API LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// WM_NCCREATE takes the text from the CREATESTRUCTW (TRUE); WM_SETTEXT
// (TRUE), WM_GETTEXT (wParam characters with the terminator; the number
// copied) and WM_GETTEXTLENGTH work on the window's text. WM_NCCALCSIZE
// takes off the frame, WM_NCHITTEST answers by the frame's parts,
// WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE, WM_ACTIVATE gives the
// focus to the window activated, WM_MOUSEACTIVATE asks the parent of a
// child (else MA_ACTIVATE), WM_CLOSE destroys the window, WM_SYSCOMMAND
// SC_CLOSE and Alt+F4 (WM_SYSKEYDOWN) send WM_CLOSE, WM_RBUTTONUP sends
// WM_CONTEXTMENU (the window, the point on the screen), WM_HELP and
// WM_CONTEXTMENU of a child go to its parent, WM_PAINT validates the
// window (BeginPaint, EndPaint), WM_ERASEBKGND fills with the class's
// background brush, WM_NCPAINT draws the frame (velwin/paint.h).
// Anything else 0.
VELWIN_API LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Calls lpPrevWndFunc: how a subclassing procedure hands messages on.
// 0 for a null procedure.
VELWIN_API LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH. GetWindowTextW copies
// at most nMaxCount - 1 characters and always terminates (nothing for
// nMaxCount 0).
VELWIN_API BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString);
VELWIN_API int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
VELWIN_API int WINAPI GetWindowTextLengthW(HWND hWnd);

// ---- Relations ----
// The parent of a WS_CHILD window, the owner of a WS_POPUP window, else null.
VELWIN_API HWND WINAPI GetParent(HWND hWnd);
// The previous parent (the desktop for a top-level window); a null new parent
// is the desktop. The styles stay as they are. ERROR_INVALID_PARAMETER when
// the new parent is the window or one of its descendants.
VELWIN_API HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent);
// Siblings in order (a new child goes last, a new top-level window first),
// the owner and the first child. GW_ENABLEDPOPUP is not supported
// (ERROR_INVALID_GW_COMMAND).
VELWIN_API HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
// GA_PARENT (the desktop for a top-level window), GA_ROOT (the top-level
// window), GA_ROOTOWNER (the last window of the GetParent chain); null for
// the desktop itself.
VELWIN_API HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags);
// hWndChild descends from hWndParent through WS_CHILD windows.
VELWIN_API BOOL WINAPI IsChild(HWND hWndParent, HWND hWndChild);
// Every descendant, each followed by its own; a null parent lists the
// top-level windows only. Windows destroyed meanwhile are skipped; windows
// made meanwhile are not listed. FALSE when the callback stopped it.
VELWIN_API BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// The first direct child with that id: ERROR_CONTROL_ID_NOT_FOUND.
VELWIN_API HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
VELWIN_API int WINAPI GetDlgCtrlID(HWND hWnd);

// ---- Activation ----
// Activation and focus are per thread (velwin/focus.h). A top-level window
// is activated when it is shown (ShowWindow, SetWindowPos without
// SWP_NOACTIVATE), clicked or given the focus; the foreground window is the
// one activated last, in any thread (null again once it is destroyed).
// The window's top-level window is activated; FALSE with
// ERROR_INVALID_WINDOW_HANDLE for an invalid window or the desktop.
VELWIN_API BOOL WINAPI SetForegroundWindow(HWND hWnd);
// The calling thread's active window.
VELWIN_API HWND WINAPI GetActiveWindow();

// ---- Rectangles ----
// The intersection into lprcDst and TRUE; an empty rectangle (all zero)
// and FALSE when the two do not overlap or one has no area (right <= left
// or bottom <= top). FALSE for a null argument.
VELWIN_API BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

// ---- Window data ----
// The indexes above (not GWLP_HWNDPARENT) or a byte offset into the extra
// bytes, which must hold the whole value (ERROR_INVALID_INDEX). Setting
// returns the previous value; a success with 0 leaves the last error as it
// was, as on Windows. GWL_STYLE and GWL_EXSTYLE send WM_STYLECHANGING (whose
// STYLESTRUCT the procedure may change) and WM_STYLECHANGED. A window's
// procedure cannot be set to null (ERROR_INVALID_PARAMETER); the desktop's
// data cannot be changed (ERROR_ACCESS_DENIED).
VELWIN_API LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex);
VELWIN_API LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
VELWIN_API LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex);
VELWIN_API LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);

// ---- Properties ----
// Named handles kept with a window; names compare without case, and an
// atom (MAKEINTATOM) is its own key. SetPropW replaces; RemovePropW answers
// the handle it removed (null when there was none). The remaining ones go
// with the window.
VELWIN_API BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData);
VELWIN_API HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString);
VELWIN_API HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString);

// ---- Class data ----
// Shared by every window of the class: changing GCL_STYLE (for example
// taking CS_DBLCLKS away) changes them all at once.
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HICONSM (-34)

// The index or a byte offset into the class's extra bytes
// (ERROR_INVALID_INDEX); GCW_ATOM, GCL_CBWNDEXTRA, GCL_CBCLSEXTRA and
// GCLP_MENUNAME cannot be set here (ERROR_INVALID_INDEX). Set answers the
// previous value.
VELWIN_API ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex);
VELWIN_API ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
VELWIN_API DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex);
VELWIN_API DWORD WINAPI SetClassLongW(HWND hWnd, int nIndex, LONG dwNewLong);
