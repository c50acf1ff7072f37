// The trace log switched by the driver's ".cfg" file: call lines, the
// extra IDs, the settings dump and where the lines go.
#include "module/trace/trace_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "module/settings/setting_access.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "velwin/debug.h"

namespace {

class TraceLog : public PrinterFixture {
 protected:
  void SetUp() override { ResetTraceStateForTesting(); }
  void TearDown() override {
    ResetTraceStateForTesting();
    PrinterFixture::TearDown();
  }
  void Configure(const std::string& section) {
    WriteDriverText("model.cfg", "[LOG]\n" + section);
    AddPrinter({u"model.dxd", u"model.cfg"});
    ASSERT_EQ(FindLogConfigFile(printer_), 1);
  }
  // The driver's installed copy of the ".cfg" file, rewritten.
  void Reconfigure(const std::string& section) {
    std::ofstream(velwin::HostPath(GetLogConfigPath())) << "[LOG]\n" << section;
    ASSERT_EQ(FindLogConfigFile(printer_), 1);
  }
  std::filesystem::path LogFile() const { return root() / "c" / "DEBUG_LOG" / "WIN2000" / "DDI_UM_TRACE_LOG.txt"; }
  std::string Log() const {
    std::ifstream in(LogFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(TraceLog, CallLines) {
  Configure("Log=0x3\n");
  EXPECT_EQ(GetLogFlags(), 3u);
  EXPECT_EQ(TraceEnter("DrvBitBlt"), 1);
  EXPECT_EQ(TraceLeave("DrvBitBlt RetValue = %d", 1), 1);
  EXPECT_EQ(TraceCallTime("DrvBitBlt"), 1);
  const std::string log = Log();
  EXPECT_EQ(log.rfind("IN <<DrvBitBlt\nOUT>>DrvBitBlt RetValue = 1\nOUT>>DrvBitBlt -> Calling Time is ", 0), 0u) << log;
  EXPECT_NE(log.find(" nanosecond"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 3), ".\n\n");  // the call-time line and an empty line
  // A text of 514 characters or more is dropped.
  EXPECT_EQ(TraceWrite("%s", std::string(514, 'x').c_str()), 0);
  EXPECT_EQ(TraceWrite("%s", std::string(513, 'x').c_str()), 1);
}

TEST_F(TraceLog, ExtraIdsAndSwitches) {
  Configure("Log=0x5\nLOGOUT.DDMID=0x0101\nlogout.ddmid=257\nLOGOUT.DDMID=0x7201\nLOGOUT.DDMID=zz\nLOGOUT.DDMID=\n");
  EXPECT_EQ(GetLogFlags(), 5u);
  EXPECT_EQ(GetExtraLogIds(), (std::vector<uint16_t>{257, 0x7201}));
  Reconfigure("Log=0x123456789\n");  // eleven characters
  EXPECT_EQ(GetLogFlags(), 0u);
  EXPECT_FALSE(IsLogEnabled());
}

TEST_F(TraceLog, TheFirstCallDecidesTheCallTrace) {
  Configure("Log=0x2\n");
  EXPECT_EQ(TraceEnter("DrvStartDoc"), 1);
  Reconfigure("Log=0x3\n");
  EXPECT_EQ(GetLogFlags(), 3u);
  EXPECT_EQ(TraceEnter("DrvStartDoc"), 1);
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

// The core asks for the surface size before any device context has looked
// for the configuration: that call decides nothing, the first one after the
// lookup does.
TEST_F(TraceLog, CallsBeforeTheConfigurationIsKnownDecideNothing) {
  EXPECT_EQ(TraceEnter("GetSurfaceSize"), 1);
  EXPECT_EQ(TraceLeave("GetSurfaceSize RetValue = %d", 1), 1);
  EXPECT_EQ(TraceCallTime("GetSurfaceSize"), 1);
  Configure("Log=0x3\n");
  EXPECT_EQ(TraceEnter("DrvEnablePDEV"), 1);
  EXPECT_EQ(Log(), "IN <<DrvEnablePDEV\n");
}

TEST_F(TraceLog, DebuggerOutputWritesNoFile) {
  Configure("Log=0x80000003\n");
  velwin::debug::ClearOutput();
  EXPECT_EQ(TraceEnter("DrvEndDoc"), 1);
  EXPECT_EQ(TraceLeave("DrvEndDoc RetValue = %d", 1), 1);
  EXPECT_EQ(velwin::debug::Output(),
            (std::vector<std::u16string>{u"IN <<DrvEndDoc\n", u"OUT>>DrvEndDoc RetValue = 1\n"}));
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(TraceLog, SettingsDumpWithholdsSecrets) {
  FakeVelrender plugin;
  ASSERT_TRUE(plugin.Bind());
  plugin.SetString(5121, u"ACCOUNT-42");
  plugin.SetValue(0x7201, 1234);
  plugin.SetValue(257, 0x2A);
  Configure("Log=0x10011\nLOGOUT.DDMID=5121\nLOGOUT.DDMID=0x7201\nLOGOUT.DDMID=257\n");
  DEVDATA devdata;
  EXPECT_EQ(TraceSettingValues(kDumpAtStartDoc, "<INPUT  DEVMODE>", &devdata), 1);  // not its category
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  EXPECT_EQ(TraceSettingValues(kDumpAfterEnable, "<OUTPUT DEVMODE>", &devdata), 1);
  const std::string log = Log();
  const std::string hyphens(69, '-');
  EXPECT_EQ(log.rfind("<OUTPUT DEVMODE>\n" + hyphens + "\n[0x0001] = [", 0), 0u) << log;
  EXPECT_NE(log.find("[0x0014] = [300]\n"), std::string::npos);  // ID 20 from the table
  EXPECT_EQ(log.find("[0x0101]", log.find("[0x0019]")), log.rfind("[0x0101] = [0x2a]"));
  EXPECT_NE(log.find("[0x1401] = [(withheld)]\n"), std::string::npos);
  EXPECT_NE(log.find("[0x7201] = [(withheld)]\n"), std::string::npos);
  EXPECT_EQ(log.find("ACCOUNT-42"), std::string::npos);
  EXPECT_EQ(log.find("1234"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - hyphens.size() - 1), hyphens + "\n");
}

// Bits 0, 3 and 16: only the dump after the device context is made, with
// the DEVMODE's field lines; a context made with no DEVMODE fields shows
// every one off.
TEST_F(TraceLog, FieldMaskDumpAfterEnable) {
  FakeVelrender plugin;
  ASSERT_TRUE(plugin.Bind());
  Configure("Log=0x10009\n");
  DEVDATA devdata;
  EXPECT_EQ(TraceSettingValues(kDumpAtStartPage, "<INPUT  DEVMODE>", &devdata), 1);
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  EXPECT_EQ(TraceSettingValues(kDumpAfterEnable, "<OUTPUT DEVMODE>", &devdata), 1);
  const std::string hyphens(69, '-');
  std::string expected = "<OUTPUT DEVMODE>\n" + hyphens + "\n\nDEVMODE(dmFields)\n";
  for (const char* name : {"dmOrientation", "dmPaperSize", "dmPaperLength", "dmPaperWidth", "dmScale", "dmPosition",
                           "dmNup", "dmDisplayOrientation", "dmCopies", "dmDefaultSource", "dmPrintQuality", "dmColor",
                           "dmDuplex", "dmYResolution", "dmTTOption", "dmCollate", "dmFormName", "dmLogPixels",
                           "dmBitsPerPel", "dmPelsWidth", "dmPelsheight", "dmDisplayFlags", "dmDisplayFrequen",
                           "dmICMMetHod", "dmICMintent", "dmMediaType", "dmDitherType", "dmPanningHeight",
                           "dmDisplayFixedOutPut"})
    expected += std::string(name) + " = OFF\n";
  EXPECT_EQ(Log(), expected + hyphens + "\n");
}

TEST_F(TraceLog, DoesNotWriteThroughALink) {
  Configure("Log=0x3\n");
  std::filesystem::create_directories(LogFile().parent_path());
  const auto target = root() / "elsewhere.txt";
  std::ofstream(target) << "keep\n";
  std::filesystem::create_symlink(target, LogFile());
  TraceEnter("DrvBitBlt");
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep\n");
}

}  // namespace
