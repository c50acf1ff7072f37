/*
 * Declares the binary contract between a core printer driver and a separately built UI plug-in, so
 * there is no code to run here, just constants, plain blocks and abstract interfaces. The core
 * hands over its own interface through PublishDriverInterface, and the plug-in calls back through
 * that. Options reach the user interface in an OEMCUIPPARAM passed to CommonUIProp, while whole
 * pages go through the property-sheet calls, which take a PROPSHEETUI_INFO. Slot order, field
 * order and field widths are all part of the contract: a change to one breaks plug-ins that are
 * already built. The static_asserts hold only with 8-byte pointers.
 */
#pragma once
// The core drivers' user interface plug-ins: the interfaces a UI plug-in
// serves (IPrintOemUI, IPrintOemUI2), the core's interface for them
// (IPrintOemDriverUI) and the blocks their methods pass, with the Windows
// slot order and x64 layouts.
//
// The core reaches a UI plug-in as an in-process COM server: its
// DllGetClassObject for CLSID_OEMUI gives the class factory.
#include <cstddef>

#include "velwin/coredriver.h"
#include "velwin/printoem.h"

// Differs from CLSID_OEMRENDER, so one module can serve both a rendering and a UI plug-in and tell
// the requests apart in DllGetClassObject.
inline constexpr CLSID CLSID_OEMUI = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
inline constexpr IID IID_IPrintOemUI = {0xC6A7A9D0, 0x774C, 0x11D1, {0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
inline constexpr IID IID_IPrintOemUI2 = {0x292515F9, 0xB54B, 0x489B, {0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E}};
inline constexpr IID IID_IPrintOemDriverUI = {
    0x085CCFCA, 0x3ADF, 0x4C9E, {0xB4, 0x91, 0xD8, 0x51, 0xA6, 0xED, 0xC9, 0x97}};
// IPrintOemUI derives from this interface by single inheritance, so a plug-in object can answer
// this IID, IPrintOemUI and IUnknown with the same pointer.
inline constexpr IID IID_IPrintOemCommon = {
    0x7F42285E, 0x91D5, 0x11D1, {0x88, 0x20, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};

// CommonUIProp modes.
#define OEMCUIP_DOCPROP 1
#define OEMCUIP_PRNPROP 2

// dwFlags of the document-properties blocks / of the printer-properties block.
#define DM_ADVANCED 0x00000010
#define DM_NOPERMISSION 0x00000020
#define DM_USER_DEFAULT 0x00000040
#define DPS_NOPERMISSION 0x00000001

// PrinterEvent events.
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4
#define PRINTER_EVENT_CACHE_REFRESH 5
#define PRINTER_EVENT_CACHE_DELETE 6
#define PRINTER_EVENT_ATTRIBUTES_CHANGED 7

// Property-sheet protocol.
#define PROPSHEETUI_INFO_VERSION 0x0100
#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3

// dwDuplexFlags of ATTRIBUTE_INFO_4.
#define DONT_SEND_EXTRA_PAGES_FOR_DUPLEX 0x00000002

// DocumentEvent results.
#define DOCUMENTEVENT_FAILURE (-1)
#define DOCUMENTEVENT_UNSUPPORTED 0
#define DOCUMENTEVENT_SUCCESS 1

// DocumentEvent codes.
#define DOCUMENTEVENT_CREATEDCPRE 1
#define DOCUMENTEVENT_CREATEDCPOST 2
#define DOCUMENTEVENT_RESETDCPRE 3
#define DOCUMENTEVENT_RESETDCPOST 4
#define DOCUMENTEVENT_STARTDOC 5
#define DOCUMENTEVENT_STARTPAGE 6
#define DOCUMENTEVENT_ENDPAGE 7
#define DOCUMENTEVENT_ENDDOC 8
#define DOCUMENTEVENT_ABORTDOC 9
#define DOCUMENTEVENT_DELETEDC 10
#define DOCUMENTEVENT_ESCAPE 11
#define DOCUMENTEVENT_ENDDOCPOST 12
#define DOCUMENTEVENT_STARTDOCPOST 13
#define DOCUMENTEVENT_QUERYFILTER 14

// QUERYFILTER's output: the events the driver asks for.
struct DOCEVENT_FILTER {
  // Four UINTs make a 16-byte header before the array, so a block with room for n events takes 16
  // + 4 * n bytes; for 14 events that is 72.
  UINT cbSize;
  // Capacity of aDocEventCall as the caller allocated it. The driver must not write more entries
  // than this, and reports the count it wanted in cElementsNeeded and the count it wrote in
  // cElementsReturned.
  UINT cElementsAllocated;
  UINT cElementsNeeded;
  UINT cElementsReturned;
  // First element of a variable-length array of DOCUMENTEVENT_ codes; sizeof counts just this one.
  DWORD aDocEventCall[1];
};
static_assert(sizeof(DOCEVENT_FILTER) == 20);

// CREATEDCPRE's input.
struct DOCEVENT_CREATEDCPRE {
  PWSTR pszDriver;
  PWSTR pszDevice;
  DEVMODEW* pdm;
  BOOL bIC;
};
// The fields end at byte 28; four bytes of tail padding keep the 8-byte alignment of the pointers.
static_assert(sizeof(DOCEVENT_CREATEDCPRE) == 32);

// ESCAPE's input.
struct DOCEVENT_ESCAPE {
  int iEscape;
  int cjInput;
  PVOID pvInData;
};
static_assert(sizeof(DOCEVENT_ESCAPE) == 16);

// Used here through pointers alone, so the incomplete types are enough.
struct OPTITEM;
struct DEVQUERYPRINT_INFO;
using PDEVQUERYPRINT_INFO = DEVQUERYPRINT_INFO*;
using OEMCUIPCALLBACK = LONG (*)(struct CPSUICBPARAM*, struct OEMCUIPPARAM*);
using PFNCOMPROPSHEET = LONG_PTR (*)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

#pragma pack(push, 8)

// Passed to CommonUIProp. By the Windows protocol the call comes twice: first with pOEMOptItems
// null, when the plug-in stores the number of its items in cOEMOptItems, then with an array of
// that size for it to fill.
struct OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  // Which flags apply depends on the mode of the call: the DM_ bits for OEMCUIP_DOCPROP,
  // DPS_NOPERMISSION for OEMCUIP_PRNPROP.
  DWORD dwFlags;
  OPTITEM* pDrvOptItems;
  DWORD cDrvOptItems;
  OPTITEM* pOEMOptItems;
  DWORD cOEMOptItems;
  PVOID pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
};
using POEMCUIPPARAM = OEMCUIPPARAM*;

// One block serves every stage of a property sheet; Reason holds the PROPSHEETUI_REASON_ code and
// decides what the lParam beside it means.
struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  // Belongs to the property-sheet function, which can keep its own state here from the INIT call
  // until DESTROY.
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
using PPROPSHEETUI_INFO = PROPSHEETUI_INFO*;

// What lParam points to for PROPSHEETUI_REASON_GET_INFO_HEADER; the plug-in fills in the title and
// icon.
struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  ULONG_PTR IconID;  // or the icon handle
};

// What lParam points to for PROPSHEETUI_REASON_SET_RESULT.
struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
};

// lParamInit of the plug-in's property-sheet calls.
struct OEMUIPSPARAM {
  // A DWORD before a pointer, so four bytes of padding follow and poemuiobj sits at 8. The order
  // is not that of OEMCUIPPARAM throughout: dwFlags is at 72 here and at 64 there, so the two
  // blocks can't be cast to each other.
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
};

// The spooler's job attributes; each level extends the one before.
struct ATTRIBUTE_INFO_1 {
  // The levels repeat these fields instead of deriving from one another. Their order must stay the
  // same in all four, so that a larger block starts with the layout of a smaller one.
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
};
struct ATTRIBUTE_INFO_2 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
};
struct ATTRIBUTE_INFO_3 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  // Two 16-bit fields fill bytes 32 to 35, so dwDuplexFlags of level 4 follows at 36 without
  // padding.
  short dmPrintQuality;
  short dmYResolution;
};
struct ATTRIBUTE_INFO_4 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  short dmPrintQuality;
  short dmYResolution;
  DWORD dwDuplexFlags;
  DWORD dwNupDirection;
  DWORD dwBookletFlags;
  DWORD dwScalingPercentX;
  DWORD dwScalingPercentY;
};

// The block behind UpgradePrinter's pDriverUpgradeInfo when dwLevel is 1.
struct DRIVER_UPGRADE_INFO_1W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
};

#pragma pack(pop)

static_assert(sizeof(OEMCUIPPARAM) == 120 && offsetof(OEMCUIPPARAM, pDrvOptItems) == 72 &&
              offsetof(OEMCUIPPARAM, cOEMOptItems) == 96 && offsetof(OEMCUIPPARAM, OEMCUIPCallback) == 112);
static_assert(sizeof(PROPSHEETUI_INFO) == 48 && offsetof(PROPSHEETUI_INFO, lParamInit) == 24 &&
              offsetof(PROPSHEETUI_INFO, Result) == 40);
static_assert(sizeof(PROPSHEETUI_INFO_HEADER) == 40 && offsetof(PROPSHEETUI_INFO_HEADER, pTitle) == 8);
static_assert(sizeof(SETRESULT_INFO) == 24 && offsetof(SETRESULT_INFO, Result) == 16);
static_assert(sizeof(OEMUIPSPARAM) == 88 && offsetof(OEMUIPSPARAM, dwFlags) == 72 &&
              offsetof(OEMUIPSPARAM, pOemEntry) == 80);
static_assert(sizeof(ATTRIBUTE_INFO_1) == 28 && offsetof(ATTRIBUTE_INFO_1, dwDrvNumberOfCopies) == 24);
static_assert(sizeof(ATTRIBUTE_INFO_3) == 36 && sizeof(ATTRIBUTE_INFO_4) == 56 &&
              offsetof(ATTRIBUTE_INFO_4, dwDuplexFlags) == 36);

// What the core offers its UI plug-ins.
struct IPrintOemDriverUI : public IUnknown {
  // Features are named in ANSI text, unlike printer names, which are wide. pcbNeeded reports the
  // size required when pOutput is too small.
  STDMETHOD(DrvGetDriverSetting)(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                 PDWORD pdwOptionsReturned) PURE;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) PURE;
  STDMETHOD(DrvUpdateUISetting)(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) PURE;
};

// After IUnknown's three slots and the two of IPrintOemCommon, the methods below start at slot 5.
// IPrintOemUni also has a PublishDriverInterface, but at slot 10, so the two interfaces are not
// interchangeable.
struct IPrintOemUI : public IPrintOemCommon {
  // The plug-in queries pIUnknown for IID_IPrintOemDriverUI; the reference it gets that way is its
  // own to release.
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) PURE;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) PURE;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) PURE;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) PURE;
  STDMETHOD(DevQueryPrintEx)(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM,
                             PVOID pOEMDM) PURE;
  // The answer goes to dwResult, and the HRESULT tells how to take it; see DevCapsFullReplacement.
  STDMETHOD(DeviceCapabilities)(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability,
                                PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) PURE;
  STDMETHOD(UpgradePrinter)(DWORD dwLevel, PBYTE pDriverUpgradeInfo) PURE;
  STDMETHOD(PrinterEvent)(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) PURE;
  STDMETHOD(DriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) PURE;
  STDMETHOD(QueryColorProfile)(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM, PVOID pOEMDM,
                               ULONG ulQueryMode, VOID* pvProfileData, ULONG* pcbProfileData,
                               FLONG* pflProfileData) PURE;
  STDMETHOD(FontInstallerDlgProc)(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) PURE;
  STDMETHOD(UpdateExternalFonts)(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) PURE;
};

// Adds its methods after the last slot of IPrintOemUI, so a caller that knows just the older
// interface can use the same object.
struct IPrintOemUI2 : public IPrintOemUI {
  // dwLevel selects which ATTRIBUTE_INFO_ block lpAttributeInfo points to: 4 means
  // ATTRIBUTE_INFO_4, 56 bytes. Writing a higher level than asked would overrun the caller's
  // buffer.
  STDMETHOD(QueryJobAttributes)(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo) PURE;
  STDMETHOD(HideStandardUI)(DWORD dwMode) PURE;
  // iEsc is a DOCUMENTEVENT_ code and decides what pvIn and pvOut hold. The DOCUMENTEVENT_ result
  // goes to piResult, apart from the HRESULT. At CREATEDCPRE no device context exists yet, so hdc
  // can't be used.
  STDMETHOD(DocumentEvent)(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                           PINT piResult) PURE;
};

// Answer of IOemUI::DeviceCapabilities: the plug-in's answer replaces the
// core driver's whole answer.
inline constexpr HRESULT DevCapsFullReplacement = 0x0004DC01;
