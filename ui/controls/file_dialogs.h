#pragma once
// The common dialogs that let the user pick a file to read or to write:
// the shell's COM dialogs on Windows 6.0 and later, the classic ones
// before; the chosen file comes back as its folder (with the closing
// backslash) and its name.
#include <string>
#include <utility>
#include <vector>

#include "velwin/commdlg.h"
#include "velwin/shobjidl.h"

namespace Qvpf {

class IDataMgr;

using FileFilters = std::vector<std::pair<std::u16string, std::u16string>>;  // description, pattern

// What the classic dialog's record points to.
struct ClassicRecordTexts {
  WCHAR file[260] = {};
  WCHAR fileTitle[260] = {};
  std::u16string title, folder, filter;
};

class CCommOpenFileDlg {
 public:
  CCommOpenFileDlg(HWND owner, IDataMgr* data) : owner_(owner), data_(data) {}
  virtual ~CCommOpenFileDlg() = default;
  CCommOpenFileDlg(const CCommOpenFileDlg&) = delete;
  CCommOpenFileDlg& operator=(const CCommOpenFileDlg&) = delete;

  virtual void SetTitle(const std::u16string& title) { title_ = title; }
  virtual void SetFolder(const std::u16string& folder) { folder_ = folder; }
  virtual void SetFlags(DWORD flags) { flags_ = flags; }
  // The first filter is the one selected.
  virtual void AddFilter(const std::u16string& description, const std::u16string& pattern) {
    filters_.emplace_back(description, pattern);
  }
  // True when the user chose a file; the outputs stay as they were otherwise.
  virtual bool Show(std::u16string* folder, std::u16string* fileName);
  // True when the folder exists. A missing one becomes the current folder
  // (no creating) or is created level by level; what cannot be created is
  // replaced by the user's documents folder.
  virtual bool EnsureFolder(std::u16string* folder);
  virtual bool RunClassic(std::u16string* folder, std::u16string* fileName);
  virtual bool RunFileDialog(std::u16string* folder, std::u16string* fileName);
  virtual bool SetupClassic(OPENFILENAMEW* record);
  // On false the caller releases the dialog.
  virtual bool SetupFileDialog(IFileDialog* dialog);

  void SetCreateMissingFolder(bool create) { createMissingFolder_ = create; }

 protected:
  HWND owner_;
  IDataMgr* data_;
  std::u16string title_;
  std::u16string folder_;
  FileFilters filters_;
  DWORD flags_ = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  bool createMissingFolder_ = true;

 private:
  ClassicRecordTexts texts_;  // alive while the classic dialog runs
};

class CCommSaveFileDlg {
 public:
  CCommSaveFileDlg(HWND owner, IDataMgr* data) : owner_(owner), data_(data) {}
  virtual ~CCommSaveFileDlg() = default;
  CCommSaveFileDlg(const CCommSaveFileDlg&) = delete;
  CCommSaveFileDlg& operator=(const CCommSaveFileDlg&) = delete;

  virtual void SetTitle(const std::u16string& title) { title_ = title; }
  virtual void SetFileName(const std::u16string& name) { fileName_ = name; }
  virtual void SetFolder(const std::u16string& folder) { folder_ = folder; }
  // Given to the classic dialog only.
  virtual void SetFlags(DWORD flags) { flags_ = flags; }
  virtual void AddFilter(const std::u16string& description, const std::u16string& pattern) {
    filters_.emplace_back(description, pattern);
  }
  virtual void SetDefaultExtension(const std::u16string& extension) { extension_ = extension; }
  virtual bool Show(std::u16string* folder, std::u16string* fileName);
  // A missing folder is always created; true whenever it did not exist.
  virtual bool EnsureFolder(std::u16string* folder);
  virtual bool RunClassic(std::u16string* folder, std::u16string* fileName);
  virtual bool RunFileDialog(std::u16string* folder, std::u16string* fileName);

 protected:
  HWND owner_;
  IDataMgr* data_;
  std::u16string title_;
  std::u16string fileName_;
  std::u16string folder_;
  std::u16string extension_;
  FileFilters filters_;
  DWORD flags_ = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
};

// A chosen path as its drive and folder with the closing backslash, and
// its name with the extension.
void SplitChosenPath(const std::u16string& path, std::u16string* folder, std::u16string* fileName);

// A description string; the "String" module's when the description has
// none of that number.
std::u16string DescriptionText(IDataMgr* data, UINT id);
// A filter's description: text `description` with its first "%s" replaced
// by the pattern.
std::u16string FilterDescription(IDataMgr* data, UINT description, const std::u16string& pattern);

}  // namespace Qvpf
