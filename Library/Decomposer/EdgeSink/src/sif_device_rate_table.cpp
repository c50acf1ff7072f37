// The rate table from the resource library (table 100, 1000 + n), copied
// into the device context; with plane streams, every block's page ratio is
// set from the page size and the stream budget.
//
// Weak: the device layer's own hooks define it where they are linked in.
#include "sif_device_rate_table.h"

#include <cstring>

#include "sif_device.h"

__attribute__((weak)) void* SIF_Device_GetRateTable(SIF_DeviceContext* device, int32_t kind, int32_t n,
                                                   int32_t index) {
  if (!device || kind != 2 || index < 0 || index > 3 || !device->getBuffer) return nullptr;
  const void* block = device->getBuffer(100, 1000 + n, 0, device);
  if (!block) return nullptr;
  std::memcpy(device->rateTable, block, SIF_RATE_TABLE_BYTES);
  // Plane set words: depth, extra depth, then the plane record (its second
  // value the bytes per pixel); set A first, set B behind it.
  const int32_t* words = device->sinkConfig.planeWords + (n != 0 ? 0 : 6);
  const int32_t m = words[3] + ((words[1] & 0xFF) != 0 ? 1 : 0);
  if (device->planeCount != 0 && device->getNumber) {
    const int32_t f = device->getNumber(100, device->planeCount);
    const double budget = double(f >> 1) * double(1 << 20);
    if (budget != 0) {
      const float r = float(double(device->rasterWidth) * double(device->rasterHeight) * m / budget);
      for (int32_t e = 0; e < 4; ++e) std::memcpy(device->rateTable + 204 * e + 4, &r, sizeof r);
    }
  }
  return device->rateTable + 204 * index;
}
