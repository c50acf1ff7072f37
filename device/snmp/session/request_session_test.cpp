// SNMPv1/v2c exchanges and broadcasts against a responder of the test's own
// that misbehaves on purpose.
#include "session/request_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "common/pmc_result.h"
#include "requests/session_dispatcher.h"
#include "session/udp_responder.h"
#include "transport/net_services.h"
#include "velwin/testing/temp_root.h"

namespace {

using namespace pmc_test;

class RequestSessionTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(PmcCreateSessionDispatcher(&raw_dispatcher_), 0); }
  void TearDown() override { raw_dispatcher_->Destroy(); }

  static PmcOwned<PmcCommunityTarget> To(uint16_t port, int32_t timeout = 1000, int32_t retries = 0,
                                         int64_t max_size = 1400, const char* host = "127.0.0.1") {
    auto target = Target(1, "public", max_size);
    target->SetTimeout(timeout);
    target->SetRetries(retries);
    PmcOwned<CPmcNetworkAddress> address(PmcCreateNetworkAddressFromText(PmcNetworkLookup(), host, port, nullptr));
    target->SetAddress(address.get());
    return target;
  }

  static PmcOwned<PmcPdu> Get(int varbinds, const char* prefix = "1.3.6.1.2.1.1.") {
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(kPmsPduGet);
    for (int i = 1; i <= varbinds; ++i) pdu->Add(Oid((prefix + std::to_string(i) + ".0").c_str()), nullptr);
    return pdu;
  }

  static std::string TextAt(PmcPdu* pdu, uint32_t i) {
    PmcOctets* text = pdu->GetVarBindList()->At(i)->GetValue()->TextAsOctets(nullptr);
    std::string s = text ? text->Text() : "";
    if (text) text->Destroy();
    return s;
  }

  SessionDispatcher* dispatcher() { return raw_dispatcher_; }

 private:
  SessionDispatcher* raw_dispatcher_ = nullptr;
};

TEST_F(RequestSessionTest, ForeignAndUnreadableAnswersAreDroppedWithinTheTry) {
  UdpResponder responder([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    const Request request = DecodeRequest(bytes);
    const Bytes right = Answer(request);
    // Another request's answer, a truncated one, an unreadable one with the
    // right id, then the answer.
    self.Reply(Answer(request, [](PmcPdu* pdu) { pdu->SetRequestId(pdu->GetRequestId() + 1); }), from);
    self.Reply(Bytes(right.begin(), right.end() - 3), from);
    Bytes unreadable = right;
    unreadable[unreadable.size() - 1 - std::string("1.3.6.1.2.1.1.1.0").size() - 1] = 0x47;
    self.Reply(unreadable, from);
    self.Reply(right, from);
  });
  auto target = To(responder.port());
  auto pdu = Get(2);
  pdu->GetVarBindList()->At(0)->SetValue(Value(kPmsInteger, "7"));
  ASSERT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), 0);
  EXPECT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(pdu->GetType(), kPmsPduResponse);
  ASSERT_EQ(pdu->GetVarBindList()->Count(), 2u);
  EXPECT_EQ(TextAt(pdu.get(), 0), "1.3.6.1.2.1.1.1.0");
  EXPECT_EQ(TextAt(pdu.get(), 1), "1.3.6.1.2.1.1.2.0");
  // The target now names the device as it answered.
  EXPECT_EQ(target->GetAddress()->GetPort(), responder.port());
}

TEST_F(RequestSessionTest, AnUnreadableAnswerLeavesTheRequestAsItWas) {
  UdpResponder responder([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    Bytes unreadable = Answer(DecodeRequest(bytes));
    unreadable[unreadable.size() - 1 - std::string("1.3.6.1.2.1.1.1.0").size() - 1] = 0x47;
    self.Reply(unreadable, from);
  });
  auto target = To(responder.port(), 200);
  auto pdu = Get(1);
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), -203);
  EXPECT_EQ(pdu->GetType(), kPmsPduGet);
  ASSERT_EQ(pdu->GetVarBindList()->Count(), 1u);
  EXPECT_EQ(pdu->GetVarBindList()->At(0)->GetValue()->Tag(), kPmsNull);
  // The same session then reads a good answer.
  UdpResponder good([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    self.Reply(Answer(DecodeRequest(bytes)), from);
  });
  auto again = To(good.port());
  ASSERT_EQ(dispatcher()->send_sync(pdu.get(), again.get()), 0);
  EXPECT_EQ(TextAt(pdu.get(), 0), "1.3.6.1.2.1.1.1.0");
}

TEST_F(RequestSessionTest, EachTryWaitsItsTimeOutAndResendsTheSameRequest) {
  UdpResponder silent([](UdpResponder&, const Bytes&, const sockaddr_in&) {});
  auto target = To(silent.port(), 150, 2);
  auto pdu = Get(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), -203);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(440));
  const auto requests = silent.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], requests[1]);
  EXPECT_EQ(requests[1], requests[2]);
  // The request is untouched.
  EXPECT_EQ(pdu->GetType(), kPmsPduGet);
  EXPECT_EQ(pdu->GetVarBindList()->At(0)->GetValue()->Tag(), kPmsNull);
}

TEST_F(RequestSessionTest, NoTryAtAllIsNoAnswerNeverSuccess) {
  UdpResponder responder([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    self.Reply(Answer(DecodeRequest(bytes)), from);
  });
  for (int32_t retries : {-1, -5}) {
    auto target = To(responder.port(), 100, retries);
    auto pdu = Get(1);
    EXPECT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), -203) << retries;
  }
  // A time-out of 0 or below waits for nothing.
  auto target = To(responder.port(), 0, 0);
  auto pdu = Get(1);
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), -203);
}

TEST_F(RequestSessionTest, OversizedAnswerFailsTheReceive) {
  UdpResponder responder([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    const Request request = DecodeRequest(bytes);
    self.Reply(Answer(request, [](PmcPdu* pdu) {
                 pdu->GetVarBindList()->At(0)->SetValue(Value(kPmsOctetString, std::string(3000, 'x').c_str()));
               }),
               from);
  });
  auto target = To(responder.port());
  auto pdu = Get(1);
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), -204);
}

// The agent answers tooBig to anything of more than two varbinds, and
// noSuchName for the OIDs under .9.
void LimitedAgent(UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
  const Request request = DecodeRequest(bytes);
  const uint32_t n = request.pdu->GetVarBindList()->Count();
  self.Reply(Answer(request,
                    [n](PmcPdu* pdu) {
                      if (n > 2) {
                        pdu->SetErrorStatus(1);
                        return;
                      }
                      for (uint32_t i = 0; i < n; ++i)
                        if (pdu->GetVarBindList()->At(i)->GetOid()->Text().find(".9.") != std::string::npos) {
                          pdu->SetErrorStatus(2);
                          pdu->SetErrorIndex(i + 1);
                          return;
                        }
                    }),
             from);
}

TEST_F(RequestSessionTest, TooBigSplitsTheRequestAndMergesTheAnswersInOrder) {
  UdpResponder responder(LimitedAgent);
  auto target = To(responder.port());
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  pdu->SetType(kPmsPduGet);
  for (const char* oid : {"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0", "1.3.6.1.2.1.1.9.0"})
    pdu->Add(Oid(oid), nullptr);
  ASSERT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), 0);
  // One refused request of 4, then fragments of 2 and 2.
  EXPECT_EQ(responder.Requests().size(), 3u);
  ASSERT_EQ(pdu->GetVarBindList()->Count(), 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(TextAt(pdu.get(), i), pdu->GetVarBindList()->At(i)->GetOid()->Text());
  // The second fragment's error at its index 2 is the request's index 4.
  EXPECT_EQ(pdu->GetErrorStatus(), 2);
  EXPECT_EQ(pdu->GetErrorIndex(), 4);

  // Five varbinds: tooBig, fragments of 3 (tooBig again: 2 and 1) and 2.
  auto five = Get(5);
  ASSERT_EQ(dispatcher()->send_sync(five.get(), target.get()), 0);
  ASSERT_EQ(five->GetVarBindList()->Count(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(TextAt(five.get(), i), "1.3.6.1.2.1.1." + std::to_string(i + 1) + ".0");
}

TEST_F(RequestSessionTest, RequestsLargerThanOneMessageAreSentInFragments) {
  UdpResponder responder([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    self.Reply(Answer(DecodeRequest(bytes), [](PmcPdu* pdu) {
                 for (uint32_t i = 0; i < pdu->GetVarBindList()->Count(); ++i)
                   pdu->GetVarBindList()->At(i)->SetValue(Value(kPmsInteger, std::to_string(i).c_str()));
               }),
               from);
  });
  auto target = To(responder.port());
  auto pdu = Get(200, "1.3.6.1.4.1.99999.1.");
  ASSERT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), 0);
  EXPECT_GT(responder.Requests().size(), 2u);
  for (const Bytes& request : responder.Requests()) EXPECT_LE(request.size(), 1400u);
  ASSERT_EQ(pdu->GetVarBindList()->Count(), 200u);
  EXPECT_EQ(pdu->GetVarBindList()->At(199)->GetOid()->Text(), "1.3.6.1.4.1.99999.1.200.0");

  // One varbind that no message can hold: no fragment count, no division
  // by zero.
  PmcOwned<PmcPdu> huge(PmcCreatePdu(nullptr));
  huge->SetType(kPmsPduSet);
  huge->Add(Oid("1.3.6.1.2.1.1.5.0"), Value(kPmsOctetString, std::string(2000, 'y').c_str()));
  EXPECT_EQ(dispatcher()->send_sync(huge.get(), target.get()), kPmcTooLarge);
}

TEST(FragmentPdu, SplitsInOrderWithTheLongerFragmentsFirst) {
  struct Case {
    int varbinds;
    int count;
    int result;
    std::vector<uint32_t> sizes;
  } cases[] = {{5, 3, 0, {2, 2, 1}}, {4, 2, 0, {2, 2}}, {2, 3, -212, {}}, {0, 2, -212, {}}, {3, 0, -2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.varbinds) + " into " + std::to_string(c.count));
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(kPmsPduGet);
    for (int i = 0; i < c.varbinds; ++i) pdu->Add(Oid(("1.3." + std::to_string(i)).c_str()), nullptr);
    PmcPduList* made = nullptr;
    ASSERT_EQ(RequestSession::fragment_pdu(pdu.get(), c.count, &made), c.result);
    PmcOwned<PmcPduList> fragments(made);
    if (c.result) continue;
    ASSERT_EQ(fragments->Count(), c.sizes.size());
    auto* it = fragments->CreateIterator(nullptr);
    int next = 0;
    for (uint32_t size : c.sizes) {
      PmcPdu* fragment = fragments->ElementAt(it);
      ASSERT_EQ(fragment->GetVarBindList()->Count(), size);
      EXPECT_EQ(fragment->GetType(), kPmsPduGet);
      for (uint32_t i = 0; i < size; ++i)
        EXPECT_EQ(fragment->GetVarBindList()->At(i)->GetOid()->Text(), "1.3." + std::to_string(next++));
      fragments->Advance(it);
    }
    fragments->ReleaseIterator(it);
    EXPECT_EQ(pdu->GetVarBindList()->Count(), 0u);
  }
}

TEST_F(RequestSessionTest, BroadcastKeepsOneAnswerPerDeviceOfThisRequest) {
  UdpResponder devices(
      [](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
        const Request request = DecodeRequest(bytes);
        const Bytes answer = Answer(request);
        self.Reply(answer, from, 1);
        self.Reply(answer, from, 1);
        self.Reply(answer, from, 1);
        self.Reply(answer, from, 2);
        // Another request's answer, and an unreadable one.
        self.Reply(Answer(request, [](PmcPdu* pdu) { pdu->SetRequestId(pdu->GetRequestId() + 7); }), from, 3);
        Bytes unreadable = answer;
        unreadable[unreadable.size() - 1 - std::string("1.3.6.1.2.1.1.1.0").size() - 1] = 0x47;
        self.Reply(unreadable, from, 4);
      },
      5);
  auto target = To(devices.port(), 300, 1);
  auto pdu = Get(1);
  IPmsSnmpPacketList* list = nullptr;
  ASSERT_EQ(dispatcher()->send_broad_cast_sync(pdu.get(), target.get(), &list), 0);
  PmcOwned<IPmsSnmpPacketList> answers(list);
  EXPECT_EQ(devices.Requests().size(), 2u);  // retries 1: two tries, one request id
  EXPECT_EQ(devices.Requests()[0], devices.Requests()[1]);
  ASSERT_EQ(answers->Count(), 2u);
  auto* it = answers->CreateIterator(nullptr);
  for (PmcSnmpPacket* packet = answers->ElementAt(it); packet; answers->Advance(it), packet = answers->ElementAt(it)) {
    EXPECT_STREQ(packet->GetTarget()->GetAddress()->TextData(), "127.0.0.1");
    EXPECT_NE(packet->GetTarget()->GetAddress()->GetPort(), devices.port());
    EXPECT_EQ(packet->GetPdu()->GetRequestId(), pdu->GetRequestId());
    EXPECT_EQ(TextAt(packet->GetPdu(), 0), "1.3.6.1.2.1.1.1.0");
  }
  answers->ReleaseIterator(it);
}

TEST_F(RequestSessionTest, BroadcastWithoutTriesSendsNothing) {
  UdpResponder devices([](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    self.Reply(Answer(DecodeRequest(bytes)), from);
  });
  auto target = To(devices.port(), 300, -1);
  auto pdu = Get(1);
  IPmsSnmpPacketList* list = nullptr;
  ASSERT_EQ(dispatcher()->send_broad_cast_sync(pdu.get(), target.get(), &list), 0);
  PmcOwned<IPmsSnmpPacketList> answers(list);
  EXPECT_EQ(answers->Count(), 0u);
  EXPECT_TRUE(devices.Requests().empty());
}

TEST_F(RequestSessionTest, DispatcherRefusesUnknownKindsAndVersions) {
  auto pdu = Get(1);
  auto target = To(1);
  target->SetVersion(2);
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), target.get()), kPmcBadArgument);
  PmcOwned<PmcUsmTarget> user(PmcCreateUsmTarget(nullptr));
  user->SetVersion(1);
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), user.get()), kPmcBadArgument);
  EXPECT_EQ(dispatcher()->send_sync(nullptr, target.get()), kPmcBadArgument);
  // No address.
  auto bare = Target(1, "public");
  EXPECT_EQ(dispatcher()->send_sync(pdu.get(), bare.get()), kPmcBadArgument);
  IPmsSnmpPacketList* list = nullptr;
  EXPECT_EQ(dispatcher()->send_broad_cast_sync(pdu.get(), bare.get(), nullptr), kPmcBadArgument);
  EXPECT_EQ(dispatcher()->send_broad_cast_sync(pdu.get(), bare.get(), &list), kPmcBadArgument);
}

TEST(RequestIds, AreUniqueAcrossThreads) {
  std::vector<int32_t> ids(4000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&ids, t] {
      for (int i = 0; i < 1000; ++i) ids[static_cast<size_t>(t * 1000 + i)] = PmcNextRequestId();
    });
  for (auto& thread : threads) thread.join();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
