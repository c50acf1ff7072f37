/*
 * Turns a logical font into an opened and sized FreeType face and answers questions about it:
 * metrics, glyph indexes, advances, outlines and one-bit images. A request goes from SharedFont,
 * which keeps recent fonts, through RealiseFont and MatchFace, which find a file with Fontconfig,
 * to OpenFont, which fixes size, character set and simulated styles. A character then goes through
 * FontFor to a face and a glyph index, which Advance, LoadOutline and TurnedGlyph take. Glyphs
 * load into the face's single slot, so each load overwrites the last. The caches inside a Font are
 * changed without a lock here, so calls on one Font must not overlap.
 */
#include "gdi/text/font_engine.h"

#include <fontconfig/fontconfig.h>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

#include "gdi/fonts_conf.h"
#include "text/codepage.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace velwin::gdi {
namespace {

FT_Library Library() {
  // Started on first use and shared by all faces. If FreeType fails to start, the null is kept,
  // and RealiseFont and OpenFont return null from then on.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

// Faces are opened and closed from under the GDI lock and under the display
// engine's font lock; FreeType wants both serialised on one library.
std::mutex& FaceLock() {
  static std::mutex lock;
  return lock;
}

// Switches the reuse of fonts, advances and glyph images. Turning it off bypasses what is already
// kept but does not free it.
std::atomic<bool> g_reuse{true};

// The character-set code page of the A calls.
UINT CodePageOf(BYTE charSet) {
  switch (charSet) {
    case ANSI_CHARSET: return 1252;
    // Zero marks a symbol font: DecodeA then widens the bytes as they are and looks up no code
    // page.
    case SYMBOL_CHARSET: return 0;
    case SHIFTJIS_CHARSET: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return GetACP();
  }
}

// A character the character set cannot do without.
FT_ULong Probe(BYTE charSet) {
  switch (charSet) {
    case SHIFTJIS_CHARSET: return 0x3042;
    case 129: return 0xAC00;
    case 134:
    case 136: return 0x4E00;
    case 204: return 0x0416;
    case 161: return 0x03A9;
    default: return 0x0041;
  }
}

std::string Utf8(const WCHAR* name) {
  std::u16string wide;
  // A face name that fills the whole array has no terminator, so the length limit ends the loop as
  // well.
  for (int i = 0; i < LF_FACESIZE && name[i]; ++i) wide += name[i];
  return velwin::ToUtf8(wide);
}

// The face file and index Fontconfig matches to the logical font; with a
// character, only a face that has it.
bool MatchFaceUncached(const LOGFONTW& lf, std::string* file, int* index, UINT character = 0) {
  if (!FontconfigReady()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (character) {
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // The pattern holds its own reference to the set, so this one is given back at once.
    FcCharSetDestroy(wanted);
    // Chinese faces before Japanese ones for the ideographs both write,
    // unless the font is a Japanese one.
    if (character >= 0x4E00 && character < 0xA000 && lf.lfCharSet != SHIFTJIS_CHARSET)
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  }
  const std::string family = Utf8(lf.lfFaceName);
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // No stated weight counts as normal, 400, and others are held to the range 1 to 1000. MatchFace
  // must build its key with the same rule, or two requests with different answers could share one.
  const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (lf.lfCharSet == SHIFTJIS_CHARSET) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // The configuration's rules must be applied before the defaults fill the gaps, and both before
  // matching, since Fontconfig expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (character) {
    // The family outranks coverage in a match: the faces in order of
    // closeness, the first that has the character.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    for (int k = 0; sorted && k < sorted->nfont && !found; ++k) {
      FcCharSet* has = nullptr;
      FcChar8* path = nullptr;
      FcBool scalable = FcFalse;
      // A candidate is passed over if it lacks the character, names no file or says it is not
      // scalable. One that does not say is accepted.
      if (FcPatternGetCharSet(sorted->fonts[k], FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, character) ||
          FcPatternGetString(sorted->fonts[k], FC_FILE, 0, &path) != FcResultMatch ||
          (FcPatternGetBool(sorted->fonts[k], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable))
        continue;
      int i = 0;
      // A file with a single face may give no index; 0 is its first face.
      if (FcPatternGetInteger(sorted->fonts[k], FC_INDEX, 0, &i) != FcResultMatch) i = 0;
      *file = reinterpret_cast<const char*>(path);
      *index = i;
      found = true;
    }
    // The path belongs to the set, so it had to be copied into the caller's string before this.
    if (sorted) FcFontSetDestroy(sorted);
    return found;
  }
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The match is a pattern of its own, so the request can go before the answer is read.
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  int i = 0;
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (found) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
    *index = i;
  }
  FcPatternDestroy(match);
  return found;
}

// Fontconfig is asked once per distinct request: the answer depends only on
// the family, weight, slant and character set (under the GDI lock).
bool MatchFace(const LOGFONTW& lf, std::string* file, int* index) {
  struct Answer {
    std::string file;
    int index = 0;
    bool found = false;
  };
  static std::mutex lock;  // reached from the GDI and the display engine
  static std::map<std::tuple<std::string, LONG, bool, BYTE>, Answer> answers;
  const std::lock_guard<std::mutex> guard(lock);
  const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  // Of the character sets only SHIFTJIS_CHARSET changes a request without a character, by adding
  // the language, so all others share the key value 0. Height and width are left out because they
  // play no part in the match.
  const auto key = std::make_tuple(Utf8(lf.lfFaceName), LONG(weight), lf.lfItalic != 0,
                                   BYTE(lf.lfCharSet == SHIFTJIS_CHARSET ? SHIFTJIS_CHARSET : 0));
  auto it = answers.find(key);
  if (it == answers.end()) {
    Answer a;
    a.found = MatchFaceUncached(lf, &a.file, &a.index);
    it = answers.emplace(key, std::move(a)).first;
  }
  *file = it->second.file;
  *index = it->second.index;
  return it->second.found;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return int(std::lround(v)); }

}  // namespace

bool FontconfigReady() {
  // Runs once, and its answer, success or failure, holds for the life of the process.
  static const bool ready = [] {
    // The system's configuration with the project's additions (the dialog
    // faces); without them the system's configuration alone. Loading it is
    // most of a short job's font work: it is loaded once.
    bool current = false;
    if (FcConfig* config = FcInitLoadConfig()) {
      // The additions must be parsed before the font list is built, so that the list follows the
      // finished configuration. If either step fails, FcInit below loads the plain system one.
      if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kProjectFontConfig), FcTrue) &&
          FcConfigBuildFonts(config))
        current = FcConfigSetCurrent(config);  // which keeps a reference of its own
      FcConfigDestroy(config);
    }
    if (!current && !FcInit()) return false;
    std::atexit([] { FcFini(); });  // gives back what Fontconfig keeps
    return true;
  }();
  return ready;
}

Font::~Font() {
  // A Font whose face was never opened has nothing to give back. Closing takes the same lock as
  // opening, because both change the shared library.
  if (!face) return;
  const std::lock_guard<std::mutex> guard(FaceLock());
  FT_Done_Face(face);
}

void SetFontReuse(bool on) { g_reuse = on; }

bool FontReuse() { return g_reuse; }

// Keeps up to kMaxSharedFonts fonts and drops the one unused longest. Callers share ownership, so
// a font dropped here lives on until its last user lets go. With reuse off, each call opens a new
// one.
std::shared_ptr<Font> SharedFont(const LOGFONTW& lf) {
  if (!g_reuse) return RealiseFont(lf);
  // The key is the whole record; what follows the face name's end is not
  // part of the name.
  LOGFONTW key = lf;
  const size_t length = std::find(key.lfFaceName, key.lfFaceName + LF_FACESIZE, u'\0') - key.lfFaceName;
  // The array may hold leftovers after the terminator. Clearing them lets two requests for the
  // same name have equal bytes and find the same font.
  std::fill(key.lfFaceName + length, key.lfFaceName + LF_FACESIZE, u'\0');
  const std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
  struct Entry {
    std::shared_ptr<Font> font;
    // Points at this font's place in the age list, so a hit moves it to the front without a
    // search. Splicing keeps the iterator valid.
    std::list<std::string>::iterator age;
  };
  static std::mutex lock;
  static std::map<std::string, Entry> fonts;
  static std::list<std::string> ages;  // most recent first
  // Held while the font is opened too, so two threads asking for the same one do not both open it.
  const std::lock_guard<std::mutex> guard(lock);
  if (auto it = fonts.find(bytes); it != fonts.end()) {
    ages.splice(ages.begin(), ages, it->second.age);
    return it->second.font;
  }
  std::shared_ptr<Font> font = RealiseFont(lf);
  if (!font) return nullptr;  // asked again next time: fonts may be installed meanwhile
  if (fonts.size() >= kMaxSharedFonts) {
    // The map entry is erased first, because its key is read from the list node that the next step
    // removes.
    fonts.erase(ages.back());
    ages.pop_back();
  }
  ages.push_front(bytes);
  fonts.emplace(bytes, Entry{font, ages.begin()});
  return font;
}

std::shared_ptr<Font> RealiseFont(const LOGFONTW& lf) {
  std::string file;
  int index = 0;
  if (!Library() || !MatchFace(lf, &file, &index)) return nullptr;
  return OpenFont(file, index, lf);
}

std::shared_ptr<Font> OpenFont(const std::string& file, int index, const LOGFONTW& lf) {
  FT_Library library = Library();
  if (!library) return nullptr;
  auto font = std::make_shared<Font>();
  {
    // Guards the shared library while the face is opened. What follows touches just this face,
    // which no one else can see yet.
    const std::lock_guard<std::mutex> guard(FaceLock());
    if (FT_New_Face(library, file.c_str(), index, &font->face) != 0) return nullptr;
  }
  // Bitmap faces are refused, as the sizing and the outline calls need scalable ones. Giving up
  // here and further down drops the Font, whose destructor closes the face.
  if (!FT_IS_SCALABLE(font->face)) return nullptr;
  FT_Face face = font->face;
  font->logfont = lf;
  font->file = file;
  font->faceIndex = index;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const double upem = face->units_per_EM ? face->units_per_EM : 2048;
  // The cell height comes from the OS/2 table's Windows values, or from the face's general ones
  // where those are missing or zero. The face's descender is normally negative, hence the sign
  // change.
  const double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
  const double winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
  // Negative heights are character heights (the em), positive ones cell
  // heights; 0 asks for the default size.
  const LONG height = lf.lfHeight == 0 ? -16 : lf.lfHeight;
  // A height of -16 gives 16 pixels per em directly. A cell height of 20, with 2048 units per em,
  // an ascent of 1854 and a descent of 434, gives 20 * 2048 / 2288, rounded to 18. The result is
  // at least 1.
  font->ppemY = std::max(1, height < 0 ? -height : Round(height * upem / (winAscent + winDescent)));
  const double avg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
  // A width asks for an average character width, whatever its sign. With an average of 904 units,
  // 8 gives 8 * 2048 / 904, or 18 pixels per em across. Zero keeps the proportions.
  font->ppemX = lf.lfWidth == 0 ? font->ppemY : std::max(1, Round(std::abs(lf.lfWidth) * upem / avg));
  // At 72 dots per inch a point is a pixel, so the size, in 64ths, is the pixel count times 64.
  if (FT_Set_Char_Size(face, FT_F26Dot6(font->ppemX) * 64, FT_F26Dot6(font->ppemY) * 64, 72, 72) != 0) return nullptr;
  const int faceWeight = os2 ? os2->usWeightClass : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
  // Simulated only when the request is bold and the face is not: 700 on a face of weight 400 is
  // thickened, 700 on one of 600 is left alone.
  font->simulateBold = lf.lfWeight >= 600 && faceWeight < 600;
  font->simulateItalic = lf.lfItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

  // The character set: the one asked for when the face covers it.
  BYTE charSet = lf.lfCharSet;
  if (charSet == SYMBOL_CHARSET) {
    // A face without a symbol character map is treated as an ordinary ANSI one.
    charSet = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0 ? SYMBOL_CHARSET : ANSI_CHARSET;
  } else if (charSet == DEFAULT_CHARSET) {
    // With no set asked for, a face that has a Latin A is ANSI, and one without it that has U+3042
    // is Japanese.
    charSet = FT_Get_Char_Index(face, 0x41) ? ANSI_CHARSET
              : FT_Get_Char_Index(face, 0x3042) ? SHIFTJIS_CHARSET
                                                : ANSI_CHARSET;
  } else if (!FT_Get_Char_Index(face, Probe(charSet))) {
    charSet = ANSI_CHARSET;
  }
  // Everything but symbol fonts is looked up by Unicode value, so GlyphIndex depends on this map
  // being the selected one.
  if (charSet != SYMBOL_CHARSET) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  font->charSet = charSet;
  font->codePage = CodePageOf(charSet);

  // Bold at dialog sizes: stems of two pixels, as Windows draws them.
  if (lf.lfWeight >= 600 && !font->simulateBold && font->ppemY <= 24 && charSet != SYMBOL_CHARSET) {
    FT_UInt probe = FT_Get_Char_Index(face, 'l');
    if (!probe) probe = FT_Get_Char_Index(face, 'I');
    if (probe && FT_Load_Glyph(face, probe, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0 && face->glyph->bitmap.rows > 0) {
      const FT_Bitmap& b = face->glyph->bitmap;
      const uint8_t* row = b.buffer + ptrdiff_t(b.rows / 2) * b.pitch;
      int stem = 0;
      // Eight dots to a byte, the leftmost in the highest bit: column 10 is bit 5 of byte 1.
      for (unsigned c = 0; c < b.width; ++c) stem += (row[c >> 3] >> (7 - (c & 7))) & 1;
      // The value is in 64ths of a pixel, so a stem of one pixel grows by one. LoadOutline applies
      // it and Advance adds the matching pixel.
      if (stem == 1) font->stemWidening = 64;
    }
  }
  const double sy = font->ppemY / upem, sx = font->ppemX / upem;
  TEXTMETRICW& tm = font->tm;
  tm.tmAscent = Round(winAscent * sy);
  tm.tmDescent = Round(winDescent * sy);
  // Summed from the rounded parts, so ascent and descent always add up to the height. In the
  // example above, 18 pixels per em give 16 and 4, a height of 20 and an internal leading of 2.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - font->ppemY);
  if (hhea) {
    // The line gap is reduced by what the Windows cell already adds to the hhea height. With a gap
    // of 67 and both heights 2288, 67 units remain, which at 18 pixels per em round to 1.
    const double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max(0, Round(gap * sy));
  }
  tm.tmAveCharWidth = Round(avg * sx);
  tm.tmMaxCharWidth = Round((hhea ? hhea->advance_Width_Max : face->max_advance_width) * sx);
  tm.tmWeight = font->simulateBold ? FW_BOLD : faceWeight;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = os2 ? os2->usFirstCharIndex : 0x20;
  tm.tmLastChar = os2 ? os2->usLastCharIndex : 0xFF;
  tm.tmDefaultChar = os2 && os2->version >= 2 && os2->usDefaultChar ? os2->usDefaultChar : 0x1F;
  tm.tmBreakChar = os2 && os2->version >= 2 && os2->usBreakChar ? os2->usBreakChar : 0x20;
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // Despite its name, the TMPF_FIXED_PITCH bit means a variable pitch in Windows, so it is set for
  // faces that are not fixed width.
  tm.tmPitchAndFamily = BYTE((lf.lfPitchAndFamily & 0xF0) | (FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH) |
                             TMPF_VECTOR | (FT_IS_SFNT(face) ? TMPF_TRUETYPE : 0));
  tm.tmCharSet = charSet;
  return font;
}

// Finds the face that can draw a character: the font itself if it has a glyph, otherwise a
// fallback opened with the same logical font. When none is found, the font comes back with index
// 0, its missing-glyph shape. The reference belongs to the font and must not outlive it.
Font& FontFor(Font& font, UINT code, FT_UInt* index) {
  *index = GlyphIndex(font, code);
  // Symbol faces name their own characters; controls and surrogate halves
  // have no face.
  if (*index || font.charSet == SYMBOL_CHARSET || code < 0x20 || (code >= 0xD800 && code < 0xE000)) return font;
  auto known = font.fallbackOf.find(code);
  if (known == font.fallbackOf.end()) {
    // Stays -1 when no face matches, the file will not open or kMaxFallbackFaces is reached. That
    // is remembered as well, so the slow search runs once per character.
    int which = -1;
    std::string file;
    int faceIndex = 0;
    if (MatchFaceUncached(font.logfont, &file, &faceIndex, code)) {
      // A face already opened for another character is used again, so one file serves many
      // characters and counts once against the limit.
      for (size_t k = 0; k < font.fallbacks.size() && which < 0; ++k)
        if (font.fallbacks[k]->file == file && font.fallbacks[k]->faceIndex == faceIndex) which = int(k);
      if (which < 0 && font.fallbacks.size() < kMaxFallbackFaces) {
        if (std::shared_ptr<Font> other = OpenFont(file, faceIndex, font.logfont)) {
          font.fallbacks.push_back(std::move(other));
          which = int(font.fallbacks.size() - 1);
        }
      }
    }
    known = font.fallbackOf.emplace(code, which).first;
  }
  if (known->second < 0) return font;
  Font& other = *font.fallbacks[size_t(known->second)];
  const FT_UInt there = GlyphIndex(other, code);
  if (!there) return font;
  *index = there;
  return other;
}

FT_UInt GlyphIndex(const Font& font, UINT code) {
  if (font.charSet == SYMBOL_CHARSET) {
    // Symbol maps usually keep their characters at 0xF000 and up, so byte 0x41 is looked up as
    // 0xF041. If nothing is there, the plain code is tried.
    const FT_UInt index = FT_Get_Char_Index(font.face, code < 0x100 ? 0xF000 | code : code);
    return index ? index : FT_Get_Char_Index(font.face, code);
  }
  return FT_Get_Char_Index(font.face, code);
}

std::u16string DecodeA(const Font& font, const char* bytes, int count) {
  std::u16string out;
  if (count <= 0) return out;
  if (font.codePage == 0) {
    for (int i = 0; i < count; ++i) out += char16_t(uint8_t(bytes[i]));
    return out;
  }
  velwin::text::Decode(velwin::text::ResolveCodePage(font.codePage), std::string_view(bytes, size_t(count)), false,
                       &out);
  return out;
}

// Takes a one-byte or two-byte character, the lead byte in the high half. With code page 932,
// 0x82A0 becomes the bytes 82 and A0 and decodes to U+3042. Nothing decoded gives 0.
UINT CharacterFromA(const Font& font, UINT code) {
  char bytes[2];
  int count = 0;
  if (code > 0xFF) bytes[count++] = char(code >> 8);
  bytes[count++] = char(code & 0xFF);
  const std::u16string wide = DecodeA(font, bytes, count);
  return wide.empty() ? 0 : wide[0];
}

// Leaves the outline in the face's slot, thickened and slanted as the font needs, so the caller
// must use it before another glyph is loaded. Returns false if loading fails or the glyph is not
// an outline.
bool LoadOutline(Font& font, FT_UInt index, bool hinted) {
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
  if (FT_Load_Glyph(font.face, index, flags) != 0) return false;
  FT_GlyphSlot slot = font.face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (font.simulateBold) {
    // As GDI does: a stroke of a twenty-fourth of the em.
    const FT_Pos strength = FT_Pos(font.ppemY) * 64 / 24;
    FT_Outline_EmboldenXY(&slot->outline, strength, strength);
  }
  // Widens across only, so heights stay as hinted. Unhinted outlines keep their true shape.
  // OpenFont never sets this together with simulateBold, so a glyph is not thickened twice.
  if (font.stemWidening && hinted) FT_Outline_EmboldenXY(&slot->outline, font.stemWidening, 0);
  if (font.simulateItalic) {
    // In 16.16 fixed point, x grows by about 0.21 of the height and y stays. A point 16 pixels
    // above the baseline moves about 3.4 pixels right, one on it not at all.
    const FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  return true;
}

int Advance(Font& font, FT_UInt index) {
  // An index beyond the face's glyph count is never stored, as the table has one place per glyph.
  const bool keep = g_reuse && index < FT_UInt(font.face->num_glyphs);
  if (keep && index < font.advances.size() && font.advances[index] >= 0) return font.advances[index];
  // A hinted advance loads the glyph; it is asked once per glyph.
  FT_Fixed advance = 0;
  // Rounds 16.16 to whole pixels: 7.5 gives 8 and 7.25 gives 7. A thickened font adds one for its
  // wider strokes, and a glyph that cannot be loaded advances by 0.
  const int pixels = FT_Get_Advance(font.face, index, FT_LOAD_TARGET_MONO, &advance) != 0
                         ? 0
                         : int((advance + 0x8000) >> 16) + (font.simulateBold || font.stemWidening ? 1 : 0);
  if (keep) {
    // Made at first use; -1 marks an advance not asked for yet, since 0 is a real answer.
    if (font.advances.empty()) font.advances.assign(size_t(font.face->num_glyphs), -1);
    font.advances[index] = pixels;
  }
  return pixels;
}

// Returns the one-bit image of a glyph, turned by the font's escapement. The index alone is the
// key, because size and angle are fixed per Font. Use the result before the next call, which may
// clear the cache or reuse the scratch image. Blank glyphs and failed loads give an empty image,
// not null.
const MonoGlyph* TurnedGlyph(Font& font, FT_UInt index) {
  if (g_reuse) {
    if (auto it = font.glyphs.find(index); it != font.glyphs.end()) return &it->second;
  }
  MonoGlyph glyph;
  if (LoadOutline(font, index, true)) {
    // The escapement turns the baseline counter-clockwise on the page.
    const double angle = font.logfont.lfEscapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const FT_Matrix turn{FT_Fixed(std::lround(c * 65536)), FT_Fixed(std::lround(-s * 65536)),
                         FT_Fixed(std::lround(s * 65536)), FT_Fixed(std::lround(c * 65536))};
    FT_GlyphSlot slot = font.face->glyph;
    FT_Outline_Transform(&slot->outline, &turn);
    if (slot->outline.n_points > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& b = slot->bitmap;
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.width = b.width;
      glyph.rows = b.rows;
      // Rows are packed to whole bytes, so a width of 17 takes 3. FreeType may pad its rows
      // further, which is why they are copied one by one.
      glyph.pitch = (b.width + 7) / 8;
      glyph.bits.resize(size_t(glyph.pitch) * b.rows);
      for (unsigned r = 0; r < b.rows; ++r) {
        const uint8_t* row = b.buffer + ptrdiff_t(r) * b.pitch;
        std::memcpy(glyph.bits.data() + size_t(r) * glyph.pitch, row, glyph.pitch);
      }
    }
  }
  if (!g_reuse) {
    static thread_local MonoGlyph scratch;  // the caller's until its next call
    scratch = std::move(glyph);
    return &scratch;
  }
  const size_t bytes = glyph.bits.size() + sizeof(MonoGlyph);
  // When the budget would be passed, the whole cache is emptied rather than single glyphs, and
  // images handed out earlier are gone. The new glyph is stored even if it is larger than the
  // budget.
  if (font.glyphBytes + bytes > kMaxGlyphBytes) {
    font.glyphs.clear();
    font.glyphBytes = 0;
  }
  font.glyphBytes += bytes;
  return &font.glyphs.emplace(index, std::move(glyph)).first->second;
}

// Picks the best record for a name id: Microsoft Unicode in US English scores 3, in another
// language 2, Macintosh Roman in English 1. Others score 0 and are never taken. Of equal ones the
// first wins.
std::u16string FaceName(const Font& font, int nameId) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(font.face);
  int best = -1, bestScore = 0;
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(font.face, i, &name) != 0 || name.name_id != nameId) continue;
    int score = 0;
    if (name.platform_id == TT_PLATFORM_MICROSOFT && name.encoding_id == TT_MS_ID_UNICODE_CS)
      score = name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2;
    else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN && name.language_id == 0)
      score = 1;
    if (score > bestScore) {
      best = int(i);
      bestScore = score;
    }
  }
  std::u16string out;
  FT_SfntName name;
  if (best < 0 || FT_Get_Sfnt_Name(font.face, FT_UInt(best), &name) != 0) {
    // Without a usable record, FreeType's own family and style names stand in for ids 1 and 2.
    // Other ids give an empty string.
    if (nameId == 1 && font.face->family_name) out = velwin::ToUtf16(font.face->family_name);
    if (nameId == 2 && font.face->style_name) out = velwin::ToUtf16(font.face->style_name);
    return out;
  }
  if (name.platform_id == TT_PLATFORM_MICROSOFT) {
    // Microsoft names are UTF-16 with the high byte first, so the bytes 00 41 give A. An odd byte
    // at the end is ignored.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) out += char16_t(name.string[i] << 8 | name.string[i + 1]);
  } else {
    for (FT_UInt i = 0; i < name.string_len; ++i) out += char16_t(name.string[i]);
  }
  return out;
}

// Fills the outline part of the record by scaling font units to pixels at the font's size. The
// size field, the text metrics and the name offsets are not written here. Tables a face may lack
// are tested before use.
void FillOutlineMetrics(const Font& font, OUTLINETEXTMETRICW* otm) {
  FT_Face face = font.face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  const double upem = face->units_per_EM ? face->units_per_EM : 2048;
  const double sy = font.ppemY / upem, sx = font.ppemX / upem;
  auto y = [&](double v) { return Round(v * sy); };
  auto x = [&](double v) { return Round(v * sx); };
  otm->otmFiller = 0;
  if (os2) std::memcpy(&otm->otmPanoseNumber, os2->panose, sizeof otm->otmPanoseNumber);
  otm->otmfsSelection = os2 ? os2->fsSelection : 0;
  otm->otmfsType = os2 ? os2->fsType : 0;
  // A missing or zero rise becomes 1, which with a run of 0 describes an upright caret.
  otm->otmsCharSlopeRise = hhea && hhea->caret_Slope_Rise ? hhea->caret_Slope_Rise : 1;
  otm->otmsCharSlopeRun = hhea ? hhea->caret_Slope_Run : 0;
  // From 16.16 degrees to tenths of a degree: -12 degrees is stored as -786432 and gives -120.
  otm->otmItalicAngle = post ? int(post->italicAngle * 10 / 65536) : 0;
  otm->otmEMSquare = face->units_per_EM;
  otm->otmAscent = os2 ? y(os2->sTypoAscender) : y(face->ascender);
  otm->otmDescent = os2 ? y(os2->sTypoDescender) : y(face->descender);
  // These fields are unsigned, so a negative value is raised to 0 first instead of wrapping to a
  // huge one.
  otm->otmLineGap = UINT(std::max(0, os2 ? y(os2->sTypoLineGap) : 0));
  // The capital and x heights exist from version 2 of the OS/2 table on; older tables give 0.
  otm->otmsCapEmHeight = UINT(std::max(0, os2 && os2->version >= 2 ? y(os2->sCapHeight) : 0));
  otm->otmsXHeight = UINT(std::max(0, os2 && os2->version >= 2 ? y(os2->sxHeight) : 0));
  // The top takes yMax because y grows upwards in font units, so top is normally the larger number
  // here.
  otm->otmrcFontBox = RECT{x(face->bbox.xMin), y(face->bbox.yMax), x(face->bbox.xMax), y(face->bbox.yMin)};
  otm->otmMacAscent = hhea ? y(hhea->Ascender) : 0;
  otm->otmMacDescent = hhea ? y(hhea->Descender) : 0;
  otm->otmMacLineGap = UINT(std::max(0, hhea ? y(hhea->Line_Gap) : 0));
  otm->otmusMinimumPPEM = head ? head->Lowest_Rec_PPEM : 0;
  // Without an OS/2 table the subscript, superscript and strikeout fields keep what the caller put
  // there.
  if (os2) {
    otm->otmptSubscriptSize = POINT{x(os2->ySubscriptXSize), y(os2->ySubscriptYSize)};
    otm->otmptSubscriptOffset = POINT{x(os2->ySubscriptXOffset), y(os2->ySubscriptYOffset)};
    otm->otmptSuperscriptSize = POINT{x(os2->ySuperscriptXSize), y(os2->ySuperscriptYSize)};
    otm->otmptSuperscriptOffset = POINT{x(os2->ySuperscriptXOffset), y(os2->ySuperscriptYOffset)};
    otm->otmsStrikeoutSize = UINT(std::max(0, y(os2->yStrikeoutSize)));
    otm->otmsStrikeoutPosition = y(os2->yStrikeoutPosition);
  }
  otm->otmsUnderscoreSize = y(face->underline_thickness);
  otm->otmsUnderscorePosition = y(face->underline_position);
}

}  // namespace velwin::gdi
