// The automatic-configuration interface as the UI plug-in uses it: veladc
// loaded by name, bound by name, selecting printers behind Net-SNMP's agent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adc_exports.h"
#include "adc_test_agents.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"

namespace {

// Loads the library on construction and frees it on destruction. Each pointer takes its type from
// the function declared in adc_exports.h, but calls go through the loaded module. When loading
// fails, every pointer stays null, so module has to be checked before any call.
struct AdcBinding {
  HMODULE module = nullptr;
  decltype(&QVZADC_OpenDevice) open = nullptr;
  decltype(&QVZADC_CloseDevice) close = nullptr;
  decltype(&QVZADC_SelectDevice) select = nullptr;
  decltype(&QVZADC_SetAttribute) set = nullptr;
  decltype(&QVZADC_GetValueInteger) integer = nullptr;
  decltype(&QVZADC_GetValueString) text = nullptr;
  decltype(&QVZADC_GetNumberOfInputTrayInfo) tray_count = nullptr;
  decltype(&QVZADC_GetNumberOfInputTrayInfoEx) tray_count_ex = nullptr;
  decltype(&QVZADC_GetInputTrayInfo) tray = nullptr;

  AdcBinding() {
    module = LoadLibraryW(u"veladc.dll");
    if (!module) return;
    auto bind = [&](auto& slot, const char* name) {
      // The slot's own type picks the cast, so one lambda serves entry points with different
      // signatures.
      slot = velwin::ProcAs<std::remove_reference_t<decltype(slot)>>(GetProcAddress(module, name));
    };
    bind(open, "QVZADC_OpenDevice");
    bind(close, "QVZADC_CloseDevice");
    bind(select, "QVZADC_SelectDevice");
    bind(set, "QVZADC_SetAttribute");
    bind(integer, "QVZADC_GetValueInteger");
    bind(text, "QVZADC_GetValueString");
    bind(tray_count, "QVZADC_GetNumberOfInputTrayInfo");
    bind(tray_count_ex, "QVZADC_GetNumberOfInputTrayInfoEx");
    bind(tray, "QVZADC_GetInputTrayInfo");
  }
  ~AdcBinding() {
    if (module) FreeLibrary(module);
  }
};

// Each test gets its own binding and device, so attributes set in one test don't reach the next.
// GoogleTest runs TearDown before it destroys the members, so the device is closed while the
// library is still loaded.
class AdcApiTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_NE(adc_.module, nullptr);
    ASSERT_NE(adc_.tray, nullptr);
    device_ = adc_.open("veladdreso.dll", "velsnmp.dll");
    ASSERT_NE(device_, nullptr);
    // Timeouts are read as 32-bit seconds and stored in milliseconds, so 1 becomes 1000 in place
    // of the default 3000. Attempts that get no answer end sooner.
    const uint32_t one_second = 1;
    ASSERT_EQ(adc_.set(device_, "_QVZADC_RetrTimeout", &one_second), 0u);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there may be no device to close.
    if (device_) {
      EXPECT_EQ(adc_.close(device_), 0u);
    }
  }
  // May answer null, so callers assert on the result before they select a printer.
  pmc_test::PrinterAgent* UseAgent(const std::string& profile) {
    pmc_test::PrinterAgent* agent = adc_test::Agents::Get().Agent(profile);
    if (agent) agent->UseAsDevice();
    return agent;
  }
  // The mode is read as 16 bits, hence the int16_t. A failed assertion here returns from this
  // helper only; the calling test goes on.
  void SetMode(int16_t mode) { ASSERT_EQ(adc_.set(device_, "_QVZADC_Mode", &mode), 0u); }
  std::string Text(const char* name, uint32_t* result = nullptr) {
    char buffer[256];
    // The filler makes an unwritten buffer visible: an empty answer can only come from a
    // terminator the library wrote. The 256 bytes match the most that a text answer copied from
    // the device's own fields can fill.
    std::memset(buffer, 'x', sizeof buffer);
    const uint32_t r = adc_.text(device_, name, 0, buffer);
    if (result) *result = r;
    // A failure becomes text such as "result 7", so a failed comparison shows the code.
    return r == 0 ? std::string(buffer) : "result " + std::to_string(r);
  }

  AdcBinding adc_;
  QvzAdcDevice* device_ = nullptr;
};

TEST_F(AdcApiTest, AnswersOfItsOwnBeforeAnySelection) {
  int32_t value = 0;
  // The fax type and the SNMP version need no connected printer. The version selector starts at 0,
  // which is reported as 1.
  EXPECT_EQ(adc_.integer(device_, "FAXType", 0, &value), 0u);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(adc_.integer(device_, "_QVZADC_SNMPVersion", 0, &value), 0u);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Text("_QVZADC_NetworkAddress"), "");
  uint32_t result = 0;
  Text("_QVZADC_HostName", &result);
  // 7 is kAdcNoPrinter: the host name has to come from a connected printer.
  EXPECT_EQ(result, 7u);
  EXPECT_EQ(adc_.integer(device_, "MemorySizeInMByte", 0, &value), 7u);
  int count = 0;
  EXPECT_EQ(adc_.tray_count(device_, &count), 2u) << "velsnmp refuses the missing handle";

  EXPECT_EQ(adc_.open(nullptr, "velsnmp.dll"), nullptr);
  EXPECT_EQ(adc_.close(nullptr), 2u);
  EXPECT_EQ(adc_.select(device_, nullptr, nullptr, nullptr, ""), 2u);
  EXPECT_EQ(adc_.set(device_, "_QVZADC_NoSuchThing", &value), 3u);
  EXPECT_EQ(adc_.set(device_, "_qvzadc_mode", &value), 3u) << "names are case-sensitive";
}

TEST_F(AdcApiTest, TextAttributesAreCutOrRefusedAtTheirFieldSizes) {
  // The community name holds 32 characters: a longer one would be another
  // community, so it is refused and the old one kept.
  EXPECT_EQ(adc_.set(device_, "_QVZADC_CommunityName", "printers"), 0u);
  // One character over the limit. The check comes before the copy, so the earlier name is still
  // there to be read back.
  EXPECT_EQ(adc_.set(device_, "_QVZADC_CommunityName", std::string(33, 'c').c_str()), 2u);
  EXPECT_EQ(Text("_QVZADC_CommunityName"), "printers");
  EXPECT_EQ(adc_.set(device_, "_QVZADC_CommunityName", std::string(32, 'c').c_str()), 0u);
  EXPECT_EQ(Text("_QVZADC_CommunityName"), std::string(32, 'c'));

  // Exclude filters: 256 of at most 255 characters each.
  EXPECT_EQ(adc_.set(device_, "_QVZADC_ExcludeFilter", std::string(256, 'f').c_str()), 2u);
  // 255 characters is the longest filter accepted. Filling all 256 places makes the next refusal,
  // of a short filter, a matter of count and not of length.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(adc_.set(device_, "_QVZADC_ExcludeFilter", std::string(255, 'f').c_str()), 0u);
  EXPECT_EQ(adc_.set(device_, "_QVZADC_ExcludeFilter", "1.3.6"), 2u);

  // The address to try is cut to 41 characters: a long one is no address
  // literal any more and mode 3 finds nothing (a port without an address).
  SetMode(3);
  // The text has 46 characters, of which the forty ones and the first dot stay. Cutting is no
  // error here, so the call still answers 0.
  EXPECT_EQ(adc_.set(device_, "_QVZADC_EWSTryAddress", (std::string(40, '1') + ".2.3.4").c_str()), 0u);
  EXPECT_EQ(adc_.select(device_, nullptr, "LPT1:", "Corvus", ""), 1u);
}

TEST_F(AdcApiTest, DirectAddressConnectsAndReadsThePrinter) {
  pmc_test::PrinterAgent* agent = UseAgent("profile_a.txt");
  ASSERT_NE(agent, nullptr) << adc_test::Agents::Get().why();
  SetMode(3);
  ASSERT_EQ(adc_.set(device_, "_QVZADC_EWSTryAddress", "127.0.0.1"), 0u);
  ASSERT_EQ(adc_.select(device_, nullptr, nullptr, "Corvus C40", "1.3.6.1.4.1.18334"), 0u);
  EXPECT_EQ(Text("_QVZADC_NetworkAddress"), "127.0.0.1");
  // The expected values are read from the agent itself, so the test doesn't depend on what the
  // profile holds.
  EXPECT_EQ(Text("_QVZADC_HostName"), agent->Get({"1.3.6.1.2.1.1.5.0"}).at(0));
  EXPECT_EQ(Text("SysObjectID"), agent->Get({"1.3.6.1.2.1.1.2.0"}).at(0));
  int32_t version = 0;
  EXPECT_EQ(adc_.integer(device_, "_QVZADC_SNMPVersion", 0, &version), 0u);
  EXPECT_EQ(version, 1);

  int count = 0;
  ASSERT_EQ(adc_.tray_count(device_, &count), 0u);
  // This column has one instance for each input tray, so the length of the walk is the tray count.
  EXPECT_EQ(count, static_cast<int>(agent->Walk("1.3.6.1.2.1.43.8.2.1.2").size()));
  PSWInputTrayInfo info{};
  EXPECT_EQ(adc_.tray(device_, 0, &info), 0u);
  // Text asks with index 0, so both calls must describe the same tray.
  EXPECT_EQ(Text("_QVZADC_MediaColor"), info.prtInputMediaColor);

  // Type 0 turns the Ex tray calls off: they answer 3 without asking velsnmp.
  const int16_t no_ex = 0;
  ASSERT_EQ(adc_.set(device_, "_QVZADC_MediaInfoType", &no_ex), 0u);
  EXPECT_EQ(adc_.tray_count_ex(device_, &count), 3u);
}

// The printers a selection with the family's prefix must tell apart.
TEST_F(AdcApiTest, FamilyPrefixDecidesWhichPrintersAreTaken) {
  struct Case {
    const char* profile;
    const char* prefix;
    uint32_t result;
  };
  // The rows share one device, so their order matters: the refused third row follows a successful
  // second one, which shows that a refusal also drops the earlier connection. The last row shows
  // that an empty prefix doesn't admit every printer.
  const Case cases[] = {
      {"profile_a.txt", "1.3.6.1.4.1.18334.1.1.5", 0},
      {"profile_a.txt", "", 0},
      {"other_model.txt", "1.3.6.1.4.1.18334.1.1.5", 1},
      {"other_model.txt", "", 0},
      // A sysObjectID shorter than the prefix is accepted, whatever it holds.
      {"profile_a.txt", "1.3.6.1.4.1.18334.1.1.5.10.77", 0},
      {"other_model.txt", "1.3.6.1.4.1.18334.1.1.5.10.77", 0},
      {"foreign.txt", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " with '" + c.prefix + "'");
    ASSERT_NE(UseAgent(c.profile), nullptr) << adc_test::Agents::Get().why();
    SetMode(3);
    ASSERT_EQ(adc_.set(device_, "_QVZADC_EWSTryAddress", "127.0.0.1"), 0u);
    EXPECT_EQ(adc_.select(device_, nullptr, nullptr, "Corvus", c.prefix), c.result);
    uint32_t result = 0;
    Text("_QVZADC_HostName", &result);
    EXPECT_EQ(result, c.result == 0 ? 0u : 7u) << "a refused printer leaves none connected";
  }
}

TEST_F(AdcApiTest, PortAddressesThroughTheResolver) {
  ASSERT_NE(UseAgent("profile_b.txt"), nullptr) << adc_test::Agents::Get().why();
  // Mode 1: the port's address from the resolver, the option check made.
  ASSERT_EQ(adc_.select(device_, nullptr, "IP_127.0.0.1", "Corvus", ""), 0u);
  EXPECT_EQ(Text("_QVZADC_NetworkAddress"), "127.0.0.1");
  // A local port has no address and, with connect type 1, no wizard opens.
  const int32_t never_wizard = 1;
  ASSERT_EQ(adc_.set(device_, "_QVZADC_ADCConnectType", &never_wizard), 0u);
  EXPECT_EQ(adc_.select(device_, nullptr, "USB001", "Corvus", ""), 1u);
  uint32_t result = 0;
  Text("_QVZADC_HostName", &result);
  // Unlike a printer refused for its prefix, this selection never reached a printer, and the host
  // name can still be read.
  EXPECT_EQ(result, 0u) << "a failed port lookup leaves the earlier printer connected";

  // Mode 2: the port's IP address, then the address to try.
  SetMode(2);
  // "LPT1:" yields no address, so success here has to come from the address to try.
  ASSERT_EQ(adc_.set(device_, "_QVZADC_EWSTryAddress", "127.0.0.1"), 0u);
  EXPECT_EQ(adc_.select(device_, nullptr, "LPT1:", "Corvus", ""), 0u);
  // An unknown mode is an internal error, shown as such.
  SetMode(4);
  // Cleared first, so that the single box counted below belongs to this selection.
  velwin::msgbox::ClearRecords();
  EXPECT_EQ(adc_.select(device_, nullptr, "IP_127.0.0.1", "Corvus", ""), 1u);
  const auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"An internal error has occurred.");
  EXPECT_EQ(boxes[0].caption, u"Error");
}

TEST_F(AdcApiTest, VersionAttemptsFollowTheFixedVersion) {
  ASSERT_NE(UseAgent("profile_a.txt"), nullptr) << adc_test::Agents::Get().why();
  SetMode(3);
  ASSERT_EQ(adc_.set(device_, "_QVZADC_EWSTryAddress", "127.0.0.1"), 0u);
  int32_t version = 0;

  // A community the agent does not know: SNMPv1 fails and the built-in
  // SNMPv3 user (preset 1) binds.
  ASSERT_EQ(adc_.set(device_, "_QVZADC_CommunityName", "unknown"), 0u);
  ASSERT_EQ(adc_.select(device_, nullptr, nullptr, "Corvus", ""), 0u);
  EXPECT_EQ(adc_.integer(device_, "_QVZADC_SNMPVersion", 0, &version), 0u);
  // 2 is the API's number for SNMPv3, reported although no version was set: the device keeps the
  // version that connected.
  EXPECT_EQ(version, 2);

  // Fixed to SNMPv1, the same community finds nothing.
  const uint32_t v1 = 1;
  // Any value but 0 fixes the version, which rules out the SNMPv3 attempt that succeeded above.
  ASSERT_EQ(adc_.set(device_, "_QVZADC_SNMPVersion", &v1), 0u);
  EXPECT_EQ(adc_.select(device_, nullptr, nullptr, "Corvus", ""), 1u);

  // Fixed to SNMPv3 with the agent's known community: no SNMPv1 attempt.
  const uint32_t v3 = 2;
  ASSERT_EQ(adc_.set(device_, "_QVZADC_CommunityName", "printers"), 0u);
  ASSERT_EQ(adc_.set(device_, "_QVZADC_SNMPVersion", &v3), 0u);
  ASSERT_EQ(adc_.select(device_, nullptr, nullptr, "Corvus", ""), 0u);
  EXPECT_EQ(adc_.integer(device_, "_QVZADC_SNMPVersion", 0, &version), 0u);
  EXPECT_EQ(version, 2);
}

// Doesn't use the fixture, because the device has to be opened with library names that don't
// exist.
TEST(AdcBinder, MissingQueryLibraryAnswersFailure) {
  velwin::testing::TempRoot root;
  AdcBinding adc;
  ASSERT_NE(adc.module, nullptr);
  QvzAdcDevice* device = adc.open("nosuch-resolver.dll", "nosuch-query.dll");
  ASSERT_NE(device, nullptr) << "libraries that do not exist still give a device";
  int16_t mode = 3;
  ASSERT_EQ(adc.set(device, "_QVZADC_Mode", &mode), 0u);
  velwin::msgbox::ClearRecords();
  EXPECT_EQ(adc.select(device, nullptr, nullptr, "Corvus", ""), 1u);
  EXPECT_EQ(velwin::msgbox::Records().size(), 1u);
  int count = 0;
  // The answer is 1 here and not the 2 of an unconnected device with velsnmp present: there is no
  // library to refuse the handle, so the general failure is reported.
  EXPECT_EQ(adc.tray_count(device, &count), 1u);
  EXPECT_EQ(adc.close(device), 0u);
}

}  // namespace
