// Discovery through the PSW* interface over network namespaces: three
// devices on one segment (two of supported families, one not) answer a
// broadcast; the supported ones are listed with their sysName, filtered by
// prefix, and delivered last-accepted first.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/psw_api.h"
#include "session/udp_responder.h"
#include "transport/namespace_lab.h"
#include "velwin/testing/temp_root.h"

namespace {

using namespace pmc_test;

constexpr int kDevices = 3;
// Entry i belongs to device i + 1. The first two are in supported families; the third answers just
// as well but must not be listed, hence the expected count of 2 from three devices.
const char* const kObjectIds[kDevices] = {"1.3.6.1.4.1.18334.1.1.5.10", "1.3.6.1.4.1.297.101.1.2.3.4.5",
                                          "1.3.6.1.4.1.9.1.1"};

// Devices that answer sysObjectID.0 and sysName.0.
class Lab : public NamespaceLab {
 public:
  bool Build(std::string* why) {
    if (!NamespaceLab::Build(why, kDevices)) return false;
    for (int i = 0; i < kDevices; ++i) {
      // Each responder opens its socket inside its own device's namespace. In a shared one the
      // three could not all bind port 161 on the wildcard address.
      In("d" + std::to_string(i + 1), [&] {
        // The index is captured by value because the handler runs long after this loop has ended.
        responders_.push_back(std::make_unique<UdpResponder>(
            [i](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
              self.Reply(Answer(DecodeRequest(bytes),
                                [&](PmcPdu* pdu) {
                                  PmcVarBind* vb = pdu->GetVarBindList()->At(0);
                                  // Anything other than sysObjectID.0 is taken for the name
                                  // request, so device 2 answers "printer-2".
                                  if (vb->GetOid()->Text() == "1.3.6.1.2.1.1.2.0")
                                    vb->SetValue(Value(kPmsOid, kObjectIds[i]));
                                  else
                                    vb->SetValue(Value(kPmsOctetString, ("printer-" + std::to_string(i + 1)).c_str()));
                                }),
                         from);
            },
            1, "0.0.0.0", 161));
      });
    }
    return true;
  }
  ~Lab() override { responders_.clear(); }

 private:
  std::vector<std::unique_ptr<UdpResponder>> responders_;
};

struct Found {
  std::string address, name, oid;
};

// Reads from the present position to the end. A second call finds nothing unless
// PSWFindResetPosition or a new search comes between.
std::vector<Found> Next(PSWLibrary* h) {
  std::vector<Found> found;
  char address[256], name[256], oid[256];
  // Starts at a value other than the expected 0, so a first call that leaves the flag unwritten is
  // noticed.
  uint8_t flag = 9;
  while (PSWGetDeviceNext(h, address, name, &flag, oid) == 1) {
    EXPECT_EQ(flag, 0);
    found.push_back({address, name, oid});
  }
  return found;
}

class PswDiscoveryTest : public velwin::testing::SysRootTest {
 protected:
  // The lab is built once for the suite; the outcome is kept in ready_ and why_ so that SetUp can
  // report it for each test.
  static void SetUpTestSuite() {
    lab_ = new Lab();
    ready_ = lab_->Build(&why_);
  }
  static void TearDownTestSuite() {
    delete lab_;
    lab_ = nullptr;
  }
  void SetUp() override {
    // Only a lab that calls itself skippable skips the test; any other build failure fails it.
    if (!ready_ && lab_->skippable()) GTEST_SKIP() << why_;
    ASSERT_TRUE(ready_) << why_;
  }
  static inline Lab* lab_ = nullptr;
  static inline bool ready_ = false;
  static inline std::string why_;
};

TEST_F(PswDiscoveryTest, BroadcastListsTheSupportedPrintersWithTheirNames) {
  // The whole session runs in the client's namespace. A failing ASSERT returns from this lambda
  // only, which must therefore return void.
  lab_->InClient([&] {
    PSWLibrary* h = nullptr;
    ASSERT_EQ(PSWInit(&h), 0);
    int count = -1;
    ASSERT_EQ(PSWFindDeviceSNMP(h, nullptr, 1, 1000, 0, &count), 0);
    EXPECT_EQ(count, 2);
    std::vector<Found> found = Next(h);
    ASSERT_EQ(found.size(), 2u);
    std::set<std::string> names;
    for (const Found& f : found) {
      names.insert(f.name);
      // The last digit of the address is the device number, which ties each name to the device
      // that sent it.
      EXPECT_EQ(f.name, "printer-" + std::string(f.address.substr(f.address.size() - 1) == "1" ? "1" : "2"));
    }
    EXPECT_EQ(names, (std::set<std::string>{"printer-1", "printer-2"}));
    // Rewound, the same devices again in the same order.
    PSWFindResetPosition(h);
    std::vector<Found> again = Next(h);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].address, found[0].address);

    // An include filter keeps only its family; cleared, both again.
    ASSERT_EQ(PSWFindAddFilter(h, "1.3.6.1.4.1.297"), 0);
    ASSERT_EQ(PSWFindDeviceSNMP(h, "10.77.0.255", 1, 1000, 0, &count), 0);
    EXPECT_EQ(count, 1);
    found = Next(h);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].oid, kObjectIds[1]);
    EXPECT_EQ(found[0].address, "10.77.0.12");
    PSWFindClearFilter(h);
    ASSERT_EQ(PSWFindDeviceSNMP(h, "10.77.0.255", 1, 1000, 0, &count), 0);
    EXPECT_EQ(count, 2);

    // The arguments the interface refuses.
    EXPECT_EQ(PSWFindDeviceSNMP(h, nullptr, 4, 1000, 0, &count), -2);
    // Protocol 3 has a code of its own, -5, while 4, and 2 without an address, give -2.
    EXPECT_EQ(PSWFindDeviceSNMP(h, nullptr, 3, 1000, 0, &count), -5);
    EXPECT_EQ(PSWFindDeviceSNMP(h, nullptr, 2, 1000, 0, &count), -2);
    EXPECT_EQ(PSWFindAddFilter(h, std::string(64, '1').c_str()), -2);
    PSWUnInit(h);
  });
}

}  // namespace
