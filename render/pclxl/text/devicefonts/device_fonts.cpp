/*
 * Turns a printer's device-data font records into selectable entries, parsed records and, for some
 * of them, metrics offered to the engine. LoadDeviceFonts drives this: it gathers the installed
 * TrueType families, has ReadDeviceFonts walk the records against that list, and stores the result
 * in the device context. The id and metrics lookups work on that stored result, and
 * FillDefaultDeviceFont needs it in place unless the option selects a TrueType face. Engine font
 * indices count only the reported fonts, so they differ from positions in the entries.
 */
#include "pclxl/text/devicefonts/device_fonts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "pclxl/context/xl_devdata.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/settings/setting_helpers.h"
#include "pclxl/text/devicefonts/font_name_table.h"
#include "pclxl/text/devicefonts/font_match.h"
#include "velwin/gdi.h"
#include "velwin/text.h"
#include "velwin/window.h"
#include "module/settings/setting_numbers.h"

namespace {

// Font data as multi-byte text: the system code page.
std::u16string Widen(const std::string& text, size_t limit) {
  if (text.empty()) return {};
  // The length is passed explicitly, so the count has no terminator and the result needs none
  // stripped. Text that cannot be converted gives an empty name.
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  if (wide.size() > limit) wide.resize(limit);
  return wide;
}

// Compares whole names, case included. A list that lacks its closing zeros still ends: with no
// further zero, the last name runs to the end of the text and the loop stops after it.
bool InList(const std::u16string& list, const std::u16string& name) {
  for (size_t at = 0; at < list.size() && list[at] != 0;) {
    const size_t end = list.find(u'\0', at);
    if (list.compare(at, end - at, name) == 0) return true;
    if (end == std::u16string::npos) break;
    at = end + 1;
  }
  return false;
}

// Items 1 and 2 of a record: its stream name (16 bytes, blank-padded) and
// symbol set. Only a record with both items sets them; an item of the
// wrong kind keeps the name or gives the default symbol set.
void ReadStreamName(const FontRecord& font, DeviceFontEntry* entry) {
  // The entry arrives holding the previous font's values, so a short record leaves that font's
  // stream name and symbol set in force.
  if (font.values.size() < 2) return;
  const DeviceDataTypedValue& name = font.values[0];
  if (name.text) {
    entry->pclName.fill(' ');
    entry->pclName[kXlPclFontNameBytes] = 0;
    for (size_t i = 0; i < kXlPclFontNameBytes && i < name.text->size(); ++i) {
      const char16_t c = (*name.text)[i];
      entry->pclName[i] = c < 0x80 ? static_cast<BYTE>(c) : '?';
    }
  }
  const DeviceDataTypedValue& symbolSet = font.values[1];
  // Low byte first: bytes 0x15, 0x01 give 0x0115, which is 277. A value of 0 counts as unset and
  // gives the default below.
  const uint16_t value = static_cast<uint16_t>(symbolSet.bytes[0] | symbolSet.bytes[1] << 8);
  const bool sixteenBits = (symbolSet.type == 2 || symbolSet.type == 3) && symbolSet.size == 2;
  entry->symbolSet = sixteenBits && value != 0 ? value : kXlDefaultSymbolSet;
}

// The name-table row of a font's long name, through the plug-in's lookup.
const FontNameConvEntry* NameRow(const std::string& longName) {
  // Without the lookup export there is no row, and the metrics are then built with a null one.
  auto lookup = CommonExport<PFN_CwrapperGetFontNameConvItem>(kGetFontNameConvItem);
  return lookup != nullptr ? lookup(XlFontNameConvTable(), longName.c_str()) : nullptr;
}

struct DefaultTrueTypeFace {
  uint16_t id;
  const char16_t* face;
  BYTE charSet;
  BYTE pitchAndFamily;
};
constexpr DefaultTrueTypeFace kDefaultTrueTypeFaces[] = {
    {1, u"\uFF2D\uFF33 \u660E\u671D", 128, 17},
    {2, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 128, 49},
};

}  // namespace

XlDeviceFonts ReadDeviceFonts(DeviceDataSet* set, const std::u16string* trueTypeFaces) {
  XlDeviceFonts fonts;
  if (set == nullptr) return fonts;
  // Carries the last readable font's entry forward, so items a record omits are inherited from it.
  // The first record inherits Courier as its stream name.
  DeviceFontEntry previous;
  constexpr char kDefaultName[] = "Courier         ";
  std::copy(kDefaultName, kDefaultName + kXlPclFontNameBytes, previous.pclName.begin());
  std::string lastSecondName;
  // Tells a real previous record from the initial state; otherwise a first record with an empty
  // second name would equal the empty lastSecondName and go unreported.
  bool compared = false;
  // Indices start at 1 and the counter wraps to 0 after 65535, which ends the loop. The first
  // index that has no record also ends it.
  for (uint16_t index = 1; index != 0; ++index) {
    DeviceDataRecord* record = nullptr;
    if (LookupDeviceDataItem(true, &set->main, &set->companion, kDdFontKind, index, &record) != kDdOk) break;
    // Frees the record at the end of every pass, the skipped ones included, so nothing kept in the
    // result may point into it.
    std::unique_ptr<DeviceDataRecord, void (*)(DeviceDataRecord*)> owned(
        record, [](DeviceDataRecord* r) { FreeDeviceDataRecord(&r, kDdFontKind); });
    const auto& font = static_cast<const FontRecord&>(*record);
    XlDeviceFontRecord parsed;
    // An unreadable record is skipped without touching the inherited entry. Its index is used up
    // all the same, which is why recordIndices is kept beside the entries.
    if (ParseXlDeviceFontRecord(MakeXlFontRecordCopy(font.fontData), &parsed) != 0) continue;
    DeviceFontEntry entry = previous;
    entry.wideName = Widen(parsed.name, kXlDeviceFontNameChars);
    entry.familyName = Widen(parsed.secondName, kXlDeviceFontNameChars);
    ReadStreamName(font, &entry);
    entry.fontId = parsed.fontId;
    entry.pitchAndFamily = parsed.pitchAndFamily;
    entry.charSet = parsed.charSet;
    entry.weight = parsed.weight;
    entry.italic = parsed.italic;
    previous = entry;
    // A face's second record (the same second name) is another encoding of
    // one font: selectable, but not reported twice.
    const bool sameFace = compared && parsed.secondName == lastSecondName;
    lastSecondName = parsed.secondName;
    compared = true;
    // A font whose name is also an installed TrueType family stays selectable but is not reported,
    // and neither is one without a name.
    if (!sameFace && trueTypeFaces != nullptr && font.name && !InList(*trueTypeFaces, *font.name)) {
      // Taken before the entry is appended, so the current size is the position the entry is about
      // to get. The metrics go in at the same step to stay parallel with this list.
      fonts.reported.push_back(fonts.entries.size());
      fonts.metrics.push_back(BuildDeviceFontMetrics(parsed, MakeXlFontRecordCopy(font.fontData), NameRow(parsed.name)));
    }
    // The three vectors grow together; an early exit between these lines would break their shared
    // indexing.
    fonts.entries.push_back(std::move(entry));
    fonts.records.push_back(std::move(parsed));
    fonts.recordIndices.push_back(index);
  }
  return fonts;
}

bool CollectTrueTypeFaces(std::u16string* faces) {
  HDC dc = GetDC(GetDesktopWindow());
  if (dc == nullptr) return false;
  // The first enumeration only counts characters, so the second can fill text reserved to size,
  // with one more place for the closing zero. The reservation is no limit: the text grows if more
  // families turn up.
  XlFaceCollector sizing;
  EnumFontFamiliesW(dc, nullptr, EnumTrueTypeFacesProc, reinterpret_cast<LPARAM>(&sizing));
  std::u16string names;
  names.reserve(sizing.count + 1);
  XlFaceCollector filling{&names, 0};
  EnumFontFamiliesW(dc, nullptr, EnumTrueTypeFacesProc, reinterpret_cast<LPARAM>(&filling));
  ReleaseDC(GetDesktopWindow(), dc);
  names.push_back(u'\0');
  *faces = std::move(names);
  return true;
}

int LoadDeviceFonts(XlDevData* dev) {
  if (dev == nullptr) return 0;
  // Dropped first, so every failure below leaves the context without fonts instead of with stale
  // ones.
  dev->deviceFonts.reset();
  DeviceDataSet* set = dev->deviceData;
  // Only a set opened here is closed here; one already attached to the context stays open for its
  // other users.
  const bool owned = set == nullptr && dev->printer != nullptr;
  if (owned) set = OpenDeviceData(dev->printer);
  if (set == nullptr) return 0;
  std::u16string faces;
  const bool haveFaces = CollectTrueTypeFaces(&faces);
  auto fonts = std::make_shared<XlDeviceFonts>(ReadDeviceFonts(set, haveFaces ? &faces : nullptr));
  if (owned) CloseDeviceData(set);
  if (fonts->entries.empty()) return 0;
  dev->deviceFonts = std::move(fonts);
  return 1;
}

// When several records share an ID, the earliest in record order is returned.
int FindDeviceFontById(const XlDeviceFonts& fonts, int32_t fontId) {
  const auto found = std::find_if(fonts.entries.begin(), fonts.entries.end(),
                                  [&](const DeviceFontEntry& e) { return e.fontId == fontId; });
  return found == fonts.entries.end() ? -1 : static_cast<int>(found - fonts.entries.begin());
}

const XlDeviceFontMetrics* ReportedFontMetrics(const XlDeviceFonts& fonts, ULONG index) {
  if (index == 0 || index > fonts.metrics.size()) return nullptr;
  return fonts.metrics[index - 1].get();
}

bool ResidentAdvanceWidths(const XlDeviceFontMetrics& metrics, XFORMOBJ* xform, std::span<const HGLYPH> glyphs,
                           USHORT* widths) {
  XFORML x{};
  if (xform == nullptr || XFORMOBJ_iGetXform(xform, &x) == DDI_ERROR) return false;
  // The length of the transformed horizontal unit vector, so rotation does not change a width: a
  // 90 degree turn moves the scale from eM11 to eM12 and gives the same result.
  const double scale = std::hypot(double(x.eM11), double(x.eM12));
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i] >= metrics.widths.size()) return false;
    // A width of 600 units at a scale of 0.05 is 30 pixels, stored as 480 sixteenths.
    const double sixteenths = std::round(metrics.widths[glyphs[i]] * scale * 16.0);
    // Written as a negated range test so that a NaN fails too. Widths already stored for earlier
    // glyphs remain in the output when this returns false.
    if (!(sixteenths >= 0 && sixteenths < 0xFFFF)) return false;
    widths[i] = static_cast<USHORT>(sixteenths);
  }
  return true;
}

int FillDefaultDeviceFont(XlDevData* dev, LOGFONTW* font) {
  if (dev == nullptr || font == nullptr) return 0;
  int64_t id = 0, tenths = 0, resolution = 0;
  // The one setting that must be readable. The size and resolution stay 0 when they cannot be
  // read, which gives a height of 0.
  if (!ReadSettingNumber(dev, SettingId::kDefaultDeviceFont, &id)) return 0;
  ReadSettingNumber(dev, SettingId::kDefaultFontSize, &tenths);
  ReadSettingNumber(dev, SettingId::kResolutionX, &resolution);
  char option[32] = {};
  ReadOptionString(dev, "pfsst_NotAppFontType", option, sizeof option);
  std::u16string face;
  BYTE charSet = 0, pitchAndFamily = 0;
  // The same setting number is read in two ways: as an id in the TrueType table here, or as a
  // device font's ID in the other branch.
  if (std::string_view(option) == "TrueType") {
    const auto* row = std::find_if(std::begin(kDefaultTrueTypeFaces), std::end(kDefaultTrueTypeFaces),
                                   [&](const DefaultTrueTypeFace& f) { return f.id == id; });
    if (row == std::end(kDefaultTrueTypeFaces)) return 0;
    face = row->face;
    charSet = row->charSet;
    pitchAndFamily = row->pitchAndFamily;
  } else {
    if (dev->deviceFonts == nullptr) return 0;
    const int index = FindDeviceFontById(*dev->deviceFonts, static_cast<int32_t>(id));
    if (index < 0) return 0;
    const DeviceFontEntry& entry = dev->deviceFonts->entries[static_cast<size_t>(index)];
    face = entry.wideName;
    charSet = entry.charSet;
    pitchAndFamily = entry.pitchAndFamily;
  }
  *font = LOGFONTW{};
  // 720 is 72 points an inch times ten: 300 dpi at 120 tenths gives -50. The negative sign asks
  // for an em height, not a cell height. The division drops fractions, so 600 dpi at 105 tenths
  // gives -87.
  font->lfHeight = static_cast<LONG>(-(resolution * tenths / 720));
  font->lfWeight = 400;
  font->lfCharSet = charSet;
  font->lfPitchAndFamily = pitchAndFamily;
  // Leaves the last character of the cleared field untouched, so a long name is cut but still
  // zero-ended.
  const size_t n = std::min(face.size(), std::size(font->lfFaceName) - 1);
  std::copy_n(face.begin(), n, font->lfFaceName);
  return 1;
}
