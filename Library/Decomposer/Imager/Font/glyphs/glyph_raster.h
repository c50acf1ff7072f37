#pragma once
// The outline rasteriser for glyphs: flattens a glyph outline, scan-converts
// it with the nonzero rule and a dropout rule that keeps thin stems and
// hairlines, optionally emboldens it with a pen that follows the point size,
// and delivers run lists or a packed bitmap. One per font manager.
#include <cstdint>

#include "Imager/Font/glyphs/img_glyph.h"
#include "Imager/src/memory/img_memory.h"

struct IMG_GlyphRaster {
  IMG_MemoryContext* memory;
  int32_t useImagerHeap;  // always 1
  int32_t resolutionX;
  int32_t resolutionY;
  int32_t lastError;
};

inline constexpr int32_t IMG_RASTER_RUNS = 0x3156;
inline constexpr int32_t IMG_RASTER_BITMAP = 0x1156;
inline constexpr int32_t IMG_RASTER_NO_POINTS = 0x2002;
inline constexpr int32_t IMG_RASTER_FAILED = 2;
inline constexpr int32_t IMG_RASTER_NO_OUTPUT = 0x6002;

struct IMG_GlyphRasterResult {
  double xOffset;  // smallest x and y over all points
  double yOffset;
  double xMax;
  double yMax;
  int32_t flags;
  int32_t ownership;  // 2: the image is the rasteriser's until released
  int32_t imageSize;
  IMG_GlyphImage image;
  void* block;  // the image's storage
};

IMG_GlyphRaster* IMG_GlyphRaster_Create(IMG_MemoryContext* memory, int32_t resolutionX, int32_t resolutionY);
void IMG_GlyphRaster_Destroy(IMG_GlyphRaster* raster);
// 0, or IMG_RASTER_NO_POINTS, IMG_RASTER_FAILED (also for a path whose codes
// use more points than it has, or whose points are not finite or too far
// out) or IMG_RASTER_NO_OUTPUT.
int32_t IMG_GlyphRaster_Rasterize(IMG_GlyphRaster* raster, IMG_GlyphRasterResult* result, int32_t flags,
                                  const IMG_GlyphPath* path, int32_t embolden, float emSize, int32_t penWidth,
                                  bool penGiven);
void IMG_GlyphRaster_Release(IMG_GlyphRaster* raster, IMG_GlyphRasterResult* result);

// The emboldening amount in 1/600 inch for an automatic code (5 and above)
// at the em size in points.
int32_t IMG_GlyphRaster_EmboldenAmount(int32_t embolden, float emSize);
