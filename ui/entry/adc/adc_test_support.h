#pragma once
// A data manager over a table model and a device that answers from lists,
// for the device query's mapping rules.
#include <map>
#include <string>
#include <vector>

#include "adc/adc_information_control.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/testing/table_model_mgr.h"

namespace Qvpf::testing {

class AdcDataMgr : public CDataMgr {
 public:
  explicit AdcDataMgr(IDeviceModelMgr* manager) : CDataMgr(manager) {}
  HRESULT SetOptionW(const std::string& feature, const std::u16string& option) override {
    wide[feature] = option;
    return S_OK;
  }
  bool GetOptionsInfo(int, int, const std::string& feature, CCstOptionsInfo* info) override {
    for (const auto& [key, code] : codes)
      if (key.first == feature) info->Add(key.second, code, "");
    return true;
  }
  std::map<std::string, std::u16string> wide;
  std::map<std::pair<std::string, std::string>, int> codes;
};

class ListedDevice : public CADCInterface {
 public:
  int SetDllPath(const char*) override { return 1; }
  void* OpenDevice(const char*, const char*) override { return this; }
  uint32_t CloseDevice(void*) override { return 0; }
  uint32_t SelectDevice(void*, HWND, const char*, const char*, const char*) override { return 0; }
  uint32_t SetAttribute(void*, const char*, const void*) override { return 1; }
  // Unlisted values are not answered; an answer may carry the result 8.
  uint32_t GetValueBoolean(void*, const char* name, uint16_t, int16_t* out) override {
    auto it = booleans.find(name);
    if (it == booleans.end()) return 1;
    *out = it->second;
    return result;
  }
  uint32_t GetValueInteger(void*, const char* name, uint16_t, int32_t* out) override {
    auto it = integers.find(name);
    if (it == integers.end()) return 1;
    *out = it->second;
    return result;
  }
  uint32_t GetValueUInteger(void*, const char*, uint16_t, uint32_t*) override { return 1; }
  uint32_t GetValueString(void*, const char*, uint16_t, char*, uint32_t) override { return 1; }
  uint32_t GetNumberOfInputTrayInfo(void*, int32_t* count) override {
    *count = static_cast<int32_t>(trays.size());
    return plainFails ? 1 : 0;
  }
  uint32_t GetNumberOfInputTrayInfoEx(void*, int32_t* count) override {
    *count = static_cast<int32_t>(trays.size());
    return extended ? 0 : 1;
  }
  uint32_t GetInputTrayInfo(void*, uint16_t index, ADCInputTrayInfo* out) override {
    if (index >= trays.size() || index == failAt) return 1;
    *out = trays[index].info;
    return 0;
  }
  uint32_t GetInputTrayInfoEx(void*, uint16_t index, ADCInputTrayInfoEx* out) override {
    if (index >= trays.size() || index == failAt) return 1;
    *out = trays[index];
    return 0;
  }
  std::map<std::string, int16_t> booleans;
  std::map<std::string, int32_t> integers;
  uint32_t result = 0;
  std::vector<ADCInputTrayInfoEx> trays;
  bool extended = false, plainFails = false;
  size_t failAt = 999;
};

// The query with the listed device as its open back end (owned).
class DeviceControl : public CADCInfomationControl {
 public:
  DeviceControl(IDataMgr* data, ListedDevice* device) : CADCInfomationControl(data) {
    backEnd_.reset(device);
    device_ = device;
  }
  ValueMap& Values() { return values_; }
};

}  // namespace Qvpf::testing
