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

#include "velwin/export.h"
#include "velwin/window.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_EXPLORER 0x00080000u
#define OFN_ENABLESIZING 0x00800000u
#define OFN_DONTADDTORECENT 0x02000000u

#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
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

// TRUE with the chosen path in lpstrFile (nFileOffset, nFileExtension set),
// its name in lpstrFileTitle and the filter in nFilterIndex; FALSE when
// cancelled (CommDlgExtendedError 0) or refused (its code). Hooks and
// templates (OFN_ENABLEHOOK, OFN_ENABLETEMPLATE) are not served:
// CDERR_INITIALIZATION.
VELWIN_API BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW lpofn);
VELWIN_API BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW lpofn);
// The error of the thread's last file dialog, 0 after a choice or a cancel.
VELWIN_API DWORD WINAPI CommDlgExtendedError();

namespace velwin::filedialog {

struct Record {
  bool save = false;
  HWND owner = nullptr;
  std::u16string title, initial_dir, default_ext, file_name;  // file_name: what lpstrFile held
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, pattern
  DWORD filter_index = 0, flags = 0;
  std::u16string answer;  // the policy's path (empty: cancelled)
  DWORD error = 0;        // the code the answer was refused with
};

// The path a user chooses for the dialog (a Windows path), or nothing to
// cancel it. An empty function restores the default: cancel.
VELWIN_EXPORT void SetPolicy(std::function<std::optional<std::u16string>(const Record&)> policy);
// The dialogs shown in this process, oldest first (the newest 1000 kept).
VELWIN_EXPORT std::vector<Record> Records();
VELWIN_EXPORT void ClearRecords();

}  // namespace velwin::filedialog
