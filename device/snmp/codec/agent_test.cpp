// Our messages against Net-SNMP's agent on loopback: the agent must read
// what we encode, and we must read what it answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "codec/codec_test_support.h"
#include "codec/snmpd_fixture.h"
#include "common/pmc_octets.h"

namespace {

using namespace pmc_test;

// One agent process serves the whole suite. The tests build a PDU with Request, send it through
// Ask, which checks what holds for any answer, and then look at the varbinds themselves.
class AgentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    agent_ = new SnmpAgent();
    // A failed start is only remembered here; SetUp then fails each test with the reason.
    started_ = agent_->Start(&why_);
  }
  static void TearDownTestSuite() {
    delete agent_;
    agent_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << why_; }

  // One exchange: our request out, the agent's answer decoded.
  PmcOwned<PmcPdu> Ask(PmcPdu* request, int version, const char* community = "public", bool ipv6 = false) {
    // The version is the number carried in the message: 0 for SNMPv1, 1 for SNMPv2c.
    auto target = Target(version, community);
    int result = 0;
    const std::vector<uint8_t> bytes = Encode(request, target.get(), &result);
    EXPECT_EQ(result, 0);
    const std::vector<uint8_t> answer = agent_->Exchange(bytes, 2000, ipv6);
    // ASSERT cannot be used in a function that returns a value, so the exchange goes on after a
    // missing answer. That works because Keep ignores empty answers and Fill still allocates a
    // buffer for zero bytes; the decode check below then reports a failure too.
    EXPECT_FALSE(answer.empty()) << "no answer from the agent";
    Keep(answer);
    PmcRawPacket raw;
    Fill(&raw, answer);
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    PmcOwned<PmcCommunityTarget> from(PmcCreateCommunityTarget(nullptr));
    // The decoder fills the empty PDU and target handed in, and both still belong to this function
    // afterwards.
    EXPECT_EQ(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), from.get(), 0), 0);
    EXPECT_EQ(from->GetVersion(), version);
    EXPECT_EQ(pdu->GetType(), kPmsPduResponse);
    // The request id proves that this is the answer to our request and not a late one to an
    // earlier request.
    EXPECT_EQ(pdu->GetRequestId(), request->GetRequestId());
    return pdu;
  }

  // With VEL_SNMP_CAPTURE set to a folder, real answers are kept there
  // (the seed corpus of the message decoder's fuzz target comes from it).
  static void Keep(const std::vector<uint8_t>& answer) {
    const char* folder = std::getenv("VEL_SNMP_CAPTURE");
    if (!folder || answer.empty()) return;
    // The count runs on across tests, so in a full run the first test's two answers end in -1 and
    // -2 and the next test starts at -3. A new run starts at 1 again and overwrites files of the
    // same name.
    static int n = 0;
    const std::string name = std::string(folder) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             "-" + std::to_string(++n);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(answer.data()), static_cast<long>(answer.size()));
  }

  static std::string Text(const IPmsValue* value) {
    // TextAsOctets gives an object that must be released; the text is copied into the returned
    // string before that happens.
    PmcOwned<PmcOctets> text(value->TextAsOctets(nullptr));
    return text->Text();
  }

  static PmcOwned<PmcPdu> Request(int type, int32_t id, std::initializer_list<const char*> oids) {
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(type);
    pdu->SetRequestId(id);
    // A request names objects without values, hence the null. A set needs real ones and adds its
    // varbinds itself.
    for (const char* oid : oids) pdu->Add(Oid(oid), nullptr);
    return pdu;
  }

  static SnmpAgent* agent_;
  static bool started_;
  static std::string why_;
};

SnmpAgent* AgentTest::agent_ = nullptr;
bool AgentTest::started_ = false;
std::string AgentTest::why_;

TEST_F(AgentTest, GetOfSystemAndPrinterObjects) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    // The answer must keep the order of these names, since the checks below pick the varbinds by
    // position.
    auto request = Request(kPmsPduGet, 1000 + version,
                           {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.7.0", "1.3.6.1.2.1.43.5.1.1.16.1", "1.3.6.1.2.1.43.8.2.1.9.1.1",
                            "1.3.6.1.2.1.25.3.2.1.3.1", "1.3.6.1.2.1.1.2.0"});
    auto answer = Ask(request.get(), version);
    PmcVarBindList* list = answer->GetVarBindList();
    ASSERT_EQ(list->Count(), 6u);
    EXPECT_EQ(answer->GetErrorStatus(), 0);
    EXPECT_EQ(list->At(0)->GetOid()->Text(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(Text(list->At(0)->GetValue()), "vel-test-printer");
    EXPECT_EQ(list->At(1)->GetValue()->GetSigned(nullptr), 72);
    EXPECT_EQ(Text(list->At(2)->GetValue()), "Vel Printer");
    EXPECT_EQ(list->At(3)->GetValue()->GetSigned(nullptr), 500);
    EXPECT_EQ(Text(list->At(4)->GetValue()), "Vel Laser 1200");
    EXPECT_EQ(list->At(5)->GetValue()->Tag(), kPmsOid);
    EXPECT_EQ(list->At(0)->GetStatus(), 0);
  }
}

// The GetNext walk records the order of the objects, and one GetBulk from the same start must then
// give the same first five.
TEST_F(AgentTest, WalkWithGetNextAndGetBulk) {
  // GetNext from the system group's start visits its objects in order.
  std::string oid = "1.3.6.1.2.1.1";
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    auto answer = Ask(Request(kPmsPduGetNext, 2000 + i, {oid.c_str()}).get(), 1);
    PmcVarBind* varbind = answer->GetVarBindList()->At(0);
    int out = 0;
    const int relation = varbind->GetOid()->CompareText(oid.c_str(), &out);
    EXPECT_TRUE(relation == 2 || relation == 4) << relation;  // below or after the previous one
    // Each answer's name is the next question: the group's own OID leads to 1.3.6.1.2.1.1.1.0, and
    // that one to the object after it.
    oid = varbind->GetOid()->Text();
    seen.push_back(oid);
  }
  EXPECT_EQ(seen.front(), "1.3.6.1.2.1.1.1.0");
  // GetBulk (non-repeaters 0, max-repetitions 5 in the error fields).
  auto bulk = Request(kPmsPduGetBulk, 3000, {"1.3.6.1.2.1.1"});
  // The error status is left alone and stands for the 0 non-repeaters.
  bulk->SetErrorIndex(5);
  auto answer = Ask(bulk.get(), 1);
  // One requested name repeated five times gives five varbinds.
  ASSERT_EQ(answer->GetVarBindList()->Count(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(answer->GetVarBindList()->At(i)->GetOid()->Text(), seen[i]);
}

TEST_F(AgentTest, ErrorsAndExceptions) {
  // SNMPv1: an unknown object is noSuchName at its position.
  auto v1 = Ask(Request(kPmsPduGet, 4000, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"}).get(), 0);
  EXPECT_EQ(v1->GetErrorStatus(), 2);
  // The error index counts from 1, so 2 means the varbind at position 1 of the list.
  EXPECT_EQ(v1->GetErrorIndex(), 2);
  // In a failed answer the varbind not at fault reads 100, not the 0 it has in a successful one;
  // the one at fault carries the error status itself.
  EXPECT_EQ(v1->GetVarBindList()->At(0)->GetStatus(), 100);
  EXPECT_EQ(v1->GetVarBindList()->At(1)->GetStatus(), 2);
  // SNMPv2c: the same object is an exception value; past the end of the
  // view, endOfMibView.
  auto v2 = Ask(Request(kPmsPduGet, 4001, {"1.3.6.1.2.1.1.99.0"}).get(), 1);
  // In SNMPv2c a missing object does not fail the message: the status stays 0 and the varbind's
  // tag tells.
  EXPECT_EQ(v2->GetErrorStatus(), 0);
  EXPECT_EQ(v2->GetVarBindList()->At(0)->GetValue()->Tag(), kPmsNoSuchObject);
  auto end = Ask(Request(kPmsPduGetNext, 4002, {"1.3.6.1.6.3.99"}).get(), 1);
  EXPECT_EQ(end->GetVarBindList()->At(0)->GetValue()->Tag(), kPmsEndOfMibView);
  // A set through the read-only community is refused.
  auto set = Request(kPmsPduSet, 4003, {});
  set->Add(Oid("1.3.6.1.2.1.1.5.0"), Value(kPmsOctetString, "renamed"));
  auto refused = Ask(set.get(), 1);
  // Only the refusal is checked, not which error code the agent picks for it.
  EXPECT_NE(refused->GetErrorStatus(), 0);
  EXPECT_EQ(refused->GetErrorIndex(), 1);
}

TEST_F(AgentTest, OverIpv6Loopback) {
  if (!agent_->has_ipv6()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  auto answer = Ask(Request(kPmsPduGet, 5000, {"1.3.6.1.2.1.1.6.0"}).get(), 1, "public", true);
  EXPECT_EQ(Text(answer->GetVarBindList()->At(0)->GetValue()), "Print room 2");
}

}  // namespace
