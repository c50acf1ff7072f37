#pragma once
// Dialogs from templates, the dialog manager's keyboard handling and the
// dialog item helpers.
//
// A template (DLGTEMPLATE or DLGTEMPLATEEX, as resource compilers write
// them) is parsed with every offset and size checked against the template's
// bytes (from the resource's size; an indirect template is read as far as
// its own counts say, as Windows reads it). The dialog's font gives the
// dialog units: a horizontal unit is a quarter of the font's average
// character width, a vertical one an eighth of its height.
//
// Creation: the dialog window (class "#32770" unless the template names
// one) gets WM_SETFONT, its controls are made in template order (a control
// whose class is unknown fails the dialog), then WM_INITDIALOG (wParam: the
// first control with WS_TABSTOP, lParam: the caller's parameter); a TRUE
// answer gives that control the focus. Messages before WM_INITDIALOG reach
// the dialog procedure too, with no user data set yet.
//
// Modal dialogs disable their owner's top-level window and run a nested
// loop (IsDialogMessageW on each message; WM_ENTERIDLE to the owner when
// the queue is empty, unless DS_NOIDLEMSG) until EndDialog; the owner is
// enabled again before the dialog is destroyed, so the activation goes back
// to it. WM_QUIT ends the loop and is posted again.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "velwin/focus.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"  // IDOK, IDCANCEL

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
#define DS_ABSALIGN 0x01u
#define DS_SYSMODAL 0x02u
#define DS_LOCALEDIT 0x20u
#define DS_SETFONT 0x40u
#define DS_MODALFRAME 0x80u
#define DS_NOIDLEMSG 0x100u
#define DS_SETFOREGROUND 0x200u
#define DS_3DLOOK 0x0004u
#define DS_FIXEDSYS 0x0008u
#define DS_NOFAILCREATE 0x0010u
#define DS_CONTROL 0x0400u
#define DS_CENTER 0x0800u
#define DS_CENTERMOUSE 0x1000u
#define DS_CONTEXTHELP 0x2000u
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Window data of a dialog (x64 offsets).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DLGWINDOWEXTRA 30

// WM_GETDLGCODE answers.
#define DLGC_WANTARROWS 0x0001u
#define DLGC_WANTTAB 0x0002u
#define DLGC_WANTALLKEYS 0x0004u
#define DLGC_WANTMESSAGE 0x0004u
#define DLGC_HASSETSEL 0x0008u
#define DLGC_DEFPUSHBUTTON 0x0010u
#define DLGC_UNDEFPUSHBUTTON 0x0020u
#define DLGC_RADIOBUTTON 0x0040u
#define DLGC_WANTCHARS 0x0080u
#define DLGC_STATIC 0x0100u
#define DLGC_BUTTON 0x2000u

// Dialog messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define WM_ENTERIDLE 0x0121u
#define MSGF_DIALOGBOX 0

// Buttons as the dialog manager and the item helpers use them.
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_CLICK 0x00F5u
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BN_CLICKED 0

// WM_HELP.
#define HELPINFO_WINDOW 0x0001
#pragma pack(push, 8)
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
using LPHELPINFO = HELPINFO*;
#pragma pack(pop)

// Templates are packed on two-byte boundaries.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(HELPINFO) == 40);
static_assert(sizeof(DLGTEMPLATE) == 18);
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

// ---- Creating dialogs ----
// Modeless: the dialog, or null (ERROR_INVALID_PARAMETER for a template
// that does not parse, ERROR_RESOURCE_NAME_NOT_FOUND for a missing one,
// ERROR_CANNOT_FIND_WND_CLASS for a control of an unknown class).
VELWIN_API HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                                  DLGPROC lpDialogFunc, LPARAM dwInitParam);
VELWIN_API HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Modal: EndDialog's result, or -1 when the dialog could not be made.
VELWIN_API INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                                  HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
VELWIN_API INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Ends a modal dialog's loop with the result (the dialog is hidden now and
// destroyed when the loop ends). ERROR_INVALID_WINDOW_HANDLE for a window
// that is not a dialog.
VELWIN_API BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);

// The dialog procedure first; when it answers FALSE, the default dialog
// handling (focus kept across activation, WM_CLOSE as IDCANCEL, the
// default button, WM_NEXTDLGCTL, the font). When it answers TRUE the result
// is DWLP_MSGRESULT (which is cleared before each call), except for
// WM_INITDIALOG, WM_CTLCOLOR... and the few messages whose result is the
// answer itself.
VELWIN_API LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// ---- Dialog units ----
// In place: dialog units of the dialog to pixels.
VELWIN_API BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
// The base units of the system font: average width in the low word,
// height in the high word.
VELWIN_API LONG WINAPI GetDialogBaseUnits();

// ---- Keyboard ----
// Handles a message for the dialog or one of its controls, as a modal loop
// does (and dispatches it); FALSE for other windows' messages. Tab and
// Shift+Tab move through WS_TABSTOP controls, arrows through the group,
// Enter presses the default button (DM_GETDEFID, else IDOK, or the push
// button with the focus), Esc presses IDCANCEL, Alt+letter (or the letter
// where the focus does not take characters) goes to the control whose text
// has that access key (a label gives it to the next control), F1 sends
// WM_HELP to the focus window, whose default procedure passes it up.
// Controls keep keys they ask for through WM_GETDLGCODE.
VELWIN_API BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg);
VELWIN_API HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
VELWIN_API HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---- Items ----
VELWIN_API LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
VELWIN_API BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
VELWIN_API UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
VELWIN_API BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// lpTranslated: whether the whole text (spaces around allowed) was a
// number in range.
VELWIN_API UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
VELWIN_API BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
VELWIN_API UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and clears every other button of the id range.
VELWIN_API BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

namespace velwin::dialog {

// A parsed template.
struct ItemTemplate {
  DWORD help_id = 0;
  DWORD ex_style = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::u16string class_name;  // empty when class_atom is used
  WORD class_atom = 0;        // 0x0080 button ... 0x0085 combo box
  std::u16string title;
  WORD title_ordinal = 0;  // a resource id as the title (icons)
  bool has_title_ordinal = false;
  std::vector<BYTE> data;  // creation data
};

struct Template {
  bool extended = false;
  DWORD help_id = 0;
  DWORD ex_style = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::u16string menu, class_name, title;
  WORD menu_ordinal = 0, class_ordinal = 0;
  WORD point_size = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string face;
  std::vector<ItemTemplate> items;
};

// Called on the thread of a modal loop each time its queue is empty (after
// WM_ENTERIDLE), with the dialog: how a test or the UI tool drives a modal
// dialog that a click of its own opened. The hook must end the dialog or
// queue input for it, or the loop waits as on Windows. Empty: none.
VELWIN_EXPORT void SetModalIdleHook(std::function<void(HWND dialog)> hook);

// false for bytes that are not a whole template (every offset, string and
// count checked against the span).
VELWIN_EXPORT bool ParseTemplate(std::span<const BYTE> bytes, Template* out);

}  // namespace velwin::dialog
