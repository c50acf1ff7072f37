#pragma once
// The device data as the reader sees it, as JSON: both headers, the
// property items, and every record of the kinds the module reads, by
// section and entry number, with the reader's result for each.
#include <cstdint>
#include <string>
#include <vector>

#include "module/devicedata/device_data_set.h"

struct DeviceDataDumpOptions {
  // Widths looked up in each font's metrics block.
  std::vector<uint16_t> widthCodes;
};

std::string DumpDeviceData(DeviceDataSet* set, const DeviceDataDumpOptions& options = {});

// Resource references of the pair are read as their text from now on.
void DisableDeviceDataResources(DeviceDataSet* set);
