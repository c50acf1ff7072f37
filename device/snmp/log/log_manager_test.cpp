#include "log/log_manager.h"
#include "common/pmc_result.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class LogManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { PmcGetLogManager(nullptr)->Reset(); }
};

TEST_F(LogManagerTest, OneLoggerPerModule) {
  int result = 1;
  PmcLogManager* manager = PmcGetLogManager(&result);
  EXPECT_EQ(result, 0);
  PmcLogger* psw = manager->GetLogger("PSW", &result);
  EXPECT_EQ(manager->GetLogger("PSW", &result), psw);
  EXPECT_STREQ(manager->GetLogger(nullptr, &result)->ModuleName(), "null_session");
  EXPECT_EQ(result, kPmcBadArgument);
  EXPECT_EQ(manager->QueryLogger("nothing", &result), kPmcNotFound);
  EXPECT_EQ(manager->QueryLogger("All", &result), 0);
  EXPECT_EQ(manager->QueryLogger("PSW", &result), -1);
  manager->Reset();
  ASSERT_EQ(manager->Loggers().size(), 1u);
  EXPECT_STREQ(manager->Loggers()[0]->ModuleName(), "All");
}

TEST_F(LogManagerTest, CallersSwitchLoggingOnThroughTheGroup) {
  PmcLogManager* manager = PmcGetLogManager(nullptr);
  char folder[] = "/tmp/vel-log-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/velsnmp.log";
  PmcLogSettings settings;
  settings.Set("ExtentionName", file);
  IPmcLogOutput* output = manager->GetOutput("file", &settings);
  EXPECT_EQ(manager->GetOutput("file", &settings), output);
  EXPECT_EQ(manager->FindOutput("file"), output);
  EXPECT_EQ(PSWLog("PSW", 1, "before %d", 1), 0);  // mask 0: nothing
  manager->DefaultLogger()->SetLevelMask(1 | 16);
  manager->DefaultLogger()->AddOutput(output);
  EXPECT_EQ(PSWLog("PSW", 1, "bound %s", "no printer"), 0);
  {
    PmcTraceScope trace("PSWRefreshOptions", PmcModuleLogger("snmp"));
  }
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].ends_with("PSW             , Error, bound no printer"));
  EXPECT_TRUE(lines[1].ends_with("snmp            , Trace, [PSWRefreshOptions] enter."));
  EXPECT_TRUE(lines[2].ends_with("[PSWRefreshOptions] exit."));
  manager->Reset();
  std::filesystem::remove_all(folder);
}

TEST_F(LogManagerTest, Interfaces) {
  PmcLogManager* manager = PmcGetLogManager(nullptr);
  void* out = nullptr;
  EXPECT_EQ(manager->QueryInterface(kPmcIidLogManager, &out), 0);
  EXPECT_EQ(manager->QueryInterface(kPmcIidLogger, &out), 0);
  EXPECT_EQ(out, static_cast<void*>(static_cast<PmcLogger*>(manager->DefaultLogger())));
  EXPECT_EQ(manager->QueryInterface("00000000-0000-0000-0000-000000000000", &out), kPmcNoInterface);
}

}  // namespace
