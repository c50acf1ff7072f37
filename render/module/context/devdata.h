#pragma once
// The render module's record of one device context. Its first and last
// 32-bit fields hold the magic "DLPX"; every entry point checks both before
// it trusts a pointer the plug-in hands back.
#include <array>
#include <cstdint>

#include "job/job_settings_record.h"
#include "output/document_output.h"
#include "placement/page_layout_record.h"
#include "settingids/setting_ids.h"
#include "velwin/win_types.h"

inline constexpr uint32_t kDevDataMagic = 0x58504C44;  // "DLPX" in memory order

// Device-context flags.
inline constexpr uint32_t kDevDataCacheValid = 0x1000;

// ColorDeviceKind from "*RMColorDevice:".
inline constexpr uint32_t kColorDeviceBW = 1;
inline constexpr uint32_t kColorDeviceColor = 2;
inline constexpr uint32_t kColorDeviceColorOnly = 18;

struct DEVDATA {
  uint32_t magicStart = kDevDataMagic;
  void* pdev = nullptr;       // the plug-in's per-device-context object
  HANDLE printer = nullptr;   // the printer of the device context
  uint32_t flags = 0;
  uint32_t colorDeviceKind = 0;
  std::array<Qvpf::SettingCacheEntry, Qvpf::kSettingCacheEntries> settingCache{};
  JobSettings jobSettings;
  PageLayout pageLayout;
  JobManagementData jobManagement;
  DocumentOutput output;  // output state and page composer of the open document
  uint32_t magicEnd = kDevDataMagic;
};

// Both magics in place.
inline bool IsValidDevData(const DEVDATA* devdata) {
  return devdata != nullptr && devdata->magicStart == kDevDataMagic && devdata->magicEnd == kDevDataMagic;
}

// The guard of every export that has a device handle: the module's record
// through the plug-in's Get_DEVDATA, or null with the last error 87.
DEVDATA* ValidateDevData(void* deviceHandle);
// The same for a pointer the caller holds directly.
DEVDATA* ValidateDevDataPointer(void* devdata);
