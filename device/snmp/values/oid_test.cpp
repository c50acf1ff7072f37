#include <gtest/gtest.h>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "values/value.h"

namespace {

PmcOwned<IPmsOid> Oid(const char* text) { return PmcOwned<IPmsOid>(PmcCreateOid(text, nullptr)); }

TEST(OidTest, WellFormedTexts) {
  for (const char* good : {"", "1.3.6", "0", "1.0.3", "4294967295"}) EXPECT_TRUE(PmcIsWellFormedOid(good)) << good;
  for (const char* bad : {"01.3", "1.3.06", "1..3", "1.3.", ".1", "1.a", "-1"}) EXPECT_FALSE(PmcIsWellFormedOid(bad)) << bad;
  int result = 0;
  EXPECT_EQ(PmcCreateOid("1.3.", &result), nullptr);
  EXPECT_EQ(result, kPmcBadArgument);
  EXPECT_EQ(Oid(nullptr)->Text(), "");
}

TEST(OidTest, Compare) {
  struct Case {
    const char* self;
    const char* text;
    int answer;
  } cases[] = {
      {"1.3.6", "1.3.6.1", 1}, {"1.3.6.1", "1.3.6", 2}, {"1.3.6.10", "1.3.6.9", 3}, {"1.3.6.9", "1.3.6.10", 4},
      {"1.3.6", "1.3.6", 0},   {"1.3.6", "1.3.61", 3},
  };
  for (const Case& c : cases) {
    int out = 1;
    EXPECT_EQ(Oid(c.self)->CompareText(c.text, &out), c.answer) << c.self << " " << c.text;
    EXPECT_EQ(out, 0);
  }
  int out = 0;
  EXPECT_EQ(Oid("1")->CompareText(nullptr, &out), -1);
  EXPECT_EQ(out, kPmcBadArgument);
  EXPECT_EQ(Oid("1")->CompareOid(nullptr, &out), -1);
}

TEST(OidTest, Arcs) {
  int result = 0;
  EXPECT_EQ(Oid("1.3.6")->Arc(5, &result), kPmsAll);
  EXPECT_EQ(result, kPmcNoValue);
  EXPECT_EQ(Oid("")->Arc(0, &result), kPmsAll);
  EXPECT_EQ(result, kPmcNothing);
  EXPECT_EQ(Oid("1.3.4294967295")->Arc(2, &result), 4294967295u);
  EXPECT_EQ(Oid("1.3.6")->AsValue()->GetUnsigned(&result), 1u);
}

TEST(OidTest, RemoveArcs) {
  struct Case {
    uint32_t start, count;
    int result;
    const char* left;
  } cases[] = {
      {1, kPmsAll, 0, "1"}, {1, 1, 0, "1.6.1"}, {0, 2, 0, "6.1"}, {4, 1, -2, "1.3.6.1"}, {2, 9, 0, "1.3"}, {0, kPmsAll, 0, ""},
  };
  for (const Case& c : cases) {
    auto oid = Oid("1.3.6.1");
    EXPECT_EQ(oid->RemoveArcs(c.start, c.count), c.result);
    EXPECT_EQ(oid->Text(), c.left);
    EXPECT_EQ(oid->ArcCount(), c.left[0] ? static_cast<uint32_t>(std::count(oid->Text().begin(), oid->Text().end(), '.') + 1) : 0u);
  }
}

TEST(OidTest, PrefixesAndFronts) {
  auto oid = Oid("1.3.6.1.2.1");
  EXPECT_EQ(oid->RemovePrefixText("1.3.6.2"), kPmcBadArgument);
  EXPECT_EQ(oid->RemovePrefixText("1.3.6"), 0);
  EXPECT_EQ(oid->Text(), "1.2.1");
  EXPECT_EQ(oid->ArcCount(), 3u);
  auto prefix = Oid("1.2.1");
  EXPECT_EQ(oid->RemovePrefix(prefix.get()), 0);
  EXPECT_EQ(oid->Text(), "");

  auto walk = Oid("43.5.1.1.16.1");
  int result = 0;
  PmcOwned<IPmsOid> front(walk->TakeFrontAsOid(2, &result));
  EXPECT_EQ(front->Text(), "43.5");
  EXPECT_EQ(walk->Text(), "1.1.16.1");
  EXPECT_EQ(walk->TakeFirstArc(&result), 1u);
  PmcOwned<PmcOctets> text(walk->TakeFrontAsOctets(9, &result));
  EXPECT_STREQ(text->Text(), "1.16.1");
  EXPECT_EQ(walk->Text(), "");
  EXPECT_EQ(walk->TakeFirstArc(&result), kPmsAll);
  EXPECT_EQ(result, kPmcNothing);
}

TEST(OidTest, Appending) {
  auto oid = Oid("");
  oid->AppendArc(1);
  oid->AppendText("3.6");
  oid->AppendText("");
  auto more = Oid("1.2");
  EXPECT_EQ(oid->AppendOid(more.get()), 0);
  EXPECT_EQ(oid->AppendOid(Oid("").get()), 0);
  EXPECT_EQ(oid->AppendOid(nullptr), kPmcBadArgument);
  EXPECT_EQ(oid->Text(), "1.3.6.1.2");
  EXPECT_EQ(oid->ArcCount(), 5u);
  EXPECT_EQ(oid->AppendTextValue("10.0.0.1", kPmsIpAddress, false), 0);
  EXPECT_EQ(oid->Text(), "1.3.6.1.2.4.10.0.0.1");
  EXPECT_EQ(oid->AppendTextValue("300.0.0.1", kPmsIpAddress, false), kPmcBadArgument);
  EXPECT_EQ(oid->BecomeIndexFormOf(nullptr, false), kPmcBadArgument);
  PmcOwned<IPmsValue> nine(PmcCreateValueWithNumber(9, kPmsInteger, nullptr));
  EXPECT_EQ(oid->BecomeIndexFormOf(nine.get(), false), 0);
  EXPECT_EQ(oid->Text(), "9");
}

}  // namespace
