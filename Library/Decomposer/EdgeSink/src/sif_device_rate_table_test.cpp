// The rate table as the device context hands it to the SQ21 encoder: the
// resource's four blocks, with every page ratio set from the page size and
// the stream budget when the set-up has plane streams.
#include "sif_device_rate_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "sif_device.h"

namespace {

uint8_t g_table[SIF_RATE_TABLE_BYTES];
int32_t g_asked = -1;

void* GetBuffer(int32_t table, int32_t number, int32_t, void*) {
  g_asked = number;
  return table == 100 ? g_table : nullptr;
}

int32_t GetNumber(int32_t table, int32_t number) { return table == 100 && number == 2 ? 9 : 0; }

float Ratio(const void* block) {
  float r;
  std::memcpy(&r, static_cast<const uint8_t*>(block) + 4, 4);
  return r;
}

TEST(RateTable, BlocksOfTheResourceWithThePageRatioOfTheStreams) {
  auto device = std::make_unique<SIF_DeviceContext>();
  for (int32_t i = 0; i < SIF_RATE_TABLE_BYTES; ++i) g_table[i] = uint8_t(i);
  EXPECT_EQ(SIF_Device_GetRateTable(nullptr, 2, 0, 0), nullptr);
  EXPECT_EQ(SIF_Device_GetRateTable(device.get(), 2, 0, 0), nullptr);  // no resource library
  device->getBuffer = GetBuffer;
  device->getNumber = GetNumber;
  EXPECT_EQ(SIF_Device_GetRateTable(device.get(), 1, 0, 0), nullptr);
  EXPECT_EQ(SIF_Device_GetRateTable(device.get(), 2, 0, 4), nullptr);
  // No plane streams: the blocks as the resource gave them.
  const auto* block = static_cast<const uint8_t*>(SIF_Device_GetRateTable(device.get(), 2, 1, 3));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(g_asked, 1001);
  EXPECT_EQ(std::memcmp(block, g_table + 3 * 204, 204), 0);
  // Two streams, budget 9 >> 1 = 4 MiB; set B: 4 bytes a pixel and a tag.
  device->planeCount = 2;
  device->rasterWidth = 4096;
  device->rasterHeight = 1024;
  device->sinkConfig.planeWords[6 + 1] = 8;
  device->sinkConfig.planeWords[6 + 3] = 4;
  for (int32_t index = 0; index < 4; ++index) {
    const void* b = SIF_Device_GetRateTable(device.get(), 2, 0, index);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_asked, 1000);
    EXPECT_FLOAT_EQ(Ratio(b), 4096.0f * 1024 * 5 / (4.0f * 1024 * 1024)) << index;
  }
}

}  // namespace
