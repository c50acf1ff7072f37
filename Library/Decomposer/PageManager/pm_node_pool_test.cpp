// Node pool: the limit, reuse through the free list, growth by whole chunks
// and the reset that keeps only the first chunk.
#include <gtest/gtest.h>

#include <vector>

#include "PageManager/pm_types.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Runs the node pool on a real memory context built over two buffers that the fixture owns. One
// test works with tiny chunks to reach the limit and the free list; the other measures the
// context's used bytes to see when chunks are taken and freed.
class NodePool : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.resize(8u << 20);
    render_.resize(1u << 18);
    memory_ = IMG_Memory_Create(list_.data(), render_.data(), static_cast<uint32_t>(list_.size()),
                                static_cast<uint32_t>(render_.size()), 2, "/tmp/");
    ASSERT_NE(memory_, nullptr);
  }
  void TearDown() override { IMG_Memory_Destroy(memory_); }
  // Bytes in use in the lower area; a change between two calls shows a chunk taken or freed.
  int64_t LowerBytes() {
    IMG_MemoryStatistics s{};
    IMG_Memory_GetStatistics(memory_, &s);
    return s.lower_bytes - s.lower_free_bytes;
  }
  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* memory_ = nullptr;
};

TEST_F(NodePool, LimitThenReuseOfTheNodeGivenBack) {
  PM_NodePool* pool = PM_NodePool_Create(memory_, 64, 5 * 16);  // 4 nodes a chunk, 5 in all
  ASSERT_NE(pool, nullptr);
  std::vector<PM_Node*> nodes;
  for (int i = 0; i < 5; ++i) {
    nodes.push_back(PM_NodePool_Take(pool));
    ASSERT_NE(nodes.back(), nullptr) << i;
    // Without this a Take that forgot to clear the link could pass unnoticed.
    nodes.back()->next = nodes.back();  // dirty the link
  }
  EXPECT_EQ(PM_NodePool_Take(pool), nullptr);
  EXPECT_EQ(PM_NodePool_Count(pool), 5);
  // The pool is at its limit, so the next Take can succeed only because this lowers the count.
  PM_NodePool_Give(pool, nodes[2]);
  PM_Node* again = PM_NodePool_Take(pool);
  EXPECT_EQ(again, nodes[2]);
  EXPECT_EQ(again->next, nullptr) << "a node from the free list has a clear link";
  PM_NodePool_Destroy(pool);
}

TEST_F(NodePool, SecondChunkOnlyWhenTheFirstIsCutAndResetFreesIt) {
  const int64_t before = LowerBytes();
  // 0x20000 bytes make 8192 nodes of 16 bytes, and the limit is far above the 8193 taken.
  PM_NodePool* pool = PM_NodePool_Create(memory_, 0x20000, 0x3E800000);
  ASSERT_NE(pool, nullptr);
  const int64_t oneChunk = LowerBytes();
  for (int i = 0; i < 8192; ++i) ASSERT_NE(PM_NodePool_Take(pool), nullptr);
  EXPECT_EQ(LowerBytes(), oneChunk);
  ASSERT_NE(PM_NodePool_Take(pool), nullptr);
  EXPECT_GT(LowerBytes(), oneChunk) << "the 8193rd node takes a second chunk";
  PM_NodePool_Reset(pool);
  EXPECT_EQ(PM_NodePool_Count(pool), 0);
  EXPECT_EQ(LowerBytes(), oneChunk);
  for (int i = 0; i < 8192; ++i) ASSERT_NE(PM_NodePool_Take(pool), nullptr);
  EXPECT_EQ(LowerBytes(), oneChunk) << "the kept chunk is cut again from its start";
  PM_NodePool_Destroy(pool);
  // Back to the level before Create: chunks, their headers and the pool itself are all freed.
  EXPECT_EQ(LowerBytes(), before);
  PM_NodePool_Destroy(nullptr);
}

}  // namespace
