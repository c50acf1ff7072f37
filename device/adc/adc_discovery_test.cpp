// The search of the discovery wizard and the address texts, on the device
// object itself, against Net-SNMP's agent on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <memory>
#include <span>
#include <string>

#include "adc_device.h"
#include "adc_worker.h"
#include "adc_test_agents.h"
#include "codec/udp_relay.h"
#include "transport/namespace_lab.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using adc::CAdcDevice;
using adc::CFoundList;

TEST(AdcAddressText, LiteralsAndTheirProtocols) {
  struct Case {
    const char* text;
    bool literal;
    int protocol;
  };
  const Case cases[] = {
      {"192.168.0.10", true, 1},  {"192.168.0", false, 1},      {"printer.example", false, 1},
      {"1.2.3.4.5", false, 1},    {"fe80::1%eth0", true, 5},    {"0000000A:00AA00BB00CC", true, 2},
      {"", false, 1},             {"10.0.0.1a", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(adc::IsAddressLiteral(c.text), c.literal);
    EXPECT_EQ(CAdcDevice::ClassifyAddress(c.text), c.protocol);
  }
  EXPECT_TRUE(adc::IsAddressLiteral(nullptr));
  EXPECT_EQ(CAdcDevice::ClassifyAddress(nullptr), 0);
}

TEST(AdcAddressText, ResolverAnswersMapToProtocols) {
  const int expected[] = {1, 2, 4, 3, 0, 0, 0, 0};
  for (int answer = 0; answer < 8; ++answer) EXPECT_EQ(adc::ProtocolFromResolver(answer), expected[answer]);
  EXPECT_EQ(adc::ProtocolFromResolver(-1), 0);
}

class AdcDiscoveryTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    device_.reset(new CAdcDevice("veladdreso.dll", "velsnmp.dll"));
    ASSERT_TRUE(device_);
    const uint32_t one_second = 1;
    ASSERT_EQ(device_->SetAttribute("_QVZADC_FindTimeout", &one_second), 0u);
    ASSERT_EQ(device_->SetAttribute("_QVZADC_RetrTimeout", &one_second), 0u);
  }
  void UseAgent(const std::string& profile) {
    pmc_test::PrinterAgent* agent = adc_test::Agents::Get().Agent(profile);
    ASSERT_NE(agent, nullptr) << adc_test::Agents::Get().why();
    agent->UseAsDevice();
  }
  std::unique_ptr<CAdcDevice> device_;
};

TEST_F(AdcDiscoveryTest, PrinterFoundByEveryRowIsListedOnce) {
  UseAgent("profile_a.txt");
  const int16_t both_presets = 1;
  ASSERT_EQ(device_->SetAttribute("_QVZADC_SecurityMode", &both_presets), 0u);
  CFoundList list;
  adc::CWorker worker;
  ASSERT_EQ(device_->FindDevices(&worker, "127.0.0.1", 1, &list), adc::kWorkOk);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].text, "127.0.0.1\tcorvus-a");
  EXPECT_EQ(list.entries[0].version, 0) << "the SNMPv1 row found it first";
  EXPECT_FALSE(device_->Connected()) << "a search connects nothing";
  EXPECT_EQ(device_->FindTimeout(), 1000u) << "a typed address runs no IPv6 rows";
}

// The printers a search must tell apart: one of another model line (filtered
// by the prefix), one of another maker (never listed) and one without a
// sysName (velsnmp reads it as an empty name: listed by its address alone);
// exclude filters change nothing (velsnmp has none).
TEST_F(AdcDiscoveryTest, SearchTellsPrintersApart) {
  struct Case {
    const char* profile;
    const char* prefix;
    int result;
    const char* entry;
  };
  const Case cases[] = {
      {"profile_a.txt", "1.3.6.1.4.1.18334.1.1.5", adc::kWorkOk, "127.0.0.1\tcorvus-a"},
      {"other_model.txt", "", adc::kWorkOk, "127.0.0.1\tpavo-b"},
      {"other_model.txt", "1.3.6.1.4.1.18334.1.1.5", adc::kWorkNothingFound, nullptr},
      {"foreign.txt", "", adc::kWorkNothingFound, nullptr},
      {"nameless.txt", "", adc::kWorkOk, "127.0.0.1\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " with '" + c.prefix + "'");
    UseAgent(c.profile);
    device_.reset(new CAdcDevice("veladdreso.dll", "velsnmp.dll"));
    const uint32_t one_second = 1;
    device_->SetAttribute("_QVZADC_FindTimeout", &one_second);
    device_->SetAttribute("_QVZADC_RetrTimeout", &one_second);
    device_->SetAttribute("_QVZADC_ExcludeFilter", "1.3.6.1.4.1.18334");
    // The prefix is the selection's: a selection that cannot connect keeps it.
    const int16_t direct = 3;
    device_->SetAttribute("_QVZADC_Mode", &direct);
    device_->Select(nullptr, "LPT1:", "Corvus", c.prefix);
    CFoundList list;
    EXPECT_EQ(device_->FindDevices(nullptr, "127.0.0.1", 1, &list), c.result);
    if (c.entry) {
      ASSERT_EQ(list.entries.size(), 1u);
      EXPECT_EQ(list.entries[0].text, c.entry);
    } else {
      EXPECT_TRUE(list.entries.empty()) << list.entries[0].text;
    }
  }
}

// The user cancels while the first row (SNMPv1) runs, once the printer has
// answered it: that row is listed to its end and the SNMPv3 row that the
// agent would answer too is never sent.
TEST_F(AdcDiscoveryTest, CancelledSearchStopsAfterTheFirstRow) {
  pmc_test::PrinterAgent* agent = adc_test::Agents::Get().Agent("profile_a.txt");
  ASSERT_NE(agent, nullptr) << adc_test::Agents::Get().why();
  agent->UseAsDevice();
  adc::CWorker worker;
  std::atomic<bool> cancel_on_answer{false};
  std::atomic<int> v3_requests{0};
  pmc_test::UdpRelay relay(agent->port(), [&](bool request, std::span<const uint8_t> datagram) {
    if (!request && cancel_on_answer) worker.cancelled = true;
    if (request && pmc_test::SnmpVersionOf(datagram) == 3) ++v3_requests;
  });
  ASSERT_TRUE(velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(relay.port())));

  CFoundList all;
  ASSERT_EQ(device_->FindDevices(&worker, "127.0.0.1", 1, &all), adc::kWorkOk);
  ASSERT_GT(v3_requests, 0) << "uncancelled, the search goes on to the SNMPv3 row";

  v3_requests = 0;
  cancel_on_answer = true;
  CFoundList list;
  EXPECT_EQ(device_->FindDevices(&worker, "127.0.0.1", 1, &list), adc::kWorkCancelled);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].text, "127.0.0.1\tcorvus-a");
  EXPECT_EQ(list.entries[0].version, 0);
  EXPECT_EQ(v3_requests, 0);
}

TEST_F(AdcDiscoveryTest, RefusedCommunityEndsTheSearch) {
  UseAgent("profile_a.txt");
  // An agent-unknown community is still sent; a search with it finds
  // nothing by SNMPv1 and lists the printer from the SNMPv3 rows.
  ASSERT_EQ(device_->SetAttribute("_QVZADC_CommunityName", "unknown"), 0u);
  CFoundList list;
  EXPECT_EQ(device_->FindDevices(nullptr, "127.0.0.1", 1, &list), adc::kWorkOk);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].version, 2);
}

// The sample printer's agent behind a relay that holds the first request
// until Release (or the end of the test): the device's requests go to the
// relay's port.
class HeldFirstRequest {
 public:
  bool Start(std::string* why) {
    agent_ = adc_test::Agents::Get().Agent("profile_a.txt");
    if (!agent_) {
      *why = adc_test::Agents::Get().why();
      return false;
    }
    agent_->UseAsDevice();
    relay_ = std::make_unique<pmc_test::UdpRelay>(agent_->port(), [this](bool request, std::span<const uint8_t>) {
      if (!request) return;
      std::unique_lock hold(lock_);
      if (!held_) {
        held_ = true;
        changed_.notify_all();
        changed_.wait(hold, [this] { return released_; });
      }
    });
    return velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(relay_->port()));
  }
  void WaitUntilHeld() {
    std::unique_lock hold(lock_);
    changed_.wait(hold, [this] { return held_; });
  }
  void Release() {
    {
      std::lock_guard hold(lock_);
      released_ = true;
    }
    changed_.notify_all();
  }
  ~HeldFirstRequest() {
    Release();
    relay_.reset();
  }

 private:
  pmc_test::PrinterAgent* agent_ = nullptr;
  std::mutex lock_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  std::unique_ptr<pmc_test::UdpRelay> relay_;
};

// A connection whose printer answers only after the user's time-out: the
// request is held until the worker counts as cancelled, as the progress
// dialog's time-out leaves it, then answered. The late connection is not
// kept: the device stays unconnected with no address.
TEST_F(AdcDiscoveryTest, LateConnectionAfterTheTimeOutChangesNothing) {
  HeldFirstRequest request;
  std::string why;
  ASSERT_TRUE(request.Start(&why)) << why;
  adc::CWorker worker;
  int result = 0;
  std::thread connecting([&] { result = device_->Connect(&worker, "127.0.0.1", 1); });
  request.WaitUntilHeld();
  device_->CancelWork(&worker);
  request.Release();
  connecting.join();
  EXPECT_EQ(result, adc::kWorkCancelled);
  EXPECT_FALSE(device_->Connected());
  EXPECT_STREQ(device_->NetworkAddress(), "");
}

// A device being closed waits for its kept worker, still in its search,
// before it goes: the search's thread is never left running on a device
// that is gone.
TEST_F(AdcDiscoveryTest, ClosingWaitsForTheKeptWorker) {
  HeldFirstRequest request;
  std::string why;
  ASSERT_TRUE(request.Start(&why)) << why;
  auto* finder = new adc::CDeviceFinder(device_.get(), "127.0.0.1", 1);
  ASSERT_TRUE(finder->Start());
  request.WaitUntilHeld();
  finder->Cancel();
  device_->KeepWorker(finder);  // still running: kept
  std::atomic<bool> closed{false};
  std::thread closing([&] {
    device_.reset();
    closed = true;
  });
  // The search cannot end while its request is held.
  EXPECT_FALSE(closed);
  request.Release();
  closing.join();
  EXPECT_TRUE(closed);
}

// A search outliving its dialog works on its own settings: the device's
// find time-out stays as set, also where the search's IPv6 row shortens
// its own (a broadcast, so in a network namespace of its own).
TEST_F(AdcDiscoveryTest, SearchKeepsTheDevicesFindTimeOut) {
  pmc_test::NamespaceLab lab;
  std::string why;
  if (!lab.Build(&why, 0)) {
    if (lab.skippable()) GTEST_SKIP() << why;
    FAIL() << why;
  }
  const uint32_t two_seconds = 2;
  ASSERT_EQ(device_->SetAttribute("_QVZADC_FindTimeout", &two_seconds), 0u);
  adc::CWorker worker;
  int result = 0;
  lab.InClient([&] {
    CFoundList list;
    result = device_->FindDevices(&worker, "255.255.255.255", 1, &list);
  });
  EXPECT_EQ(result, adc::kWorkNothingFound);
  EXPECT_EQ(device_->FindTimeout(), 2000u);
}

}  // namespace
