#pragma once
// Where stored feature values live: the 12-byte layout entry of one feature
// (also the form kept in the printer's layout caches), the data types with
// their widths, and how a store's layout is collected from the description
// and packed. The devmode store orders its features by "*DMOrder:"; every
// other store keeps description order. Everything that reads or writes the
// private devmode computes its offsets here, so both sides agree.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "description/dxd/lookup/device_description.h"
#include "velwin/win_types.h"

namespace Qvpf {

#pragma pack(push, 1)
struct FeatureLayoutEntry {
  uint32_t node = 0;       // index of the feature's "*Feature:" node
  uint16_t count = 0;      // elements
  uint16_t offset = 0;     // from the start of the area
  uint8_t defaultPos = 0;  // "*DefaultOption:" (or first "*Option:") among the children
  uint8_t orderPos = 0;    // "*DMOrder:" among the children; 0: no order key
  uint8_t width = 0;       // bytes of one element
  uint8_t type = 0;        // bits 0-5 type code, bit 6 encrypted, bit 7 pick-one
};
#pragma pack(pop)
static_assert(sizeof(FeatureLayoutEntry) == 12);

inline constexpr DWORD kFeatureLayoutEntrySize = 12;
inline constexpr uint8_t kLayoutTypeMask = 0x3F;
inline constexpr uint8_t kLayoutEncrypted = 0x40;
inline constexpr uint8_t kLayoutPickOne = 0x80;

// The private devmode part: a 32-byte header, then the feature values.
inline constexpr DWORD kPrivateDevmodeHeaderSize = 32;
// The largest value area whose part still fits dmDriverExtra (a WORD).
inline constexpr DWORD kMaxPrivateDevmodeAreaSize = (0xFFFF - kPrivateDevmodeHeaderSize) / 4 * 4;

enum DataTypeCode : uint8_t {
  kTypeChar = 0,
  kTypeShort = 1,
  kTypeLong = 2,
  kTypeFloat = 3,
  kTypeDouble = 4,
  kTypeBool = 5,
  kTypeBit = 6,
  kTypeByte = 7,
  kTypeWord = 8,
  kTypeDword = 9,
  kTypeStr = 10,
};

struct DataTypeInfo {
  const char* name;
  uint8_t code;
  uint8_t width;
};

// The row of a type name (exact match), or null.
const DataTypeInfo* FindDataType(std::string_view name);
// The row of a type code, or null for a code no row has.
const DataTypeInfo* FindDataTypeByCode(uint8_t code);

// Storage-class words of "*OEMDataType:".
inline constexpr const char* kClassDevmode = "OEMDM_MUST";
inline constexpr const char* kClassPrinterData = "PRINTERDATA";
inline constexpr const char* kClassExternalPrinterData = "EXTERNAL_PRINTERDATA";

// The printer-data value that caches the layout of a class (with the
// "*Featuretype:" and "*FeatureProperty:" a store row names, or null);
// empty for a combination no store has.
std::u16string_view GetCacheValueNameEx(const char* storageClass, const char* featureType,
                                        const char* featureProperty);

// The text of a feature's first child entry of a keyword, or null.
const char* GetFeatureAttributeText(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature,
                                    const char* keyword);

// Type name and element count of "*DataType:" ("DWORD" and 1 without one):
// the items cut at "(", "," and ")"; the second item is the count.
void ReadDataTypeText(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, std::string* name,
                      DWORD* count);

// The top-level features of a class that no core keeps (the running core's
// keyword map absent; "TEMPORARY" ignores it), in description order.
bool CollectFeatures(CDeviceDescription_PlugIn* description, const char* storageClass, const char* featureType,
                     const char* featureProperty, bool psCore, std::vector<DxdNodeRef>* nodes);

// The steps of one entry, in the order they run: type, width and count
// (false for an unknown type name), the pick-one and encrypt bits, the
// default position (false without "*DefaultOption:" or "*Option:") and the
// order-key position (0 without "*DMOrder:").
bool ReadLayoutDataType(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry);
bool ReadLayoutInputType(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry);
bool ReadLayoutSecurity(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry);
bool ReadLayoutDefaultOption(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature,
                             FeatureLayoutEntry* entry);
bool ReadLayoutDMOrder(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry);

// One entry from the description, the steps above in order; false leaves
// the feature out.
bool FillLayoutEntry(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry);

// Stable order by "*DMOrder:" text, byte by byte; no key sorts first.
void SortDevmodeLayout(CDeviceDescription_PlugIn* description, std::vector<FeatureLayoutEntry>* entries);

// Packs the entries from *total on. An entry whose offset or size does not
// fit the entry's 16-bit fields is dropped: it could not be stored.
void AssignOffsets(DWORD* total, std::vector<FeatureLayoutEntry>* entries);

// Collects, fills, orders (by "*DMOrder:" for the devmode class) and packs
// the layout of one class.
bool BuildLayout(CDeviceDescription_PlugIn* description, const char* storageClass, const char* featureType,
                 const char* featureProperty, bool psCore, std::vector<FeatureLayoutEntry>* entries);

// Bytes the entries cover: the end of the last one (0 for none).
DWORD GetLayoutSize(const std::vector<FeatureLayoutEntry>& entries);

// Size of a private devmode part whose value area is `areaSize` bytes.
DWORD GetPrivateDevmodeSize(DWORD areaSize);

// Cached form: the entries one after another, little-endian.
std::vector<BYTE> SerializeLayout(const std::vector<FeatureLayoutEntry>& entries);

// Entries of a cached layout (the data behind the value's header). Every
// entry must name a top-level feature of this description, carry a type
// and width of the type table and end inside the largest value area a
// private devmode can have and not after the last entry (whose end is the
// store's size), else the whole layout is refused: a value left by another
// description or forged must not place reads.
bool ParseLayout(CDeviceDescription_PlugIn* description, std::span<const BYTE> data,
                 std::vector<FeatureLayoutEntry>* entries);

// What a store does at start: the cached layout while "FeatureDataCache_ID"
// names this description's key, else the layout built from the description
// (written to the cache when asked).
bool LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                const char* featureType, const char* featureProperty, bool psCore, bool writeCache,
                std::vector<FeatureLayoutEntry>* entries);

// A cached layout only (no fallback): false when the value is missing,
// stale or refused.
bool ReadCachedLayout(CDeviceDescription_PlugIn* description, HANDLE printer, std::u16string_view valueName,
                      std::vector<FeatureLayoutEntry>* entries);

}  // namespace Qvpf
