#pragma once
// What the library knows of its own installation comes from the spooler:
// the driver's information and file list, and from them the description
// files of a printer and the places of their compiled cache.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/spooler.h"
#include "velwin/win_types.h"

namespace Qvpf {

// One driver-information buffer of GetPrinterDriverW; null when the spooler
// gives none.
class CDriverInfo {
 public:
  CDriverInfo(HANDLE printer, DWORD level);
  CDriverInfo(const CDriverInfo&) = delete;
  CDriverInfo& operator=(const CDriverInfo&) = delete;
  virtual ~CDriverInfo();

 protected:
  const BYTE* Buffer() const { return buffer_.get(); }

 private:
  std::unique_ptr<BYTE[]> buffer_;
};

class CDriverInfo1 : public CDriverInfo {
 public:
  explicit CDriverInfo1(HANDLE printer) : CDriverInfo(printer, 1) {}
  virtual const DRIVER_INFO_1W* GetInfo() const { return reinterpret_cast<const DRIVER_INFO_1W*>(Buffer()); }
};

class CDriverInfo3 : public CDriverInfo {
 public:
  explicit CDriverInfo3(HANDLE printer) : CDriverInfo(printer, 3) {}
  virtual const DRIVER_INFO_3W* GetInfo() const { return reinterpret_cast<const DRIVER_INFO_3W*>(Buffer()); }
};

// The driver name of level 1; empty when the spooler gives none.
std::u16string GetDriverName(HANDLE printer);
// The first dependent file (full path) whose extension matches; empty when
// there is none.
std::u16string FindDependentFile(HANDLE printer, std::u16string_view extension);
// The text from the file name's last "." equals the extension, with only
// A-Z folded: ".dxd" matches "x.DXD" but neither "x.dxdb" nor "xdxd".
bool HasFileExtension(std::u16string_view fileName, std::u16string_view extension);

// The description files of a printer in the order they are merged: ".dxdb"
// and ".dxd" as listed, then ".dxdt", then ".dxds"; and the two places of
// their compiled cache.
class CDxdFileInfo {
 public:
  // Throws std::invalid_argument("CDxdFileInfo") in place of any failure.
  explicit CDxdFileInfo(HANDLE printer);
  CDxdFileInfo(const CDxdFileInfo&) = delete;
  CDxdFileInfo& operator=(const CDxdFileInfo&) = delete;
  virtual ~CDxdFileInfo();

  virtual unsigned GetFileCount() const;
  // Empty outside 0 .. count - 1.
  virtual std::u16string GetFile(int index) const;
  virtual unsigned GetCacheFileCount() const;
  // 0: beside the description files; 1: the temporary folder; any other
  // index "C:\temp\". Each ends in getCacheFileName().
  virtual std::u16string GetCacheFilePath(int index) const;

  // The name of the driver's ".dxdc" dependent file, else the driver name
  // with ".dxdc". Throws std::invalid_argument("getCacheFileName") in place
  // of any failure.
  std::u16string getCacheFileName() const;

  const std::u16string& GetFolder() const { return folder_; }

 private:
  std::vector<std::u16string> files_;
  std::u16string folder_;
  HANDLE printer_;
};

// The 32-bit hash of the compiled-cache key: h = h * 137 + byte, no final
// mixing. The user sets h (to 0) before use.
class CMyHash {
 public:
  virtual DWORD GetValue() const { return h; }
  virtual BYTE AddByte(BYTE b);
  virtual void AddWord(WORD w);
  virtual void AddDword(DWORD d);
  // Every UTF-16 unit up to the first NUL.
  virtual void AddWideString(std::u16string_view s);

  DWORD h;
};

}  // namespace Qvpf
