#include "description/multisz/multi_sz.h"

#include <gtest/gtest.h>

#include <string>

namespace Qvps {
namespace {

// A multi-string from its strings: each with its NUL, then the closing NUL.
std::string MultiSz(std::initializer_list<std::string> strings) {
  std::string run;
  for (const auto& s : strings) run += s + '\0';
  return run + '\0';
}

TEST(CMultiSzA, AddFillsExactlyToTheBuffer) {
  CMultiSzA list;
  EXPECT_FALSE(list.Add(""));
  EXPECT_FALSE(list.Add(nullptr));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetUsedSize(), 0u);

  // used + length + 2 <= 3072 fits; one byte more does not.
  const std::string big(CMultiSzA::kCapacity - 2 - 2, 'x');
  ASSERT_TRUE(list.Add("a"));
  EXPECT_FALSE(list.Add(std::string(big.size() + 1, 'y').c_str()));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(list.Add(big.c_str()));
  EXPECT_EQ(list.GetUsedSize(), CMultiSzA::kCapacity - 1);
  EXPECT_EQ(list.GetBuffer()[CMultiSzA::kCapacity - 1], '\0');
  EXPECT_FALSE(list.Add("z"));
  EXPECT_TRUE(list.AddMultiSz(MultiSz({}).c_str()));  // the closing NUL is already there
  EXPECT_FALSE(list.AddMultiSz(MultiSz({"z"}).c_str()));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(CMultiSzA, AddMultiSzRefusesWhatDoesNotFit) {
  CMultiSzA list;
  const std::string ab = MultiSz({"a", "b"});
  ASSERT_TRUE(list.AddMultiSz(ab.c_str()));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetUsedSize(), 4u);
  EXPECT_STREQ(list.GetAt(1), "b");
  EXPECT_EQ(list.GetAt(2), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_TRUE(list.AddMultiSz(MultiSz({}).c_str()));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_FALSE(list.AddMultiSz(nullptr));

  const std::string tooBig = MultiSz({std::string(CMultiSzA::kCapacity - 4 - 1, 'x')});  // needs 3068 + 1
  EXPECT_FALSE(list.AddMultiSz(tooBig.c_str()));
  EXPECT_EQ(list.GetCount(), 2);
  const std::string fits = MultiSz({std::string(CMultiSzA::kCapacity - 4 - 2, 'x')});
  EXPECT_TRUE(list.AddMultiSz(fits.c_str()));
  EXPECT_EQ(list.GetUsedSize(), CMultiSzA::kCapacity - 1);
}

TEST(CMultiSzA, CursorFindAndCopies) {
  CMultiSzA one;
  one.Add("only");
  EXPECT_EQ(one.GetNext(), nullptr);

  CMultiSzA list;
  list.Add("a");
  list.Add("b");
  EXPECT_STREQ(list.GetAt(0), "a");
  EXPECT_STREQ(list.GetNext(), "b");
  EXPECT_EQ(list.GetNext(), nullptr);
  EXPECT_TRUE(list.Find("b"));
  EXPECT_FALSE(list.Find("B"));
  EXPECT_FALSE(list.Find(nullptr));

  CMultiSzA copy = list;
  list.Add("c");
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_STREQ(copy.GetAt(1), "b");
  EXPECT_FALSE(copy.Find("c"));

  const std::string run = MultiSz({"x", "yy"});
  EXPECT_STREQ(FindInMultiSz(run.c_str(), "yy"), "yy");
  EXPECT_EQ(FindInMultiSz(run.c_str(), "y"), nullptr);
  EXPECT_EQ(FindInMultiSz(nullptr, "y"), nullptr);
}

TEST(CMultiSzPairA, SeparatorPairs) {
  CMultiSzPairA pairs('=');
  const std::string answer = MultiSz({"UserID=abc", "Password="});
  pairs.Assign(answer.c_str());
  EXPECT_EQ(pairs.GetCount(), 4);
  EXPECT_STREQ(pairs.GetValue("Password"), "");
  EXPECT_STREQ(pairs.GetValue("UserID"), "abc");
  EXPECT_EQ(pairs.GetValue("User"), nullptr);
  EXPECT_TRUE(pairs.Find("UserID"));
  EXPECT_FALSE(pairs.Find(nullptr));
  EXPECT_FALSE(pairs.Add("k=v"));
  EXPECT_FALSE(pairs.AddMultiSz(answer.c_str()));
  EXPECT_EQ(pairs.GetCount(), 4);
  EXPECT_STREQ(pairs.GetAt(0), "UserID=abc");
  EXPECT_STREQ(pairs.GetAt(1), "Password=");
  EXPECT_STREQ(pairs.GetAt(3), "");  // count is 2 per pair
  EXPECT_EQ(pairs.GetAt(4), nullptr);
  EXPECT_STREQ(pairs.GetNext(), "Password=");
  EXPECT_EQ(pairs.GetNext(), nullptr);

  pairs.Assign(MultiSz({"A=B=C"}).c_str());
  EXPECT_EQ(pairs.GetValue("B"), nullptr);
  EXPECT_STREQ(pairs.GetValue("A"), "B=C");
  EXPECT_STREQ(pairs.FindKey("A"), "A=B=C");
}

TEST(CMultiSzPairA, TwoStringPairs) {
  CMultiSzPairA pairs(0);
  pairs.Assign(MultiSz({"a", "b", "b", "c"}).c_str());
  EXPECT_EQ(pairs.GetCount(), 4);
  EXPECT_STREQ(pairs.GetValue("a"), "b");
  EXPECT_EQ(pairs.GetValue("b"), nullptr);  // the first "b" is a value
  EXPECT_STREQ(pairs.GetAt(1), "b");        // the second pair's key
  EXPECT_STREQ(pairs.GetAt(3), "");
  EXPECT_STREQ(pairs.GetNext(), "b");
  EXPECT_EQ(pairs.GetNext(), nullptr);
}

TEST(CMultiSzPairA, AssignRefusesOversizedListsAndIndexesStayInside) {
  CMultiSzPairA pairs('=');
  pairs.Assign(MultiSz({std::string(CMultiSzA::kCapacity - 1, 'x')}).c_str());  // 3072 bytes with its NUL
  EXPECT_EQ(pairs.GetCount(), 0);
  EXPECT_EQ(pairs.GetAt(0), nullptr);
  pairs.Assign(nullptr);
  EXPECT_EQ(pairs.GetCount(), 0);

  // Many one-letter entries: count is twice the entries, and indexes past
  // them must stop at the end of the list, not walk past the buffer.
  std::string run;
  for (int i = 0; i < 1535; ++i) run += std::string("k") + '\0';
  run += '\0';
  pairs.Assign(run.c_str());
  ASSERT_EQ(pairs.GetCount(), 3070);
  EXPECT_STREQ(pairs.GetAt(1534), "k");
  EXPECT_STREQ(pairs.GetAt(1535), "");
  EXPECT_STREQ(pairs.GetAt(3069), "");
  EXPECT_EQ(pairs.GetAt(3069), pairs.GetBuffer() + pairs.GetUsedSize());
}

}  // namespace
}  // namespace Qvps
