#pragma once
// One glyph of the current font, from GDI (its outline rasterised here, its
// bitmap turned by GDI, or GDI text output into a bitmap), cached and placed
// on the page; and the placing of any finished glyph image.
#include <cstdint>

#include "Imager/Font/font_manager.h"

// A run set at ((int)x + (int)x offset, (int)y + (int)y offset), or a
// bitmap at the same kind of place.
int32_t IMG_Glyph_Place(IMG_FontManager* manager, const IMG_GlyphImage& image, double x, double y);

// turn: cos a, -sin a, sin a, cos a of the text angle a. (x, y): the glyph
// origin on the baseline, in device pixels. codeType 2 uses the 16-bit
// calls.
int32_t IMG_Glyph_FromOutline(IMG_FontManager* manager, uint8_t high, uint8_t low, int32_t codeType,
                              const double turn[4], double x, double y);
int32_t IMG_Glyph_FromGdiBitmap(IMG_FontManager* manager, uint8_t high, uint8_t low, int32_t codeType,
                                const double turn[4], double x, double y);
// (x, y): the character cell's top left.
int32_t IMG_Glyph_FromTextOut(IMG_FontManager* manager, uint8_t first, uint8_t second, int32_t codeType, double x,
                              double y);

// A native outline (polygon headers and curves, 16.16, y up) as a glyph
// path; codes and points from the imager heap (freed with
// IMG_Glyph_FreePath). 1 for a malformed buffer.
int32_t IMG_Glyph_PathFromNative(IMG_MemoryContext* memory, const uint8_t* buffer, uint32_t size,
                                 IMG_GlyphPath* path);
void IMG_Glyph_FreePath(IMG_MemoryContext* memory, IMG_GlyphPath* path);
