// The request objects against a responder of the test's own on loopback:
// how answers become values, and how a walk ends however an agent ends
// its table.
#include "requests/get_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/pmc_result.h"
#include "session/bound_socket.h"
#include "session/udp_responder.h"

namespace {

using namespace pmc_test;

constexpr int kTimeout = 500;

PmcOwned<PmcGetData> NewRequest(uint16_t port, int version = 0, const PmcUserFields& user = {}, uint32_t max_size = 0) {
  PmcOwned<PmcGetData> request(pmc_create_get_data(nullptr));
  EXPECT_EQ(request->init("127.0.0.1", IPmcNetworkAddress::kIpv4, port, version, user, kTimeout, 0, max_size), 0);
  return request;
}

// Answers every request with the PDU change applies.
UdpResponder Answering(std::function<void(PmcPdu*)> change) {
  return UdpResponder([change](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    self.Reply(Answer(DecodeRequest(bytes), change), from);
  });
}

void SetFirst(PmcPdu* pdu, IPmsValue* value) { pdu->GetVarBindList()->At(0)->SetValue(value); }

TEST(GetData, FailsOnErrorStatusNullAndExceptionValues) {
  struct Case {
    const char* what;
    std::function<void(PmcPdu*)> change;
  };
  for (const Case& c : {Case{"error status", [](PmcPdu* p) { p->SetErrorStatus(5); }},
                        Case{"NULL", [](PmcPdu* p) { SetFirst(p, PmcCreateValue(kPmsNull, nullptr)); }},
                        Case{"noSuchObject", [](PmcPdu* p) { SetFirst(p, PmcCreateValue(kPmsNoSuchObject, nullptr)); }},
                        Case{"no varbinds", [](PmcPdu* p) { p->SetVarBindList(PmcCreateVarBindList(nullptr)); }}}) {
    SCOPED_TRACE(c.what);
    UdpResponder agent = Answering(c.change);
    auto request = NewRequest(agent.port());
    ASSERT_EQ(request->add_oid_string("1.3.6.1.2.1.1.5", 1), 0);
    char buffer[16] = "untouched";
    EXPECT_EQ(request->get_data(buffer, sizeof buffer), kPmcNoValue);
    EXPECT_STREQ(buffer, "untouched");
    auto integer = NewRequest(agent.port());
    ASSERT_EQ(integer->add_oid_string("1.3.6.1.2.1.25.2.2", 1), 0);
    int32_t value = 77;
    EXPECT_EQ(integer->get_integer(&value), kPmcNoValue);
    EXPECT_EQ(value, 77);
  }
}

TEST(GetData, TextsAreCutAtTheBufferAndNumbersOfEveryKindRead) {
  UdpResponder agent = Answering([](PmcPdu* p) {
    PmcVarBindList* list = p->GetVarBindList();
    if (list->Count() == 1) SetFirst(p, Value(kPmsOctetString, std::string(300, 'n').c_str()));
    if (list->Count() == 2) {
      list->At(0)->SetValue(PmcCreateValueWithNumber(-5, kPmsInteger, nullptr));
      list->At(1)->SetValue(Value(kPmsGauge32, "4000000000"));
    }
  });
  auto text = NewRequest(agent.port());
  ASSERT_EQ(text->add_oid_string("1.3.6.1.2.1.1.1", 1), 0);
  char buffer[kPmcDataBufferSize];
  ASSERT_EQ(text->get_data(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), std::string(255, 'n'));

  auto numbers = NewRequest(agent.port());
  ASSERT_EQ(numbers->add_oid_string("1.3.6.1.2.1.25.2.2", 1), 0);
  ASSERT_EQ(numbers->add_oid_string("1.3.6.1.2.1.25.2.3", 1), 0);
  int32_t values[3] = {0, 0, 99};
  EXPECT_EQ(numbers->get_integers(values, 3), kPmcNoValue);  // three asked, two answered
  EXPECT_EQ(values[0], kPmcNotSupported);
  EXPECT_EQ(static_cast<uint32_t>(values[1]), 4000000000u);
  EXPECT_EQ(values[2], 99);
}

// An agent of a table of rows under 1.3.6.1.4.1.9.1 that ends it as told.
struct TableAgent {
  int rows = 3;
  std::function<void(PmcPdu*)> end;  // what the answer past the last row is
  std::atomic<int> served{0};
};

UdpResponder ServingTable(TableAgent* table) {
  return UdpResponder([table](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    Request request = DecodeRequest(bytes);
    const std::string asked = request.pdu->GetVarBindList()->At(0)->GetOid()->Text();
    int next = 1;
    if (asked.rfind("1.3.6.1.4.1.9.1.", 0) == 0) next = std::stoi(asked.substr(16)) + 1;
    ++table->served;
    self.Reply(Answer(request,
                      [&](PmcPdu* p) {
                        if (table->rows >= 0 && next > table->rows) {
                          table->end(p);
                          return;
                        }
                        PmcVarBind* vb = p->GetVarBindList()->At(0);
                        vb->SetOid(Oid(("1.3.6.1.4.1.9.1." + std::to_string(next)).c_str()));
                        vb->SetValue(PmcCreateValueWithNumber(next, kPmsInteger, nullptr));
                      }),
               from);
  });
}

TEST(GetData, WalkEndsHoweverTheAgentEndsItsTable) {
  struct Case {
    const char* what;
    std::function<void(PmcPdu*)> end;
    int result;
    size_t rows;
  };
  const Case cases[] = {
      // SNMPv1: noSuchName, echoing the request's OID (under the root).
      {"noSuchName", [](PmcPdu* p) { p->SetErrorStatus(2); }, 0, 3},
      // SNMPv2c: endOfMibView, echoing the OID too.
      {"endOfMibView", [](PmcPdu* p) { SetFirst(p, PmcCreateValue(kPmsEndOfMibView, nullptr)); }, 0, 3},
      // The next object lies outside the table.
      {"past the root",
       [](PmcPdu* p) {
         p->GetVarBindList()->At(0)->SetOid(Oid("1.3.6.1.4.1.10.1"));
         SetFirst(p, PmcCreateValueWithNumber(1, kPmsInteger, nullptr));
       },
       0, 3},
      // The same OID again, with a value: it does not advance.
      {"repeated OID", [](PmcPdu* p) { SetFirst(p, PmcCreateValueWithNumber(1, kPmsInteger, nullptr)); }, 0, 3},
      // An OID that goes backwards.
      {"going back",
       [](PmcPdu* p) {
         p->GetVarBindList()->At(0)->SetOid(Oid("1.3.6.1.4.1.9.1.1"));
         SetFirst(p, PmcCreateValueWithNumber(1, kPmsInteger, nullptr));
       },
       0, 3},
      {"genError", [](PmcPdu* p) { p->SetErrorStatus(5); }, kPmcNoValue, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableAgent table;
    table.end = c.end;
    UdpResponder agent = ServingTable(&table);
    auto request = NewRequest(agent.port());
    ASSERT_EQ(request->add_oid_string("1.3.6.1.4.1.9.1", 0), 0);
    PmcOwned<PmcPduList> rows(PmcCreatePduList(nullptr));
    EXPECT_EQ(request->walk(rows.get(), "1.3.6.1.4.1.9.1"), c.result);
    EXPECT_EQ(rows->Count(), c.rows);
    EXPECT_EQ(table.served, 4);
  }
}

TEST(GetData, WalkOfAnEndlessTableIsCappedAndSaysSo) {
  TableAgent table;
  table.rows = -1;
  UdpResponder agent = ServingTable(&table);
  auto request = NewRequest(agent.port());
  ASSERT_EQ(request->add_oid_string("1.3.6.1.4.1.9.1", 0), 0);
  PmcOwned<PmcPduList> rows(PmcCreatePduList(nullptr));
  EXPECT_EQ(request->walk(rows.get(), "1.3.6.1.4.1.9.1"), kPmcWalkCutOff);
  EXPECT_EQ(rows->Count(), kPmcWalkRowLimit);
}

TEST(GetData, InitMakesTheTargetOfTheSelector) {
  struct Case {
    int32_t protocol;
    const char* address;
    uint32_t asked;
    int64_t made;
  };
  for (const Case& c : {Case{1, "127.0.0.1", 0, 1400}, Case{1, "127.0.0.1", 5000, 1400}, Case{1, "127.0.0.1", 1000, 1000},
                        Case{2, "00000000:000000000001", 0, 546}, Case{2, "00000000:000000000001", 600, 546},
                        Case{2, "00000000:000000000001", 500, 500}}) {
    PmcOwned<PmcGetData> request(pmc_create_get_data(nullptr));
    ASSERT_EQ(request->init(c.address, c.protocol, 161, 0, {}, 100, 0, c.asked), 0) << c.address;
    EXPECT_EQ(request->Target()->GetMaxMessageSize(), c.made) << c.asked;
  }
  PmcOwned<PmcGetData> v1(pmc_create_get_data(nullptr));
  ASSERT_EQ(v1->init("127.0.0.1", 1, 161, 1, {}, 100, 0, 0), 0);
  ASSERT_NE(v1->Target()->AsCommunity(), nullptr);
  EXPECT_EQ(v1->Target()->GetVersion(), 0);

  const std::string long_name(40, 'u');
  PmcUserFields user;
  user.user_name = long_name.c_str();
  PmcOwned<PmcGetData> v3(pmc_create_get_data(nullptr));
  ASSERT_EQ(v3->init("127.0.0.1", 1, 161, 2, user, 100, 0, 0), 0);
  ASSERT_NE(v3->Target()->AsUsm(), nullptr);
  EXPECT_STREQ(v3->Target()->AsUsm()->GetUserName(), "");

  PmcOwned<PmcGetData> wrong(pmc_create_get_data(nullptr));
  EXPECT_EQ(wrong->init("::1", 1, 161, 0, {}, 100, 0, 0), kPmcBadArgument);
  EXPECT_EQ(wrong->set_community(std::string(256, 'c').c_str()), kPmcBadArgument);
  EXPECT_EQ(wrong->set_community(std::string(255, 'c').c_str()), 0);
  EXPECT_EQ(std::strlen(wrong->Community()), 255u);
}

// Requests that share a bound device's socket: one after the other they
// leave from one port and an answer that came twice does not become the
// next request's; from several threads at once each still gets its own.
TEST(GetData, RequestsOfABoundDeviceShareItsSocketAndEachGetsItsOwnAnswer) {
  std::mutex lock;
  std::set<uint16_t> ports;
  UdpResponder agent([&](UdpResponder& self, const Bytes& bytes, const sockaddr_in& from) {
    {
      std::lock_guard<std::mutex> hold(lock);
      ports.insert(ntohs(from.sin_port));
    }
    const Bytes answer = Answer(DecodeRequest(bytes));
    self.Reply(answer, from);
    self.Reply(answer, from);
  });
  PmcUserFields user;
  user.socket = PmcCreateBoundSocket();
  ASSERT_NE(user.socket, nullptr);
  auto ask = [&](int n) {
    auto request = NewRequest(agent.port(), 0, user);
    const std::string oid = "1.3.6.1.4.1.9." + std::to_string(n);
    if (request->add_oid_string(oid.c_str(), 0) != 0) return false;
    char buffer[64] = "";
    return request->get_data(buffer, sizeof buffer) == 0 && std::string(buffer).ends_with(oid);
  };
  for (int n = 0; n < 10; ++n) EXPECT_TRUE(ask(n)) << n;
  EXPECT_EQ(ports.size(), 1u);

  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i)
        if (!ask(100 + t * 20 + i)) ++wrong;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
