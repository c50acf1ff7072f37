// The open and save file dialogs: folder preparation, the classic record
// and the shell's COM dialogs.
#include "file_dialogs.h"

#include "description/system/platform_queries.h"
#include "model/datamgr/data_mgr.h"
#include "module_context.h"
#include "velwin/com.h"
#include "velwin/com_ptr.h"
#include "velwin/files.h"
#include "velwin/module.h"
#include "velwin/shlwapi.h"

namespace Qvpf {
namespace {

// Runs the system's open and save dialogs and returns the chosen file as folder and name. Show
// picks the COM dialog on Vista or later, otherwise the classic one. Both roads first let
// EnsureFolder create or replace the starting folder, then pass title, folder and filters to the
// dialog. The classic road does this through a record that points into a ClassicRecordTexts, which
// must outlive the call. A chosen path goes through SplitChosenPath, and the outputs are written
// after success, so a cancel leaves them alone. Relative folders depend on the process's current
// folder, which the open dialog's COM road moves to the chosen one.
constexpr size_t kRecordText = 260;  // characters with the terminator

// A file of that name does not count, and an empty path has no attributes, so both give false. A
// relative path is looked up below the current folder.
bool FolderExists(const std::u16string& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string CurrentFolder() {
  WCHAR buffer[kRecordText] = {};
  const DWORD length = GetCurrentDirectoryW(kRecordText, buffer);
  // When the buffer is too small the call returns the size needed, which is not below 260, so a
  // long folder gives an empty string instead of a cut one.
  return length > 0 && length < kRecordText ? std::u16string(buffer, length) : std::u16string();
}

std::u16string DocumentsFolder() {
  WCHAR buffer[kRecordText] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
  return buffer;
}

// A prefix that names no folder to make: a drive, or the server and share
// of a network path.
bool IsRootPrefix(const std::u16string& prefix) {
  if (prefix.empty() || (prefix.size() == 2 && prefix[1] == u':')) return true;
  if (prefix.size() < 2 || (prefix[0] != u'\\' && prefix[0] != u'/') || (prefix[1] != u'\\' && prefix[1] != u'/'))
    return false;
  size_t separators = 0;
  // The separators are counted to tell a share from a folder on it: \\server\share has three and
  // is a root, \\server\share\a has four and can be created.
  for (char16_t c : prefix) separators += c == u'\\' || c == u'/';
  return separators < 4;
}

// Every missing level of the path in turn; false at the first that cannot
// be made.
bool CreateFolderLevels(const std::u16string& folder) {
  // For C:\Work\New\Level the prefixes are C:, C:\Work, C:\Work\New and the whole path, so a
  // parent exists before its child is made. The loop has no condition of its own; the return on
  // npos ends it, also for a path without separators. An empty path counts as a root and succeeds
  // with nothing made.
  for (size_t at = folder.find_first_of(u"\\/");; at = folder.find_first_of(u"\\/", at + 1)) {
    const std::u16string prefix = at == std::u16string::npos ? folder : folder.substr(0, at);
    if (!IsRootPrefix(prefix) && !FolderExists(prefix) && !CreateDirectoryW(prefix.c_str(), nullptr)) return false;
    if (at == std::u16string::npos) return true;
  }
}

// The folder made, or the documents folder in its place.
void CreateOrReplace(std::u16string* folder) {
  if (!CreateFolderLevels(*folder)) *folder = DocumentsFolder();
}

std::u16string Cut(const std::u16string& text, size_t limit) { return text.substr(0, std::min(text.size(), limit)); }

// Description and pattern, each with its terminator, then a final one;
// a filter that does not fit whole is left out.
std::u16string FilterText(const FileFilters& filters) {
  std::u16string text;
  for (const auto& [description, pattern] : filters) {
    const size_t length = description.size() + pattern.size() + 2;
    // The extra 1 keeps room for the closing terminator. The loop stops at the first filter that
    // does not fit, so shorter ones after it are left out too and the order is kept.
    if (text.size() + length + 1 > kRecordText) break;
    text += description;
    text += u'\0';
    text += pattern;
    text += u'\0';
  }
  // The dialog reads pairs until it meets an empty string, so this second terminator in a row
  // marks the end of the list.
  text += u'\0';
  return text;
}

// The zeroed record over the texts: a title and folder of at most 259
// characters, the filters as one text, the first of them chosen.
void FillClassicRecord(OPENFILENAMEW* record, ClassicRecordTexts* texts, HWND owner, DWORD flags,
                       const std::u16string& title, const std::u16string& folder, const FileFilters& filters) {
  *record = OPENFILENAMEW{};
  record->lStructSize = sizeof(OPENFILENAMEW);
  record->hwndOwner = owner;
  record->Flags = flags;
  // The record borrows its buffers and strings from the texts, which must stay in place and
  // unchanged until the dialog has returned. The file buffer serves both ways: its content on
  // entry is the proposed name, on return it holds the full chosen path.
  record->lpstrFile = texts->file;
  record->nMaxFile = kRecordText;
  record->lpstrFileTitle = texts->fileTitle;
  record->nMaxFileTitle = kRecordText;
  // 259 characters leave room for the terminator. Each text is stored before its pointer is taken,
  // since assigning the string afterwards could move its characters.
  texts->title = Cut(title, kRecordText - 1);
  record->lpstrTitle = texts->title.c_str();
  texts->folder = Cut(folder, kRecordText - 1);
  record->lpstrInitialDir = texts->folder.c_str();
  texts->filter = FilterText(filters);
  record->lpstrFilter = texts->filter.c_str();
  // The index counts from 1; 0 would mean the custom filter.
  record->nFilterIndex = 1;
}

// The specs hold pointers into the strings of the given filters, so those must live and stay
// unchanged for as long as the specs are used. Binding by reference matters here: copies would be
// gone after each round of the loop.
std::vector<COMDLG_FILTERSPEC> FilterSpecs(const FileFilters& filters) {
  std::vector<COMDLG_FILTERSPEC> specs;
  for (const auto& [description, pattern] : filters) specs.push_back({description.c_str(), pattern.c_str()});
  return specs;
}

// A shell item of the folder through the shell library, bound by name as
// the system's code binds it.
velwin::ComPtr<IShellItem> ShellItemOf(const std::u16string& folder, const std::u16string& fallback) {
  velwin::ComPtr<IShellItem> item;
  CModuleContextScope scope;
  HMODULE shell = LoadLibraryExW(u"Shell32.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!shell) return item;
  if (auto create = velwin::ProcAs<PFN_SHCreateItemFromParsingName>(GetProcAddress(shell, "SHCreateItemFromParsingName"))) {
    if (FAILED(create(folder.c_str(), nullptr, IID_IShellItem, item.PutVoid())) && !fallback.empty())
      create(fallback.c_str(), nullptr, IID_IShellItem, item.PutVoid());
  }
  FreeLibrary(shell);
  return item;
}

// The dialog shown; the chosen file-system path split into the outputs.
// False (outputs untouched) when cancelled or nothing came of it.
bool ShowAndTakeResult(IFileDialog* dialog, HWND owner, std::u16string* folder, std::u16string* fileName) {
  // Cancelling is reported as a failed HRESULT, so it takes the same way out as an error.
  if (FAILED(dialog->Show(owner))) return false;
  velwin::ComPtr<IShellItem> result;
  if (FAILED(dialog->GetResult(result.Put())) || !result) return false;
  LPWSTR text = nullptr;
  // Items without a file-system path fail here and count as nothing chosen.
  if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &text)) || !text) return false;
  const std::u16string path = text;
  // The text was allocated for the caller; it is copied first and freed before the empty check, so
  // no return path leaks it.
  CoTaskMemFree(text);
  if (path.empty()) return false;
  SplitChosenPath(path, folder, fileName);
  return true;
}

// A folder without a drive, below the current folder: one backslash
// between parts; the current folder when that is no folder.
std::u16string MakeAbsolute(std::u16string folder) {
  if (folder.size() >= 2 && folder[1] == u':') return folder;
  if (folder == u"/") folder = u"\\";
  const std::u16string current = CurrentFolder();
  WCHAR joined[kRecordText] = {};
  // PathCombineW expects a buffer of MAX_PATH characters, which is the 260 of kRecordText, and
  // returns null when the result does not fit; the current folder is used then.
  std::u16string path = PathCombineW(joined, current.c_str(), folder.c_str()) ? std::u16string(joined) : current;
  std::u16string single;
  for (char16_t c : path) {
    const bool separator = c == u'/' || c == u'\\';
    // A separator is dropped when the text so far already ends in one, and slashes are turned into
    // backslashes on the way.
    if (separator && !single.empty() && single.back() == u'\\') continue;
    single += separator ? u'\\' : c;
  }
  return FolderExists(single) ? single : current;
}

}  // namespace

void SplitChosenPath(const std::u16string& path, std::u16string* folder, std::u16string* fileName) {
  size_t cut = path.find_last_of(u"\\/");
  // Without a separator a drive colon is the cut: C:a.ini gives C: and a.ini. With neither, the
  // folder is empty and the whole path is the name.
  if (cut == std::u16string::npos) cut = path.size() >= 2 && path[1] == u':' ? 1 : std::u16string::npos;
  *folder = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
  *fileName = cut == std::u16string::npos ? path : path.substr(cut + 1);
}

bool CCommOpenFileDlg::Show(std::u16string* folder, std::u16string* fileName) {
  return IsWindowsVistaOrLater() ? RunFileDialog(folder, fileName) : RunClassic(folder, fileName);
}

// The answer tells whether the folder was there at the start, so it is false even after a
// successful creation. The string is changed in place, and SetupClassic and SetupFileDialog go by
// the string, not by the answer.
bool CCommOpenFileDlg::EnsureFolder(std::u16string* folder) {
  if (FolderExists(*folder)) return true;
  if (!createMissingFolder_) {
    *folder = CurrentFolder();
    return false;
  }
  CreateOrReplace(folder);
  return false;
}

bool CCommOpenFileDlg::SetupClassic(OPENFILENAMEW* record) {
  // Emptied before each run: a path left in the file buffer from an earlier choice would be
  // proposed as the name.
  texts_ = ClassicRecordTexts{};
  // A copy is prepared, so folder_ keeps what the caller set and the next run starts from it
  // again.
  std::u16string folder = folder_;
  EnsureFolder(&folder);
  FillClassicRecord(record, &texts_, owner_, flags_, title_, folder, filters_);
  return true;
}

bool CCommOpenFileDlg::RunClassic(std::u16string* folder, std::u16string* fileName) {
  OPENFILENAMEW record{};
  if (!SetupClassic(&record)) return false;
  CModuleContextScope scope;
  if (!GetOpenFileNameW(&record)) return false;
  std::u16string name;
  // The split supplies the folder; its name part is dropped, as the dialog delivers the name in
  // its own title buffer.
  SplitChosenPath(record.lpstrFile, folder, &name);
  *fileName = record.lpstrFileTitle;
  return true;
}

bool CCommOpenFileDlg::SetupFileDialog(IFileDialog* dialog) {
  const std::vector<COMDLG_FILTERSPEC> specs = FilterSpecs(filters_);
  if (!specs.empty()) dialog->SetFileTypes(UINT(specs.size()), specs.data());
  std::u16string folder = folder_;
  // This must come before MakeAbsolute, which falls back to the current folder when the path does
  // not exist. New/Level is created below the current folder here and is then found there.
  EnsureFolder(&folder);
  folder = MakeAbsolute(folder);
  velwin::ComPtr<IShellItem> item = ShellItemOf(folder, CurrentFolder());
  if (!item || FAILED(dialog->SetFolder(item.Get()))) return false;
  dialog->SetTitle(title_.c_str());
  dialog->SetOptions(flags_);
  return true;
}

bool CCommOpenFileDlg::RunFileDialog(std::u16string* folder, std::u16string* fileName) {
  velwin::ComPtr<IFileDialog> dialog;
  // COM must already be initialized on the calling thread, otherwise no dialog is created and the
  // result is false.
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                              dialog.PutVoid())) ||
      !dialog)
    return false;
  if (!SetupFileDialog(dialog.Get()) || !ShowAndTakeResult(dialog.Get(), owner_, folder, fileName)) return false;
  // Later relative folders, and the fallbacks to CurrentFolder, then start from the chosen folder.
  if (!folder->empty()) SetCurrentDirectoryW(folder->c_str());
  return true;
}

bool CCommSaveFileDlg::Show(std::u16string* folder, std::u16string* fileName) {
  return IsWindowsVistaOrLater() ? RunFileDialog(folder, fileName) : RunClassic(folder, fileName);
}

// The answer has the opposite sense of the open dialog's: true means the folder was missing. Both
// roads below ignore it and use the changed string.
bool CCommSaveFileDlg::EnsureFolder(std::u16string* folder) {
  if (FolderExists(*folder)) return false;
  CreateOrReplace(folder);
  return true;
}

bool CCommSaveFileDlg::RunClassic(std::u16string* folder, std::u16string* fileName) {
  ClassicRecordTexts texts;
  std::u16string initial = folder_;
  EnsureFolder(&initial);
  OPENFILENAMEW record{};
  FillClassicRecord(&record, &texts, owner_, flags_, title_, initial, filters_);
  const std::u16string name = Cut(fileName_, kRecordText - 1);
  // The buffer starts zeroed and the name has at most 259 characters, so the copy is terminated
  // without writing a terminator.
  std::copy(name.begin(), name.end(), texts.file);
  // With ini set, a typed name saved comes back as saved.ini. The pointer goes into the member,
  // which stays unchanged while the dialog runs.
  if (!extension_.empty()) record.lpstrDefExt = extension_.c_str();
  CModuleContextScope scope;
  if (!GetSaveFileNameW(&record)) return false;
  std::u16string chosen;
  SplitChosenPath(record.lpstrFile, folder, &chosen);
  *fileName = record.lpstrFileTitle;
  return true;
}

bool CCommSaveFileDlg::RunFileDialog(std::u16string* folder, std::u16string* fileName) {
  velwin::ComPtr<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                              dialog.PutVoid())) ||
      !dialog)
    return false;
  const std::vector<COMDLG_FILTERSPEC> specs = FilterSpecs(filters_);
  if (!specs.empty()) dialog->SetFileTypes(UINT(specs.size()), specs.data());
  if (!extension_.empty()) dialog->SetDefaultExtension(extension_.c_str());
  std::u16string initial = folder_;
  EnsureFolder(&initial);
  // No fallback folder is given here: when no item can be made for the prepared folder, the dialog
  // is not shown and the result is false.
  velwin::ComPtr<IShellItem> item = ShellItemOf(initial, {});
  if (!item || FAILED(dialog->SetFolder(item.Get()))) return false;
  dialog->SetTitle(title_.c_str());
  if (!fileName_.empty()) dialog->SetFileName(fileName_.c_str());
  return ShowAndTakeResult(dialog.Get(), owner_, folder, fileName);
}

std::u16string DescriptionText(IDataMgr* data, UINT id) {
  std::u16string text;
  if (data->GetDescriptionResourceString(id, &text)) return text;
  std::u16string strings;
  // Cleared on failure, so a missing string gives an empty text whatever the failed calls left in
  // it.
  if (!data->GetDefaultResourceDlls("String", &strings) || !data->LoadString(strings, id, &text)) text.clear();
  return text;
}

std::u16string FilterDescription(IDataMgr* data, UINT description, const std::u16string& pattern) {
  std::u16string text = DescriptionText(data, description);
  // A plain replacement, not a format call: Settings (%s) with *.ini gives Settings (*.ini), other
  // percent signs stay as they are, and a text without the mark is returned unchanged.
  if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, pattern);
  return text;
}

}  // namespace Qvpf
