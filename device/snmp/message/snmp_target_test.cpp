#include "message/snmp_target.h"
#include "common/pmc_result.h"
#include "transport/net_services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SnmpTargetTest, FreshTargets) {
  PmcOwned<PmcCommunityTarget> target(PmcCreateCommunityTarget(nullptr));
  EXPECT_EQ(target->GetVersion(), -1);
  EXPECT_EQ(target->GetTimeout(), -1);
  EXPECT_EQ(target->GetRetries(), 0);
  EXPECT_EQ(target->GetMaxMessageSize(), 0);
  EXPECT_EQ(target->GetAddress(), nullptr);
  EXPECT_EQ(target->GetCommunity(), nullptr);
  int result = 0;
  EXPECT_EQ(PmcCreateCommunityTargetVariant(1, &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);
}

TEST(SnmpTargetTest, InterfacesByNumber) {
  PmcOwned<PmcCommunityTarget> community(PmcCreateCommunityTarget(nullptr));
  PmcOwned<PmcUsmTarget> user(PmcCreateUsmTarget(nullptr));
  EXPECT_EQ(community->Kind(), 0);
  EXPECT_EQ(user->Kind(), 1);
  for (int n : {1, 2, 3}) EXPECT_NE(community->InterfaceByNumber(n), nullptr) << n;
  for (int n : {0, 4, 5}) EXPECT_EQ(community->InterfaceByNumber(n), nullptr) << n;
  for (int n : {1, 4, 5}) EXPECT_NE(user->InterfaceByNumber(n), nullptr) << n;
  for (int n : {2, 3, 6}) EXPECT_EQ(user->InterfaceByNumber(n), nullptr) << n;
}

TEST(SnmpTargetTest, UserNameLimit) {
  PmcOwned<PmcUsmTarget> user(PmcCreateUsmTarget(nullptr));
  EXPECT_EQ(user->SetUserName(std::string(33, 'u').c_str()), kPmcBadArgument);
  EXPECT_STREQ(user->GetUserName(), "");
  EXPECT_EQ(user->SetUserName(std::string(32, 'u').c_str()), 0);
  EXPECT_EQ(std::string(user->GetUserName()).size(), 32u);
  EXPECT_EQ(user->SetUserName(nullptr), 0);
  EXPECT_STREQ(user->GetUserName(), "");
  EXPECT_EQ(user->SetEngineId(nullptr, 5), 0);
  EXPECT_EQ(user->GetEngineId()->Length(), 0u);
}

TEST(SnmpTargetTest, EqualityIgnoresAddressesAndCommonFields) {
  PmcOwned<PmcCommunityTarget> a(PmcCreateCommunityTarget(nullptr));
  PmcOwned<PmcCommunityTarget> b(PmcCreateCommunityTarget(nullptr));
  EXPECT_TRUE(a->Equals(b.get()));  // no community on either side
  a->SetCommunity("public");
  b->SetCommunity("public");
  PmcOwned<CPmcNetworkAddress> address(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
  address->Set("10.0.0.1", 1, 161);
  a->SetAddress(address.get());
  a->SetVersion(1);
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_NE(a->GetAddress(), address.get());  // a copy
  EXPECT_STREQ(a->GetAddress()->TextData(), "10.0.0.1");

  PmcOwned<PmcUsmTarget> u(PmcCreateUsmTarget(nullptr));
  PmcOwned<PmcUsmTarget> v(PmcCreateUsmTarget(nullptr));
  u->SetUserName("admin");
  v->SetUserName("admin");
  u->SetEngineId("\x80\x00", 2);
  EXPECT_TRUE(u->Equals(v.get()));
  v->SetPrivPassPhrase("secret");
  EXPECT_FALSE(u->Equals(v.get()));
  EXPECT_FALSE(u->Equals(a.get()));
}

TEST(SnmpTargetTest, CopyAndClone) {
  PmcOwned<PmcUsmTarget> user(PmcCreateUsmTarget(nullptr));
  user->SetUserName("admin");
  user->SetEngineId("\x80\x00\x01", 3);
  user->SetTimeout(3000);
  PmcOwned<PmcCommunityTarget> community(PmcCreateCommunityTarget(nullptr));
  community->SetCommunity("keep");
  EXPECT_EQ(community->CopyFrom(user.get()), kPmcBadArgument);
  EXPECT_STREQ(community->GetCommunity(), "keep");
  EXPECT_EQ(community->GetTimeout(), -1);

  int result = 0;
  PmcOwned<IPmsSnmpTarget> clone(user->Clone(&result));
  ASSERT_EQ(clone->Kind(), 1);
  EXPECT_EQ(clone->GetTimeout(), 3000);
  EXPECT_TRUE(clone->AsUsm()->GetEngineId()->EqualsBytes("\x80\x00\x01", 3));
  clone->Clear();
  EXPECT_EQ(clone->GetTimeout(), -1);
  EXPECT_STREQ(clone->AsUsm()->GetUserName(), "");
}

}  // namespace
