#pragma once
// Setting access by 16-bit setting ID. Values come from the plug-in
// (CwrapperGetValue / CwrapperGetString / CwrapperSetValue); the device
// context caches the most used IDs; the built-in table gives type, size
// and default; a few rules derive or withhold values. Results: 0, or 0x10
// for a value withheld or not written.
#include <cstdint>

#include "module/context/devdata.h"
#include "settingids/setting_ids.h"

inline constexpr int kSettingNotAvailable = 0x10;

// The table entry, the default's address in the image of the row's kind
// (monochrome by the device context's ColorDeviceKind) and its type and
// width; false when the ID is not in the table or its type is unusable.
struct SettingDefaultLookup {
  const Qvpf::SettingDefaultEntry* entry = nullptr;
  const uint8_t* address = nullptr;
  uint16_t type = 0;
  uint32_t width = 0;
};
bool LookupSettingDefault(const DEVDATA* devdata, uint16_t id, SettingDefaultLookup* out);

// The built-in default into the buffer (strings: the default's address as
// the pointer); 0x10 for IDs without a default.
int ReadSettingDefault(const DEVDATA* devdata, uint16_t id, const SettingDefaultLookup& lookup, uint16_t* type,
                       uint32_t* size, void* buffer);

// The zero of a type (270: 1; 29244, 29245: 10000); 0x10 and nothing
// written for a type without a width.
int ZeroSettingDefault(uint16_t id, void* buffer, uint16_t type, uint32_t size);

// GetSettingValue: a nonzero *size from the caller makes the caller's type
// and size rule. On success the type and size are written back.
int GetSettingValue(uint16_t id, DEVDATA* devdata, uint16_t* type, uint32_t* size, void* buffer);
int16_t GetSettingShort(DEVDATA* devdata, uint16_t id);
uint16_t GetSettingUShort(DEVDATA* devdata, uint16_t id);
uint32_t GetDevmodeFields(DEVDATA* devdata);
int SetSettingValue(uint16_t id, DEVDATA* devdata, const void* value);

// 346 and 8205 are derived from other settings; applied to the value slot.
void DeriveSettingValue(DEVDATA* devdata, uint16_t id, void* buffer, uint32_t size);
void DeriveSettingValue(DEVDATA* devdata, uint16_t id, void* buffer);
// 0 when the ID is available under the current settings, else 0x10.
int CheckSettingAvailability(DEVDATA* devdata, uint16_t id);

// IF_dmm_InitCache: the cached-ID list copied over the device context's
// cache; with prefetch, every entry read.
void FillSettingCache(DEVDATA* devdata, int prefetch);

// The module's empty string, handed out for a string nobody can give.
const WCHAR* EmptySettingString();
