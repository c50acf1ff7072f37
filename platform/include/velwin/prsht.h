#pragma once
// Property sheets and wizards: a frame with a tab control (or, for a
// wizard, Back/Next/Finish) over pages that are modeless child dialogs.
//
// Pages are made on their first view (PSPCB_CREATE may refuse; the page
// procedure's WM_INITDIALOG gets the sheet's copy of its PROPSHEETPAGEW).
// Each view sends PSN_SETACTIVE to the page. Leaving a page (another tab,
// OK, Apply) first sends PSN_KILLACTIVE, and a nonzero result keeps it.
// OK and Apply then send PSN_APPLY (lParam TRUE for OK) to every page made
// so far, in page order: PSNRET_INVALID stops and shows that page,
// PSNRET_INVALID_NOCHANGEPAGE stops on the current one; the sheet stays
// open either way. After Apply the current page gets PSN_SETACTIVE again
// and Apply is disabled until the next PSM_CHANGED. Cancel sends
// PSN_QUERYCANCEL to the current page (nonzero keeps the sheet open), then
// PSN_RESET to every page made. A wizard's Back and Next send PSN_WIZBACK /
// PSN_WIZNEXT (0: the neighbour, -1: stay, else the template id of the
// page to show), then PSN_KILLACTIVE; Finish sends PSN_WIZFINISH (nonzero
// keeps the wizard open).
//
// PropertySheetW answers, modal: 1 after OK or Finish (ID_PSRESTARTWINDOWS
// or ID_PSREBOOTSYSTEM when a page asked for that), 0 after Cancel, -1 when
// the sheet could not be made (ERROR_INVALID_PARAMETER for a bad header or
// page block, ERROR_RESOURCE_NAME_NOT_FOUND for a missing template);
// modeless (PSH_MODELESS): the sheet window, whose PSM_GETCURRENTPAGEHWND
// answers null once it was closed; its owner then destroys it.
#include <cstddef>

#include "velwin/commctrl.h"
#include "velwin/dialog.h"

struct PSP;
using HPROPSHEETPAGE = PSP*;
struct PROPSHEETPAGEW;
using LPFNPSPCALLBACKW = UINT(CALLBACK*)(HWND hwnd, UINT uMsg, PROPSHEETPAGEW* ppsp);
using PFNPROPSHEETCALLBACK = int(CALLBACK*)(HWND hwnd, UINT uMsg, LPARAM lParam);

#pragma pack(push, 8)
struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;
    LPCDLGTEMPLATEW pResource;
  };
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKW pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;
  union {
    HBITMAP hbmHeader;
    LPCWSTR pszbmHeader;
  };
};
using LPPROPSHEETPAGEW = PROPSHEETPAGEW*;
using LPCPROPSHEETPAGEW = const PROPSHEETPAGEW*;

struct PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCWSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEW ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
  union {
    HBITMAP hbmWatermark;
    LPCWSTR pszbmWatermark;
  };
  HANDLE hplWatermark;  // the watermark's palette
  union {
    HBITMAP hbmHeader;
    LPCWSTR pszbmHeader;
  };
};
using LPCPROPSHEETHEADERW = const PROPSHEETHEADERW*;

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};
using LPPSHNOTIFY = PSHNOTIFY*;
#pragma pack(pop)

#define PROPSHEETPAGEW_V1_SIZE offsetof(PROPSHEETPAGEW, pszHeaderTitle)
#define PROPSHEETPAGEW_V2_SIZE offsetof(PROPSHEETPAGEW, hActCtx)
#define PROPSHEETPAGEW_V3_SIZE offsetof(PROPSHEETPAGEW, hbmHeader)
#define PROPSHEETPAGEW_V4_SIZE sizeof(PROPSHEETPAGEW)
#define PROPSHEETHEADERW_V1_SIZE offsetof(PROPSHEETHEADERW, hbmWatermark)
#define PROPSHEETHEADERW_V2_SIZE sizeof(PROPSHEETHEADERW)
static_assert(sizeof(void*) != 8 || (sizeof(PROPSHEETPAGEW) == 104 && PROPSHEETPAGEW_V1_SIZE == 72 &&
                                     offsetof(PROPSHEETPAGEW, lParam) == 48));
static_assert(sizeof(void*) != 8 || (sizeof(PROPSHEETHEADERW) == 96 && PROPSHEETHEADERW_V1_SIZE == 72 &&
                                     offsetof(PROPSHEETHEADERW, ppsp) == 56));
static_assert(sizeof(void*) != 8 || sizeof(PSHNOTIFY) == 32);

#define MAXPROPPAGES 100

// Page flags.
#define PSP_DEFAULT 0x00000000u
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USEHICON 0x00000002u
#define PSP_USEICONID 0x00000004u
#define PSP_USETITLE 0x00000008u
#define PSP_RTLREADING 0x00000010u
#define PSP_HASHELP 0x00000020u
#define PSP_USEREFPARENT 0x00000040u
#define PSP_USECALLBACK 0x00000080u
#define PSP_PREMATURE 0x00000400u
#define PSP_HIDEHEADER 0x00000800u
#define PSP_USEHEADERTITLE 0x00001000u
#define PSP_USEHEADERSUBTITLE 0x00002000u
#define PSP_USEFUSIONCONTEXT 0x00004000u
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// Sheet flags.
#define PSH_DEFAULT 0x00000000u
#define PSH_PROPTITLE 0x00000001u
#define PSH_USEHICON 0x00000002u
#define PSH_USEICONID 0x00000004u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_WIZARDHASFINISH 0x00000010u
#define PSH_WIZARD 0x00000020u
#define PSH_USEPSTARTPAGE 0x00000040u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USECALLBACK 0x00000100u
#define PSH_HASHELP 0x00000200u
#define PSH_MODELESS 0x00000400u
#define PSH_RTLREADING 0x00000800u
#define PSH_WIZARDCONTEXTHELP 0x00001000u
#define PSH_WIZARD97 0x01000000u
#define PSH_NOCONTEXTHELP 0x02000000u
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

// Notifications to pages (WM_NOTIFY with a PSHNOTIFY, hwndFrom the sheet).
#define PSN_FIRST (0u - 200u)
#define PSN_SETACTIVE (PSN_FIRST - 0u)
#define PSN_KILLACTIVE (PSN_FIRST - 1u)
#define PSN_APPLY (PSN_FIRST - 2u)
#define PSN_RESET (PSN_FIRST - 3u)
#define PSN_HELP (PSN_FIRST - 5u)
#define PSN_WIZBACK (PSN_FIRST - 6u)
#define PSN_WIZNEXT (PSN_FIRST - 7u)
#define PSN_WIZFINISH (PSN_FIRST - 8u)
#define PSN_QUERYCANCEL (PSN_FIRST - 9u)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

// Messages to the sheet.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_SETTITLEW (WM_USER + 120)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_GETRESULT (WM_USER + 135)
#define PSWIZB_BACK 0x00000001u
#define PSWIZB_NEXT 0x00000002u
#define PSWIZB_FINISH 0x00000004u
#define PSWIZB_DISABLEDFINISH 0x00000008u
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The sheet's own controls (and IDOK, IDCANCEL, IDHELP).
#define IDC_TABCONTROL 0x3020
#define IDC_APPLYNOW 0x3021
#define IDC_BACK 0x3023
#define IDC_NEXT 0x3024
#define IDC_FINISH 0x3025

// A page handle from a page block (dwSize from PROPSHEETPAGEW_V1_SIZE on;
// null with ERROR_INVALID_PARAMETER otherwise). The block is copied with
// its title; PSPCB_ADDREF goes to the page's callback.
VELWIN_API HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer);
// For a page no sheet took: PSPCB_RELEASE, then the handle is gone.
VELWIN_API BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage);
// Runs the sheet (see above). The sheet owns the page handles it was
// given and destroys them when it ends.
VELWIN_API INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph);
