#pragma once
// A printer "Dmax" of a foreign driver that ships a DM-access module (our
// stand-in): the driver's files name its configuration module, resource
// module and module-name file, and the printer holds the blocks the
// driver's installation leaves: the printer-data block with the DEVMODE's
// stamp, "N_Dev", "TMBInfo" and the printer's id. Device contexts are made
// through the sample model's files, so CreateDC works as for any printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/ddm_printer.h"
#include "testing/dma/dma_standin.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace Qvps::ddm::testing {

inline constexpr BYTE kPrinterId[16] = {0x01, 0xAB, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
inline constexpr char kUserBase[] = "Software\\Vel Test\\Dma\\";
inline constexpr char kPrinterKey[] = "Software\\Vel Test\\Dma\\01AB02030405060708090A0B0C0D0E0F";
inline constexpr char kSenderKey[] = "Software\\Vel Test\\DmaFax\\Sendova\\SenderInfo";

class DmaPrinterTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    journal_ = (root() / "dma_journal.txt").string();
    setenv("VEL_DMA_JOURNAL", journal_.c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(Install(kernelMode_));
  }
  void TearDown() override { unsetenv("VEL_DMA_JOURNAL"); }

  static std::string Bin() { return velwin::testing::BinDir().string() + "/"; }
  std::string Machine() const { return "VEL_SYSROOT=" + velwin::testing::ShellQuoted(root()) + " "; }
  int Admin(const std::string& args) const {
    return std::system((Machine() + Bin() + "veladmin " + args + " >/dev/null 2>&1").c_str());
  }

  // The DMA_ calls made so far, one a line.
  std::string Journal() const {
    std::string text;
    if (FILE* f = std::fopen(journal_.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  }
  void ClearJournal() const { std::remove(journal_.c_str()); }

  HANDLE OpenAdmin() const {
    std::u16string name = u"Dmax";
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, &all));
    return printer;
  }
  // A printer-data value as it is stored.
  static std::vector<BYTE> PrinterValue(HANDLE printer, const std::u16string& name) {
    std::u16string n = name;
    DWORD type = 0, needed = 0;
    GetPrinterDataW(printer, n.data(), &type, nullptr, 0, &needed);
    std::vector<BYTE> data(needed);
    if (GetPrinterDataW(printer, n.data(), &type, data.data(), needed, &needed) != ERROR_SUCCESS) return {};
    return data;
  }
  // Block N as the driver's installation cuts it: the size, then chunks
  // of 768 bytes.
  static void PutBlock(HANDLE printer, const std::string& name, const std::vector<uint8_t>& data) {
    DWORD size = static_cast<DWORD>(data.size());
    std::u16string sizeName(name.begin(), name.end());
    sizeName += u"Size";
    ASSERT_EQ(SetPrinterDataW(printer, sizeName.data(), REG_DWORD, reinterpret_cast<BYTE*>(&size), 4), 0u);
    for (size_t at = 0, i = 1; at < data.size(); at += 768, ++i) {
      std::string chunk = name + std::to_string(i);
      std::u16string wide(chunk.begin(), chunk.end());
      ASSERT_EQ(SetPrinterDataW(printer, wide.data(), REG_BINARY, const_cast<BYTE*>(data.data() + at),
                                static_cast<DWORD>(std::min<size_t>(768, data.size() - at))),
                0u);
    }
  }
  // A value of a key under HKEY_CURRENT_USER; nothing when it is not there.
  static std::optional<std::vector<BYTE>> UserValue(const std::string& key, const std::string& value) {
    std::u16string k(key.begin(), key.end()), v(value.begin(), value.end());
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, k.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::vector<BYTE>> data;
    if (RegQueryValueExW(h, v.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      data.emplace(size);
      RegQueryValueExW(h, v.c_str(), nullptr, &type, data->data(), &size);
    }
    RegCloseKey(h);
    return data;
  }
  static void PutUserValue(const std::string& key, const std::string& value, const std::vector<BYTE>& data) {
    std::u16string k(key.begin(), key.end()), v(value.begin(), value.end());
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, k.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &h, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, v.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }
  static std::vector<BYTE> Named(const std::string& name, size_t size) {
    std::vector<BYTE> record(size, 0);
    std::memcpy(record.data(), name.data(), name.size());
    return record;
  }

  WORD stamp_ = 0;
  DWORD devmodeSize_ = 0;
  // Set by a fixture before SetUp: the driver is installed as a
  // kernel-mode driver of older systems, in its own folder.
  bool kernelMode_ = false;

 private:
  void Install(bool kernelMode) {
    namespace fs = std::filesystem;
    const fs::path stage = root() / "stage";
    std::string files = SampleDriverFiles(stage);
    // The foreign driver's own files beside them.
    fs::copy_file(Bin() + "libveldmares.so", stage / "veldma.xrs", fs::copy_options::overwrite_existing);
    const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
    files += " --file " + Bin() + "libveldma.so";
    files += " --file " + velwin::testing::ShellQuoted(stage / "veldma.xrs");
    files += " --file " + std::string(VEL_DMA_TESTDATA) + "/veldma.tbl";
    ASSERT_EQ(Admin("driver add 'VEL Dma Test' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libveldmacfg.so --data " + corvus + "corvus.dxd" + files + (kernelMode ? " --kernel-mode" : "")),
              0);
    ASSERT_EQ(Admin("printer add Dmax --driver 'VEL Dma Test' --port FILE:"), 0);

    // The printer's global DEVMODE is the driver's default; its private
    // part begins with the stamp the printer-data block repeats.
    HANDLE printer = OpenAdmin();
    ASSERT_NE(printer, nullptr);
    const LONG size = DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0);
    ASSERT_GT(size, 222);
    std::vector<BYTE> devmode(static_cast<size_t>(size));
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                                  DM_OUT_BUFFER),
              1);
    PRINTER_INFO_8W global{reinterpret_cast<DEVMODEW*>(devmode.data())};
    ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&global), 0));
    devmodeSize_ = static_cast<DWORD>(size);
    std::memcpy(&stamp_, devmode.data() + 220, sizeof stamp_);
    ASSERT_NO_FATAL_FAILURE(PutBlock(printer, "PrinterData", standin::InitialPrinterData(stamp_)));
    ASSERT_NO_FATAL_FAILURE(PutBlock(printer, "N_Dev", standin::InitialNDev()));
    std::vector<uint8_t> tmb(20, 0);
    const DWORD tmbLength = 4;
    std::memcpy(tmb.data() + 16, &tmbLength, 4);
    tmb.insert(tmb.end(), {'t', 'm', 'b', '!'});
    ASSERT_NO_FATAL_FAILURE(PutBlock(printer, "TMBInfo", tmb));
    std::u16string id = u"PRNID";
    ASSERT_EQ(SetPrinterDataW(printer, id.data(), REG_BINARY, const_cast<BYTE*>(kPrinterId), sizeof kPrinterId), 0u);
    ClosePrinter(printer);
  }

  std::string journal_;
};

}  // namespace Qvps::ddm::testing
