#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "spooler/test_support.h"
#include "store/store.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace velwin::spooler {
namespace {

using namespace velwin::spooler::testing;

class PrintersTest : public velwin::testing::SysRootTest {};

bool Inside(const std::vector<BYTE>& buffer, const void* p) {
  auto* b = static_cast<const BYTE*>(p);
  return b >= buffer.data() && b < buffer.data() + buffer.size();
}

std::vector<BYTE> GetInfo(HANDLE h, DWORD level) {
  return Query([&](LPBYTE buf, DWORD cb, LPDWORD needed) { return GetPrinterW(h, level, buf, cb, needed); });
}

std::vector<uint8_t> MakeDevmode(std::u16string_view device, WORD extra, short paper) {
  std::vector<uint8_t> bytes(sizeof(DEVMODEW) + extra);
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  std::memcpy(dm->dmDeviceName, device.data(), device.size() * 2);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = extra;
  dm->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  dm->dmPaperSize = paper;
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  for (WORD i = 0; i < extra; ++i) bytes[sizeof(DEVMODEW) + i] = static_cast<uint8_t>(i + 1);
  return bytes;
}

TEST_F(PrintersTest, AddedPrinterReadsBackAtEveryLevel) {
  AddPrinter(u"Office Printer");
  Printer p(u"office printer");  // names ignore case
  ASSERT_TRUE(p.ok()) << p.error();

  auto one = GetInfo(p, 1);
  auto* i1 = reinterpret_cast<PRINTER_INFO_1W*>(one.data());
  EXPECT_EQ(WideView(i1->pName), u"Office Printer");
  EXPECT_EQ(WideView(i1->pDescription), u"Office Printer,Vel Test Driver,Hall");
  EXPECT_EQ(WideView(i1->pComment), u"A comment");
  EXPECT_TRUE(Inside(one, i1->pName) && Inside(one, i1->pDescription));

  auto two = GetInfo(p, 2);
  auto* i2 = reinterpret_cast<PRINTER_INFO_2W*>(two.data());
  EXPECT_EQ(i2->pServerName, nullptr);
  EXPECT_EQ(WideView(i2->pPrinterName), u"Office Printer");
  EXPECT_EQ(WideView(i2->pDriverName), u"Vel Test Driver");
  EXPECT_EQ(WideView(i2->pPortName), u"USB001");
  EXPECT_EQ(WideView(i2->pLocation), u"Hall");
  EXPECT_EQ(WideView(i2->pPrintProcessor), u"winprint");
  EXPECT_EQ(WideView(i2->pDatatype), u"RAW");
  EXPECT_EQ(i2->pDevMode, nullptr);
  EXPECT_TRUE(i2->Attributes & PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(i2->cJobs, 0u);
  EXPECT_TRUE(Inside(two, i2->pPortName));

  auto four = GetInfo(p, 4);
  auto* i4 = reinterpret_cast<PRINTER_INFO_4W*>(four.data());
  EXPECT_EQ(WideView(i4->pPrinterName), u"Office Printer");
  EXPECT_EQ(i4->pServerName, nullptr);
  EXPECT_EQ(i4->Attributes & PRINTER_ATTRIBUTE_LOCAL, DWORD{PRINTER_ATTRIBUTE_LOCAL});

  auto five = GetInfo(p, 5);
  auto* i5 = reinterpret_cast<PRINTER_INFO_5W*>(five.data());
  EXPECT_EQ(WideView(i5->pPortName), u"USB001");
  EXPECT_FALSE(i5->Attributes & (PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK));
}

TEST_F(PrintersTest, GetPrinterSizeProtocolAndErrors) {
  AddPrinter(u"P");
  Printer p(u"P");
  DWORD needed = 0;
  ASSERT_FALSE(GetPrinterW(p, 2, nullptr, 0, &needed));
  ASSERT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  ASSERT_GT(needed, sizeof(PRINTER_INFO_2W));
  std::vector<BYTE> shorter(needed - 1);
  DWORD again = 0;
  EXPECT_FALSE(GetPrinterW(p, 2, shorter.data(), needed - 1, &again));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  EXPECT_EQ(again, needed);

  EXPECT_FALSE(GetPrinterW(p, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
  EXPECT_FALSE(GetPrinterW(reinterpret_cast<HANDLE>(0x1234), 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  Printer server(u"");
  ASSERT_TRUE(server.ok());
  EXPECT_FALSE(GetPrinterW(server, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(PrintersTest, AddPrinterRefusesBadRequests) {
  InstallDriver();
  struct Case {
    const char* what;
    std::u16string name, driver, port;
    DWORD level;
    DWORD error;
  } cases[] = {
      {"level", u"A", u"Vel Test Driver", u"LPT1:", 1, ERROR_INVALID_LEVEL},
      {"backslash", u"A\\B", u"Vel Test Driver", u"LPT1:", 2, ERROR_INVALID_PRINTER_NAME},
      {"comma", u"A,B", u"Vel Test Driver", u"LPT1:", 2, ERROR_INVALID_PRINTER_NAME},
      {"empty", u"", u"Vel Test Driver", u"LPT1:", 2, ERROR_INVALID_PRINTER_NAME},
      {"driver", u"A", u"No Such Driver", u"LPT1:", 2, ERROR_UNKNOWN_PRINTER_DRIVER},
      {"port", u"A", u"Vel Test Driver", u"", 2, ERROR_UNKNOWN_PORT},
      {"port without its colon", u"A", u"Vel Test Driver", u"LPT1", 2, ERROR_UNKNOWN_PORT},
      {"port not on the machine", u"A", u"Vel Test Driver", u"LPT9:", 2, ERROR_UNKNOWN_PORT},
      {"host path as port", u"A", u"Vel Test Driver", u"/dev/null", 2, ERROR_UNKNOWN_PORT},
      {"TCP/IP port without address", u"A", u"Vel Test Driver", u"IP_", 2, ERROR_UNKNOWN_PORT},
      {"TCP/IP port with a blank", u"A", u"Vel Test Driver", u"IP_10.0.0.1 x", 2, ERROR_UNKNOWN_PORT},
      {"exists", u"existing", u"Vel Test Driver", u"LPT1:", 2, ERROR_PRINTER_ALREADY_EXISTS},
  };
  AddPrinter(u"Existing");
  for (auto& c : cases) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = c.name.data();
    info.pDriverName = c.driver.data();
    info.pPortName = c.port.data();
    SetLastError(0);
    EXPECT_EQ(AddPrinterW(nullptr, c.level, reinterpret_cast<LPBYTE>(&info)), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(PrintersTest, PortsOfTheMachine) {
  InstallDriver();
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &count));
  std::vector<std::u16string> names;
  for (DWORD i = 0; i < count; ++i) names.emplace_back(WideView(reinterpret_cast<PORT_INFO_1W*>(buffer.data())[i].pName));
  for (const char16_t* port : {u"FILE:", u"LPT1:", u"COM1:", u"USB001", u"NUL:"})
    EXPECT_NE(std::find(names.begin(), names.end(), port), names.end());
  EXPECT_FALSE(EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});

  // Listed ports in any case, and TCP/IP ports made on demand, are accepted.
  for (const char16_t* port : {u"file:", u"IP_192.168.1.20", u"IP_printer-7.example.com", u"IP_fe80::1"}) {
    std::u16string name = u"On " + std::u16string(port).substr(0, 5);
    PRINTER_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pDriverName = const_cast<LPWSTR>(u"Vel Test Driver");
    info.pPortName = const_cast<LPWSTR>(port);
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(printer, nullptr) << velwin::ToUtf8(port);
    if (printer) {
      EXPECT_TRUE(DeletePrinter(printer));
      ClosePrinter(printer);
    }
  }
}

TEST_F(PrintersTest, OpenPrinterChecksNameAndAccess) {
  AddPrinter(u"P");
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Nobody"), &h, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PRINTER_NAME});
  EXPECT_EQ(h, nullptr);

  SetMachineSetting("user.admin", "0");
  for (ACCESS_MASK denied : {DWORD{PRINTER_ALL_ACCESS}, DWORD{PRINTER_ACCESS_ADMINISTER}, DWORD{GENERIC_ALL}}) {
    Printer p(u"P", denied);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.error(), DWORD{ERROR_ACCESS_DENIED});
  }
  Printer server_admin(u"", SERVER_ALL_ACCESS);
  EXPECT_EQ(server_admin.error(), DWORD{ERROR_ACCESS_DENIED});

  // A handle for use reads, but cannot change the printer.
  Printer use(u"P", PRINTER_ACCESS_USE);
  ASSERT_TRUE(use.ok());
  GetInfo(use, 4);
  auto two = GetInfo(use, 2);
  EXPECT_FALSE(SetPrinterW(use, 2, two.data(), 0));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  EXPECT_FALSE(DeletePrinter(use));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  DWORD value = 1;
  EXPECT_EQ(SetPrinterDataW(use, const_cast<LPWSTR>(u"V"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
            DWORD{ERROR_ACCESS_DENIED});
  PRINTER_INFO_2W info{};
  EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});

  // The same user as an administrator may.
  SetMachineSetting("user.admin", "1");
  Printer admin(u"P", PRINTER_ALL_ACCESS);
  EXPECT_TRUE(admin.ok());
}

TEST_F(PrintersTest, ClosedHandleIsInvalid) {
  AddPrinter(u"P");
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &h, nullptr));
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_FALSE(ClosePrinter(h));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(h, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"P"), nullptr, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(PrintersTest, HandleDoesNotCrossToAnotherRoot) {
  AddPrinter(u"P");
  Printer p(u"P");
  velwin::testing::TempRoot other;
  AddPrinter(u"P");  // same name, another machine
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(p, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(GetPrinterDataW(p, const_cast<LPWSTR>(u"X"), nullptr, nullptr, 0, &needed), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(PrintersTest, DevmodesGlobalAndPerUser) {
  AddPrinter(u"P");
  Printer p(u"P");
  auto global = MakeDevmode(u"P", 16, DMPAPER_A4);
  PRINTER_INFO_8W eight{reinterpret_cast<DEVMODEW*>(global.data())};
  ASSERT_TRUE(SetPrinterW(p, 8, reinterpret_cast<LPBYTE>(&eight), 0)) << GetLastError();

  // No per-user default yet: level 9 reports none.
  auto nine = GetInfo(p, 9);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_9W*>(nine.data())->pDevMode, nullptr);

  auto two = GetInfo(p, 2);
  auto* dm = reinterpret_cast<PRINTER_INFO_2W*>(two.data())->pDevMode;
  ASSERT_NE(dm, nullptr);
  EXPECT_TRUE(Inside(two, dm));
  EXPECT_EQ(std::memcmp(dm, global.data(), global.size()), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(dm) % 8, reinterpret_cast<uintptr_t>(two.data()) % 8);

  // A user without administer rights keeps a default of their own.
  SetMachineSetting("user.admin", "0");
  Printer use(u"P", PRINTER_ACCESS_USE);
  auto mine = MakeDevmode(u"P", 0, DMPAPER_LETTER);
  PRINTER_INFO_9W user{reinterpret_cast<DEVMODEW*>(mine.data())};
  ASSERT_TRUE(SetPrinterW(use, 9, reinterpret_cast<LPBYTE>(&user), 0)) << GetLastError();
  EXPECT_FALSE(SetPrinterW(use, 8, reinterpret_cast<LPBYTE>(&user), 0));
  nine = GetInfo(use, 9);
  auto* got = reinterpret_cast<PRINTER_INFO_9W*>(nine.data())->pDevMode;
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->dmPaperSize, DMPAPER_LETTER);
  auto eight_back = GetInfo(use, 8);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(eight_back.data())->pDevMode->dmPaperSize, DMPAPER_A4);

  // A DEVMODE whose header is implausible is refused.
  DEVMODEW bad{};
  bad.dmSize = 10;
  PRINTER_INFO_9W bad_info{&bad};
  EXPECT_FALSE(SetPrinterW(use, 9, reinterpret_cast<LPBYTE>(&bad_info), 0));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(PrintersTest, SetPrinterLevel2ChangesFields) {
  AddPrinter(u"P");
  Printer p(u"P");
  auto two = GetInfo(p, 2);
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(two.data());
  info->pComment = const_cast<LPWSTR>(u"Second floor");
  info->Attributes |= PRINTER_ATTRIBUTE_SHARED;
  ASSERT_TRUE(SetPrinterW(p, 2, two.data(), 0)) << GetLastError();
  auto back = GetInfo(p, 5);
  EXPECT_TRUE(reinterpret_cast<PRINTER_INFO_5W*>(back.data())->Attributes & PRINTER_ATTRIBUTE_SHARED);
  auto one = GetInfo(p, 1);
  EXPECT_EQ(WideView(reinterpret_cast<PRINTER_INFO_1W*>(one.data())->pComment), u"Second floor");
  EXPECT_FALSE(SetPrinterW(p, 4, two.data(), 0));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
}

TEST_F(PrintersTest, EnumPrintersTwoPass) {
  DWORD needed = 1, returned = 1;
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);

  AddPrinter(u"Beta");
  AddPrinter(u"alpha");
  for (DWORD level : {1u, 2u, 4u, 5u}) {
    ASSERT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &returned));
    ASSERT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(returned, 0u);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, level, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 2u);
    if (level == 4) {
      auto* infos = reinterpret_cast<PRINTER_INFO_4W*>(buffer.data());
      EXPECT_EQ(WideView(infos[0].pPrinterName), u"alpha");
      EXPECT_EQ(WideView(infos[1].pPrinterName), u"Beta");
      EXPECT_TRUE(Inside(buffer, infos[1].pPrinterName));
    }
  }
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
}

TEST_F(PrintersTest, DeletedPrinterIsGone) {
  AddPrinter(u"P");
  Printer p(u"P");
  Printer other(u"P", PRINTER_ACCESS_USE);
  DWORD value = 7;
  ASSERT_EQ(SetPrinterDataW(p, const_cast<LPWSTR>(u"V"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4), 0u);
  MachineKey data(kPrintersKey + u"P\\PrinterDriverData");
  ASSERT_EQ(data.status(), ERROR_SUCCESS);
  ASSERT_TRUE(DeletePrinter(p)) << GetLastError();
  // Its whole registry tree goes with it; the printers' key stays.
  EXPECT_EQ(MachineKey(kPrintersKey + u"P").status(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(MachineKey(kPrintersKey).status(), ERROR_SUCCESS);
  DWORD needed = 0;
  EXPECT_EQ(RegQueryValueExW(data, u"V", nullptr, nullptr, nullptr, &needed), ERROR_KEY_DELETED);
  EXPECT_FALSE(GetPrinterW(other, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PRINTER_DELETED});
  Printer again(u"P");
  EXPECT_EQ(again.error(), DWORD{ERROR_INVALID_PRINTER_NAME});
  // A new printer of that name starts without the old one's data.
  AddPrinter(u"P");
  Printer fresh(u"P");
  DWORD type = 0;
  EXPECT_EQ(GetPrinterDataW(fresh, const_cast<LPWSTR>(u"V"), &type, nullptr, 0, &needed), DWORD{ERROR_FILE_NOT_FOUND});
}

// A failure inside DeletePrinter, here at the printer's row, which goes
// last, leaves the printer whole: row, registry tree and forms.
TEST_F(PrintersTest, DeletePrinterFailingMidwayKeepsThePrinter) {
  AddPrinter(u"P");
  Printer p(u"P");
  DWORD value = 7;
  ASSERT_EQ(SetPrinterDataExW(p, u"PrinterDriverData\\Sub", u"V", REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
            0u);
  FORM_INFO_1W form{FORM_PRINTER, const_cast<LPWSTR>(u"Own Form"), {1000, 2000}, {0, 0, 1000, 2000}};
  ASSERT_TRUE(AddFormW(p, 1, reinterpret_cast<LPBYTE>(&form))) << GetLastError();
  store::Db::ForThread().Exec(
      "CREATE TEMP TRIGGER refuse BEFORE DELETE ON spl_printers BEGIN SELECT RAISE(ABORT, 'refused'); END");

  EXPECT_FALSE(DeletePrinter(p));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CAN_NOT_COMPLETE});
  EXPECT_TRUE(Printer(u"P").ok());
  MachineKey sub(kPrintersKey + u"P\\PrinterDriverData\\Sub");
  DWORD type = 0;
  std::vector<BYTE> bytes;
  EXPECT_EQ(sub.Read(u"V", &type, &bytes), ERROR_SUCCESS);
  MachineKey forms(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms");
  EXPECT_EQ(forms.Read(u"Own Form", &type, &bytes), ERROR_SUCCESS);

  store::Db::ForThread().Exec("DROP TRIGGER refuse");
  EXPECT_TRUE(DeletePrinter(p)) << GetLastError();
  EXPECT_EQ(forms.Read(u"Own Form", &type, &bytes), ERROR_FILE_NOT_FOUND);
}

// The printer's key carries the printer's name: a rename moves it, and a
// key that a new printer's name finds without a printer is a leftover.
TEST_F(PrintersTest, PrinterKeyFollowsTheName) {
  HKEY leftover = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kPrintersKey + u"Renamed\\PrinterDriverData").c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &leftover, nullptr),
            ERROR_SUCCESS);
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(leftover, u"Old", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  RegCloseKey(leftover);
  AddPrinter(u"P");
  Printer p(u"P");
  DWORD value = 7;
  ASSERT_EQ(SetPrinterDataW(p, const_cast<LPWSTR>(u"Mine"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4), 0u);

  auto two = GetInfo(p, 2);
  reinterpret_cast<PRINTER_INFO_2W*>(two.data())->pPrinterName = const_cast<LPWSTR>(u"Renamed");
  ASSERT_TRUE(SetPrinterW(p, 2, two.data(), 0)) << GetLastError();
  EXPECT_EQ(MachineKey(kPrintersKey + u"P").status(), ERROR_FILE_NOT_FOUND);
  MachineKey renamed(kPrintersKey + u"Renamed\\PrinterDriverData");
  DWORD type = 0;
  std::vector<BYTE> bytes;
  EXPECT_EQ(renamed.Read(u"Mine", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(renamed.Read(u"Old", &type, &bytes), ERROR_FILE_NOT_FOUND);
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(p, const_cast<LPWSTR>(u"Mine"), &type, nullptr, 0, &needed), DWORD{ERROR_MORE_DATA});

  // A new printer of a leftover key's name starts with an empty key.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kPrintersKey + u"P\\PrinterDriverData").c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &leftover, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(leftover, u"Old", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  RegCloseKey(leftover);
  AddPrinter(u"p");
  Printer again(u"P");
  EXPECT_EQ(GetPrinterDataW(again, const_cast<LPWSTR>(u"Old"), &type, nullptr, 0, &needed),
            DWORD{ERROR_FILE_NOT_FOUND});
}

TEST_F(PrintersTest, AnotherProcessSeesPrintersDataAndForms) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child writes through its own connection to the same root.
    AddPrinter(u"From Child");
    Printer p(u"From Child");
    DWORD value = 0x1234;
    bool ok = SetPrinterDataExW(p, u"PrinterDriverData\\Sub", u"Value", REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                                4) == ERROR_SUCCESS;
    FORM_INFO_1W form{FORM_USER, const_cast<LPWSTR>(u"Child Form"), {100000, 200000}, {0, 0, 100000, 200000}};
    ok = ok && AddFormW(p, 1, reinterpret_cast<LPBYTE>(&form));
    _exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Printer p(u"from child");
  ASSERT_TRUE(p.ok()) << p.error();
  DWORD type = 0, value = 0, needed = 0;
  EXPECT_EQ(GetPrinterDataExW(p, u"PrinterDriverData\\SUB", u"value", &type, reinterpret_cast<LPBYTE>(&value), 4,
                              &needed),
            DWORD{ERROR_SUCCESS});
  EXPECT_EQ(value, 0x1234u);
  FORM_INFO_1W* form = nullptr;
  auto buffer = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetFormW(p, u"Child Form", 1, b, cb, n); });
  form = reinterpret_cast<FORM_INFO_1W*>(buffer.data());
  EXPECT_EQ(form->Size.cy, 200000);
}

}  // namespace
}  // namespace velwin::spooler
