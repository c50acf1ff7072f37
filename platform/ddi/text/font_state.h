#pragma once
// Engine-side state of a realised font, shared by the font and string
// objects: the metrics record, the font file and the glyphs made so far.
// Everything here is used under the GDI stand-in's lock (EngineFontLock).
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "ddi/text/fontobj.h"
#include "ddi/regions/pathobj.h"
#include "gdi/text/font_engine.h"

namespace velwin::ddi {

// A font file mapped read-only, shared by every realisation of its faces.
struct MappedFontFile {
  ~MappedFontFile();
  const BYTE* data = nullptr;
  size_t size = 0;
};

struct CachedGlyph {
  GLYPHDATA bits_data{};        // gdf.pgb points into bits
  std::vector<uint32_t> bits;   // GLYPHBITS, rows byte-aligned; empty until made
  GLYPHDATA path_data{};        // gdf.ppo is path
  std::unique_ptr<PathObject> path;
};

struct FontState {
  std::vector<uint64_t> ifi;  // IFIMETRICS with its names after it, 8-byte aligned
  std::shared_ptr<MappedFontFile> file;
  std::unordered_map<HGLYPH, std::unique_ptr<CachedGlyph>> glyphs;
  uint64_t last_use = 0;
};

// The lock that guards FreeType and the realisations (the GDI lock).
std::mutex& EngineFontLock();

// The glyph's bitmap or outline, made once per realisation; null with the
// last error set (ERROR_INVALID_PARAMETER for a handle beyond the face).
// Under EngineFontLock.
CachedGlyph* GlyphBits(FontObject& font, HGLYPH hg);
CachedGlyph* GlyphPath(FontObject& font, HGLYPH hg);

}  // namespace velwin::ddi
