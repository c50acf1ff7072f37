// The imager's and the device layer's heaps: unit arithmetic, best and
// first fit, coalescing, the two regions, the lock, the handler, the limit
// and the loan of the free gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "img_memory.h"
#include "Imager/sif_memory.h"

namespace {

using velgfx::heap::HeaderOf;
using velgfx::heap::UnitsFor;

// A request is rounded up to whole 16-byte units and gets one more for the header: 17 bytes give 2
// + 1 = 3, and 16352 bytes are exactly 1022 units, so 1023. For 0xFFFFFFFF the rounding sum would
// wrap in 32 bits; the 64-bit parameter gives 268435456 + 1.
TEST(Heap, RequestsTakeWholeUnitsAndAHeader) {
  EXPECT_EQ(UnitsFor(1), 2);
  EXPECT_EQ(UnitsFor(16), 2);
  EXPECT_EQ(UnitsFor(17), 3);
  EXPECT_EQ(UnitsFor(16352), 1023);
  EXPECT_EQ(UnitsFor(16353), 1024);
  EXPECT_EQ(UnitsFor(0xFFFFFFFFu), 268435457) << "computed without wrapping";
}

TEST(Heap, BlocksBelowTheMinimumAreRefused) {
  std::vector<uint8_t> block(102400);
  EXPECT_EQ(IMG_Heap_Init(block.data(), 102399), nullptr);
  EXPECT_EQ(SIF_Heap_Init(block.data(), 102399), nullptr);
  EXPECT_EQ(IMG_Heap_Init(nullptr, 102400), nullptr);
  IMG_Heap* heap = IMG_Heap_Init(block.data(), 102400);
  ASSERT_NE(heap, nullptr);
  // The IMG_Heap in front takes 104 bytes: (102400 - 104) / 16 = 6393, less one unit leaves 6392.
  // That spare unit covers the up to 15 bytes lost when base is rounded up to a 16-byte address.
  EXPECT_EQ(heap->total, static_cast<int32_t>((102400 - sizeof(IMG_Heap)) / 16) - 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(heap->base) % 16, 0u);
}

// Gives each test a fresh context and, in bare_, a context whose three heap pointers name one
// heap. The vectors own the memory and the heaps only point into it, so they must not be resized
// after SetUp.
class ImagerHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    // One context over two blocks, as the imager job makes it.
    list_.resize(1 << 20);
    render_.resize(1 << 18);
    context_ = IMG_Memory_Create(list_.data(), render_.data(), static_cast<uint32_t>(list_.size()),
                                 static_cast<uint32_t>(render_.size()), 2, "/tmp/");
    ASSERT_NE(context_, nullptr);
    heap_ = context_->list_heap;
    // A heap of its own without a file table, for the exact region sizes.
    bare_block_.resize(1 << 20);
    IMG_Heap* bare = IMG_Heap_Init(bare_block_.data(), static_cast<uint32_t>(bare_block_.size()));
    bare_ = IMG_MemoryContext{bare, bare, bare, nullptr, nullptr, nullptr};
  }
  std::vector<uint8_t> bare_block_;
  IMG_MemoryContext bare_{};
  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* context_ = nullptr;
  IMG_Heap* heap_ = nullptr;
};

TEST_F(ImagerHeap, CreationChecksModeAndSizes) {
  std::vector<uint8_t> a(1 << 18), b(1 << 18);
  EXPECT_EQ(IMG_Memory_Create(a.data(), b.data(), 1 << 18, 1 << 18, 1, "/tmp/"), nullptr);
  // The render block is below kMinBlock, so creation fails after the list heap has already been
  // set up.
  EXPECT_EQ(IMG_Memory_Create(a.data(), b.data(), 1 << 18, 1000, 2, "/tmp/"), nullptr);
  EXPECT_EQ(IMG_Memory_Create(a.data(), b.data(), 1 << 18, 1 << 18, 3, std::string(245, 'x').c_str()), nullptr)
      << "folder longer than 244 characters";
  EXPECT_EQ(context_->current_heap, context_->list_heap);
}

TEST_F(ImagerHeap, BestFitTakesTheClosestBlockAndCutsItsHighEnd) {
  // Free blocks of 40 and 30 units, kept apart by blocks in use.
  void* a = IMG_Memory_Alloc(context_, 39 * 16);
  // The two small blocks stay in use so that a and b, once freed, cannot merge with each other or
  // with the free rest of the region.
  void* keep1 = IMG_Memory_Alloc(context_, 16);
  void* b = IMG_Memory_Alloc(context_, 29 * 16);
  void* keep2 = IMG_Memory_Alloc(context_, 16);
  ASSERT_TRUE(a && b && keep1 && keep2);
  IMG_Memory_Free(context_, a);
  IMG_Memory_Free(context_, b);
  // Both free blocks could hold 28 units, and 30 is closer than 40. Cutting at the high end moves
  // the payload up by 30 - 28 = 2 units, and the header in front of b now describes the 2-unit
  // remainder.
  void* c = IMG_Memory_Alloc(context_, 27 * 16);  // 28 units
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(HeaderOf(c)->size, 28);
  // Two units stay free at the low end of the 30-unit block.
  EXPECT_EQ(static_cast<uint8_t*>(c), static_cast<uint8_t*>(b) + 2 * 16);
  EXPECT_EQ(HeaderOf(b)->size, 2);
}

TEST_F(ImagerHeap, FreeingNeighboursInAnyOrderLeavesOneBlock) {
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& order : orders) {
    // The guards bound the three blocks, so the merged size is exactly 8 + 14 + 20 = 42 units and
    // takes in no other free space. Cutting from the high end puts later blocks lower, hence the
    // search for the lowest address.
    void* guard_low = IMG_Memory_Alloc(context_, 16);
    void* blocks[3] = {IMG_Memory_Alloc(context_, 100), IMG_Memory_Alloc(context_, 200), IMG_Memory_Alloc(context_, 300)};
    void* guard_high = IMG_Memory_Alloc(context_, 16);
    int32_t sum = 0;
    for (void* p : blocks) sum += HeaderOf(p)->size;
    void* lowest = *std::min_element(blocks, blocks + 3);
    for (int i : order) IMG_Memory_Free(context_, blocks[i]);
    EXPECT_EQ(HeaderOf(lowest)->size, sum);
    IMG_Memory_Free(context_, guard_low);
    IMG_Memory_Free(context_, guard_high);
  }
  IMG_MemoryStatistics stats;
  IMG_Memory_GetStatistics(context_, &stats);
  EXPECT_EQ(stats.lower_free_blocks, 1) << "everything merged again";
}

TEST_F(ImagerHeap, RegionsGrowInSteps) {
  // These locals hide the fixture's members of the same names. In the fixture's own list heap the
  // file table has already moved lower_top, so the exact figures below hold only for the bare
  // heap.
  IMG_MemoryContext* context_ = &bare_;
  IMG_Heap* heap_ = bare_.list_heap;
  // 16352 bytes take 1023 units, so the region grows by the minimum of 1024. What is left cannot
  // hold the next request of 1024 units, which forces a second step to 2048.
  void* p = IMG_Memory_Alloc(context_, 16352);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(heap_->lower_top, 1024) << "one growth step of 1024 units";
  void* q = IMG_Memory_Alloc(context_, 16353);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(heap_->lower_top, 2048) << "the remaining unit joins the next step";
  void* u = IMG_Memory_AllocUpper(context_, 100);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(heap_->upper_size, 1024);
  EXPECT_EQ(velgfx::heap::HeaderOf(u), velgfx::heap::UnitAt(heap_->base, heap_->total - HeaderOf(u)->size))
      << "upper blocks are cut from the region's top end";
}

TEST_F(ImagerHeap, FreeingTheLowestUpperBlockShrinksTheRegion) {
  // 16368 bytes are 1023 units plus the header, so each block fills one growth step with no
  // remainder.
  void* top = IMG_Memory_AllocUpper(context_, 16368);  // exactly the first step
  void* low = IMG_Memory_AllocUpper(context_, 16368);  // exactly a second step below
  ASSERT_TRUE(top && low);
  EXPECT_EQ(heap_->upper_size, 2048);
  IMG_Memory_FreeUpper(context_, top);
  EXPECT_EQ(heap_->upper_size, 2048) << "a block above the lowest keeps the size";
  // The freed block merges with the free one above it into 2048 units starting at the region's
  // lowest unit, so a single free gives back both steps.
  IMG_Memory_FreeUpper(context_, low);
  EXPECT_EQ(heap_->upper_size, 0) << "the whole region went back to the gap";
}

TEST_F(ImagerHeap, UpperLimitLockAndHandler) {
  // The limit is passed in bytes and kept as 3000 units. Each 1000-byte request takes 64 units, so
  // a step holds 16 blocks; after two steps a third would make 3072 units, and the loop ends on
  // null.
  IMG_Memory_SetUpperLimit(context_, 3000 * 16, nullptr, nullptr);
  std::vector<void*> blocks;
  while (void* p = IMG_Memory_AllocUpper(context_, 1000)) blocks.push_back(p);
  EXPECT_LE(heap_->upper_size, 3000);
  EXPECT_EQ(heap_->upper_size, 2048) << "a third step would pass the limit";

  // The lower region meets the upper one: the handler frees upper blocks.
  struct State {
    IMG_MemoryContext* context;
    std::vector<void*>* blocks;
    int calls = 0;
  } state{context_, &blocks};
  auto handler = [](void* argument, int32_t) -> int32_t {
    auto* s = static_cast<State*>(argument);
    ++s->calls;
    // Later blocks lie lower, so freeing in reverse order starts at the region's lowest block and
    // lets the region shrink with each free.
    for (auto it = s->blocks->rbegin(); it != s->blocks->rend(); ++it) IMG_Memory_FreeUpper(s->context, *it);
    s->blocks->clear();
    return 0;
  };
  // The fields are set directly because IMG_Memory_SetUpperLimit would record the current 2048
  // units as the baseline, and the lower allocation would then be refused before the handler is
  // asked.
  heap_->upper_limit = -1;
  heap_->upper_baseline = -1;
  heap_->handler = handler;
  heap_->handler_argument = &state;
  // The request of room - 64 bytes takes three units fewer than the space below the upper region.
  // The file table already occupies more than that, so growth fails until the handler has given
  // back the 2048 upper units.
  const int32_t room = (heap_->total - heap_->upper_size) * 16;
  IMG_Memory_DisableUpper(context_);
  EXPECT_EQ(IMG_Memory_Alloc(context_, static_cast<uint32_t>(room - 64)), nullptr);
  EXPECT_EQ(state.calls, 0) << "no handler while the upper region is locked";
  EXPECT_EQ(IMG_Memory_AllocUpper(context_, 16), nullptr);
  IMG_Memory_EnableUpper(context_);
  EXPECT_NE(IMG_Memory_Alloc(context_, static_cast<uint32_t>(room - 64)), nullptr);
  EXPECT_EQ(state.calls, 1);
}

TEST_F(ImagerHeap, LentGapBlocksAllocationButNotFrees) {
  void* a = IMG_Memory_Alloc(context_, 1000);
  void* b = IMG_Memory_Alloc(context_, 1000);
  IMG_Memory_Free(context_, a);
  void* address = nullptr;
  int32_t size = 0;
  IMG_Memory_LendFreeTail(context_, &address, &size);
  EXPECT_EQ(size, (heap_->total - heap_->upper_size - heap_->lower_top) * 16);
  EXPECT_EQ(address, heap_->base + static_cast<int64_t>(heap_->lower_top) * 16);
  EXPECT_EQ(IMG_Memory_Alloc(context_, 16), nullptr) << "even though a fitting block is free";
  EXPECT_EQ(IMG_Memory_AllocUpper(context_, 16), nullptr);
  // Freeing stays allowed while the gap is lent: the block lies below lower_top, outside the lent
  // bytes.
  IMG_Memory_Free(context_, b);
  // The render heap is not lent.
  IMG_Memory_UseRenderHeap(context_);
  EXPECT_NE(IMG_Memory_Alloc(context_, 16), nullptr);
  IMG_Memory_UseListHeap(context_);
  IMG_Memory_ReturnFreeTail(context_, address);
  EXPECT_NE(IMG_Memory_Alloc(context_, 16), nullptr);
}

TEST(DeviceHeap, FailsWhenFullAndRecoversAfterFrees) {
  std::vector<uint8_t> block(200000);
  SIF_MemoryContext* context = SIF_Memory_Create(block.data(), static_cast<uint32_t>(block.size()), 1, "/tmp/");
  ASSERT_NE(context, nullptr);
  // The refused call gets the block in which the first context lives, so the rest of the test also
  // relies on a wrong mode leaving that block untouched.
  EXPECT_EQ(SIF_Memory_Create(block.data(), static_cast<uint32_t>(block.size()), 2, "/tmp/"), nullptr);
  std::vector<void*> taken;
  while (void* p = SIF_Memory_Alloc(context, 1000)) taken.push_back(p);
  EXPECT_GT(taken.size(), 100u);
  EXPECT_EQ(SIF_Memory_Alloc(context, 1000), nullptr);
  for (void* p : taken) SIF_Memory_Free(context, p);
  // 100000 bytes take 6251 units while each freed block has only 64, so this succeeds only if many
  // neighbours have merged.
  EXPECT_NE(SIF_Memory_Alloc(context, 100000), nullptr) << "freed neighbours merged into one block";
  SIF_Memory_Destroy(context);
}

// Random allocations and frees keep every block inside its heap, aligned and
// apart from the others, and all memory comes back.
TEST(DeviceHeap, RandomTrafficKeepsBlocksApart) {
  std::vector<uint8_t> block(1 << 20);
  SIF_MemoryContext* context = SIF_Memory_Create(block.data(), static_cast<uint32_t>(block.size()), 1, "/tmp/");
  ASSERT_NE(context, nullptr);
  SIF_Heap* heap = context->heap;
  const velgfx::heap::FreeList list{&heap->sentinel, &heap->rover};
  // Free bytes minus region bytes is the negative of the bytes in use. Growth adds the same amount
  // to both, so the figure can be compared at the end even though the region has grown meanwhile.
  const int64_t free_before = velgfx::heap::Measure(list).free_bytes - int64_t{heap->lower_top} * 16;
  std::mt19937 random(7);
  std::vector<std::pair<uint8_t*, uint32_t>> live;
  for (int i = 0; i < 5000; ++i) {
    // About two rounds in three allocate, so the heap fills up and failed requests become part of
    // the traffic; the fixed seed makes a run repeatable.
    if (live.empty() || random() % 3 != 0) {
      const uint32_t size = 1 + random() % 3000;
      auto* p = static_cast<uint8_t*>(SIF_Memory_Alloc(context, size));
      if (!p) continue;
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
      ASSERT_GE(p, block.data());
      ASSERT_LE(p + size, block.data() + block.size());
      std::memset(p, static_cast<int>(live.size() & 0xFF), size);
      live.emplace_back(p, size);
    } else {
      const size_t at = random() % live.size();
      // The pair is copied, not referenced, because the erase below would otherwise change or end
      // what p and size name.
      const auto [p, size] = live[at];
      const auto fill = static_cast<uint8_t>(p[0]);
      for (uint32_t k = 0; k < size; ++k) ASSERT_EQ(p[k], fill) << "a block was overwritten";
      SIF_Memory_Free(context, p);
      live.erase(live.begin() + static_cast<ptrdiff_t>(at));
    }
  }
  for (const auto& [p, size] : live) SIF_Memory_Free(context, p);
  EXPECT_EQ(velgfx::heap::Measure(list).free_bytes - int64_t{heap->lower_top} * 16, free_before)
      << "every byte came back";
  SIF_Memory_Destroy(context);
}

}  // namespace
