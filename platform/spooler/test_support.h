#pragma once
// Helpers for the spooler's tests: a driver with real files and printers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::spooler::testing {

inline void WriteFile(std::u16string_view windows_path, std::string_view content) {
  const auto path = HostPath(windows_path);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Installs a driver whose files were staged in the driver directory, as an
// installer does before AddPrinterDriver.
inline void InstallDriver(std::u16string name = u"Vel Test Driver", DWORD version = 3) {
  const std::u16string staging = u"C:\\Windows\\System32\\spool\\drivers\\x64\\";
  for (auto file : {u"veldrv.dll", u"velmodel.dxd", u"velui.dll", u"velmodel.dxdc"})
    WriteFile(staging + file, "file");
  std::u16string deps(u"velmodel.dxdc\0velui.dll\0\0", 25);
  DRIVER_INFO_3W info{};
  info.cVersion = version;
  info.pName = name.data();
  info.pDriverPath = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDataFile = const_cast<LPWSTR>(u"velmodel.dxd");
  info.pConfigFile = const_cast<LPWSTR>(u"velui.dll");
  info.pDependentFiles = deps.data();
  ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES))
      << GetLastError();
}

// Adds a printer on the test driver (installed when missing); the handle is
// closed at once.
inline void AddPrinter(std::u16string name, std::u16string driver = u"Vel Test Driver") {
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = driver.data();
  info.pPortName = const_cast<LPWSTR>(u"USB001");
  info.pComment = const_cast<LPWSTR>(u"A comment");
  info.pLocation = const_cast<LPWSTR>(u"Hall");
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!h && GetLastError() == ERROR_UNKNOWN_PRINTER_DRIVER) {
    InstallDriver(driver);
    h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }
  ASSERT_NE(h, nullptr) << GetLastError();
  ClosePrinter(h);
}

// A printer handle closed at the end of the scope.
class Printer {
 public:
  explicit Printer(std::u16string_view name, ACCESS_MASK access = PRINTER_ALL_ACCESS) {
    std::u16string text(name);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    ok_ = OpenPrinterW(text.empty() ? nullptr : text.data(), &h_, &defaults);
    error_ = ok_ ? 0 : GetLastError();
  }
  ~Printer() {
    if (h_) ClosePrinter(h_);
  }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  HANDLE get() const { return h_; }
  operator HANDLE() const { return h_; }
  bool ok() const { return ok_; }
  DWORD error() const { return error_; }

 private:
  HANDLE h_ = nullptr;
  BOOL ok_ = FALSE;
  DWORD error_ = 0;
};

// Where Windows keeps the printers' data; system code reads it there.
inline const std::u16string kPrintersKey = u"System\\CurrentControlSet\\Control\\Print\\Printers\\";

// A registry key below HKEY_LOCAL_MACHINE, opened with RegOpenKeyExW as a
// reader of the registry does, closed at the end of the scope.
class MachineKey {
 public:
  explicit MachineKey(const std::u16string& path, REGSAM access = KEY_READ) {
    status_ = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key_);
  }
  ~MachineKey() {
    if (key_) RegCloseKey(key_);
  }
  MachineKey(const MachineKey&) = delete;
  MachineKey& operator=(const MachineKey&) = delete;
  operator HKEY() const { return key_; }
  LSTATUS status() const { return status_; }

  // The value's type and data, or the registry's error.
  LSTATUS Read(const WCHAR* name, DWORD* type, std::vector<BYTE>* data) const {
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key_, name, nullptr, type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    data->resize(size);
    return RegQueryValueExW(key_, name, nullptr, type, data->data(), &size);
  }

  uint64_t LastWriteTime() const {
    FILETIME written{};
    EXPECT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, &written),
              ERROR_SUCCESS);
    return (uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime;
  }

 private:
  HKEY key_ = nullptr;
  LSTATUS status_ = ERROR_SUCCESS;
};

// Runs the size query, then the call with a buffer of the reported size.
template <typename Call>
std::vector<BYTE> Query(Call&& call) {
  DWORD needed = 0;
  SetLastError(0);
  EXPECT_FALSE(call(nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buffer(needed);
  DWORD again = 0;
  EXPECT_TRUE(call(buffer.data(), needed, &again)) << GetLastError();
  EXPECT_EQ(again, needed);
  return buffer;
}

}  // namespace velwin::spooler::testing
