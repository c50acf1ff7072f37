#pragma once
// The common property sheet's callback functions and results, and the
// records a plug-in describes a tree page with. The core driver stand-in
// serves CPSFUNC_ADD_PROPSHEETPAGEW, CPSFUNC_GET_PAGECOUNT and
// CPSFUNC_SET_RESULT (coredriver/com_prop_sheet.h); the tree page
// (CPSFUNC_ADD_PCOMPROPSHEETUIW) is not shown yet: it answers 0 with
// ERROR_NOT_SUPPORTED.
#include "velwin/win_types.h"

// Functions of the common property sheet callback.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
#define CPSFUNC_ADD_PCOMPROPSHEETUI CPSFUNC_ADD_PCOMPROPSHEETUIW
#define CPSFUNC_ADD_PFNPROPSHEETUIW 5
#define CPSFUNC_GET_PAGECOUNT 8
#define CPSFUNC_SET_RESULT 9
// Results a page reports.
#define CPSUI_CANCEL 0
#define CPSUI_OK 1
#define CPSUI_RESTARTWINDOWS 2
#define CPSUI_REBOOTSYSTEM 3

struct OPTTYPE;
struct EXTCHKBOX;
struct EXTPUSH;
struct OIEXT;
struct DLGPAGE;
struct CPSUICBPARAM;
using CPSUICALLBACK = LONG(APIENTRY*)(CPSUICBPARAM* pCPSUICBParam);

#pragma pack(push, 8)
struct OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  union {
    LONG Sel;
    LPWSTR pSel;
  };
  union {
    EXTCHKBOX* pExtChkBox;
    EXTPUSH* pExtPush;
  };
  OPTTYPE* pOptType;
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
  WORD cOptItem;
  WORD cDlgPage;
  ULONG_PTR IconID;
  LPWSTR pOptItemName;
  WORD CallerVersion;
  WORD OptItemVersion;
  ULONG_PTR dwReserved[4];
};
using PCOMPROPSHEETUI = COMPROPSHEETUI*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(OPTITEM) == 88);
static_assert(sizeof(void*) != 8 || sizeof(COMPROPSHEETUI) == 128);
