#pragma once
// The records the module reads from the device data: paper sizes, paper
// sources, size records, device fonts and value maps. A parsed record owns
// its strings and arrays and is freed with FreeDeviceDataRecord.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/devicedata/device_data_file.h"

// Record kinds.
inline constexpr uint16_t kDdHeaderKind = 1;
inline constexpr uint16_t kDdSourceKind = 5;
inline constexpr uint16_t kDdSecondSourceKind = 6;
inline constexpr uint16_t kDdPaperKind = 10;
inline constexpr uint16_t kDdFontKind = 11;
inline constexpr uint16_t kDdSizeKind = 17;
inline constexpr uint16_t kDdValueMapKind = 22;

// Element kinds of the in-memory arrays.
inline constexpr uint16_t kDdElementU16 = 515;
inline constexpr uint16_t kDdElementPair = 519;
inline constexpr uint16_t kDdElementString = 520;
inline constexpr uint16_t kDdElementTyped = 527;

// Query IDs of QueryDeviceDataValue.
inline constexpr uint16_t kDdQueryPaper = 0x8001;
inline constexpr uint16_t kDdQuerySource = 0x8002;
inline constexpr uint16_t kDdQuerySecondSource = 0x8003;

inline constexpr uint32_t kDdMaxFontNames = 8191;

struct SizePair {
  uint16_t a = 0;  // width
  uint16_t b = 0;  // height
};

struct DeviceDataRecord {
  uint16_t kind = 0;
  uint16_t location = 0;  // 2: main file, else the companion
  DeviceDataFile* file = nullptr;
  uint16_t id = 0;
  virtual ~DeviceDataRecord() = default;
};

struct HeaderRecord : DeviceDataRecord {
  DeviceDataHeader header;
};

struct SizeRecord : DeviceDataRecord {
  SizePair first, second;
};

struct PaperSourceRecord : DeviceDataRecord {
  std::optional<std::u16string> name;
  uint16_t sizeRef = 0;
  uint16_t kept = 0;
  std::vector<uint16_t> keys;
  std::vector<uint16_t> values;
  std::optional<uint8_t> attribute;               // format 0x200 and later
  std::optional<std::u16string> secondString;     // format 0x400 and later
  bool hasSecondString = false;
  SizePair smallest, largest;
};

struct PaperSizeRecord : DeviceDataRecord {
  std::optional<std::u16string> name;
  uint8_t keptByte = 0;
  uint16_t sizeRefs[4] = {};
  uint16_t selector = 0;  // 0xFFFF: the custom size
  uint16_t kept = 0;
  uint8_t rangeMode = 0;     // format 0x200 and later
  uint16_t kept500 = 0;      // format 0x500 and later
  SizePair pairs[4][2] = {};  // per size reference: first and second pair
};

struct FontRecord : DeviceDataRecord {
  std::optional<std::u16string> name;
  std::optional<std::u16string> secondName;
  std::vector<std::optional<std::u16string>> aliases;
  std::vector<std::optional<std::u16string>> secondNames;
  uint32_t fontDataSize = 0;
  std::vector<uint8_t> fontData;  // only for a full read
  uint16_t kept = 0;
  std::vector<DeviceDataTypedValue> values;  // format 0x400 and later
};

struct ValueMapRecord : DeviceDataRecord {
  uint16_t kept1 = 0, kept2 = 0;
  uint8_t type = 0;
  uint16_t size = 0;
  uint8_t keptByte = 0;
  uint16_t kept3 = 0, kept4 = 0;
  std::vector<std::optional<std::u16string>> strings;
  std::vector<DeviceDataTypedValue> values;  // pairs {result, key}
};

int QueryDeviceDataValue(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t queryId,
                         const uint16_t* recordId, uint16_t* kind, DeviceDataRecord** record);
int LoadDeviceDataRecord(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t id,
                         DeviceDataRecord** record);
int LookupDeviceDataItem(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t entry,
                         DeviceDataRecord** record);
// kind -1: the record's own kind. A kind that does not match frees nothing
// and gives 1.
int FreeDeviceDataRecord(DeviceDataRecord** record, int kind);

int GetSourceSizeRange(const DeviceDataRecord* record, SizePair* smallest, SizePair* largest);
int GetSourceKey(const DeviceDataRecord* record, uint32_t n, uint16_t* key);
int GetSourceValue(const DeviceDataRecord* record, uint32_t n, uint16_t* value);
int GetPaperSizePairs(const DeviceDataRecord* record, const SizePair** first, const SizePair** second);

// Pairs of UTF-16 strings (alias, device font name) ended by an empty
// string: the printer's stored table, else one built from the device
// fonts. Empty on failure.
std::u16string GetFontSubstitutionTable(HANDLE printer);
std::u16string BuildFontSubstitutionList(DeviceDataFile* main, DeviceDataFile* companion);
