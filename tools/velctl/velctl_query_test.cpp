// velctl query against a printer behind Net-SNMP's agent: the device query
// of the driver's user interface, through the automatic-configuration
// library installed with the driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "api/printer_agent.h"
#include "velctl_fixture.h"

namespace {

using velwin::testing::ToolRun;

class VelctlQuery : public velctl_test::VelctlFixture {
 protected:
  void Install(bool withLibrary) {
    // The configuration library loads the SNMP and address-resolution
    // libraries from its own folder.
    std::vector<std::string> bin = {"libvelsnmp.so", "libveladdreso.so"};
    if (withLibrary) bin.push_back("libveladc.so");
    InstallSample(true, bin);
  }
  // A printer behind its own agent, as the machine's port 161: the model's
  // family without a hard disk and with two trays, or one of another family.
  pmc_test::PrinterAgent* Agent(const std::string& profile = std::string(VEL_QUERY_TESTDATA) + "/corvus_small.txt") {
    std::string why;
    pmc_test::PrinterAgent* agent = pmc_test::DeviceAgent(profile, &why);
    if (!agent) ADD_FAILURE() << why;
    return agent;
  }
};

TEST_F(VelctlQuery, WritesTheDevicesAnswersIntoTheFeatures) {
  Install(true);
  ASSERT_NE(Agent(), nullptr);
  const ToolRun run = Tool("query Corvus 127.0.0.1 --save device");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The site's pre-configuration says the printer has a hard disk; this
  // one has none.
  EXPECT_TRUE(Has(run.out, "queried 127.0.0.1\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  HardDisk = False\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  DuplexOption = True\n")) << run.out;
  // The trays' papers land in their features; per-tray features this model
  // does not have are named, not hidden; the third tray is gone.
  EXPECT_TRUE(Has(run.out, "\n  PaperType_Tray1 = Plain\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  PaperWidth_Tray1 = 297000 (not set: the model has no such feature or option)\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "\n  PaperType_Tray1: kept")) << run.out;
  EXPECT_FALSE(Has(run.out, "_Tray3")) << run.out;
  EXPECT_TRUE(Has(run.out, "saved (device)\n  DuplexOption: kept")) << run.out;

  // The answers are the printer's device settings from now on, with the
  // address and the flags that make the capability answers read it again.
  const ToolRun after = Tool("features Corvus");
  ASSERT_EQ(after.exit_code, 0) << after.out;
  for (const char* line : {"\nNetworkAddress = 127.0.0.1\n", "\nHardDisk = False\n",
                           "\nCapsPapersChanged = On\n", "\nCapsInputBinsChanged = On\n"})
    EXPECT_TRUE(Has(after.out, line)) << line << after.out;
}

TEST_F(VelctlQuery, APrinterOfAnotherFamilyIsNotTaken) {
  Install(true);
  ASSERT_NE(Agent("profile_b.txt"), nullptr);
  const ToolRun run = Tool("query Corvus 127.0.0.1");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(Has(run.out, "the device query failed (result 1)")) << run.out;
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nNetworkAddress = \n"));
}

TEST_F(VelctlQuery, WithoutTheLibraryNothingChanges) {
  Install(false);
  ASSERT_NE(Agent(), nullptr);
  const ToolRun run = Tool("query Corvus 127.0.0.1");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  const ToolRun after = Tool("features Corvus");
  for (const char* line : {"\nNetworkAddress = \n", "\nHardDisk = True\n", "\nCapsPapersChanged = Off\n"})
    EXPECT_TRUE(Has(after.out, line)) << line << after.out;
}

// A printer on FILE: has no device to ask: said so, not as a silent device.
TEST_F(VelctlQuery, APrinterWithoutANetworkPortSaysSo) {
  Install(true);
  const ToolRun run = Tool("query Corvus");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(Has(run.out, "velctl: the printer has no network port (its port is FILE:): give the device's address "
                           "as ADDRESS\n"))
      << run.out;
}

}  // namespace
