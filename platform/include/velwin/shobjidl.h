#pragma once
// The shell's COM file dialogs (CLSID_FileOpenDialog, CLSID_FileSaveDialog)
// and shell items of file-system paths. The dialogs show nothing: Show asks
// the file-dialog policy of velwin/commdlg.h (the record tells the options
// as flags, the folder, file name, types and title set) and checks the
// answer by the options as the classic dialog does; a cancel answers
// HRESULT_FROM_WIN32(ERROR_CANCELLED). Multiple selection, events
// (Advise), places, properties and client data are not served: E_NOTIMPL.
// Shell items exist only for file-system paths.
#include "velwin/com.h"
#include "velwin/commdlg.h"

// {DC1C5A9C-E88A-4DDE-A5A1-60F82A20AEF7}, {C0B4E2F3-BA21-4773-8DBA-335EC946EB8B}
inline constexpr CLSID CLSID_FileOpenDialog = {0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
inline constexpr CLSID CLSID_FileSaveDialog = {0xC0B4E2F3, 0xBA21, 0x4773, {0x8D, 0xBA, 0x33, 0x5E, 0xC9, 0x46, 0xEB, 0x8B}};
inline constexpr IID IID_IModalWindow = {0xB4DB1657, 0x70D7, 0x485E, {0x8E, 0x3E, 0x6F, 0xCB, 0x5A, 0x5C, 0x18, 0x02}};
inline constexpr IID IID_IFileDialog = {0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};
inline constexpr IID IID_IFileOpenDialog = {0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
inline constexpr IID IID_IFileSaveDialog = {0x84BCCD23, 0x5FDE, 0x4CDB, {0xAE, 0xA4, 0xAF, 0x64, 0xB8, 0x3D, 0x78, 0xAB}};
inline constexpr IID IID_IShellItem = {0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

#define FOS_OVERWRITEPROMPT 0x00000002u
#define FOS_STRICTFILETYPES 0x00000004u
#define FOS_NOCHANGEDIR 0x00000008u
#define FOS_PICKFOLDERS 0x00000020u
#define FOS_FORCEFILESYSTEM 0x00000040u
#define FOS_ALLOWMULTISELECT 0x00000200u
#define FOS_PATHMUSTEXIST 0x00000800u
#define FOS_FILEMUSTEXIST 0x00001000u
#define FOS_NOREADONLYRETURN 0x00008000u
#define FOS_DONTADDTORECENT 0x02000000u

#define SIGDN_NORMALDISPLAY 0x00000000
#define SIGDN_FILESYSPATH static_cast<SIGDN>(0x80058000)
using SIGDN = int;
using SFGAOF = ULONG;
using FILEOPENDIALOGOPTIONS = DWORD;
using FDAP = int;

#pragma pack(push, 8)
struct COMDLG_FILTERSPEC {
  LPCWSTR pszName;
  LPCWSTR pszSpec;
};
#pragma pack(pop)

struct IShellItem : public IUnknown {
  STDMETHOD(BindToHandler)(void* pbc, REFGUID bhid, REFIID riid, void** ppv) PURE;
  STDMETHOD(GetParent)(IShellItem** ppsi) PURE;
  // SIGDN_FILESYSPATH and SIGDN_NORMALDISPLAY (the last part); the text
  // is the caller's to CoTaskMemFree.
  STDMETHOD(GetDisplayName)(SIGDN sigdnName, LPWSTR* ppszName) PURE;
  STDMETHOD(GetAttributes)(SFGAOF sfgaoMask, SFGAOF* psfgaoAttribs) PURE;
  STDMETHOD(Compare)(IShellItem* psi, DWORD hint, int* piOrder) PURE;
};

struct IModalWindow : public IUnknown {
  STDMETHOD(Show)(HWND hwndOwner) PURE;
};

struct IFileDialog : public IModalWindow {
  STDMETHOD(SetFileTypes)(UINT cFileTypes, const COMDLG_FILTERSPEC* rgFilterSpec) PURE;
  STDMETHOD(SetFileTypeIndex)(UINT iFileType) PURE;
  STDMETHOD(GetFileTypeIndex)(UINT* piFileType) PURE;
  STDMETHOD(Advise)(IUnknown* pfde, DWORD* pdwCookie) PURE;
  STDMETHOD(Unadvise)(DWORD dwCookie) PURE;
  STDMETHOD(SetOptions)(FILEOPENDIALOGOPTIONS fos) PURE;
  STDMETHOD(GetOptions)(FILEOPENDIALOGOPTIONS* pfos) PURE;
  STDMETHOD(SetDefaultFolder)(IShellItem* psi) PURE;
  STDMETHOD(SetFolder)(IShellItem* psi) PURE;
  STDMETHOD(GetFolder)(IShellItem** ppsi) PURE;
  STDMETHOD(GetCurrentSelection)(IShellItem** ppsi) PURE;
  STDMETHOD(SetFileName)(LPCWSTR pszName) PURE;
  STDMETHOD(GetFileName)(LPWSTR* pszName) PURE;
  STDMETHOD(SetTitle)(LPCWSTR pszTitle) PURE;
  STDMETHOD(SetOkButtonLabel)(LPCWSTR pszText) PURE;
  STDMETHOD(SetFileNameLabel)(LPCWSTR pszLabel) PURE;
  STDMETHOD(GetResult)(IShellItem** ppsi) PURE;
  STDMETHOD(AddPlace)(IShellItem* psi, FDAP fdap) PURE;
  STDMETHOD(SetDefaultExtension)(LPCWSTR pszDefaultExtension) PURE;
  STDMETHOD(Close)(HRESULT hr) PURE;
  STDMETHOD(SetClientGuid)(REFGUID guid) PURE;
  STDMETHOD(ClearClientData)() PURE;
  STDMETHOD(SetFilter)(IUnknown* pFilter) PURE;
};

struct IFileOpenDialog : public IFileDialog {
  STDMETHOD(GetResults)(IUnknown** ppenum) PURE;
  STDMETHOD(GetSelectedItems)(IUnknown** ppsai) PURE;
};

struct IFileSaveDialog : public IFileDialog {
  STDMETHOD(SetSaveAsItem)(IShellItem* psi) PURE;
  STDMETHOD(SetProperties)(IUnknown* pStore) PURE;
  STDMETHOD(SetCollectedProperties)(IUnknown* pList, BOOL fAppendDefault) PURE;
  STDMETHOD(GetProperties)(IUnknown** ppStore) PURE;
  STDMETHOD(ApplyProperties)(IShellItem* psi, IUnknown* pStore, HWND hwnd, IUnknown* pSink) PURE;
};

// A shell item of an absolute file-system path (which need not exist);
// other names answer E_INVALIDARG. Code that binds it at run time from
// "Shell32.dll" finds it there: the system's libraries are the platform
// layer.
VELWIN_API HRESULT WINAPI SHCreateItemFromParsingName(LPCWSTR pszPath, void* pbc, REFIID riid, void** ppv);
using PFN_SHCreateItemFromParsingName = decltype(&SHCreateItemFromParsingName);

namespace velwin::filedialog {
// The class factory of the two dialog classes, null for another class
// (CoGetClassObject asks it before the registered servers).
IClassFactory* SystemClassFactory(REFCLSID clsid);
}  // namespace velwin::filedialog
