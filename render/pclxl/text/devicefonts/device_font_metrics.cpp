/*
 * Turns a parsed device font record into the metrics GDI asks a font driver for: widths, glyph
 * set, IFIMETRICS with its names and style simulations, and kerning pairs. BuildDeviceFontMetrics
 * runs the steps, filling the widths first because the average width may be worked out from them.
 * The glyph set and the IFIMETRICS are each one block with their variable parts behind the header,
 * the first linked by pointers and the second by byte offsets. Both are held as 64-bit words to
 * keep them aligned.
 */
#include "pclxl/text/devicefonts/device_font_metrics.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "velwin/gdi.h"
#include "velwin/text.h"

namespace {

constexpr ULONG kInfoBase = 0x82010;           // outlines, integral scaling, right-handed, arbitrary transforms
constexpr ULONG kInfoFixedPitch = 0x401000;    // constant width, optical fixed pitch
constexpr ULONG kInfoFixedDoubleByte = 0x10400000;
constexpr size_t kNameChars = 31;
constexpr size_t kSecondNameChars = 32;

bool DoubleByteSet(BYTE charSet) { return charSet == 128 || charSet == 129 || charSet == 134 || charSet == 136; }

// Reads a signed 16-bit value, low byte first, at a byte offset into the block.
int16_t BlockValue(const std::array<uint8_t, kXlFontMetricBlockSize>& block, size_t at) {
  return static_cast<int16_t>(block[at] | block[at + 1] << 8);
}

// The code page of a character set; the symbol, OEM and default sets count
// as the ANSI set.
UINT CodePageOf(BYTE charSet) {
  DWORD source = (charSet == 1 || charSet == 2 || charSet == 255) ? 0 : charSet;
  CHARSETINFO info{};
  // With TCI_SRCCHARSET the function takes the character set itself in place of a pointer, hence
  // the cast. A set it doesn't know gets code page 1252.
  return TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(source)), &info, TCI_SRCCHARSET)
             ? info.ciACP
             : 1252;
}

// A code that can't be converted stands for itself, so unlike SingleByteChar this doesn't report a
// missing character.
WCHAR WideOf(UINT codePage, BYTE code) {
  const char byte = static_cast<char>(code);
  WCHAR wide = 0;
  return MultiByteToWideChar(codePage, 0, &byte, 1, &wide, 1) == 1 ? wide : WCHAR(code);
}

// The character of a one-byte code, or 0 when the code page has none (a
// lead byte of a double-byte set).
WCHAR SingleByteChar(UINT codePage, BYTE code) {
  const char byte = static_cast<char>(code);
  WCHAR wide = 0;
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1 ? wide : WCHAR(0);
}

// The glyph set: characters in rising order, a run wherever they follow
// one another, every handle the code it came from.
std::vector<uint64_t> BuildGlyphSet(const XlDeviceFontRecord& f) {
  const UINT codePage = CodePageOf(f.charSet);
  std::vector<std::pair<WCHAR, HGLYPH>> chars;
  // The counter is wider than a byte, so the loop also ends when lastChar is 255.
  for (unsigned code = f.firstChar; code <= f.lastChar; ++code) {
    const WCHAR wc = code < 0x80 ? WCHAR(code) : SingleByteChar(codePage, static_cast<BYTE>(code));
    // Zero means the code page has no such character, except for code 0, whose character really is
    // zero.
    if (wc != 0 || code == 0) chars.emplace_back(wc, HGLYPH(code));
  }
  // Pairs sort by character and then by code, so where several codes give the same character, the
  // lowest code is the one kept.
  std::sort(chars.begin(), chars.end());
  chars.erase(std::unique(chars.begin(), chars.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              chars.end());
  std::vector<std::pair<size_t, size_t>> runs;  // first index, count
  for (size_t i = 0; i < chars.size(); ++i) {
    // The characters 41, 42, 43 and 61 (hex) give two runs, (0, 3) and (3, 1). A run is cut at
    // 0xFFFF because its count is stored in 16 bits.
    if (!runs.empty() && chars[i].first == chars[i - 1].first + 1 && runs.back().second < 0xFFFF)
      ++runs.back().second;
    else
      runs.emplace_back(i, 1);
  }
  // The runs start inside FD_GLYPHSET, at its trailing array, and the handles follow them. Room
  // for one run is kept even when there are no characters, and the total is rounded up to whole
  // 64-bit words.
  const size_t runsAt = offsetof(FD_GLYPHSET, awcrun);
  const size_t handlesAt = runsAt + std::max<size_t>(runs.size(), 1) * sizeof(WCRUN);
  const size_t total = (handlesAt + chars.size() * sizeof(HGLYPH) + 7) / 8 * 8;
  std::vector<uint64_t> block(total / 8, 0);
  auto* bytes = reinterpret_cast<uint8_t*>(block.data());
  auto* set = reinterpret_cast<FD_GLYPHSET*>(bytes);
  auto* handles = reinterpret_cast<HGLYPH*>(bytes + handlesAt);
  auto* runList = reinterpret_cast<WCRUN*>(bytes + runsAt);
  set->cjThis = static_cast<ULONG>(total);
  set->flAccel = GS_8BIT_HANDLES;
  set->cGlyphsSupported = static_cast<ULONG>(chars.size());
  set->cRuns = static_cast<ULONG>(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    WCRUN& run = runList[r];
    run.wcLow = chars[runs[r].first].first;
    run.cGlyphs = static_cast<USHORT>(runs[r].second);
    // A pointer into this same block. Moving the vector keeps it valid; copying or resizing the
    // vector would leave it pointing at the old storage.
    run.phg = handles + runs[r].first;
  }
  for (size_t i = 0; i < chars.size(); ++i) handles[i] = chars[i].second;
  return block;
}

size_t Length(const WCHAR* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != 0) ++n;
  return n;
}

void FillPanose(const XlDeviceFontRecord& f, bool fixedPitch, USHORT weight, PANOSE* p) {
  *p = PANOSE{};
  switch (f.pitchAndFamily >> 4) {
    case 0: break;                                            // don't care
    case 1: break;                                            // roman
    case 2: p->bSerifStyle = 11; break;                       // swiss
    case 3: p->bProportion = 3; break;                        // modern
    case 4: p->bFamilyType = 3; break;                        // script
    case 5: p->bFamilyType = 4; break;                        // decorative
    default: p->bFamilyType = 1; p->bSerifStyle = 1; break;
  }
  // The modern family keeps the proportion set above; the others get theirs from the pitch.
  if ((f.pitchAndFamily >> 4) != 3) p->bProportion = fixedPitch ? 9 : 0;
  // A weight of 400 gives 5, and 700 gives 8.
  p->bWeight = static_cast<BYTE>(weight / 100 + 1);
}

// Describes a simulated style as the base metrics with that style's changes, so it needs the
// finished IFIMETRICS. Bold raises a weight of 400 to 700 and widens the characters by one unit;
// italic leans the caret.
FONTDIFF DiffOf(const IFIMETRICS& ifi, bool bold, bool italic) {
  FONTDIFF d{};
  d.bWeight = ifi.panose.bWeight;
  d.usWinWeight = ifi.usWinWeight;
  d.fsSelection = ifi.fsSelection;
  d.fwdAveCharWidth = ifi.fwdAveCharWidth;
  d.fwdMaxCharInc = ifi.fwdMaxCharInc;
  d.ptlCaret = ifi.ptlCaret;
  if (bold) {
    d.bWeight = static_cast<BYTE>(d.bWeight + 1);
    d.usWinWeight = static_cast<USHORT>(d.usWinWeight + 300);
    d.fwdAveCharWidth = static_cast<FWORD>(d.fwdAveCharWidth + 1);
    d.fwdMaxCharInc = static_cast<FWORD>(d.fwdMaxCharInc + 1);
    d.fsSelection |= FM_SEL_BOLD;
  }
  if (italic) {
    d.fsSelection |= FM_SEL_ITALIC;
    d.ptlCaret = {1, 3};
  }
  return d;
}

void FillIfi(const XlDeviceFontRecord& f, const std::array<uint16_t, 256>& widths, IFIMETRICS* ifi) {
  // A zero low nibble means fixed pitch. GDI wants 1 for fixed and 2 for variable, so 0x30 becomes
  // 0x31 and 0x31 becomes 0x32.
  const bool fixedPitch = (f.pitchAndFamily & 0x0F) == 0;
  ifi->jWinCharSet = f.charSet;
  ifi->jWinPitchAndFamily = static_cast<BYTE>((f.pitchAndFamily & 0xF0) | (fixedPitch ? 1 : 2));
  ifi->usWinWeight = f.weight == 0 || f.weight > 1000 ? 400 : static_cast<USHORT>(f.weight);
  ifi->flInfo = kInfoBase;
  if (fixedPitch) ifi->flInfo += DoubleByteSet(f.charSet) ? kInfoFixedDoubleByte : kInfoFixedPitch;
  ifi->fsSelection = static_cast<USHORT>((f.strikeOut ? FM_SEL_STRIKEOUT : 0) | (f.underline ? FM_SEL_UNDERSCORE : 0));
  ifi->fsType = FM_TYPE_LICENSED;
  ifi->fwdUnitsPerEm = 1000;
  ifi->fwdWinAscender = ifi->fwdMacAscender = ifi->fwdTypoAscender = f.ascender;
  ifi->fwdWinDescender = f.descender;
  // The Windows descender keeps the record's sign, while the Mac and typographic ones take the
  // opposite.
  ifi->fwdMacDescender = ifi->fwdTypoDescender = static_cast<FWORD>(-f.descender);
  ifi->fwdMacLineGap = ifi->fwdTypoLineGap = f.lineGap;
  FWORD average = f.averageWidth;
  // Only a record without an average gets one worked out, as the mean over its character range,
  // rounded to nearest: widths of 500 and 501 give (1001 + 1) / 2 = 501.
  if (average == 0 && f.lastChar >= f.firstChar) {
    int64_t sum = 0;
    for (int c = f.firstChar; c <= f.lastChar; ++c) sum += widths[c];
    const int64_t count = f.lastChar - f.firstChar + 1;
    average = static_cast<FWORD>((sum + count / 2) / count);
  }
  ifi->fwdAveCharWidth = average;
  ifi->fwdMaxCharInc = std::max(f.maximumWidth, average);
  const auto& b = f.metricBlock;
  ifi->fwdLowestPPEm = BlockValue(b, 8);
  ifi->fwdCapHeight = BlockValue(b, 14);
  ifi->fwdXHeight = BlockValue(b, 16);
  ifi->lItalicAngle = BlockValue(b, 22);
  ifi->fwdSuperscriptYOffset = BlockValue(b, 24);
  ifi->fwdSubscriptYOffset = BlockValue(b, 26);
  ifi->fwdSuperscriptYSize = BlockValue(b, 28);
  ifi->fwdSubscriptYSize = BlockValue(b, 30);
  ifi->fwdUnderscoreSize = BlockValue(b, 34);
  ifi->fwdUnderscorePosition = static_cast<FWORD>(-(ifi->fwdUnderscoreSize / 2));
  ifi->fwdStrikeoutSize = BlockValue(b, 46);
  const int16_t strike = BlockValue(b, 18);
  ifi->fwdStrikeoutPosition = static_cast<FWORD>(strike > 880 ? strike / 4 : strike / 2);
  ifi->chFirstChar = f.firstChar;
  ifi->chLastChar = f.lastChar;
  if (f.charSet == 128) {
    ifi->chDefaultChar = 165;
    ifi->chBreakChar = 32;
    ifi->wcDefaultChar = 0xFF65;
    ifi->wcBreakChar = 0x20;
    ifi->wcFirstChar = 0;
    ifi->wcLastChar = 0xFFE5;
  } else {
    // The record counts its default and break characters from firstChar: with firstChar 32, a
    // break character of 0 means code 32, the space.
    ifi->chDefaultChar = static_cast<BYTE>(f.defaultChar + f.firstChar);
    ifi->chBreakChar = static_cast<BYTE>(f.breakChar + f.firstChar);
    ifi->wcDefaultChar = WideOf(1252, ifi->chDefaultChar);
    ifi->wcBreakChar = WideOf(1252, ifi->chBreakChar);
    // The limits come from all 256 codes of code page 1252, not from the font's own range.
    WCHAR low = 0xFFFF, high = 0;
    for (int c = 0; c < 256; ++c) {
      const WCHAR w = WideOf(1252, static_cast<BYTE>(c));
      low = std::min(low, w);
      high = std::max(high, w);
    }
    ifi->wcFirstChar = low;
    ifi->wcLastChar = high;
  }
  ifi->ptlBaseline = {1, 0};
  ifi->ptlAspect = {f.aspectX, f.aspectY};
  ifi->ptlCaret = ifi->lItalicAngle != 0 ? POINTL{1, 2} : POINTL{0, 1};
  // Built from the ascender, descender and maximum width set above, so it has to come after them.
  ifi->rclFontBox = {0, ifi->fwdTypoAscender, ifi->fwdMaxCharInc, ifi->fwdTypoDescender};
  std::memcpy(ifi->achVendId, "Unkn", 4);
  ifi->cKerningPairs = static_cast<ULONG>(f.kerning.size());
  FillPanose(f, fixedPitch, ifi->usWinWeight, &ifi->panose);
}

}  // namespace

void FillDeviceFontWidths(const XlDeviceFontRecord& f, std::array<uint16_t, 256>* widths) {
  if (f.widths.empty()) {
    // Without a width table each code gets the maximum width, halved for double-byte sets: 1000
    // becomes 500.
    const int half = DoubleByteSet(f.charSet) ? 2 : 1;
    widths->fill(static_cast<uint16_t>(std::max<int>(f.maximumWidth, 0) / half));
    return;
  }
  // The default character is an index into the width table, counted from firstChar. Its width goes
  // to all codes first, and the table then overwrites its own range; negative widths become 0.
  const size_t defaultAt = f.defaultChar;
  const int16_t fallback = defaultAt < f.widths.size() ? f.widths[defaultAt] : 0;
  widths->fill(static_cast<uint16_t>(std::max<int16_t>(fallback, 0)));
  for (size_t i = 0; i < f.widths.size(); ++i)
    (*widths)[f.firstChar + i] = static_cast<uint16_t>(std::max<int16_t>(f.widths[i], 0));
}

// The result holds its own copies of the record and its parsed form. Without names, the face and
// family names are empty strings.
std::unique_ptr<XlDeviceFontMetrics> BuildDeviceFontMetrics(const XlDeviceFontRecord& parsed,
                                                            std::span<const uint8_t> record,
                                                            const FontNameConvEntry* names) {
  auto m = std::make_unique<XlDeviceFontMetrics>();
  m->fontId = parsed.fontId;
  m->metricBlock = parsed.metricBlock;
  m->record.assign(record.begin(), record.end());
  m->parsed = parsed;
  FillDeviceFontWidths(parsed, &m->widths);
  m->glyphSetBlock = BuildGlyphSet(parsed);

  const WCHAR empty[1] = {0};
  const WCHAR* face = names != nullptr ? names->displayName : empty;
  const WCHAR* family = names != nullptr ? names->familyName : empty;
  const size_t faceChars = Length(face, kNameChars), familyChars = Length(family, kNameChars);
  // The block holds the IFIMETRICS, the face name, the family name, the FONTSIM and three
  // FONTDIFFs, in that order. It starts out as zeros, so the names need no terminators written,
  // and the FONTSIM is moved up to a multiple of 8.
  const size_t faceAt = sizeof(IFIMETRICS);
  const size_t familyAt = faceAt + (faceChars + 1) * sizeof(WCHAR);
  const size_t simAt = (familyAt + (familyChars + 1) * sizeof(WCHAR) + 7) / 8 * 8;
  const size_t diffAt = simAt + sizeof(FONTSIM);
  const size_t total = (diffAt + 3 * sizeof(FONTDIFF) + 7) / 8 * 8;
  m->ifiBlock.assign(total / 8, 0);
  auto* bytes = reinterpret_cast<uint8_t*>(m->ifiBlock.data());

  IFIMETRICS ifi{};
  ifi.cjThis = static_cast<ULONG>(total);
  FillIfi(parsed, m->widths, &ifi);
  ifi.dpwszFaceName = static_cast<PTRDIFF>(faceAt);
  ifi.dpwszFamilyName = static_cast<PTRDIFF>(familyAt);
  // The style and unique names lie inside the family name, as many
  // characters on as the second name is long, never past its end.
  const size_t styleChars = std::min(std::min(parsed.secondName.size(), kSecondNameChars), familyChars);
  // With a second name of 5 characters and a family name of 12, both start at the family name's
  // sixth character. A second name at least as long as the family name puts them on its final
  // zero, so they read as empty.
  ifi.dpwszStyleName = ifi.dpwszUniqueName = static_cast<PTRDIFF>(familyAt + styleChars * sizeof(WCHAR));
  ifi.dpFontSim = static_cast<PTRDIFF>(simAt);
  std::memcpy(bytes + faceAt, face, faceChars * sizeof(WCHAR));
  std::memcpy(bytes + familyAt, family, familyChars * sizeof(WCHAR));

  // These offsets count from the FONTSIM, not from the start of the block. They stand for bold,
  // italic and bold italic, the order in which diffs is filled.
  const FONTSIM sim{static_cast<PTRDIFF>(diffAt - simAt), static_cast<PTRDIFF>(diffAt - simAt + sizeof(FONTDIFF)),
                    static_cast<PTRDIFF>(diffAt - simAt + 2 * sizeof(FONTDIFF))};
  std::memcpy(bytes + simAt, &sim, sizeof sim);
  const FONTDIFF diffs[3] = {DiffOf(ifi, true, false), DiffOf(ifi, false, true), DiffOf(ifi, true, true)};
  std::memcpy(bytes + diffAt, diffs, sizeof diffs);
  std::memcpy(bytes, &ifi, sizeof ifi);

  if (!parsed.kerning.empty()) {
    const UINT codePage = CodePageOf(parsed.charSet);
    // A pair of two zero codes ends the record's list early. The list built here ends with an
    // all-zero pair of its own, and stays empty when the record has no kerning at all.
    for (const XlKerningEntry& k : parsed.kerning) {
      if (k.first == 0 && k.second == 0) break;
      m->kerningPairs.push_back({WideOf(codePage, k.first), WideOf(codePage, k.second), k.amount});
    }
    m->kerningPairs.push_back({0, 0, 0});
  }
  return m;
}
