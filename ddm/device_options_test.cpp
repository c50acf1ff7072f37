// Updating a printer's device options through the library: the request
// reaches the UI plug-in's device query, which asks a printer behind
// Net-SNMP's agent through the configuration library installed with the
// driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "api/printer_agent.h"
#include "ddm_api.h"
#include "ddm_results.h"
#include "testing/ddm_printer.h"
#include "velwin/paths.h"

namespace Qvps::ddm {
namespace {

class DeviceOptions : public testing::DdmPrinterTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DdmPrinterTest::SetUp());
    static pmc_test::PrinterAgent agent;
    static std::string why;
    static const bool started = agent.Start(std::string(VEL_QUERY_TESTDATA) + "/corvus_small.txt", &why);
    ASSERT_TRUE(started) << why;
    agent.UseAsDevice();
  }
  // The configuration library and the libraries it loads, beside the
  // driver's other files.
  void InstallQueryLibraries() {
    const std::filesystem::path folder = velwin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3");
    for (const char* name : {"libveladc.so", "libvelsnmp.so", "libveladdreso.so"})
      std::filesystem::copy_file(velwin::testing::BinDir() / name, folder / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::string Features() { return Run("velctl", "features Corvus").out; }
};

TEST_F(DeviceOptions, TheDevicesAnswersBecomeThePrintersDeviceOptions) {
  InstallQueryLibraries();
  DdmSession session = DdmDLL_InitializeEx("Corvus", kModeShared);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(session, "127.0.0.1", "public"), kOk);
  EXPECT_EQ(DdmDLL_Termination(session), kOk);
  const std::string features = Features();
  // The site's pre-configuration says the printer has a hard disk; this one
  // has none.
  for (const char* line : {"\nHardDisk = False\n", "\nNetworkAddress = 127.0.0.1\n", "\nCapsPapersChanged = On\n"})
    EXPECT_NE(features.find(line), std::string::npos) << line << features;
}

TEST_F(DeviceOptions, AFailedQueryAnswersItsReasonAndKeepsTheOptions) {
  // Without the configuration library the query fails with reason 1.
  DdmSession session = DdmDLL_InitializeEx("Corvus", kModeShared);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(session, "127.0.0.1", "public"), -27);
  EXPECT_EQ(DdmDLL_Termination(session), kOk);
  EXPECT_NE(Features().find("\nHardDisk = True\n"), std::string::npos);
}

}  // namespace
}  // namespace Qvps::ddm
