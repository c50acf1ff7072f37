#include "description/log/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <fstream>
#include <map>
#include <sstream>

#include "description/globals/module_globals.h"
#include "model/testing/table_model_mgr.h"
#include "model/devicemodel/device_model.h"
#include "model/manager/device_model_mgr.h"
#include "model/manager/private_devmode_log.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

class LogTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { log_testing::ResetProcessState(); }
  void TearDown() override {
    log_testing::ResetProcessState();
    g_ConfigFilePath.clear();
  }

  void WriteConfig(const std::string& value) {
    const auto path = velwin::HostPath(u"C:\\drv\\model.cfg");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "[Log]\r\nLog=" << value << "\r\n";
    g_ConfigFilePath = u"C:\\drv\\model.cfg";
  }

  static std::string ReadFile(const std::u16string& windowsPath) {
    std::ifstream in(velwin::HostPath(windowsPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(LogTest, LevelIsReadOnceFromTheConfigFile) {
  const struct {
    const char* text;
    DWORD level;
  } cases[] = {{"0x10000000", 0x10000000}, {"16", 16}, {"abc", 0}, {"0X7", 7}, {"", 0}};
  for (const auto& c : cases) {
    log_testing::ResetProcessState();
    WriteConfig(c.text);
    { CLog log; }
    EXPECT_EQ(CLog::Level(), c.level) << c.text;
  }
  // Read at most once: a changed file is not seen again.
  WriteConfig("5");
  { CLog log; }
  EXPECT_EQ(CLog::Level(), 0u);
}

TEST_F(LogTest, ReadBeforeTheConfigPathIsKnownStaysOff) {
  { CLog log; }
  WriteConfig("1");
  { CLog log; log << "x"; }
  EXPECT_EQ(CLog::Level(), 0u);
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(u"C:\\DEBUG_LOG")));
}

TEST_F(LogTest, LevelZeroCreatesNothing) {
  WriteConfig("0");
  {
    CLog log;
    log << "discarded" << std::endl;
    CLog trace(kTraceLogName, false);
    trace << "discarded";
  }
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(u"C:\\DEBUG_LOG")));
}

TEST_F(LogTest, FilesLandInPrivateFoldersAtTheDriveRootWithCrLf) {
  WriteConfig("0x10000001");
  {
    CLog log;
    log << std::setw(6) << "ab" << "|" << std::endl;
  }
  { CLog log; log << "second\n"; }
  {
    CLog trace(kTraceLogName, false);
    trace << " DrvDocumentPropertySheets\n";
  }
  EXPECT_EQ(GetSystemDriveRoot(), u"C:\\");
  EXPECT_EQ(ReadFile(u"C:\\DEBUG_LOG\\DEBUG_LOG.txt"), "ab    |\r\nsecond\r\n");
  EXPECT_EQ(ReadFile(u"C:\\DEBUG_LOG\\WIN2000\\DDI_UM_TRACE_LOG.txt"), "IN << DrvDocumentPropertySheets\r\n");
  for (const char16_t* folder : {u"C:\\DEBUG_LOG", u"C:\\DEBUG_LOG\\WIN2000"}) {
    struct stat st {};
    ASSERT_EQ(stat(velwin::HostPath(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

TEST_F(LogTest, FolderOthersCanWriteIsNotLoggedInto) {
  WriteConfig("1");
  const auto folder = velwin::HostPath(u"C:\\DEBUG_LOG");
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  { CLog log; log << "secret path"; }
  EXPECT_FALSE(std::filesystem::exists(folder / "DEBUG_LOG.txt"));
}

TEST_F(LogTest, NestedTracesAreTimedFromTheOutermostEntry) {
  WriteConfig("0x10000000");
  { CLog in(kTraceLogName, false); }
  timespec pause{0, 20'000'000};
  nanosleep(&pause, nullptr);
  { CLog in(kTraceLogName, false); }
  { CLog out(kTraceLogName, true); }
  const float seconds = CLog::GetElapsedSeconds();
  EXPECT_GE(seconds, 0.015f);
  EXPECT_LT(seconds, 5.0f);
  EXPECT_EQ(CLog::GetElapsedSeconds(), 0.0f);  // both counts consumed
}

TEST(LogDumpTest, DmFieldsRowsFollowTheBits) {
  DEVMODEW dm{};
  dm.dmFields = DM_PAPERSIZE | 0x08000000;  // the second bit has no row
  std::ostringstream out;
  CLog::DumpDmFields(out, dm);
  std::istringstream lines(out.str());
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "<dmFields>");
  int on = 0, off = 0;
  while (std::getline(lines, line)) {
    ASSERT_EQ(line.find("=  "), 25u) << line;
    if (line.ends_with("ON")) {
      ++on;
      EXPECT_EQ(line.substr(0, 11), "dmPaperSize");
    } else {
      ++off;
    }
  }
  EXPECT_EQ(on, 1);
  EXPECT_EQ(off, 28);
}

TEST(LogDumpTest, PublicDevmodeSignsAndNames) {
  DEVMODEW dm{};
  std::memcpy(dm.dmDeviceName, u"Corvus", sizeof(u"Corvus"));
  std::memcpy(dm.dmFormName, u"A4", sizeof(u"A4"));
  dm.dmSize = 0xFFFF;
  dm.dmOrientation = -1;
  dm.dmPanningHeight = 0xFFFFFFFF;
  std::ostringstream out;
  CLog::DumpPublicDevmode(out, dm);
  const std::string text = out.str();
  EXPECT_TRUE(text.starts_with("<PublicDevmode>\n"));
  EXPECT_NE(text.find("dmDeviceName             =  Corvus\n"), std::string::npos);
  EXPECT_NE(text.find("dmSize                   =  65535\n"), std::string::npos);
  EXPECT_NE(text.find("dmOrientation            =  -1\n"), std::string::npos);
  EXPECT_NE(text.find("dmFormName               =  A4\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("dmPanningHeight          =  4294967295\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 35);
}

TEST(LogDumpTest, SecretSettingsAreMasked) {
  const struct {
    const char* name;
    bool secret;
  } cases[] = {{"UserPassword", true}, {"BoxPasscode", true}, {"SecurePIN", true}, {"PINCode", true},
               {"pin_number", true},   {"OutputBin", false},  {"Spinner", false},  {"Mapping", false},
               {"PinPrint", true},     {"StaplePosition", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsSecretSettingName(c.name), c.secret) << c.name;
    std::ostringstream out;
    CLog::WriteSetting(out, c.name, "1234");
    EXPECT_EQ(out.str().find("1234") == std::string::npos, c.secret) << c.name;
  }
}

// A model answering from a table; "PDLKind" carries its default option.
class TableModel : public CDeviceModel {
 public:
  std::map<std::string, std::string> options;
  std::string pdl;
  HRESULT GetOption(const char* feature, const char** option) override {
    auto it = options.find(feature);
    if (it == options.end()) return E_INVALIDARG;
    *option = it->second.c_str();
    return S_OK;
  }
  HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size) override {
    if (pdl.empty() || std::string_view(feature) != "PDLKind" || std::string_view(attribute) != "DefaultOption")
      return E_INVALIDARG;
    *type = 5;
    *data = reinterpret_cast<const BYTE*>(pdl.c_str());
    *size = static_cast<DWORD>(pdl.size() + 1);
    return S_OK;
  }
};

TEST(LogDumpTest, PrivateDevmodeListsTheFourFeatures) {
  TableModel model;
  model.options = {{"OutputBin", "Tray1"}, {"OutputColor", "Mono"}, {"BypassPaperType", "Plain"}};
  std::ostringstream pcl;
  model.pdl = "PCL";
  DumpPrivateDevmode(pcl, &model);
  EXPECT_EQ(pcl.str(),
            "<PrivateDevmode>\n"
            "OutputBin                =  Tray1\n"
            "Failed to get the setting of OutputMethod\n"
            "OutputColor              =  Mono\n"
            "BypassPaperType          =  Plain\n");
  std::ostringstream ps;
  model.pdl = "PS";
  DumpPrivateDevmode(ps, &model);
  EXPECT_EQ(ps.str().find("BypassPaperType"), std::string::npos);
}

TEST(LogDumpTest, PrivateDevmodeThroughTheManager) {
  testing::TableModelMgr mgr;
  mgr.options = {{"OutputBin", "Tray1"}, {"OutputMethod", "Print"}, {"BypassPaperType", "Plain"}};
  mgr.attributes[{"PDLKind", "DefaultOption"}] = {"PS"};
  std::ostringstream out;
  DumpPrivateDevmodeDm(out, &mgr);
  EXPECT_EQ(out.str(),
            "<PrivateDevmode>\n"
            "OutputBin                =  Tray1\n"
            "OutputMethod             =  Print\n"
            "Failed to get the setting of OutputColor\n");
}

}  // namespace
}  // namespace Qvpf
