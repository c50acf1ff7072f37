/*
 * Keeps the list of fonts a page has downloaded and writes their headers, glyphs and removals to
 * the stream. A text run first calls EnsureFontHeader, which finds or creates the named font at
 * the head of the list, and then DownloadGlyphs, which turns glyph identifiers into character
 * codes and sends the glyphs the font lacks. The list head, font count and byte total live in the
 * device record, and a font's code table decides both which glyphs are new and when the font must
 * be made again. Stream failures are noticed through XlStreamStatus, which stops further glyphs
 * and blocks.
 */
#include "pclxl/download/font_download.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <unordered_set>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/download/char_data_bytes.h"
#include "pclxl/download/font_header_bytes.h"
#include "pclxl/encoder/xl_operators.h"
#include "module/settings/capabilities.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"

namespace {

// When supported, the header leaves out the metrics tables and each glyph carries its own metrics
// as class 1.
constexpr uint32_t kCapFontHeaderWithoutMetrics = 0x20000000;
// The largest length that fits the uint16_t cast made for XlReadFontHeader.
constexpr size_t kFontHeaderBlock = 0xFFFF;
// Composite glyphs nest rarely more than a few levels; deeper is a damaged
// (or hostile) font.
constexpr int kMaxComponentDepth = 8;

// Cut at 94 characters, the same length the list stores and compares, so the stream and the list
// agree on a long name.
uint16_t NameLength(const char* name) { return uint16_t(strnlen(name, kDownloadNameCapacity - 1)); }
const BYTE* NameBytes(const char* name) { return reinterpret_cast<const BYTE*>(name); }

// Returns a reference into the record, so callers relink the head by plain assignment.
DownloadedFont*& Head(XlDevData* dev) { return reinterpret_cast<DownloadedFont*&>(dev->fonts.mostRecent); }

// Names that share their first 94 characters count as the same font.
DownloadedFont* FindFont(DownloadedFont* list, const char* name) {
  for (DownloadedFont* f = list; f != nullptr; f = f->next)
    if (std::strncmp(f->name.data(), name, kDownloadNameCapacity - 1) == 0) return f;
  return nullptr;
}

uint16_t* CodeTable(DownloadedFont& font) {
  return font.large ? font.separateTable.data() : font.fixedTable.data();
}

// The code the glyph already has in the font, or -1.
int ExistingCode(DownloadedFont& font, uint16_t glyph) {
  const uint16_t* table = CodeTable(font);
  // Stops at characterCount because unused slots hold 0 and would otherwise look like glyph 0.
  for (uint16_t code = 0; code < font.characterCount; ++code)
    if (table[code] == glyph) return code;
  return -1;
}

// Sends the header in blocks: 70,000 bytes go out as 65,535 and then 4,465. An empty header is
// refused before anything is written.
int SendHeader(XlDevData* dev, const char* name, const std::vector<BYTE>& header) {
  if (header.empty()) return -1;
  XlBeginFontHeader(dev, NameLength(name), NameBytes(name));
  for (size_t at = 0; at < header.size() && XlStreamStatus(dev) == 0; at += kFontHeaderBlock) {
    const size_t block = std::min(kFontHeaderBlock, header.size() - at);
    XlReadFontHeader(dev, uint16_t(block), header.data() + at);
  }
  XlEndFontHeader(dev);
  if (XlStreamStatus(dev) < 0) return -1;
  // The total stops at 0x7FFFFFFF instead of overflowing its signed field.
  dev->fonts.totalBytes += int32_t(std::min<size_t>(header.size(), 0x7FFFFFFF - size_t(dev->fonts.totalBytes)));
  return 0;
}

// One glyph and, after a composite, its components, each as character
// data; false for a glyph that cannot be read or does not fit, a component
// that names one of its own ancestors, or nesting beyond the cap.
class TrueTypeGlyphCollector {
 public:
  // The table list is held by reference and must outlive the collector.
  TrueTypeGlyphCollector(const TrueTypeTableList& list, bool classOne) : list_(list), classOne_(classOne) {}

  // Starts each glyph with a clean state, also after a refusal that left entries on the path. The
  // glyph itself comes first in chars, which the caller must have emptied.
  bool Collect(uint16_t glyph, std::vector<std::vector<BYTE>>* chars) {
    sent_.clear();
    path_.clear();
    return Walk(glyph, 0, chars);
  }

 private:
  bool Walk(uint16_t glyph, int depth, std::vector<std::vector<BYTE>>* chars) {
    // The run's glyph is at depth 0, so a chain may reach eight levels below it and the ninth is
    // refused.
    if (depth > kMaxComponentDepth) return false;
    for (uint16_t ancestor : path_)
      if (ancestor == glyph) return false;
    std::span<const BYTE> data;
    std::vector<uint16_t> components;
    std::vector<BYTE> bytes;
    if (!LocateTrueTypeGlyph(list_, glyph, &data) || !ReadCompositeComponents(data, &components) ||
        !BuildTrueTypeChar(list_, glyph, data, classOne_, &bytes))
      return false;
    // A parent is stored before its components, and DownloadGlyphs relies on this to give the code
    // to the first entry.
    chars->push_back(std::move(bytes));
    sent_.insert(glyph);
    path_.push_back(glyph);
    // A component still on the path is not skipped as already sent; it goes on to Walk, which
    // refuses it as a cycle.
    for (uint16_t component : components) {
      // A component that two parts of the glyph share goes out once.
      if (sent_.count(component) && std::find(path_.begin(), path_.end(), component) == path_.end()) continue;
      if (!Walk(component, depth + 1, chars)) return false;
    }
    path_.pop_back();
    return true;
  }

  const TrueTypeTableList& list_;
  bool classOne_;
  // Glyphs already collected for the current tree.
  std::unordered_set<uint16_t> sent_;
  // The chain from the run's glyph down to the one being walked.
  std::vector<uint16_t> path_;
};

// Whether the font's code table may lack room for a run of this length.
bool CannotTake(const DownloadedFont& font, ULONG runLength, const TrueTypeTableList* tables) {
  // The run counts at full length, repeats and known glyphs included: with 1020 codes in use, a
  // run of 3 fits and a run of 4 does not.
  if (!font.large) return font.characterCount + runLength >= kFixedCodeTable;
  // A table with room for every glyph of the face never fills.
  if (font.kind == kDownloadTrueType && tables != nullptr && font.capacity >= tables->numGlyphs) return false;
  // The subtraction cannot go below zero, as AssignCharacterCode stops at the capacity.
  return runLength > ULONG(font.capacity - font.characterCount);
}

// The bitmap is looked up by the position's handle while the code table is keyed by codes[i], so
// both arrays must name the same glyphs in the same order.
bool GlyphBitmap(FONTOBJ* fo, const GLYPHPOS& position, std::vector<BYTE>* out) {
  HGLYPH glyph = position.hg;
  GLYPHDATA* data = nullptr;
  if (FONTOBJ_cGetGlyphs(fo, FO_GLYPHBITS, 1, &glyph, reinterpret_cast<PVOID*>(&data)) != 1 || data == nullptr ||
      data->gdf.pgb == nullptr)
    return false;
  return BuildBitmapChar(*data->gdf.pgb, out);
}

}  // namespace

DownloadedFont* DownloadedFontList(XlDevData* dev) { return dev == nullptr ? nullptr : Head(dev); }

// The kind, size and capacity apply to a new font only; a font that is found keeps its own.
int FindDownloadedFont(XlDevData* dev, BYTE kind, int32_t large, uint16_t capacity, const char* name,
                       int* created) {
  if (dev == nullptr || name == nullptr || created == nullptr || capacity == 0) return -1;
  *created = 0;
  DownloadedFont*& head = Head(dev);
  DownloadedFont* previous = nullptr;
  for (DownloadedFont* f = head; f != nullptr; previous = f, f = f->next) {
    if (std::strncmp(f->name.data(), name, kDownloadNameCapacity - 1) != 0) continue;
    // No previous node means the font is already at the head.
    if (previous != nullptr) {
      previous->next = f->next;
      f->next = head;
      head = f;
    }
    return 0;
  }
  auto* font = new (std::nothrow) DownloadedFont;
  if (font == nullptr) return -1;
  // The array starts zeroed and its last byte is never written, so the name stays terminated.
  std::strncpy(font->name.data(), name, kDownloadNameCapacity - 1);
  font->kind = kind;
  font->large = large;
  font->capacity = large ? capacity : kFixedCodeTable;
  if (large) {
    try {
      font->separateTable.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
      delete font;
      return -1;
    }
  }
  // Linked only once complete, so a failed allocation leaves the list and the count as they were.
  font->next = head;
  head = font;
  ++dev->fonts.count;
  *created = 1;
  return 0;
}

int AssignCharacterCode(uint16_t glyph, uint16_t* code, const char* name, int* found, DownloadedFont* list) {
  if (code == nullptr || name == nullptr || found == nullptr) return -1;
  DownloadedFont* font = FindFont(list, name);
  if (font == nullptr) return -1;
  const int existing = ExistingCode(*font, glyph);
  if (existing >= 0) {
    *found = 1;
    *code = uint16_t(existing);
    return 0;
  }
  *found = 0;
  if (font->characterCount >= font->capacity) return -1;
  // The slot index is the code, so codes run from 0 without gaps.
  CodeTable(*font)[font->characterCount] = glyph;
  *code = font->characterCount++;
  return 0;
}

int RemoveDownloadedFont(XlDevData* dev, const char* name) {
  if (dev == nullptr || name == nullptr) return -1;
  DownloadedFont*& head = Head(dev);
  // Walking the links rather than the nodes lets the head be removed like any other font.
  for (DownloadedFont** link = &head; *link != nullptr; link = &(*link)->next) {
    DownloadedFont* font = *link;
    if (std::strncmp(font->name.data(), name, kDownloadNameCapacity - 1) != 0) continue;
    *link = font->next;
    if (dev->fonts.count > 0) --dev->fonts.count;
    // Sent before the node is freed, because the name is read from it. The font leaves the list
    // even when sending fails, and the caller gets that failure.
    const int sent = XlRemoveFont(dev, NameLength(font->name.data()), NameBytes(font->name.data()));
    delete font;
    return sent;
  }
  return -1;
}

int RemoveAllDownloadedFonts(XlDevData* dev) {
  if (dev == nullptr) return -1;
  int result = 0;
  const bool any = Head(dev) != nullptr;
  while (Head(dev) != nullptr) {
    // New and reused fonts go to the head, so the tail is the font used least recently.
    DownloadedFont* last = Head(dev);
    while (last->next != nullptr) last = last->next;
    // Copied so that the name does not depend on the node being freed.
    const std::array<char, kDownloadNameCapacity> name = last->name;
    if (RemoveDownloadedFont(dev, name.data()) < 0) result = -1;
  }
  dev->fonts.count = 0;
  if (any) ResetFontStateCache(dev);
  return result;
}

int ReadTrueTypeTables(XlDevData* dev, FONTOBJ* fo, const WCHAR* faceName, TrueTypeTableList* tables) {
  if (dev == nullptr || fo == nullptr || tables == nullptr) return -1;
  ULONG size = 0;
  const auto* file = static_cast<const BYTE*>(FONTOBJ_pvTrueTypeFontFile(fo, &size));
  if (file == nullptr || size == 0) return -1;
  return ParseTrueTypeFile(std::span<const BYTE>(file, size), faceName, tables);
}

// Runs the same collector as DownloadGlyphs but discards the bytes, so nothing is written and no
// code is taken. An empty run answers 1.
int CanDownloadTrueTypeRun(XlDevData* dev, const TrueTypeTableList* tables, ULONG count, const uint16_t* glyphs) {
  if (dev == nullptr || tables == nullptr || (count != 0 && glyphs == nullptr)) return 0;
  const bool classOne = IsCapabilitySupported(dev, kCapFontHeaderWithoutMetrics) != 0;
  TrueTypeGlyphCollector collector(*tables, classOne);
  std::vector<std::vector<BYTE>> chars;
  for (ULONG i = 0; i < count; ++i) {
    chars.clear();
    if (!collector.Collect(glyphs[i], &chars)) return 0;
  }
  return 1;
}

int EnsureFontHeader(XlDevData* dev, FONTOBJ* /*fo*/, STROBJ* /*so*/, ULONG runLength, BYTE kind,
                     const char* fontName, uint16_t symbolSet, const TrueTypeTableList* tables) {
  if (dev == nullptr || fontName == nullptr || (kind != kDownloadTrueType && kind != kDownloadBitmap) ||
      (kind == kDownloadTrueType && tables == nullptr))
    return -1;
  // A font whose code table cannot take the whole run starts again.
  if (DownloadedFont* old = FindFont(Head(dev), fontName); old != nullptr && CannotTake(*old, runLength, tables)) {
    if (RemoveDownloadedFont(dev, fontName) < 0) return -1;
    // The cached font state may still name the font just removed.
    ResetFontStateCache(dev);
  }
  // The same limit as in CannotTake: 1023 glyphs use the fixed table, 1024 a separate one.
  const int32_t large = runLength < kFixedCodeTable ? 0 : 1;
  ULONG capacity = kFixedCodeTable;
  // A TrueType table has room for the whole face, but a bitmap table only for the run that made
  // it, so that one can fill up later.
  if (large) capacity = kind == kDownloadTrueType ? tables->numGlyphs : runLength;
  if (capacity == 0 || capacity > 0xFFFF) return -1;
  int created = 0;
  if (FindDownloadedFont(dev, kind, large, uint16_t(capacity), fontName, &created) < 0) return -1;
  if (!created) return 0;
  // A font just created is at the head.
  DownloadedFont* font = Head(dev);
  std::vector<BYTE> header;
  if (kind == kDownloadBitmap) {
    header = BuildBitmapFontHeader(symbolSet, font->capacity, dev->xlJob.resolutionX, dev->xlJob.resolutionY);
  } else {
    // Kept with the font so that its later glyphs use the class its header calls for.
    font->glyphMetrics = IsCapabilitySupported(dev, kCapFontHeaderWithoutMetrics) != 0;
    header = BuildTrueTypeFontHeader(*tables, symbolSet, font->capacity, !font->glyphMetrics);
  }
  return SendHeader(dev, fontName, header);
}

int DownloadGlyphs(XlDevData* dev, FONTOBJ* fo, STROBJ* /*so*/, ULONG count, const GLYPHPOS* positions, BYTE kind,
                   uint16_t* codes, const char* fontName, const TrueTypeTableList* tables) {
  if (dev == nullptr || fontName == nullptr || (count != 0 && codes == nullptr)) return -1;
  DownloadedFont* font = FindFont(Head(dev), fontName);
  if (font == nullptr || font->kind != kind) return -1;
  if (kind == kDownloadTrueType && tables == nullptr) return -1;
  if (kind == kDownloadBitmap && (fo == nullptr || positions == nullptr)) return -1;
  static const TrueTypeTableList kNoTables;  // bitmap runs read no tables
  TrueTypeGlyphCollector collector(tables ? *tables : kNoTables, font->glyphMetrics);
  bool begun = false;
  int result = 0;
  std::vector<std::vector<BYTE>> chars;
  for (ULONG i = 0; i < count && result == 0; ++i) {
    const uint16_t glyph = codes[i];
    // Also catches a glyph repeated within the run, since its first use has taken a code by then.
    const int existing = ExistingCode(*font, glyph);
    if (existing >= 0) {
      codes[i] = uint16_t(existing);
      continue;
    }
    // Read the glyph whole before it takes a code or a byte goes out.
    chars.clear();
    if (kind == kDownloadTrueType) {
      if (!collector.Collect(glyph, &chars)) {
        result = -1;
        break;
      }
    } else {
      chars.emplace_back();
      if (!GlyphBitmap(fo, positions[i], &chars.back())) {
        result = -1;
        break;
      }
    }
    uint16_t code = 0;
    int found = 0;
    // The font itself is passed as the list, so the search ends at its first node.
    if (AssignCharacterCode(glyph, &code, fontName, &found, font) < 0) {
      result = -1;
      break;
    }
    // Opened at the first new glyph, so a run whose glyphs all have codes writes nothing.
    if (!begun) XlBeginChar(dev, NameLength(fontName), NameBytes(fontName));
    begun = true;
    for (size_t c = 0; c < chars.size() && XlStreamStatus(dev) == 0; ++c) {
      const std::vector<BYTE>& data = chars[c];
      // The glyph takes the code; its components share the marker 0xFFFF and take no slot in the
      // table.
      XlReadChar(dev, c == 0 ? code : kComponentCharCode, uint32_t(data.size()), data.data());
      if (XlStreamStatus(dev) == 0)
        dev->fonts.totalBytes += int32_t(std::min<size_t>(data.size(), 0x7FFFFFFF - size_t(dev->fonts.totalBytes)));
    }
    // A failed write ends the run: no later glyph takes a code.
    if (XlStreamStatus(dev) < 0) break;
    // Written only after the whole glyph went out, so a failure leaves the glyph identifier in
    // place.
    codes[i] = code;
  }
  // Also reached when a later glyph was refused, so a character sequence that was begun is closed.
  if (begun) XlEndChar(dev);
  return XlStreamStatus(dev) < 0 ? -1 : result;
}
