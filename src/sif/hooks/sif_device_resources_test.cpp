// Resource fetches, the rate table, the page budget and colour defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Imager/sif_device.h"
#include "sif_device_hooks.h"

namespace {

// A resource library stand-in: buffers and numbers by (table, id).
struct Library {
  std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> buffers;
  std::map<std::pair<int32_t, int32_t>, int32_t> numbers;
  std::vector<std::pair<int32_t, int32_t>> asked;
};
Library* g_library = nullptr;

void* GetBuffer(int32_t table, int32_t id, int32_t, void*) {
  g_library->asked.push_back({table, id});
  auto it = g_library->buffers.find({table, id});
  return it == g_library->buffers.end() ? nullptr : it->second.data();
}
int32_t GetNumber(int32_t table, int32_t id) {
  auto it = g_library->numbers.find({table, id});
  return it == g_library->numbers.end() ? 0 : it->second;
}

class DeviceResources : public ::testing::Test {
 protected:
  void SetUp() override {
    g_library = &library_;
    device_ = std::make_unique<SIF_DeviceContext>();
    device_->getBuffer = GetBuffer;
    device_->getNumber = GetNumber;
    // Plane set A: depth 8, extra 8 (a tag byte), four bytes a pixel; B:
    // depth 8, no extra, one byte.
    const int32_t words[12] = {8, 8, 4, 4, 0, 0, 8, 0, 0, 1, 0, 0};
    std::memcpy(device_->sinkConfig.planeWords, words, sizeof words);
    device_->rasterWidth = 4960;
    device_->rasterHeight = 7016;
    std::vector<uint8_t> table(SIF_DEVICE_RATE_TABLE_BYTES);
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i);
    library_.buffers[{100, 1001}] = table;
    library_.buffers[{100, 1000}] = table;
  }
  void TearDown() override { g_library = nullptr; }

  float Ratio(const void* entry) {
    float r;
    std::memcpy(&r, static_cast<const uint8_t*>(entry) + 4, 4);
    return r;
  }

  Library library_;
  std::unique_ptr<SIF_DeviceContext> device_;
};

TEST_F(DeviceResources, ScreenTableIds) {
  SIF_Device_GetScreenTable(device_.get(), 7, 1);
  SIF_Device_GetScreenTable(device_.get(), 7, 0);
  EXPECT_EQ(SIF_Device_GetScreenTable(device_.get(), 7, 2), nullptr);
  ASSERT_EQ(library_.asked.size(), 2u);
  EXPECT_EQ(library_.asked[0], std::make_pair(103, 4507));
  EXPECT_EQ(library_.asked[1], std::make_pair(103, 4000));
  EXPECT_EQ(SIF_Device_GetScreenTable(nullptr, 0, 0), nullptr);
}

TEST_F(DeviceResources, RateTableChecksKindIndexAndBlock) {
  EXPECT_EQ(SIF_Device_GetRateTable(nullptr, 2, 1, 0), nullptr);
  EXPECT_EQ(SIF_Device_GetRateTable(device_.get(), 1, 1, 0), nullptr);
  EXPECT_EQ(SIF_Device_GetRateTable(device_.get(), 2, 1, -1), nullptr);
  EXPECT_EQ(SIF_Device_GetRateTable(device_.get(), 2, 1, 4), nullptr);
  EXPECT_EQ(SIF_Device_GetRateTable(device_.get(), 2, 5, 0), nullptr);  // no such block
  const auto* e3 = static_cast<const uint8_t*>(SIF_Device_GetRateTable(device_.get(), 2, 1, 3));
  ASSERT_NE(e3, nullptr);
  // No plane streams: the entry is the resource's, byte for byte.
  for (int i = 0; i < SIF_DEVICE_RATE_ENTRY_BYTES; ++i) EXPECT_EQ(e3[i], uint8_t(3 * SIF_DEVICE_RATE_ENTRY_BYTES + i)) << i;
}

TEST_F(DeviceResources, RateTableRatioFromThePageAndTheStreamBudget) {
  device_->planeCount = 5;
  for (int32_t f : {0, 1, -4}) {
    // A divisor of zero (or below) leaves the resource's ratios.
    library_.numbers[{100, 5}] = f;
    const void* e = SIF_Device_GetRateTable(device_.get(), 2, 1, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(e)[4], 4) << f;
  }
  library_.numbers[{100, 5}] = 64;
  const double pixels = 4960.0 * 7016.0;
  // Set A: 4 bytes a pixel plus the tag byte; set B: 1.
  EXPECT_FLOAT_EQ(Ratio(SIF_Device_GetRateTable(device_.get(), 2, 1, 2)), float(pixels * 5 / (32.0 * 1048576)));
  EXPECT_FLOAT_EQ(Ratio(SIF_Device_GetRateTable(device_.get(), 2, 0, 1)), float(pixels * 1 / (32.0 * 1048576)));
}

TEST_F(DeviceResources, PageBudgetInBytesWithoutOverflowAndZeroForNoLimit) {
  library_.numbers[{100, 128}] = 64;
  EXPECT_EQ(SIF_Device_GetPageBudget(device_.get(), 128), int64_t(64) << 20);
  library_.numbers[{100, 128}] = 4096;  // 4 GiB: wraps to 0 in 32 bits
  EXPECT_EQ(SIF_Device_GetPageBudget(device_.get(), 128), int64_t(4096) << 20);
  library_.numbers[{100, 128}] = -1;
  EXPECT_EQ(SIF_Device_GetPageBudget(device_.get(), 128), 0);
  EXPECT_EQ(SIF_Device_GetPageBudget(device_.get(), 7), 0);
  EXPECT_EQ(SIF_Device_GetPageBudget(nullptr, 128), 0);
}

TEST(ColorDefaults, DefaultBlockAndToneRamps) {
  std::vector<uint8_t> block(RQ_COLOR_PARAM_SIZE, 0xEE);
  SIF_Color_SetDefaults(block.data());
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, block.data() + at, 4);
    return v;
  };
  const uint32_t head[17] = {0, 0, 0, 0, 6500, 10, 6500, 10, 6500, 10, 0, 0, 0, 0x30001, 0x101, 0x101, 0x102};
  for (size_t w = 0; w < 17; ++w) EXPECT_EQ(u32(4 * w), head[w]) << w;
  for (size_t i = 68; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
  SIF_Color_SetDefaults(nullptr);

  uint8_t ramps[4][66];
  uint8_t adjust[24];
  EXPECT_EQ(SIF_Color_SetToneRamps(ramps, adjust), 0);
  const uint8_t* r = &ramps[0][0];
  for (int ramp = 0; ramp < 8; ++ramp) {
    EXPECT_EQ(r[33 * ramp + 31], 248);
    EXPECT_EQ(r[33 * ramp + 32], 255);
    EXPECT_EQ(r[33 * ramp + 1], 8);
  }
  for (uint8_t a : adjust) EXPECT_EQ(a, 6);
  uint8_t word[4] = {1, 2, 3, 4};
  SIF_Color_ClearWord(word);
  EXPECT_EQ(word[0] | word[1] | word[2] | word[3], 0);
}

}  // namespace
