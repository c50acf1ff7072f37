// The colour object keeps its own words when the caller sends its block
// again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cst_object.h"
#include "Imager/sif_memory.h"

namespace {

// Gives each test a fresh 1 MiB heap and a CST_MemoryServices that forwards to it. Objects keep a
// pointer to services_, so they must be destroyed within the test.
class ColourObject : public ::testing::Test {
 protected:
  void SetUp() override {
    block_.resize(1 << 20);
    memory_ = SIF_Memory_Create(block_.data(), static_cast<uint32_t>(block_.size()), 1, "/tmp/");
    // Lambdas without captures convert to plain function pointers, so the heap has to travel
    // through the context argument.
    services_ = {memory_,
                 [](void* c, uint32_t n) { return SIF_Memory_Alloc(static_cast<SIF_MemoryContext*>(c), n); },
                 [](void* c, void* p) { SIF_Memory_Free(static_cast<SIF_MemoryContext*>(c), p); }};
  }
  // Runs before the members are destroyed, so block_ still backs the heap here.
  void TearDown() override { SIF_Memory_Destroy(memory_); }
  static RQ_ColorParam Filled(uint8_t value) {
    RQ_ColorParam p;
    std::memset(p.bytes, value, sizeof p.bytes);
    return p;
  }
  std::vector<uint8_t> block_;
  SIF_MemoryContext* memory_ = nullptr;
  CST_MemoryServices services_{};
};

TEST_F(ColourObject, CreateTakesOnlyTheCallersWords) {
  // Fills the pointer words as well, so any word wrongly taken from the caller would show up as a
  // non-null pointer.
  const RQ_ColorParam caller = Filled(0xAB);
  int resource = 0;
  RQ_ColorParam* object = CST_Create(&caller, &services_, &resource);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(CST_Get<uint32_t>(object, 0), 0xABABABABu);
  EXPECT_EQ(CST_Get<void*>(object, CST_PROFILE_OBJECT_1), nullptr) << "no profile until preparation";
  EXPECT_EQ(CST_Get<void*>(object, CST_PROFILE_OBJECT_2), nullptr);
  for (size_t t = 0; t < 3; ++t) EXPECT_EQ(CST_Get<void*>(object, CST_COLOR_TABLE + 8 * t), nullptr);
  EXPECT_EQ(CST_Get<const CST_MemoryServices*>(object, CST_MEMORY), &services_);
  EXPECT_EQ(CST_Get<void*>(object, CST_RESOURCE), &resource);
  EXPECT_EQ(CST_Get<void*>(object, CST_SELF), object);
  // The first byte after the owned range and the last byte of the block: both edges of the final
  // copied piece.
  EXPECT_EQ(object->bytes[CST_OWNED_END], 0xAB);
  EXPECT_EQ(object->bytes[RQ_COLOR_PARAM_SIZE - 1], 0xAB);
  CST_Destroy(object);
  EXPECT_EQ(CST_Create(nullptr, &services_, nullptr), nullptr);
  EXPECT_EQ(CST_Create(&caller, nullptr, nullptr), nullptr);
}

TEST_F(ColourObject, ReplaceKeepsProfilesTablesAndBookkeeping) {
  RQ_ColorParam first = Filled(0);
  RQ_ColorParam* object = CST_Create(&first, &services_, nullptr);
  ASSERT_NE(object, nullptr);
  // What preparation would have built.
  int profile1, profile2, table;
  // Addresses of locals serve as markers. Nothing reads through them, and CST_Destroy frees the
  // object alone, not what these words point to.
  CST_Set<void*>(object, CST_PROFILE_OBJECT_1, &profile1);
  CST_Set<void*>(object, CST_PROFILE_OBJECT_2, &profile2);
  CST_Set<void*>(object, CST_COLOR_TABLE + 8, &table);
  // The render module resends its block every page, pointer words and all.
  for (int page = 0; page < 200; ++page) {
    // Fills run from 1 to 200, so 200 is the value expected afterwards in the caller's words.
    RQ_ColorParam again = Filled(static_cast<uint8_t>(page + 1));
    CST_Replace(object, &again);
  }
  EXPECT_EQ(CST_Get<void*>(object, CST_PROFILE_OBJECT_1), &profile1);
  EXPECT_EQ(CST_Get<void*>(object, CST_PROFILE_OBJECT_2), &profile2);
  EXPECT_EQ(CST_Get<void*>(object, CST_COLOR_TABLE + 8), &table);
  EXPECT_EQ(CST_Get<void*>(object, CST_SELF), object);
  EXPECT_EQ(object->bytes[CST_COLOR_MODE], 200) << "the caller's words are replaced";
  EXPECT_EQ(object->bytes[CST_PROFILE_PATH_2], 200);
  // This byte is also the start of the output curves: they count as the caller's words, so a
  // replace overwrites curves that preparation built.
  EXPECT_EQ(object->bytes[CST_PROFILES_END], 200);
  CST_Replace(object, nullptr);
  CST_Replace(nullptr, &first);
  CST_Destroy(object);
}

}  // namespace
