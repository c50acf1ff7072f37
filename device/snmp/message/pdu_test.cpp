#include "message/pdu.h"

#include <gtest/gtest.h>

#include "common/pmc_result.h"
#include "message/snmp_target.h"

namespace {

IPmsOid* Oid(const char* text) { return PmcCreateOid(text, nullptr); }

PmcOwned<PmcVarBindList> ListOf(int n) {
  PmcOwned<PmcVarBindList> list(PmcCreateVarBindList(nullptr));
  for (int i = 1; i <= n; ++i) list->Add(Oid(("1.3." + std::to_string(i)).c_str()), nullptr);
  return list;
}

TEST(PduTest, FreshPduAndNullValues) {
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  EXPECT_EQ(pdu->GetType(), -1);
  EXPECT_EQ(pdu->GetVarBindList(), nullptr);
  EXPECT_EQ(pdu->GetErrorStatus(), 0);
  EXPECT_EQ(pdu->TakeFirstVarBind(), nullptr);
  EXPECT_EQ(pdu->Add(Oid("1.3.6"), nullptr), 0);
  EXPECT_EQ(pdu->GetVarBindList()->At(0)->GetValue()->Tag(), kPmsNull);
  EXPECT_EQ(pdu->Add(nullptr, PmcCreateValue(kPmsInteger, nullptr)), kPmcBadArgument);
  pdu->Clear();
  EXPECT_EQ(pdu->GetErrorStatus(), -1);
  EXPECT_EQ(pdu->GetVarBindList(), nullptr);
}

TEST(PduTest, TimeStampAndEnterpriseChecks) {
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  PmcOwned<IPmsValue> gauge(PmcCreateValue(kPmsGauge32, nullptr));
  EXPECT_EQ(pdu->SetTimeStamp(gauge.get()), kPmcBadArgument);
  IPmsValue* ticks = PmcCreateValue(kPmsTimeTicks, nullptr);
  EXPECT_EQ(pdu->SetTimeStamp(ticks), 0);
  EXPECT_EQ(pdu->GetTimeStamp(), ticks);
  IPmsOid* enterprise = Oid("1.3.6.1.4.1.99");
  EXPECT_EQ(pdu->SetEnterprise(enterprise), 0);
  EXPECT_EQ(pdu->GetEnterprise(), enterprise);  // taken over, not copied
}

TEST(PduTest, CopiesAndEquality) {
  PmcOwned<PmcPdu> a(PmcCreatePdu(nullptr));
  a->SetType(kPmsPduGet);
  a->SetRequestId(5);
  PmcOwned<PmcPdu> b(PmcCreatePdu(nullptr));
  EXPECT_EQ(b->CopyFrom(a.get()), 0);
  EXPECT_EQ(b->GetVarBindList(), nullptr);  // a has no list
  EXPECT_TRUE(b->Equals(a.get()));
  a->Add(Oid("1.3.6"), nullptr);
  EXPECT_FALSE(b->Equals(a.get()));
  int result = 0;
  PmcOwned<PmcPdu> c(a->Clone(&result));
  EXPECT_TRUE(c->Equals(a.get()));
  c->SetRequestId(6);
  EXPECT_FALSE(c->Equals(a.get()));
  PmcOwned<PmcPdu> unset(PmcCreatePdu(nullptr));
  PmcOwned<PmcPdu> unset2(PmcCreatePdu(nullptr));
  EXPECT_FALSE(unset->Equals(unset2.get()));
  // Traps compare time stamps and enterprises, not request ids.
  a->SetType(kPmsPduTrap);
  c->SetType(kPmsPduTrap);
  EXPECT_TRUE(c->Equals(a.get()));
  c->SetEnterprise(Oid("1.3"));
  EXPECT_FALSE(c->Equals(a.get()));
}

TEST(VarBindListTest, MarksRangesAndMoves) {
  auto list = ListOf(3);
  list->MarkOne(7, 2);
  EXPECT_EQ(list->At(0)->GetStatus(), 100);
  EXPECT_EQ(list->At(1)->GetStatus(), 7);
  EXPECT_EQ(list->At(2)->GetStatus(), 100);
  list->MarkAll(0);
  EXPECT_EQ(list->At(1)->GetStatus(), 0);

  int result = 0;
  PmcOwned<PmcVarBindList> range(list->CopyRange(1, 10, &result));
  EXPECT_EQ(range->Count(), 2u);
  EXPECT_EQ(range->At(0)->GetOid()->Text(), "1.3.2");
  EXPECT_EQ(list->CopyRange(3, 1, &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);

  PmcOwned<PmcVarBindList> moved(list->MoveFirst(2, &result));
  EXPECT_EQ(moved->Count(), 2u);
  EXPECT_EQ(list->Count(), 1u);
  EXPECT_EQ(list->At(0)->GetOid()->Text(), "1.3.3");
  PmcOwned<PmcVarBindList> rest(list->MoveFirst(5, &result));
  EXPECT_EQ(rest->Count(), 1u);
  EXPECT_EQ(list->Count(), 0u);

  EXPECT_EQ(moved->RemoveAt(2, nullptr), kPmcBadArgument);
  PmcVarBind* removed = nullptr;
  EXPECT_EQ(moved->RemoveAt(0, &removed), 0);
  EXPECT_EQ(removed->GetOid()->Text(), "1.3.1");
  removed->Destroy();
  IPmsOid* oid = nullptr;
  IPmsValue* value = nullptr;
  EXPECT_EQ(moved->TakeFirst(&oid, &value), 0);
  EXPECT_EQ(oid->Text(), "1.3.2");
  PmcDisposer()(oid);
  PmcDisposer()(value);
  EXPECT_EQ(moved->TakeFirstVarBind(), nullptr);
}

TEST(VarBindListTest, EqualityAndFront) {
  auto a = ListOf(2);
  auto b = ListOf(2);
  EXPECT_TRUE(a->Equals(b.get()));
  b->At(1)->SetStatus(3);
  EXPECT_FALSE(a->Equals(b.get()));
  a->AddFront(Oid("1.2"), nullptr);
  EXPECT_EQ(a->At(0)->GetOid()->Text(), "1.2");
  PmcOwned<PmcVarBind> varbind(PmcCreateVarBind(nullptr));
  PmcOwned<PmcVarBind> other(PmcCreateVarBind(nullptr));
  EXPECT_TRUE(varbind->Equals(other.get()));
  varbind->Set(Oid("1.3"), nullptr);
  EXPECT_FALSE(varbind->Equals(other.get()));
}

TEST(PacketTest, CloneAndEquality) {
  PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(nullptr));
  PmcOwned<PmcSnmpPacket> empty(PmcCreateSnmpPacket(nullptr));
  EXPECT_TRUE(packet->Equals(empty.get()));
  PmcPdu* pdu = PmcCreatePdu(nullptr);
  pdu->SetType(kPmsPduGet);
  packet->SetPdu(pdu);
  PmcCommunityTarget* target = PmcCreateCommunityTarget(nullptr);
  target->SetCommunity("public");
  packet->SetTarget(target);
  int result = 0;
  PmcOwned<PmcSnmpPacket> copy(packet->Clone(&result));
  EXPECT_TRUE(copy->Equals(packet.get()));
  EXPECT_NE(copy->GetPdu(), pdu);
  PmcOwned<IPmsSnmpTarget> taken(copy->TakeTarget());
  EXPECT_EQ(copy->GetTarget(), nullptr);
  EXPECT_FALSE(copy->Equals(packet.get()));
}

}  // namespace
