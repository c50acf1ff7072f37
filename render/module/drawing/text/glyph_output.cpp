// The glyphs of a text call as RQ_DrawDataFont commands: outlines from the
// font's glyph paths, or 1-bit bitmaps, placed at the string's positions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "module/drawing/text/glyph_record.h"
#include "module/drawing/text/text_out.h"
#include "module/entry/module_locks.h"
#include "module/entry/module_services.h"
#include "module/graphics/page_composer.h"
#include "module/job/document_objects.h"
#include "module/settings/setting_access.h"
#include "velwin/resource.h"
#include "module/settings/setting_numbers.h"

namespace {
constexpr UINT kBoldNumberString = 18;
constexpr int kTextVersionLock = 6;

// The two faces that print better as bitmaps when simulated bold:
// "仿宋_GB2312" and "楷体_GB2312".
constexpr char16_t kFangSong[] = u"\u4EFF\u5B8B_GB2312";
constexpr char16_t kKaiTi[] = u"\u6977\u4F53_GB2312";

// The offset counts bytes from the start of the metrics block, and the name runs to its
// terminating zero. The view points into that block and copies nothing, so it must not outlive it.
// A zero or negative offset gives an empty view, which matches neither face name.
std::u16string_view IfiName(const IFIMETRICS* ifi, PTRDIFF offset) {
  if (offset <= 0) return {};
  const auto* name = reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(ifi) + offset);
  std::u16string_view view(name);
  if (!view.empty() && view.front() == u'@') view.remove_prefix(1);  // vertical font
  return view;
}

// Whether the system is Windows 5.1 or later, asked once a process.
bool LaterSystem() {
  // The value -1 stands for "not asked yet". The lock covers both the test and the store, so
  // threads that arrive together settle on one answer.
  static int known = -1;
  ModuleLockScope lock(kTextVersionLock);
  if (known < 0) known = SystemGeneration() >= 3 ? 1 : 0;
  return known == 1;
}

// A double holds 53 significant bits, so the floating-point root of a large value can miss the
// true one. The two loops move it to the exact integer root rounded down, and the last step adds
// one when the square falls short: 9 gives 3, 10 gives 4.
uint32_t IntegerSquareRootUp(uint64_t value) {
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  if (root * root < value) ++root;
  return static_cast<uint32_t>(root);
}

// The glyph's path records, read while the path lives.
bool ReadGlyphPath(PATHOBJ* path, std::vector<GlyphPathPiece>* pieces) {
  pieces->clear();
  if (path == nullptr) return false;
  PATHOBJ_vEnumStart(path);
  // The enumeration's result says whether more records follow, so the record filled by the call
  // that returns FALSE is still a valid last one and has to be stored before the loop ends.
  BOOL more = TRUE;
  while (more) {
    PATHDATA data{};
    more = PATHOBJ_bEnum(path, &data);
    if (data.count != 0 && data.pptfx == nullptr) return false;
    // The piece borrows the engine's points instead of copying them. A record without points is
    // kept if it has flags, since it may still close a figure.
    if (data.count != 0 || data.flags != 0) pieces->push_back({data.flags, {data.pptfx, data.count}});
  }
  return true;
}

// The glyph code of an outline glyph: the font's id and the character; a
// string without text gives the glyph handle in its place.
int32_t OutlineGlyphCode(const GlyphRun& run, const GLYPHPOS& glyph, std::span<const char16_t> text, size_t i) {
  // The shift leaves only the low 16 bits of the font's id in the code: id 3 with the character
  // 0x41 gives 0x30041.
  const uint32_t character = i < text.size() ? text[i] : (glyph.hg & 0xFFFFu);
  return static_cast<int32_t>((run.font->iUniq << 16) | character);
}

// Fetches one glyph's path, converts it, packs it into a record and hands that to the composer at
// the string's position. A failure in an earlier step returns before the composer is called; the
// composer itself reports success as 0.
BOOL DrawOutlineGlyph(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, std::span<const char16_t> text,
                      size_t i, float sizeInPoints, uint8_t emboldening) {
  HGLYPH handle = glyphs[i].hg;
  GLYPHDATA* data = nullptr;
  if (FONTOBJ_cGetGlyphs(run.font, FO_PATHOBJ, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 || data == nullptr)
    return FALSE;
  std::vector<GlyphPathPiece> pieces;
  GlyphOutline outline;
  if (!ReadGlyphPath(data->gdf.ppo, &pieces) || !ConvertGlyphPath(pieces, &outline)) return FALSE;
  const std::vector<uint8_t> record =
      BuildOutlineRecord(outline, emboldening, (run.font->flFontType & FO_SIM_ITALIC) != 0, sizeInPoints);
  // An empty record means the outline has more points or codes than the 16-bit counts can hold.
  if (record.empty()) return FALSE;
  const POINTL at = GlyphPosition(run, glyphs, i);
  return ComposerDrawDataFont(run.composer, static_cast<float>(at.x), static_cast<float>(at.y),
                              OutlineGlyphCode(run, glyphs[i], text, i), record.data()) == 0;
}

// Size and emboldening of the run's outlines.
BOOL OutlineStyle(const GlyphRun& run, float* sizeInPoints, uint8_t* emboldening) {
  // The size has to be known first, because the emboldening is worked out from it. Fonts without
  // simulated bold get 0.
  if (!GetFontSizeInPoints(run.font, run.resolution, sizeInPoints)) return FALSE;
  *emboldening = (run.font->flFontType & FO_SIM_BOLD)
                     ? ComputeBoldWeight(*sizeInPoints, run.resolution, run.systemGeneration, run.boldNumber)
                     : 0;
  return TRUE;
}

}  // namespace

// Both names have to be the same one of the two faces; a family of one with a face of the other is
// refused. The vertical variants match too, as IfiName drops their leading "@".
bool IsBitmapPreferredFace(const IFIMETRICS* ifi) {
  if (ifi == nullptr) return false;
  const std::u16string_view family = IfiName(ifi, ifi->dpwszFamilyName);
  const std::u16string_view face = IfiName(ifi, ifi->dpwszFaceName);
  return (family == kFangSong && face == kFangSong) || (family == kKaiTi && face == kKaiTi);
}

bool UseGlyphBitmaps(DEVDATA* devdata, FONTOBJ* font) {
  uint16_t type = Qvpf::kSettingLong;
  uint32_t size = 4;
  int32_t forced = 0;
  // A setting that reads successfully and is not zero decides alone, for any font. A failed read
  // or a zero falls through to the test for the two faces.
  if (GetSettingValue(SettingId::kTrueTypeAsBitmap, devdata, &type, &size, &forced) == 0 && forced != 0) return true;
  return LaterSystem() && (font->flFontType & FO_SIM_BOLD) && IsBitmapPreferredFace(FONTOBJ_pifi(font));
}

// With a fixed increment only the first glyph's position is taken from the string, and the others
// are counted from it. From (100, 50) with increment 20, glyph 2 of a horizontal run lands at
// (140, 50), or at (60, 50) when reversed. If both axes are flagged, horizontal wins.
POINTL GlyphPosition(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, size_t i) {
  if (run.charInc == 0 || i == 0) return glyphs[i].ptl;
  POINTL at = glyphs[0].ptl;
  const LONG step = static_cast<LONG>(run.charInc) * static_cast<LONG>(i) * ((run.accel & SO_REVERSED) ? -1 : 1);
  if (run.accel & SO_HORIZONTAL) at.x += step;
  else if (run.accel & SO_VERTICAL) at.y += step;
  else return glyphs[i].ptl;  // no axis named: the glyph's own position
  return at;
}

BOOL GetFontSizeInPoints(FONTOBJ* font, int32_t resolution, float* points) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  XFORMOBJ* xform = FONTOBJ_pxoGetXform(font);
  if (ifi == nullptr || xform == nullptr || resolution <= 0) return FALSE;
  // The em's height is sent through the font's transform as a vector. Only the length of the
  // result is used, so turned text keeps its size. The result is in sixteenths of a pixel: a
  // 100-pixel em is 1600 long, and 1600 / 16 * 72 / 600 gives 12 points.
  POINTL em{0, ifi->fwdUnitsPerEm};
  POINTFIX device{};
  if (!XFORMOBJ_bApplyXform(xform, XF_LTOFX, 1, &em, &device)) return FALSE;
  // Each product is formed in 64 bits, as the square of a 32-bit coordinate can exceed 32 bits.
  const uint64_t squares = static_cast<uint64_t>(int64_t{device.x} * device.x) +
                           static_cast<uint64_t>(int64_t{device.y} * device.y);
  const uint32_t length = IntegerSquareRootUp(squares);
  *points = static_cast<float>(length) / 16.0f * 72.0f / static_cast<float>(resolution);
  return TRUE;
}

uint8_t ComputeBoldWeight(float points, int32_t resolution, int32_t systemGeneration, int32_t boldNumber) {
  double divisor;
  if (systemGeneration <= 2) divisor = boldNumber != 0 ? 360 : 485;
  else if (boldNumber != 0) divisor = 640;
  else return 0;
  // Hundredths of a point, scaled to 600 dpi: 12 points give 1200 at 600 dpi and 600 at 300 dpi.
  const double size = static_cast<double>(points) * 100.0 * resolution / 600.0;
  double weight;
  // Above 2900 the weight grows by one for every 600 units, starting from what the divisor gives
  // at 2900. This branch truncates where the other rounds: 300 points at 600 dpi with divisor 640
  // give 45.2 + 4.5 = 49.7, so 49.
  if (size > 2900) weight = std::trunc(std::min((size - 2900) / 600 + 2900 / divisor, 247.0));
  else weight = std::round(size / divisor);
  // Tested before the 8 is added, so very small text gets no emboldening instead of 8. Weights 1
  // to 247 become 9 to 255, which just fits the byte.
  if (weight <= 0) return 0;
  return static_cast<uint8_t>(std::min(weight, 247.0) + 8);
}

int32_t ReadBoldNumber() {
  const HMODULE library = GetResourceDllHandle();
  if (library == nullptr) return 0;
  WCHAR text[64] = {};
  // A missing string counts as 0, like a missing library. ComputeBoldWeight then returns 0 for
  // generations above 2 and divides by 485 for the others.
  if (LoadStringW(library, kBoldNumberString, text, 64) <= 0) return 0;
  // As wcstol with base 0: blanks, a sign, then 0x hexadecimal, 0 octal or
  // decimal digits up to the first other character.
  const char16_t* p = text;
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  int base = 10;
  const auto hex = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
  // The prefix counts only if a hexadecimal digit follows it. "0x1F" gives 31 and "017" gives 15,
  // while "0x" alone is read as an octal 0 that stops at the x.
  if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && hex(p[2])) {
    base = 16;
    p += 2;
  } else if (p[0] == u'0') {
    base = 8;
  }
  int64_t value = 0;
  for (;; ++p) {
    int digit;
    if (*p >= u'0' && *p <= u'9') digit = *p - u'0';
    else if (*p >= u'a' && *p <= u'f') digit = *p - u'a' + 10;
    else if (*p >= u'A' && *p <= u'F') digit = *p - u'A' + 10;
    else break;
    if (digit >= base) break;
    // Capping at one past INT32_MAX keeps a long row of digits from overflowing, yet leaves room
    // for -2147483648 once the sign is applied.
    value = std::min<int64_t>(value * base + digit, int64_t{INT32_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

BOOL DrawOutlineGlyphs(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, std::span<const char16_t> text) {
  float size = 0;
  uint8_t emboldening = 0;
  // Size and emboldening are the same for the whole run, so they are worked out once before the
  // loop. A glyph that fails ends the run, with the glyphs before it already handed to the
  // composer.
  if (!OutlineStyle(run, &size, &emboldening)) return FALSE;
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (!DrawOutlineGlyph(run, glyphs, text, i, size, emboldening)) return FALSE;
  return TRUE;
}

BOOL DrawBitmapGlyphs(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, std::span<const char16_t> text) {
  for (size_t i = 0; i < glyphs.size(); ++i) {
    HGLYPH handle = glyphs[i].hg;
    GLYPHDATA* data = nullptr;
    if (FONTOBJ_cGetGlyphs(run.font, FO_GLYPHBITS, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 ||
        data == nullptr || data->gdf.pgb == nullptr)
      return FALSE;
    const GLYPHBITS& bits = *data->gdf.pgb;
    if (!FitsBitmapRecord(bits)) {
      // Rows longer than the record's one-byte count would be cut: the
      // glyph goes out as its outline.
      float size = 0;
      // Worked out only when a glyph needs it, so a run of narrow bitmaps never depends on the
      // font's transform.
      uint8_t emboldening = 0;
      if (!OutlineStyle(run, &size, &emboldening) || !DrawOutlineGlyph(run, glyphs, text, i, size, emboldening))
        return FALSE;
      continue;
    }
    // The record cannot be empty here, because the size check above is the same one the builder
    // makes.
    const std::vector<uint8_t> record = BuildBitmapRecord(bits);
    const POINTL at = GlyphPosition(run, glyphs, i);
    // Bitmap glyphs are sent with code 0, where outlines carry the font's id and the character.
    if (ComposerDrawDataFont(run.composer, static_cast<float>(at.x), static_cast<float>(at.y), 0, record.data()) != 0)
      return FALSE;
  }
  return TRUE;
}
