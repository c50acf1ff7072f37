/*
 * Checks the ANSI printer and driver queries against a temporary system root, with the code page
 * chosen by a machine setting. Answers are fetched through QueryA, which tries the size protocol
 * on the way, and are then compared field by field with what was stored through the wide calls.
 * One test covers lossy and double-byte text and a DEVMODE with private bytes, one the driver
 * record with its list of files, and one the errors. The code page has to be set before the query,
 * since the conversion happens inside it.
 */
#include <cstring>
#include <functional>
#include <string>

#include "spooler/test_support.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace velwin::spooler {
namespace {

using namespace velwin::spooler::testing;

class AnsiInfoTest : public velwin::testing::SysRootTest {};

std::string Narrow(const char* text) { return text ? std::string(text) : std::string("(null)"); }

// The A call's answer through its size protocol: the size asked for, one
// byte short of it refused, then filled.
template <typename Call>
std::vector<BYTE> QueryA(Call&& call) {
  DWORD needed = 0;
  SetLastError(0);
  // A null buffer must fail and still report the size, which the next steps rely on.
  EXPECT_FALSE(call(nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  std::vector<BYTE> buffer(needed);
  DWORD again = 0;
  // One byte less than needed has to be refused and report the same size again, which shows that
  // the reported size is not larger than what the call insists on.
  EXPECT_FALSE(call(buffer.data(), needed - 1, &again));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  EXPECT_EQ(again, needed);
  EXPECT_TRUE(call(buffer.data(), needed, &again)) << GetLastError();
  return buffer;
}

TEST_F(AnsiInfoTest, PrinterLevelTwoInTheAnsiCodePage) {
  // In 1252 each character is one byte and the omega, which it lacks, turns into a question mark.
  // In 932 the two-character name takes four bytes, and the accented letters are the ones lost.
  const struct {
    const char* acp;
    std::u16string printer;
    std::string printer_bytes;
    std::u16string comment;
    std::string comment_bytes;
  } cases[] = {
      {"1252", u"Salle \u00E9", "Salle \xE9", u"\u03A9 and \u00FC", "? and \xFC"},
      {"932", u"\u65E5\u672C", "\x93\xFA\x96\x7B", u"\u00E9t\u00E9", "?t?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acp);
    ASSERT_TRUE(velwin::SetMachineSetting("text.acp", c.acp));
    AddPrinter(c.printer);
    Printer p(c.printer);
    ASSERT_TRUE(p.ok()) << p.error();

    // A DEVMODE with private bytes, as the driver stores it.
    std::vector<uint8_t> dm_bytes(sizeof(DEVMODEW) + 6);
    auto* dm = reinterpret_cast<DEVMODEW*>(dm_bytes.data());
    std::memcpy(dm->dmDeviceName, c.printer.data(), c.printer.size() * 2);
    // Six bytes are the two characters and their terminator.
    std::memcpy(dm->dmFormName, u"A4", 6);
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = 6;
    dm->dmFields = DM_PAPERSIZE | DM_FORMNAME;
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmLogPixels = 600;
    // The last public field, so it shows that the block after the form name was carried over to
    // its end.
    dm->dmPanningHeight = 0x12345678;
    for (int i = 0; i < 6; ++i) dm_bytes[sizeof(DEVMODEW) + i] = uint8_t(0xA0 + i);
    auto wide = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterW(p, 2, b, cb, n); });
    auto* w = reinterpret_cast<PRINTER_INFO_2W*>(wide.data());
    // The record borrows the case's text and dm_bytes, so both must outlive the SetPrinterW call
    // below.
    w->pComment = const_cast<LPWSTR>(c.comment.c_str());
    w->pDevMode = dm;
    ASSERT_TRUE(SetPrinterW(p, 2, wide.data(), 0)) << GetLastError();

    auto narrow = QueryA([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterA(p, 2, b, cb, n); });
    const auto* a = reinterpret_cast<const PRINTER_INFO_2A*>(narrow.data());
    EXPECT_EQ(Narrow(a->pPrinterName), c.printer_bytes);
    EXPECT_EQ(Narrow(a->pComment), c.comment_bytes);
    EXPECT_EQ(Narrow(a->pDriverName), "Vel Test Driver");
    EXPECT_EQ(Narrow(a->pPortName), "USB001");
    EXPECT_EQ(Narrow(a->pLocation), "Hall");
    EXPECT_EQ(a->pShareName == nullptr, w->pShareName == nullptr) << "absent strings stay absent";
    EXPECT_EQ(a->pSecurityDescriptor, nullptr);
    EXPECT_EQ(a->Attributes, w->Attributes);
    EXPECT_EQ(a->Status, w->Status);

    const DEVMODEA* dma = a->pDevMode;
    ASSERT_NE(dma, nullptr);
    // The DEVMODE follows strings of arbitrary length, so its offset in the buffer must have been
    // rounded to a multiple of 8.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(dma) % 8, reinterpret_cast<uintptr_t>(narrow.data()) % 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dma->dmDeviceName)), c.printer_bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dma->dmFormName)), "A4");
    // The size must be that of the ANSI structure, not the one stored in the wide record.
    EXPECT_EQ(dma->dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(dma->dmDriverExtra, 6);
    EXPECT_EQ(dma->dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(dma->dmFields, DWORD{DM_PAPERSIZE | DM_FORMNAME});
    EXPECT_EQ(dma->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dma->dmLogPixels, 600);
    EXPECT_EQ(dma->dmPanningHeight, 0x12345678u);
    // Private bytes are looked for right behind the shorter public part, where a driver would find
    // them through dmSize.
    const auto* extra = reinterpret_cast<const BYTE*>(dma) + sizeof(DEVMODEA);
    EXPECT_EQ(std::vector<BYTE>(extra, extra + 6), (std::vector<BYTE>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
    EXPECT_LE(extra + 6, narrow.data() + narrow.size());
  }
}

TEST_F(AnsiInfoTest, DriverLevelThree) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "1252"));
  AddPrinter(u"P");
  Printer p(u"P", PRINTER_ACCESS_USE);
  // Naming no environment and naming "Windows x64" must give the same record.
  for (LPSTR environment : {static_cast<LPSTR>(nullptr), const_cast<LPSTR>("Windows x64")}) {
    auto narrow = QueryA([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverA(p, environment, 3, b, cb, n); });
    const auto* a = reinterpret_cast<const DRIVER_INFO_3A*>(narrow.data());
    const std::string folder = "C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
    EXPECT_EQ(a->cVersion, 3u);
    EXPECT_EQ(Narrow(a->pName), "Vel Test Driver");
    EXPECT_EQ(Narrow(a->pEnvironment), "Windows x64");
    EXPECT_EQ(Narrow(a->pDriverPath), folder + "veldrv.dll");
    EXPECT_EQ(Narrow(a->pDataFile), folder + "velmodel.dxd");
    EXPECT_EQ(Narrow(a->pConfigFile), folder + "velui.dll");
    EXPECT_EQ(a->pHelpFile, nullptr);
    // The dependent files: each with its zero, closed by an empty one.
    const std::string list = folder + "velmodel.dxdc" + '\0' + folder + "velui.dll" + '\0' + '\0';
    ASSERT_NE(a->pDependentFiles, nullptr);
    // Built with an explicit length so that the inner zeros are compared too; without it the
    // string would end at the first file.
    EXPECT_EQ(std::string(a->pDependentFiles, list.size()), list);
    EXPECT_LE(reinterpret_cast<const BYTE*>(a->pDependentFiles) + list.size(), narrow.data() + narrow.size());
  }
}

TEST_F(AnsiInfoTest, Refusals) {
  AddPrinter(u"P");
  Printer p(u"P", PRINTER_ACCESS_USE);
  Printer server(u"");
  DWORD needed = 0;
  // Levels are tested before pointers in the code, so the row without a size pointer uses the
  // supported level 3. The handle and environment errors come from the wide calls and must pass
  // through unchanged.
  const struct {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
  } cases[] = {
      {"printer level 1", [&] { return GetPrinterA(p, 1, nullptr, 0, &needed); }, ERROR_INVALID_LEVEL},
      {"printer of the server handle", [&] { return GetPrinterA(server, 2, nullptr, 0, &needed); },
       ERROR_INVALID_HANDLE},
      {"driver level 2", [&] { return GetPrinterDriverA(p, nullptr, 2, nullptr, 0, &needed); }, ERROR_INVALID_LEVEL},
      {"driver of another environment",
       [&] { return GetPrinterDriverA(p, const_cast<LPSTR>("Windows NT x86"), 3, nullptr, 0, &needed); },
       ERROR_INVALID_ENVIRONMENT},
      {"no needed size", [&] { return GetPrinterDriverA(p, nullptr, 3, nullptr, 0, nullptr); },
       ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Cleared so that an error left by the row before cannot satisfy this one.
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

}  // namespace
}  // namespace velwin::spooler
