/*
 * Tests the local and global memory calls through their public functions on the real heap. The
 * cases follow a block through its states: fixed or moveable, locked, discarded, resized and
 * freed, with the return value and the last error checked together where both carry the answer.
 * Tables drive the resizing and bad-argument tests. Handles that are stale or were never allocated
 * are passed in on purpose, since they must be reported as errors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"

namespace {

TEST(LocalMemory, FixedBlocksAndForeignPointers) {
  auto* zeroed = static_cast<BYTE*>(LocalAlloc(LPTR, 16));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zeroed[i], 0);
  // The address of a local variable, which no allocation call has handed out.
  int foreign = 0;
  SetLastError(0);
  // A failed free returns its argument, a successful one null.
  EXPECT_EQ(LocalFree(&foreign), &foreign);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(LocalFree(zeroed), nullptr);
  // The stale address is only looked up. Nothing is allocated between the two calls, so it cannot
  // have become a live block again.
  EXPECT_EQ(LocalFree(zeroed), zeroed) << "a block is freed once";
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  SetLastError(0);
  EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 16), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Global and local blocks share one heap: either call frees either.
  auto* global = static_cast<BYTE*>(GlobalAlloc(GPTR, 8));
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global[7], 0);
  EXPECT_EQ(LocalFree(global), nullptr);
  EXPECT_EQ(GlobalFree(LocalAlloc(LPTR, 4)), nullptr);
  EXPECT_EQ(GlobalFree(&foreign), &foreign);
  EXPECT_EQ(LocalFree(GlobalAlloc(GHND, 4)), nullptr) << "moveable blocks too";
}

TEST(GlobalMemory, FixedBlockIsItsOwnHandle) {
  auto* block = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, 10));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  // Two locks and a single unlock: with a count, the block would now be locked once.
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_TRUE(GlobalUnlock(block)) << "a fixed block keeps no lock count";
  EXPECT_EQ(GlobalSize(block), 10u);
  EXPECT_EQ(GlobalHandle(block), block);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlockLockCount) {
  HGLOBAL handle = GlobalAlloc(GHND, 100);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalSize(handle), 100u);
  auto* data = static_cast<BYTE*>(GlobalLock(handle));
  ASSERT_NE(data, nullptr);
  EXPECT_NE(static_cast<void*>(data), handle) << "a moveable block's handle is not its address";
  // Reads the first field of the slot through the handle, so it depends on the data pointer
  // staying first.
  EXPECT_EQ(*static_cast<void**>(handle), data) << "the handle points at the data's address";
  EXPECT_EQ(std::vector<BYTE>(data, data + 100), std::vector<BYTE>(100, 0));
  EXPECT_EQ(GlobalHandle(data), handle);
  // The second lock; the count is now 2 and the three unlocks below each get a different answer.
  EXPECT_EQ(GlobalLock(handle), data);

  EXPECT_TRUE(GlobalUnlock(handle)) << "still locked once";
  // A value that is not NO_ERROR, so the check fails if the last unlock leaves the error alone.
  SetLastError(1234);
  EXPECT_FALSE(GlobalUnlock(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked: FALSE without an error";
  EXPECT_FALSE(GlobalUnlock(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  GlobalLock(handle);
  EXPECT_EQ(GlobalFree(handle), nullptr) << "a locked block is freed all the same";
  SetLastError(0);
  EXPECT_EQ(GlobalLock(handle), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Freeing must also remove the data address from the reverse lookup.
  EXPECT_EQ(GlobalHandle(data), nullptr);
}

TEST(GlobalMemory, DiscardedBlock) {
  // Size 0 gives a valid handle with no data behind it.
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalSize(handle), 0u);
  SetLastError(0);
  EXPECT_EQ(GlobalLock(handle), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
  // Giving it a size brings the data back.
  EXPECT_EQ(GlobalReAlloc(handle, 8, GMEM_ZEROINIT), handle);
  auto* data = static_cast<BYTE*>(GlobalLock(handle));
  ASSERT_NE(data, nullptr);
  // The last of the 8 bytes, which shows that zeroing reaches the end of the new data.
  EXPECT_EQ(data[7], 0);
  GlobalUnlock(handle);
  // Size 0 with GMEM_MOVEABLE discards an unlocked block again.
  EXPECT_EQ(GlobalReAlloc(handle, 0, GMEM_MOVEABLE), handle);
  // The handle outlives its data: locking fails, yet the free below still accepts it.
  EXPECT_EQ(GlobalLock(handle), nullptr);
  EXPECT_EQ(GlobalFree(handle), nullptr);
}

// Runs one sequence of shrinking and growing over the kinds of block. Data may move if the block
// is moveable and unlocked, or if the call passes GMEM_MOVEABLE; the last two rows have neither.
TEST(GlobalMemory, ReAllocKeepsContentAndZeroesGrowth) {
  const struct {
    const char* name;
    UINT alloc;
    bool lock;  // locked during the call
    UINT flags;
    bool moves_allowed;
  } cases[] = {
      {"moveable unlocked", GMEM_MOVEABLE, false, GMEM_ZEROINIT, true},
      {"moveable locked, GMEM_MOVEABLE", GMEM_MOVEABLE, true, GMEM_ZEROINIT | GMEM_MOVEABLE, true},
      {"fixed, GMEM_MOVEABLE", GMEM_FIXED, false, GMEM_ZEROINIT | GMEM_MOVEABLE, true},
      {"moveable locked", GMEM_MOVEABLE, true, GMEM_ZEROINIT, false},
      {"fixed", GMEM_FIXED, false, GMEM_ZEROINIT, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL handle = GlobalAlloc(c.alloc, 16);
    ASSERT_NE(handle, nullptr);
    // For a fixed block this returns the block's own address, so both kinds can share the code
    // below.
    auto* data = static_cast<BYTE*>(GlobalLock(handle));
    std::memset(data, 0xAB, 16);
    // The rows with lock set keep a count of 1 during both calls. For a fixed block the unlock
    // changes nothing.
    if (!c.lock) GlobalUnlock(handle);

    // Shrinking always works in place.
    HGLOBAL shrunk = GlobalReAlloc(handle, 4, c.flags);
    // Stops the test on a mismatch, since the steps below go on using the old handle.
    ASSERT_EQ(shrunk, handle);
    EXPECT_EQ(GlobalSize(handle), 4u);

    // Growing far beyond needs a move.
    SetLastError(0);
    // 1 << 20 is 1,048,576 bytes, far more than the heap sets aside for a 16-byte request, so
    // growing in place is out of the question.
    HGLOBAL grown = GlobalReAlloc(handle, 1 << 20, c.flags);
    if (!c.moves_allowed) {
      EXPECT_EQ(grown, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
      // The failed call leaves the block as the shrinking left it, still valid and still to be
      // freed.
      EXPECT_EQ(GlobalSize(handle), 4u) << "unchanged";
      EXPECT_EQ(GlobalFree(handle), nullptr);
      continue;
    }
    ASSERT_NE(grown, nullptr);
    if (c.alloc == GMEM_MOVEABLE) {
      EXPECT_EQ(grown, handle) << "a moveable block keeps its handle";
    }
    EXPECT_EQ(GlobalSize(grown), size_t{1} << 20);
    auto* moved = static_cast<BYTE*>(GlobalLock(grown));
    // Only the 4 bytes that survived the shrinking count as content.
    EXPECT_EQ(std::vector<BYTE>(moved, moved + 4), std::vector<BYTE>(4, 0xAB));
    // Bytes 4 to 15 held 0xAB before the shrinking, so this also shows that zeroing starts at the
    // recorded size of 4 and not at the original 16.
    EXPECT_EQ(std::vector<BYTE>(moved + 4, moved + 64), std::vector<BYTE>(60, 0)) << "growth zeroed";
    // The reverse lookup must know the new address.
    EXPECT_EQ(GlobalHandle(moved), grown);
    // Also frees the row that is still locked.
    EXPECT_EQ(GlobalFree(grown), nullptr);
  }
}

TEST(GlobalMemory, ModifyTurnsFixedIntoMoveable) {
  auto* block = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, 8));
  ASSERT_NE(block, nullptr);
  block[0] = 7;
  // 999 would need a resize if the size were used.
  EXPECT_EQ(GlobalReAlloc(block, 999, GMEM_MODIFY), block) << "without GMEM_MOVEABLE nothing changes";
  EXPECT_EQ(GlobalSize(block), 8u) << "the size is ignored";
  HGLOBAL handle = GlobalReAlloc(block, 0, GMEM_MODIFY | GMEM_MOVEABLE);
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(handle, static_cast<HGLOBAL>(block));
  EXPECT_EQ(GlobalLock(handle), block) << "the data stays where it is";
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(GlobalSize(handle), 8u);
  // The address now belongs to the new handle's data, and GlobalFree accepts only handles.
  EXPECT_EQ(GlobalFree(block), block) << "the old address is no handle any more";
  EXPECT_EQ(GlobalFree(handle), nullptr);
}

// Each lambda turns the failure value of its call into true, so calls with different return types
// fit one table.
TEST(GlobalMemory, BadArguments) {
  int foreign = 0;
  // Each call fails (true) with its error.
  const struct {
    const char* name;
    std::function<bool()> call;
    // The row with a bad re-allocation flag also passes a foreign pointer, yet expects
    // ERROR_INVALID_PARAMETER: flags are checked before the handle.
    DWORD error;
  } cases[] = {
      {"unknown flag", [] { return !GlobalAlloc(0x8000, 4); }, ERROR_INVALID_PARAMETER},
      {"lock", [&] { return !GlobalLock(&foreign); }, ERROR_INVALID_HANDLE},
      {"unlock", [&] { return !GlobalUnlock(&foreign); }, ERROR_INVALID_HANDLE},
      {"size", [&] { return GlobalSize(&foreign) == 0; }, ERROR_INVALID_HANDLE},
      {"handle", [&] { return !GlobalHandle(&foreign); }, ERROR_INVALID_HANDLE},
      {"re-allocation", [&] { return !GlobalReAlloc(&foreign, 4, GMEM_MOVEABLE); }, ERROR_INVALID_HANDLE},
      {"re-allocation flag", [&] { return !GlobalReAlloc(&foreign, 4, 0x8000); }, ERROR_INVALID_PARAMETER},
      {"free", [&] { return GlobalFree(&foreign) == &foreign; }, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Cleared each time so that an error left by the previous row cannot pass for this one's.
    SetLastError(0);
    EXPECT_TRUE(c.call()) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

}  // namespace
