/*
 * Builds a ready colour object for tests. The constructor zeroes a device context, hooks up the
 * table callbacks and plain heap memory services, fills a parameter block with the same flags and
 * white point for three types, and runs CST_Create and then CST_Prepare. The result of CST_Prepare
 * stays in prepared for the test to check. The destructor releases the profiles before it destroys
 * the object, while device and memory still exist.
 */
#pragma once
// A prepared colour object over the resource stand-in's tables (identity
// curves, tone levels that change nothing, table-driven separations).
#include <cstdint>
#include <cstring>
#include <memory>

#include "Imager/sif_device.h"
#include "cst_convert.h"
#include "cst_object.h"
#include "res_tables.h"

struct ColourFixture {
  ColourFixture(int16_t mode, uint32_t flags, int32_t whitePoint = 6500) {
    device = std::make_unique<SIF_DeviceContext>();
    std::memset(static_cast<void*>(device.get()), 0, sizeof(SIF_DeviceContext));
    device->getBuffer = [](int32_t table, int32_t number, int32_t flag, void*) -> void* {
      const auto block = velres::Buffer(table, number, flag);
      return block.empty() ? nullptr : const_cast<uint8_t*>(block.data());
    };
    device->getNumber = velres::Number;
    memory = {nullptr, [](void*, uint32_t n) -> void* { return ::operator new(n); },
              [](void*, void* p) { ::operator delete(p); }};
    RQ_ColorParam block{};
    for (int t = 0; t < 3; ++t) {
      CST_Set<uint32_t>(&block, CST_TYPE_FLAGS + 4 * size_t(t), flags);
      // Entries are 8 bytes apart, the white point at offset 0 and the 10 at offset 4, so for t =
      // 2 they land at 16 and 20.
      CST_Set<int32_t>(&block, CST_MATCH_SETTINGS + 8 * size_t(t), whitePoint);
      CST_Set<int32_t>(&block, CST_MATCH_SETTINGS + 8 * size_t(t) + 4, 10);
    }
    CST_Set<int16_t>(&block, CST_COLOR_MODE, mode);
    object = CST_Create(&block, &memory, device.get());
    prepared = CST_Prepare(object);
  }
  ~ColourFixture() {
    CST_ReleaseProfiles(object);
    CST_Destroy(object);
  }
  ColourFixture(const ColourFixture&) = delete;
  ColourFixture& operator=(const ColourFixture&) = delete;

  std::unique_ptr<SIF_DeviceContext> device;
  CST_MemoryServices memory{};
  RQ_ColorParam* object = nullptr;
  int32_t prepared = -1;
};
