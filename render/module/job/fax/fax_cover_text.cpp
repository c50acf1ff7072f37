/*
 * Turns the cover's text items into big-endian binary records appended to a byte vector. For each
 * item, WriteFaxCoverText has LoadStampFont find the device font, convert the text to ANSI and
 * measure its glyphs, then writes a font, matrix or text record as needed. MeasureFaxCoverText
 * walks the same items without the device data to bound that size, so the two must change
 * together. The document name takes a separate path, from a setting through
 * BuildDocumentNameRecord to a record of its own.
 */
#include "module/job/fax/fax_cover_text.h"

#include <bit>
#include <cstring>
#include <memory>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/settings/setting_helpers.h"
#include "velwin/text.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr int kFontItem = 27;
constexpr std::size_t kDocumentNameBytes = 256;
// Must equal what PrologueRecords writes: 2 + 3 + 7 + 7 bytes.
constexpr int kPrologueSize = 19;

// Big-endian operands as the command records carry them.
struct Writer {
  std::vector<uint8_t>* out;
  Writer& Op(char a, char b) { return Byte(static_cast<uint8_t>(a)).Byte(static_cast<uint8_t>(b)); }
  Writer& Byte(uint8_t v) {
    out->push_back(v);
    return *this;
  }
  Writer& Word(uint16_t v) { return Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v)); }
  Writer& Long(uint32_t v) { return Word(static_cast<uint16_t>(v >> 16)).Word(static_cast<uint16_t>(v)); }
  // Sends the float's bit pattern, high byte first: 1.0f becomes 3F 80 00 00.
  Writer& Real(float v) { return Long(std::bit_cast<uint32_t>(v)); }
  Writer& Bytes(const std::string& s) {
    out->insert(out->end(), s.begin(), s.end());
    return *this;
  }
};


// Lets a unique_ptr release a record, so every early return in the font search frees what it
// holds.
struct RecordFree {
  void operator()(DeviceDataRecord* record) const { FreeDeviceDataRecord(&record, -1); }
};
using OwnedRecord = std::unique_ptr<DeviceDataRecord, RecordFree>;

void PrologueRecords(Writer& w) {
  w.Op('A', 'R');
  w.Op('A', 'K').Byte(2);
  w.Op('A', 'L').Byte(1).Long(13);
  w.Op('A', 'M').Byte(2).Byte(4).Byte(0).Byte(0).Byte(0);
}

}  // namespace

int CoverResolution(DEVDATA* devdata, uint16_t id) {
  int64_t value = 0;
  // A setting that reads as zero or less also gives 600, so the scaling never gets a resolution
  // below 1.
  return ReadSettingNumber(devdata, id, &value) && value >= 1 ? static_cast<int>(value) : 600;
}

BOOL ComputeGlyphAdvances(FontMetricsReader* metrics, int size, int resolutionX, StampFont* font) {
  if (metrics == nullptr || font == nullptr) return FALSE;
  font->advances.clear();
  const std::string& text = font->text;
  for (std::size_t i = 0; i < text.size();) {
    uint16_t code = static_cast<uint8_t>(text[i]);
    // A lead byte at the very end has no partner and counts as a one-byte glyph, which keeps the
    // read inside the text.
    if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
      code = static_cast<uint16_t>(code << 8 | static_cast<uint8_t>(text[i + 1]));
      i += 2;
    } else {
      i += 1;
    }
    const uint16_t width = GetGlyphWidth(metrics, code);
    if (width == kNoGlyphWidth) return FALSE;
    // Widths are thousandths of the font size, which is in tenths of a point. Width 500 at size
    // 120 and 600 dpi: 500 * 120 / 1000 = 60, * 600 / 72 = 500, / 10 = 50 pixels.
    font->advances.push_back(static_cast<float>(width) * static_cast<float>(size) / 1000.0f *
                             static_cast<float>(resolutionX) / 72.0f / 10.0f);
  }
  font->glyphCount = static_cast<uint16_t>(font->advances.size());
  return TRUE;
}

BOOL LoadStampFont(DEVDATA* devdata, const FaxCoverTextItem& item, StampFont* font) {
  if (devdata == nullptr || font == nullptr) return FALSE;
  DeviceDataScope data(devdata->deviceData, devdata->printer);
  DeviceDataSet* set = data.get();
  if (set == nullptr) return FALSE;
  // Style 2 takes the second value of the property, any other style the first. Zero means no font
  // and fails the item.
  const int32_t number = GetPropertyInt(&set->main, kFontItem, 2, item.style == 2 ? 1 : 0);
  if (number == 0) return FALSE;
  OwnedRecord record;
  // Entries count from 1. The search fails at the first entry that cannot be looked up, or when
  // the 16-bit counter wraps to 0.
  for (uint16_t entry = 1; entry != 0; ++entry) {
    DeviceDataRecord* found = nullptr;
    if (LookupDeviceDataItem(true, &set->main, &set->companion, kDdFontKind, entry, &found) != kDdOk) return FALSE;
    OwnedRecord candidate(found);
    if (candidate->id == number) {
      record = std::move(candidate);
      break;
    }
  }
  if (!record) return FALSE;
  const auto& fontRecord = static_cast<const FontRecord&>(*record);
  // The metrics are read from a copy: the record goes before the text is
  // written.
  std::vector<uint8_t> metricsBlock = fontRecord.fontData;
  if (metricsBlock.empty()) return FALSE;
  FontMetricsReader metrics;
  if (InitFontMetricsReader(metricsBlock.data(), &metrics, static_cast<uint32_t>(metricsBlock.size())) != 0)
    return FALSE;
  // Filled aside and moved out at the end, so a failure leaves the caller's font unchanged.
  StampFont result;
  result.fontNumber = static_cast<int16_t>(record->id | 0x2);
  // A face name that cannot be converted is left empty and does not fail the item, unlike the text
  // itself.
  if (fontRecord.name && !CoverTextToAnsi(*fontRecord.name, &result.faceName)) result.faceName.clear();
  std::size_t chars = 0;
  while (chars <= kFaxCoverItemChars && item.text[chars] != 0) ++chars;
  if (!CoverTextToAnsi(std::u16string_view(item.text, chars), &result.text)) return FALSE;
  // Cut before measuring, so the advances match the bytes that are written.
  if (result.text.size() > kStampTextBytes) result.text.resize(kStampTextBytes);
  const int rx = CoverResolution(devdata, SettingId::kResolutionX), ry = CoverResolution(devdata, SettingId::kResolutionY);
  if (!ComputeGlyphAdvances(&metrics, item.size, rx, &result)) return FALSE;
  // Item positions are tenths of a millimetre: 680 at 600 dpi is 680 * 600 / 254, about 1606
  // pixels.
  result.x = static_cast<float>(item.x) * static_cast<float>(rx) / 254.0f;
  result.y = static_cast<float>(item.y) * static_cast<float>(ry) / 254.0f;
  *font = std::move(result);
  return TRUE;
}

int MeasureFaxCoverText(const FaxCoverTextItem* items, int count) {
  if (items == nullptr || count < 0 || count > kFaxCoverMaxItems) return -1;
  int size = kPrologueSize;
  // The start values and comparisons mirror WriteFaxCoverText: a font or matrix record is counted
  // only when style or size changes from the item before.
  uint16_t style = 0xFFFF;
  int16_t fontSize = 0;
  for (int i = 0; i < count; ++i) {
    const FaxCoverTextItem& item = items[i];
    if (item.style != style) size += 4;
    if (item.size != fontSize) size += 26;
    style = item.style;
    fontSize = item.size;
    std::size_t chars = 0;
    while (chars <= kFaxCoverItemChars && item.text[chars] != 0) ++chars;
    std::string ansi;
    if (!CoverTextToAnsi(std::u16string_view(item.text, chars), &ansi)) return -1;
    // Each byte is counted as a glyph of its own: one text byte plus a four-byte advance.
    // Double-byte text needs less, and an empty text, counted as 15, writes no run. "Alice" gives
    // 15 + 25 = 40.
    size += 15 + 5 * static_cast<int>(std::min(ansi.size(), kStampTextBytes));
  }
  return size;
}

// Scales by the size in pixels on each axis, with y negated: size 120 at 600 dpi gives 100 and
// -100. The length is the 2 opcode bytes plus six 4-byte reals.
int WriteFontMatrixRecord(std::vector<uint8_t>* out, int resolutionX, int resolutionY, int size) {
  Writer w{out};
  w.Op('D', 'b');
  w.Real(static_cast<float>(resolutionX) * static_cast<float>(size) / 720.0f).Real(0).Real(0);
  w.Real(-(static_cast<float>(resolutionY) * static_cast<float>(size) / 720.0f)).Real(0).Real(0);
  return 26;
}

// Needs a font already measured: glyphCount must not exceed the advances held. The text's byte
// length is written apart from the glyph count, as they differ for double-byte characters.
int WriteTextRunRecord(std::vector<uint8_t>* out, const StampFont& font) {
  Writer w{out};
  w.Op('D', 'd').Real(font.x).Real(font.y).Byte(2).Word(font.glyphCount);
  for (uint16_t i = 0; i < font.glyphCount; ++i) w.Real(font.advances[i]);
  w.Word(static_cast<uint16_t>(font.text.size())).Bytes(font.text);
  return 15 + 4 * font.glyphCount + static_cast<int>(font.text.size());
}

int WriteDocumentNameRecord(std::vector<uint8_t>* out, const std::string& name) {
  Writer w{out};
  w.Op('E', 'g').Word(static_cast<uint16_t>(name.size())).Bytes(name);
  // The six reals form an identity matrix.
  w.Real(1).Real(0).Real(0).Real(1).Real(0).Real(0).Byte(0);
  return 29 + static_cast<int>(name.size());
}

int WriteFaxCoverText(DEVDATA* devdata, const FaxCoverTextItem* items, int count, std::vector<uint8_t>* out) {
  if (devdata == nullptr || items == nullptr || out == nullptr || count < 0 || count > kFaxCoverMaxItems) return -1;
  // Records collect here and reach the caller's vector only after every item has succeeded.
  std::vector<uint8_t> records;
  Writer w{&records};
  PrologueRecords(w);
  const int rx = CoverResolution(devdata, SettingId::kResolutionX), ry = CoverResolution(devdata, SettingId::kResolutionY);
  uint16_t style = 0xFFFF;
  int16_t fontSize = 0;
  for (int i = 0; i < count; ++i) {
    const FaxCoverTextItem& item = items[i];
    StampFont font;
    if (!LoadStampFont(devdata, item, &font)) return -1;
    if (item.style != style) w.Op('D', 'A').Word(static_cast<uint16_t>(font.fontNumber));
    if (item.size != fontSize) WriteFontMatrixRecord(&records, rx, ry, item.size);
    style = item.style;
    fontSize = item.size;
    // An empty text still leaves its font and matrix records in the stream, so the remembered
    // style and size stay true for the next item.
    if (!font.text.empty()) WriteTextRunRecord(&records, font);
  }
  out->insert(out->end(), records.begin(), records.end());
  return static_cast<int>(records.size());
}

std::u16string ReadCoverSettingText(DEVDATA* devdata, uint16_t id, std::size_t maxChars) {
  const WCHAR* text = nullptr;
  if (devdata == nullptr || !ReadSettingString(devdata, id, &text) || text == nullptr) return {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::u16string out;
  for (std::size_t i = 0; i < maxChars; ++i) {
    char16_t c = 0;
    // Copied bytewise because reading a char16_t through a misaligned pointer is undefined.
    std::memcpy(&c, bytes + 2 * i, sizeof c);
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

std::u16string GetFaxCoverDocumentName(DEVDATA* devdata) {
  constexpr std::size_t kPathChars = 260;
  std::u16string name = ReadCoverSettingText(devdata, SettingId::kCoverDocument, kPathChars);
  // The folder goes first, so a dot in a folder name cannot cut the file name.
  // "C:\a.b\plan.v2.doc" becomes "plan.v2"; only the last extension is dropped.
  const std::size_t slash = name.find_last_of(u"\\/:");
  if (slash != std::u16string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  return name;
}

int BuildDocumentNameRecord(DEVDATA* devdata, std::vector<uint8_t>* out) {
  if (out == nullptr) return -1;
  const std::u16string name = GetFaxCoverDocumentName(devdata);
  if (name.empty()) return 0;
  std::string ansi;
  if (!CoverTextToAnsi(name, &ansi)) return -1;
  // Limits the record to 29 + 256 = 285 bytes.
  if (ansi.size() > kDocumentNameBytes) ansi.resize(kDocumentNameBytes);
  return WriteDocumentNameRecord(out, ansi);
}
