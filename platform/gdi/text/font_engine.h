#pragma once
// The font engine behind the GDI stand-in: Fontconfig finds a face file for
// a LOGFONT, FreeType sizes it, answers its metrics and renders its glyphs.
// Everything here runs under the GDI lock.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "velwin/gdi.h"

namespace velwin::gdi {

// A glyph rendered one bit a pixel, turned by the font's escapement: its
// bitmap's top-left relative to the pen on the baseline (y up), rows top
// first, most significant bit leftmost.
struct MonoGlyph {
  int left = 0, top = 0;
  unsigned width = 0, rows = 0;
  unsigned pitch = 0;  // bytes a row
  std::vector<uint8_t> bits;
};

struct Font {
  ~Font();
  FT_Face face = nullptr;
  LOGFONTW logfont{};
  int ppemX = 0, ppemY = 0;
  bool simulateBold = false;
  // A bold face whose hinted stems come out one pixel wide at this size is
  // widened by a pixel (26.6 units), so that bold reads as bold.
  FT_Pos stemWidening = 0;
  bool simulateItalic = false;
  BYTE charSet = ANSI_CHARSET;
  UINT codePage = 1252;  // 0 for the symbol character set
  TEXTMETRICW tm{};
  std::string file;
  int faceIndex = 0;  // the face inside a collection file
  // What the font has answered once is kept with it, so that a glyph is
  // loaded once per font (the face's size fixes every answer). Used under
  // the lock that guards the font.
  std::vector<int> advances;  // by glyph index; -1 not yet measured
  std::unordered_map<FT_UInt, MonoGlyph> glyphs;
  size_t glyphBytes = 0;  // bits kept in glyphs, at most kMaxGlyphBytes
  // GetOutlineTextMetricsA's answer (structure and names in the font's own
  // code page), made at its first call; empty until then.
  std::string outlineMetricsA;
  // Faces found for characters this face lacks (sized as this font), and
  // which of them each such character takes (-1: no face has it).
  std::vector<std::shared_ptr<Font>> fallbacks;
  std::unordered_map<UINT, int> fallbackOf;
};

// The bound of the faces one font borrows characters from.
constexpr size_t kMaxFallbackFaces = 8;

// The bound of one font's rendered glyphs; past it the font forgets them all.
constexpr size_t kMaxGlyphBytes = size_t(4) << 20;
// The bound of the fonts kept for reuse by their LOGFONT.
constexpr size_t kMaxSharedFonts = 64;

// Null when no face can be opened.
std::shared_ptr<Font> RealiseFont(const LOGFONTW& logfont);
// The font of the GDI objects with this LOGFONT (every field counts): one
// realisation shared by all of them while it stays among the last
// kMaxSharedFonts asked for; null when no face can be opened. Its users
// keep to the GDI lock.
std::shared_ptr<Font> SharedFont(const LOGFONTW& logfont);
// Off, every font is realised afresh and every glyph loaded again (tests
// compare the two ways); on by default.
VELWIN_EXPORT void SetFontReuse(bool on);
bool FontReuse();
// The face at index of a font file, sized and described for the logical
// font; null when it cannot be opened or is not scalable.
std::shared_ptr<Font> OpenFont(const std::string& file, int index, const LOGFONTW& logfont);
// Fontconfig initialised once per process; false when it cannot be.
bool FontconfigReady();

// The glyph of a UTF-16 code unit (the default glyph 0 when the face lacks it).
FT_UInt GlyphIndex(const Font& font, UINT code);
// The font that draws and measures a character, as Windows links fonts: the
// font itself when its face has it, else a face Fontconfig finds with it,
// sized and styled as the font and kept with it; *index is the glyph there
// (0, the font's default glyph, when no face has it).
Font& FontFor(Font& font, UINT code, FT_UInt* index);
// Decodes the bytes of an A call in the font's code page.
std::u16string DecodeA(const Font& font, const char* bytes, int count);
// The character of an A call's code (one byte, or lead * 256 + trail).
UINT CharacterFromA(const Font& font, UINT code);

// Loads the glyph's outline into the face's slot, with the font's bold and
// italic simulation applied; false when it has none.
bool LoadOutline(Font& font, FT_UInt index, bool hinted);
// A glyph's advance in whole pixels, as text output and extents use it.
int Advance(Font& font, FT_UInt index);
// The glyph as text output draws it (hinted, turned by the escapement);
// never null, without rows when it has no ink. Valid until the font's next
// TurnedGlyph.
const MonoGlyph* TurnedGlyph(Font& font, FT_UInt index);

// Names of the face's naming table (family 1, subfamily 2, unique 3,
// full 4), Windows English first; empty when absent.
std::u16string FaceName(const Font& font, int nameId);

// Fills an OUTLINETEXTMETRICW except its size, text metrics and names.
void FillOutlineMetrics(const Font& font, OUTLINETEXTMETRICW* otm);

}  // namespace velwin::gdi
