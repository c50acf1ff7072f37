// The rate table from the resource library (table 100, 1000 + n), copied
// for the device context; with plane streams, every block's page ratio is
// set from the page size and the stream budget.
//
// Weak: the device layer's own hooks define it where they are linked in.
// Until then the copy of each context lives here, beside the context.
#include "sif_device_rate_table.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>

#include "sif_device.h"

namespace {

using Table = std::array<uint8_t, SIF_RATE_TABLE_BYTES>;

uint8_t* TableOf(const SIF_DeviceContext* device) {
  static std::mutex lock;
  static std::map<const SIF_DeviceContext*, Table> tables;
  const std::lock_guard<std::mutex> hold(lock);
  return tables[device].data();
}

}  // namespace

__attribute__((weak)) void* SIF_Device_GetRateTable(SIF_DeviceContext* device, int32_t kind, int32_t n,
                                                   int32_t index) {
  if (!device || kind != 2 || index < 0 || index > 3 || !device->getBuffer) return nullptr;
  const void* block = device->getBuffer(100, 1000 + n, 0, device);
  if (!block) return nullptr;
  uint8_t* table = TableOf(device);
  std::memcpy(table, block, SIF_RATE_TABLE_BYTES);
  // Plane set words: depth, extra depth, then the plane record (its second
  // value the bytes per pixel); set A first, set B behind it.
  const int32_t* words = device->sinkConfig.planeWords + (n != 0 ? 0 : 6);
  const int32_t m = words[3] + ((words[1] & 0xFF) != 0 ? 1 : 0);
  if (device->planeCount != 0 && device->getNumber) {
    const int32_t f = device->getNumber(100, device->planeCount);
    const double budget = double(f >> 1) * double(1 << 20);
    // A budget of 0 would make the ratio infinite: the blocks stay as given.
    if (budget != 0) {
      const float r = float(double(device->rasterWidth) * double(device->rasterHeight) * m / budget);
      for (int32_t e = 0; e < 4; ++e) std::memcpy(table + 204 * e + 4, &r, sizeof r);
    }
  }
  return table + 204 * index;
}
