// The spool writer as its callers use it: loaded by name, bound by name,
// writing into a spooled job.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/test_printer.h"
#include "velwin/win_error.h"

namespace {

using WriteSpool = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD);

class SpoolWriter : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"velspool.dll");
    ASSERT_NE(module_, nullptr) << GetLastError();
    write_ = velwin::ProcAs<WriteSpool>(GetProcAddress(module_, "SO_WriteSpool"));
    ASSERT_NE(write_, nullptr);

    const auto driver_file = root() / "c" / "drv.so";
    std::filesystem::create_directories(driver_file.parent_path());
    std::ofstream(driver_file) << "x";
    const std::u16string file = velwin::WindowsPath(driver_file);
    HANDLE added = velwin::testing::AddTestPrinter(file);
    ASSERT_NE(added, nullptr) << GetLastError();
    ClosePrinter(added);
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &printer_, nullptr));
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    if (module_) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  WriteSpool write_ = nullptr;
  HANDLE printer_ = nullptr;
};

TEST_F(SpoolWriter, WritesThroughToTheJobIncludingEmptyWrites) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"doc"), nullptr, const_cast<LPWSTR>(u"RAW")};
  const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  char first[] = "@PJL JOB\r\n";
  char second[] = "page data";
  DWORD written = 99;
  EXPECT_TRUE(write_(printer_, first, sizeof first - 1, &written));
  EXPECT_EQ(written, sizeof first - 1);
  written = 99;
  EXPECT_TRUE(write_(printer_, second, 0, &written)) << "an empty write is passed on";
  EXPECT_EQ(written, 0u);
  EXPECT_TRUE(write_(printer_, second, sizeof second - 1, &written));
  ASSERT_TRUE(EndDocPrinter(printer_));

  const auto data = velwin::spooler::ReadJobData(u"P", job);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "@PJL JOB\r\npage data");
}

TEST_F(SpoolWriter, FailuresAreTheSpoolersOwn) {
  char bytes[] = "x";
  DWORD written = 0;
  SetLastError(0);
  EXPECT_FALSE(write_(reinterpret_cast<HANDLE>(0x4321), bytes, 1, &written));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(write_(printer_, bytes, 1, &written)) << "no document started";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
}

TEST(SpoolWriterExports, OnlyTheWriterAndTheEntryAreExported) {
  const auto library = velwin::testing::BinDir() / "libvelspool.so";
  const std::string command = "nm -D --defined-only '" + library.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 512> line{};
  std::vector<std::string> names;
  while (fgets(line.data(), line.size(), pipe)) {
    std::string s(line.data());
    const auto type_pos = s.find(' ');
    if (type_pos == std::string::npos || type_pos + 2 >= s.size()) continue;
    const char type = s[type_pos + 1];
    if (type != 'T' && type != 'D' && type != 'B' && type != 'W') continue;
    std::string name = s.substr(type_pos + 3);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    // Linker and sanitizer symbols are not part of the library's interface.
    if (name == "_init" || name == "_fini" || name == "_edata" || name == "_end" || name == "__bss_start" ||
        name.rfind("__asan", 0) == 0 || name.rfind("__odr_asan", 0) == 0 || name.rfind("__ubsan", 0) == 0)
      continue;
    names.push_back(name);
  }
  ASSERT_EQ(pclose(pipe), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DllMain", "SO_WriteSpool"}));
}

}  // namespace
