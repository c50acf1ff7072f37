#include "values/value.h"

#include <gtest/gtest.h>

#include <string>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "values/value_test_support.h"

namespace {

using pmc_test::ValueText;

PmcOwned<IPmsValue> Make(int tag, const char* text = nullptr) {
  int result = 0;
  PmcOwned<IPmsValue> value(text ? PmcCreateValueFromText(text, tag, &result) : PmcCreateValue(tag, &result));
  EXPECT_EQ(result, 0) << tag;
  return value;
}

TEST(ValueTest, CreationByTag) {
  int result = 0;
  EXPECT_EQ(PmcCreateValue(0x47, &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);
  PmcOwned<IPmsValue> address16(PmcCreateValue(0x48, &result));
  ASSERT_NE(address16, nullptr);
  EXPECT_EQ(address16->IndexElementCount(), 16u);
  EXPECT_EQ(PmcCreateValueWithNumber(5, kPmsGauge32, &result), nullptr);
  EXPECT_EQ(result, kPmcNotSupported);
  PmcOwned<IPmsValue> number(PmcCreateValueWithNumber(-5, kPmsInteger, &result));
  EXPECT_EQ(number->GetSigned(nullptr), kPmcNotSupported);
  EXPECT_EQ(PmcCreateValueFromText("1..3", kPmsOid, &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);
  EXPECT_EQ(PmcCreateValueFromText(nullptr, kPmsInteger, &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);
}

TEST(ValueTest, NumbersFromText) {
  struct Case {
    int tag;
    const char* text;
    const char* back;
  } cases[] = {
      {kPmsGauge32, "-1", "4294967295"}, {kPmsGauge32, "4294967296", "0"}, {kPmsGauge32, "12abc", "12"},
      {kPmsInteger, "  -42", "-42"},     {kPmsInteger, "4294967295", "-1"}, {kPmsTimeTicks, "+7", "7"},
      {kPmsCounter32, "x", "0"},         {kPmsCounter64, "18446744073709551615", "18446744073709551615"},
      {kPmsCounter64, "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueText(Make(c.tag, c.text).get()), c.back);
  }
  int result = 0;
  EXPECT_EQ(PmcCreateValueFromText("12a", kPmsCounter64, &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);
}

TEST(ValueTest, InterfacesByNumber) {
  auto counter = Make(kPmsCounter32);
  int result = 0;
  EXPECT_EQ(counter->Interface(0xF0000041, &result), counter.get());
  EXPECT_EQ(counter->Interface(0xF0000042, &result), counter.get());
  EXPECT_EQ(counter->Interface(0xFF00, &result), counter.get());
  EXPECT_EQ(counter->Interface(0xF000FF00, &result), counter.get());
  EXPECT_EQ(counter->Interface(0xF0000002, &result), nullptr);
  auto udp = Make(kPmsUdpAddress);
  for (uint32_t iid : {0xF000FF02u, 0xF0000040u, 0xF0000004u}) EXPECT_NE(udp->Interface(iid, nullptr), nullptr) << iid;
  EXPECT_EQ(Make(kPmsOctetString)->Interface(0xF0000040, nullptr), nullptr);
  EXPECT_NE(Make(kPmsEndOfMibView)->Interface(0xF000FF01, nullptr), nullptr);
  auto oid = Make(kPmsOid, "1.3");
  EXPECT_EQ(oid->Interface(6, nullptr), static_cast<void*>(oid->AsOid()));
}

TEST(ValueTest, EqualityCloneAssign) {
  auto a = Make(kPmsOctetString, "ab");
  int result = 0;
  PmcOwned<IPmsValue> b(a->Clone(&result));
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_FALSE(a->Equals(Make(kPmsOpaque, "ab").get()));
  EXPECT_EQ(a->Assign(Make(kPmsOpaque, "zz").get()), kPmcBadArgument);
  EXPECT_EQ(a->Assign(Make(kPmsOctetString, "zz").get()), 0);
  EXPECT_EQ(ValueText(a.get()), "zz");
  EXPECT_TRUE(Make(kPmsNull)->Equals(Make(kPmsNull).get()));
  EXPECT_FALSE(Make(kPmsNoSuchObject)->Equals(Make(kPmsNoSuchInstance).get()));
  auto c64 = Make(kPmsCounter64);
  c64->SetHigh(1);
  EXPECT_FALSE(c64->Equals(Make(kPmsCounter64).get()));
  a->Clear();
  EXPECT_EQ(a->IndexElementCount(), 0u);
}

TEST(ValueTest, UnsupportedOperations) {
  auto null = Make(kPmsNull);
  int result = 0;
  ValueText(null.get(), &result);
  EXPECT_EQ(result, kPmcNotSupported);
  EXPECT_EQ(null->SetFromText("1"), kPmcNotSupported);
  EXPECT_EQ(null->SetFromText(nullptr), kPmcBadArgument);
  EXPECT_EQ(Make(kPmsInteger)->GetPort(&result), 0xFFFF);
  EXPECT_EQ(result, kPmcNotSupported);
  EXPECT_EQ(Make(kPmsGauge32)->SetSigned(1), kPmcNotSupported);
  EXPECT_EQ(Make(kPmsInteger)->SetUnsigned(1), kPmcNotSupported);
  uint64_t length = 0;
  Make(kPmsInteger)->GetBytes(nullptr, &result);
  EXPECT_EQ(result, kPmcBadArgument);
  Make(kPmsInteger)->GetBytes(&length, &result);
  EXPECT_EQ(result, kPmcNotSupported);
}

TEST(ValueTest, IndexForms) {
  struct Case {
    int tag;
    const char* text;
    bool implied;
    const char* oid;
  } cases[] = {
      {kPmsInteger, "-1", false, "1.3.4294967295"},
      {kPmsGauge32, "7", true, "1.3.7"},
      {kPmsOctetString, "ab", false, "1.3.2.97.98"},
      {kPmsOctetString, "ab", true, "1.3.97.98"},
      {kPmsOid, "1.3.6", false, "1.3.3.1.3.6"},
      {kPmsOid, "1.3.6", true, "1.3.1.3.6"},
      {kPmsNull, nullptr, false, "1.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oid);
    PmcOwned<IPmsOid> oid(PmcCreateOid("1.3", nullptr));
    oid->ArcCount();  // the count is known before the value is appended
    auto value = Make(c.tag, c.text);
    EXPECT_EQ(oid->AppendValue(value.get(), c.implied), 0);
    EXPECT_EQ(oid->Text(), c.oid);
    EXPECT_EQ(oid->ArcCount(), static_cast<uint32_t>(std::count(oid->Text().begin(), oid->Text().end(), '.') + 1));
    // And back: cut the prefix, take the value.
    EXPECT_EQ(oid->RemovePrefixText("1.3"), c.tag == kPmsNull ? 0 : 0);
    if (c.tag == kPmsNull) continue;
    int result = 0;
    PmcOwned<IPmsValue> back(oid->TakeValue(c.tag, &result, c.implied, kPmsAll));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(back->Equals(value.get()));
    EXPECT_EQ(oid->Text(), "");
  }
}

TEST(ValueTest, ReadingOctetStringsFromIndexArcs) {
  struct Case {
    const char* arcs;
    int result;
    const char* text;
  } cases[] = {
      {"3.97.98", -7, nullptr}, {"2.97.300", -401, nullptr}, {"0", 0, ""}, {"4.97.98", -401, nullptr}, {"2.97.98.5", 0, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arcs);
    PmcOwned<IPmsOid> oid(PmcCreateOid(c.arcs, nullptr));
    auto value = Make(kPmsOctetString, "old");
    EXPECT_EQ(oid->ReadIntoValue(value.get(), false), c.result);
    if (c.text) {
      EXPECT_EQ(ValueText(value.get()), c.text);
    }
  }
  // Implied: as many arcs as asked, never more than the OID has.
  PmcOwned<IPmsOid> oid(PmcCreateOid("97.98.99", nullptr));
  auto value = Make(kPmsOctetString);
  EXPECT_EQ(oid->TakeValueInto(value.get(), true, 2), 0);
  EXPECT_EQ(ValueText(value.get()), "ab");
  EXPECT_EQ(oid->Text(), "99");
}

}  // namespace
