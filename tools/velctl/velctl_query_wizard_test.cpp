// velctl query as the user asks: the printer's port names no printer, so the
// configuration library's search wizard opens and a script works it as a
// user would, against Net-SNMP's agent on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "api/printer_agent.h"
#include "velctl_fixture.h"

namespace {

using velwin::testing::ToolRun;

class VelctlQueryWizard : public velctl_test::VelctlFixture {
 protected:
  void SetUp() override {
    VelctlFixture::SetUp();
    InstallSample(true, {"libvelsnmp.so", "libveladdreso.so", "libveladc.so"});
    static std::unique_ptr<pmc_test::PrinterAgent> agent;
    if (!agent) {
      agent = std::make_unique<pmc_test::PrinterAgent>();
      std::string why;
      if (!agent->Start(std::string(VEL_QUERY_TESTDATA) + "/corvus_small.txt", &why)) {
        agent.reset();
        FAIL() << why;
      }
    }
    agent->UseAsDevice();
  }
  // The script in a file of the test's root; its snapshots and journal in
  // the folder `out`.
  ToolRun Query(const std::string& script, const std::string& extra = "") {
    const std::filesystem::path file = root() / "wizard.txt";
    std::ofstream(file) << script;
    return Tool("query Corvus --ui-script " + file.string() + " --ui-out " + Out().string() + " " + extra);
  }
  // The field's "255" is cleared as a user does, and the octet typed.
  static std::string Octet(int field, const std::string& value) {
    const std::string id = std::to_string(field);
    return "click " + id + "\nkey end\nkey backspace\nkey backspace\nkey backspace\ntype " + id + " " + value + "\n";
  }
  std::filesystem::path Out() const { return root() / "ui"; }
  std::string Journal() const { return Read("journal.txt"); }
  // A snapshot's text: the windows, their texts and states.
  std::string Read(const std::string& name) const {
    std::ifstream in(Out() / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Page 3002 with the search details set to the agent's address (a directed
// search: no traffic leaves loopback), Next, the search's progress dialog,
// the printers found on page 3003, Finish and the connection's progress
// dialog; the printer's answers are the printer's features in a new process.
TEST_F(VelctlQueryWizard, SearchListsThePrinterAndFinishReadsIt) {
  const ToolRun run = Query(
      std::string("snap method\n"
                  "click 3201\n"
                  "click 3206\n") +
          Octet(3301, "127") + Octet(3302, "0") + Octet(3303, "0") + Octet(3304, "1") +
      "snap details\n"
      "ok\n"
      "click 12324\n"
      "snap searching\n"
      "await 60000\n"
      "snap list\n"
      "click 12325\n"
      "await 60000\n",
      "--save device");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal() << Read("details.txt");
  EXPECT_TRUE(Has(run.out, "queried 127.0.0.1\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  HardDisk = False\n")) << run.out;
  const std::string listed = Read("list.txt");
  EXPECT_TRUE(Has(listed, "127.0.0.1\t")) << listed;
  for (const char* snap : {"method.png", "details.png", "searching.png", "list.png"})
    EXPECT_TRUE(std::filesystem::exists(Out() / snap)) << snap;
  const ToolRun after = Tool("features Corvus");
  EXPECT_TRUE(Has(after.out, "\nNetworkAddress = 127.0.0.1\n")) << after.out;
  EXPECT_TRUE(Has(after.out, "\nHardDisk = False\n")) << after.out;
}

}  // namespace
