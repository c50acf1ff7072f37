#pragma once
// Message queues without a screen.
//
// Each thread that posts to or reads from a window gets a queue. A message
// is retrieved in the order Windows documents: posted messages first, then
// input (mouse and keyboard, which only velwin::input makes here), then the
// thread's quit request, then WM_PAINT for a visible window of the thread
// whose update region is not empty (windows in tree order, parents first),
// then WM_TIMER for a timer that is due. WM_PAINT stays until the window is
// validated (BeginPaint / ValidateRect); WM_TIMER goes when retrieved and the
// timer starts counting again.
//
// Time: the message clock is the tick count, unless a test or tool switches
// to a manual clock (velwin::input::UseManualClock) that only moves when it
// is advanced, so that timers and double-clicks are deterministic.
#include "velwin/window.h"

using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

#pragma pack(push, 8)
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using PMSG = MSG*;
using LPMSG = MSG*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(MSG) == 48);

#define WM_MOVE 0x0003u
#define WM_SIZE 0x0005u
#define WM_ACTIVATE 0x0006u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_ENABLE 0x000Au
#define WM_SETREDRAW 0x000Bu
#define WM_PAINT 0x000Fu
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_ERASEBKGND 0x0014u
#define WM_SYSCOLORCHANGE 0x0015u
#define WM_SHOWWINDOW 0x0018u
#define WM_SETTINGCHANGE 0x001Au
#define WM_ACTIVATEAPP 0x001Cu
#define WM_CANCELMODE 0x001Fu
#define WM_SETCURSOR 0x0020u
#define WM_MOUSEACTIVATE 0x0021u
#define WM_GETMINMAXINFO 0x0024u
#define WM_NEXTDLGCTL 0x0028u
#define WM_DRAWITEM 0x002Bu
#define WM_QUERYNEWPALETTE 0x030Fu
#define WM_PALETTECHANGED 0x0311u
#define WM_MEASUREITEM 0x002Cu
#define WM_DELETEITEM 0x002Du
#define WM_SETFONT 0x0030u
#define WM_GETFONT 0x0031u
#define WM_WINDOWPOSCHANGING 0x0046u
#define WM_WINDOWPOSCHANGED 0x0047u
#define WM_NOTIFY 0x004Eu
#define WM_HELP 0x0053u
#define WM_CONTEXTMENU 0x007Bu
#define WM_NCCALCSIZE 0x0083u
#define WM_NCHITTEST 0x0084u
#define WM_NCPAINT 0x0085u
#define WM_NCACTIVATE 0x0086u
#define WM_GETDLGCODE 0x0087u
#define WM_NCMOUSEMOVE 0x00A0u
#define WM_NCLBUTTONDOWN 0x00A1u
#define WM_NCLBUTTONUP 0x00A2u
#define WM_NCLBUTTONDBLCLK 0x00A3u
#define WM_NCRBUTTONDOWN 0x00A4u
#define WM_NCRBUTTONUP 0x00A5u
#define WM_NCRBUTTONDBLCLK 0x00A6u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_DEADCHAR 0x0103u
#define WM_SYSKEYDOWN 0x0104u
#define WM_SYSKEYUP 0x0105u
#define WM_SYSCHAR 0x0106u
#define WM_INITDIALOG 0x0110u
#define WM_COMMAND 0x0111u
#define WM_SYSCOMMAND 0x0112u
#define WM_TIMER 0x0113u
#define WM_HSCROLL 0x0114u
#define WM_VSCROLL 0x0115u
#define WM_CHANGEUISTATE 0x0127u
#define WM_UPDATEUISTATE 0x0128u
#define WM_QUERYUISTATE 0x0129u
#define WM_CTLCOLORMSGBOX 0x0132u
#define WM_CTLCOLOREDIT 0x0133u
#define WM_CTLCOLORLISTBOX 0x0134u
#define WM_CTLCOLORBTN 0x0135u
#define WM_CTLCOLORDLG 0x0136u
#define WM_CTLCOLORSCROLLBAR 0x0137u
#define WM_CTLCOLORSTATIC 0x0138u
#define WM_MOUSEFIRST 0x0200u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_LBUTTONDBLCLK 0x0203u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_RBUTTONDBLCLK 0x0206u
#define WM_MBUTTONDOWN 0x0207u
#define WM_MBUTTONUP 0x0208u
#define WM_MBUTTONDBLCLK 0x0209u
#define WM_MOUSEWHEEL 0x020Au
#define WM_MOUSELAST 0x020Eu
#define WM_PARENTNOTIFY 0x0210u
#define WM_CAPTURECHANGED 0x0215u
#define WM_KEYFIRST 0x0100u
#define WM_KEYLAST 0x0109u

// WM_ACTIVATE.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_MOUSEACTIVATE answers.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4
// WM_SYSCOMMAND.
#define SC_CLOSE 0xF060u
#define SC_KEYMENU 0xF100u
// WM_NCHITTEST answers.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// Mouse-message key flags.
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_PACKET 0xE7

// PeekMessageW.
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>((static_cast<WORD>(l)) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16))))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>((static_cast<WORD>(l)) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// ---- Posting and retrieving ----
// To the queue of the thread that made the window; a null window posts to
// the calling thread as PostThreadMessageW does. ERROR_INVALID_WINDOW_HANDLE.
VELWIN_API BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// ERROR_INVALID_THREAD_ID for a thread with no queue that is not the caller.
VELWIN_API BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
// The quit request: WM_QUIT with the code once nothing else is posted.
VELWIN_API void WINAPI PostQuitMessage(int nExitCode);
// Waits for a message of the calling thread: FALSE for WM_QUIT, -1 for an
// invalid window filter. hWnd null: any window of the thread and thread
// messages; (HWND)-1: thread messages only; else that window. A filter
// range of 0, 0 takes every message; WM_QUIT always passes it.
VELWIN_API BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// As GetMessageW without waiting: FALSE when nothing is there.
VELWIN_API BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// WM_KEYDOWN / WM_SYSKEYDOWN of a character key post WM_CHAR / WM_SYSCHAR
// (US layout with the Shift and Control state of the queue; VK_PACKET
// carries its character in the high word of lParam). Nonzero for every key
// message, as documented.
VELWIN_API BOOL WINAPI TranslateMessage(const MSG* lpMsg);
// Calls the window's procedure (the TIMERPROC for a WM_TIMER that has one);
// its answer. ERROR_INVALID_WINDOW_HANDLE for a message to a window that is gone.
VELWIN_API LRESULT WINAPI DispatchMessageW(const MSG* lpMsg);
// The time and screen position of the message last retrieved.
VELWIN_API LONG WINAPI GetMessageTime();
VELWIN_API DWORD WINAPI GetMessagePos();
// Whether the calling thread's queue has a message it could retrieve.
VELWIN_API BOOL WINAPI GetInputState();

// ---- Timers ----
// With a window: that window's timer nIDEvent (replaced when it exists; the
// id is answered). Without: a new thread timer, whose id is answered.
// uElapse is clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. 0 with
// ERROR_INVALID_WINDOW_HANDLE for a window of another thread.
VELWIN_API UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// ERROR_INVALID_PARAMETER for a timer the thread does not have.
VELWIN_API BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---- Key state ----
// From the key messages retrieved by the thread: 0x8000 down, 1 toggled.
VELWIN_API SHORT WINAPI GetKeyState(int nVirtKey);
// From the input made so far, retrieved or not.
VELWIN_API SHORT WINAPI GetAsyncKeyState(int vKey);
VELWIN_API UINT WINAPI GetDoubleClickTime();

namespace velwin::input {

// Input as a user makes it: each call queues its messages on the thread
// of the window that receives them, with the current message time.
//
// A button press goes to the window with the capture, else to the window
// under the point (WindowFromPoint: hidden and disabled windows do not get
// it, their parent does; a disabled top-level window gets nothing). An
// inactive top-level window is first offered activation (WM_MOUSEACTIVATE).
// A second press of the same button on the same window within the
// double-click time and SM_CXDOUBLECLK/SM_CYDOUBLECLK becomes the
// ...DBLCLK message when the window's class has CS_DBLCLKS, else a second
// ...DOWN. Outside the client area the WM_NC... messages are made.
enum class Button { kLeft, kRight, kMiddle };
VELWIN_EXPORT void MouseButton(POINT screen, Button button, bool down);
VELWIN_EXPORT void MouseMove(POINT screen);
// A key going down or up, to the focus window (else the active window):
// WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP while Alt is down or for Alt itself
// or F10. vk VK_PACKET with a character types that character.
VELWIN_EXPORT void Key(BYTE vk, bool down, WCHAR character = 0);

// The message clock. Manual: starts at `start` and moves only by Advance.
VELWIN_EXPORT void UseManualClock(DWORD start);
VELWIN_EXPORT void UseTickClock();
VELWIN_EXPORT void AdvanceClock(DWORD milliseconds);
VELWIN_EXPORT DWORD Now();
VELWIN_EXPORT bool ManualClockInUse();

}  // namespace velwin::input
