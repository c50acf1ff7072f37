#include <gtest/gtest.h>

#include <string>

#include "common/pmc_octets.h"
#include "common/pmc_pointer_list.h"
#include "common/pmc_result.h"
#include "common/pmc_string.h"

namespace {

TEST(PmcStringTest, BlockSteps) {
  struct Case {
    size_t length;
    size_t capacity;
  } cases[] = {{0, 64}, {63, 64}, {64, 128}, {200, 256}, {1023, 1024}, {1024, 1025}, {2000, 2001}};
  for (const Case& c : cases) {
    PmcString s;
    s.Assign(std::string(c.length, 'x').c_str());
    EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
    EXPECT_EQ(s.Length(), c.length);
  }
  PmcString reuse;
  reuse.Assign(std::string(100, 'y').c_str());
  reuse.Assign("short");
  EXPECT_EQ(reuse.Capacity(), 128u);
  EXPECT_STREQ(PmcString().Data(), "");
}

TEST(PmcStringTest, Editing) {
  PmcString s("socket");
  s.Append('.');
  s.Append("log");
  EXPECT_STREQ(s.Data(), "socket.log");
  EXPECT_EQ(s.Find('.'), 6u);
  EXPECT_EQ(s.Find('.', 7), PmcString::npos);
  EXPECT_EQ(s.Find('s', 99), PmcString::npos);
  s.Erase(6, 1);
  EXPECT_STREQ(s.Data(), "socketlog");
  s.Erase(6);
  EXPECT_TRUE(s.Equals("socket"));
  EXPECT_LT(s.Compare("socks"), 0);
  EXPECT_GT(s.Compare("sock"), 0);
  s.Release();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(PmcOctetsTest, BytesAndTexts) {
  PmcOctets octets;
  EXPECT_EQ(octets.Data(), nullptr);
  EXPECT_TRUE(octets.EqualsBytes(nullptr, 0));
  octets.AssignText("ab");
  octets.Append("\0c", 2);
  EXPECT_EQ(octets.Length(), 4u);
  EXPECT_EQ(octets.Data()[4], 0);  // always followed by a zero byte
  EXPECT_FALSE(octets.EqualsText("ab"));
  EXPECT_FALSE(octets.EqualsText(nullptr));
  octets.AppendText(nullptr);
  int result = 0;
  PmcOwned<PmcOctets> copy(octets.Clone(&result));
  EXPECT_TRUE(copy->Equals(&octets));
  EXPECT_FALSE(copy->Equals(nullptr));
  octets.Assign("x", 0);
  EXPECT_EQ(octets.Length(), 0u);
}

struct Item {
  explicit Item(int* alive) : alive(alive) { ++*alive; }
  void Destroy() {
    --*alive;
    delete this;
  }
  int* alive;
};

TEST(PmcPointerListTest, OwnsItsElements) {
  int alive = 0;
  {
    PmcPointerList<Item> list;
    EXPECT_EQ(list.PushBack(nullptr), kPmcBadArgument);
    Item* first = new Item(&alive);
    Item* last = new Item(&alive);
    list.PushBack(last);
    list.PushFront(first);
    EXPECT_EQ(list.Count(), 2u);
    int result = 0;
    auto* it = list.CreateIterator(&result);
    EXPECT_EQ(list.ElementAt(it), first);
    list.Advance(it);
    // Erasing at the last element leaves the iterator at the end and the
    // element alive.
    list.EraseAt(it);
    EXPECT_EQ(list.ElementAt(it), nullptr);
    EXPECT_EQ(alive, 2);
    last->Destroy();
    list.ReleaseIterator(it);
    list.PushBack(new Item(&alive));
    list.PopFront();
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
