#pragma once
// The classic file dialogs without a screen. No window is shown: the file
// a user would choose comes from a policy that tests and hosts set (by
// default none: the dialog is cancelled), and every dialog is recorded
// with what it asked and what came of it. The answer is checked as the
// dialog would check it (OFN_FILEMUSTEXIST, OFN_PATHMUSTEXIST,
// OFN_OVERWRITEPROMPT, the default extension) and written into the record
// with its offsets, or refused with the dialog's error code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velwin/commctrl.h"
#include "velwin/export.h"
#include "velwin/gdi.h"
#include "velwin/window.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_NOREADONLYRETURN 0x00008000u
#define OFN_NONETWORKBUTTON 0x00020000u
#define OFN_EXPLORER 0x00080000u
#define OFN_LONGNAMES 0x00200000u
#define OFN_ENABLESIZING 0x00800000u
#define OFN_DONTADDTORECENT 0x02000000u

#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define CDERR_NOHOOK 0x000Bu
#define CFERR_MAXLESSTHANMIN 0x2002u
#define FNERR_INVALIDFILENAME 0x3002u
#define FNERR_BUFFERTOOSMALL 0x3003u

using LPOFNHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

#pragma pack(push, 8)
struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(OPENFILENAMEW) == 152);

// The explorer dialog's notices to its hook (WM_NOTIFY, an OFNOTIFYW whose
// hwndFrom is the file dialog, the hook's parent).
#define CDN_FIRST (0u - 601u)
#define CDN_INITDONE (CDN_FIRST - 0u)

#pragma pack(push, 8)
struct OFNOTIFYW {
  NMHDR hdr;
  LPOPENFILENAMEW lpOFN;
  LPWSTR pszFile;
};
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(OFNOTIFYW) == 40);

// The dialog is drawn (its OK button is item IDOK) and answered by the
// policy below. TRUE with the chosen path in lpstrFile (nFileOffset,
// nFileExtension set), its name in lpstrFileTitle and the filter in
// nFilterIndex; FALSE when cancelled (CommDlgExtendedError 0) or refused
// (its code: CDERR_STRUCTSIZE for a record of another size). An explorer
// hook (OFN_ENABLEHOOK | OFN_EXPLORER) is the procedure of an empty child
// dialog: WM_INITDIALOG with the OPENFILENAMEW, then WM_NOTIFY
// CDN_INITDONE; it may change its parent's controls. An old-style hook
// (without OFN_EXPLORER), templates and multiple selection are not
// served: CDERR_INITIALIZATION; a hook flag without a hook CDERR_NOHOOK.
VELWIN_API BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW lpofn);
VELWIN_API BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW lpofn);
// The error of the thread's last common dialog, 0 after a choice or a cancel.
VELWIN_API DWORD WINAPI CommDlgExtendedError();

// The colour dialog. Hooks and templates are not served
// (CDERR_INITIALIZATION); hInstance is not read.
#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u
#define CC_SHOWHELP 0x00000008u
#define CC_ENABLEHOOK 0x00000010u
#define CC_ENABLETEMPLATE 0x00000020u
#define CC_ENABLETEMPLATEHANDLE 0x00000040u
#define CC_SOLIDCOLOR 0x00000080u
#define CC_ANYCOLOR 0x00000100u

using LPCCHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

#pragma pack(push, 8)
struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
using LPCHOOSECOLORW = CHOOSECOLORW*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(CHOOSECOLORW) == 72);

// The dialog is drawn with the 16 custom colours (lpCustColors, required)
// and, with CC_RGBINIT, rgbResult chosen; TRUE with the choice in
// rgbResult, FALSE when cancelled (CommDlgExtendedError 0) or refused.
VELWIN_API BOOL WINAPI ChooseColorW(LPCHOOSECOLORW lpcc);

// The font dialog. The device context and CF_PRINTERFONTS are not read:
// the screen's fonts are offered, as current Windows does. Hooks,
// templates and styles (CF_USESTYLE) are not served (CDERR_INITIALIZATION).
#define CF_SCREENFONTS 0x00000001u
#define CF_PRINTERFONTS 0x00000002u
#define CF_BOTH 0x00000003u
#define CF_SHOWHELP 0x00000004u
#define CF_ENABLEHOOK 0x00000008u
#define CF_ENABLETEMPLATE 0x00000010u
#define CF_ENABLETEMPLATEHANDLE 0x00000020u
#define CF_INITTOLOGFONTSTRUCT 0x00000040u
#define CF_USESTYLE 0x00000080u
#define CF_EFFECTS 0x00000100u
#define CF_LIMITSIZE 0x00002000u
#define CF_FORCEFONTEXIST 0x00010000u
#define CF_SCALABLEONLY 0x00020000u
#define CF_TTONLY 0x00040000u
#define CF_NOFACESEL 0x00080000u
#define CF_NOSTYLESEL 0x00100000u
#define CF_NOSIZESEL 0x00200000u

#define BOLD_FONTTYPE 0x0100u
#define ITALIC_FONTTYPE 0x0200u
#define REGULAR_FONTTYPE 0x0400u
#define SCREEN_FONTTYPE 0x2000u

using LPCFHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

#pragma pack(push, 8)
struct CHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTW lpLogFont;
  INT iPointSize;
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  HINSTANCE hInstance;
  LPWSTR lpszStyle;
  WORD nFontType;
  WORD ___MISSING_ALIGNMENT__;
  INT nSizeMin;
  INT nSizeMax;
};
using LPCHOOSEFONTW = CHOOSEFONTW*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(CHOOSEFONTW) == 104);

// The dialog is drawn with the installed faces (TrueType only with
// CF_TTONLY), the initial choice from lpLogFont with
// CF_INITTOLOGFONTSTRUCT, the sizes between nSizeMin and nSizeMax with
// CF_LIMITSIZE (CFERR_MAXLESSTHANMIN when the maximum is below the
// minimum). TRUE with the choice in lpLogFont (height for the screen's 96
// pixels an inch), iPointSize (tenths) and nFontType; FALSE when
// cancelled (CommDlgExtendedError 0) or refused. A face the dialog does
// not list or a size outside the limits is refused as the dialog does,
// with a message box, and the dialog is cancelled.
VELWIN_API BOOL WINAPI ChooseFontW(LPCHOOSEFONTW lpcf);

namespace velwin::commdlg {

struct ColorRecord {
  HWND owner = nullptr, window = nullptr;  // window: the drawn dialog while the policy is asked
  DWORD flags = 0;
  COLORREF initial = 0;  // rgbResult as given (chosen with CC_RGBINIT)
  COLORREF custom[16] = {};
  std::optional<COLORREF> answer;  // empty: cancelled
};

struct FontRecord {
  HWND owner = nullptr, window = nullptr;
  DWORD flags = 0;
  std::u16string face;  // the initial choice (CF_INITTOLOGFONTSTRUCT), else empty
  int points = 0;
  bool bold = false, italic = false;
  int size_min = 0, size_max = 0;  // with CF_LIMITSIZE
  struct Choice {
    std::u16string face;
    int points = 0;
    bool bold = false, italic = false;
  };
  std::optional<Choice> answer;  // empty: cancelled
  bool refused = false;          // the policy's choice was refused (a box said why)
};

// The colour and font a user chooses, or nothing to cancel; asked while
// the dialog is drawn. An empty function restores the default: cancel.
VELWIN_EXPORT void SetColorPolicy(std::function<std::optional<COLORREF>(const ColorRecord&)> policy);
VELWIN_EXPORT void SetFontPolicy(std::function<std::optional<FontRecord::Choice>(const FontRecord&)> policy);
// The dialogs shown in this process, oldest first (the newest 1000 kept).
VELWIN_EXPORT std::vector<ColorRecord> ColorRecords();
VELWIN_EXPORT std::vector<FontRecord> FontRecords();
VELWIN_EXPORT void ClearRecords();

}  // namespace velwin::commdlg

namespace velwin::filedialog {

struct Record {
  bool save = false;
  HWND owner = nullptr;
  std::u16string title, initial_dir, default_ext, file_name;  // file_name: what lpstrFile held
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, pattern
  DWORD filter_index = 0, flags = 0;
  std::u16string answer;  // the policy's path (empty: cancelled)
  DWORD error = 0;        // the code the answer was refused with
  HWND window = nullptr;  // the drawn dialog while the policy is asked
  std::u16string ok_label;  // its OK button's text then
};

// The path a user chooses for the dialog (a Windows path), or nothing to
// cancel it. An empty function restores the default: cancel.
VELWIN_EXPORT void SetPolicy(std::function<std::optional<std::u16string>(const Record&)> policy);
// The dialogs shown in this process, oldest first (the newest 1000 kept).
VELWIN_EXPORT std::vector<Record> Records();
VELWIN_EXPORT void ClearRecords();

}  // namespace velwin::filedialog
