#pragma once
// Temporary document-properties files: made in the user's temporary folder
// for an application's document properties, registered in the user's
// registry ("<driver key>\TempFile") with the top-level window that owns
// each, and removed once the window is gone and the file is some days old.
//
// Only files this driver made are ever deleted: a registered path must name
// a file directly in the user's temporary folder whose name begins with the
// driver's prefixes ("qv", "ddm"); the registry can be written by anyone, and
// such a path may also come from a DEVMODE ("DocPropFileName").
#include <map>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class CDocPropFile {
 public:
  struct Owner {
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
  };

  explicit CDocPropFile(HANDLE printer);
  virtual ~CDocPropFile() = default;
  CDocPropFile(const CDocPropFile&) = delete;
  CDocPropFile& operator=(const CDocPropFile&) = delete;

  virtual void RemoveStaleFiles();

  // The new file's path, registered for the window; empty when none could
  // be made.
  std::u16string CreateTempFile(HWND window);
  bool RegisterFile(const std::u16string& path, HWND window);
  bool UnregisterFile(const std::u16string& path);
  // The registered files that exist and are the driver's own; the others
  // are unregistered. True when at least one was listed.
  bool ReadList(std::map<std::u16string, Owner>* list);

  // A file of the driver's own: directly in the user's temporary folder,
  // its name beginning with one of the driver's prefixes.
  static bool IsOwnTempFile(const std::u16string& path);
  const std::u16string& KeyPath() const { return key_; }

 private:
  std::u16string key_;
};

}  // namespace Qvpf
