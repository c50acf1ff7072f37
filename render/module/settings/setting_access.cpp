/*
 * Reads and writes device settings by numeric id. A read tries the cache in the device context,
 * then the plug-in, then the default table, and last a zero; values that did not come from the
 * cache are then adjusted or withheld depending on other settings. Those checks call
 * GetSettingValue again, so the settings they ask for must not depend on the one being read, or
 * the calls would not end. Writes go to the plug-in and leave the cache alone. FillSettingCache
 * sets up the cache, and with prefetch it fills it through the same read path.
 */
#include "module/settings/setting_access.h"

#include <algorithm>
#include <cstring>

#include "module/entry/common_exports.h"
#include "module/settings/setting_numbers.h"

using Qvpf::SettingDefaultEntry;

namespace {

// Pointers to this string are handed out in callers' buffers, so it needs static lifetime.
const WCHAR kEmptyString[1] = {0};

// Width of a cached value by its type.
uint32_t CacheWidth(uint16_t type) {
  // Types not named here count as four bytes, which is also what FillSettingCache copies into an
  // entry.
  if (type == Qvpf::kSettingShort || type == Qvpf::kSettingUShort) return 2;
  if (type == Qvpf::kSettingByte) return 1;
  return 4;
}

// For these ids ReadSettingDefault reports "not available" even if the table has an entry, and
// GetSettingValue then goes on to ZeroSettingDefault.
bool IsNoDefaultId(uint16_t id) { return id == 14 || (id >= 392 && id <= 403) || Qvpf::IsFlagSettingId(id); }

// A setting read as unsigned 16-bit; false when it cannot be read.
bool ReadUShort(DEVDATA* devdata, uint16_t id, uint16_t* value) {
  uint16_t type = Qvpf::kSettingUShort;
  uint32_t size = 2;
  // Larger than the two bytes asked for, and cleared, so that the copy below reads defined bytes.
  uint8_t slot[8] = {};
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0) return false;
  std::memcpy(value, slot, 2);
  return true;
}

bool Needs293(DEVDATA* devdata) {
  uint16_t value = 0;
  return ReadUShort(devdata, SettingId::kIcmMode, &value) && (value == 2 || value == 4);
}

bool Setting270Is(DEVDATA* devdata, bool one) {
  uint16_t value = 0;
  // A failed read gives false for either value of `one`, so settings that need 1 and settings that
  // need anything else are both withheld.
  return ReadUShort(devdata, SettingId::kOutputColor, &value) && ((value == 1) == one);
}

// Copies up to 4 bytes of a 32-bit value, never past the caller's size.
void StoreLow(void* buffer, uint32_t size, uint32_t value) {
  // A size of 0 stands for the full four bytes. With size 2 the value 10000 (0x2710) is stored as
  // 10 27.
  std::memcpy(buffer, &value, std::min<uint32_t>(size == 0 ? 4 : size, 4));
}

}  // namespace

const WCHAR* EmptySettingString() { return kEmptyString; }

bool LookupSettingDefault(const DEVDATA* devdata, uint16_t id, SettingDefaultLookup* out) {
  uint16_t kind = 0;
  const SettingDefaultEntry* entry = Qvpf::FindSettingDefault(id, &kind);
  if (entry == nullptr) return false;
  const uint16_t type = Qvpf::EffectiveSettingType(*entry);
  const uint32_t width = Qvpf::SettingTypeWidth(type);
  if (width == 0) return false;
  const bool mono = devdata != nullptr && devdata->colorDeviceKind == kColorDeviceBW;
  const auto image = Qvpf::GetDefaultDevmodeImage(kind, mono);
  // The whole stored value must lie inside the image, because ReadSettingDefault reads from the
  // address without another check.
  if (entry->offset + Qvpf::SettingStorageWidth(entry->storageType, entry->size) > image.size()) return false;
  *out = {entry, image.data() + entry->offset, type, width};
  return true;
}

// The lookup must come from a successful LookupSettingDefault, as its entry and address are used
// unchecked. A non-zero *size limits how many bytes a number may write.
int ReadSettingDefault(const DEVDATA* devdata, uint16_t id, const SettingDefaultLookup& lookup, uint16_t* type,
                       uint32_t* size, void* buffer) {
  if (IsNoDefaultId(id)) return kSettingNotAvailable;
  if (id == 311) {
    const auto image = Qvpf::GetDefaultDevmodeImage(0, devdata != nullptr && devdata->colorDeviceKind == kColorDeviceBW);
    // Setting 311 has a default only while the four bytes at 596 equal the four at 600 in the
    // image of kind 0.
    if (std::memcmp(image.data() + 596, image.data() + 600, 4) != 0) return kSettingNotAvailable;
  }
  const SettingDefaultEntry& entry = *lookup.entry;
  if (*type == Qvpf::kSettingString) {
    const auto* text = reinterpret_cast<const WCHAR*>(lookup.address);
    // entry.size is in bytes, hence the division by 2; the limit keeps the count inside a field
    // that has no terminator.
    std::size_t characters = 0;
    while (characters < entry.size / 2u && text[characters] != 0) ++characters;
    // The buffer receives the pointer, not the characters, so it must have room for one. The size
    // reported is that of the text in bytes with its terminator: three characters give 8.
    std::memcpy(buffer, &text, sizeof text);
    *size = static_cast<uint32_t>(characters * 2 + 2);
    return 0;
  }
  // A default stored narrower than callers read it (a byte presented as a
  // 16-bit value) is widened without sign.
  uint32_t value = 0;
  // The value starts as zero and only the stored bytes are laid over it, so a stored byte FF read
  // as 16 bits becomes 00FF and not FFFF.
  const uint32_t stored = std::min<uint32_t>(Qvpf::SettingStorageWidth(entry.storageType, entry.size), 4);
  std::memcpy(&value, lookup.address, stored);
  const uint32_t width = Qvpf::SettingTypeWidth(*type);
  std::memcpy(buffer, &value, std::min<uint32_t>(*size != 0 ? *size : width, std::min<uint32_t>(width, 4)));
  return 0;
}

int ZeroSettingDefault(uint16_t id, void* buffer, uint16_t type, uint32_t size) {
  // The value 1 is written here as two bytes, whatever type and size the caller passed.
  if (id == 270) {
    const uint16_t one = 1;
    std::memcpy(buffer, &one, 2);
    return 0;
  }
  if (id == 29244 || id == 29245) {
    // Copied at the caller's size but never more than the value has.
    StoreLow(buffer, size, 10000);
    return 0;
  }
  uint32_t width = 0;
  switch (type) {
    case Qvpf::kSettingFlag:
    case Qvpf::kSettingLong:
    case Qvpf::kSettingBits:
    case Qvpf::kSettingOther:
    case Qvpf::kSettingCoord:
      width = 4;
      break;
    case Qvpf::kSettingShort:
    case Qvpf::kSettingUShort:
      width = 2;
      break;
    case Qvpf::kSettingByte:
      width = 1;
      break;
    // Strings and blocks end up here, with the buffer untouched.
    default:
      return kSettingNotAvailable;
  }
  // The smaller of size and width is cleared: a long asked for with size 2 gets two zero bytes.
  std::memset(buffer, 0, size != 0 ? std::min(size, width) : width);
  return 0;
}

void DeriveSettingValue(DEVDATA* devdata, uint16_t id, void* buffer, uint32_t size) {
  uint16_t value = 0;
  // 346 becomes 0 when the resolution is readable and is not 600, and 8205 becomes a fixed value
  // when the form is 1. In other cases the buffer keeps what the caller put there.
  if (id == 346) {
    if (ReadUShort(devdata, SettingId::kResolutionX, &value) && value != 600) StoreLow(buffer, size, 0);
  } else if (id == 8205) {
    if (ReadUShort(devdata, SettingId::kPrintTypeForm, &value) && value == 1) StoreLow(buffer, size, 0x01010802);
  }
}

// Writes up to four bytes, so the buffer must hold that many.
void DeriveSettingValue(DEVDATA* devdata, uint16_t id, void* buffer) { DeriveSettingValue(devdata, id, buffer, 4); }

int CheckSettingAvailability(DEVDATA* devdata, uint16_t id) {
  // An id in none of the groups below stays available.
  bool available = true;
  if ((id >= 273 && id <= 277) || (id >= 282 && id <= 288) || id == 1303 || id == 1304 || id == 1832 || id == 1833) {
    available = Needs293(devdata);
  } else if ((id >= 278 && id <= 281) || id == 291) {
    available = Setting270Is(devdata, false) && Needs293(devdata);
  } else if ((id >= 392 && id <= 400) || id == 1317) {
    available = Setting270Is(devdata, false);
  } else if (id == 454 || id == 1308 || id == 1311 || id == 1318) {
    available = Setting270Is(devdata, true);
  } else if (id == 1307) {
    uint16_t type = Qvpf::kSettingBits;
    uint32_t size = 4;
    uint8_t slot[8] = {};
    // A failed read withholds the setting, as does a first byte other than 8.
    available = GetSettingValue(SettingId::kImageQuality, devdata, &type, &size, slot) == 0 && slot[0] == 8;
  }
  return available ? 0 : kSettingNotAvailable;
}

int GetSettingValue(uint16_t id, DEVDATA* devdata, uint16_t* type, uint32_t* size, void* buffer) {
  if (devdata == nullptr || type == nullptr || size == nullptr || buffer == nullptr) return kSettingNotAvailable;
  // 1. The cache.
  if (id != 0) {
    for (const Qvpf::SettingCacheEntry& entry : devdata->settingCache) {
      if (entry.id == 0) break;
      // An entry not yet valid is passed over, which lets FillSettingCache read an id through this
      // function while its own entry is still empty.
      if (entry.id != id || entry.valid != 1) continue;
      // With a size of 1 to 4 the caller gets that many bytes, reported as an unsigned short. With
      // 0 or more than 4 it gets the entry's own width and type.
      if (*size >= 1 && *size <= 4) {
        std::memcpy(buffer, entry.value, *size);
        *type = Qvpf::kSettingUShort;
      } else {
        const uint32_t width = CacheWidth(entry.type);
        std::memcpy(buffer, entry.value, width);
        *type = entry.type;
        *size = width;
      }
      return 0;
    }
  }
  // 2. The table gives type and size unless the caller gave its own.
  SettingDefaultLookup lookup;
  const bool inTable = LookupSettingDefault(devdata, id, &lookup);
  uint16_t valueType = inTable ? lookup.type : static_cast<uint16_t>(Qvpf::kSettingUShort);
  uint32_t valueSize = inTable ? lookup.width : 0;
  // Type and size are taken over together; with size 0 the caller's type is ignored.
  if (*size != 0) {
    valueType = *type;
    valueSize = *size;
  }
  if (valueType == Qvpf::kSettingString) {
    // 3. Strings: the plug-in, else the default, else the module's empty one.
    auto getString = CommonExport<PFN_CwrapperGetString>(kGetString);
    const WCHAR* text = nullptr;
    if (getString != nullptr && getString(devdata->pdev, id, &text) && text != nullptr) {
      std::memcpy(buffer, &text, sizeof text);
      std::size_t characters = 0;
      while (text[characters] != 0) ++characters;
      // Bytes including the terminator: a text of two characters gives 6.
      valueSize = static_cast<uint32_t>(characters * 2 + 2);
    } else {
      text = kEmptyString;
      // The empty string goes in first, so the buffer holds a usable pointer even when there is no
      // default to replace it.
      std::memcpy(buffer, &text, sizeof text);
      valueSize = 2;
      if (!inTable || ReadSettingDefault(devdata, id, lookup, &valueType, &valueSize, buffer) != 0)
        ZeroSettingDefault(id, buffer, valueType, valueSize);
    }
  } else if (valueType == Qvpf::kSettingBlock) {
    // 4. Blocks: zeros for the size.
    std::memset(buffer, 0, valueSize);
  } else {
    // 5. Numbers: the plug-in, else the default, else a zero.
    auto getValue = CommonExport<PFN_CwrapperGetValue>(kGetValue);
    int value = 0;
    if (getValue != nullptr && getValue(devdata->pdev, id, &value)) {
      // Copies the low bytes of the int, at most four, so a short gets the lower half.
      std::memcpy(buffer, &value, std::min<uint32_t>(valueSize, 4));
    } else if (!inTable || ReadSettingDefault(devdata, id, lookup, &valueType, &valueSize, buffer) != 0) {
      ZeroSettingDefault(id, buffer, valueType, valueSize);
    }
  }
  // 6. Derived and withheld values.
  if (id == 346 || id == 8205) {
    DeriveSettingValue(devdata, id, buffer, valueSize);
  } else if (CheckSettingAvailability(devdata, id) != 0) {
    const int result = ZeroSettingDefault(id, buffer, valueType, valueSize);
    // A withheld number reads as zero with result 0, while a withheld string or block normally
    // reports "not available", because ZeroSettingDefault has no zero for it.
    if (result != 0) return result;
  }
  *type = valueType;
  *size = valueSize;
  return 0;
}

int16_t GetSettingShort(DEVDATA* devdata, uint16_t id) {
  uint16_t type = Qvpf::kSettingShort;
  uint32_t size = 2;
  int16_t value = 0;
  // A failed read gives 0 as well, so callers cannot tell it from a stored 0.
  return GetSettingValue(id, devdata, &type, &size, &value) == 0 ? value : 0;
}

uint16_t GetSettingUShort(DEVDATA* devdata, uint16_t id) {
  uint16_t type = Qvpf::kSettingUShort;
  uint32_t size = 2;
  uint16_t value = 0;
  return GetSettingValue(id, devdata, &type, &size, &value) == 0 ? value : 0;
}

uint32_t GetDevmodeFields(DEVDATA* devdata) {
  uint16_t type = Qvpf::kSettingBits;
  uint32_t size = 4;
  uint32_t value = 0;
  return GetSettingValue(SettingId::kDmFields, devdata, &type, &size, &value) == 0 ? value : 0;
}

int SetSettingValue(uint16_t id, DEVDATA* devdata, const void* value) {
  if (devdata == nullptr) return kSettingNotAvailable;
  const SettingDefaultEntry* entry = Qvpf::FindSettingDefault(id);
  if (entry == nullptr) return kSettingNotAvailable;
  const uint16_t type = Qvpf::EffectiveSettingType(*entry);
  // Strings and blocks return 0 without being passed to the plug-in.
  if (type == Qvpf::kSettingString || type == Qvpf::kSettingBlock) return 0;
  auto setValue = CommonExport<PFN_CwrapperSetValue>(kSetValue);
  return setValue != nullptr && setValue(devdata->pdev, id, value) ? 0 : kSettingNotAvailable;
}

void FillSettingCache(DEVDATA* devdata, int prefetch) {
  if (devdata == nullptr) return;
  devdata->settingCache = Qvpf::GetCachedSettingIdList();
  // The flag stays clear while the entries are being filled, and also after a call without
  // prefetch.
  devdata->flags &= ~kDevDataCacheValid;
  if (!prefetch) return;
  for (Qvpf::SettingCacheEntry& entry : devdata->settingCache) {
    if (entry.id == 0) break;
    uint16_t type = 0;
    // Size 0 asks GetSettingValue for the type and width of the default table.
    uint32_t size = 0;
    uint8_t slot[8] = {};
    // An entry that cannot be read stays without the valid mark, and later reads of it go to the
    // plug-in or the default.
    if (GetSettingValue(entry.id, devdata, &type, &size, slot) != 0) continue;
    entry.valid = 1;
    // Four bytes are copied whatever the width; the cleared slot pads a 16-bit 5 to 05 00 00 00.
    std::memcpy(entry.value, slot, 4);
  }
  devdata->flags |= kDevDataCacheValid;
}
