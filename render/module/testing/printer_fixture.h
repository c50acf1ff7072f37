#pragma once
// A printer of the emulated machine whose driver's dependent files lie in
// C:\drv\ (the tests write them), for the module's spooler-facing tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"

class PrinterFixture : public velwin::testing::SysRootTest {
 protected:
  std::filesystem::path DriverFolder() const { return root() / "c" / "drv"; }

  void WriteDriverFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(DriverFolder());
    std::ofstream(DriverFolder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteDriverText(const std::string& name, const std::string& text) {
    WriteDriverFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // Installs the driver with these dependent files (names in C:\drv\; a
  // file not written yet is made empty) and opens printer "P".
  void AddPrinter(const std::vector<std::u16string>& dependentFiles) {
    WriteDriverText("unidrv.dll", "x");
    for (const std::u16string& file : dependentFiles) {
      const std::string name(file.begin(), file.end());
      if (!std::filesystem::exists(DriverFolder() / name)) WriteDriverText(name, "");
    }
    const std::u16string driverPath = u"C:\\drv\\unidrv.dll";
    std::u16string deps;
    for (const std::u16string& file : dependentFiles) deps += u"C:\\drv\\" + file + u'\0';
    deps += u'\0';
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPWSTR>(u"Driver");
    driver.pEnvironment = const_cast<LPWSTR>(u"Windows x64");
    driver.pDriverPath = driver.pDataFile = driver.pConfigFile = const_cast<LPWSTR>(driverPath.c_str());
    driver.pDependentFiles = deps.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) << GetLastError();
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(u"P");
    info.pDriverName = const_cast<LPWSTR>(u"Driver");
    info.pPortName = const_cast<LPWSTR>(u"FILE:");
    info.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
    info.pDatatype = const_cast<LPWSTR>(u"RAW");
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(added, nullptr) << GetLastError();
    ClosePrinter(added);
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &printer_, nullptr));
  }
  void TearDown() override {
    if (printer_ != nullptr) ClosePrinter(printer_);
  }

  HANDLE printer_ = nullptr;
};
