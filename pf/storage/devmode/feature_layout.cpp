/*
 * Turns a description's features into packed layout entries and keeps them in a printer cache.
 * LoadLayout tries the cached bytes first, which ParseLayout checks against the description;
 * failing that, BuildLayout collects the matching nodes, fills an entry for each, sorts the
 * devmode class and assigns offsets, and SerializeLayout makes the bytes to store. Sorting has to
 * come before the offsets, since these are a running total in entry order. Entries hold node
 * indexes and child positions instead of text, so they mean something only together with the
 * description they came from.
 */
#include "storage/devmode/feature_layout.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "description/fdcache/feature_cache_value.h"
#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

// BIT has width 0, so such a feature takes no bytes in the area, while one STR element takes 2:
// STR(33) covers 66 bytes.
constexpr DataTypeInfo kDataTypes[] = {
    {"CHAR", kTypeChar, 1},   {"SHORT", kTypeShort, 2}, {"LONG", kTypeLong, 4},   {"FLOAT", kTypeFloat, 4},
    {"DOUBLE", kTypeDouble, 8}, {"BOOL", kTypeBool, 1}, {"BIT", kTypeBit, 0},     {"BYTE", kTypeByte, 1},
    {"WORD", kTypeWord, 2},   {"DWORD", kTypeDword, 4}, {"STR", kTypeStr, 2},
};

// A null featureType or featureProperty in a row accepts whatever the caller passes; a non-null
// one needs an equal string.
struct CacheRow {
  const char* storageClass;
  const char* featureType;
  const char* featureProperty;
  const char16_t* name;
};

// The first matching row wins. EXTERNAL has no row without a feature type, so that class alone
// yields an empty name.
constexpr CacheRow kCacheRows[] = {
    {"OEMDM_MUST", nullptr, nullptr, u"FeatureDataCache_Devmode"},
    {"PRINTERDATA", nullptr, nullptr, u"FeatureDataCache_PrinterData_Ex"},
    {"EXTERNAL", "DOC_PROPERTY", nullptr, u"FeatureDataCache_UserInfoDocProp"},
    {"EXTERNAL", "PRINTER_PROPERTY", nullptr, u"FeatureDataCache_UserInfoPrnProp"},
    {"EXTERNAL", "POPUP", nullptr, u"FeatureDataCache_UserInfoPopUp"},
    {"OEMDM", nullptr, nullptr, u"FeatureDataCache_NonDev"},
    {"TEMPORARY", nullptr, nullptr, u"FeatureDataCache_Temp"},
    {"EXTERNAL_PRINTERDATA", nullptr, "DEVICE_OPTIONS", u"FeatureDataCache_UserDeviceOptions_Ex"},
    {"EXTERNAL_PRINTERDATA", nullptr, "DEVICE_COMMUNICATION", u"FeatureDataCache_UserDeviceCommunication_Ex"},
};

// Two nulls do not count as equal, so an absent attribute never matches a filter.
bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Position of a child entry among the feature's children, in 8 bits.
uint8_t ChildPosition(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, const DxdNodeRef& child) {
  // The position is relative to the first child: with the first child at index 100, a child at
  // index 105 gives 5. OrderText adds the first child's index back to reach the text.
  return static_cast<uint8_t>(child.node - description->GetFirstChildIndex(&feature));
}

// The "*DMOrder:" text of an entry; empty without an order key.
const char* OrderText(CDeviceDescription_PlugIn* description, const FeatureLayoutEntry& entry) {
  // Position 0 doubles as "no key", so an order key that is the feature's very first child reads
  // as absent here too.
  if (entry.orderPos == 0) return "";
  const DxdNodeRef feature{0, entry.node};
  const char* text = description->GetValueByIndex(description->GetFirstChildIndex(&feature) + entry.orderPos);
  return text ? text : "";
}

}  // namespace

const DataTypeInfo* FindDataType(std::string_view name) {
  for (const DataTypeInfo& row : kDataTypes)
    if (name == row.name) return &row;
  return nullptr;
}

const DataTypeInfo* FindDataTypeByCode(uint8_t code) {
  for (const DataTypeInfo& row : kDataTypes)
    if (row.code == code) return &row;
  return nullptr;
}

std::u16string_view GetCacheValueNameEx(const char* storageClass, const char* featureType,
                                        const char* featureProperty) {
  // strcmp below needs a real string; a null class gets the same empty answer as an unknown one.
  if (!storageClass) return {};
  for (const CacheRow& row : kCacheRows) {
    if (std::strcmp(row.storageClass, storageClass) != 0) continue;
    if (row.featureType && !Same(row.featureType, featureType)) continue;
    if (row.featureProperty && !Same(row.featureProperty, featureProperty)) continue;
    return row.name;
  }
  return {};
}

const char* GetFeatureAttributeText(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature,
                                    const char* keyword) {
  DxdNodeRef child;
  if (!description || description->FindNthNode(&feature, &child, keyword, 0) != S_OK) return nullptr;
  return description->GetNodeValue(&child);
}

void ReadDataTypeText(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, std::string* name,
                      DWORD* count) {
  *name = "DWORD";
  *count = 1;
  const char* text = GetFeatureAttributeText(description, feature, "*DataType:");
  if (!text) return;
  std::vector<std::string> items;
  description->SplitList(text, &items);
  if (!items.empty()) *name = items[0];
  // A separator after the name opens the count item, even an empty one.
  const bool counted = std::strpbrk(text, "(,)") != nullptr;
  const std::string item = items.size() >= 2 ? items[1] : std::string();
  if (counted) {
    DWORD parsed = 0;
    // "BYTE(3)" gives 3 and plain "BYTE" keeps 1, while "BYTE," and "BYTE()" pass an empty text to
    // the parser and end up with 0 elements.
    if (ParseUnsignedDecimal(item.c_str(), &parsed)) *count = parsed;
  }
}

// Matching nodes are appended without clearing the vector, so a caller that reuses one must empty
// it first. A null featureType or featureProperty switches that filter off.
bool CollectFeatures(CDeviceDescription_PlugIn* description, const char* storageClass, const char* featureType,
                     const char* featureProperty, bool psCore, std::vector<DxdNodeRef>* nodes) {
  if (!description || !storageClass || !nodes) return false;
  std::vector<DxdNodeRef> all;
  if (description->FindAllNodes(nullptr, "*Feature:", &all) != S_OK) return false;
  const bool temporary = std::strcmp(storageClass, "TEMPORARY") == 0;
  // Only the running core's keyword counts: under the GPD core a feature that has just
  // "*PPDKeywordMap:" is still collected.
  const char* coreMap = psCore ? "*PPDKeywordMap:" : "*GPDKeywordMap:";
  for (const DxdNodeRef& node : all) {
    if (!Same(GetFeatureAttributeText(description, node, "*OEMDataType:"), storageClass)) continue;
    if (featureType) {
      const char* type = GetFeatureAttributeText(description, node, "*Featuretype:");
      // A feature without the attribute counts as DOC_PROPERTY, and in the next filter as
      // DEVICE_OPTIONS, so it lands in the default store.
      if (!Same(type ? type : "DOC_PROPERTY", featureType)) continue;
    }
    if (featureProperty) {
      const char* property = GetFeatureAttributeText(description, node, "*FeatureProperty:");
      if (!Same(property ? property : "DEVICE_OPTIONS", featureProperty)) continue;
    }
    // The core driver keeps a feature it knows by its keyword map.
    if (!temporary && GetFeatureAttributeText(description, node, coreMap)) continue;
    nodes->push_back(node);
  }
  return true;
}

bool ReadLayoutDataType(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  std::string name;
  DWORD count = 1;
  ReadDataTypeText(description, feature, &name, &count);
  const DataTypeInfo* type = FindDataType(name);
  if (!type) return false;
  // This assignment replaces the whole type byte. The pick-one and encrypt steps OR their bits
  // into it and therefore have to run later.
  entry->type = type->code;
  entry->width = type->width;
  entry->count = static_cast<uint16_t>(count);
  return true;
}

bool ReadLayoutInputType(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  if (Same(GetFeatureAttributeText(description, feature, "*InputType:"), "PickOne")) entry->type |= kLayoutPickOne;
  return true;
}

bool ReadLayoutSecurity(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  if (Same(GetFeatureAttributeText(description, feature, "*Security:"), "Encrypt")) entry->type |= kLayoutEncrypted;
  return true;
}

bool ReadLayoutDefaultOption(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature,
                             FeatureLayoutEntry* entry) {
  DxdNodeRef child;
  // "*DefaultOption:" wins even when an "*Option:" stands before it; the first option serves only
  // when there is no explicit default.
  if (description->FindNthNode(&feature, &child, "*DefaultOption:", 0) != S_OK &&
      description->FindNthNode(&feature, &child, "*Option:", 0) != S_OK)
    return false;
  entry->defaultPos = ChildPosition(description, feature, child);
  return true;
}

bool ReadLayoutDMOrder(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  DxdNodeRef child;
  entry->orderPos = description->FindNthNode(&feature, &child, "*DMOrder:", 0) == S_OK
                        ? ChildPosition(description, feature, child)
                        : 0;
  return true;
}

bool FillLayoutEntry(CDeviceDescription_PlugIn* description, const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  entry->node = feature.node;
  // The && chain stops at the first step that fails, which leaves the entry half filled;
  // BuildLayout then discards it.
  return ReadLayoutDataType(description, feature, entry) && ReadLayoutInputType(description, feature, entry) &&
         ReadLayoutSecurity(description, feature, entry) && ReadLayoutDefaultOption(description, feature, entry) &&
         ReadLayoutDMOrder(description, feature, entry);
}

void SortDevmodeLayout(CDeviceDescription_PlugIn* description, std::vector<FeatureLayoutEntry>* entries) {
  // Equal keys keep description order, so every builder lays out alike.
  std::stable_sort(entries->begin(), entries->end(), [description](const auto& a, const auto& b) {
    // Keys compare as text, not as numbers, so "10" comes before "2" and "2" before "9".
    return std::strcmp(OrderText(description, a), OrderText(description, b)) < 0;
  });
}

// Offsets follow one another without alignment padding: a 1-byte value at 12 puts the next one at
// 13, whatever its width.
void AssignOffsets(DWORD* total, std::vector<FeatureLayoutEntry>* entries) {
  std::vector<FeatureLayoutEntry> placed;
  placed.reserve(entries->size());
  for (FeatureLayoutEntry entry : *entries) {
    const DWORD size = DWORD{entry.width} * entry.count;
    // The test comes before the narrowing below. A dropped entry does not move the total, so a
    // smaller one after an oversized one can still be placed; once the total itself is past
    // 0xFFFF, everything later is dropped.
    if (*total > 0xFFFF || size > 0xFFFF) continue;
    entry.offset = static_cast<uint16_t>(*total);
    *total += size;
    placed.push_back(entry);
  }
  *entries = std::move(placed);
}

bool BuildLayout(CDeviceDescription_PlugIn* description, const char* storageClass, const char* featureType,
                 const char* featureProperty, bool psCore, std::vector<FeatureLayoutEntry>* entries) {
  std::vector<DxdNodeRef> nodes;
  if (!CollectFeatures(description, storageClass, featureType, featureProperty, psCore, &nodes)) return false;
  // Cleared only after collecting succeeded, so a false result leaves the caller's entries as they
  // were.
  entries->clear();
  for (const DxdNodeRef& node : nodes) {
    FeatureLayoutEntry entry;
    if (FillLayoutEntry(description, node, &entry)) entries->push_back(entry);
  }
  // strcmp can rely on a non-null class here because CollectFeatures has already refused null.
  if (std::strcmp(storageClass, kClassDevmode) == 0) SortDevmodeLayout(description, entries);
  DWORD total = 0;
  AssignOffsets(&total, entries);
  return true;
}

// Looking at the last entry alone is enough because AssignOffsets places entries in rising order
// and ParseLayout refuses a list in which another entry ends later.
DWORD GetLayoutSize(const std::vector<FeatureLayoutEntry>& entries) {
  if (entries.empty()) return 0;
  const FeatureLayoutEntry& last = entries.back();
  return DWORD{last.offset} + DWORD{last.width} * last.count;
}

// The area is rounded up to a multiple of 4 before the header is added: 17 bytes become 20, and
// the part is 52.
DWORD GetPrivateDevmodeSize(DWORD areaSize) { return (areaSize + 3) / 4 * 4 + kPrivateDevmodeHeaderSize; }

// Fields are written by shifts at fixed byte positions, which ParseLayout reads back; a change to
// one needs the same change in the other.
std::vector<BYTE> SerializeLayout(const std::vector<FeatureLayoutEntry>& entries) {
  std::vector<BYTE> bytes(entries.size() * kFeatureLayoutEntrySize);
  BYTE* p = bytes.data();
  for (const FeatureLayoutEntry& e : entries) {
    p[0] = static_cast<BYTE>(e.node);
    p[1] = static_cast<BYTE>(e.node >> 8);
    p[2] = static_cast<BYTE>(e.node >> 16);
    p[3] = static_cast<BYTE>(e.node >> 24);
    p[4] = static_cast<BYTE>(e.count);
    p[5] = static_cast<BYTE>(e.count >> 8);
    p[6] = static_cast<BYTE>(e.offset);
    p[7] = static_cast<BYTE>(e.offset >> 8);
    p[8] = e.defaultPos;
    p[9] = e.orderPos;
    p[10] = e.width;
    p[11] = e.type;
    p += kFeatureLayoutEntrySize;
  }
  return bytes;
}

bool ParseLayout(CDeviceDescription_PlugIn* description, std::span<const BYTE> data,
                 std::vector<FeatureLayoutEntry>* entries) {
  if (!description || !entries) return false;
  std::vector<DxdNodeRef> features;
  if (description->FindAllNodes(nullptr, "*Feature:", &features) != S_OK) return false;
  // Child nodes have indexes as well, so a range check would not do; the set admits only nodes
  // that are top-level features.
  std::unordered_set<uint32_t> known;
  for (const DxdNodeRef& f : features) known.insert(f.node);
  std::vector<FeatureLayoutEntry> parsed;
  // The division ignores a trailing partial entry, and data shorter than one entry gives an empty
  // layout and true.
  const size_t count = data.size() / kFeatureLayoutEntrySize;
  parsed.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const BYTE* p = data.data() + i * kFeatureLayoutEntrySize;
    FeatureLayoutEntry e;
    e.node = DWORD{p[0]} | DWORD{p[1]} << 8 | DWORD{p[2]} << 16 | DWORD{p[3]} << 24;
    e.count = static_cast<uint16_t>(p[4] | p[5] << 8);
    e.offset = static_cast<uint16_t>(p[6] | p[7] << 8);
    e.defaultPos = p[8];
    e.orderPos = p[9];
    e.width = p[10];
    e.type = p[11];
    const DataTypeInfo* type = FindDataTypeByCode(e.type & kLayoutTypeMask);
    // The width is stored beside the type, so the two could disagree; sizes are computed from the
    // width, hence it must equal the table's.
    if (!type || type->width != e.width || !known.contains(e.node)) return false;
    // The limit works out at 65,500: a 3-byte value at 65,497 passes and one at 65,498 does not.
    if (DWORD{e.offset} + DWORD{e.width} * e.count > kMaxPrivateDevmodeAreaSize) return false;
    parsed.push_back(e);
  }
  // A store's area ends with its last value (GetLayoutSize): none may pass it.
  const DWORD size = GetLayoutSize(parsed);
  // This needs a second pass, since the end of the last entry is known only after the loop above
  // has finished.
  for (const FeatureLayoutEntry& e : parsed)
    if (DWORD{e.offset} + DWORD{e.width} * e.count > size) return false;
  *entries = std::move(parsed);
  return true;
}

bool ReadCachedLayout(CDeviceDescription_PlugIn* description, HANDLE printer, std::u16string_view valueName,
                      std::vector<FeatureLayoutEntry>* entries) {
  if (!description || valueName.empty()) return false;
  DWORD size = 0;
  const auto block = ReadFeatureCacheIfValid(printer, valueName, &size, description->GetKey());
  if (!block) return false;
  // ParseLayout copies the fields out, so the block has to live only until this call returns.
  return ParseLayout(description, FeatureCacheData(block.get(), size), entries);
}

bool LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                const char* featureType, const char* featureProperty, bool psCore, bool writeCache,
                std::vector<FeatureLayoutEntry>* entries) {
  // A combination without a cache name gets an empty one, which skips both the read and the write:
  // its layout is built on every call.
  const std::u16string_view name = GetCacheValueNameEx(storageClass, featureType, featureProperty);
  if (ReadCachedLayout(description, printer, name, entries)) return true;
  if (!BuildLayout(description, storageClass, featureType, featureProperty, psCore, entries)) return false;
  // With writeCache false a missing or stale cache is still replaced by a built layout, but the
  // stored value stays as it is.
  if (writeCache && !name.empty()) {
    const std::vector<BYTE> bytes = SerializeLayout(*entries);
    // A cache that cannot be written is built again at the next start.
    WriteFeatureCacheValue(printer, name, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  return true;
}

}  // namespace Qvpf
