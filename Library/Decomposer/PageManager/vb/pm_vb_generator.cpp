// The band-buffer generator: every primitive is painted at once, as spans,
// into a page buffer of three bytes a pixel.
#include "PageManager/vb/pm_vb_generator.h"

#include <algorithm>
#include <cstring>

#include "PageManager/pm_coverage.h"
#include "PageManager/pm_paint_rop.h"
#include "PageManager/pm_report.h"
#include "PageManager/pm_shape_rules.h"
#include "Imager/src/memory/img_memory.h"
#include "Renderer/rnd_renderer.h"

namespace {

// Callers pass their own __LINE__, so the report points at the check that failed, and they return
// this result as their error.
int32_t Fail(PM_VBGenerator* g, int line) { return PM_ReportFailure(g->memory, PM_PATH_VB_GENERATOR, line); }

// Lets the shared shape walkers paint through PaintSpan: the lambda captures nothing, and the
// generator travels as the context pointer. A walker's spans are therefore clipped to the page
// like any other.
PM_SpanEmitter Spans(PM_VBGenerator* g) {
  return PM_SpanEmitter{[](void* c, int32_t row, int32_t first, int32_t last) {
                          return PM_VBGenerator_PaintSpan(static_cast<PM_VBGenerator*>(c), row, first, last);
                        },
                        g};
}

int32_t Rows(PM_VBGenerator* g, int64_t first, int64_t last, int32_t x0, int32_t x1) {
  // Clamping in 64 bits before the loop makes the later cast to 32 bits exact and spends no time
  // on rows off the page: rows -5..1000 on a page 100 high become 0..99.
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, g->page->height - 1);
  for (int64_t y = first; y <= last; ++y)
    if (PM_VBGenerator_PaintSpan(g, static_cast<int32_t>(y), x0, x1)) return 1;
  return 0;
}

void FreeUpper(IMG_MemoryContext* memory, void* block) { IMG_Memory_FreeUpper(memory, block); }

}  // namespace

// Builds the generator in upper memory and returns null on failure. The renderer is only checked
// for null, not kept.
PM_Generator* PM_VBGenerator_Create(IMG_MemoryContext* memory, void* renderer, int32_t width, int32_t height) {
  if (!memory || !renderer || width < 0 || height < 0) return nullptr;
  auto* object = static_cast<PM_Generator*>(IMG_Memory_AllocUpper(memory, sizeof(PM_Generator)));
  auto* g = static_cast<PM_VBGenerator*>(IMG_Memory_AllocUpper(memory, sizeof(PM_VBGenerator)));
  if (!object || !g) {
    FreeUpper(memory, g);
    FreeUpper(memory, object);
    return nullptr;
  }
  *g = PM_VBGenerator{};
  *object = PM_Generator{PM_GENERATOR_BAND_BUFFER, g};
  // Set before the remaining allocations, because the failure path below calls Destroy, which
  // takes the memory context from the state.
  g->memory = memory;
  g->maxWidth = width;
  g->maxHeight = height;
  // An 8 x 8 pattern with every cell set; SetPaint puts a plain colour into it when a raster
  // operation needs a pattern but none was given.
  std::fill(g->solidCells, g->solidCells + 64, uint8_t{0xFF});
  g->solidPattern = PM_DLPatternDesc{0, 0, 8, 8, 0, 0, 0, g->solidCells, -1};
  // Four bytes a pixel for the widest page. A width of 0 is accepted at creation, so at least one
  // pixel is reserved.
  const uint32_t line = static_cast<uint32_t>(std::max(width, 1)) * 4;
  g->page = static_cast<PM_DLPage*>(IMG_Memory_AllocUpper(memory, sizeof(PM_DLPage)));
  g->sourceLine = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, line));
  g->patternLine = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, line));
  g->rasters = PM_VBRasterManager_Create(memory, width, height);
  if (!g->page || !g->sourceLine || !g->patternLine || !g->rasters) {
    PM_VBGenerator_Destroy(object);
    return nullptr;
  }
  *g->page = PM_DLPage{};
  IMG_Memory_SetUpperLimit(memory, PM_UPPER_LIMIT_BYTES, nullptr, nullptr);
  return object;
}

int32_t PM_VBGenerator_Destroy(PM_Generator* object) {
  if (!object || !object->state) return 1;
  auto* g = static_cast<PM_VBGenerator*>(object->state);
  // Copied out because g is freed before the last call that needs the context.
  IMG_MemoryContext* memory = g->memory;
  // EndPage, BeginImage and BeginByteImage leave upper memory disabled, and Destroy may follow any
  // of them.
  IMG_Memory_EnableUpper(memory);
  PM_VBRasterManager_Destroy(g->rasters);
  FreeUpper(memory, g->buffer);
  FreeUpper(memory, g->patternLine);
  FreeUpper(memory, g->sourceLine);
  FreeUpper(memory, g->page);
  FreeUpper(memory, g);
  FreeUpper(memory, object);
  return 0;
}

int32_t PM_VBGenerator_StartPage(PM_VBGenerator* g, int32_t width, int32_t height, int32_t modeFlag) {
  // The scratch lines and the row numbers hold the largest page given at
  // creation.
  if (width <= 0 || height <= 0 || width > g->maxWidth || height > g->maxHeight) return Fail(g, __LINE__);
  // The old buffer goes first and the pointer takes the new result at once, so after a failed
  // allocation it is null and PaintSpan refuses to paint.
  FreeUpper(g->memory, g->buffer);
  g->buffer = static_cast<uint8_t*>(IMG_Memory_AllocUpper(g->memory, static_cast<uint32_t>(width) * height * 3u));
  if (!g->buffer) return Fail(g, __LINE__);
  std::memset(g->buffer, 0xFF, static_cast<size_t>(width) * height * 3);
  // Rows are packed without padding: a page of 100 x 50 has a stride of 300 and a buffer of 15000
  // bytes.
  g->stride = width * 3;
  if (PM_VBRasterManager_StartPage(g->rasters, width, height)) return Fail(g, __LINE__);
  *g->page = PM_DLPage{};
  g->page->width = width;
  g->page->height = height;
  g->page->colourKind = modeFlag;
  g->paint = PM_VBPaintState{};
  g->byteImage = 0;
  g->painter = PM_VBPaintSolid;
  ++g->pages;
  IMG_Message_Print(g->memory, "PM : PageBuffer %2ld (w:%5ld x h:%5ld)\n", static_cast<long>(g->pages),
                    static_cast<long>(width), static_cast<long>(height));
  return 0;
}

// Hands out the generator's own page record, not a copy. The record and its buffer stay owned here
// and last until ReleasePage, which also enables upper memory again.
int32_t PM_VBGenerator_EndPage(PM_VBGenerator* g, PM_DLPage** page) {
  if (!page || !g->buffer) return Fail(g, __LINE__);
  // The page buffer travels where a display list keeps its line index.
  g->page->lineIndex = reinterpret_cast<PM_DLLineIndex*>(g->buffer);
  g->page->fallbackRender = 1;
  *page = g->page;
  IMG_Memory_DisableUpper(g->memory);
  return 0;
}

int32_t PM_VBGenerator_ReleasePage(PM_VBGenerator* g) {
  IMG_Memory_EnableUpper(g->memory);
  *g->page = PM_DLPage{};
  PM_VBRasterManager_EndPage(g->rasters);
  g->paint = PM_VBPaintState{};
  FreeUpper(g->memory, g->buffer);
  // Null makes a late PaintSpan or EndPage fail, and keeps StartPage and Destroy from freeing the
  // old block again.
  g->buffer = nullptr;
  return 0;
}

// Resets the whole paint, including the image, so it has to come before BeginImage, which reads
// the operation and pattern set here. In ropWord the low byte is the operation and bits 16 to 23
// are the pattern flag.
int32_t PM_VBGenerator_SetPaint(PM_VBGenerator* g, uint32_t colour, const void* pattern, uint32_t ropWord) {
  g->paint = PM_VBPaintState{};
  g->paint.patternFlag = static_cast<uint8_t>((ropWord >> 16) & 0xFF);
  g->paint.rop = static_cast<uint8_t>(ropWord & 0xFF);
  const auto* desc = static_cast<const PM_DLPatternDesc*>(pattern);
  // The high half of a ternary code applies where the pattern bit is 1, the low half where it is
  // 0. Equal halves mean the pattern has no effect, so 0xCC becomes the binary code 0x0C and the
  // pattern is dropped.
  if (g->paint.patternFlag == 1 && (g->paint.rop >> 4) == (g->paint.rop & 0x0F)) {
    g->paint.rop &= 0x0F;
    g->paint.patternFlag = 0;
    desc = nullptr;
  }
  if (g->paint.patternFlag == 0) {
    if (desc) {
      if (PM_VBRasterManager_MakePattern(g->rasters, desc, &g->paint.pattern, g->paint.rop)) return Fail(g, __LINE__);
    } else {
      // The colour sits in the top three bytes: 0x11223300 gives 0x11, 0x22, 0x33. The low byte is
      // ignored.
      g->paint.colour[0] = static_cast<uint8_t>(colour >> 24);
      g->paint.colour[1] = static_cast<uint8_t>(colour >> 16);
      g->paint.colour[2] = static_cast<uint8_t>(colour >> 8);
    }
    // Once set, the flag stays for the rest of the page; only a page reset clears it.
    if (g->paint.rop != RND_ROP2_COPY_SOURCE) g->page->ropFlag = 1;
  } else {
    if (!desc) {
      g->solidPattern.firstColour = colour;
      desc = &g->solidPattern;
    }
    // Fills combine by the binary code of the ternary one; an image drawn
    // through the pattern keeps the paint's code.
    if (PM_VBRasterManager_MakePattern(g->rasters, desc, &g->paint.pattern, PM_PatternPaintRop(g->paint.rop)))
      return Fail(g, __LINE__);
    g->page->ropFlag = 1;
  }
  // Raster operations that combine with the page need the renderer's
  // operations on spans; such a paint is refused, not painted wrongly.
  return PM_VBChoosePainter(g) ? Fail(g, __LINE__) : 0;
}

// Ends the use of the current rasters. The paint's pointers are cleared and the painter chosen
// again, so that no later span reads a released raster; colour and operation stay as they were.
int32_t PM_VBGenerator_EndObject(PM_VBGenerator* g) {
  PM_VBRasterManager_ReleaseImage(g->rasters);
  PM_VBRasterManager_ReleasePattern(g->rasters);
  g->paint.image = nullptr;
  g->paint.pattern = nullptr;
  PM_VBChoosePainter(g);
  return 0;
}

int32_t PM_VBGenerator_PaintSpan(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1) {
  if (!g->buffer || !g->painter) return Fail(g, __LINE__);
  if (y < 0 || y >= g->page->height) return 0;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, g->page->width - 1);
  if (x1 < x0) return 0;
  // The painter gets the start of the row, not of the span; x0 and x1 are passed beside it.
  return g->painter(g, y, x0, x1, g->buffer + static_cast<size_t>(y) * g->stride);
}

int32_t PM_VBGenerator_FillRows(PM_VBGenerator* g, const PM_Box* b) {
  if (!b) return Fail(g, __LINE__);
  const int32_t w = g->page->width;
  // The right edge's column is painted too, so two boxes that share an edge both paint that
  // column.
  return Rows(g, b->firstRow, b->lastRow, PM_FloorCover(b->left, w), PM_FloorCover(b->right, w));
}

int32_t PM_VBGenerator_FillRowsCentred(PM_VBGenerator* g, const PM_Box* b) {
  if (!b) return Fail(g, __LINE__);
  const int32_t w = g->page->width;
  // The right edge's column is left out, so of two boxes that share an edge, one ends just before
  // the column where the other starts.
  return Rows(g, b->firstRow, b->lastRow, PM_CentreCover(b->left, w), PM_CentreCover(b->right, w) - 1);
}

int32_t PM_VBGenerator_FillRowsInt(PM_VBGenerator* g, const PM_PixelRect* r) {
  if (!r) return Fail(g, __LINE__);
  return Rows(g, r->firstRow, r->lastRow, r->firstColumn, r->lastColumn);
}

int32_t PM_VBGenerator_DrawTrapezoid(PM_VBGenerator* g, const PM_Trapezoid* t, bool centred) {
  if (!t) return Fail(g, __LINE__);
  const int32_t w = g->page->width;
  double l = t->left, r = t->right;
  // Only the bottom is cut short. Rows above the page are still stepped through, because the edges
  // are running sums: with first row -2, left 10 and step 1.5, row 0 starts at 13.
  for (int64_t y = t->firstRow; y <= std::min<int64_t>(t->lastRow, g->page->height - 1);
       ++y, l += t->leftStep, r += t->rightStep) {
    if (y < 0) continue;
    const int32_t x0 = centred ? PM_CentreCover(l, w) : PM_FloorCover(l, w);
    const int32_t x1 = centred ? PM_CentreCover(r, w) - 1 : PM_FloorCover(r, w);
    if (PM_VBGenerator_PaintSpan(g, static_cast<int32_t>(y), x0, x1)) return 1;
  }
  return 0;
}

int32_t PM_VBGenerator_DrawSpan(PM_VBGenerator* g, const PM_PixelSpan* s) {
  if (!s) return Fail(g, __LINE__);
  return PM_VBGenerator_PaintSpan(g, s->row, s->first, s->last);
}

int32_t PM_VBGenerator_DrawColumn(PM_VBGenerator* g, const PM_PixelSpan* c) {
  if (!c) return Fail(g, __LINE__);
  // The span is turned on its side: row holds the column, first and last hold rows. So row 7 with
  // 2..4 paints column 7 on rows 2, 3 and 4.
  return Rows(g, c->first, c->last, c->row, c->row);
}

int32_t PM_VBGenerator_DrawHairline(PM_VBGenerator* g, const PM_Line* line) {
  if (!line) return Fail(g, __LINE__);
  return PM_HairlineSpans(*line, g->page->width, g->page->height, Spans(g));
}

int32_t PM_VBGenerator_DrawBitmapScaled(PM_VBGenerator* g, const PM_ScaledMask* m) {
  if (!m) return Fail(g, __LINE__);
  // Masks may be enlarged or kept at size, not reduced: 8 source columns into 4 fail, 8 into 8
  // pass. An empty source skips these checks, null bits included.
  if (m->sourceColumns > 0 && m->sourceRows > 0 &&
      (static_cast<uint32_t>(m->sourceColumns) > m->destinationColumns ||
       static_cast<uint32_t>(m->sourceRows) > m->destinationRows || !m->bits))
    return Fail(g, __LINE__);
  return PM_ScaledMaskSpans(*m, g->page->width, g->page->height, Spans(g));
}

int32_t PM_VBGenerator_DrawBitmap(PM_VBGenerator* g, const PM_Bitmap* b) {
  if (!b) return Fail(g, __LINE__);
  // Tested before the bits, so an empty bitmap may have a null pointer.
  if (b->rows == 0 || b->columns == 0) return 0;
  if (!b->bits) return Fail(g, __LINE__);
  return PM_BitmapSpans(b->x, b->y, b->rows, b->columns, b->polarity, b->bits, g->page->height, g->page->width,
                        Spans(g));
}

int32_t PM_VBGenerator_DrawGlyphRuns(PM_VBGenerator* g, const PM_BitmapSet* s) {
  if (!s || s->format != 1) return Fail(g, __LINE__);
  if (s->runRows == 0 || s->count == 0 || s->columns == 0 || s->rows == 0) return 0;
  if (!s->runCounts || !s->runs) return Fail(g, __LINE__);
  // The walker is given no page height; rows below the page are dropped in PaintSpan.
  return PM_GlyphRunSpans(*s, g->page->width, Spans(g));
}

int32_t PM_VBGenerator_BeginImage(PM_VBGenerator* g, PM_Image* image) {
  if (!image) return Fail(g, __LINE__);
  PM_VBImageRaster* raster = nullptr;
  // The image takes its operation from the current paint, and the pattern only if the paint's
  // pattern flag is set.
  if (PM_VBRasterManager_MakeImage(g->rasters, image, &raster, g->paint.rop,
                                   g->paint.patternFlag ? g->paint.pattern : nullptr) ||
      !raster)
    return Fail(g, __LINE__);
  g->paint.image = raster;
  if (PM_VBChoosePainter(g)) return Fail(g, __LINE__);
  // Upper memory stays disabled until one of the calls that draw or stream the spans enables it.
  IMG_Memory_DisableUpper(g->memory);
  return 0;
}

// Paints with the raster left by BeginImage or BeginByteImage and does not release it; EndObject
// does. Null spans paint nothing and succeed.
int32_t PM_VBGenerator_DrawImageSpans(PM_VBGenerator* g, const PM_PixelSpan* spans, int32_t count) {
  IMG_Memory_EnableUpper(g->memory);
  for (int32_t i = 0; spans && i < count; ++i)
    if (PM_VBGenerator_PaintSpan(g, spans[i].row, spans[i].first, spans[i].last)) return 1;
  return 0;
}

int32_t PM_VBGenerator_BeginImageStream(PM_VBGenerator* g) {
  IMG_Memory_EnableUpper(g->memory);
  return 0;
}

int32_t PM_VBGenerator_DrawImageStreamSpan(PM_VBGenerator* g, const PM_PixelSpan* span) {
  IMG_Memory_EnableUpper(g->memory);
  if (!span) return 0;
  return PM_VBGenerator_PaintSpan(g, span->row, span->first, span->last);
}

int32_t PM_VBGenerator_EndImageStream(PM_VBGenerator*) { return 0; }

int32_t PM_VBGenerator_BeginByteImage(PM_VBGenerator* g, PM_ByteImage* image) {
  if (!image) return Fail(g, __LINE__);
  // Raised before the painter is chosen; DrawByteImageSpans or EndByteImageStream lowers it again.
  // Unlike an image, the mask is made without the paint's operation or pattern.
  g->byteImage = 1;
  PM_VBImageRaster* raster = nullptr;
  if (PM_VBRasterManager_MakeMask(g->rasters, image, &raster) || !raster) return Fail(g, __LINE__);
  g->paint.image = raster;
  if (PM_VBChoosePainter(g)) return Fail(g, __LINE__);
  IMG_Memory_DisableUpper(g->memory);
  return 0;
}

int32_t PM_VBGenerator_DrawByteImageSpans(PM_VBGenerator* g, const PM_PixelSpan* spans, int32_t count) {
  // The result is kept so that the flag is lowered even when a span fails.
  const int32_t result = PM_VBGenerator_DrawImageSpans(g, spans, count);
  g->byteImage = 0;
  return result;
}

int32_t PM_VBGenerator_EndByteImageStream(PM_VBGenerator* g) {
  g->byteImage = 0;
  return 0;
}
