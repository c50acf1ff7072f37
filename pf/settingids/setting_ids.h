#pragma once
// The setting IDs: every setting the render modules, the settings-management
// interface and the driver-data management library name by a 16-bit number,
// with its type, where its built-in default lies in the default DEVMODE
// images, and the flag words several IDs share. One table for every reader,
// so the ID numbers, the private-devmode images and the adapters agree.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Qvpf {

// Type code of a setting value (the width it takes in a caller's buffer in
// brackets): 1 flag or signed 32-bit (4), 2 signed 16-bit (2), 3 unsigned
// 16-bit (2), 4 signed 32-bit (4), 5 bit set (4), 6 UTF-16 string (a
// pointer, 8), 8 byte (1), 9 block (the caller's size), 10 coordinate inside
// a block (4). 0 and 7 are not used by the table.
enum SettingValueType : uint16_t {
  kSettingFlag = 1,
  kSettingShort = 2,
  kSettingUShort = 3,
  kSettingLong = 4,
  kSettingBits = 5,
  kSettingString = 6,
  kSettingOther = 7,
  kSettingByte = 8,
  kSettingBlock = 9,
  kSettingCoord = 10,
};

// Width of a value of the type in a caller's buffer; 0 for a type the table
// does not use (strings: the pointer's 8 bytes; blocks: 8, the caller's size
// rules the fill).
uint32_t SettingTypeWidth(uint16_t type);

// Width of the stored default in an image: the type's width, a string's or
// block's own size.
uint32_t SettingStorageWidth(uint16_t storageType, uint16_t size);

struct SettingDefaultEntry {
  uint16_t id = 0;             // 0 ends a row's list
  uint16_t storageType = 0;    // how the default is stored in the image
  uint16_t presentedType = 0;  // how callers get it; 0: the storage type
  std::size_t offset = 0;      // of the default in the image
  uint16_t size = 0;           // bytes of a string or block
};

struct SettingDefaultRange {
  uint16_t imageKind = 0;  // 0, 1 or 2: which default images hold the row
  uint16_t firstId = 0;
  uint16_t lastId = 0;
  const SettingDefaultEntry* entries = nullptr;  // null ends the table
};

inline uint16_t EffectiveSettingType(const SettingDefaultEntry& entry) {
  return entry.presentedType != 0 ? entry.presentedType : entry.storageType;
}

// The 13 rows in the order they are tried, then the ending row.
std::span<const SettingDefaultRange> GetSettingDefaultRanges();

// The entry of an ID (the row's kind in *imageKind), or null when no row
// holds it.
const SettingDefaultEntry* FindSettingDefault(uint16_t id, uint16_t* imageKind = nullptr);

// Every ID of the table, rising.
std::span<const uint16_t> GetAllSettingIds();

// The four ranges whose IDs each name one bit of a shared 32-bit word.
bool IsFlagSettingId(uint16_t id);
// The bit of a flag ID: the n-th ID of its range (from 0) has 1 << (n % 32);
// 0 for an ID outside the flag ranges.
uint32_t GetFlagSettingMask(uint16_t id);

// The built-in default DEVMODE images: the 220-byte public DEVMODE followed
// by the private part. Kinds 0 and 2 have a colour and a monochrome image,
// kind 1 one image (given for both). Empty for another kind.
std::span<const uint8_t> GetDefaultDevmodeImage(uint16_t imageKind, bool monochrome);

inline constexpr std::size_t kPublicDevmodeSize = 220;
inline constexpr std::size_t kSettingDefaultRangeCount = 13;

// One entry of a device context's setting cache.
struct SettingCacheEntry {
  int32_t valid = 0;  // 1: value present
  uint16_t id = 0;    // 0 ends the list
  uint16_t type = 0;
  uint8_t value[4] = {};
};
static_assert(sizeof(SettingCacheEntry) == 12);

inline constexpr std::size_t kSettingCacheEntries = 13;
// The template of the cache: the 12 most used IDs with their types, value
// and valid fields zero, and the ending entry.
const std::array<SettingCacheEntry, kSettingCacheEntries>& GetCachedSettingIdList();

}  // namespace Qvpf
