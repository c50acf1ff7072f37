// Every session against Net-SNMP's agent on loopback, through the session
// dispatcher as the request objects use it: SNMPv1 and SNMPv2c by our own
// coding, SNMPv3 through the library with users of every security level
// and algorithm.
#include <gtest/gtest.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/keytools.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "codec/codec_test_support.h"
#include "codec/snmpd_fixture.h"
#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "log/log_manager.h"
#include "log/log_output.h"
#include "requests/session_dispatcher.h"
#include "transport/net_services.h"
#include "v3/v3_binding.h"
#include "v3/v3_request_session.h"
#include "velwin/testing/temp_root.h"

namespace {

using namespace pmc_test;

// The agent's engine ID and users (test pass phrases only).
constexpr char kEngineId[] = "800000000102030405060708";
struct User {
  const char* name;
  int level;
  int auth;
  int priv;
  const char* auth_pass;
  const char* priv_pass;
};
const User kUsers[] = {
    {"plain", 0, 0, 0, "", ""},
    {"md5only", 1, 1, 0, "md5-test-phrase", ""},
    {"shaonly", 1, 2, 0, "sha-test-phrase", ""},
    {"md5des", 2, 1, 1, "md5des-auth-phrase", "md5des-priv-phrase"},
    {"md5aes", 2, 1, 2, "md5aes-auth-phrase", "md5aes-priv-phrase"},
    {"shades", 2, 2, 1, "shades-auth-phrase", "shades-priv-phrase"},
    {"shaaes", 2, 2, 2, "shaaes-auth-phrase", "shaaes-priv-phrase"},
};

std::string V3Config(const char* engine = kEngineId) {
  std::string config = std::string("exactEngineID 0x") + engine + "\n";
  const char* auth_names[] = {"", "MD5", "SHA"};
  const char* priv_names[] = {"", "DES", "AES"};
  const char* levels[] = {"noauth", "auth", "priv"};
  for (const User& u : kUsers) {
    config += std::string("createUser ") + u.name;
    if (u.level >= 1) config += std::string(" ") + auth_names[u.auth] + " " + u.auth_pass;
    if (u.level == 2) config += std::string(" ") + priv_names[u.priv] + " " + u.priv_pass;
    config += std::string("\nrouser ") + u.name + " " + levels[u.level] + "\n";
  }
  return config;
}

std::vector<uint8_t> EngineBytes() { return Hex(kEngineId); }

class AgentSessionTest : public velwin::testing::SysRootTest {
 protected:
  static void SetUpTestSuite() {
    // VEL_SNMP_TEST_LOG=1 shows the library's log lines.
    if (std::getenv("VEL_SNMP_TEST_LOG")) {
      IPmcLogOutput* out = PmcCreateStdoutOutput("test", nullptr);
      for (const char* module : {"snmp", "socket"}) {
        PmcModuleLogger(module)->AddOutput(out);
        PmcModuleLogger(module)->SetLevelMask(0xFF);
      }
    }
    agent_ = new SnmpAgent();
    started_ = agent_->Start(&why_, V3Config());
  }
  static void TearDownTestSuite() {
    delete agent_;
    agent_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << why_;
    ASSERT_EQ(PmcCreateSessionDispatcher(&dispatcher_), 0);
  }
  void TearDown() override {
    if (dispatcher_) dispatcher_->Destroy();
  }

  static PmcOwned<CPmcNetworkAddress> Loopback(uint16_t port, bool ipv6 = false) {
    return PmcOwned<CPmcNetworkAddress>(
        PmcCreateNetworkAddressFromText(PmcNetworkLookup(), ipv6 ? "::1" : "127.0.0.1", port, nullptr));
  }
  static PmcOwned<PmcCommunityTarget> Community(int version, uint16_t port, bool ipv6 = false,
                                                const char* community = "public") {
    auto target = Target(version, community);
    target->SetTimeout(1000);
    target->SetRetries(1);
    target->SetAddress(Loopback(port, ipv6).get());
    return target;
  }
  static PmcOwned<PmcUsmTarget> UserTarget(const User& u, uint16_t port, int32_t timeout = 1000) {
    PmcOwned<PmcUsmTarget> target(PmcCreateUsmTarget(nullptr));
    target->SetVersion(2);
    target->SetTimeout(timeout);
    target->SetRetries(1);
    target->SetMaxMessageSize(1400);
    target->SetAddress(Loopback(port).get());
    target->SetUserName(u.name);
    target->SetSecurityLevel(u.level);
    target->SetAuthProtocol(u.auth);
    target->SetPrivProtocol(u.priv);
    target->SetAuthPassPhrase(u.auth_pass);
    target->SetPrivPassPhrase(u.priv_pass);
    return target;
  }
  static PmcOwned<PmcPdu> Request(int type, std::initializer_list<const char*> oids) {
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(type);
    for (const char* oid : oids) pdu->Add(Oid(oid), nullptr);
    return pdu;
  }
  static std::string Text(PmcPdu* pdu, uint32_t i) {
    PmcOctets* text = pdu->GetVarBindList()->At(i)->GetValue()->TextAsOctets(nullptr);
    std::string s = text ? text->Text() : "";
    if (text) text->Destroy();
    return s;
  }

  static SnmpAgent* agent_;
  static bool started_;
  static std::string why_;
  SessionDispatcher* dispatcher_ = nullptr;
};

SnmpAgent* AgentSessionTest::agent_ = nullptr;
bool AgentSessionTest::started_ = false;
std::string AgentSessionTest::why_;

TEST_F(AgentSessionTest, CommunityVersionsGetAndGetNext) {
  for (int version : {0, 1}) {
    for (bool ipv6 : {false, true}) {
      if (ipv6 && !agent_->has_ipv6()) continue;
      SCOPED_TRACE("version " + std::to_string(version) + (ipv6 ? " over IPv6" : " over IPv4"));
      auto target = Community(version, agent_->port(), ipv6);
      auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"});
      ASSERT_EQ(dispatcher_->send_sync(get.get(), target.get()), 0);
      EXPECT_EQ(get->GetType(), kPmsPduResponse);
      EXPECT_EQ(get->GetErrorStatus(), 0);
      EXPECT_EQ(Text(get.get(), 0), "vel-test-printer");
      EXPECT_EQ(Text(get.get(), 1), "Print room 2");
      auto next = Request(kPmsPduGetNext, {"1.3.6.1.2.1.1.5"});
      ASSERT_EQ(dispatcher_->send_sync(next.get(), target.get()), 0);
      EXPECT_EQ(next->GetVarBindList()->At(0)->GetOid()->Text(), "1.3.6.1.2.1.1.5.0");
    }
  }
}

TEST_F(AgentSessionTest, CommunityVersionsReportMissingObjectsTheirWay) {
  auto v1 = Community(0, agent_->port());
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"});
  ASSERT_EQ(dispatcher_->send_sync(get.get(), v1.get()), 0);
  EXPECT_EQ(get->GetErrorStatus(), 2);  // noSuchName
  EXPECT_EQ(get->GetErrorIndex(), 2);
  EXPECT_EQ(get->GetVarBindList()->At(1)->GetStatus(), 2);

  auto v2c = Community(1, agent_->port());
  auto again = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"});
  ASSERT_EQ(dispatcher_->send_sync(again.get(), v2c.get()), 0);
  EXPECT_EQ(again->GetErrorStatus(), 0);
  EXPECT_EQ(again->GetVarBindList()->At(1)->GetValue()->Tag(), kPmsNoSuchObject);
}

TEST_F(AgentSessionTest, WrongCommunityGetsNoAnswer) {
  auto target = Community(1, agent_->port(), false, "private");
  target->SetTimeout(200);
  target->SetRetries(0);
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), -203);
}

TEST_F(AgentSessionTest, EveryUserOfEverySecurityLevelAndAlgorithm) {
  for (const User& u : kUsers) {
    SCOPED_TRACE(u.name);
    auto target = UserTarget(u, agent_->port());
    auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"});
    ASSERT_EQ(dispatcher_->send_sync(get.get(), target.get()), 0);
    EXPECT_EQ(get->GetType(), kPmsPduResponse);
    EXPECT_EQ(Text(get.get(), 0), "vel-test-printer");
    EXPECT_EQ(Text(get.get(), 1), "Print room 2");
    // The target names the device as it answered: the engine ID found is
    // the configured one.
    const std::vector<uint8_t> engine = EngineBytes();
    EXPECT_TRUE(target->GetEngineId()->EqualsBytes(engine.data(), engine.size()));
    EXPECT_EQ(target->GetSecurityLevel(), u.level);
    EXPECT_STREQ(target->GetUserName(), u.name);
    EXPECT_EQ(target->GetAddress()->GetPort(), agent_->port());

    // Again with the engine ID known: no discovery, the library learns the
    // agent's time from its notInTimeWindow report and sends again.
    auto next = Request(kPmsPduGetNext, {"1.3.6.1.2.1.1.5"});
    ASSERT_EQ(dispatcher_->send_sync(next.get(), target.get()), 0);
    EXPECT_EQ(next->GetVarBindList()->At(0)->GetOid()->Text(), "1.3.6.1.2.1.1.5.0");
  }
}

TEST_F(AgentSessionTest, SecurityFailuresAreTheSecurityError) {
  User wrong_auth = kUsers[3];
  wrong_auth.auth_pass = "not-the-auth-phrase";
  User wrong_priv = kUsers[6];
  wrong_priv.priv_pass = "not-the-priv-phrase";
  User unknown = kUsers[1];
  unknown.name = "nobody";
  for (const User& u : {wrong_auth, unknown}) {
    SCOPED_TRACE(std::string(u.name) + " " + u.auth_pass);
    auto target = UserTarget(u, agent_->port(), 500);
    auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
    EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), -214);
  }
  // A wrong privacy pass phrase: the agent cannot read the request and
  // does not answer it.
  auto unread = UserTarget(wrong_priv, agent_->port(), 300);
  auto request = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  EXPECT_EQ(dispatcher_->send_sync(request.get(), unread.get()), -203);
  // The right pass phrase right after a wrong one: nothing of the failed
  // operation stays in the library.
  auto target = UserTarget(kUsers[3], agent_->port());
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), 0);
}

TEST_F(AgentSessionTest, UnusableUserTargetsFailWithoutTheNetwork) {
  User no_priv = kUsers[3];
  no_priv.priv = 0;
  auto target = UserTarget(no_priv, agent_->port());
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), kPmcBadArgument);
  // Privacy protocol 0 is fine below authPriv.
  User auth_only = kUsers[1];
  auth_only.priv = 0;
  target = UserTarget(auth_only, agent_->port());
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), 0);
  // An unknown level.
  User odd = kUsers[1];
  odd.level = 3;
  target = UserTarget(odd, agent_->port());
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), kPmcBadArgument);
  // No try at all is no answer, never success (the library would retry).
  target = UserTarget(kUsers[1], agent_->port());
  target->SetRetries(-1);
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), -203);
  // A v3 session refuses a target of another version.
  PmcOwned<v3RequestSession> session(PmcCreateV3RequestSession(nullptr));
  target = UserTarget(kUsers[0], agent_->port());
  target->SetVersion(1);
  EXPECT_EQ(session->send_sync(get.get(), target.get()), kPmcBadArgument);
}

TEST_F(AgentSessionTest, AnAnswerWithAValueTypeWeCannotReadFailsTheExchange) {
  // laLoadFloat comes back as an Opaque float, a type of the library that
  // has no value kind here.
  auto target = UserTarget(kUsers[2], agent_->port());
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.4.1.2021.10.1.6.1"});
  EXPECT_EQ(dispatcher_->send_sync(get.get(), target.get()), kPmcMalformed);
}

TEST_F(AgentSessionTest, NoAgentGivesNoAnswer) {
  const uint16_t port = FreePort();
  auto community = Community(1, port);
  community->SetTimeout(300);
  community->SetRetries(0);
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  const int v2 = dispatcher_->send_sync(get.get(), community.get());
  auto user = UserTarget(kUsers[1], port, 300);
  user->SetRetries(0);
  const int v3 = dispatcher_->send_sync(get.get(), user.get());
  // Our own exchange takes the port-unreachable the machine reports as a
  // failed receive; the library's engine-ID discovery waits for its
  // time-out.
  EXPECT_EQ(v2, -204);
  EXPECT_EQ(v3, -203);
}

// The library's state is shared by the process under one lock: six threads
// with six users of other protocols at once each get their own answer.
TEST_F(AgentSessionTest, ConcurrentGetsOfSixUsersEachSucceed) {
  std::vector<std::thread> threads;
  std::vector<int> results(6, -1);
  for (size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] {
      SessionDispatcher* dispatcher = nullptr;
      PmcCreateSessionDispatcher(&dispatcher);
      auto target = UserTarget(kUsers[1 + t % 6], agent_->port());
      auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
      results[t] = dispatcher->send_sync(get.get(), target.get());
      if (results[t] == 0 && Text(get.get(), 0) != "vel-test-printer") results[t] = 1;
      dispatcher->Destroy();
    });
  for (auto& thread : threads) thread.join();
  for (int r : results) EXPECT_EQ(r, 0);
}

TEST_F(AgentSessionTest, V3BroadcastProbesThenAsksEveryDevice) {
  auto target = UserTarget(kUsers[6], agent_->port());
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  IPmsSnmpPacketList* list = nullptr;
  ASSERT_EQ(dispatcher_->send_broad_cast_sync(get.get(), target.get(), &list), 0);
  PmcOwned<IPmsSnmpPacketList> answers(list);
  ASSERT_EQ(answers->Count(), 1u);
  auto* it = answers->CreateIterator(nullptr);
  PmcSnmpPacket* packet = answers->ElementAt(it);
  answers->ReleaseIterator(it);
  EXPECT_EQ(Text(packet->GetPdu(), 0), "vel-test-printer");
  const std::vector<uint8_t> engine = EngineBytes();
  EXPECT_TRUE(packet->GetTarget()->AsUsm()->GetEngineId()->EqualsBytes(engine.data(), engine.size()));

  // Nobody there: an empty list.
  auto nobody = UserTarget(kUsers[6], FreePort(), 200);
  ASSERT_EQ(dispatcher_->send_broad_cast_sync(get.get(), nobody.get(), &list), 0);
  PmcOwned<IPmsSnmpPacketList> none(list);
  EXPECT_EQ(none->Count(), 0u);
}

TEST_F(AgentSessionTest, V3BroadcastThatNoDeviceAcceptsIsTheSecurityError) {
  // The agent answers the probe, then refuses the user (a wrong
  // authentication key: a report) or drops the request (a wrong privacy
  // key): that is not an empty network.
  User wrong_auth = kUsers[6];
  wrong_auth.auth_pass = "not-the-auth-phrase";
  User wrong_priv = kUsers[6];
  wrong_priv.priv_pass = "not-the-priv-phrase";
  User unknown = kUsers[2];
  unknown.name = "nobody";
  for (const User& u : {wrong_auth, wrong_priv, unknown}) {
    SCOPED_TRACE(std::string(u.name) + " " + u.auth_pass + " " + u.priv_pass);
    auto target = UserTarget(u, agent_->port(), 300);
    auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
    IPmsSnmpPacketList* list = nullptr;
    EXPECT_EQ(dispatcher_->send_broad_cast_sync(get.get(), target.get(), &list), -214);
    EXPECT_EQ(list, nullptr);
  }
}

TEST(V3Keys, Rfc3414PasswordToKeyAndLocalisation) {
  velwin::testing::TempRoot root;
  struct Case {
    int protocol;
    oid* hash;
    const char* ku;
    const char* kul;
  } cases[] = {
      {1, usmHMACMD5AuthProtocol, "9faf3283884e92834ebc9847d8edd963", "526f5eed9fcce26f8964c2930787d82b"},
      {2, usmHMACSHA1AuthProtocol, "9fb5cc0381497b3793528939ff788d5d79145211",
       "6695febc9288e36282235fc7151f128497b38f3f"},
  };
  const std::vector<uint8_t> engine = Hex("000000000000000000000002");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    std::vector<uint8_t> ku;
    ASSERT_EQ(PmcV3PasswordToKey(c.protocol, "maplesyrup", &ku), 0);
    EXPECT_EQ(ku, Hex(c.ku));
    // The library localises the key with the engine ID it discovers.
    u_char kul[USM_AUTH_KU_LEN];
    size_t kul_length = sizeof kul;
    ASSERT_EQ(generate_kul(c.hash, 10, engine.data(), engine.size(), ku.data(), ku.size(), kul, &kul_length), 0);
    EXPECT_EQ(std::vector<uint8_t>(kul, kul + kul_length), Hex(c.kul));
  }
  std::vector<uint8_t> key;
  EXPECT_EQ(PmcV3PasswordToKey(3, "maplesyrup", &key), kPmcBadArgument);
}

TEST(V3PeerName, FollowsTheProtocolAndThePort) {
  velwin::testing::TempRoot root;
  struct Case {
    const char* text;
    int32_t protocol;
    uint16_t address_port;
    uint16_t target_port;
    const char* name;
  } cases[] = {
      {"fe80::1", IPmcNetworkAddress::kIpv6, 161, 0, "udp6:[fe80::1]:161"},
      {"192.168.1.20", IPmcNetworkAddress::kIpv4, 0, 16100, "192.168.1.20:16100"},
      {"192.168.1.20", IPmcNetworkAddress::kIpv4, 0, 0, "192.168.1.20"},
      {"0000000a:00a0c9123456", IPmcNetworkAddress::kIpx, 36879, 0, "ipx:0000000a:00a0c9123456/36879"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PmcOwned<PmcUsmTarget> target(PmcCreateUsmTarget(nullptr));
    PmcOwned<CPmcNetworkAddress> address(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
    address->SetProtocol(c.protocol);
    address->SetPort(c.address_port);
    address->Set(c.text, 0, 0);
    target->SetAddress(address.get());
    target->SetPort(c.target_port);
    std::string name;
    ASSERT_EQ(PmcV3PeerName(target.get(), &name), 0);
    EXPECT_EQ(name, c.name);
  }
}

TEST(V3Errors, LibraryResultsMapToTheFrameworkCodes) {
  EXPECT_EQ(PmcMapSnmpStatus(0, -35), 0);
  EXPECT_EQ(PmcMapSnmpStatus(2, 0), -203);
  EXPECT_EQ(PmcMapSnmpStatus(1, -35), -214);  // authentication failure
  EXPECT_EQ(PmcMapSnmpStatus(1, -24), -203);
  EXPECT_EQ(PmcMapSnmpStatus(1, -25), -204);
  EXPECT_EQ(PmcMapSnmpStatus(1, -10000), -204);
  EXPECT_EQ(PmcMapSnmpStatus(1, -12), -205);
  EXPECT_EQ(PmcMapSnmpStatus(1, -62), kPmcNoMemory);
  EXPECT_EQ(PmcMapSnmpStatus(1, -29), kPmcMalformed);
  EXPECT_EQ(PmcMapSnmpStatus(1, -66), kPmcSystemError);
  EXPECT_EQ(PmcMapSnmpStatus(1, -27), kPmcBadArgument);
  EXPECT_EQ(PmcMapSnmpStatus(1, -1), -200);
}


// ---- a bound device's cached session and keys ----

// Every line the "snmp" module logs, for the whole program.
class CapturedLog final : public IPmcLogOutput {
 public:
  static CapturedLog& Get() {
    static CapturedLog* log = [] {
      auto* made = new CapturedLog();
      PmcModuleLogger("snmp")->AddOutput(made);
      return made;
    }();
    return *log;
  }
  int QueryInterface(const char*, void**) override { return -5; }
  void Destroy(bool) override {}
  void Release() override {}
  const char* KindName() const override { return "capture"; }
  const char* OutputName() const override { return "capture"; }
  int WriteLine(const char* line) override {
    lines.emplace_back(line);
    return 0;
  }
  bool Has(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

class V3BindingTest : public AgentSessionTest {
 protected:
  void SetUp() override {
    AgentSessionTest::SetUp();
    CapturedLog::Get().lines.clear();
    mask_ = PmcModuleLogger("snmp")->GetLevelMask();
    PmcModuleLogger("snmp")->SetLevelMask(0xFF);
  }
  void TearDown() override {
    PmcModuleLogger("snmp")->SetLevelMask(mask_);
    AgentSessionTest::TearDown();
  }
  // A request as the option reader makes it: a fresh target for every
  // request, sharing the binding.
  int Get(const std::shared_ptr<PmcV3Binding>& binding, const User& u, uint16_t port, std::string* name = nullptr,
          int32_t timeout = 1000) {
    auto target = UserTarget(u, port, timeout);
    target->SetV3Binding(binding);
    auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
    const int r = dispatcher_->send_sync(get.get(), target.get());
    if (r == 0 && name) *name = Text(get.get(), 0);
    return r;
  }
  uint32_t mask_ = 0;
};

TEST_F(V3BindingTest, RequestsShareOneSessionAndOneDerivationOfEachKey) {
  struct Case {
    const User& user;
    int keys;  // pass phrases of the level
  };
  for (const Case& c : {Case{kUsers[0], 0}, Case{kUsers[2], 1}, Case{kUsers[3], 2}, Case{kUsers[6], 2}}) {
    SCOPED_TRACE(c.user.name);
    auto binding = PmcCreateV3Binding();
    for (int i = 0; i < 4; ++i) {
      std::string name;
      ASSERT_EQ(Get(binding, c.user, agent_->port(), &name), 0);
      EXPECT_EQ(name, "vel-test-printer");
    }
    EXPECT_EQ(binding->counts().key_derivations, c.keys);
    EXPECT_EQ(binding->counts().sessions_opened, 1);
    EXPECT_EQ(binding->counts().drops, 0);
  }
}

// With no engine ID named the library probes first, and the two MD5 keys
// are made while the probe's answer travels; with the engine ID named they
// are made before the session opens. The agent takes the keys of both ways
// and refuses a wrong phrase the same way on both.
TEST_F(V3BindingTest, KeysMadeBesideTheEngineProbeAreThoseMadeBeforeIt) {
  User wrong = kUsers[3];
  wrong.auth_pass = "not-the-auth-phrase";
  int refused[2] = {0, 0};
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "engine ID named" : "engine ID probed");
    const User* users[] = {&kUsers[3], &kUsers[4], &wrong};
    for (const User* user : users) {
      const User& u = *user;
      SCOPED_TRACE(u.name + std::string(" ") + u.auth_pass);
      auto binding = PmcCreateV3Binding();
      auto target = UserTarget(u, agent_->port(), 500);
      if (named) target->SetEngineId(EngineBytes().data(), EngineBytes().size());
      target->SetV3Binding(binding);
      auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
      const int r = dispatcher_->send_sync(get.get(), target.get());
      EXPECT_EQ(binding->counts().key_derivations, 2);
      if (user == &wrong) {
        refused[named] = r;
        continue;
      }
      ASSERT_EQ(r, 0);
      EXPECT_EQ(Text(get.get(), 0), "vel-test-printer");
      EXPECT_EQ(binding->counts().sessions_opened, 1);
    }
  }
  EXPECT_NE(refused[0], 0);
  EXPECT_EQ(refused[0], refused[1]);
}

TEST_F(V3BindingTest, AnswersAndFailuresAreThoseOfUnboundExchanges) {
  User wrong_auth = kUsers[3];
  wrong_auth.auth_pass = "not-the-auth-phrase";
  User unknown = kUsers[1];
  unknown.name = "nobody";
  struct Case {
    const char* what;
    User user;
    int32_t timeout;
  };
  for (const Case& c : {Case{"good", kUsers[5], 1000}, Case{"wrong phrase", wrong_auth, 500},
                        Case{"unknown user", unknown, 500}}) {
    SCOPED_TRACE(c.what);
    auto unbound = UserTarget(c.user, agent_->port(), c.timeout);
    auto plain = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"});
    const int expected = dispatcher_->send_sync(plain.get(), unbound.get());

    auto binding = PmcCreateV3Binding();
    auto bound = UserTarget(c.user, agent_->port(), c.timeout);
    bound->SetV3Binding(binding);
    auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"});
    EXPECT_EQ(dispatcher_->send_sync(get.get(), bound.get()), expected);
    if (expected != 0) continue;
    EXPECT_EQ(Text(get.get(), 0), Text(plain.get(), 0));
    EXPECT_EQ(get->GetVarBindList()->At(1)->GetValue()->Tag(), kPmsNoSuchObject);
    EXPECT_TRUE(bound->Equals(unbound.get()));
    EXPECT_TRUE(bound->GetEngineId()->EqualsBytes(EngineBytes().data(), EngineBytes().size()));
  }
}

TEST_F(V3BindingTest, PassPhraseChangeAndUnbindDropTheKeysAndSayIt) {
  CapturedLog& log = CapturedLog::Get();
  auto binding = PmcCreateV3Binding();
  ASSERT_EQ(Get(binding, kUsers[3], agent_->port()), 0);
  EXPECT_FALSE(log.Has("dropped"));

  User wrong = kUsers[3];
  wrong.priv_pass = "not-the-priv-phrase";
  EXPECT_EQ(Get(binding, wrong, agent_->port(), nullptr, 300), -203);  // the agent cannot read it
  EXPECT_TRUE(log.Has("[v3 binding] cached keys dropped: pass phrase changed."));
  EXPECT_EQ(binding->counts().drops, 1);

  log.lines.clear();
  ASSERT_EQ(Get(binding, kUsers[3], agent_->port()), 0);
  EXPECT_TRUE(log.Has("[v3 binding] cached keys dropped: pass phrase changed."));
  // Both keys were derived anew at each of the two changes.
  EXPECT_EQ(binding->counts().key_derivations, 6);

  log.lines.clear();
  binding.reset();
  EXPECT_TRUE(log.Has("[v3 binding] cached keys dropped: unbind."));
  // No pass phrase reached the log at any level.
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find(kUsers[3].auth_pass), std::string::npos) << line;
    EXPECT_EQ(line.find(kUsers[3].priv_pass), std::string::npos) << line;
  }

  // A binding that never opened a session drops nothing and says nothing.
  log.lines.clear();
  PmcCreateV3Binding().reset();
  EXPECT_FALSE(log.Has("dropped"));
}

TEST_F(V3BindingTest, AnAgentRestartedUnderAnotherEngineIdIsReachedAgain) {
  CapturedLog& log = CapturedLog::Get();
  constexpr char kOther[] = "80000000010a0b0c0d0e0f1011";
  SnmpAgent restarted;
  std::string why;
  ASSERT_TRUE(restarted.Start(&why, V3Config())) << why;
  const uint16_t port = restarted.port();
  auto binding = PmcCreateV3Binding();
  ASSERT_EQ(Get(binding, kUsers[4], port), 0);

  restarted.Stop();
  restarted.KeepPort(port);
  ASSERT_TRUE(restarted.Start(&why, V3Config(kOther))) << why;
  log.lines.clear();
  std::string name;
  auto target = UserTarget(kUsers[4], port);
  target->SetV3Binding(binding);
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  ASSERT_EQ(dispatcher_->send_sync(get.get(), target.get()), 0);
  EXPECT_EQ(Text(get.get(), 0), "vel-test-printer");
  const std::vector<uint8_t> other = Hex(kOther);
  EXPECT_TRUE(target->GetEngineId()->EqualsBytes(other.data(), other.size()));
  EXPECT_TRUE(log.Has("[v3 binding] localised keys dropped: engine ID changed."));
  // The pass phrases did not change: their keys were not derived again.
  EXPECT_EQ(binding->counts().key_derivations, 2);
  EXPECT_EQ(binding->counts().sessions_opened, 2);
  ASSERT_EQ(Get(binding, kUsers[4], port), 0);
  EXPECT_EQ(binding->counts().sessions_opened, 2);
}

TEST_F(V3BindingTest, AnUnboundExchangeWithTheSameUserLeavesTheBindingWorking) {
  // An unbound exchange removes the library's user of its engine and name
  // when it ends; the bound session holds a user of its own, which is not
  // lost with it.
  auto binding = PmcCreateV3Binding();
  ASSERT_EQ(Get(binding, kUsers[5], agent_->port()), 0);
  auto unbound = UserTarget(kUsers[5], agent_->port());
  auto get = Request(kPmsPduGet, {"1.3.6.1.2.1.1.5.0"});
  ASSERT_EQ(dispatcher_->send_sync(get.get(), unbound.get()), 0);
  std::string name;
  ASSERT_EQ(Get(binding, kUsers[5], agent_->port(), &name), 0);
  EXPECT_EQ(name, "vel-test-printer");
  EXPECT_FALSE(CapturedLog::Get().Has("dropped"));
  EXPECT_EQ(binding->counts().sessions_opened, 1);
  EXPECT_EQ(binding->counts().key_derivations, 2);
}


// Two bindings of one user to one device, alive at once with different
// keys, each answered by its own keys in whichever order they speak: the
// library's user of that engine and name is never the other binding's.
TEST_F(V3BindingTest, BindingsOfOneUserKeepTheirKeysApart) {
  struct Variant {
    const char* what;
    User (*make)(User);
  };
  const Variant variants[] = {
      {"auth phrase", [](User u) { u.auth_pass = "not-the-auth-phrase"; return u; }},
      {"priv phrase", [](User u) { u.priv_pass = "not-the-priv-phrase"; return u; }},
      {"auth protocol", [](User u) { u.auth = 3 - u.auth; return u; }},
      {"priv protocol", [](User u) { u.priv = 3 - u.priv; return u; }},
  };
  for (const User& good : kUsers) {
    if (good.level == 0) continue;
    for (const Variant& v : variants) {
      if (good.level == 1 && std::string(v.what).rfind("priv", 0) == 0) continue;
      const User wrong = v.make(good);
      SCOPED_TRACE(good.name + std::string(", wrong ") + v.what);
      int alone = 0;
      {
        auto binding = PmcCreateV3Binding();
        alone = Get(binding, wrong, agent_->port(), nullptr, 300);
      }
      ASSERT_TRUE(alone == kPmcSecurityFailure || alone == kPmcTimeout) << alone;
      for (const bool good_first : {true, false}) {
        SCOPED_TRACE(good_first ? "good first" : "wrong first");
        auto right = PmcCreateV3Binding();
        auto other = PmcCreateV3Binding();
        for (int round = 0; round < 2; ++round) {
          std::string name;
          if (good_first) {
            ASSERT_EQ(Get(right, good, agent_->port(), &name), 0);
          }
          EXPECT_EQ(Get(other, wrong, agent_->port(), nullptr, 300), alone);
          if (!good_first) {
            ASSERT_EQ(Get(right, good, agent_->port(), &name), 0);
          }
          EXPECT_EQ(name, "vel-test-printer");
        }
        EXPECT_EQ(right->counts().sessions_opened, 1);
      }
    }
  }
}

}  // namespace
