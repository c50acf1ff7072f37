#pragma once
// The stores of computed DeviceCapabilities answers and the rules that say
// when a stored answer may be used.
//
// Printer store: PrinterDriverData\DriverSettings\Capabilities\<entry> of
// the printer, shared by its users. User store: the same path below the
// printer's per-user key, used only while that key exists. A short-time
// entry (named after the capability) counts for 10 seconds within one hour
// of the clock; a long-time entry ("<name>_LONGTIME") counts while its user
// copy carries the printer copy's "UpdateTime" and, for papers, while the
// spooler's forms have not changed.
//
// The stores can be written outside the driver. A stored answer is used
// only when it holds together: "Data" of exactly the count times the
// element size, time stamps of their exact sizes; anything else reads as no
// entry. A write of a count without data removes data of another length.
#include <string>
#include <vector>

#include "velwin/win_time.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CDevCapsCache {
 public:
  CDevCapsCache(HANDLE printer, bool stampPrinter);
  virtual ~CDevCapsCache() = default;
  CDevCapsCache(const CDevCapsCache&) = delete;
  CDevCapsCache& operator=(const CDevCapsCache&) = delete;

  // `size` is the data's length; without data, the length data of this
  // result would have (stored data of another length is removed).
  virtual bool WriteUserEntry(const std::u16string& name, const BYTE* data, DWORD size, DWORD result, bool stamp);
  // With an output: "Data" is copied only when it is exactly the result
  // times `elementSize` bytes (0: the answer has no data; nothing copied).
  virtual bool ReadUserEntry(const std::u16string& name, BYTE* output, DWORD elementSize, DWORD* result);
  virtual bool WritePrinterEntry(const std::u16string& name, const BYTE* data, DWORD size, DWORD result);
  virtual bool ReadPrinterEntry(const std::u16string& name, BYTE* output, DWORD elementSize, DWORD* result);
  virtual bool IsUserEntryFresh(const std::u16string& name);
  virtual bool IsUserLongEntryValid(const std::u16string& baseKey, const std::u16string& name, bool paper);
  virtual bool IsFormDbUnchanged();
  virtual void GetUserEntryPath(std::u16string* path, const std::u16string& baseKey, const std::u16string& name);
  virtual void GetPrinterEntryPath(std::u16string* path, const std::u16string& name);
  virtual bool StampPrinterEntry(const std::u16string& name);
  virtual void StampUserEntryFromPrinter(const std::u16string& name);
  virtual bool WritePrinterFormDbTime();
  virtual void WriteUserFormDbTime();
  virtual bool IsLocalPrinter();
  virtual bool IsFormTimeUnsettled() { return formTimeUnsettled_; }
  virtual bool GetUserBaseKey(std::u16string* path);
  virtual void StampUserEntryNow(const std::u16string& name);

  // The largest count a stored answer may claim.
  static constexpr DWORD kMaxEntries = 0x10000;

 private:
  bool ReadUserTime(const std::u16string& path, const std::u16string& value, FILETIME* out);
  bool ReadPrinterTime(const std::u16string& subkey, const std::u16string& value, FILETIME* out);
  bool ReadData(const std::vector<BYTE>& stored, DWORD result, DWORD elementSize, BYTE* output);

  HANDLE printer_;
  bool formTimeUnsettled_ = false;
  bool stampPrinter_;
  FILETIME printerStampSeen_{};
  FILETIME formTimeSeen_{};
  FILETIME created_{};
};

// The last-write time of the spooler's forms key; false when it cannot be
// opened or queried.
bool GetFormDbTime(FILETIME* out);

}  // namespace Qvpf
