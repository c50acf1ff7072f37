// Printer device contexts against the recording rendering plug-in: which
// calls reach the plug-in, with what, in which order, and what lands in the
// spooler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/recording_printer.h"
#include "velwin/testing/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary root with one installed printer, "Rec", and a recording that
// the plug-in's calls are compared with line by line. Both live in the fixture, so nothing carries
// over between tests except the process environment.
class PrinterDc : public ::testing::Test {
 protected:
  void SetUp() override {
    velwin::testing::InstallRecordingPrinter(u"Rec", u"Rec Driver", u"rec.ini",
                                             "# the rendering plug-in\n[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  }

  // The lines recorded since the last call.
  std::vector<std::string> Recorded() { return recording_.Take(); }

  // Everything spooled for a job as one string, or "<no job>" when the spooler has no data under
  // that id, so a removed job and an empty one compare differently.
  static std::string Job(DWORD id) {
    auto data = velwin::spooler::ReadJobData(u"Rec", id);
    return data ? std::string(data->begin(), data->end()) : std::string("<no job>");
  }

  // Passing no DEVMODE leaves scale, copies and orientation at the values listed in kDefaultPdev.
  static HDC Create(const DEVMODEW* dm = nullptr) { return CreateDCW(nullptr, u"Rec", nullptr, dm); }

  // Declared before recording_, which builds its file path from root_ and so needs it constructed
  // first and destroyed last.
  velwin::testing::TempRoot root_;
  velwin::testing::PlugInRecording recording_{root_.path() / "recording.txt"};
};

// What creating a context records before any device exists. The order is part of the check: the
// plug-in's interfaces are published before EnableDriver.
const std::vector<std::string> kBringUp = {
    "CreateInstance", "GetInfo 1", "GetInfo 3", "GetInfo 5", "PublishDriverInterface IPrintOemDriverUni",
    "PublishDriverInterface helper", "EnableDriver version=65536 size=16",
};

// The lines of one device enabled without a DEVMODE, following kBringUp. 4960x7015 is A4 in dots
// at 600 dpi: 210 mm / 25.4 * 600 is about 4960, and 297 mm gives about 7015.
const std::vector<std::string> kDefaultPdev = {
    "DevMode 1 devobj",
    "DevMode 2 devobj",
    "DevMode 4 devobj",
    "GetPDEVAdjustment 8 origin=0,0 area=4960x7015 printer",
    "GetPDEVAdjustment 16 paper=4960x7015 printer",
    "EnablePDEV name=Rec patterns=6 gdi=320 devinfo=312 hooks=18 res=4960x7015 dpi=600 scale=100 copies=1 "
    "orientation=1 engine=set printer=set part=ours",
    "DriverDMS enabled",
};

// Joins recorded groups in the order given, so that one expectation can span several stages.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(PrinterDc, RunsTheCoreSequenceAndADocumentIntoASpooledJob) {
  HDC dc = Create();
  ASSERT_NE(dc, nullptr) << GetLastError();
  // Taking the lines here also empties the recording, so the comparison at the end of the test
  // starts with DrvStartDoc.
  EXPECT_EQ(Recorded(), Concat({kBringUp, kDefaultPdev}));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4960);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 7015);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4960);

  DOCINFOW doc{sizeof(DOCINFOW), u"Letter to Ann", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &doc);
  ASSERT_GT(job, 0) << GetLastError();
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(StartPage(dc), 1);
    EXPECT_EQ(EndPage(dc), 1);
  }
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_TRUE(DeleteDC(dc));
  const std::string j = std::to_string(job);
  // Teardown runs inside out: the device, then the driver, then the plug-in object. Flags are 0
  // because the document ended normally; an aborted one is recorded with flags=1.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            "DrvStartDoc device doc=Letter to Ann job=" + j,
                            "DrvStartPage device",
                            "DrvSendPage device",
                            "DrvStartPage device",
                            "DrvSendPage device",
                            "DrvEndDoc device flags=0",
                            "DisablePDEV",
                            "DisableDriver",
                            "Release",
                        }));
  // The plug-in's output reaches the spooler in call order: one START with the id that StartDocW
  // returned, one PAGE for each of the two pages, then END.
  EXPECT_EQ(Job(static_cast<DWORD>(job)), "START " + j + "\nPAGE\nPAGE\nEND\n");
}

// A document that does not end well leaves no job behind.
TEST_F(PrinterDc, RemovesTheJobOfADocumentThatFails) {
  struct Case {
    const char* what;
    const char* plugin;
    bool abort;  // AbortDoc instead of EndDoc
    int endResult;
    std::vector<std::string> tail;
  };
  // An abort is a success for the caller (1) while a failed end is SP_ERROR, yet both must remove
  // the job. The tail is the one call the plug-in sees, told apart by its flags.
  const Case cases[] = {
      {"the application aborts", "", true, 1, {"DrvEndDoc device flags=1"}},
      {"the plug-in fails the end", "fail=DrvEndDoc", false, SP_ERROR, {"DrvEndDoc device flags=0"}},
  };
  for (const Case& c : cases) {
    setenv("VEL_TEST_PLUGIN", c.plugin, 1);
    HDC dc = Create();
    ASSERT_NE(dc, nullptr) << c.what;
    DOCINFOW doc{sizeof(DOCINFOW), u"Doc", nullptr, nullptr, 0};
    const int job = StartDocW(dc, &doc);
    ASSERT_GT(job, 0) << c.what;
    // Drops the bring-up and DrvStartDoc lines so that only the ending call is compared with the
    // tail.
    Recorded();
    EXPECT_EQ(c.abort ? AbortDoc(dc) : EndDoc(dc), c.endResult) << c.what;
    EXPECT_EQ(Recorded(), c.tail) << c.what;
    EXPECT_EQ(Job(static_cast<DWORD>(job)), "<no job>") << c.what;
    EXPECT_TRUE(DeleteDC(dc));
    Recorded();
  }
  // A refused start removes the job at once.
  setenv("VEL_TEST_PLUGIN", "fail=DrvStartDoc", 1);
  HDC dc = Create();
  ASSERT_NE(dc, nullptr);
  DOCINFOW doc{sizeof(DOCINFOW), u"Doc", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocW(dc, &doc), SP_ERROR);
  DWORD needed = 0, count = 0;
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Rec"), &printer, nullptr));
  // With no buffer, EnumJobsW reports in needed the bytes that the queued jobs would take. Zero
  // therefore means an empty queue, which also covers the jobs of the cases above.
  EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
  EXPECT_EQ(needed, 0u) << "no job stays";
  ClosePrinter(printer);
  // Deleting a context in the middle of a document aborts it.
  unsetenv("VEL_TEST_PLUGIN");
  HDC open = Create();
  const int job = StartDocW(open, &doc);
  ASSERT_GT(job, 0);
  Recorded();
  EXPECT_TRUE(DeleteDC(open));
  // The abort has to come first, while the device is still enabled; the teardown lines follow it.
  EXPECT_EQ(Recorded()[0], "DrvEndDoc device flags=1");
  EXPECT_EQ(Job(static_cast<DWORD>(job)), "<no job>");
  DeleteDC(dc);
}

TEST_F(PrinterDc, PassesEscapesToThePlugIn) {
  HDC dc = Create();
  ASSERT_NE(dc, nullptr);
  DOCINFOW doc{sizeof(DOCINFOW), u"Doc", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &doc);
  Recorded();
  struct Case {
    int escape;
    std::string in;
    int outSize;
    int result;
  };
  const DWORD copies = 3, query = PASSTHROUGH, unknown = 4242;
  // PASSTHROUGH data starts with a 16-bit little-endian byte count, here 5, followed by the bytes.
  // The explicit length of 2 keeps the zero byte, which a plain C string would end at. The input
  // is 7 bytes in all.
  const std::string passthrough = std::string("\x05\x00", 2) + "hello";
  // The unknown escape answers 0 both when queried and when called. PASSTHROUGH answers with the 5
  // bytes it wrote, not the 7 it was given.
  const Case cases[] = {
      {QUERYESCSUPPORT, std::string(reinterpret_cast<const char*>(&query), 4), 0, 1},
      {QUERYESCSUPPORT, std::string(reinterpret_cast<const char*>(&unknown), 4), 0, 0},
      {SETCOPYCOUNT, std::string(reinterpret_cast<const char*>(&copies), 4), 4, 1},
      {PASSTHROUGH, passthrough, 0, 5},
      {4242, "", 0, 0},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    char out[4] = {};
    EXPECT_EQ(ExtEscape(dc, c.escape, static_cast<int>(c.in.size()), c.in.data(), c.outSize, out), c.result)
        << c.escape;
    // Even an escape that the plug-in does not support is expected here, because the driver is
    // asked about each one.
    expected.push_back("DrvEscape device escape=" + std::to_string(c.escape) + " in=" + std::to_string(c.in.size()) +
                       " out=" + std::to_string(c.outSize));
  }
  EXPECT_EQ(Recorded(), expected);
  // Sizes that cannot be right never reach the driver.
  EXPECT_EQ(ExtEscape(dc, PASSTHROUGH, -1, "x", 0, nullptr), -1);
  // A null buffer with a length of 4 is refused just like the negative length above.
  EXPECT_EQ(ExtEscape(dc, PASSTHROUGH, 4, nullptr, 0, nullptr), -1);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(EndDoc(dc), 1);
  // The passed-through bytes land in the job unchanged, with no line break added, so END follows
  // "hello" directly.
  EXPECT_EQ(Job(static_cast<DWORD>(job)), "START " + std::to_string(job) + "\nhelloEND\n");
  DeleteDC(dc);
}

// The application's DEVMODE is outside input: what is out of range never
// reaches the plug-in, a DEVMODE that lies about its size is refused.
TEST_F(PrinterDc, ChecksTheApplicationsDevmode) {
  struct Case {
    const char* what;
    short scale, copies, orientation;
    DWORD fields;
    const char* seen;  // the plug-in's view: scale, copies, orientation
  };
  // Each field falls back on its own: a scale of 0 becomes 100 while the copies beside it stay 2.
  // A value whose DM_ bit is missing from dmFields is ignored even when it is in range.
  const Case cases[] = {
      {"in range", 50, 3, DMORIENT_LANDSCAPE, DM_SCALE | DM_COPIES | DM_ORIENTATION,
       "scale=50 copies=3 orientation=2"},
      {"zero scale", 0, 2, 1, DM_SCALE | DM_COPIES, "scale=100 copies=2 orientation=1"},
      {"out of range", 5000, -4, 7, DM_SCALE | DM_COPIES | DM_ORIENTATION, "scale=100 copies=1 orientation=1"},
      {"not marked", 50, 3, 2, 0, "scale=100 copies=1 orientation=1"},
  };
  for (const Case& c : cases) {
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmScale = c.scale;
    dm.dmCopies = c.copies;
    dm.dmOrientation = c.orientation;
    dm.dmFields = c.fields;
    HDC dc = Create(&dm);
    ASSERT_NE(dc, nullptr) << c.what << " " << GetLastError();
    bool found = false;
    // Only the EnablePDEV line shows the settings the device was really enabled with. The found
    // flag keeps a case from passing when no such line was recorded.
    for (const std::string& line : Recorded())
      if (line.rfind("EnablePDEV ", 0) == 0) {
        found = true;
        EXPECT_NE(line.find(c.seen), std::string::npos) << c.what << ": " << line;
      }
    EXPECT_TRUE(found) << c.what;
    DeleteDC(dc);
    Recorded();
  }
  // dmSize smaller than the fields it must hold.
  DEVMODEW tiny{};
  // 40 bytes end inside the 64-byte device name, before dmSize itself, so no setting could be read
  // from such a structure.
  tiny.dmSize = 40;
  SetLastError(0);
  EXPECT_EQ(Create(&tiny), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PrinterDc, ResetCarriesTheDocumentToTheNewDevice) {
  HDC dc = Create();
  ASSERT_NE(dc, nullptr);
  DOCINFOW doc{sizeof(DOCINFOW), u"Doc", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &doc);
  ASSERT_EQ(StartPage(dc), 1);
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmScale = 80;
  dm.dmFields = DM_SCALE;
  // The same DEVMODE is accepted once EndPage has run, so the refusal comes from the open page and
  // not from the settings.
  EXPECT_EQ(ResetDCW(dc, &dm), nullptr) << "not inside a page";
  ASSERT_EQ(EndPage(dc), 1);
  Recorded();
  EXPECT_EQ(ResetDCW(dc, &dm), dc);
  const std::vector<std::string> lines = Recorded();
  ASSERT_GE(lines.size(), 3u);
  // The new device is fully enabled before ResetPDEV hands over from the old one, and the old one
  // is disabled last. Only the tail is compared, since the lines before it belong to the ordinary
  // enabling.
  EXPECT_EQ(lines[lines.size() - 3], "DriverDMS enabled");
  EXPECT_EQ(lines[lines.size() - 2], "ResetPDEV old-and-new scale=80");
  EXPECT_EQ(lines.back(), "DisablePDEV");
  ASSERT_EQ(StartPage(dc), 1);
  ASSERT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  // A single START shows that the job survived the reset: the page before it and the page after it
  // are in the same document.
  EXPECT_EQ(Job(static_cast<DWORD>(job)), "START " + std::to_string(job) + "\nPAGE\nPAGE\nEND\n");

  // A refused reset keeps the old device.
  setenv("VEL_TEST_PLUGIN", "fail=ResetPDEV", 1);
  Recorded();
  EXPECT_EQ(ResetDCW(dc, &dm), nullptr);
  // The sequence ends with DisablePDEV here too, but the context still answers with its 4960 dots,
  // so the device it had is still in place.
  EXPECT_EQ(Recorded().back(), "DisablePDEV");
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4960);
  DeleteDC(dc);
}

TEST_F(PrinterDc, RefusesWhatTheCoreCannotRun) {
  struct Case {
    const char* what;
    const char* plugin;
    const char* ini;
    DWORD error;
  };
  // The order matters: the first three cases use the rec.ini written by SetUp, and the last two
  // overwrite it. Each kind of refusal has its own error code.
  const Case cases[] = {
      {"a plug-in that hooks nothing", "nodms", nullptr, ERROR_NOT_SUPPORTED},
      {"a plug-in's surface of no width", "badres", nullptr, ERROR_INVALID_DATA},
      {"a plug-in that refuses the device", "fail=EnablePDEV", nullptr, ERROR_INVALID_FUNCTION},
      {"no rendering plug-in named", "", "[OEMFiles]\nOEMConfigFile1=velui.dll\n", ERROR_NOT_SUPPORTED},
      {"a plug-in named with a path", "", "[OEMFiles]\nOEMDriverFile1=..\\velrecplug.dll\n",
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    setenv("VEL_TEST_PLUGIN", c.plugin, 1);
    if (c.ini) {
      std::ofstream(velwin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\rec.ini"), std::ios::binary)
          << c.ini;
    }
    // Clears the code left by the previous case, so that a stale error cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(Create(), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    Recorded();
  }
  // An adjusted page is the device's page.
  std::ofstream(velwin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\rec.ini"), std::ios::binary)
      << "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n";
  setenv("VEL_TEST_PLUGIN", "adjust", 1);
  HDC dc = Create();
  ASSERT_NE(dc, nullptr) << GetLastError();
  // The printable width is 200 dots less than the paper, 4960 - 200 = 4760, and starts 100 dots
  // in. The physical width stays that of the whole sheet.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4760);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 100);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4960);
  DeleteDC(dc);
}

}  // namespace
