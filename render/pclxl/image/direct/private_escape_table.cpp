/*
 * Decides whether a private function ID is offered to a device context, and with which escape code
 * and capability words. A lookup first passes the gates on settings and interface version, then
 * walks a fixed table for a row that fits the ID and the version, and last asks the refusal rules.
 * Those rules read the device context's settings and options afresh on each lookup, so the same ID
 * can be answered differently once they change.
 */
#include "pclxl/image/direct/private_escape_table.h"

#include <cstring>

#include "pclxl/context/xl_devdata.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {
// Cleared from the layout function's flags while the context has no layout flags; a word of 799
// (0x31F) would become 787 (0x313).
constexpr uint32_t kLayoutFlagsWithoutEscape = 0x4 | 0x8;
// Both ends are included, so a row added with an ID in this range also falls under the feature set
// rule in Refused.
constexpr uint16_t kFirstJobOwnerFunction = 0x1110;
constexpr uint16_t kLastJobOwnerFunction = 0x1116;

// Searched in this order; a refused row lets a later one of the same ID
// answer.
constexpr PrivateEscapeFunction kXlFunctions[] = {
    {.function = 0x1101, .escape = 0x1071, .minimumVersion = 0x02000000, .flags = 0x7F8F, .valueA = 0xFF00, .valueB = 0xFF00},
    {.function = 0x1102, .escape = 0x1072, .minimumVersion = 0x02010000, .flags = 16, .valueA = 0, .valueB = 0},
    {.function = 0x1102, .escape = 0x1072, .minimumVersion = 0x02000000, .flags = 0, .valueA = 0, .valueB = 0},
    {.function = 0x1103, .escape = 0x1073, .minimumVersion = 0x02010000, .flags = 31, .valueA = 0, .valueB = 0},
    {.function = 0x1104, .escape = 0x1074, .minimumVersion = 0x02000000, .flags = 799, .valueA = 139, .valueB = 0},
    {.function = 0x1108, .escape = 0x1078, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1105, .escape = 0x1075, .minimumVersion = 0x02000000, .flags = 0, .valueA = 0, .valueB = 0},
    {.function = 0x1106, .escape = 0x1077, .minimumVersion = 0x02000000, .flags = 0, .valueA = 0, .valueB = 0},
    {.function = 0x1107, .escape = 0x1077, .minimumVersion = 0x02000000, .flags = 0, .valueA = 0, .valueB = 0},
    {.function = 0x1110, .escape = 0x1080, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1111, .escape = 0x1081, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1112, .escape = 0x1082, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1113, .escape = 0x1083, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1114, .escape = 0x1084, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1115, .escape = 0x1085, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
    {.function = 0x1116, .escape = 0x1086, .minimumVersion = 0x02000000, .flags = 1, .valueA = 0, .valueB = 0},
};

// Judges the ID and not the row, so rows that share an ID get the same answer within a lookup.
bool Refused(XlDevData* dev, uint16_t function) {
  // One true condition is enough to refuse, and without a colour device the settings are not read
  // at all.
  if (function == kFunctionPageColourMode)
    return dev->escape.colourDevice == 0 || ReadSettingNumber(dev, SettingId::kColourLocked) == 1 ||
           CustomizeFlagIsNotChange(dev, "OutputColor") || dev->preConfigColorMode != 0;
  if (function >= kFirstJobOwnerFunction && function <= kLastJobOwnerFunction) return IsQvFeatureSetNotPs(dev) == 0;
  return false;
}

}  // namespace

int IsQvFeatureSetNotPs(XlDevData* dev) {
  if (dev == nullptr) return 0;
  char featureSet[64] = {}, pdl[64] = {};
  // An option that cannot be read gives 0, so an unknown PDL kind does not pass as "not PS".
  if (!ReadOptionString(dev, "pfsst_FeatureSet", featureSet, sizeof featureSet) ||
      !ReadOptionString(dev, "PDLKind", pdl, sizeof pdl))
    return 0;
  // Both comparisons are exact and case-sensitive: "QV" with "PCL" gives 1, "QV" with "PS" gives
  // 0.
  return std::strcmp(featureSet, "QV") == 0 && std::strcmp(pdl, "PS") != 0 ? 1 : 0;
}

// The row is filled before the refusal check, so callers may rely on it only after a return of 0.
int XlLookupPrivateEscapeEntry(XlDevData* dev, uint16_t function, PrivateEscapeFunction* row) {
  if (dev == nullptr) return -1;
  if (function == kFunctionDirectBlt && ReadSettingNumber(dev, SettingId::kPlainGraphicsCaps) != 0) return -1;
  const uint32_t version = dev->escape.interfaceVersion;
  if (version < kXlEscapeVersionLowest || version > kXlEscapeVersionHighest) return -1;
  for (const PrivateEscapeFunction& entry : kXlFunctions) {
    // The first fitting row wins, so of two rows with one ID the higher minimum version must stand
    // first. For 0x1102, version 0x02010000 takes the row with flags 16, while 0x02000000 skips it
    // and takes the one with flags 0.
    if (entry.function != function || version < entry.minimumVersion) continue;
    if (row != nullptr) {
      *row = entry;
      // Changes the caller's copy only; the table itself is constant.
      if (function == kFunctionLayout && dev->escape.layoutFlags == 0) row->flags &= ~kLayoutFlagsWithoutEscape;
    }
    if (!Refused(dev, function)) return 0;
  }
  return -1;
}
