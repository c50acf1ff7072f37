/*
 * Exercises the heap calls through their handles alone and judges them by returned pointers, sizes
 * and last errors. Each test makes its own heaps or asks for the process heap, and blocks that a
 * test does not free go when it destroys the heap. Before a last error is compared it is set to 0,
 * so that a value left by an earlier call cannot pass for the expected one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"

namespace {

TEST(Heap, DestroyFreesEverything) {
  // AddressSanitizer's leak check fails the program if a block survives.
  HANDLE heap = HeapCreate(0, 8192, 0);
  ASSERT_NE(heap, nullptr);
  // A hundred blocks from 1 to 3664 bytes, none freed by the test, so releasing them is left to
  // HeapDestroy.
  for (int i = 0; i < 100; ++i) ASSERT_NE(HeapAlloc(heap, 0, size_t(i) * 37 + 1), nullptr);
  void* grown = HeapAlloc(heap, 0, 10);
  // Growth this large normally moves the block, so the heap has to record the new address in place
  // of the old one, or destroying it would free the wrong pointer.
  ASSERT_NE(HeapReAlloc(heap, 0, grown, 100000), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));
  SetLastError(0);
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_EQ(HeapAlloc(heap, 0, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Heap, ZeroedAlignedBlocksAndSizes) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  // The sizes lie on both sides of the 16-byte rounding. Zero still has to give a block, and
  // HeapSize has to report the size asked for: 6564, not the rounded 6576.
  for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{6564}}) {
    auto* block = static_cast<BYTE*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
    EXPECT_EQ(std::vector<BYTE>(block, block + size), std::vector<BYTE>(size, 0)) << size;
    EXPECT_EQ(HeapSize(heap, 0, block), size);
  }
  int foreign = 0;
  EXPECT_EQ(HeapSize(heap, 0, &foreign), static_cast<SIZE_T>(-1));
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST(Heap, ReAlloc) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  auto* block = static_cast<BYTE*>(HeapAlloc(heap, 0, 32));
  std::memset(block, 0x5A, 32);

  // In place only: shrinking works, growing far does not and leaves the block.
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 8), block);
  EXPECT_EQ(HeapSize(heap, 0, block), 8u);
  // The refusal must come before any bookkeeping changes, which the unchanged size of 8 shows.
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 1 << 20), nullptr);
  EXPECT_EQ(HeapSize(heap, 0, block), 8u);

  auto* grown = static_cast<BYTE*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 1 << 20));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::vector<BYTE>(grown, grown + 8), std::vector<BYTE>(8, 0x5A));
  // Clearing has to begin at the shrunk size of 8, not at the first size of 32. Of the 1 MiB only
  // the first 4096 bytes are looked at: 8 kept and 4088 cleared.
  EXPECT_EQ(std::vector<BYTE>(grown + 8, grown + 4096), std::vector<BYTE>(4088, 0)) << "growth zeroed";
  EXPECT_EQ(HeapSize(heap, 0, grown), size_t{1} << 20);
  EXPECT_TRUE(HeapFree(heap, 0, grown));
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST(Heap, BlocksBelongToTheirHeap) {
  HANDLE one = HeapCreate(0, 0, 0);
  HANDLE two = HeapCreate(0, 0, 0);
  void* block = HeapAlloc(one, 0, 16);
  int foreign = 0;
  const struct {
    const char* name;
    HANDLE heap;
    void* block;
  } cases[] = {{"other heap's block", two, block}, {"foreign pointer", one, &foreign}};
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(HeapFree(c.heap, 0, c.block)) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
    SetLastError(0);
    EXPECT_EQ(HeapReAlloc(c.heap, 0, c.block, 64), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
  }
  EXPECT_TRUE(HeapFree(one, 0, nullptr));
  EXPECT_TRUE(HeapFree(one, 0, block));
  EXPECT_FALSE(HeapFree(one, 0, block)) << "freed once";
  EXPECT_TRUE(HeapDestroy(one));
  EXPECT_TRUE(HeapDestroy(two));
}

TEST(Heap, MaximumSize) {
  HANDLE heap = HeapCreate(0, 0, 1000);
  ASSERT_NE(heap, nullptr);
  void* a = HeapAlloc(heap, 0, 600);
  ASSERT_NE(a, nullptr);
  // 600 + 600 = 1200 exceeds 1000. The resize below fails too, as 600 - 600 + 1001 = 1001, and the
  // 400 after it fits because the total may equal the maximum.
  EXPECT_EQ(HeapAlloc(heap, 0, 600), nullptr) << "beyond the maximum";
  EXPECT_EQ(HeapReAlloc(heap, 0, a, 1001), nullptr);
  EXPECT_NE(HeapAlloc(heap, 0, 400), nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, a));
  EXPECT_NE(HeapAlloc(heap, 0, 600), nullptr) << "freed space is usable again";
  EXPECT_TRUE(HeapDestroy(heap));

  SetLastError(0);
  EXPECT_EQ(HeapCreate(0, 2000, 1000), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(HeapCreate(HEAP_GENERATE_EXCEPTIONS, 0, 0), nullptr);
}

TEST(Heap, ProcessHeapIsNeverDestroyed) {
  HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(GetProcessHeap(), heap);
  void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, 24);
  ASSERT_NE(block, nullptr);
  SetLastError(0);
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(HeapFree(heap, 0, block));
}

}  // namespace
