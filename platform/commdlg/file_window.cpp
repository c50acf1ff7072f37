// The drawn file dialog: folder, its files, name, type and the OK button,
// with an explorer hook served, the choice made by the policy.
#include <map>
#include <mutex>

#include "commdlg/drawn_dialog.h"
#include "commdlg/file_choice.h"
#include "dialog/dialog_internal.h"
#include "velwin/controls.h"
#include "velwin/files.h"

namespace velwin::filedialog {
namespace {

constexpr DWORD kFolder = 0x441, kFiles = 0x460, kName = 0x480, kTypes = 0x470;
constexpr int kMostFiles = 500;

// The explorer hook is the procedure of a child dialog of its own; a
// dialog procedure stands in for it (the hook's UINT_PTR answer is the
// dialog procedure's).
struct Hooks {
  std::mutex lock;
  std::map<HWND, LPOFNHOOKPROC> by_window;
};
Hooks& HookState() {
  static auto* hooks = new Hooks;
  return *hooks;
}
thread_local LPOFNHOOKPROC t_creating = nullptr;

INT_PTR CALLBACK HookChild(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  LPOFNHOOKPROC hook = nullptr;
  {
    std::lock_guard guard(HookState().lock);
    auto& map = HookState().by_window;
    if (t_creating) map[dlg] = t_creating;  // only the child being made runs here then
    if (auto it = map.find(dlg); it != map.end()) hook = it->second;
  }
  return hook ? INT_PTR(hook(dlg, msg, wp, lp)) : FALSE;
}

// The files of the folder that the chosen type's patterns ("*.a;*.b") match.
std::vector<std::u16string> FilesIn(const std::u16string& folder, const std::u16string& patterns) {
  std::vector<std::u16string> out;
  if (folder.empty()) return out;
  const std::u16string all = folder + (folder.back() == u'\\' ? u"*" : u"\\*");
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW(all.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    const std::u16string name = found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    size_t at = 0;
    while (at <= patterns.size()) {
      const size_t end = std::min(patterns.find(u';', at), patterns.size());
      if (end > at && MatchFileName(std::u16string_view(patterns).substr(at, end - at), name)) {
        out.push_back(name);
        break;
      }
      at = end + 1;
    }
  } while (out.size() < size_t(kMostFiles) && FindNextFileW(find, &found));
  FindClose(find);
  return out;
}

}  // namespace

DWORD ShowDialog(Record& r, const std::u16string& ok_label, LPOPENFILENAMEW ofn, std::u16string* path) {
  const std::u16string title = !r.title.empty() ? r.title : r.save ? u"Save As" : u"Open";
  dialog::Template t = commdlg::DialogTemplate(title, 220, 142);
  commdlg::AddItem(&t, 0x82, SS_LEFT, 4, 6, 40, 9, DWORD(-1), u"Look &in:");
  commdlg::AddItem(&t, 0x81, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 46, 4, 170, 12, kFolder);
  commdlg::AddItem(&t, 0x83, WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, 4, 20, 212, 78,
                   kFiles);
  commdlg::AddItem(&t, 0x82, SS_LEFT, 4, 106, 48, 9, DWORD(-1), u"File &name:");
  commdlg::AddItem(&t, 0x81, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 54, 104, 112, 12, kName);
  commdlg::AddItem(&t, 0x82, SS_LEFT, 4, 124, 48, 9, DWORD(-1), u"Files of &type:");
  commdlg::AddItem(&t, 0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 54, 122, 112, 60, kTypes);
  const std::u16string ok = !ok_label.empty() ? ok_label : r.save ? u"&Save" : u"&Open";
  commdlg::AddItem(&t, 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 170, 104, 46, 14, IDOK, ok);
  commdlg::AddItem(&t, 0x80, BS_PUSHBUTTON | WS_TABSTOP, 170, 122, 46, 14, IDCANCEL, u"Cancel");

  HWND hook_window = nullptr;
  DWORD error = 0;
  commdlg::DrawnDialog events;
  events.init = [&](HWND dlg) {
    SetDlgItemTextW(dlg, int(kFolder), r.initial_dir.c_str());
    SetDlgItemTextW(dlg, int(kName), r.file_name.c_str());
    for (const auto& [description, pattern] : r.filters)
      SendDlgItemMessageW(dlg, int(kTypes), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
    const size_t type = r.filter_index > 0 && r.filter_index <= r.filters.size() ? r.filter_index - 1 : 0;
    SendDlgItemMessageW(dlg, int(kTypes), CB_SETCURSEL, type, 0);
    if (type < r.filters.size())
      for (const auto& name : FilesIn(r.initial_dir, r.filters[type].second))
        SendDlgItemMessageW(dlg, int(kFiles), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (!ofn || !(ofn->Flags & OFN_ENABLEHOOK)) return;
    // The hook's child: empty (no template), at the top left.
    dialog::Template child;
    child.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_3DLOOK | WS_CLIPSIBLINGS;
    t_creating = ofn->lpfnHook;
    hook_window = dialog::CreateFromTemplate(nullptr, child, dlg, HookChild, reinterpret_cast<LPARAM>(ofn));
    t_creating = nullptr;
  };
  events.present = [&](HWND dlg) -> INT_PTR {
    if (hook_window && IsWindow(hook_window)) {
      OFNOTIFYW notice{};
      notice.hdr.hwndFrom = dlg;
      notice.hdr.idFrom = 0;
      notice.hdr.code = CDN_INITDONE;
      notice.lpOFN = ofn;
      notice.pszFile = ofn->lpstrFile;
      SendMessageW(hook_window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    }
    WCHAR label[128] = {};
    GetDlgItemTextW(dlg, IDOK, label, 128);
    r.ok_label = label;
    r.window = dlg;
    error = Decide(r, path);
    r.window = nullptr;
    return error || path->empty() ? IDCANCEL : IDOK;
  };
  const INT_PTR result = commdlg::RunDrawn(t, r.owner, &events);
  {
    std::lock_guard guard(HookState().lock);
    HookState().by_window.erase(hook_window);
  }
  return result < 0 ? DWORD(CDERR_INITIALIZATION) : error;
}

}  // namespace velwin::filedialog
