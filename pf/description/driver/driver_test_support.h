#pragma once
// Tests: a printer driver with real files on the emulated machine, installed
// as an installer does it (files staged in the driver directory, then
// AddPrinterDriverExW and AddPrinterW), and a printer handle for the scope.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"

namespace Qvpf::testing {

// Where the spooler puts the files of an installed x64 driver.
inline const std::u16string kDriverFolder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
inline const std::u16string kStagingFolder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\";

inline void StageFile(const std::u16string& name, std::string_view content) {
  const auto path = velwin::HostPath(kStagingFolder + name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline void StageHostFile(const std::u16string& name, const std::filesystem::path& from) {
  const auto path = velwin::HostPath(kStagingFolder + name);
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
}

// Installs the driver with the dependent files given (staged with a short
// content unless staged before) and adds a printer on it.
inline void InstallPrinter(const std::u16string& printer, const std::u16string& driver,
                           const std::vector<std::u16string>& dependent) {
  for (const auto& name : std::vector<std::u16string>{u"veldrv.dll", u"velui.dll"}) StageFile(name, "module");
  std::u16string deps;
  for (const auto& name : dependent) {
    if (!std::filesystem::exists(velwin::HostPath(kStagingFolder + name))) StageFile(name, "data");
    deps += name;
    deps.push_back(u'\0');
  }
  deps.push_back(u'\0');
  std::u16string name = driver;
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pDriverPath = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDataFile = const_cast<LPWSTR>(u"veldrv.dll");
  info.pConfigFile = const_cast<LPWSTR>(u"velui.dll");
  info.pDependentFiles = deps.data();
  ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES))
      << GetLastError();
  std::u16string printer_name = printer;
  PRINTER_INFO_2W p{};
  p.pPrinterName = printer_name.data();
  p.pDriverName = name.data();
  p.pPortName = const_cast<LPWSTR>(u"FILE:");
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  ASSERT_NE(h, nullptr) << GetLastError();
  ClosePrinter(h);
}

class PrinterHandle {
 public:
  explicit PrinterHandle(const std::u16string& name) {
    std::u16string text = name;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    OpenPrinterW(text.data(), &h_, &defaults);
  }
  ~PrinterHandle() {
    if (h_) ClosePrinter(h_);
  }
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;
  operator HANDLE() const { return h_; }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace Qvpf::testing
