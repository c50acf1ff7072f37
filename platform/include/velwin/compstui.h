/*
 * Describes a property page as plain data and the calls made about it. A COMPROPSHEETUI points to
 * a flat array of OPTITEMs, an item's OPTTYPE gives its kind, and the OPTPARAMs behind that give
 * its values. When the user acts, the sheet hands pfnCallBack a CPSUICBPARAM with a reason and
 * reads one of the CPSUICB_ACTION values from the returned LONG. The records link by raw pointers
 * and counts and free nothing, so arrays and strings must stay alive while the sheet uses them.
 */
#pragma once
// The common property sheet's callback functions and results, the records
// a plug-in describes a tree page with (their Windows x64 layouts) and
// their flags. The core driver stand-in serves CPSFUNC_ADD_PROPSHEETPAGEW,
// CPSFUNC_ADD_PCOMPROPSHEETUIW (the standard tree-view page only),
// CPSFUNC_GET_PAGECOUNT and CPSFUNC_SET_RESULT (coredriver/com_prop_sheet.h).
#include "velwin/dialog.h"

// Functions of the common property sheet callback.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
// The unsuffixed name is the wide form regardless of UNICODE, in keeping with the LPWSTR fields
// below.
#define CPSFUNC_ADD_PCOMPROPSHEETUI CPSFUNC_ADD_PCOMPROPSHEETUIW
#define CPSFUNC_ADD_PFNPROPSHEETUIW 5
#define CPSFUNC_GET_PAGECOUNT 8
#define CPSFUNC_SET_RESULT 9
// Results a page reports.
#define CPSUI_CANCEL 0
#define CPSUI_OK 1
#define CPSUI_RESTARTWINDOWS 2
#define CPSUI_REBOOTSYSTEM 3

// COMPROPSHEETUI flags.
#define CPSUIF_UPDATE_PERMISSION 0x0001
// Makes IconID an icon handle instead of a resource id. The same idea has another bit in each
// record's flags (0x04 in OPTPARAM, 0x0008 in EXTPUSH), so these constants are not
// interchangeable.
#define CPSUIF_ICONID_AS_HICON 0x0002
#define CPSUIF_ABOUT_CALLBACK 0x0004
// The page templates the sheet supplies itself.
#define DP_STD_TREEVIEWPAGE 0xFFFF
// The standard ids sit at the top of the WORD range, so a plug-in's own template ids must stay
// below DP_STD_RESERVED_START.
#define DP_STD_DOCPROPPAGE2 0xFFFE
#define DP_STD_DOCPROPPAGE1 0xFFFD
#define DP_STD_RESERVED_START 0xFFF0

// OPTITEM flags.
#define OPTIF_COLLAPSE 0x00000001u
#define OPTIF_HIDE 0x00000002u
#define OPTIF_CALLBACK 0x00000004u
#define OPTIF_CHANGED 0x00000008u
#define OPTIF_CHANGEONCE 0x00000010u
#define OPTIF_DISABLED 0x00000020u
#define OPTIF_ECB_CHECKED 0x00000040u
#define OPTIF_EXT_HIDE 0x00000080u
#define OPTIF_EXT_DISABLED 0x00000100u
#define OPTIF_SEL_AS_HICON 0x00000200u
// Selects pExtPush in OPTITEM's second union; without it the pointer is taken as pExtChkBox.
#define OPTIF_EXT_IS_EXTPUSH 0x00000400u
#define OPTIF_NO_GROUPBOX_NAME 0x00000800u
#define OPTIF_OVERLAY_WARNING_ICON 0x00001000u
#define OPTIF_OVERLAY_STOP_ICON 0x00002000u
#define OPTIF_OVERLAY_NO_ICON 0x00004000u
#define OPTIF_INITIAL_TVITEM 0x00008000u
#define OPTIF_HAS_POIEXT 0x00010000u

// OPTTYPE types.
#define TVOT_2STATES 0
#define TVOT_3STATES 1
#define TVOT_UDARROW 2
#define TVOT_TRACKBAR 3
#define TVOT_SCROLLBAR 4
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8
#define TVOT_CHKBOX 9
#define TVOT_NSTATES_EX 10

// OPTPARAM flags and push-button styles.
#define OPTPF_HIDE 0x01
#define OPTPF_DISABLED 0x02
#define OPTPF_ICONID_AS_HICON 0x04
#define OPTPF_OVERLAY_WARNING_ICON 0x08
#define OPTPF_OVERLAY_STOP_ICON 0x10
#define OPTPF_OVERLAY_NO_ICON 0x20
#define OPTPF_USE_HDLGTEMPLATE 0x40
// The union of the seven flags above: 0x01 + 0x02 + 0x04 + 0x08 + 0x10 + 0x20 + 0x40 = 0x7F. A new
// flag must widen it.
#define OPTPF_MASK 0x7F
#define PUSHBUTTON_TYPE_DLGPROC 0
#define PUSHBUTTON_TYPE_CALLBACK 1
#define PUSHBUTTON_TYPE_HTCLRADJ 2
#define PUSHBUTTON_TYPE_HTSETUP 3

// EXTPUSH flags.
#define EPF_PUSH_TYPE_DLGPROC 0x0001
#define EPF_INCL_SETUP_TITLE 0x0002
#define EPF_NO_DOT_DOT_DOT 0x0004
#define EPF_ICONID_AS_HICON 0x0008

// Why the sheet calls a page's callback, and what the callback answers.
#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_ECB_CHANGED 2
#define CPSUICB_REASON_DLGPROC 3
#define CPSUICB_REASON_UNDO_CHANGES 4
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_APPLYNOW 6
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_ITEMS_REVERTED 8
#define CPSUICB_REASON_ABOUT 9
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11
#define CPSUICB_ACTION_NONE 0
// Answered when the callback has altered items itself and marked them OPTIF_CHANGED, so that the
// sheet refreshes them.
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2
#define CPSUICB_ACTION_NO_APPLY_EXIT 3
#define CPSUICB_ACTION_ITEMS_APPLIED 4

// Declared ahead because the callback type and the records refer to one another by pointer.
struct OIEXT;
struct CPSUICBPARAM;
struct OPTITEM;
using CPSUICALLBACK = LONG(APIENTRY*)(CPSUICBPARAM* pCPSUICBParam);

#pragma pack(push, 8)
// One value an option can take.
struct OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
};
using POPTPARAM = OPTPARAM*;

// The kind of an option and its values.
struct OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
};
using POPTTYPE = OPTTYPE*;

struct EXTCHKBOX {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  LPWSTR pSeparator;
  LPWSTR pCheckedName;
  ULONG_PTR IconID;
  WORD wReserved[4];
  ULONG_PTR dwReserved[2];
};

struct EXTPUSH {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  // EPF_PUSH_TYPE_DLGPROC in Flags decides which member is valid.
  union {
    DLGPROC DlgProc;
    FARPROC pfnCallBack;
  };
  ULONG_PTR IconID;
  union {
    WORD DlgTemplateID;
    HANDLE hDlgTemplate;
  };
  ULONG_PTR dwReserved[3];
};

struct DLGPAGE {
  WORD cbSize;
  WORD Flags;
  DLGPROC DlgProc;
  LPWSTR pTabName;
  ULONG_PTR IconID;
  union {
    WORD DlgTemplateID;
    HANDLE hDlgTemplate;
  };
};

// The tree is stored flat in display order: Level gives the depth, so levels 0, 1, 1, 0 make two
// roots, the first with two children.
struct OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  // The option's type decides the member: an edit box uses pSel, a list the index in Sel. Sel
  // fills only four of the eight bytes on x64, so reading pSel after writing Sel gives no valid
  // pointer.
  union {
    LONG Sel;
    LPWSTR pSel;
  };
  union {
    EXTCHKBOX* pExtChkBox;
    EXTPUSH* pExtPush;
  };
  POPTTYPE pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  BYTE UserItemID;
  WORD wReserved;
  OIEXT* pOIExt;
  ULONG_PTR dwReserved[3];
};
using POPTITEM = OPTITEM*;

struct COMPROPSHEETUI {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pCallerName;
  ULONG_PTR UserData;
  LPWSTR pHelpFile;
  CPSUICALLBACK pfnCallBack;
  POPTITEM pOptItem;
  DLGPAGE* pDlgPage;
  // The lengths of pOptItem and pDlgPage; being WORDs, they cap each array at 65535 entries.
  WORD cOptItem;
  WORD cDlgPage;
  ULONG_PTR IconID;
  LPWSTR pOptItemName;
  WORD CallerVersion;
  WORD OptItemVersion;
  ULONG_PTR dwReserved[4];
};
using PCOMPROPSHEETUI = COMPROPSHEETUI*;

// What the sheet tells a page's callback.
struct CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  POPTITEM pCurItem;
  // The selection before the change, read by the same member as pCurItem's Sel or pSel.
  union {
    LONG OldSel;
    LPWSTR pOldSel;
  };
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
#pragma pack(pop)
// The size checks bind only where pointers have 8 bytes; other builds pass them untested.
static_assert(sizeof(void*) != 8 || sizeof(OPTITEM) == 88);
static_assert(sizeof(void*) != 8 || sizeof(COMPROPSHEETUI) == 128);
static_assert(sizeof(void*) != 8 || (sizeof(OPTTYPE) == 48 && sizeof(OPTPARAM) == 48));
static_assert(sizeof(void*) != 8 || (sizeof(EXTCHKBOX) == 64 && sizeof(EXTPUSH) == 64 && sizeof(DLGPAGE) == 40));
static_assert(sizeof(void*) != 8 || sizeof(CPSUICBPARAM) == 64);
