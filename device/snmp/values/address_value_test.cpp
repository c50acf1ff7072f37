#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "values/value.h"
#include "values/value_test_support.h"

namespace {

using pmc_test::ValueText;

// A value of the tag as created, without checking the outcome.
PmcOwned<IPmsValue> MakeUnchecked(int tag) { return PmcOwned<IPmsValue>(PmcCreateValue(tag, nullptr)); }

std::vector<uint8_t> Bytes(const IPmsValue* value) {
  uint64_t length = 0;
  const uint8_t* data = value->GetBytes(&length, nullptr);
  return std::vector<uint8_t>(data, data + length);
}

TEST(AddressValueTest, FreshValuesHoldTheirLengthOfZeros) {
  EXPECT_EQ(Bytes(MakeUnchecked(kPmsIpAddress).get()), std::vector<uint8_t>(4));
  EXPECT_EQ(ValueText(MakeUnchecked(kPmsAddress16).get()), "0:0:0:0:0:0:0:0");
  EXPECT_EQ(Bytes(MakeUnchecked(kPmsUdpAddress).get()), std::vector<uint8_t>(6));
  EXPECT_EQ(Bytes(MakeUnchecked(kPmsIpxAddress).get()), std::vector<uint8_t>(12));
  EXPECT_EQ(MakeUnchecked(kPmsIpAddress)->SetBytes("abc", 3), kPmcBadArgument);
  EXPECT_EQ(MakeUnchecked(kPmsUdpAddress)->SetBytes("abcdef", 6), 0);
}

TEST(AddressValueTest, TextForms) {
  struct Case {
    int tag;
    const char* text;
    int result;
  } cases[] = {
      {kPmsIpAddress, "192.168.1.256", -2}, {kPmsIpAddress, "10.0.0.1", 0},     {kPmsIpAddress, "10.0.1", -2},
      {kPmsAddress16, "fe80::1", -2},       {kPmsAddress16, "fe80:0:0:0:0:0:0:1", 0},
      {kPmsUdpAddress, "10.1.2.3/161", 0},  {kPmsUdpAddress, "10.1.2.3/65536", -2}, {kPmsUdpAddress, "10.1.2.3", -2},
      {kPmsIpxAddress, "00000001:00a0b0c0d0e0/10000", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto value = MakeUnchecked(c.tag);
    EXPECT_EQ(value->SetFromText(c.text), c.result);
    if (c.result == 0) {
      EXPECT_EQ(ValueText(value.get()), c.text);
    }
  }
  auto ip = MakeUnchecked(kPmsIpAddress);
  ip->SetUnsigned(0x0A000001);
  EXPECT_EQ(ValueText(ip.get()), "10.0.0.1");
  EXPECT_EQ(ip->GetUnsigned(nullptr), 0x0A000001u);
}

TEST(AddressValueTest, UdpTransportAddress) {
  auto udp = MakeUnchecked(kPmsUdpAddress);
  ASSERT_EQ(udp->SetFromText("10.1.2.3/161"), 0);
  EXPECT_EQ(Bytes(udp.get()), (std::vector<uint8_t>{0x0a, 0x01, 0x02, 0x03, 0x00, 0xa1}));
  EXPECT_EQ(udp->GetPort(nullptr), 161);
  PmcOwned<IPmsOid> oid(PmcCreateOid("", nullptr));
  EXPECT_EQ(oid->AppendValue(udp.get(), false), 0);
  EXPECT_EQ(oid->Text(), "1.6.10.1.2.3.0.161");
  EXPECT_EQ(udp->IndexArcCount(false), 8u);
  EXPECT_EQ(udp->IndexArcCount(true), 7u);
  int result = 0;
  PmcOwned<IPmsValue> back(oid->TakeValue(kPmsUdpAddress, &result, false, kPmsAll));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(back->Equals(udp.get()));
  EXPECT_EQ(oid->Text(), "");

  PmcOwned<IPmsOid> implied(PmcCreateOid("1.10.1.2.3.0.161.9", nullptr));
  PmcOwned<IPmsValue> read(implied->TakeValue(kPmsUdpAddress, &result, true, kPmsAll));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ValueText(read.get()), "10.1.2.3/161");
  EXPECT_EQ(implied->Text(), "9");
}

TEST(AddressValueTest, IndexArcsThatDoNotFit) {
  struct Case {
    int tag;
    const char* arcs;
    bool implied;
    int result;
  } cases[] = {
      {kPmsUdpAddress, "5.6.10.1.2.3.0.161", false, -401}, {kPmsUdpAddress, "1.5.10.1.2.3.0.161", false, -401},
      {kPmsIpAddress, "4.10.1.2.256", false, -401},        {kPmsIpAddress, "3.10.1.2", false, -401},
      {kPmsIpAddress, "4.10.1", false, -7},                {kPmsIpAddress, "10.1.2.3", true, 0},
      {kPmsIpxAddress, "5.12.0.0.0.1.0.160.176.192.208.224.144.16", false, 0},
      {kPmsAddress16, "16.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arcs);
    PmcOwned<IPmsOid> oid(PmcCreateOid(c.arcs, nullptr));
    auto value = MakeUnchecked(c.tag);
    EXPECT_EQ(oid->ReadIntoValue(value.get(), c.implied), c.result);
  }
}

TEST(AddressValueTest, IpxTransportAddress) {
  auto ipx = MakeUnchecked(kPmsIpxAddress);
  ASSERT_EQ(ipx->SetFromText("00000001:00a0b0c0d0e0/9010"), 0);
  EXPECT_EQ(ipx->GetPort(nullptr), 0x9010);
  PmcOwned<PmcOctets> text(ipx->TextAsOctets(nullptr));
  EXPECT_STREQ(text->Text(), "00000001:00a0b0c0d0e0/9010");
  // The text's length counts its terminating zero.
  EXPECT_EQ(text->Length(), std::string("00000001:00a0b0c0d0e0/9010").size() + 1);
  PmcOwned<IPmsOid> oid(PmcCreateOid("", nullptr));
  oid->AppendValue(ipx.get(), true);
  EXPECT_EQ(oid->Text(), "5.0.0.0.1.0.160.176.192.208.224.144.16");
  int result = 0;
  PmcOwned<IPmsValue> clone(ipx->Clone(&result));
  EXPECT_TRUE(clone->Equals(ipx.get()));
}

}  // namespace
