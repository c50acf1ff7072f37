#pragma once
// The printer-resident font that best stands in for a TrueType font: a
// substitution table names one for a face name, else every device font is
// scored against the TrueType font's name group, character set, pitch,
// family, weight and slant.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "pclxl/text/devicefonts/device_font_entry.h"
#include "velwin/gdi.h"
#include "velwin/winddi.h"

// Results of the two lookups.
enum : int {
  kXlMatchNone = 1,
  kXlMatchFound = 2,
  kXlMatchNoMemory = 3,
  kXlMatchNoMetrics = 4,
  kXlMatchError = 5,
};

// The substitution table of a device context, loaded on first use: pairs
// of face name and device-font name, each zero-ended, ended by an empty
// name. The loader answers an empty text when the table cannot be read.
struct XlFontSubstitution {
  std::function<std::u16string()> load;
  bool loaded = false;
  std::u16string table;
};

// The TrueType font of a run as the engine describes it.
struct XlTrueTypeFace {
  const WCHAR* faceName = nullptr;
  const IFIMETRICS* metrics = nullptr;  // none: the scoring cannot run
  FLONG fontType = 0;                   // FO_SIM_ITALIC counts as italic
};

int MatchFontBySubstitution(XlFontSubstitution* substitution, const XlTrueTypeFace& face,
                            std::span<const DeviceFontEntry> fonts, int* index);
int MatchFontByScore(XlFontSubstitution* substitution, const XlTrueTypeFace& face,
                     std::span<const DeviceFontEntry> fonts, int* index);

// Whether a device font has the weight and slant a TrueType run asks for:
// bold (weight 600 and above, or simulated) and italic (the face's own or
// simulated) alike.
inline constexpr int kXlBoldWeight = 600;
bool DeviceFontHasStyle(const DeviceFontEntry& font, const XlTrueTypeFace& face);

// The value of the first key equal to the given one in a list of key and
// value texts (each zero-ended, the list ended by an empty key), or null.
const WCHAR* FindKeyInPairList(const WCHAR* list, const WCHAR* key);

// The face-name groups: request 1 gives the group count, request 2 the
// name at a position of a group (0-based both). 1 done, 0 failed or past
// the end of the group.
inline constexpr int kXlGroupCount = 1;
inline constexpr int kXlGroupName = 2;
int FontGroupTable(int request, int* count, int group, int position, std::u16string* name);
// Each job start replaces the initial groups by the job's three (the
// sans-serif, Courier and Times groups).
void InstallJobFontGroupTable();
// For tests: back to the initial table.
void ResetFontGroupTable();

// Collects TrueType family names for EnumFontFamiliesW: a double-zero
// list when `names` is set, and in any case the characters it needs.
struct XlFaceCollector {
  std::u16string* names = nullptr;
  size_t count = 0;
};
int CALLBACK EnumTrueTypeFacesProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM collector);
