// The display-list generator's drawing operations: each primitive becomes
// spans, boxes, hairline or trapezoid objects through the generator core.
#include <algorithm>
#include <cmath>

#include "PageManager/pm_coverage.h"
#include "PageManager/dlist/pm_dl_generator.h"
#include "PageManager/dlist/pm_dl_raster_manager.h"
#include "PageManager/pm_report.h"
#include "PageManager/pm_shape_rules.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Turns drawing primitives into display-list objects for the current paint in g->paint.
// Rectangles, columns and trapezoids are reduced to page columns by the coverage rules, then
// written as one object when tall enough and as spans otherwise; bitmaps, scaled masks and glyph
// runs go to shared span rules that call back through the emitter made here. An image is drawn in
// steps: BeginImage puts its raster entry into the paint, then either DrawImageSpans, or
// BeginImageStream, stream spans and EndImageStream, draw it and put the earlier paint back.
PM_SpanEmitter Spans(PM_DLGenerator* g) {
  return PM_SpanEmitter{[](void* c, int32_t row, int32_t first, int32_t last) {
                          return PM_DLGenerator_PutSpan(static_cast<PM_DLGenerator*>(c), row, first, last);
                        },
                        g};
}

// Rows first..last with the same columns: a box object from 5 rows on,
// else one span a row. Kept to the page: the rows index the line tables.
int32_t Rows(PM_DLGenerator* g, int64_t first, int64_t last, int32_t x0, int32_t x1) {
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, g->page.height - 1);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, g->page.width - 1);
  if (last < first || x1 < x0) return 0;
  // The count is taken after clipping, so it is at most the page height when it is cut to 16 bits
  // below. Rows -3..2 become 0..2, three spans; rows 0..9 become one box.
  const int64_t rows = last - first + 1;
  if (rows > 4)
    return PM_DLGenerator_AddBoxRows(g, static_cast<int32_t>(first), static_cast<uint16_t>(x0),
                                     static_cast<uint16_t>(x1), static_cast<uint16_t>(rows))
               ? PM_Fail(g, __LINE__)
               : 0;
  for (int64_t row = first; row <= last; ++row)
    if (PM_DLGenerator_PutSpan(g, static_cast<int32_t>(row), x0, x1)) return PM_Fail(g, __LINE__);
  return 0;
}

// Takes the two ends in either order, so a line leaning left or right needs no case of its own.
// Both end pixels are painted: 5.2 and 3.7 give columns 3..5.
int32_t Between(PM_DLGenerator* g, int32_t row, double u, double v) {
  const int32_t w = g->page.width;
  return PM_DLGenerator_PutSpan(g, row, PM_FloorCover(std::min(u, v), w), PM_FloorCover(std::max(u, v), w));
}

int32_t Trapezoid(PM_DLGenerator* g, const PM_Trapezoid* t, bool centred) {
  if (!t) return PM_Fail(g, __LINE__);
  const int32_t w = g->page.width;
  // The two rules differ at both ends. For 2.6 to 5.4 the floor rule paints columns 2..5, every
  // pixel touched, while the centre rule paints 3..4, the pixels whose centres lie inside.
  auto first = [&](double x) { return centred ? PM_CentreCover(x, w) : PM_FloorCover(x, w); };
  auto last = [&](double x) { return centred ? PM_CentreCover(x, w) - 1 : PM_FloorCover(x, w); };
  if (t->lastRow < t->firstRow) return 0;
  if (t->firstRow == t->lastRow)
    return PM_DLGenerator_PutSpan(g, t->firstRow, first(t->left), last(t->right)) ? PM_Fail(g, __LINE__) : 0;
  // Counted in 64 bits, since the difference of two 32-bit rows can overflow.
  const int64_t rows = static_cast<int64_t>(t->lastRow) - t->firstRow + 1;
  // An object must lie on the page: its rows index the line tables and its
  // row count is 16 bits. Anything else goes row by row (off-page rows drop).
  const bool onPage = t->firstRow >= 0 && t->lastRow < g->page.height;
  // A paint with a raster operation takes the span path however tall the shape is; DrawHairline
  // does the reverse and prefers an object then.
  if (rows <= 4 || (g->paint.flags & PM_DL_LINE_ROP) || !onPage) {
    double xl = t->left, xr = t->right;
    // The edges advance in the loop header, so rows skipped above the page still move them: from
    // row -2 with left 10 and leftStep 1, row 0 starts at 12. The 64-bit row cannot wrap when
    // lastRow is the largest int32_t.
    for (int64_t row = t->firstRow; row <= std::min<int64_t>(t->lastRow, g->page.height - 1);
         ++row, xl += t->leftStep, xr += t->rightStep) {
      if (row < 0) continue;
      if (PM_DLGenerator_PutSpan(g, static_cast<int32_t>(row), first(xl), last(xr))) return PM_Fail(g, __LINE__);
    }
    return 0;
  }
  const auto add = centred ? PM_DLGenerator_AddCentredTrapezoidObject : PM_DLGenerator_AddTrapezoidObject;
  return add(g, t->firstRow, static_cast<float>(t->left), static_cast<float>(t->right),
             static_cast<float>(t->leftStep), static_cast<float>(t->rightStep), static_cast<uint16_t>(rows))
             ? PM_Fail(g, __LINE__)
             : 0;
}

// Every way of ending an image must come through here, or later shapes would still find the image
// in the paint. The slot goes back to the pattern entry if the paint has one, else to the saved
// solid colour.
void EndImagePaint(PM_DLGenerator* g) {
  g->paint.image = nullptr;
  if (g->paint.pattern)
    g->paint.slot.raster = g->paint.pattern;
  else
    g->paint.slot = g->paint.solidSlot;
}

}  // namespace

int32_t PM_DLGenerator_FillRows(PM_DLGenerator* g, const PM_Box* box) {
  if (!box) return PM_Fail(g, __LINE__);
  const int32_t w = g->page.width;
  return Rows(g, box->firstRow, box->lastRow, PM_FloorCover(box->left, w), PM_FloorCover(box->right, w));
}

// A box that holds no pixel centre paints nothing: 2.6 to 3.2 gives first column 3 and last column
// 2, which Rows takes as empty and returns 0.
int32_t PM_DLGenerator_FillRowsCentred(PM_DLGenerator* g, const PM_Box* box) {
  if (!box) return PM_Fail(g, __LINE__);
  const int32_t w = g->page.width;
  return Rows(g, box->firstRow, box->lastRow, PM_CentreCover(box->left, w), PM_CentreCover(box->right, w) - 1);
}

// Columns and rows are whole and inclusive already, so no coverage rule applies; Rows still clips
// them to the page.
int32_t PM_DLGenerator_FillRowsInt(PM_DLGenerator* g, const PM_PixelRect* rect) {
  if (!rect) return PM_Fail(g, __LINE__);
  return Rows(g, rect->firstRow, rect->lastRow, rect->firstColumn, rect->lastColumn);
}

int32_t PM_DLGenerator_DrawTrapezoid(PM_DLGenerator* g, const PM_Trapezoid* t) { return Trapezoid(g, t, false); }

int32_t PM_DLGenerator_DrawTrapezoidCentred(PM_DLGenerator* g, const PM_Trapezoid* t) {
  return Trapezoid(g, t, true);
}

int32_t PM_DLGenerator_DrawSpan(PM_DLGenerator* g, const PM_PixelSpan* span) {
  if (!span) return PM_Fail(g, __LINE__);
  return PM_DLGenerator_PutSpan(g, span->row, span->first, span->last) ? PM_Fail(g, __LINE__) : 0;
}

// The span is read sideways: row holds the column, first and last hold the rows. Row 7, first 0,
// last 9 paints column 7 on rows 0 to 9, as one box.
int32_t PM_DLGenerator_DrawColumn(PM_DLGenerator* g, const PM_PixelSpan* column) {
  if (!column) return PM_Fail(g, __LINE__);
  return Rows(g, column->first, column->last, column->row, column->row);
}

// The steps take y0 as the upper end and walk down. Each row is painted from where the line enters
// it to where it leaves, so neighbouring rows share a column and the line has no gaps.
int32_t PM_DLGenerator_DrawHairline(PM_DLGenerator* g, const PM_Line* line) {
  if (!line) return PM_Fail(g, __LINE__);
  const int32_t h = g->page.height;
  const double X0 = line->x0, Y0 = line->y0, X1 = line->x1, Y1 = line->y1;
  const int32_t r0 = PM_TruncCover(Y0, h);
  const int32_t r1 = PM_TruncCover(Y1, h);
  if (r1 == r0) return Between(g, r0, X0, X1) ? PM_Fail(g, __LINE__) : 0;
  // The line crosses just one row boundary, at m. From (2, 3.5) to (6, 4.3), m is 4 and xm is 4.5:
  // row 3 gets columns 2..4 and row 4 gets 4..6. The division is sound because the two rows
  // differ, so Y1 - Y0 is not 0.
  if (Y1 - Y0 <= 1) {
    const double m = std::floor(Y1);
    const double xm = (m - Y0) * (X1 - X0) / (Y1 - Y0) + X0;
    if (Between(g, r0, X0, xm) || Between(g, r1, xm, X1)) return PM_Fail(g, __LINE__);
    return 0;
  }
  // Here d is the change of x per row, e the first row boundary below the start and f the top of
  // the last row; gx and hx are x at e and f. From (1, 0.5) to (10, 5): d 2, e 1, f 5, gx 2, hx
  // 10.
  const double d = (X1 - X0) / (Y1 - Y0);
  const double e = std::floor(Y0 + 1);
  const double f = std::floor(Y1);
  const double gx = (e - Y0) * d + X0;
  const double hx = (f - Y1) * d + X1;
  if (Between(g, r0, X0, gx)) return PM_Fail(g, __LINE__);
  const double rows = f - e;
  const bool onPage = e >= 0 && f <= h;
  // Only the whole rows e..f-1 go into the object; the partial first and last rows are spans. Four
  // rows are enough here, or a single one under a raster operation.
  if (onPage && rows > 0 && (rows >= 4 || (g->paint.flags & PM_DL_LINE_ROP))) {
    if (PM_DLGenerator_AddHairlineObject(g, static_cast<int32_t>(e), static_cast<float>(gx), static_cast<float>(d),
                                         static_cast<uint16_t>(rows)))
      return PM_Fail(g, __LINE__);
  } else {
    double x = gx;
    double row = e;
    if (row < -1) {  // far above the page: move the line there in one step
      x += (-1 - row) * d;
      row = -1;
    }
    // Stopping at the page height bounds the loop for a line that runs far below the page, and
    // keeps row within int32_t for the cast.
    for (; row < std::min(f, static_cast<double>(h)); row += 1) {
      const double next = x + d;
      if (Between(g, static_cast<int32_t>(row), x, next)) return PM_Fail(g, __LINE__);
      x = next;
    }
  }
  // True when y1 is a whole number or the line is vertical. The end pixel is then set on the row
  // above the end as well as on the last row: for an end at (10, 5), column 10 on rows 4 and 5.
  if (hx == X1) {
    const int32_t c = PM_FloorCover(X1, g->page.width);
    if (PM_DLGenerator_PutSpan(g, PM_TruncCover(Y1 - 1, h), c, c) || PM_DLGenerator_PutSpan(g, r1, c, c))
      return PM_Fail(g, __LINE__);
    return 0;
  }
  return Between(g, r1, X1, hx) ? PM_Fail(g, __LINE__) : 0;
}

int32_t PM_DLGenerator_DrawBitmapScaled(PM_DLGenerator* g, const PM_ScaledMask* mask) {
  if (!mask) return PM_Fail(g, __LINE__);
  // Masks are only enlarged or kept at size: fewer destination than source rows or columns is a
  // failure. An empty source skips these tests and draws nothing, even with null bits.
  if (mask->sourceRows > 0 && mask->sourceColumns > 0 &&
      (mask->destinationColumns < static_cast<uint32_t>(mask->sourceColumns) ||
       mask->destinationRows < static_cast<uint32_t>(mask->sourceRows) || !mask->bits))
    return PM_Fail(g, __LINE__);
  if (mask->sourceRows <= 0 || mask->sourceColumns <= 0) return 0;
  if (PM_DLGenerator_FlushSpans(g)) return PM_Fail(g, __LINE__);
  return PM_ScaledMaskSpans(*mask, g->page.width, g->page.height, Spans(g)) ? PM_Fail(g, __LINE__) : 0;
}

int32_t PM_DLGenerator_DrawBitmap(PM_DLGenerator* g, const PM_Bitmap* bitmap) {
  if (!bitmap) return PM_Fail(g, __LINE__);
  if (bitmap->rows == 0 || bitmap->columns == 0) return 0;
  if (!bitmap->bits) return PM_Fail(g, __LINE__);
  if (PM_DLGenerator_FlushSpans(g)) return PM_Fail(g, __LINE__);
  return PM_BitmapSpans(bitmap->x, bitmap->y, bitmap->rows, bitmap->columns, bitmap->polarity, bitmap->bits,
                        g->page.height, g->page.width, Spans(g))
             ? PM_Fail(g, __LINE__)
             : 0;
}

int32_t PM_DLGenerator_DrawGlyphRuns(PM_DLGenerator* g, const PM_BitmapSet* set) {
  // Only format 1 is accepted, and this is tested before the empty cases, so an empty set of
  // another format still fails.
  if (!set || set->format != 1) return PM_Fail(g, __LINE__);
  if (set->runRows == 0 || set->count == 0 || set->columns == 0 || set->rows == 0) return 0;
  if (!set->runCounts || !set->runs) return PM_Fail(g, __LINE__);
  if (PM_DLGenerator_FlushSpans(g)) return PM_Fail(g, __LINE__);
  return PM_GlyphRunSpans(*set, g->page.width, Spans(g)) ? PM_Fail(g, __LINE__) : 0;
}

int32_t PM_DLGenerator_BeginImage(PM_DLGenerator* g, PM_Image* image) {
  if (!image) return PM_Fail(g, __LINE__);
  // Flushed while the old paint is still in force; paint.image changes only at the end, so a
  // failure on the way leaves it as it was.
  if (PM_DLGenerator_FlushSpans(g)) return PM_Fail(g, __LINE__);
  PM_DLRaster* entry = nullptr;
  PM_DLRaster* pattern = g->paint.patternNeeded ? g->paint.pattern : nullptr;
  if (PM_DLRasterManager_AddImage(g->rasters, image, &entry, g->paint.rop, pattern)) return PM_Fail(g, __LINE__);
  // Success with no entry means there was no memory for the image. The fallback is run and the
  // image tried once more; a second miss is a failure. The pattern is read again because the
  // fallback comes between the two tries.
  if (!entry) {
    IMG_Message_Print(g->memory, "PM : Exec Fallback from [Lack of Heap Memory (Image)] \n");
    if (PM_DLGenerator_Fallback(g)) return PM_Fail(g, __LINE__);
    pattern = g->paint.patternNeeded ? g->paint.pattern : nullptr;
    if (PM_DLRasterManager_AddImage(g->rasters, image, &entry, g->paint.rop, pattern) || !entry)
      return PM_Fail(g, __LINE__);
  }
  g->paint.image = entry;
  // Stays disabled until DrawImageSpans or BeginImageStream enables it again, so one of them must
  // follow each successful BeginImage.
  IMG_Memory_DisableUpper(g->memory);
  return 0;
}

// Ends the image whatever happens: with null or no spans, and after a failed span, the earlier
// paint is put back.
int32_t PM_DLGenerator_DrawImageSpans(PM_DLGenerator* g, const PM_PixelSpan* spans, int32_t count) {
  IMG_Memory_EnableUpper(g->memory);
  if (spans && count > 0)
    for (int32_t i = 0; i < count; ++i)
      if (PM_DLGenerator_PutSpan(g, spans[i].row, spans[i].first, spans[i].last)) {
        EndImagePaint(g);
        return PM_Fail(g, __LINE__);
      }
  EndImagePaint(g);
  return 0;
}

int32_t PM_DLGenerator_BeginImageStream(PM_DLGenerator* g) {
  IMG_Memory_EnableUpper(g->memory);
  return 0;
}

// Unlike DrawImageSpans, a failure here leaves the image in the paint; the caller still has to
// call EndImageStream.
int32_t PM_DLGenerator_DrawImageStreamSpan(PM_DLGenerator* g, const PM_PixelSpan* span) {
  if (!span) return PM_Fail(g, __LINE__);
  return PM_DLGenerator_PutSpan(g, span->row, span->first, span->last) ? PM_Fail(g, __LINE__) : 0;
}

int32_t PM_DLGenerator_EndImageStream(PM_DLGenerator* g) {
  EndImagePaint(g);
  return 0;
}

// Stands in for all the byte-image operations in the generator interface, so a display-list
// generator fails each of them.
int32_t PM_DLGenerator_RefuseByteImage(PM_DLGenerator* g) { return PM_Fail(g, __LINE__); }
