/*
 * Answers questions about the device by fetching short texts through the plug-in's exported
 * functions and matching them against fixed tables or reading them as numbers. The title colour
 * and the flag pair also go through GetSettingValue. A text that cannot be read counts as "no":
 * the result is 0, or 2 for the flag pair, and outputs stay as they were. ReadColorDeviceKind
 * alone changes the device context; the default lookup in the settings code picks its image by
 * that field, so it has to run before defaults are read for a "BW" device.
 */
#include "module/settings/capabilities.h"

#include <cstdlib>
#include <cstring>

#include "module/entry/common_exports.h"
#include "module/entry/module_services.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_numbers.h"

namespace {

struct CapabilityRow {
  uint32_t code;
  const char* attribute;  // null: the fixed answer
  // Used for rows with a null attribute; the other rows are decided by the text alone.
  int answer;
};

// Codes are compared whole and not as bit masks: 0xC00, which is 0x400 and 0x800 together, matches
// no row and gives 0.
constexpr CapabilityRow kCapabilities[] = {
    {0x400, "*CapSupport_BOOKLET_ORDER_FACEUP:", 0},
    {0x800, "*CapSupport_RYOBI_FONT:", 0},
    {0x1000, "*CapSupport_HEISEI_FONT:", 0},
    {0x2000, nullptr, 0},
    {0x10000, nullptr, 1},
    {0x20000, nullptr, 1},
    {0x40000, nullptr, 1},
    {0x2000000, "*CapSupport_TQA:", 0},
    {0x4000000, "*CapSupport_VJCL_BKTP:", 0},
    {0x20000000, "*CapSupport_FONTHDR_WO_METRICS:", 0},
    {0x80000000, "*CapSupport_SEF_LANDSCAPE:", 0},
    {0xFFFF0024, "*CapSupport_ENABLE_TMB_INTERACTION:", 0},
    {0xFFFF0026, "*CapSupport_INTERPOSER_BY_PDL:", 0},
    {0xFFFF002A, "*CapSupport_CONST_BOXPRINT:", 0},
    {0xFFFF002D, "*CapSupport_COMBO_BKLT_FINISHING:", 0},
    {0xFFFF0035, "*CapSupport_SWITCH_BOOKLET_HEADERFOOTER:", 0},
    {0xFFFF003C, "*CapSupport_PCL_NEWSECTION_COMMAND:", 0},
    {0xFFFF003D, "*CapSupport_LAND_ROTATE180_ALWAYS:", 0},
};

struct KeywordValue {
  const char* text;
  int value;
};

// The text of a global attribute; false when it cannot be read.
bool ReadGlobalAttribute(void* pdev, const char* keyword, char* buffer, int capacity) {
  auto getAttribute = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  std::memset(buffer, 0, static_cast<std::size_t>(capacity));
  if (getAttribute == nullptr || !getAttribute(pdev, keyword, capacity, buffer)) return false;
  // The callers use strcmp and need a terminator even if the text filled the whole buffer. The
  // capacity must therefore be at least 1.
  buffer[capacity - 1] = 0;
  return true;
}

// The match is exact, including case; text that is in no row gives the caller's fallback.
int MatchKeyword(const char* text, const KeywordValue* table, std::size_t count, int otherwise) {
  for (std::size_t i = 0; i < count; ++i)
    if (std::strcmp(text, table[i].text) == 0) return table[i].value;
  return otherwise;
}

}  // namespace

int IsCapabilitySupported(DEVDATA* devdata, uint32_t code) {
  if (devdata == nullptr) return 0;
  for (const CapabilityRow& row : kCapabilities) {
    if (row.code != code) continue;
    if (row.attribute == nullptr) return row.answer;
    char buffer[32];
    // Both conditions must hold, and "true" or "TRUE" does not count as "True".
    return ReadGlobalAttribute(devdata->pdev, row.attribute, buffer, sizeof buffer) &&
                   std::strcmp(buffer, "True") == 0
               ? 1
               : 0;
  }
  return 0;
}

int IsCapabilitySupportedForObject(DEVDATA* devdata, const void* object, uint32_t code) {
  if (object == nullptr) return 0;
  // Answered ahead of the table, which has no row for 16, and without looking at devdata. The
  // object itself is tested for null and not read.
  if (code == 16) return 1;
  return IsCapabilitySupported(devdata, code);
}

int GetFeatureValueRange(void* pdev, const char* feature, int* minimum, int* maximum) {
  auto getAttribute = CommonExport<PFN_CwrapperGetFeatureAttribute>(kGetFeatureAttribute);
  if (feature == nullptr || minimum == nullptr || maximum == nullptr || getAttribute == nullptr) return 0;
  char low[64] = {};
  char high[64] = {};
  // Both texts are fetched before either output is written, so a result of 0 leaves minimum and
  // maximum unchanged.
  if (!getAttribute(pdev, feature, "*MinValue:", sizeof low, low) ||
      !getAttribute(pdev, feature, "*MaxValue:", sizeof high, high))
    return 0;
  low[sizeof low - 1] = high[sizeof high - 1] = 0;
  *minimum = std::atoi(low);
  *maximum = std::atoi(high);
  return 1;
}

void ReadColorDeviceKind(DEVDATA* devdata) {
  if (devdata == nullptr) return;
  static constexpr KeywordValue kKinds[] = {
      {"BW", kColorDeviceBW}, {"COLOR", kColorDeviceColor}, {"COLORONLY", kColorDeviceColorOnly}};
  char buffer[256];
  if (!ReadGlobalAttribute(devdata->pdev, "*RMColorDevice:", buffer, sizeof buffer)) return;
  // 0 can stand for "no match" because none of the three kinds has that value.
  const int kind = MatchKeyword(buffer, kKinds, std::size(kKinds), 0);
  if (kind != 0) devdata->colorDeviceKind = static_cast<uint32_t>(kind);
}

int GetDeviceModeKind(DEVDATA* devdata) {
  if (devdata == nullptr) return 0;
  static constexpr KeywordValue kModes[] = {{"PRINTER", 1}, {"SENDOVA", 2}, {"PRINTER_BV", 3}, {"MF_BV", 4}};
  char buffer[256];
  // 0 covers both a failed read and an unknown keyword; callers cannot tell them apart.
  if (!ReadGlobalAttribute(devdata->pdev, "*RMDeviceMode:", buffer, sizeof buffer)) return 0;
  return MatchKeyword(buffer, kModes, std::size(kModes), 0);
}

int GetRedTitleColorIndex(DEVDATA* devdata, uint16_t* index) {
  auto getOption = CommonExport<PFN_CwrapperGetOptionString>(kGetOptionString);
  if (devdata == nullptr || index == nullptr || getOption == nullptr) return 0;
  char buffer[64] = {};
  if (!getOption(devdata->pdev, "pfsst_RedTitle", sizeof buffer, buffer) || std::strcmp(buffer, "On") != 0) return 0;
  // A size other than 0 makes GetSettingValue use this type and size, so it fills exactly the two
  // bytes of value.
  uint16_t type = 3;
  uint32_t size = 2;
  uint16_t value = 0;
  if (GetSettingValue(SettingId::kRedTitleColor, devdata, &type, &size, &value) != 0) return 0;
  // Each row subtracts 4, as in 10 to 6 or 19 to 15. 12 needs no row, since the preset 8 is
  // already its result; values outside 10 to 19 also get 8.
  static constexpr struct {
    uint16_t from, to;
  } kMap[] = {{10, 6}, {11, 7}, {13, 9}, {14, 10}, {15, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}};
  *index = 8;
  for (const auto& row : kMap)
    if (row.from == value) *index = row.to;
  return 1;
}

int IsSettingFlagPairOn(DEVDATA* devdata) {
  // A setting that cannot be read counts as off.
  auto flag = [devdata](uint16_t id) {
    uint16_t type = 1;
    uint32_t size = 4;
    int32_t value = 0;
    return GetSettingValue(id, devdata, &type, &size, &value) == 0 && value != 0;
  };
  // Setting 1344 is read only when 8206 is on.
  if (IsSelvorPlatform()) return flag(8206) && flag(1344) ? 1 : 2;
  return flag(8206) ? 1 : 2;
}
