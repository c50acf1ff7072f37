#pragma once
// The printer-resident fonts of a device context, loaded once when it is
// made: every font's selection entry and parsed record, and which of them
// the engine is told about.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pclxl/text/devicefonts/device_font_entry.h"
#include "pclxl/text/devicefonts/device_font_metrics.h"
#include "pclxl/text/devicefonts/device_font_record.h"
#include "pclxl/text/devicefonts/font_match.h"
#include "velwin/devmode.h"

struct DeviceDataSet;
struct XlDevData;

struct XlDeviceFonts {
  std::vector<DeviceFontEntry> entries;       // every font, in record order
  std::vector<XlDeviceFontRecord> records;    // beside each entry
  std::vector<uint16_t> recordIndices;        // the device-data index (from 1) of each
  std::vector<size_t> reported;               // entries the engine knows: its font index i is reported[i - 1]
  std::vector<std::shared_ptr<const XlDeviceFontMetrics>> metrics;  // beside each reported font
  XlFontSubstitution substitution;            // loaded on the first lookup
};

// The fonts of a pair of device-data files. `trueTypeFaces` is the
// double-zero list of installed TrueType families; without one no font is
// reported. Records that cannot be read are left out.
XlDeviceFonts ReadDeviceFonts(DeviceDataSet* set, const std::u16string* trueTypeFaces);

// The installed TrueType families as a double-zero list, through the
// desktop's font enumeration; false when it cannot be made.
bool CollectTrueTypeFaces(std::u16string* faces);

// Loads the fonts into the device context. 1 when there are device fonts,
// 0 when there are none (the device context then has none).
int LoadDeviceFonts(XlDevData* dev);

// Index into the entries of the font with that ID, -1 when none.
int FindDeviceFontById(const XlDeviceFonts& fonts, int32_t fontId);

// The metrics of the engine's font index (from 1), null for any other.
const XlDeviceFontMetrics* ReportedFontMetrics(const XlDeviceFonts& fonts, ULONG index);

// Advance widths of resident glyphs (handles are the font's one-byte codes,
// as its glyph set gives them) in device pixels as 12.4 fixed point,
// through the font's notional-to-device transform (1,000 units an em).
// False when the transform cannot be read or a width leaves 12.4.
bool ResidentAdvanceWidths(const XlDeviceFontMetrics& metrics, XFORMOBJ* xform, std::span<const HGLYPH> glyphs,
                           USHORT* widths);

// The device context's default font: a TrueType face of the module's
// table when option "pfsst_NotAppFontType" reads "TrueType", else the
// device font, chosen by setting 384, at the size of setting 385 (tenths of
// a point) at the horizontal resolution. 1, or 0 when there is no such face.
int FillDefaultDeviceFont(XlDevData* dev, LOGFONTW* font);
