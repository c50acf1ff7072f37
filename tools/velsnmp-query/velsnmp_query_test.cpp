// velsnmp-query against the test agent: finds it, reads its options and
// trays as text and JSON, and says what went wrong with its exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "api/printer_agent.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

class VelsnmpQueryTest : public velwin::testing::SysRootTest {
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
                                    velwin::testing::BinDir().string() + "/velsnmp-query " + args);
  }
  // Whether Python's JSON reader takes the text.
  bool IsJson(const std::string& text) {
    const std::string file = (root() / "out.json").string();
    std::ofstream(file) << text;
    return velwin::testing::RunTool("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + file).exit_code ==
           0;
  }
  static inline pmc_test::PrinterAgent* agent_ = nullptr;
  static inline std::string why_;
};

TEST_F(VelsnmpQueryTest, FindsReadsOptionsAndTrays) {
  auto found = Run("find --address 127.0.0.1");
  EXPECT_EQ(found.exit_code, 0) << found.out;
  EXPECT_EQ(found.out, "127.0.0.1\tcorvus-a\t1.3.6.1.4.1.18334.1.1.5.10\n");
  auto filtered = Run("find --address 127.0.0.1 --filter 1.3.6.1.4.1.297");
  EXPECT_EQ(filtered.exit_code, 0);
  EXPECT_EQ(filtered.out, "");

  auto options = Run("options 127.0.0.1");
  EXPECT_EQ(options.exit_code, 0) << options.out;
  for (const char* line : {"SysName\tcorvus-a\n", "MemorySizeInMByte\t512\n", "Finisher\ttrue\n",
                           "InputTrayName[1]\tTray 2\n", "InputTrayMediaSize[0]\t25\n"})
    EXPECT_NE(options.out.find(line), std::string::npos) << line;

  auto trays = Run("trays 127.0.0.1 --ex --json");
  EXPECT_EQ(trays.exit_code, 0) << trays.out;
  EXPECT_TRUE(IsJson(trays.out)) << trays.out;
  EXPECT_NE(trays.out.find("\"propMediaSize\": 25"), std::string::npos);
  auto json = Run("options 127.0.0.1 --json");
  EXPECT_TRUE(IsJson(json.out)) << json.out;

  // SNMPv3 with the built-in user, through a user file that names only the level.
  const std::string user = (root() / "user.txt").string();
  std::ofstream(user) << "level authPriv\n";
  auto v3 = Run("trays 127.0.0.1 --v3-user " + user);
  EXPECT_EQ(v3.exit_code, 0) << v3.out;
  EXPECT_NE(v3.out.find("prtInputName\tTray 1"), std::string::npos);
}

TEST_F(VelsnmpQueryTest, ErrorsAndExitCodes) {
  auto usage = Run("options");
  EXPECT_EQ(usage.exit_code, 2) << usage.out;
  auto protocol = Run("options 127.0.0.1 --protocol appletalk");
  EXPECT_EQ(protocol.exit_code, 2) << protocol.out;
  auto wrong_kind = Run("options ::1");
  EXPECT_EQ(wrong_kind.exit_code, 1);
  EXPECT_NE(wrong_kind.out.find("-2"), std::string::npos) << wrong_kind.out;
  auto silent = Run("options 127.0.0.1 --community nobody --timeout 200 --retries 0");
  EXPECT_EQ(silent.exit_code, 1);
  EXPECT_NE(silent.out.find("time-out"), std::string::npos) << silent.out;
  const std::string user = (root() / "user.txt").string();
  std::ofstream(user) << "auth-passphrase " << std::string(64, 'p') << "\n";
  auto long_phrase = Run("options 127.0.0.1 --v3-user " + user);
  EXPECT_EQ(long_phrase.exit_code, 1);
  EXPECT_NE(long_phrase.out.find("longer than 63"), std::string::npos) << long_phrase.out;
}

}  // namespace
