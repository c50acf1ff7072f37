#pragma once
// A printer of the emulated machine whose driver's dependent files lie in
// C:\drv\ (the tests write them), for the module's spooler-facing tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/test_printer.h"

class PrinterFixture : public velwin::testing::SysRootTest {
 protected:
  std::filesystem::path DriverFolder() const { return root() / "c" / "drv"; }

  void WriteDriverFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(DriverFolder());
    std::ofstream(DriverFolder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Copies files of `folder` (the samples) into the driver's folder.
  void CopyDriverFiles(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::ifstream in(folder / name, std::ios::binary);
      WriteDriverFile(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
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
    HANDLE added = velwin::testing::AddTestPrinter(driverPath, deps);
    ASSERT_NE(added, nullptr) << GetLastError();
    ClosePrinter(added);
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &printer_, nullptr));
  }
  void TearDown() override {
    if (printer_ != nullptr) ClosePrinter(printer_);
  }

  HANDLE printer_ = nullptr;
};
