/*
 * Runs the public printer driver calls inside a test root and checks what they return as well as
 * which files land in the driver folder. Query lends each lambda a buffer, its size and the needed
 * count, and the filled bytes are then read as the structure of the level asked for. MultiString
 * and ReadHost turn lists and files into values that can be compared. Failures are checked through
 * GetLastError straight after the call, before another call can change it.
 */
#include <fstream>

#include "spooler/test_support.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace velwin::spooler {
namespace {

using namespace velwin::spooler::testing;

class DriversTest : public velwin::testing::SysRootTest {};

// Folder of user-mode drivers. It ends in a separator so that a test can append a bare file name.
const std::u16string kFolder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";

// Steps over each name and its zero until an empty name: "a\0b\0\0" gives "a" and "b". A null list
// gives no items.
std::vector<std::u16string> MultiString(const WCHAR* p) {
  std::vector<std::u16string> items;
  for (; p && *p; p += WideLength(p) + 1) items.emplace_back(p);
  return items;
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// comparison.
std::string ReadHost(std::u16string_view windows_path) {
  std::ifstream in(HostPath(windows_path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DriversTest, DriverInformationNamesInstalledFiles) {
  AddPrinter(u"P");
  Printer p(u"P", PRINTER_ACCESS_USE);
  auto one = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverW(p, nullptr, 1, b, cb, n); });
  EXPECT_EQ(WideView(reinterpret_cast<DRIVER_INFO_1W*>(one.data())->pName), u"Vel Test Driver");

  auto two = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverW(p, nullptr, 2, b, cb, n); });
  auto* i2 = reinterpret_cast<DRIVER_INFO_2W*>(two.data());
  EXPECT_EQ(i2->cVersion, 3u);
  EXPECT_EQ(WideView(i2->pEnvironment), u"Windows x64");
  EXPECT_EQ(WideView(i2->pConfigFile), kFolder + u"velui.dll");

  auto three = Query([&](LPBYTE b, DWORD cb, LPDWORD n) {
    // Naming the environment must work like the null passed in the queries above.
    return GetPrinterDriverW(p, const_cast<LPWSTR>(u"Windows x64"), 3, b, cb, n);
  });
  auto* i3 = reinterpret_cast<DRIVER_INFO_3W*>(three.data());
  EXPECT_EQ(WideView(i3->pDriverPath), kFolder + u"veldrv.dll");
  EXPECT_EQ(WideView(i3->pDataFile), kFolder + u"velmodel.dxd");
  // A file that was not given is a null pointer, neither an empty string nor the bare folder path.
  EXPECT_EQ(i3->pHelpFile, nullptr);
  EXPECT_EQ(MultiString(i3->pDependentFiles),
            (std::vector<std::u16string>{kFolder + u"velmodel.dxdc", kFolder + u"velui.dll"}));
  // The list ends with two zero units, inside the buffer.
  const WCHAR* end = i3->pDependentFiles;
  while (*end) end += WideLength(end) + 1;
  // After the loop the pointer stands on the closing zero, which itself must lie before the end of
  // the buffer.
  EXPECT_LT(reinterpret_cast<const BYTE*>(end), three.data() + three.size());
  // The files were brought from the staging folder into the driver folder.
  EXPECT_EQ(ReadHost(kFolder + u"velmodel.dxd"), "file");

  // No buffer is needed for these calls, since level, environment and kind of handle are refused
  // before anything is packed.
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(p, nullptr, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
  EXPECT_FALSE(GetPrinterDriverW(p, const_cast<LPWSTR>(u"Windows NT x86"), 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_ENVIRONMENT});
  // The empty name opens the server itself, which has no driver.
  Printer server(u"");
  EXPECT_FALSE(GetPrinterDriverW(server, nullptr, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(DriversTest, FullPathsAreCopiedAndBadPathsRefused) {
  WriteFile(u"C:\\Install\\drv.dll", "driver v1");
  WriteFile(u"C:\\Install\\data.dxd", "data");
  WriteFile(u"C:\\Install\\ui.dll", "ui");
  WriteFile(u"C:\\Install\\help.chm", "help");
  // The dependent lists contain zeros, so their lengths are spelled out, or the string would end
  // at the first zero: "data.dxd" is 8 units plus 2 zeros, 10 in all, and "..\secret" is 9 plus 2,
  // so 11.
  struct Case {
    const char* what;
    std::u16string driver, help, deps;
    DWORD error;
  } cases[] = {
      {"full paths", u"C:\\Install\\drv.dll", u"C:\\Install\\help.chm", std::u16string(u"data.dxd\0\0", 10), 0},
      {"missing", u"C:\\Install\\none.dll", u"", u"", ERROR_FILE_NOT_FOUND},
      {"bare missing", u"none.dll", u"", u"", ERROR_FILE_NOT_FOUND},
      {"climbing", u"..\\..\\x64\\3\\drv.dll", u"", u"", ERROR_INVALID_PARAMETER},
      {"climbing dependent", u"drv.dll", u"", std::u16string(u"..\\secret\0\0", 11), ERROR_INVALID_PARAMETER},
  };
  // The order of the cases matters. The first installs drv.dll, which the last then names without
  // a path, so that its dependent file is what gets refused. The dependent "data.dxd" of the first
  // case is found because the same call has already installed it as the data file.
  for (auto& c : cases) {
    DRIVER_INFO_3W info{};
    info.pName = const_cast<LPWSTR>(u"Copied");
    info.pDriverPath = c.driver.data();
    info.pDataFile = const_cast<LPWSTR>(u"C:\\Install\\data.dxd");
    info.pConfigFile = const_cast<LPWSTR>(u"C:\\Install\\ui.dll");
    info.pHelpFile = c.help.empty() ? nullptr : c.help.data();
    info.pDependentFiles = c.deps.empty() ? nullptr : c.deps.data();
    // Clears what an earlier case left, so that the code checked below comes from this call.
    SetLastError(0);
    EXPECT_EQ(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)), c.error == 0) << c.what;
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
  // The refused cases after the first must not have changed what it installed.
  EXPECT_EQ(ReadHost(kFolder + u"drv.dll"), "driver v1");
  EXPECT_EQ(ReadHost(kFolder + u"help.chm"), "help");

  // Installing again replaces the files and the record.
  WriteFile(u"C:\\Install\\drv.dll", "driver v2");
  // The name differs in letter case alone, and the data and config files are given by bare name,
  // as they are in the driver folder by now.
  DRIVER_INFO_2W again{3, const_cast<LPWSTR>(u"COPIED"), nullptr, const_cast<LPWSTR>(u"C:\\Install\\drv.dll"),
                       const_cast<LPWSTR>(u"data.dxd"), const_cast<LPWSTR>(u"ui.dll")};
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&again))) << GetLastError();
  EXPECT_EQ(ReadHost(kFolder + u"drv.dll"), "driver v2");
  DWORD needed = 0, returned = 0;
  // The call without a buffer fails but tells the size, which the second call then uses.
  ASSERT_FALSE(EnumPrinterDriversW(nullptr, nullptr, 3, nullptr, 0, &needed, &returned));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrinterDriversW(nullptr, nullptr, 3, buffer.data(), needed, &needed, &returned));
  // One record, not two: "Copied" and "COPIED" fold to the same key.
  ASSERT_EQ(returned, 1u);
  auto* info = reinterpret_cast<DRIVER_INFO_3W*>(buffer.data());
  EXPECT_EQ(WideView(info->pName), u"COPIED");
  // The second install was at level 2, which carries no dependent files, so those of the first are
  // gone.
  EXPECT_EQ(info->pDependentFiles, nullptr);
}

// Each step gets past the check that stopped the one before. The last repeats the same request
// without administrator rights and gets a different error, which shows that rights are checked
// before files.
TEST_F(DriversTest, AddDriverChecksRequest) {
  DRIVER_INFO_3W info{};
  info.pName = const_cast<LPWSTR>(u"D");
  EXPECT_FALSE(AddPrinterDriverW(nullptr, 1, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
  info.pEnvironment = const_cast<LPWSTR>(u"Windows 4.0");
  EXPECT_FALSE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_ENVIRONMENT});
  info.pEnvironment = nullptr;
  EXPECT_FALSE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});  // no driver file named
  SetMachineSetting("user.admin", "0");
  EXPECT_FALSE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
}

// A kernel-mode driver of older systems lives in its own version folder
// and says its version; a new install of one name replaces the other.
TEST_F(DriversTest, KernelModeDriversHaveTheirOwnFolder) {
  InstallDriver(u"Old Driver", 2);
  const std::u16string old = u"C:\\Windows\\System32\\spool\\drivers\\x64\\2\\";
  AddPrinter(u"P", u"Old Driver");
  // The handle stays open while the driver is replaced below, so each query must look up the
  // current record.
  Printer p(u"P", PRINTER_ACCESS_USE);
  auto info = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverW(p, nullptr, 3, b, cb, n); });
  auto* i3 = reinterpret_cast<DRIVER_INFO_3W*>(info.data());
  EXPECT_EQ(i3->cVersion, 2u);
  EXPECT_EQ(WideView(i3->pDriverPath), old + u"veldrv.dll");
  EXPECT_EQ(MultiString(i3->pDependentFiles), (std::vector<std::u16string>{old + u"velmodel.dxdc", old + u"velui.dll"}));
  EXPECT_EQ(ReadHost(old + u"velmodel.dxd"), "file");
  // Any other version asked for installs a user-mode driver.
  for (DWORD version : {0u, 3u, 4u}) {
    InstallDriver(u"Old Driver", version);
    info = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverW(p, nullptr, 3, b, cb, n); });
    i3 = reinterpret_cast<DRIVER_INFO_3W*>(info.data());
    EXPECT_EQ(i3->cVersion, 3u) << version;
    EXPECT_EQ(WideView(i3->pDriverPath), kFolder + u"veldrv.dll") << version;
  }
}

// The size is exact: the path has 37 units, so with its closing zero the buffer takes 38 * 2 = 76
// bytes.
TEST_F(DriversTest, DriverDirectorySizeProtocol) {
  auto buffer = Query([](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, b, cb, n); });
  const auto text = WideView(reinterpret_cast<const WCHAR*>(buffer.data()));
  EXPECT_EQ(text, u"C:\\Windows\\System32\\spool\\drivers\\x64");
  EXPECT_EQ(buffer.size(), (text.size() + 1) * 2);
  // The call creates the folder as well as naming it.
  EXPECT_TRUE(std::filesystem::is_directory(HostPath(text)));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
}

TEST_F(DriversTest, DeleteDriverOnlyWhenUnused) {
  AddPrinter(u"P");
  // The lower-case name must find both the driver and the printer that uses it.
  EXPECT_FALSE(DeletePrinterDriverW(nullptr, nullptr, const_cast<LPWSTR>(u"vel test driver")));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PRINTER_DRIVER_IN_USE});
  {
    Printer p(u"P");
    // With its last printer gone, the driver may be deleted.
    ASSERT_TRUE(DeletePrinter(p));
  }
  EXPECT_TRUE(DeletePrinterDriverW(nullptr, nullptr, const_cast<LPWSTR>(u"vel test driver"))) << GetLastError();
  // The record is gone by now, so a second deletion reports an unknown driver.
  EXPECT_FALSE(DeletePrinterDriverW(nullptr, nullptr, const_cast<LPWSTR>(u"Vel Test Driver")));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_UNKNOWN_PRINTER_DRIVER});
}

}  // namespace
}  // namespace velwin::spooler
