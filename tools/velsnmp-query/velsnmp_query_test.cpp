// velsnmp-query against the test agent: finds it, reads its options and
// trays as text and JSON, and says what went wrong with its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "api/printer_agent.h"
#include "codec/udp_relay.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

// One agent serves all tests of the suite, while the root directory and the settings in it belong
// to the test. The tool runs as a separate process, so the tests see only its output and exit
// code.
class VelsnmpQueryTest : public velwin::testing::SysRootTest {
 protected:
  static void SetUpTestSuite() {
    agent_ = new pmc_test::PrinterAgent();
    // A failed start leaves agent_ null and the reason in why_; SetUp then fails each test with
    // that reason.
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
    // Repeated before each test, since some tests point the tool at another agent or at a relay.
    agent_->UseAsDevice();
  }
  // The tool gets this test's root through its environment. The arguments become part of a command
  // line, and the captured output includes the error stream, where the tool writes its messages.
  velwin::testing::ToolRun Run(const std::string& args) {
    return velwin::testing::RunTool("VEL_SYSROOT='" + root().string() + "' " +
                                    velwin::testing::BinDir().string() + "/velsnmp-query " + args);
  }
  // Whether Python's JSON reader takes the text.
  bool IsJson(const std::string& text) {
    const std::string file = (root() / "out.json").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete when
    // Python opens it.
    std::ofstream(file) << text;
    return velwin::testing::RunTool("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + file).exit_code ==
           0;
  }
  static inline pmc_test::PrinterAgent* agent_ = nullptr;
  static inline std::string why_;
};

TEST_F(VelsnmpQueryTest, FindsReadsOptionsAndTrays) {
  auto found = Run("find 127.0.0.1");
  EXPECT_EQ(found.exit_code, 0) << found.out;
  EXPECT_EQ(found.out, "127.0.0.1\tcorvus-a\t1.3.6.1.4.1.18334.1.1.5.10\n");
  // The printer answers but its sysObjectID does not begin with the filter. That is an empty
  // result and not a failure, hence exit code 0.
  auto filtered = Run("find 127.0.0.1 --filter 1.3.6.1.4.1.297");
  EXPECT_EQ(filtered.exit_code, 0);
  EXPECT_EQ(filtered.out, "no printer answered at 127.0.0.1 that matches the filters\n");

  auto options = Run("options 127.0.0.1");
  EXPECT_EQ(options.exit_code, 0) << options.out;
  // One sample each of a text, an integer and a boolean option, then two per-tray options, whose
  // index starts at 0.
  for (const char* line : {"SysName\tcorvus-a\n", "MemorySizeInMByte\t512\n", "Finisher\ttrue\n",
                           "InputTrayName[1]\tTray 2\n", "InputTrayMediaSize[0]\t25\n"})
    EXPECT_NE(options.out.find(line), std::string::npos) << line;

  auto trays = Run("trays 127.0.0.1 --ex --json");
  EXPECT_EQ(trays.exit_code, 0) << trays.out;
  EXPECT_TRUE(IsJson(trays.out)) << trays.out;
  // The same 25 that the options command gives as InputTrayMediaSize[0].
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
  // "::1" is well formed, so the tool's own check lets it pass and the library refuses it under
  // the IPv4 default. That makes it exit code 1 and not 2.
  auto wrong_kind = Run("options ::1");
  EXPECT_EQ(wrong_kind.exit_code, 1);
  EXPECT_NE(wrong_kind.out.find("-2"), std::string::npos) << wrong_kind.out;
  // The agent does not answer this community; the short time-out without retries keeps the wait
  // brief.
  auto silent = Run("options 127.0.0.1 --community nobody --timeout 200 --retries 0");
  EXPECT_EQ(silent.exit_code, 1);
  EXPECT_NE(silent.out.find("time-out"), std::string::npos) << silent.out;
  const std::string user = (root() / "user.txt").string();
  // One character more than the field holds beside its terminator.
  std::ofstream(user) << "auth-passphrase " << std::string(64, 'p') << "\n";
  auto long_phrase = Run("options 127.0.0.1 --v3-user " + user);
  EXPECT_EQ(long_phrase.exit_code, 1);
  EXPECT_NE(long_phrase.out.find("longer than 63"), std::string::npos) << long_phrase.out;
  // The user file is read within its limit and checked line by line.
  const struct {
    std::string text;
    std::string says;
  } refused[] = {
      {"auth-passphrase seven77\n", ":1: auth-passphrase has fewer than 8 characters"},
      {"# a user\nuser a\tb\n", ":2: a control character"},
  };
  for (const auto& r : refused) {
    std::ofstream(user) << r.text;
    auto run = Run("options 127.0.0.1 --v3-user " + user);
    EXPECT_EQ(run.exit_code, 1) << r.text << run.out;
    EXPECT_NE(run.out.find(user + r.says), std::string::npos) << run.out;
  }
  // This input never ends, so the test finishes only if reading stops at the limit of 64 * 1024 =
  // 65536 bytes.
  auto endless = Run("options 127.0.0.1 --v3-user /dev/zero");
  EXPECT_EQ(endless.exit_code, 1);
  EXPECT_NE(endless.out.find("cannot read /dev/zero: it holds more than 65536 bytes"), std::string::npos) << endless.out;
}

// An address the library cannot use is named as such, not as a failed
// system call; a search that nothing answers says so.
TEST_F(VelsnmpQueryTest, MalformedAddressesAndSilentSearchesAreSaid) {
  struct Case {
    std::string args;
    int exit_code;
    std::string out;
  };
  const Case cases[] = {
      {"options 1.2.3", 2, "velsnmp-query: '1.2.3' is not an IPv4 address in numeric form\n"},
      {"options 300.1.1.1", 2, "velsnmp-query: '300.1.1.1' is not an IPv4 address in numeric form\n"},
      {"trays printer.local", 2, "velsnmp-query: 'printer.local' is not an IPv4 address in numeric form\n"},
      {"options ::x --protocol ipv6", 2, "velsnmp-query: '::x' is not an IPv6 address in numeric form\n"},
      {"find 999.1.1.1", 2, "velsnmp-query: '999.1.1.1' is not an IPv4 address in numeric form\n"},
      {"find 127.0.0.1 --community nobody --timeout 200 --retries 0", 1, "no printer answered at 127.0.0.1\n"},
  };
  for (const Case& c : cases) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    // Only the beginning is compared, so the tool may print more after the message.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args;
  }
}

// A printer whose input table is longer than a walk reads: what was read
// is printed, and the cut is said and fails the command.
TEST_F(VelsnmpQueryTest, TablesCutOffAtTheRowLimitAreSaid) {
  const std::filesystem::path profile = root() / "long_table.txt";
  {
    // The inner block closes both streams, so the profile is fully written before the agent starts
    // with it.
    std::ifstream a(std::string(VEL_SNMP_TESTDATA) + "/printer/profile_a.txt");
    std::ofstream out(profile);
    out << a.rdbuf();
    // Adds 1007 rows, from 4 to 1010, which alone exceed the limit of 1000 whatever the copied
    // profile holds.
    for (int i = 4; i <= 1010; ++i) out << ".1.3.6.1.2.1.43.8.2.1.2.1." << i << " integer 4\n";
  }
  pmc_test::PrinterAgent agent;
  std::string why;
  ASSERT_TRUE(agent.Start(profile.string(), &why)) << why;
  // From here the tool talks to this agent instead of the suite's own.
  agent.UseAsDevice();
  auto trays = Run("trays 127.0.0.1");
  // The output lists a thousand trays, so a failure message shows only its beginning.
  EXPECT_EQ(trays.exit_code, 1) << trays.out.substr(0, 400);
  // 1000 rows are read and numbered from 0, so 999 must be the last one listed.
  EXPECT_NE(trays.out.find("tray 999\n"), std::string::npos);
  EXPECT_EQ(trays.out.find("tray 1000\n"), std::string::npos);
  EXPECT_NE(trays.out.find("reading the input trays: -216 (a table was longer"), std::string::npos);
  // The cut must not cost the options that were read: the name is still printed, although the
  // command fails.
  auto options = Run("options 127.0.0.1");
  EXPECT_EQ(options.exit_code, 1);
  EXPECT_NE(options.out.find("SysName\tcorvus-a\n"), std::string::npos);
  EXPECT_NE(options.out.find("refresh: -216"), std::string::npos);
  // The local agent ends with this test, so the tool is pointed back at the shared one.
  agent_->UseAsDevice();
}

TEST_F(VelsnmpQueryTest, FindWithAWrongSnmpV3KeySaysSo) {
  // The printer answers the engine probe, then refuses the user: not the
  // empty answer of a network without printers.
  const std::string user = (root() / "user.txt").string();
  // One wrong pass phrase at a time, with the other left to the built-in user, so each is shown to
  // be refused by itself.
  for (const char* line : {"auth-passphrase not-the-auth-phrase\n", "priv-passphrase not-the-priv-phrase\n"}) {
    SCOPED_TRACE(line);
    std::ofstream(user) << "level authPriv\n" << line;
    auto found = Run("find 127.0.0.1 --timeout 300 --v3-user " + user);
    EXPECT_EQ(found.exit_code, 1) << found.out;
    EXPECT_NE(found.out.find("discovery: -214 (SNMPv3 security failure"), std::string::npos) << found.out;
  }
  // The counter-check: without the wrong phrase the same file finds the printer, so the failures
  // above came from the phrases.
  std::ofstream(user) << "level authPriv\n";
  auto right = Run("find 127.0.0.1 --v3-user " + user);
  EXPECT_EQ(right.exit_code, 0) << right.out;
  EXPECT_EQ(right.out, "127.0.0.1\tcorvus-a\t1.3.6.1.4.1.18334.1.1.5.10\n");
}

// A full option read and the trays after it leave from one socket.
TEST_F(VelsnmpQueryTest, AnOptionReadSendsFromOneSocket) {
  // The relay stands between the tool and the agent and notes the port each request comes from.
  // The setting sends traffic meant for port 161 through it.
  pmc_test::UdpRelay relay(agent_->port());
  velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(relay.port()));
  auto options = Run("options 127.0.0.1");
  EXPECT_EQ(options.exit_code, 0) << options.out;
  EXPECT_NE(options.out.find("InputTrayName[1]\tTray 2\n"), std::string::npos);
  const std::vector<uint16_t> ports = relay.client_ports();
  // Without this the next check would prove little: a single request would also show one port.
  // More than 20 entries show that a long exchange went through the relay.
  EXPECT_GT(ports.size(), 20u);
  EXPECT_EQ(std::set<uint16_t>(ports.begin(), ports.end()).size(), 1u);
  // The relay ends with this test, so the tool must not be left pointing at it.
  agent_->UseAsDevice();
}

}  // namespace
