// The shell's COM file dialogs and shell items of file-system paths.
#include <atomic>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "commdlg/file_choice.h"
#include "velwin/shobjidl.h"

namespace velwin::filedialog {
namespace {

// Provides the COM open and save dialogs and the shell items that carry their paths.
// SystemClassFactory hands out a Factory, which creates an OpenDialog or a SaveDialog. Both rest
// on DialogBase: its setters only store values, Show packs them into a Record and runs the same
// ShowDialog as the classic calls, and the chosen path is held for GetResult. Paths travel between
// objects as ShellItem instances, while texts go out in CoTaskMemAlloc memory that the receiver
// releases with CoTaskMemFree.
HRESULT Copy(const std::u16string& text, LPWSTR* out) {
  auto* p = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  if (!p) return E_OUTOFMEMORY;
  std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  *out = p;
  return S_OK;
}

// One COM object of an interface: its reference count, and the interface
// ids it answers to besides IID_IUnknown.
template <typename Interface>
class Counted : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || Answers(riid)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The new count is held in a local because the member is gone after the delete. The atomic
    // decrement lets just one thread see zero.
    const ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }

 protected:
  // Protected, so that outside code cannot delete an object and has to go through Release;
  // virtual, so that Release destroys the derived part too.
  virtual ~Counted() = default;
  virtual bool Answers(REFIID riid) const = 0;

 private:
  // Starts at 1, a reference owned by whoever called new. That is why creators call Release once
  // QueryInterface has taken its own.
  std::atomic<ULONG> refs_{1};
};

class ShellItem final : public Counted<IShellItem> {
 public:
  explicit ShellItem(std::u16string path) : path_(std::move(path)) {}
  STDMETHODIMP BindToHandler(void*, REFGUID, REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
  }
  // "C:\Marks\logo.bmp" gives "C:\Marks", and that gives "C:\": a separator at index 2 is kept,
  // since "C:" alone would not name the root. The root itself ends in its separator and answers
  // S_FALSE with null.
  STDMETHODIMP GetParent(IShellItem** ppsi) override {
    if (!ppsi) return E_POINTER;
    const size_t slash = path_.find_last_of(u'\\');
    if (slash == std::u16string::npos || slash + 1 == path_.size()) {
      *ppsi = nullptr;
      return S_FALSE;
    }
    *ppsi = new (std::nothrow) ShellItem(path_.substr(0, slash > 2 ? slash : slash + 1));
    return *ppsi ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP GetDisplayName(SIGDN sigdn, LPWSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (sigdn == SIGDN_FILESYSPATH) return Copy(path_, name);
    // Without a backslash npos + 1 is 0, so the whole text is the name.
    if (sigdn == SIGDN_NORMALDISPLAY) return Copy(path_.substr(path_.find_last_of(u'\\') + 1), name);
    return E_INVALIDARG;
  }
  STDMETHODIMP GetAttributes(SFGAOF, SFGAOF* attributes) override {
    if (attributes) *attributes = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP Compare(IShellItem* other, DWORD, int* order) override {
    if (!other || !order) return E_INVALIDARG;
    LPWSTR theirs = nullptr;
    // The other path is read through the interface, so `other` may be an implementation other than
    // ShellItem. The text received is ours to free.
    if (FAILED(other->GetDisplayName(SIGDN_FILESYSPATH, &theirs))) return E_FAIL;
    *order = path_.compare(theirs);
    CoTaskMemFree(theirs);
    return *order == 0 ? S_OK : S_FALSE;
  }

 private:
  bool Answers(REFIID riid) const override { return riid == IID_IShellItem; }
  std::u16string path_;
};

// A null item and one without a file-system path both give an empty text, so callers cannot tell
// them apart.
std::u16string PathOf(IShellItem* item) {
  LPWSTR text = nullptr;
  if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &text))) return {};
  std::u16string out = text;
  CoTaskMemFree(text);
  return out;
}

// The methods of IFileDialog, for the open and the save dialog.
template <typename Interface>
class DialogBase : public Counted<Interface> {
 public:
  explicit DialogBase(bool save) : save_(save) {
    options_ = save ? FOS_OVERWRITEPROMPT | FOS_NOREADONLYRETURN | FOS_PATHMUSTEXIST
                    : FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;
  }
  STDMETHODIMP Show(HWND owner) override {
    Record r;
    r.save = save_;
    r.owner = owner;
    r.title = title_;
    // The default folder counts only while no folder has been set; GetFolder follows the same
    // order.
    r.initial_dir = folder_.empty() ? default_folder_ : folder_;
    r.default_ext = default_ext_;
    r.file_name = file_name_;
    r.filters = types_;
    r.filter_index = type_index_;
    // Decide tests these as OFN_ flags, which works because the FOS_ options it looks at have the
    // same values.
    r.flags = options_;
    std::u16string path;
    // The null stands for the classic structure: there is no explorer hook to serve here.
    const DWORD error = ShowDialog(r, ok_label_, nullptr, &path);
    r.error = error;
    // Kept ahead of the returns below, so refused and cancelled runs are in the journal as well.
    Keep(r);
    // Every dialog error becomes this one HRESULT; the exact code can be read only from the
    // record.
    if (error) return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    if (path.empty()) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    // Reached on success alone, so a later cancel or refusal leaves the previous result in place.
    result_ = path;
    return S_OK;
  }
  STDMETHODIMP SetFileTypes(UINT count, const COMDLG_FILTERSPEC* specs) override {
    if (!specs || count == 0) return E_INVALIDARG;
    if (!types_.empty()) return E_UNEXPECTED;  // once only, as the shell has it
    for (UINT i = 0; i < count; ++i)
      types_.emplace_back(specs[i].pszName ? specs[i].pszName : u"", specs[i].pszSpec ? specs[i].pszSpec : u"");
    return S_OK;
  }
  STDMETHODIMP SetFileTypeIndex(UINT index) override {
    type_index_ = index;
    return S_OK;
  }
  STDMETHODIMP GetFileTypeIndex(UINT* index) override {
    if (!index) return E_POINTER;
    *index = type_index_;
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown*, DWORD* cookie) override {
    if (cookie) *cookie = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP SetOptions(FILEOPENDIALOGOPTIONS fos) override {
    // Show yields a single path and Decide checks it as a file, so several files or a folder
    // cannot be delivered. A refused call leaves the stored options as they were.
    if (fos & (FOS_ALLOWMULTISELECT | FOS_PICKFOLDERS)) return E_NOTIMPL;
    // Replaces the whole set, defaults included. A caller who wants to add one option reads
    // GetOptions first and sets the combined value.
    options_ = fos;
    return S_OK;
  }
  STDMETHODIMP GetOptions(FILEOPENDIALOGOPTIONS* fos) override {
    if (!fos) return E_POINTER;
    *fos = options_;
    return S_OK;
  }
  STDMETHODIMP SetDefaultFolder(IShellItem* item) override { return Folder(item, &default_folder_); }
  STDMETHODIMP SetFolder(IShellItem* item) override { return Folder(item, &folder_); }
  STDMETHODIMP GetFolder(IShellItem** ppsi) override { return Item(folder_.empty() ? default_folder_ : folder_, ppsi); }
  STDMETHODIMP GetCurrentSelection(IShellItem** ppsi) override { return Item(result_, ppsi); }
  STDMETHODIMP SetFileName(LPCWSTR name) override {
    file_name_ = name ? name : u"";
    return S_OK;
  }
  STDMETHODIMP GetFileName(LPWSTR* name) override {
    if (!name) return E_POINTER;
    return Copy(file_name_, name);
  }
  STDMETHODIMP SetTitle(LPCWSTR title) override {
    title_ = title ? title : u"";
    return S_OK;
  }
  STDMETHODIMP SetOkButtonLabel(LPCWSTR label) override {
    ok_label_ = label ? label : u"";
    return S_OK;
  }
  STDMETHODIMP SetFileNameLabel(LPCWSTR) override { return S_OK; }
  STDMETHODIMP GetResult(IShellItem** ppsi) override {
    if (!ppsi) return E_POINTER;
    *ppsi = nullptr;
    if (result_.empty()) return E_UNEXPECTED;
    return Item(result_, ppsi);
  }
  STDMETHODIMP AddPlace(IShellItem*, FDAP) override { return E_NOTIMPL; }
  STDMETHODIMP SetDefaultExtension(LPCWSTR ext) override {
    default_ext_ = ext ? ext : u"";
    // Decide puts in the dot itself, so ".bmp" is stored as "bmp"; otherwise "logo" would become
    // "logo..bmp".
    if (!default_ext_.empty() && default_ext_[0] == u'.') default_ext_.erase(0, 1);
    return S_OK;
  }
  STDMETHODIMP Close(HRESULT) override { return S_OK; }
  STDMETHODIMP SetClientGuid(REFGUID) override { return E_NOTIMPL; }
  STDMETHODIMP ClearClientData() override { return E_NOTIMPL; }
  STDMETHODIMP SetFilter(IUnknown*) override { return E_NOTIMPL; }

 private:
  // A save dialog does not answer to the open interface, nor an open dialog to the save one, since
  // QueryInterface hands out the object's own interface pointer and the two have different
  // methods.
  bool Answers(REFIID riid) const override {
    return riid == IID_IModalWindow || riid == IID_IFileDialog ||
           (save_ ? riid == IID_IFileSaveDialog : riid == IID_IFileOpenDialog);
  }
  static HRESULT Folder(IShellItem* item, std::u16string* out) {
    if (!item) return E_INVALIDARG;
    *out = PathOf(item);
    return S_OK;
  }
  // The new item goes out with its first reference, which the caller must release. An empty path
  // gives E_FAIL and a null pointer.
  static HRESULT Item(const std::u16string& path, IShellItem** ppsi) {
    if (!ppsi) return E_POINTER;
    *ppsi = nullptr;
    if (path.empty()) return E_FAIL;
    *ppsi = new (std::nothrow) ShellItem(path);
    return *ppsi ? S_OK : E_OUTOFMEMORY;
  }

  bool save_;
  FILEOPENDIALOGOPTIONS options_ = 0;
  std::u16string title_, folder_, default_folder_, file_name_, default_ext_, result_, ok_label_;
  std::vector<std::pair<std::u16string, std::u16string>> types_;
  // Filter indexes count from 1, so this selects the first type.
  UINT type_index_ = 1;
};

class OpenDialog final : public DialogBase<IFileOpenDialog> {
 public:
  OpenDialog() : DialogBase(false) {}
  STDMETHODIMP GetResults(IUnknown** items) override {
    if (items) *items = nullptr;
    return E_NOTIMPL;  // one file is chosen: GetResult
  }
  STDMETHODIMP GetSelectedItems(IUnknown** items) override {
    if (items) *items = nullptr;
    return E_NOTIMPL;
  }
};

class SaveDialog final : public DialogBase<IFileSaveDialog> {
 public:
  SaveDialog() : DialogBase(true) {}
  STDMETHODIMP SetSaveAsItem(IShellItem*) override { return E_NOTIMPL; }
  STDMETHODIMP SetProperties(IUnknown*) override { return E_NOTIMPL; }
  STDMETHODIMP SetCollectedProperties(IUnknown*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetProperties(IUnknown** store) override {
    if (store) *store = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP ApplyProperties(IShellItem*, IUnknown*, HWND, IUnknown*) override { return E_NOTIMPL; }
};

class Factory final : public IClassFactory {
 public:
  explicit Factory(bool save) : save_(save) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Process-wide objects: counting keeps them alive, nothing more.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Both branches are cast to the shared base because the conditional operator needs one common
    // type.
    IFileDialog* d = save_ ? static_cast<IFileDialog*>(new (std::nothrow) SaveDialog)
                           : static_cast<IFileDialog*>(new (std::nothrow) OpenDialog);
    if (!d) return E_OUTOFMEMORY;
    // On success the caller's reference is the one left after the Release. If the interface is
    // refused, that Release drops the count to zero and destroys the new dialog.
    const HRESULT hr = d->QueryInterface(riid, ppv);
    d->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  bool save_;
};

}  // namespace

IClassFactory* SystemClassFactory(REFCLSID clsid) {
  // Built on the first call and shared by all later ones. The pointers returned are not owned by
  // the caller, and an unknown class id gives null.
  static Factory open(false), save(true);
  if (clsid == CLSID_FileOpenDialog) return &open;
  if (clsid == CLSID_FileSaveDialog) return &save;
  return nullptr;
}

}  // namespace velwin::filedialog

HRESULT WINAPI SHCreateItemFromParsingName(LPCWSTR pszPath, void*, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!pszPath) return E_INVALIDARG;
  const std::u16string path = pszPath;
  // File-system paths only: a drive or a UNC share.
  const bool absolute = (path.size() >= 3 && path[1] == u':' && path[2] == u'\\') || path.rfind(u"\\\\", 0) == 0;
  // "C:\Marks" passes, while "C:" and "relative\name" do not. The file system is not consulted, so
  // an item may name a file that does not exist.
  if (!absolute) return E_INVALIDARG;
  auto* item = new (std::nothrow) velwin::filedialog::ShellItem(path);
  if (!item) return E_OUTOFMEMORY;
  const HRESULT hr = item->QueryInterface(riid, ppv);
  item->Release();
  return hr;
}
