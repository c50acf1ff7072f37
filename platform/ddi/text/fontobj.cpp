// Font realisations for drivers: the cache, the FONTOBJ fields, the face's
// IFIMETRICS, the notional-to-device transform and the font file.
#include "ddi/text/fontobj.h"

#include "ddi/text/font_state.h"  // FreeType first: the table headers below need it

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "ddi/text/device_faces.h"
#include "ddi/text/font_tables.h"
#include "gdi/gdi_state.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// One cache entry: the four request fields that SameRequest compares, and the font they produced.
// The device pointer is compared by identity and is null for a font of the text layer. The entry's
// own reference to the font is the one the eviction test in RealizeFont allows for.
struct Realization {
  HDEV hdev = nullptr;
  LOGFONTW logfont{};
  SIZE resolution{};
  const DeviceFace* device = nullptr;
  std::shared_ptr<FontObject> font;
};

// Shared by all devices and touched only under EngineFontLock. Entries of the two id maps are
// never erased, so "size + 1" gives a fresh id each time and a file or face keeps its number after
// its realisations are gone. The files map holds weak references, so it does not keep a mapping
// alive by itself.
struct Registry {
  std::vector<Realization> realizations;
  std::map<std::string, std::weak_ptr<MappedFontFile>> files;
  std::map<std::string, ULONG_PTR> file_ids;
  std::map<std::pair<std::string, int>, ULONG_PTR> face_ids;
  ULONG next_uniq = 0;
  uint64_t clock = 0;
};

// Callers hold EngineFontLock for as long as they use the reference; the static guards only its
// own construction.
Registry& Fonts() {
  static Registry registry;
  return registry;
}

// The logical font as a key: the face name without what follows its end.
LOGFONTW KeyOf(const LOGFONTW& lf) {
  // SameRequest compares keys byte by byte, so leftovers behind the name's end would make equal
  // requests look different. "Arial", zero, "xyz" becomes "Arial" followed by zeros only.
  LOGFONTW key = lf;
  bool ended = false;
  for (WCHAR& c : key.lfFaceName) {
    if (ended) c = 0;
    ended = ended || c == 0;
  }
  // A name that fills the whole array loses its last character here, so later code can count on a
  // terminator.
  key.lfFaceName[LF_FACESIZE - 1] = 0;
  return key;
}

bool SameRequest(const Realization& r, HDEV hdev, const LOGFONTW& key, SIZE res, const DeviceFace* device) {
  // The whole LOGFONTW takes part, so names that differ only in case, or requests that differ only
  // in quality or escapement, get realisations of their own. The key must come from KeyOf.
  return r.hdev == hdev && r.device == device && r.resolution.cx == res.cx && r.resolution.cy == res.cy &&
         std::memcmp(&r.logfont, &key, sizeof key) == 0;
}

ULONG_PTR IdOf(std::map<std::string, ULONG_PTR>& ids, const std::string& key) {
  // For a known key emplace changes nothing and yields the existing entry, so the id stays the
  // same; the first key gets 1.
  auto [it, added] = ids.emplace(key, ids.size() + 1);
  return it->second;
}

// Saturates instead of wrapping: an ascent of 40000 becomes 32767, not a negative number.
FWORD Word(long v) { return static_cast<FWORD>(std::clamp<long>(v, -32768, 32767)); }

// The escapement (tenths of a degree) and the notional-to-device scales:
// notional x runs along the baseline, notional y (down) across it.
void Place(FontObject& font, LONG escapement, double sx, double sy) {
  // Brings any angle into 0 to 3599, negative ones too: -900 gives -900 + 3600 = 2700. The glyph
  // code compares the sine and cosine with exactly 0 and 1 to decide whether to turn an outline.
  const LONG esc = ((escapement % 3600) + 3600) % 3600;
  switch (esc) {  // exact for the right angles
    case 0: font.cos_escapement = 1; font.sin_escapement = 0; break;
    case 900: font.cos_escapement = 0; font.sin_escapement = 1; break;
    case 1800: font.cos_escapement = -1; font.sin_escapement = 0; break;
    case 2700: font.cos_escapement = 0; font.sin_escapement = -1; break;
    default:
      font.cos_escapement = std::cos(esc / 10.0 * M_PI / 180.0);
      font.sin_escapement = std::sin(esc / 10.0 * M_PI / 180.0);
  }
  // Device y grows downwards, hence the minus on m12. At 900 (c = 0, s = 1) notional x maps to (0,
  // -sx), so the baseline climbs the page, and notional y maps to (sy, 0), to the right.
  const double c = font.cos_escapement, s = font.sin_escapement;
  font.xform.m11 = sx * c;
  font.xform.m12 = -sx * s;
  font.xform.m21 = sy * s;
  font.xform.m22 = sy * c;
}

// The terminator is added even for an empty name, so every name offset in the metrics points at a
// valid string.
void AppendName(std::vector<char16_t>& names, const std::u16string& name, bool at) {
  if (at) names.push_back(u'@');
  names.insert(names.end(), name.begin(), name.end());
  names.push_back(0);
}

// PANOSE family kind and proportion to the Windows family of a face.
BYTE FamilyOf(const BYTE panose[10], bool fixed) {
  // Fixed pitch outranks the family kind: a monospaced script face is reported as FF_MODERN.
  if (fixed || panose[3] == 9) return FF_MODERN;
  switch (panose[0]) {
    // For kind 2 the serif style decides: 11 to 13 are sans serif, and any other value, 0
    // included, falls to FF_ROMAN.
    case 2: return panose[1] >= 11 && panose[1] <= 13 ? FF_SWISS : FF_ROMAN;
    case 3: return FF_SCRIPT;
    case 4:
    case 5: return FF_DECORATIVE;
    default: return FF_DONTCARE;
  }
}

// The kerning pairs Windows reports: those of the face's 'kern' table.
ULONG KerningPairs(FT_Face face) {
  FT_ULong length = 0;
  // With a null buffer and a length of 0 FreeType only reports the table's size; the second call
  // then fetches the bytes. A face without the table has no pairs and is not an error.
  if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) != 0 || length == 0) return 0;
  std::vector<FT_Byte> kern(length);
  if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, kern.data(), &length) != 0) return 0;
  return KerningPairCount(kern);
}

// The face's IFIMETRICS in notional units, its names after it.
std::vector<uint64_t> BuildMetrics(const gdi::Font& font, bool at) {
  FT_Face face = font.face;
  // Each of these tables may be absent and its pointer null, so every use below has a fallback
  // from the face's general fields or a zero.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  const bool fixed = FT_IS_FIXED_WIDTH(face);
  FT_ULong glyf = 0;
  // Only asks for the length of the table: its presence is what tells TrueType outlines from the
  // others.
  const bool truetype = FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyf) == 0;

  IFIMETRICS ifi{};
  // The table holds degrees in 16.16 and the record wants tenths: -12 degrees is -786432, times 10
  // over 65536 gives -120.
  ifi.lItalicAngle = post ? LONG(std::lround(post->italicAngle * 10.0 / 65536)) : 0;
  ifi.jWinCharSet = font.charSet;
  // Stays all zero without an OS/2 table, which FamilyOf turns into FF_DONTCARE unless the face is
  // fixed pitch.
  BYTE panose[10]{};
  if (os2) std::memcpy(panose, os2->panose, sizeof panose);
  ifi.jWinPitchAndFamily = BYTE(FamilyOf(panose, fixed) | (fixed ? FIXED_PITCH : VARIABLE_PITCH));
  ifi.usWinWeight = os2 ? os2->usWeightClass : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
  ifi.flInfo = FM_INFO_ARB_XFORMS | FM_INFO_1BPP | FM_INFO_RETURNS_OUTLINES | FM_INFO_RETURNS_BITMAPS |
               FM_INFO_RIGHT_HANDED | FM_INFO_NOT_CONTIGUOUS |
               (truetype ? FM_INFO_TECH_TRUETYPE : FM_INFO_TECH_OUTLINE_NOT_TRUETYPE | FM_INFO_TECH_CFF) |
               (fixed ? FM_INFO_CONSTANT_WIDTH | FM_INFO_OPTICALLY_FIXED_PITCH : 0);
  if (os2) {
    // Keeps bits 0 to 6 only; the higher bits that later OS/2 versions define are not passed on.
    ifi.fsSelection = USHORT(os2->fsSelection & 0x7F);
    ifi.fsType = USHORT(os2->fsType & (FM_TYPE_LICENSED | FM_READONLY_EMBED | FM_EDITABLE_EMBED));
  } else {
    ifi.fsSelection = USHORT(((face->style_flags & FT_STYLE_FLAG_ITALIC) ? FM_SEL_ITALIC : 0) |
                             ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FM_SEL_BOLD : 0));
  }
  ifi.fwdUnitsPerEm = Word(face->units_per_EM);
  ifi.fwdLowestPPEm = head ? Word(head->Lowest_Rec_PPEM) : 0;
  ifi.fwdWinAscender = Word(os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender);
  // The Windows descender is a positive distance below the baseline while FreeType's is negative
  // there, hence the sign change. The Mac and typographic descenders below keep their negative
  // sign.
  ifi.fwdWinDescender = Word(os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender);
  ifi.fwdMacAscender = Word(hhea ? hhea->Ascender : face->ascender);
  ifi.fwdMacDescender = Word(hhea ? hhea->Descender : face->descender);
  ifi.fwdMacLineGap = Word(hhea ? hhea->Line_Gap : 0);
  ifi.fwdTypoAscender = Word(os2 ? os2->sTypoAscender : face->ascender);
  ifi.fwdTypoDescender = Word(os2 ? os2->sTypoDescender : face->descender);
  ifi.fwdTypoLineGap = Word(os2 ? os2->sTypoLineGap : 0);
  ifi.fwdAveCharWidth = Word(os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face->max_advance_width / 2);
  ifi.fwdMaxCharInc = Word(hhea ? hhea->advance_Width_Max : face->max_advance_width);
  if (os2) {
    // The table has these two fields only from version 2 on; older ones report 0.
    ifi.fwdCapHeight = Word(os2->version >= 2 ? os2->sCapHeight : 0);
    ifi.fwdXHeight = Word(os2->version >= 2 ? os2->sxHeight : 0);
    ifi.fwdSubscriptXSize = Word(os2->ySubscriptXSize);
    ifi.fwdSubscriptYSize = Word(os2->ySubscriptYSize);
    ifi.fwdSubscriptXOffset = Word(os2->ySubscriptXOffset);
    ifi.fwdSubscriptYOffset = Word(os2->ySubscriptYOffset);
    ifi.fwdSuperscriptXSize = Word(os2->ySuperscriptXSize);
    ifi.fwdSuperscriptYSize = Word(os2->ySuperscriptYSize);
    ifi.fwdSuperscriptXOffset = Word(os2->ySuperscriptXOffset);
    ifi.fwdSuperscriptYOffset = Word(os2->ySuperscriptYOffset);
    ifi.fwdStrikeoutSize = Word(os2->yStrikeoutSize);
    ifi.fwdStrikeoutPosition = Word(os2->yStrikeoutPosition);
    std::memcpy(ifi.achVendId, os2->achVendID, sizeof ifi.achVendId);
    std::memcpy(&ifi.panose, panose, sizeof ifi.panose);
  }
  ifi.fwdUnderscoreSize = Word(face->underline_thickness);
  ifi.fwdUnderscorePosition = Word(face->underline_position);
  const TEXTMETRICW& tm = font.tm;
  // The byte-wide fields cannot hold characters above 0xFF, so U+2022 is reported as 0xFF there,
  // while the wc fields keep the full value.
  auto narrow = [](WCHAR c) { return BYTE(std::min<WCHAR>(c, 0xFF)); };
  ifi.wcFirstChar = tm.tmFirstChar;
  ifi.wcLastChar = tm.tmLastChar;
  ifi.wcDefaultChar = tm.tmDefaultChar;
  ifi.wcBreakChar = tm.tmBreakChar;
  ifi.chFirstChar = narrow(tm.tmFirstChar);
  ifi.chLastChar = narrow(tm.tmLastChar);
  ifi.chDefaultChar = narrow(tm.tmDefaultChar);
  ifi.chBreakChar = narrow(tm.tmBreakChar);
  ifi.ptlBaseline = POINTL{1, 0};
  ifi.ptlAspect = POINTL{1, 1};
  // Rise 0 or no table gives an upright caret, so the vector is never (0, 0).
  ifi.ptlCaret = hhea && hhea->caret_Slope_Rise ? POINTL{hhea->caret_Slope_Run, hhea->caret_Slope_Rise} : POINTL{0, 1};
  ifi.rclFontBox = RECTL{LONG(face->bbox.xMin), LONG(face->bbox.yMax), LONG(face->bbox.xMax), LONG(face->bbox.yMin)};
  ifi.cKerningPairs = KerningPairs(face);
  ifi.ulPanoseCulture = FM_PANOSE_CULTURE_LATIN;

  // Names: family, style, face (the full name) and unique name, each ended by a zero.
  std::vector<char16_t> names;
  // The names are addressed by byte offsets from the start of the record, not by pointers, so the
  // block can be copied whole, as MakeDeviceFont does with a device face's. Each offset must be
  // taken before its name is appended: "Arial" fills 6 units, so the style name starts at base +
  // 12. Only the family and full names carry the '@'.
  const PTRDIFF base = sizeof(IFIMETRICS);
  ifi.dpwszFamilyName = base;
  AppendName(names, gdi::FaceName(font, 1), at);
  ifi.dpwszStyleName = base + PTRDIFF(names.size() * 2);
  AppendName(names, gdi::FaceName(font, 2), false);
  ifi.dpwszFaceName = base + PTRDIFF(names.size() * 2);
  AppendName(names, gdi::FaceName(font, 4), at);
  ifi.dpwszUniqueName = base + PTRDIFF(names.size() * 2);
  AppendName(names, gdi::FaceName(font, 3), false);
  ifi.cjThis = ULONG(sizeof(IFIMETRICS) + names.size() * 2);

  // Storage is rounded up to whole 8-byte units for alignment; cjThis keeps the exact size. 205
  // bytes would take 26 units.
  std::vector<uint64_t> out((ifi.cjThis + 7) / 8, 0);
  std::memcpy(out.data(), &ifi, sizeof ifi);
  std::memcpy(reinterpret_cast<BYTE*>(out.data()) + sizeof ifi, names.data(), names.size() * 2);
  return out;
}

// A font object deleted under the engine's lock (its face is FreeType's).
void DeleteUnderLock(FontObject* font) {
  // The mutex is not recursive, so the last reference to a font must never be dropped by a thread
  // that holds it: that would deadlock here. This is why fonts leaving the cache are first moved
  // to a list outside the locked scope.
  std::lock_guard<std::mutex> guard(EngineFontLock());
  delete font;
}

// Tells each font's driver it is gone; then the last references drop.
void NotifyDestroyed(std::vector<std::shared_ptr<FontObject>>& fonts) {
  for (auto& font : fonts) {
    // Runs without the engine lock, since a driver may call back into FONTOBJ functions that take
    // it. The driver gets a pointer into the font object, so the references are dropped only after
    // the loop. A font with no device, or whose device has no such function, is passed over.
    auto device = font->hdev ? FindDevice(font->hdev) : nullptr;
    PFN fn = device ? device->Function(INDEX_DrvDestroyFont) : nullptr;
    if (fn) reinterpret_cast<PFN_DrvDestroyFont>(fn)(&font->obj);
  }
  fonts.clear();
}

// Null when the file cannot be opened, is empty or cannot be mapped; an empty file is ruled out
// beforehand because mmap rejects a length of 0. The mapping stays valid after the descriptor is
// closed and ends with the last MappedFontFile reference.
std::shared_ptr<MappedFontFile> MapFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::shared_ptr<MappedFontFile> file;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* view = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view != MAP_FAILED) {
      file = std::make_shared<MappedFontFile>();
      file->data = static_cast<const BYTE*>(view);
      file->size = size_t(st.st_size);
    }
  }
  ::close(fd);
  return file;
}

// A realisation of the text layer's face for the logical font.
std::shared_ptr<FontObject> MakeTextFont(Registry& reg, const FontRequest& request, const LOGFONTW& key) {
  // The face: matched without the '@' that asks for the vertical form.
  LOGFONTW match = key;
  const bool at = match.lfFaceName[0] == u'@';
  // Shifts the name left by one character: "@Arial" becomes "Arial". The last element is not
  // overwritten, but KeyOf has already made it zero, so the name stays terminated.
  if (at) std::memmove(match.lfFaceName, match.lfFaceName + 1, sizeof match.lfFaceName - sizeof(WCHAR));
  std::shared_ptr<gdi::Font> face = gdi::RealiseFont(match);
  if (!face) return Fail(ERROR_NOT_FOUND, std::shared_ptr<FontObject>());

  std::shared_ptr<FontObject> font(new FontObject, DeleteUnderLock);
  font->hdev = request.hdev;
  font->font = std::move(face);
  font->vertical_name = at;
  font->state = std::make_shared<FontState>();
  const gdi::Font& f = *font->font;
  // A face that states no em size would otherwise cause a division by zero.
  const double upem = f.face->units_per_EM ? f.face->units_per_EM : 2048;
  Place(*font, key.lfEscapement, f.ppemX / upem, f.ppemY / upem);
  font->state->ifi = BuildMetrics(f, at);

  FONTOBJ& fo = font->obj;
  // Zero is skipped when the counter wraps. Text and device fonts draw on the same counter, and
  // each realisation takes a new number.
  if (++reg.next_uniq == 0) ++reg.next_uniq;
  fo.iUniq = reg.next_uniq;
  fo.iFace = ULONG(f.faceIndex + 1);
  fo.cxMax = ULONG(std::max<LONG>(0, f.tm.tmMaxCharWidth));
  FT_ULong glyf = 0;
  const bool truetype = FT_Load_Sfnt_Table(f.face, TTAG_glyf, 0, nullptr, &glyf) == 0;
  fo.flFontType = (truetype ? FO_TYPE_TRUETYPE : FO_TYPE_OPENTYPE) | (f.simulateBold ? FO_SIM_BOLD : 0) |
                  (f.simulateItalic ? FO_SIM_ITALIC : 0);
  // Keyed by file and face index, so all sizes and styles realised from one face share this
  // number, unlike iUniq.
  fo.iTTUniq = reg.face_ids.emplace(std::make_pair(f.file, f.faceIndex), reg.face_ids.size() + 1).first->second;
  fo.iFile = IdOf(reg.file_ids, f.file);
  fo.sizLogResPpi = request.resolution;
  // Pixels to points: 16 pixels per em at 96 dpi is 12 points. RealizeFont has already refused a
  // resolution of zero.
  fo.ulStyleSize = ULONG(std::lround(f.ppemY * 72.0 / request.resolution.cy));
  return font;
}

constexpr LONG kSemiBold = 600;

// A realisation of a device font: the driver's metrics at the height asked
// (em height when negative, cell height when positive, 12 points for 0),
// the simulations its FONTSIM offers when the weight or italic asked differ.
std::shared_ptr<FontObject> MakeDeviceFont(Registry& reg, const FontRequest& request, const LOGFONTW& key) {
  std::shared_ptr<FontObject> font(new FontObject, DeleteUnderLock);
  font->hdev = request.hdev;
  font->device = request.device;
  font->vertical_name = key.lfFaceName[0] == u'@';
  font->state = std::make_shared<FontState>();
  font->state->ifi = request.device->ifi;
  const IFIMETRICS& ifi = request.device->Ifi();
  const double upem = ifi.fwdUnitsPerEm;
  const double cell = double(ifi.fwdWinAscender) + double(ifi.fwdWinDescender);
  // The 12 point default in device pixels: at 600 dpi, 12 * 600 / 72 = 100.
  double em = 12.0 * request.resolution.cy / 72.0;
  if (key.lfHeight < 0) em = -double(key.lfHeight);
  else if (key.lfHeight > 0) em = cell > 0 ? key.lfHeight * upem / cell : key.lfHeight;
  const double sy = em / upem;
  // Keeps the shape on devices with unequal resolutions: at 1200 by 600 the horizontal scale is
  // twice the vertical. A width in the request replaces this, as the average character width: 50
  // over 500 units gives 0.1.
  double sx = sy * request.resolution.cx / request.resolution.cy;
  if (key.lfWidth > 0 && ifi.fwdAveCharWidth > 0) sx = double(key.lfWidth) / ifi.fwdAveCharWidth;
  Place(*font, key.lfEscapement, sx, sy);
  font->device_ascent = LONG(std::lround(ifi.fwdWinAscender * sy));
  font->device_descent = LONG(std::lround(ifi.fwdWinDescender * sy));

  FONTOBJ& fo = font->obj;
  if (++reg.next_uniq == 0) ++reg.next_uniq;
  fo.iUniq = reg.next_uniq;
  fo.iFace = request.device->index;
  fo.cxMax = ULONG(std::max(0L, std::lround(ifi.fwdMaxCharInc * sx)));
  const bool simulates = ifi.dpFontSim != 0;
  // Needed only when the request is at or above the threshold and the face below it: 700 asked of
  // a 400 face asks for emboldening, 700 of a 600 face does not.
  const bool bold = key.lfWeight >= kSemiBold && ifi.usWinWeight < kSemiBold;
  const bool italic = key.lfItalic && !(ifi.fsSelection & FM_SEL_ITALIC);
  fo.flFontType = FO_TYPE_DEVICE | (simulates && bold ? FO_SIM_BOLD : 0) | (simulates && italic ? FO_SIM_ITALIC : 0);
  fo.sizLogResPpi = request.resolution;
  fo.ulStyleSize = ULONG(std::lround(em * 72.0 / request.resolution.cy));
  return font;
}

}  // namespace

MappedFontFile::~MappedFontFile() {
  // An object that never received a view has a null pointer and nothing to unmap.
  if (data) ::munmap(const_cast<BYTE*>(data), size);
}

std::mutex& EngineFontLock() { return gdi::Gdi().lock; }

FontObject::FontObject() = default;
FontObject::~FontObject() = default;

// Text fonts answer from their text metrics, device fonts from the values MakeDeviceFont scaled
// and rounded.
LONG FontObject::Ascent() const { return font ? font->tm.tmAscent : device_ascent; }
LONG FontObject::Descent() const { return font ? font->tm.tmDescent : device_descent; }

FontObject* FontFromObj(FONTOBJ* pfo) {
  return LiveRecord::Find<FontObject>(pfo, kFontMagic);
}

// Returns the cached font for an equal request or makes and caches a new one; null when the
// resolution is not positive or no face is found. Call it without EngineFontLock, which it takes
// itself.
std::shared_ptr<FontObject> RealizeFont(const FontRequest& request) {
  if (request.resolution.cx <= 0 || request.resolution.cy <= 0) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  const LOGFONTW key = KeyOf(request.logfont);
  // Declared outside the locked block so that evicted fonts are still alive when the lock is
  // released, as NotifyDestroyed and the deleter require.
  std::vector<std::shared_ptr<FontObject>> evicted;
  std::shared_ptr<FontObject> result;
  {
    std::lock_guard<std::mutex> guard(EngineFontLock());
    Registry& reg = Fonts();
    for (auto& r : reg.realizations) {
      if (SameRequest(r, request.hdev, key, request.resolution, request.device.get())) {
        r.font->state->last_use = ++reg.clock;
        return r.font;
      }
    }
    result = request.device ? MakeDeviceFont(reg, request, key) : MakeTextFont(reg, request, key);
    if (!result) return nullptr;
    result->state->last_use = ++reg.clock;
    reg.realizations.push_back(Realization{request.hdev, key, request.resolution, request.device.get(), result});
    // Room for the next: the least recently used realisations nobody holds go.
    while (reg.realizations.size() > kMaxFontRealizations) {
      auto victim = reg.realizations.end();
      for (auto it = reg.realizations.begin(); it != reg.realizations.end(); ++it) {
        // A count above 1 means someone besides the cache holds the font. The one just made is
        // also held by result, so it can never be its own victim.
        if (it->font.use_count() > 1) continue;
        if (victim == reg.realizations.end() || it->font->state->last_use < victim->font->state->last_use) victim = it;
      }
      // When every realisation is in use the cache stays above its limit; a later miss tries
      // again.
      if (victim == reg.realizations.end()) break;
      evicted.push_back(std::move(victim->font));
      reg.realizations.erase(victim);
    }
  }
  NotifyDestroyed(evicted);
  return result;
}

// Unlike eviction this also removes realisations that are still held elsewhere; those objects live
// on until their holders let go. The device must still be findable at this point, or its driver is
// not told.
void ReleaseDeviceFonts(HDEV hdev) {
  ForgetDeviceFaces(hdev);
  std::vector<std::shared_ptr<FontObject>> gone;
  {
    std::lock_guard<std::mutex> guard(EngineFontLock());
    auto& list = Fonts().realizations;
    for (auto it = list.begin(); it != list.end();) {
      if (it->hdev == hdev) {
        gone.push_back(std::move(it->font));
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  }
  NotifyDestroyed(gone);
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

// The record belongs to the font, so the pointer is good only while the realisation lives, and the
// caller must not free it. The same goes for the transform below.
IFIMETRICS* APIENTRY FONTOBJ_pifi(FONTOBJ* pfo) {
  FontObject* font = FontFromObj(pfo);
  if (!font) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  return reinterpret_cast<IFIMETRICS*>(font->state->ifi.data());
}

XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ* pfo) {
  FontObject* font = FontFromObj(pfo);
  if (!font) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  return &font->xform.obj;
}

PVOID APIENTRY FONTOBJ_pvTrueTypeFontFile(FONTOBJ* pfo, ULONG* pcjFile) {
  // Cleared first, so every failure leaves a size of 0.
  if (pcjFile) *pcjFile = 0;
  FontObject* font = FontFromObj(pfo);
  if (!font) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  // A device font's outlines stay in the printer.
  if (!font->font) return Fail(ERROR_NOT_SUPPORTED, nullptr);
  std::lock_guard<std::mutex> guard(EngineFontLock());
  auto& state = *font->state;
  if (!state.file) {
    // One mapping per file, whichever realisations ask for it.
    auto& shared = Fonts().files[font->font->file];
    state.file = shared.lock();
    if (!state.file) {
      state.file = MapFile(font->font->file);
      if (!state.file) return Fail(ERROR_FILE_NOT_FOUND, nullptr);
      shared = state.file;
    }
  }
  // The size is reported in 32 bits, so a larger file is refused rather than given a truncated
  // length.
  if (state.file->size > 0xFFFFFFFFu) return Fail(ERROR_ARITHMETIC_OVERFLOW, nullptr);
  if (pcjFile) *pcjFile = ULONG(state.file->size);
  return const_cast<BYTE*>(state.file->data);
}

ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG /*cGlyph*/, HGLYPH* phg, PVOID* ppvGlyph) {
  // One glyph a call, whatever the count says, as the engine has always done.
  FontObject* font = FontFromObj(pfo);
  // Exactly one of the two modes must be given; a combination of both is refused.
  if (!font || !phg || !ppvGlyph || (iMode != FO_GLYPHBITS && iMode != FO_PATHOBJ))
    return Fail(ERROR_INVALID_PARAMETER, 0u);
  std::lock_guard<std::mutex> guard(EngineFontLock());
  // The first request makes the glyph and later ones find it in the font's state. The result
  // points into that cache entry, so it remains the font's and lasts as long as the font does.
  CachedGlyph* glyph = iMode == FO_GLYPHBITS ? GlyphBits(*font, *phg) : GlyphPath(*font, *phg);
  if (!glyph) return 0;
  *ppvGlyph = iMode == FO_GLYPHBITS ? &glyph->bits_data : &glyph->path_data;
  return 1;
}
