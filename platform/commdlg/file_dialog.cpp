// GetOpenFileNameW / GetSaveFileNameW answered by a policy.
#include <deque>
#include <mutex>

#include "commdlg/drawn_dialog.h"
#include "commdlg/file_choice.h"
#include "velwin/commdlg.h"
#include "velwin/files.h"
#include "velwin/msgbox.h"

namespace velwin::filedialog {
namespace {

// Serves the classic open and save calls by asking an installed policy for the path. Run checks
// the caller's structure, copies it into a Record, has ShowDialog produce a path and writes that
// path back into the caller's buffers. Decide turns the policy's raw answer into a full, checked
// path. The policy and the journal of records sit in one process-wide state behind a mutex, while
// the error code is kept per thread.
constexpr size_t kKept = 1000;
constexpr UINT kTemplates = 0x00000040u | 0x00000080u;  // OFN_ENABLETEMPLATE, ..HANDLE
constexpr UINT kMultiSelect = 0x00000200u;

struct Dialogs {
  std::mutex lock;
  std::function<std::optional<std::u16string>(const Record&)> policy;
  std::deque<Record> records;
};

// Made on first use and not deleted, so the state can still be used while other static objects are
// being destroyed at exit.
Dialogs& State() {
  static auto* state = new Dialogs;
  return *state;
}

using commdlg::Bounded;

// For "Bitmaps\0*.bmp\0\0" `at` goes from 0 to 8 to 14, where the empty text ends the loop. At
// most 256 pairs are taken.
std::vector<std::pair<std::u16string, std::u16string>> Filters(LPCWSTR list) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  size_t at = 0;
  // Pairs of terminated texts, the list ended by an empty one.
  while (list && list[at] && out.size() < 256) {
    std::u16string description = Bounded(list + at);
    at += description.size() + 1;
    std::u16string pattern = Bounded(list + at);
    at += pattern.size() + 1;
    const bool last = pattern.empty();
    out.emplace_back(std::move(description), std::move(pattern));
    // An empty pattern means that the list's own terminator was just consumed; reading on would
    // run past the end of the list.
    if (last) break;
  }
  return out;
}

bool Exists(const std::u16string& path, bool folder) {
  const DWORD a = GetFileAttributesW(path.c_str());
  // The failure value has every bit set, the directory bit too, so without the first test a
  // missing path would pass for a folder.
  return a != INVALID_FILE_ATTRIBUTES && ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

}  // namespace

void Keep(Record r) {
  Dialogs& s = State();
  std::lock_guard guard(s.lock);
  s.records.push_back(std::move(r));
  // The oldest record goes first: the 1001st pushes out the first.
  if (s.records.size() > kKept) s.records.pop_front();
}

namespace {

// Ends both failures and cancels. A cancel comes with error 0, which is how the caller tells the
// two apart after FALSE.
BOOL Finish(Record& r, DWORD error) {
  commdlg::SetExtendedError(error);
  r.error = error;
  Keep(r);
  return FALSE;
}

}  // namespace

DWORD Decide(Record& r, std::u16string* chosen_path) {
  std::function<std::optional<std::u16string>(const Record&)> policy;
  {
    // The policy is copied under the lock but called after it is released, so it may itself call
    // SetPolicy or Records without a deadlock.
    std::lock_guard guard(State().lock);
    policy = State().policy;
  }
  const std::optional<std::u16string> chosen = policy ? policy(r) : std::nullopt;
  if (!chosen || chosen->empty()) return 0;
  std::u16string path = *chosen;
  // A bare name is in the initial folder.
  const bool absolute = (path.size() > 2 && path[1] == u':') || path.rfind(u"\\\\", 0) == 0;
  if (!absolute && !r.initial_dir.empty())
    path = r.initial_dir + (r.initial_dir.back() == u'\\' ? u"" : u"\\") + path;
  const size_t slash = path.find_last_of(u"\\/");
  const size_t name_at = slash == std::u16string::npos ? 0 : slash + 1;
  // A path that ends in a separator names no file: in "C:\Marks\" the name would start at 9, which
  // is the length.
  if (name_at >= path.size()) return FNERR_INVALIDFILENAME;
  // The dot is looked for in the name alone, so "C:\v1.2\logo" still gets its extension.
  if (!r.default_ext.empty() && path.find(u'.', name_at) == std::u16string::npos) path += u"." + r.default_ext;
  // Set ahead of the checks, so the record of a refused choice still shows which path was refused.
  r.answer = path;
  // Keeps its trailing separator, so a file in the root is checked against "C:\" and not "C:".
  const std::u16string folder = path.substr(0, name_at);
  if ((r.flags & OFN_PATHMUSTEXIST) && !folder.empty() && !Exists(folder, true)) return FNERR_INVALIDFILENAME;
  if (!r.save && (r.flags & OFN_FILEMUSTEXIST) && !Exists(path, false)) return FNERR_INVALIDFILENAME;
  if (r.save && (r.flags & OFN_OVERWRITEPROMPT) && Exists(path, false)) {
    // The dialog asks before a file is replaced; "No" leaves the choice.
    const std::u16string text = path.substr(name_at) + u" already exists.\nDo you want to replace it?";
    const std::u16string caption = r.title.empty() ? u"Save As" : r.title;
    if (MessageBoxW(r.owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) {
      r.answer.clear();
      return 0;
    }
  }
  *chosen_path = r.answer;
  return 0;
}

namespace {

BOOL Run(LPOPENFILENAMEW ofn, bool save) {
  commdlg::SetExtendedError(0);
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
    commdlg::SetExtendedError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
    commdlg::SetExtendedError(CDERR_NOHOOK);
    return FALSE;
  }
  // Only the explorer dialog's hook is served: an old-style hook is the
  // procedure of the old dialog itself.
  const bool old_hook = (ofn->Flags & OFN_ENABLEHOOK) && !(ofn->Flags & OFN_EXPLORER);
  if (old_hook || (ofn->Flags & (kTemplates | kMultiSelect)) || !ofn->lpstrFile || ofn->nMaxFile == 0) {
    commdlg::SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  Record r;
  r.save = save;
  r.owner = ofn->hwndOwner;
  r.title = Bounded(ofn->lpstrTitle);
  r.initial_dir = Bounded(ofn->lpstrInitialDir);
  r.default_ext = Bounded(ofn->lpstrDefExt);
  // The buffer's size is the limit here, as the caller's text may fill it without a terminator.
  r.file_name = Bounded(ofn->lpstrFile, ofn->nMaxFile);
  r.filters = Filters(ofn->lpstrFilter);
  r.filter_index = ofn->nFilterIndex;
  r.flags = ofn->Flags;
  std::u16string path;
  const DWORD error = ShowDialog(r, {}, ofn, &path);
  if (error || path.empty()) return Finish(r, error);
  // With no separator, npos + 1 wraps to 0 and the whole path is the name.
  const size_t name_at = path.find_last_of(u"\\/") + 1;
  // "C:\Marks\logo.bmp" has 17 units and needs room for 18 with the terminator.
  if (path.size() + 1 > ofn->nMaxFile) {
    // The first unit tells the size needed, as the dialog does.
    ofn->lpstrFile[0] = char16_t(std::min<size_t>(path.size() + 1, 0xFFFF));
    return Finish(r, FNERR_BUFFERTOOSMALL);
  }
  std::copy(path.begin(), path.end(), ofn->lpstrFile);
  ofn->lpstrFile[path.size()] = 0;
  ofn->nFileOffset = WORD(name_at);
  const size_t dot = path.find_last_of(u'.');
  // For that path the name is at 9 and the extension at 14. A dot before the name belongs to a
  // folder and gives 0.
  ofn->nFileExtension = WORD(dot != std::u16string::npos && dot >= name_at ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    // A long name is cut to leave room for the terminator; the test for a nonzero size keeps the
    // subtraction from wrapping.
    const std::u16string name = path.substr(name_at).substr(0, ofn->nMaxFileTitle - 1);
    std::copy(name.begin(), name.end(), ofn->lpstrFileTitle);
    ofn->lpstrFileTitle[name.size()] = 0;
  }
  Keep(r);
  return TRUE;
}

}  // namespace

// A null function removes the policy, and Decide then reports a cancel. A dialog that has already
// copied the old policy finishes with it.
void SetPolicy(std::function<std::optional<std::u16string>(const Record&)> policy) {
  std::lock_guard guard(State().lock);
  State().policy = std::move(policy);
}

std::vector<Record> Records() {
  std::lock_guard guard(State().lock);
  return std::vector<Record>(State().records.begin(), State().records.end());
}

void ClearRecords() {
  std::lock_guard guard(State().lock);
  State().records.clear();
}

}  // namespace velwin::filedialog

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return velwin::filedialog::Run(lpofn, false); }
BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return velwin::filedialog::Run(lpofn, true); }
DWORD WINAPI CommDlgExtendedError() { return velwin::commdlg::ExtendedError(); }
