// Data glyphs as RQ_DrawDataFont brings them: any record bytes under a
// matrix chosen by the input, read, checked and rendered in run and bitmap
// form. Every call must come back without a fault, in bounded time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Imager/Font/data_glyph.h"
#include "Imager/Font/glyphs/glyph_cache.h"

namespace {

struct Memory {
  std::vector<uint8_t> list = std::vector<uint8_t>(16u << 20), render = std::vector<uint8_t>(1u << 18);
  IMG_MemoryContext* memory =
      IMG_Memory_Create(list.data(), render.data(), uint32_t(list.size()), uint32_t(render.size()), 2, "/tmp/");
  IMG_GlyphRaster* raster = IMG_GlyphRaster_Create(memory, 600, 600);
  IMG_DataGlyphRenderer* renderer = IMG_DataGlyphRenderer_Create(memory, raster);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Memory m;
  if (size < 1 || !m.renderer) return 0;
  // The first byte picks the matrix: identity, turns, scales, a skew.
  static const double matrices[8][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -2, 2, 0},
                                        {3, 0, 0, 3}, {0.7, 0.7, -0.7, 0.7}, {1, 0.5, 0, 1}, {0, 0, 0, 0}};
  const double* matrix = matrices[data[0] % 8];
  IMG_DataGlyph glyph{};
  if (IMG_DataGlyph_Read(data + 1, size - 1, &glyph) != 0) return 0;
  IMG_GlyphImage image{};
  if (IMG_DataGlyphRenderer_Runs(m.renderer, &glyph, matrix, &image) == 0) {
    if (image.form == 0 && image.runCount) {
      // Every run lies inside its row.
      uint32_t total = 0;
      for (uint16_t r = 0; r < image.paddedRows; ++r) total += image.rowCounts[r];
      if (total != image.runCount) __builtin_trap();
      for (uint32_t i = 0; i < total; ++i)
        if (image.runs[2 * i] > image.runs[2 * i + 1] || image.runs[2 * i + 1] >= image.width) __builtin_trap();
    }
    IMG_DataGlyphRenderer_Free(m.renderer, &image);
  }
  if (IMG_DataGlyphRenderer_Bitmap(m.renderer, &glyph, matrix, &image) == 0) IMG_DataGlyphRenderer_Free(m.renderer, &image);
  return 0;
}
