// veladc-query against the test agent: the selection modes as the UI
// plug-in runs them, and what it says when no printer is there.
#include <gtest/gtest.h>

#include <string>

#include "api/printer_agent.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

class VeladcQueryTest : public velwin::testing::SysRootTest {
 protected:
  static void SetUpTestSuite() {
    agent_ = new pmc_test::PrinterAgent();
    if (!agent_->Start("profile_a.txt", &why_)) {
      delete agent_;
      agent_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete agent_;
    agent_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(agent_, nullptr) << why_;
    agent_->UseAsDevice();
  }
  velwin::testing::ToolRun Run(const std::string& args) {
    return velwin::testing::RunTool("VEL_SYSROOT='" + root().string() + "' " +
                                    velwin::testing::BinDir().string() + "/veladc-query " + args);
  }
  static inline pmc_test::PrinterAgent* agent_ = nullptr;
  static inline std::string why_;
};

TEST_F(VeladcQueryTest, SelectsByEachModeAndReadsThePrinter) {
  const std::string expected =
      "_QVZADC_NetworkAddress\t127.0.0.1\n_QVZADC_HostName\tcorvus-a\nSysObjectID\t1.3.6.1.4.1.18334.1.1.5.10\n"
      "_QVZADC_SNMPVersion\t1\n";
  for (const char* args : {"select 127.0.0.1", "select --mode 1 --port IP_127.0.0.1",
                           "select 127.0.0.1 --prefix 1.3.6.1.4.1.18334.1.1.5"}) {
    SCOPED_TRACE(args);
    auto run = Run(args);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    EXPECT_NE(run.out.find("tray 0\t"), std::string::npos) << run.out;
  }
  // Mode 2 binds without reading the options: the address only.
  auto address_only = Run("select 127.0.0.1 --mode 2 --port LPT1:");
  EXPECT_EQ(address_only.exit_code, 0) << address_only.out;
  EXPECT_EQ(address_only.out.substr(0, 86),
            "_QVZADC_NetworkAddress\t127.0.0.1\n_QVZADC_HostName\t\nSysObjectID\t\n_QVZADC_SNMPVersion\t1\n");

  auto v3 = Run("select 127.0.0.1 --snmp-version 3 --option SysDescr");
  EXPECT_EQ(v3.exit_code, 0) << v3.out;
  EXPECT_NE(v3.out.find("_QVZADC_SNMPVersion\t2\n"), std::string::npos) << v3.out;
  EXPECT_NE(v3.out.find("SysDescr\tVel Corvus C40 colour printer\n"), std::string::npos) << v3.out;
}

TEST_F(VeladcQueryTest, NoPrinterAndWrongWords) {
  auto foreign = Run("select 127.0.0.1 --prefix 1.3.6.1.4.1.18334.1.1.9 --timeout 1");
  EXPECT_EQ(foreign.exit_code, 1) << foreign.out;
  EXPECT_NE(foreign.out.find("no printer connected (1)"), std::string::npos) << foreign.out;
  auto local = Run("select --mode 1 --port USB001");
  EXPECT_EQ(local.exit_code, 1) << local.out;
  auto mode = Run("select --mode 4");
  EXPECT_EQ(mode.exit_code, 2) << mode.out;
  auto community = Run("select 127.0.0.1 --community " + std::string(33, 'c'));
  EXPECT_EQ(community.exit_code, 1) << community.out;
  EXPECT_NE(community.out.find("at most 32"), std::string::npos) << community.out;
}

}  // namespace
