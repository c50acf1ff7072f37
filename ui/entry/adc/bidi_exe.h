#pragma once
// The printer's status program: found through the description, started
// with the printer's name, and the settings it reads from the current
// user's key of the printer, with the count of open document-property
// sheets beside them.
#include <string>

#include "model/datamgr/data_mgr.h"
#include "velwin/win_types.h"

namespace Qvpf {

// A child key of the printer's per-user key; the status program's is
// "Printer Bidi".
struct BidiSettingsSection {
  HANDLE printer = nullptr;
  std::u16string section;

  // "ReferenceCounter" plus one (a missing count is 0).
  bool IncrementReferenceCounter();
  // False, writing nothing, when the count is missing or 0.
  bool DecrementReferenceCounter();
};

class CBidiExe {
 public:
  CBidiExe() = default;
  CBidiExe(const CBidiExe&) = delete;
  CBidiExe& operator=(const CBidiExe&) = delete;
  virtual ~CBidiExe() = default;

  // Keeps the printer and its name and the program's path: the description
  // folder and "*BidiEXE:". False when any of them is missing.
  bool Prepare(IDataMgr* data);
  // Starts the program with the printer's name (and "-u" when unattended).
  // Nothing prepared starts nothing and counts as done.
  virtual bool Run(bool unattended);
  // Writes the program's settings in order; the first that cannot be read
  // or written ends it, the later ones unwritten.
  static bool StoreMonitorSettings(const BidiSettingsSection& section, IDataMgr* data, DWORD interval);

  const std::u16string& PrinterName() const { return printerName_; }
  const std::u16string& ProgramPath() const { return programPath_; }

 protected:
  // The folder (ending in a backslash) of the printer's description files,
  // from the process's description; empty when there is none.
  virtual std::u16string DescriptionFolder(HANDLE printer);

 private:
  HANDLE printer_ = nullptr;
  std::u16string printerName_;
  std::u16string programPath_;
};

}  // namespace Qvpf
