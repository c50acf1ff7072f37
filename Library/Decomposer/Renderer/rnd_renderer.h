#pragma once
// The display-list renderer: turns a page's display list into run lines,
// top to bottom, and hands them to the edge sink's distributor. Also the
// raster operations on spans and the span painters, which the band-buffer
// generator shares.
//
// Results: 0 for success, 1 for failure (the raster operations and the
// painters always answer 0).
#include <cstdint>

struct IMG_MemoryContext;
struct RQ_ColorParam;
struct ES_Distributor;
struct ES_PlaneFormat;
struct PM_DLPage;

struct RND_DLRenderer;

// ---- Renderer operations (imager job and display-list fallback) ----

// heap: the imager's memory context (its render-buffer heap serves the
// renderer). Null when heap or converter is missing, resolutionX <= 0 or
// resolutionY > 1200. Maximum line width = resolutionX + extraWidth,
// maximum height = resolutionY + extraHeight.
RND_DLRenderer* RND_DLRenderer_Create(IMG_MemoryContext* heap, int32_t resolutionX, int32_t resolutionY,
                                      int32_t extraWidth, int32_t extraHeight, RQ_ColorParam* converter);
int32_t RND_DLRenderer_Destroy(RND_DLRenderer* renderer);
int32_t RND_DLRenderer_StartJob(RND_DLRenderer* renderer);
int32_t RND_DLRenderer_EndJob(RND_DLRenderer* renderer);
// The memory the renderer asks the library to reserve (0x500000).
int32_t RND_DLRenderer_MemorySize();
// One render pass of the page. format and outputs (the output file pair,
// two 64-bit values) come from the imager; the fallback passes none of
// them (the page record then names its output files). unused is not read.
int32_t RND_DLRenderer_RenderPage(RND_DLRenderer* renderer, ES_Distributor* distributor, PM_DLPage* page,
                                  const ES_PlaneFormat* format, int32_t unused, const int64_t* outputs);

// ---- Raster operations on spans ----
// Ternary code: result bit = bit (P*4 + S*2 + D) of the code. Binary code
// 0..15: result bit = bit (S*2 + D); 16..255 leave the destination. The
// renderer argument is not used (may be null).
// The binary code that copies the source (bits 1100: the result is S).
inline constexpr uint8_t RND_ROP2_COPY_SOURCE = 12;
int32_t RND_Rop3_Span32(RND_DLRenderer* renderer, uint32_t count, uint32_t* destination, const uint32_t* source,
                        const uint32_t* pattern, uint8_t code);
int32_t RND_Rop3_Span8(RND_DLRenderer* renderer, uint32_t count, uint8_t* destination, const uint8_t* source,
                       const uint8_t* pattern, uint8_t code);
int32_t RND_Rop2_Span32(RND_DLRenderer* renderer, uint32_t count, uint32_t* destination, const uint32_t* source,
                        uint8_t code);
int32_t RND_Rop2_Solid32(RND_DLRenderer* renderer, uint32_t count, uint32_t* destination, uint32_t value,
                         uint8_t code);
int32_t RND_Rop2_Span8(RND_DLRenderer* renderer, uint32_t count, uint8_t* destination, const uint8_t* source,
                       uint8_t code);

// ---- Span painters ----
// paint: the colour value for the solid painters, the address of the
// display-list raster entry (pattern or image, PM_DLRaster) for the others
// -- the 8-byte paint of a run. line: the line's pixel data (pixel x at
// element x: 32-bit words or bytes). tag 0..3, or -1 to leave the tag line.
using RND_Painter = int32_t (*)(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1,
                                void* line, int32_t tag);

int32_t RND_PaintSolid32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                         int32_t tag);
int32_t RND_PaintSolidMasked32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1,
                               void* line, int32_t tag);
int32_t RND_PaintSolid8(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                        int32_t tag);
int32_t RND_PaintPattern32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                           int32_t tag);
int32_t RND_PaintPattern8(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                          int32_t tag);
int32_t RND_PaintImage32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                         int32_t tag);
int32_t RND_PaintImage8(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                        int32_t tag);

// With raster operations (32-bit lines only). The solid colour word carries
// the binary code in its top byte and the colour in its low 24 bits.
int32_t RND_PaintRopSolid32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                            int32_t tag);
int32_t RND_PaintRopPattern32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1,
                              void* line, int32_t tag);
int32_t RND_PaintRopImage32(RND_DLRenderer* renderer, uint64_t paint, int32_t y, int32_t x0, int32_t x1,
                            void* line, int32_t tag);
int32_t RND_PaintPatternRop2_32(RND_DLRenderer* renderer, uint64_t pattern, int32_t y, int32_t x0, int32_t x1,
                                void* line, int32_t tag, uint8_t code);

// ---- Tag line (2 bits a pixel, 16 pixels a word, pixel 0 in bits 31..30) ----
int32_t RND_TagLine_Fill(RND_DLRenderer* renderer, int32_t x0, int32_t x1, int32_t tag);
int32_t RND_TagLine_Xor(RND_DLRenderer* renderer, int32_t x0, int32_t x1, int32_t tag);
// Sets the tags of x0..x1 after a raster operation: result is the result
// scratch, line the pixels as they were, pattern none without a pattern.
int32_t RND_TagLine_MarkRop32(RND_DLRenderer* renderer, int32_t x0, int32_t x1, int32_t tag, const uint32_t* line,
                              uint32_t* result, const uint32_t* source, const uint32_t* pattern, uint32_t code);
