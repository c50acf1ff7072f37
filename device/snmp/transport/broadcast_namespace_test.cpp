// Broadcast and multicast to several devices, each in a network namespace
// of its own on one bridge (Net-SNMP's agent on IPv6, a responder of ours on
// IPv4), from a client namespace: IPv4 to the
// subnet's and to the limited broadcast address, IPv6 to all nodes of the
// link, SNMPv3 by an engine-ID probe to all nodes. The namespaces hold only their own
// addresses; nothing touches the machine's network. Creating namespaces
// needs root.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "codec/codec_test_support.h"
#include "codec/snmpd_fixture.h"
#include "common/pmc_octets.h"
#include "requests/session_dispatcher.h"
#include "session/udp_responder.h"
#include "transport/namespace_lab.h"
#include "transport/net_services.h"
#include "velwin/testing/temp_root.h"

namespace {

using namespace pmc_test;

// The loops number the devices from 1 to this count, and the tests spell out the expected names,
// addresses and engine ids, so raising it means extending those sets as well.
constexpr int kDevices = 2;

// The namespaces with Net-SNMP's agent (IPv6) and a responder of ours
// (IPv4) in every device.
class Lab : public NamespaceLab {
 public:
  // The namespaces must exist before anything starts in them. A false return leaves the agents and
  // responders started so far in their lists, where the destructor finds them.
  bool Build(std::string* why) {
    if (!NamespaceLab::Build(why, kDevices)) return false;
    for (int i = 1; i <= kDevices; ++i) {
      if (!StartAgent(i, why)) return false;
      // IPv4: a responder of ours (Net-SNMP's agent of this Debian release
      // cannot send its answer to a broadcast request: "Failure in sendto").
      In("d" + std::to_string(i), [&] {
        responders_.push_back(std::make_unique<UdpResponder>(
            [i](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
              const std::string name = "device-" + std::to_string(i);
              // Answer first fills every varbind with its OID's text, then this change overwrites
              // the first one with the device name, which is how the tests tell the devices apart.
              // It relies on the request holding at least one varbind, as GetSysName's does.
              self.Reply(Answer(DecodeRequest(bytes),
                                [&](PmcPdu* pdu) {
                                  pdu->GetVarBindList()->At(0)->SetValue(Value(kPmsOctetString, name.c_str()));
                                }),
                         from);
            },
            1, "0.0.0.0", 161));
      });
    }
    return true;
  }

  // Clearing the responders joins their threads and closes their sockets. The agents are then
  // signalled and reaped one by one, so none is still running when the base class's destructor
  // starts.
  ~Lab() override {
    responders_.clear();
    for (pid_t pid : agents_) {
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }

  // The prefix has 23 hex digits, so a one-digit device number completes 24 digits, or 12 bytes:
  // device 1 ends in 0701. The V3 test compares this same text with the engine ids it receives.
  static std::string EngineId(int device) { return "80000000010203040506070" + std::to_string(device); }

 private:
  // Starting the process does not mean that it answers yet; AgentsAnswer does that waiting.
  bool StartAgent(int device, std::string* why) {
    const std::filesystem::path dir = folder() / ("d" + std::to_string(device));
    std::filesystem::create_directories(dir);
    const std::string config = (dir / "snmpd.conf").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // snmpd is started. The user and both pass phrases must match those of the V3 test, and the
    // sysName must match what the IPv4 responder answers.
    std::ofstream(config) << "rocommunity public 10.77.0.0/24\n"
                          << "rocommunity6 public fe80::/10\n"
                          << "sysName device-" << device << "\n"
                          << "exactEngineID 0x" << EngineId(device) << "\n"
                          << "createUser shaaes SHA shaaes-auth-phrase AES shaaes-priv-phrase\n"
                          << "rouser shaaes priv\n";
    const std::string log = (dir / "snmpd.log").string();
    pid_t pid = -1;
    // With -f the agent stays in the foreground, so the recorded pid is the process to stop. It is
    // given an IPv6 endpoint only, which leaves IPv4 port 161 of the namespace to the responder,
    // and each device has its own persistent directory so that the agents share no state.
    if (Spawn({"/usr/sbin/ip", "netns", "exec", Ns("d" + std::to_string(device)), "/usr/sbin/snmpd", "-f", "-Lo", "-C",
               "-c", config, "udp6:161"},
              {"SNMP_PERSISTENT_DIR=" + (dir / "state").string(), "MIBS=", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"}, log,
              &pid) != 0) {
      *why = "snmpd cannot be started in its namespace";
      return false;
    }
    agents_.push_back(pid);
    return true;
  }

  std::vector<pid_t> agents_;
  std::vector<std::unique_ptr<UdpResponder>> responders_;
};

// All tests share one lab through the static members, while each test makes its own dispatcher
// inside the client namespace.
class NamespaceBroadcastTest : public velwin::testing::SysRootTest {
 protected:
  // A failure is only remembered here, in ready_ and why_; SetUp reports it for each test.
  static void SetUpTestSuite() {
    lab_ = new Lab();
    ready_ = lab_->Build(&why_);
    if (ready_) ready_ = AgentsAnswer();
  }
  static void TearDownTestSuite() {
    delete lab_;
    lab_ = nullptr;
  }
  // A lab that could not be built skips the tests if it counts as skippable and fails them
  // otherwise. The skip macro returns, so the assertion is not reached in that case.
  void SetUp() override {
    if (!ready_ && lab_->skippable()) GTEST_SKIP() << why_;
    ASSERT_TRUE(ready_) << why_;
  }

  static PmcOwned<PmcPdu> GetSysName() {
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(kPmsPduGet);
    pdu->Add(Oid("1.3.6.1.2.1.1.5.0"), nullptr);
    return pdu;
  }
  static PmcOwned<CPmcNetworkAddress> Address(const char* text, int32_t protocol, uint16_t port = 161) {
    PmcOwned<CPmcNetworkAddress> a(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
    a->SetProtocol(protocol);
    a->SetPort(port);
    a->Set(text, 0, 0);
    return a;
  }
  // Retries are 0, so a caller that wants repetition has to loop, as AgentsAnswer does.
  static PmcOwned<PmcCommunityTarget> Community(int version, const char* to, int32_t protocol, int32_t timeout) {
    auto target = Target(version, "public");
    target->SetTimeout(timeout);
    target->SetRetries(0);
    target->SetAddress(Address(to, protocol).get());
    return target;
  }

  // Waits until every agent answers a unicast request.
  static bool AgentsAnswer() {
    bool all = false;
    lab_->InClient([&] {
      SessionDispatcher* dispatcher = nullptr;
      PmcCreateSessionDispatcher(&dispatcher);
      for (int attempt = 0; attempt < 50 && !all; ++attempt) {
        // A round counts only if every device answers in it: the inner loop stops at the first
        // failure and the next round starts again with device 1.
        all = true;
        for (int i = 1; i <= kDevices && all; ++i) {
          // Device i has the address 10.77.0.(10 + i), so device 1 is 10.77.0.11.
          auto target = Community(1, ("10.77.0." + std::to_string(10 + i)).c_str(), IPmcNetworkAddress::kIpv4, 100);
          auto pdu = GetSysName();
          all = dispatcher->send_sync(pdu.get(), target.get()) == 0;
        }
      }
      // The agents answer on IPv6 once all of them do to all nodes.
      for (int attempt = 0; attempt < 25 && all; ++attempt) {
        auto target = Community(1, "ff02::1%eth0", IPmcNetworkAddress::kIpv6, 200);
        auto pdu = GetSysName();
        IPmsSnmpPacketList* list = nullptr;
        // A nonzero result ends the wait as failed, while a result of 0 with too few answers leads
        // to another attempt.
        all = dispatcher->send_broad_cast_sync(pdu.get(), target.get(), &list) == 0;
        PmcOwned<IPmsSnmpPacketList> answers(list);
        if (all && answers->Count() == kDevices) break;
        // Attempt 24 is the last of the 25, so arriving here means that the full number of answers
        // never came.
        if (attempt == 24) all = false;
      }
      dispatcher->Destroy();
    });
    if (!all) why_ = "the agents in the namespaces do not answer";
    return all;
  }

  // The device names and sender addresses of a broadcast's answers.
  static void Collect(IPmsSnmpPacketList* list, std::set<std::string>* names, std::set<std::string>* senders) {
    // The results are sets, so a device that answers twice counts once. The iterator belongs to
    // the list and has to be handed back to it.
    auto* it = list->CreateIterator(nullptr);
    for (PmcSnmpPacket* p = list->ElementAt(it); p; list->Advance(it), p = list->ElementAt(it)) {
      // The caller owns this text object, so it is destroyed once the set has its own copy.
      PmcOctets* text = p->GetPdu()->GetVarBindList()->At(0)->GetValue()->TextAsOctets(nullptr);
      names->insert(text->Text());
      text->Destroy();
      senders->insert(p->GetTarget()->GetAddress()->TextData());
    }
    list->ReleaseIterator(it);
  }

  static Lab* lab_;
  static bool ready_;
  static std::string why_;
};

Lab* NamespaceBroadcastTest::lab_ = nullptr;
bool NamespaceBroadcastTest::ready_ = false;
std::string NamespaceBroadcastTest::why_;

TEST_F(NamespaceBroadcastTest, CommunityBroadcastsReachEveryDevice) {
  struct Case {
    int version;
    const char* to;
  } cases[] = {{1, "10.77.0.255"}, {0, "255.255.255.255"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    lab_->InClient([&] {
      SessionDispatcher* dispatcher = nullptr;
      // A failed assertion leaves only the lambda, so the other case still runs.
      ASSERT_EQ(PmcCreateSessionDispatcher(&dispatcher), 0);
      auto target = Community(c.version, c.to, IPmcNetworkAddress::kIpv4, 700);
      auto pdu = GetSysName();
      IPmsSnmpPacketList* list = nullptr;
      // This is an expectation, not an assertion, so that the dispatcher is destroyed even when
      // the call fails.
      EXPECT_EQ(dispatcher->send_broad_cast_sync(pdu.get(), target.get(), &list), 0);
      dispatcher->Destroy();
      ASSERT_NE(list, nullptr);
      // The answers belong to the caller and are read after the dispatcher is gone.
      PmcOwned<IPmsSnmpPacketList> answers(list);
      std::set<std::string> names, senders;
      Collect(answers.get(), &names, &senders);
      EXPECT_EQ(names, (std::set<std::string>{"device-1", "device-2"}));
      EXPECT_EQ(senders, (std::set<std::string>{"10.77.0.11", "10.77.0.12"}));
    });
  }
}

TEST_F(NamespaceBroadcastTest, Ipv6MulticastToAllNodesKeepsTheZone) {
  lab_->InClient([&] {
    SessionDispatcher* dispatcher = nullptr;
    ASSERT_EQ(PmcCreateSessionDispatcher(&dispatcher), 0);
    // The zone names the client's interface; ff02::1 exists on every link, so the address alone
    // does not say where to send.
    auto target = Community(1, "ff02::1%eth0", IPmcNetworkAddress::kIpv6, 700);
    auto pdu = GetSysName();
    IPmsSnmpPacketList* list = nullptr;
    EXPECT_EQ(dispatcher->send_broad_cast_sync(pdu.get(), target.get(), &list), 0);
    dispatcher->Destroy();
    ASSERT_NE(list, nullptr);
    PmcOwned<IPmsSnmpPacketList> answers(list);
    std::set<std::string> names, senders;
    Collect(answers.get(), &names, &senders);
    EXPECT_EQ(names, (std::set<std::string>{"device-1", "device-2"}));
    ASSERT_EQ(senders.size(), 2u);
    // Link-local senders carry the zone they answered on.
    for (const std::string& sender : senders) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(sender.rfind("fe80:", 0), 0u) << sender;
      EXPECT_NE(sender.find('%'), std::string::npos) << sender;
    }
  });
}

TEST_F(NamespaceBroadcastTest, V3MulticastFindsEveryEngine) {
  lab_->InClient([&] {
    SessionDispatcher* dispatcher = nullptr;
    ASSERT_EQ(PmcCreateSessionDispatcher(&dispatcher), 0);
    PmcOwned<PmcUsmTarget> target(PmcCreateUsmTarget(nullptr));
    target->SetVersion(2);
    target->SetTimeout(700);
    target->SetRetries(0);
    target->SetMaxMessageSize(1400);
    target->SetAddress(Address("ff02::1%eth0", IPmcNetworkAddress::kIpv6).get());
    // No engine id is set here: the target holds only the user's data, and each answer's target
    // brings the id of its own engine.
    target->SetUserName("shaaes");
    target->SetSecurityLevel(2);
    target->SetAuthProtocol(2);
    target->SetPrivProtocol(2);
    target->SetAuthPassPhrase("shaaes-auth-phrase");
    target->SetPrivPassPhrase("shaaes-priv-phrase");
    auto pdu = GetSysName();
    IPmsSnmpPacketList* list = nullptr;
    EXPECT_EQ(dispatcher->send_broad_cast_sync(pdu.get(), target.get(), &list), 0);
    dispatcher->Destroy();
    ASSERT_NE(list, nullptr);
    PmcOwned<IPmsSnmpPacketList> answers(list);
    std::set<std::string> names, senders, engines;
    Collect(answers.get(), &names, &senders);
    auto* it = answers->CreateIterator(nullptr);
    for (PmcSnmpPacket* p = answers->ElementAt(it); p; answers->Advance(it), p = answers->ElementAt(it)) {
      const PmcOctets* engine = p->GetTarget()->AsUsm()->GetEngineId();
      std::string hex;
      for (uint64_t i = 0; i < engine->Length(); ++i) {
        // Two hex digits and the terminating null; lower case, as in EngineId.
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", engine->Data()[i]);
        hex += byte;
      }
      engines.insert(hex);
    }
    answers->ReleaseIterator(it);
    EXPECT_EQ(names, (std::set<std::string>{"device-1", "device-2"}));
    EXPECT_EQ(engines, (std::set<std::string>{Lab::EngineId(1), Lab::EngineId(2)}));
  });
}

}  // namespace
