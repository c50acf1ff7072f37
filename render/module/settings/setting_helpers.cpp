#include "module/settings/setting_helpers.h"

#include <cstdlib>
#include <cstring>

#include "module/entry/common_exports.h"
#include "module/settings/setting_access.h"
#include "velwin/sysinfo.h"
#include "module/settings/setting_numbers.h"

namespace {

// A rule's setting read as unsigned 16-bit.
bool ReadRuleSetting(DEVDATA* devdata, uint16_t id, uint16_t type, uint32_t size, uint32_t* value) {
  uint8_t slot[8] = {};
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0) return false;
  std::memcpy(value, slot, 4);
  return true;
}

}  // namespace

uintptr_t QuerySettingValue(DEVDATA* devdata, void*, uint16_t id, uint16_t type) {
  if (devdata == nullptr) return 0;
  uint32_t size = 0;
  switch (type) {
    case 1:
    case 4:
    case 5:
      size = 4;
      break;
    case 2:
    case 3:
      size = 2;
      break;
    case 6:
      size = 0;
      break;
    case 8:
      size = 1;
      break;
    default:
      return 0;
  }
  uint64_t slot = 0;
  if (GetSettingValue(id, devdata, &type, &size, &slot) != 0) return 0;
  return static_cast<uintptr_t>(slot);
}

uintptr_t GetEffectiveSettingValue(DEVDATA* devdata, uint16_t id, uint16_t type, uint32_t size) {
  uint64_t slot = 0;
  if (GetSettingValue(id, devdata, &type, &size, &slot) != 0) return kNoSettingValue;
  if (id == 346 || id == 8205) {
    DeriveSettingValue(devdata, id, &slot, 4);
    return static_cast<uintptr_t>(slot);
  }
  uint32_t s293 = 0, s270 = 0, s271 = 0;
  auto needs293 = [&]() -> int {  // 1 met, 0 not, -1 unreadable
    if (!ReadRuleSetting(devdata, SettingId::kIcmMode, 3, 2, &s293)) return -1;
    s293 &= 0xFFFF;
    return s293 == 2 || s293 == 4 ? 1 : 0;
  };
  auto read270 = [&]() -> bool {
    if (!ReadRuleSetting(devdata, SettingId::kOutputColor, 3, 2, &s270)) return false;
    s270 &= 0xFFFF;
    return true;
  };
  int available = 1;
  unsigned zeroBytes = 0;
  if (id == 273 || (id >= 392 && id <= 400) || id == 1303 || id == 1304 || id == 1307 || id == 1308 || id == 1311 ||
      id == 1317 || id == 1318)
    zeroBytes = 4;
  else if ((id >= 274 && id <= 288) || id == 291)
    zeroBytes = 2;
  else if (id == 454)
    zeroBytes = 1;
  else if (id == 1832 || id == 1833)
    zeroBytes = 8;

  if ((id >= 273 && id <= 277) || (id >= 282 && id <= 288) || id == 1303 || id == 1304 || id == 1832 || id == 1833) {
    available = needs293();
  } else if ((id >= 278 && id <= 281) || id == 291) {
    if (!read270()) return kNoSettingValue;
    const int n = needs293();
    available = n < 0 ? -1 : (s270 != 1 && n == 1);
  } else if ((id >= 392 && id <= 400) || id == 1317) {
    if (!read270()) return kNoSettingValue;
    available = s270 != 1;
  } else if (id == 454 || id == 1308 || id == 1311 || id == 1318) {
    if (!read270()) return kNoSettingValue;
    available = s270 == 1;
  } else if (id == 1307) {
    if (!ReadRuleSetting(devdata, SettingId::kImageQuality, 5, 4, &s271)) return kNoSettingValue;
    available = (s271 & 0xFF) == 8;
  }
  if (available < 0) return kNoSettingValue;
  if (!available) std::memset(&slot, 0, zeroBytes);
  return static_cast<uintptr_t>(slot);
}

int GetFontStreamNumber(DEVDATA* devdata, int* number) {
  auto getAttribute = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  if (number == nullptr || devdata == nullptr || getAttribute == nullptr) return 1;
  char buffer[256] = {};
  if (!getAttribute(devdata->pdev, "*RMFontStream:", sizeof buffer, buffer)) return 1;
  buffer[sizeof buffer - 1] = 0;
  *number = std::atoi(buffer);
  return 0;
}

int GetCurrentUserRegSubKey(DEVDATA* devdata, WCHAR** out) {
  auto getKey = CommonExport<PFN_CwrapperGetCurUserRegSubKey>(kGetCurUserRegSubKey);
  if (devdata == nullptr || out == nullptr || getKey == nullptr) return 1;
  WCHAR buffer[256] = {};
  if (!getKey(devdata->printer, 512, buffer)) return 1;
  buffer[255] = 0;
  std::size_t length = 0;
  while (buffer[length] != 0) ++length;
  if (length == 0) return 1;
  auto* copy = new (std::nothrow) WCHAR[length + 1];
  if (copy == nullptr) return 1;
  std::memcpy(copy, buffer, (length + 1) * sizeof(WCHAR));
  *out = copy;
  return 0;
}

int CopyValueByType(uint16_t type, void* slot, const void* source) {
  if (slot == nullptr) return 0;
  std::memset(slot, 0, 4);
  switch (type) {
    case 1:
    case 4:
    case 5:
    case 10:
      std::memcpy(slot, source, 4);
      return 1;
    case 2:
    case 3:
      std::memcpy(slot, source, 2);
      return 1;
    case 8:
      std::memcpy(slot, source, 1);
      return 1;
    case 6:
      std::memcpy(slot, &source, sizeof source);
      return 1;
    default:
      return 0;
  }
}

int IsWindowsXpOrLater() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = 5;
  info.dwMinorVersion = 1;
  ULONGLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) ? 1 : 0;
}

bool ReadSettingNumberAs(DEVDATA* devdata, uint16_t id, uint16_t type, uint32_t size, int64_t* value) {
  if (devdata == nullptr || value == nullptr) return false;
  uint8_t slot[8] = {};
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0) return false;
  if (type == Qvpf::kSettingString || type == Qvpf::kSettingBlock || type == Qvpf::kSettingOther) return false;
  // The cache answers a caller's width as unsigned 16-bit whatever the
  // width: the width read decides.
  switch (size) {
    case 0:
      *value = 0;
      return true;
    case 1:
      *value = slot[0];
      return true;
    case 2: {
      uint16_t v;
      std::memcpy(&v, slot, sizeof v);
      *value = type == Qvpf::kSettingShort ? static_cast<int16_t>(v) : v;
      return true;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, slot, sizeof v);
      *value = type == Qvpf::kSettingBits ? static_cast<int64_t>(v) : static_cast<int32_t>(v);
      return true;
    }
  }
}

bool ReadSettingNumber(DEVDATA* devdata, uint16_t id, int64_t* value) {
  // An ID the table does not know, or knows as text, is read as the
  // number the caller asks for: 32 bits.
  SettingDefaultLookup lookup;
  if (!LookupSettingDefault(devdata, id, &lookup) || lookup.type == Qvpf::kSettingString ||
      lookup.type == Qvpf::kSettingBlock || lookup.type == Qvpf::kSettingOther)
    return ReadSettingNumberAs(devdata, id, Qvpf::kSettingLong, 4, value);
  return ReadSettingNumberAs(devdata, id, 0, 0, value);
}

bool ReadSettingString(DEVDATA* devdata, uint16_t id, const WCHAR** text) {
  if (devdata == nullptr || text == nullptr) return false;
  uint16_t type = Qvpf::kSettingString;
  uint32_t size = sizeof(const WCHAR*);
  const WCHAR* slot[2] = {};
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0 || type != Qvpf::kSettingString || slot[0] == nullptr)
    return false;
  *text = slot[0];
  return true;
}

bool ReadOptionString(DEVDATA* devdata, const char* feature, char* buffer, int capacity) {
  if (devdata == nullptr || buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  auto getOption = CommonExport<PFN_CwrapperGetOptionString>(kGetOptionString);
  if (getOption == nullptr || !getOption(devdata->pdev, feature, capacity, buffer)) {
    buffer[0] = 0;
    return false;
  }
  buffer[capacity - 1] = 0;
  return true;
}
