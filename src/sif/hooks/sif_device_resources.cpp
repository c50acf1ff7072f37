// The device context's fetches from the resource library, and the SQ21
// rate table and page budget derived from its tables.
#include <cmath>
#include <cstring>

#include "Imager/sif_device.h"
#include "sif_device_hooks.h"

namespace {

bool Bound(const SIF_DeviceContext* device) { return device && device->getBuffer && device->getNumber; }

}  // namespace

void* SIF_Device_GetScreenTable(SIF_DeviceContext* device, int32_t n, int32_t which) {
  if (!Bound(device)) return nullptr;
  if (which == 0) return device->getBuffer(103, 4000, 0, device);
  if (which == 1) return device->getBuffer(103, 4500 + n, 0, device);
  return nullptr;
}

void* SIF_Device_GetResource101(SIF_DeviceContext* device, int32_t id) {
  return Bound(device) ? device->getBuffer(101, id, 0, device) : nullptr;
}

int32_t SIF_Device_GetNumber109(SIF_DeviceContext* device, int32_t id) {
  return Bound(device) ? device->getNumber(109, id) : 0;
}

void* SIF_Device_GetResource107(SIF_DeviceContext* device) {
  return Bound(device) ? device->getBuffer(107, 0, 0, device) : nullptr;
}

void* SIF_Device_GetRateTable(SIF_DeviceContext* device, int32_t kind, int32_t n, int32_t index) {
  if (!Bound(device) || kind != 2) return nullptr;
  // The table has four entries; the caller's index comes from its mode.
  if (index < 0 || index >= SIF_DEVICE_RATE_TABLE_BYTES / SIF_DEVICE_RATE_ENTRY_BYTES) return nullptr;
  const void* block = device->getBuffer(100, 1000 + n, 0, device);
  if (!block) return nullptr;
  std::memcpy(device->rateTable, block, SIF_DEVICE_RATE_TABLE_BYTES);
  // Plane set words: depth, extra depth, then the plane record (its second
  // value the bytes per pixel); set A first, set B behind it.
  const int32_t* words = device->sinkConfig.planeWords + (n != 0 ? 0 : 6);
  const int32_t m = words[3] + ((words[1] & 0xFF) != 0 ? 1 : 0);
  if (device->planeCount != 0) {
    const int32_t f = device->getNumber(100, device->planeCount);
    // A stream budget below 2 would divide by zero (or turn the ratio
    // negative): the resource's ratios then stay as they are.
    const int32_t half = f >> 1;
    if (half > 0) {
      const double divisor = double(half) * double(1 << 20);
      const float r = float(double(device->rasterWidth) * double(device->rasterHeight) * double(m) / divisor);
      for (int32_t e = 0; e < 4; ++e) std::memcpy(device->rateTable + SIF_DEVICE_RATE_ENTRY_BYTES * e + 4, &r, sizeof r);
    }
  }
  return device->rateTable + SIF_DEVICE_RATE_ENTRY_BYTES * index;
}

int64_t SIF_Device_GetPageBudget(SIF_DeviceContext* device, int32_t index) {
  if (!Bound(device)) return 0;
  const int32_t megabytes = device->getNumber(100, index);
  // Shifted in 64 bits: 2048 MB and more do not wrap to a small budget.
  return megabytes > 0 ? int64_t(megabytes) << 20 : 0;
}

int32_t SIF_Device_GetPageSize(const SIF_DeviceContext* device, int32_t* across, int32_t* down) {
  if (!device || !across || !down || device->rasterWidth == 0 || device->rasterHeight == 0) return -1;
  // The kept extents are the upright page's; a quarter turn exchanges them.
  const bool quarter = device->orientation == 2 || device->orientation == 4;
  const float x = quarter ? device->extentY : device->extentX;
  const float y = quarter ? device->extentX : device->extentY;
  auto own = [](float extent, int32_t raster) {
    const double pixels = std::ceil(double(extent) - 1e-3);
    return pixels >= 1 && pixels < raster ? int32_t(pixels) : raster;
  };
  *across = own(x, device->rasterWidth);
  *down = own(y, device->rasterHeight);
  return 0;
}
