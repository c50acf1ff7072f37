#pragma once
// An opened pair of device-data files: the model's ".ddd" from the
// printer driver's dependent files and its ".cdd" companion.
#include <string>

#include "module/devicedata/device_data_file.h"

struct DeviceDataSet {
  DeviceDataFile main;
  DeviceDataFile companion;
};

// The pair of the printer's driver, or null.
DeviceDataSet* OpenDeviceData(HANDLE printer);
// 1 when both files were open and are closed now; the set is freed.
int CloseDeviceData(DeviceDataSet* set);

// The ".ddd" at the path and its ".cdd" beside it.
int OpenDeviceDataFiles(const std::u16string& path, DeviceDataFile* main, DeviceDataFile* companion);
int ReadDeviceDataFile(const std::u16string& path, DeviceDataFile* reader, DeviceDataFile* main);
int CloseDeviceDataFile(DeviceDataFile* reader);

// The first dependent file of the printer's driver ending in ".ddd" (any
// case); empty when there is none.
std::u16string FindDeviceDataPath(HANDLE printer);

// The format version of the main file opened last (read under lock 0).
uint32_t GetLastDeviceDataFormatVersion();

// The device data of a context, or the printer's pair opened for the
// scope's life when the context holds none.
class DeviceDataScope {
 public:
  DeviceDataScope(DeviceDataSet* held, HANDLE printer) : set_(held) {
    if (set_ == nullptr && printer != nullptr) {
      set_ = OpenDeviceData(printer);
      owned_ = set_ != nullptr;
    }
  }
  ~DeviceDataScope() {
    if (owned_) CloseDeviceData(set_);
  }
  DeviceDataScope(const DeviceDataScope&) = delete;
  DeviceDataScope& operator=(const DeviceDataScope&) = delete;
  DeviceDataSet* get() const { return set_; }

 private:
  DeviceDataSet* set_ = nullptr;
  bool owned_ = false;
};
