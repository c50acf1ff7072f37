// The job-data container: its block byte for byte, and when it is built
// again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_send_data.h"

namespace {

std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

std::vector<BYTE> BuildAll(CRenderSendData& container) {
  DWORD size = 0;
  const BYTE* block = nullptr;
  if (container.Build(&size, &block) == 0) return {};
  return std::vector<BYTE>(block, block + size);
}

TEST(RenderSendData, BlockLayout) {
  struct Item {
    int id;
    std::string data;
  };
  const struct {
    const char* name;
    std::vector<Item> items;
    std::vector<BYTE> block;
  } kCases[] = {
      {"one item of 5 bytes is padded to 8",
       {{0x2001, std::string("A\0B\0\0", 5)}},
       Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x0C, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0x10, 0, 0, 0,
              0x01, 0x20, 0, 0, 5, 0, 0, 0, 'A', 0, 'B', 0, 0, 0, 0, 0,
              0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
      {"items keep their order, a multiple of 4 has no padding",
       {{0x1002, "IJvQ"}, {0x2008, "xyz"}},
       Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x0C, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0x18, 0, 0, 0,
              0x02, 0x10, 0, 0, 4, 0, 0, 0, 'I', 'J', 'v', 'Q',
              0x08, 0x20, 0, 0, 3, 0, 0, 0, 'x', 'y', 'z', 0,
              0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CRenderSendData container;
    for (const Item& item : c.items) {
      const DWORD size = static_cast<DWORD>(item.data.size());
      EXPECT_EQ(container.AddItem(item.id, size, item.data.data()), size);
    }
    EXPECT_EQ(BuildAll(container), c.block);
  }
}

TEST(RenderSendData, EmptyItemsAndRebuilds) {
  CRenderSendData container;
  DWORD size = 7;
  const BYTE* block = nullptr;
  EXPECT_EQ(container.AddItem(0x2001, 0, "x"), 0u) << "an empty item is not added";
  EXPECT_EQ(container.Build(&size, &block), 0u) << "no items, no block";
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(block, nullptr);

  container.AddItem(0x1002, 4, "abcd");
  EXPECT_EQ(container.Build(nullptr, &block), 0u);
  ASSERT_EQ(container.Build(&size, &block), 40u);
  const BYTE* first = block;
  EXPECT_EQ(container.Build(&size, &block), 40u);
  EXPECT_EQ(block, first) << "unchanged: the same block";
  container.AddItem(0x2003, 1, "c");
  EXPECT_EQ(container.Build(&size, &block), 52u) << "an added item builds again";
  EXPECT_EQ(block[12], 2) << "item count";
}

}  // namespace
