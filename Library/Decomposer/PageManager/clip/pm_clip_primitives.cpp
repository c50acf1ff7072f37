// The primitive entries of the clip manager: every primitive is turned into
// pixel spans by one rule, drawn against the current clip while drawing (whole
// when a rectangular clip holds it) or fed to the work figure's sinks while
// a clip figure is built.
#include <algorithm>
#include <cmath>

#include "PageManager/clip/pm_clip_manager.h"
#include "PageManager/pm_coverage.h"
#include "PageManager/pm_report.h"
#include "PageManager/pm_shape_rules.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// The valid states form one unbroken range from PM_CLIP_STATE_DRAWING to PM_CLIP_STATE_XOR, so two
// comparisons are enough. A state added outside that range would make the public entries below
// fail before they look at their primitive.
bool BadState(const PM_ClipManager* cm) {
  return cm->state < PM_CLIP_STATE_DRAWING || cm->state > PM_CLIP_STATE_XOR;
}

// Null means either a free figure or an empty clip. Callers therefore try the rectangle first and
// then test for PM_FIGURE_FREE; what is left after both shows nothing, and the primitive is
// dropped with success.
const PM_ClipRect* RectClip(const PM_ClipManager* cm) {
  return cm->clip.kind == PM_FIGURE_RECT ? &cm->clip.rect : nullptr;
}

// Both ranges are inclusive. The 64-bit parameters let callers pass ends such as x + columns - 1
// without wrapping, even when a primitive starts close to the 32-bit limit.
bool Within(const PM_ClipRect& r, int64_t c0, int64_t y0, int64_t c1, int64_t y1) {
  return c0 >= r.firstColumn && c1 <= r.lastColumn && y0 >= r.firstRow && y1 <= r.lastRow;
}

// Overlap in a single pixel is enough not to miss. With clip columns 10 to 29, a primitive over 29
// to 40 goes on to be drawn, while one over 30 to 40 misses because 30 > 29.
bool Misses(const PM_ClipRect& r, int64_t c0, int64_t y0, int64_t c1, int64_t y1) {
  return c1 < r.firstColumn || c0 > r.lastColumn || y1 < r.firstRow || y0 > r.lastRow;
}

// Rows of a primitive that can be visible: those on the page.
int32_t TopRow(int64_t first) { return static_cast<int32_t>(std::max<int64_t>(first, 0)); }
// Together with TopRow this gives an empty loop for a primitive wholly off the page: rows -9 to -3
// become 0 to -3, and rows 50 to 60 on a page of 40 become 50 to 39.
int32_t BottomRow(const PM_ClipManager* cm, int64_t last) {
  return static_cast<int32_t>(std::min<int64_t>(last, cm->pageHeight - 1));
}

// The sink of the state, or ClipSpan while drawing.
PM_SpanEmitter SpanTarget(PM_ClipManager* cm) {
  // The lambdas capture nothing, so cm travels as the emitter's context pointer and must outlive
  // the emitter. A non-zero result from the emitter means failure, which the callers here turn
  // into PM_Fail.
  if (cm->state == PM_CLIP_STATE_DRAWING)
    return PM_SpanEmitter{[](void* c, int32_t row, int32_t first, int32_t last) {
                            return PM_ClipManager_ClipSpan(static_cast<PM_ClipManager*>(c), row, first, last);
                          },
                          cm};
  // The sink is read from the manager at each call, so the combine mode in force is whatever
  // spanSink holds when the span arrives.
  return PM_SpanEmitter{[](void* c, int32_t row, int32_t first, int32_t last) {
                          auto* m = static_cast<PM_ClipManager*>(c);
                          return m->spanSink(m, row, first, last);
                        },
                        cm};
}

// c0 and c1 are the covered columns, both inclusive, already found by the caller's rule. The box
// itself supplies the rows, and its fractional edges matter again only when the generator gets it
// whole.
int32_t BoxRows(PM_ClipManager* cm, const PM_Box* box, int32_t c0, int32_t c1, bool centred) {
  if (c1 < c0 || box->lastRow < box->firstRow) return 0;
  // While a figure is built the box goes to the sink in one piece, without looking at the current
  // clip. The argument order is column, row, column, row, unlike the rows-then-columns order of
  // PM_PixelRect below.
  if (cm->state != PM_CLIP_STATE_DRAWING)
    return cm->rectSink(cm, c0, box->firstRow, c1, box->lastRow) ? PM_Fail(cm, __LINE__) : 0;
  if (const PM_ClipRect* r = RectClip(cm)) {
    if (Misses(*r, c0, box->firstRow, c1, box->lastRow)) return 0;
    int32_t result;
    // A box held by the clip is passed on with its original edges, so the centred flag has to
    // select the fill that matches the rule behind c0 and c1. Otherwise the pixels filled could
    // differ from the pixels tested here.
    if (Within(*r, c0, box->firstRow, c1, box->lastRow)) {
      result = centred ? PM_Generator_FillRowsCentred(cm->generator, box) : PM_Generator_FillRows(cm->generator, box);
    } else {
      // The cut cannot be empty, since Misses has already ruled that out. With a clip of columns
      // 10 to 29 and rows 5 to 24, a box over columns 0 to 15 and rows 0 to 10 leaves rows 5 to 10
      // and columns 10 to 15. The result is in whole pixels, so no cover rule is applied a second
      // time and centred no longer matters.
      const PM_PixelRect cut{std::max(box->firstRow, r->firstRow), std::min(box->lastRow, r->lastRow),
                             std::max(c0, r->firstColumn), std::min(c1, r->lastColumn)};
      result = PM_Generator_FillRowsInt(cm->generator, &cut);
    }
    return result ? PM_Fail(cm, __LINE__) : 0;
  }
  // Neither rectangle nor free figure: the clip is empty, so drawing nothing is the right result
  // and not an error.
  if (cm->clip.kind != PM_FIGURE_FREE) return 0;
  for (int32_t row = TopRow(box->firstRow); row <= BottomRow(cm, box->lastRow); ++row)
    if (PM_ClipManager_ClipSpan(cm, row, c0, c1)) return PM_Fail(cm, __LINE__);
  return 0;
}

// A column reuses PM_Span with the axes exchanged: its row field holds the x position, and r0 to
// r1 are the inclusive rows it covers.
int32_t ColumnRows(PM_ClipManager* cm, const PM_Span* column, int32_t r0, int32_t r1) {
  const int32_t x = column->row;
  if (r1 < r0) return 0;
  if (cm->state == PM_CLIP_STATE_DRAWING) {
    if (const PM_ClipRect* r = RectClip(cm)) {
      // This test comes before the narrowing below. Once it passes, x and both cut rows lie inside
      // the clip rectangle, so the 16-bit casts receive clip coordinates and not whatever the
      // caller passed.
      if (x < r->firstColumn || x > r->lastColumn || r1 < r->firstRow || r0 > r->lastRow) return 0;
      const PM_PixelSpan cut{static_cast<int16_t>(x), static_cast<int16_t>(std::max(r0, r->firstRow)),
                             static_cast<int16_t>(std::min(r1, r->lastRow))};
      return PM_Generator_DrawColumn(cm->generator, &cut) ? PM_Fail(cm, __LINE__) : 0;
    }
    if (cm->clip.kind != PM_FIGURE_FREE) return 0;
  }
  // Reached while a figure is built, or while drawing under a free clip. The column is then broken
  // into one-pixel spans, one for each of its rows on the page.
  const PM_SpanEmitter emit = SpanTarget(cm);
  for (int32_t row = TopRow(r0); row <= BottomRow(cm, r1); ++row)
    if (emit(row, x, x)) return PM_Fail(cm, __LINE__);
  return 0;
}

// Spans need no case for the kind of clip: SpanTarget leads to ClipSpan while drawing and to the
// sink otherwise. An empty range, as the centred rule can produce, ends here with success.
int32_t SpanRow(PM_ClipManager* cm, const PM_Span* span, int32_t c0, int32_t c1) {
  if (c1 < c0) return 0;
  return SpanTarget(cm)(span->row, c0, c1) ? PM_Fail(cm, __LINE__) : 0;
}

// Floor-rule trapezoid while drawing, under a rectangle clip that it overlaps:
// the rows inside the clip go on as trapezoid runs, the others as spans.
int32_t TrapezoidRuns(PM_ClipManager* cm, PM_Trapezoid* t, const PM_ClipRect& r) {
  // Reached only from DrawTrapezoid, for a trapezoid that is not steep and partly overlaps the
  // clip. The rows and edges are copied first because t is rewritten below to describe each run;
  // the steps in t are left as they are and read on every turn.
  const int32_t w = cm->pageWidth;
  const int32_t y0 = t->firstRow;
  const int32_t y1 = t->lastRow;
  double xl = t->left;
  double xr = t->right;
  bool pending = false;
  const int32_t last = std::min(y1, r.lastRow);
  for (int32_t row = y0; row <= last; ++row, xl += t->leftStep, xr += t->rightStep) {
    // Rows above the clip are skipped with continue, not by starting later, so that xl and xr
    // still advance by one step for each. The edges of a visible row thus come from the same
    // repeated additions as without a clip.
    if (row < r.firstRow) continue;
    const int32_t c0 = PM_FloorCover(xl, w);
    const int32_t c1 = PM_FloorCover(xr, w);
    // A row that fits between the clip's sides opens a run or lengthens the open one. If the right
    // edge covers columns 25, 27, 29 and 31 in rows 0 to 3 and the clip ends at column 29, rows 0
    // to 2 form one run; row 3 closes it and is cut to a span.
    if (c0 >= r.firstColumn && c1 <= r.lastColumn) {
      if (!pending) {
        t->firstRow = row;
        t->left = xl;
        t->right = xr;
        pending = true;
      }
      t->lastRow = row;
      continue;
    }
    // The open run is drawn before this row's span, which keeps the output in row order from top
    // to bottom.
    if (pending) {
      pending = false;
      if (PM_Generator_DrawTrapezoid(cm->generator, t)) return PM_Fail(cm, __LINE__);
    }
    if (PM_ClipManager_ClipSpan(cm, row, c0, c1)) return PM_Fail(cm, __LINE__);
  }
  // A run that lasts to the final visible row has no later row to close it, so it is drawn here.
  if (pending && PM_Generator_DrawTrapezoid(cm->generator, t)) return PM_Fail(cm, __LINE__);
  return 0;
}

int32_t DrawTrapezoid(PM_ClipManager* cm, PM_Trapezoid* t) {
  const PM_SpanEmitter emit = SpanTarget(cm);
  if (t->lastRow < t->firstRow) return 0;
  const int32_t w = cm->pageWidth;
  // A single row has no use for the steps and goes out as one span. This happens before the kind
  // of clip is examined, because the emitter deals with clipping itself.
  if (t->firstRow == t->lastRow)
    return emit(t->firstRow, PM_FloorCover(t->left, w), PM_FloorCover(t->right, w)) ? PM_Fail(cm, __LINE__) : 0;
  const PM_ClipRect* r = RectClip(cm);
  if (!r && cm->clip.kind != PM_FIGURE_FREE) return 0;
  const bool steep = PM_TrapezoidIsSteep(*t);
  if (r) {
    // The bounding columns are found from the two end rows, as the edges are straight. A left edge
    // with a negative step is furthest left at the bottom: left 20, step -2 and rows 0 to 5 give n
    // = 5 and 20 - 10 = 10. A right edge with a negative step is furthest right at the top. Taking
    // n in double avoids overflow in the row subtraction.
    const double n = static_cast<double>(t->lastRow) - t->firstRow;
    const int32_t left = t->leftStep < 0 ? PM_FloorCover(t->left + n * t->leftStep, w) : PM_FloorCover(t->left, w);
    const int32_t right =
        t->rightStep < 0 ? PM_FloorCover(t->right, w) : PM_FloorCover(t->right + n * t->rightStep, w);
    if (Misses(*r, left, t->firstRow, right, t->lastRow)) return 0;
    if (Within(*r, left, t->firstRow, right, t->lastRow))
      return PM_Generator_DrawTrapezoid(cm->generator, t) ? PM_Fail(cm, __LINE__) : 0;
    // Partly visible and not steep: the rows are regrouped into runs. Steep trapezoids, and all
    // those under a free clip, fall through and are sent as spans.
    if (!steep) return TrapezoidRuns(cm, t, *r);
  }
  return PM_TrapezoidSpans(*t, false, w, cm->pageHeight, emit) ? PM_Fail(cm, __LINE__) : 0;
}

// Follows the same path as DrawTrapezoid, but the right cover is one past the last pixel, and a
// partly visible trapezoid always becomes spans; there is no splitting into runs.
int32_t DrawTrapezoidCentred(PM_ClipManager* cm, PM_Trapezoid* t) {
  const PM_SpanEmitter emit = SpanTarget(cm);
  if (t->lastRow < t->firstRow) return 0;
  const int32_t w = cm->pageWidth;
  if (t->firstRow == t->lastRow) {
    const int32_t c0 = PM_CentreCover(t->left, w);
    const int32_t c1 = PM_CentreCover(t->right, w) - 1;
    // The && binds tighter than the conditional, so an empty row skips emit and yields 0. Covers
    // of 12 and 12 give columns 12 to 11, which must not be sent.
    return c1 >= c0 && emit(t->firstRow, c0, c1) ? PM_Fail(cm, __LINE__) : 0;
  }
  if (const PM_ClipRect* r = RectClip(cm)) {
    const double n = static_cast<double>(t->lastRow) - t->firstRow;
    const int32_t top0 = PM_CentreCover(t->left, w);
    const int32_t top1 = PM_CentreCover(t->right, w) - 1;
    const int32_t bottom0 = PM_CentreCover(t->left + n * t->leftStep, w);
    const int32_t bottom1 = PM_CentreCover(t->right + n * t->rightStep, w) - 1;
    // The bounding box is used only if both end rows cover at least one pixel. When either is
    // empty, its columns are no fit basis for a box, and the trapezoid is left to the span walk,
    // which treats each row by itself.
    if (top1 >= top0 && bottom1 >= bottom0) {
      const int32_t left = t->leftStep < 0 ? bottom0 : top0;
      const int32_t right = t->rightStep < 0 ? top1 : bottom1;
      if (right < left || Misses(*r, left, t->firstRow, right, t->lastRow)) return 0;
      if (Within(*r, left, t->firstRow, right, t->lastRow))
        return PM_Generator_DrawTrapezoidCentred(cm->generator, t) ? PM_Fail(cm, __LINE__) : 0;
    }
  } else if (cm->clip.kind != PM_FIGURE_FREE) {
    return 0;
  }
  return PM_TrapezoidSpans(*t, true, w, cm->pageHeight, emit) ? PM_Fail(cm, __LINE__) : 0;
}

// Bitmap rows (also the same-size case of a mask): maximal runs of painting
// bits as spans, never reading past a row's last needed byte.
int32_t BitmapRuns(PM_ClipManager* cm, int32_t x, int32_t y, uint32_t rows, uint32_t columns, uint8_t polarity,
                   const uint8_t* bits) {
  // PM_BitmapSpans takes the page height before the width, the reverse of the trapezoid, hairline
  // and mask span functions. Swapping the two would compile without complaint.
  const PM_SpanEmitter emit = SpanTarget(cm);
  const int32_t w = cm->pageWidth;
  return PM_BitmapSpans(x, y, rows, columns, polarity, bits, cm->pageHeight, w, emit) ? PM_Fail(cm, __LINE__) : 0;
}

}  // namespace

// Under the floor rule the pixel in which the right edge falls is included, so a box from 10.0 to
// 29.5 covers columns 10 to 29.
int32_t PM_ClipManager_Box(PM_ClipManager* cm, const PM_Box* box) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  return BoxRows(cm, box, PM_FloorCover(box->left, cm->pageWidth), PM_FloorCover(box->right, cm->pageWidth), false);
}

// The centre rule gives the right end as one past the last pixel, hence the - 1. Edges that fall
// between the same two centres give equal covers, and c1 = c0 - 1 makes BoxRows return without
// drawing.
int32_t PM_ClipManager_BoxCentred(PM_ClipManager* cm, const PM_Box* box) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  return BoxRows(cm, box, PM_CentreCover(box->left, cm->pageWidth), PM_CentreCover(box->right, cm->pageWidth) - 1,
                 true);
}

int32_t PM_ClipManager_Span(PM_ClipManager* cm, const PM_Span* span) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  return SpanRow(cm, span, PM_FloorCover(span->start, cm->pageWidth), PM_FloorCover(span->end, cm->pageWidth));
}

int32_t PM_ClipManager_SpanCentred(PM_ClipManager* cm, const PM_Span* span) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  return SpanRow(cm, span, PM_CentreCover(span->start, cm->pageWidth),
                 PM_CentreCover(span->end, cm->pageWidth) - 1);
}

// Start and end run down the page, so they are covered against the page height instead of the
// width.
int32_t PM_ClipManager_Column(PM_ClipManager* cm, const PM_Span* column) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  return ColumnRows(cm, column, PM_FloorCover(column->start, cm->pageHeight),
                    PM_FloorCover(column->end, cm->pageHeight));
}

int32_t PM_ClipManager_ColumnCentred(PM_ClipManager* cm, const PM_Span* column) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  return ColumnRows(cm, column, PM_CentreCover(column->start, cm->pageHeight),
                    PM_CentreCover(column->end, cm->pageHeight) - 1);
}

// The trapezoid may be changed: under a rectangle clip TrapezoidRuns rewrites its rows and edges.
// Callers must not rely on its contents afterwards.
int32_t PM_ClipManager_Trapezoid(PM_ClipManager* cm, PM_Trapezoid* trapezoid) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  // While a figure is built the current clip plays no part in this step. The whole trapezoid is
  // turned into spans for the sink, and the shortcuts of DrawTrapezoid, which depend on the clip,
  // are passed by.
  if (cm->state != PM_CLIP_STATE_DRAWING)
    return PM_TrapezoidSpans(*trapezoid, false, cm->pageWidth, cm->pageHeight, SpanTarget(cm)) ? PM_Fail(cm, __LINE__)
                                                                                                  : 0;
  return DrawTrapezoid(cm, trapezoid);
}

int32_t PM_ClipManager_TrapezoidCentred(PM_ClipManager* cm, PM_Trapezoid* trapezoid) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  if (cm->state != PM_CLIP_STATE_DRAWING)
    return PM_TrapezoidSpans(*trapezoid, true, cm->pageWidth, cm->pageHeight, SpanTarget(cm)) ? PM_Fail(cm, __LINE__)
                                                                                                 : 0;
  return DrawTrapezoidCentred(cm, trapezoid);
}

int32_t PM_ClipManager_Hairline(PM_ClipManager* cm, const PM_Line* line) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  if (cm->state == PM_CLIP_STATE_DRAWING) {
    if (const PM_ClipRect* r = RectClip(cm)) {
      const int32_t w = cm->pageWidth;
      const int32_t h = cm->pageHeight;
      // The x ends are sorted because a line may lean either way. The rows are taken as given, so
      // this box relies on y0 being the upper end. Rows use the truncating cover and columns the
      // floor cover.
      const int32_t c0 = PM_FloorCover(std::min(line->x0, line->x1), w);
      const int32_t c1 = PM_FloorCover(std::max(line->x0, line->x1), w);
      const int32_t r0 = PM_TruncCover(line->y0, h);
      const int32_t r1 = PM_TruncCover(line->y1, h);
      if (Misses(*r, c0, r0, c1, r1)) return 0;
      if (Within(*r, c0, r0, c1, r1)) return PM_Generator_DrawHairline(cm->generator, line) ? PM_Fail(cm, __LINE__) : 0;
    } else if (cm->clip.kind != PM_FIGURE_FREE) {
      return 0;
    }
  }
  return PM_HairlineSpans(*line, cm->pageWidth, cm->pageHeight, SpanTarget(cm)) ? PM_Fail(cm, __LINE__) : 0;
}

int32_t PM_ClipManager_Bitmap(PM_ClipManager* cm, const PM_Bitmap* bitmap) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  // Emptiness is tested before the pointer, so a bitmap without rows or columns succeeds even when
  // bits is null.
  if (bitmap->rows == 0 || bitmap->columns == 0) return 0;
  if (!bitmap->bits) return PM_Fail(cm, __LINE__);
  if (cm->state == PM_CLIP_STATE_DRAWING) {
    if (const PM_ClipRect* r = RectClip(cm)) {
      // Widened before adding, so a large column count cannot wrap. A bitmap at x = 50 with 20
      // columns ends at column 69, inclusive.
      const int64_t c1 = static_cast<int64_t>(bitmap->x) + bitmap->columns - 1;
      const int64_t r1 = static_cast<int64_t>(bitmap->y) + bitmap->rows - 1;
      if (Misses(*r, bitmap->x, bitmap->y, c1, r1)) return 0;
      if (Within(*r, bitmap->x, bitmap->y, c1, r1))
        return PM_Generator_DrawBitmap(cm->generator, bitmap) ? PM_Fail(cm, __LINE__) : 0;
    } else if (cm->clip.kind != PM_FIGURE_FREE) {
      return 0;
    }
  }
  return BitmapRuns(cm, bitmap->x, bitmap->y, bitmap->rows, bitmap->columns, bitmap->polarity, bitmap->bits);
}

int32_t PM_ClipManager_BitmapScaled(PM_ClipManager* cm, const PM_ScaledMask* mask) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  // The source sizes are signed. Rejecting zero and negative values first means the casts to
  // unsigned in the next test keep their values; a negative size would otherwise turn into a huge
  // one.
  if (mask->sourceRows <= 0 || mask->sourceColumns <= 0) return 0;
  // A mask may keep its size or grow, not shrink: 8 source columns into 7 destination columns is
  // an error, 8 into 8 is accepted.
  if (mask->destinationColumns < static_cast<uint32_t>(mask->sourceColumns) ||
      mask->destinationRows < static_cast<uint32_t>(mask->sourceRows) || !mask->bits)
    return PM_Fail(cm, __LINE__);
  if (cm->state == PM_CLIP_STATE_DRAWING) {
    if (const PM_ClipRect* r = RectClip(cm)) {
      const int64_t c1 = static_cast<int64_t>(mask->x) + mask->destinationColumns - 1;
      const int64_t r1 = static_cast<int64_t>(mask->y) + mask->destinationRows - 1;
      if (Misses(*r, mask->x, mask->y, c1, r1)) return 0;
      if (Within(*r, mask->x, mask->y, c1, r1))
        return PM_Generator_DrawBitmapScaled(cm->generator, mask) ? PM_Fail(cm, __LINE__) : 0;
    } else if (cm->clip.kind != PM_FIGURE_FREE) {
      return 0;
    }
  }
  return PM_ScaledMaskSpans(*mask, cm->pageWidth, cm->pageHeight, SpanTarget(cm)) ? PM_Fail(cm, __LINE__) : 0;
}

int32_t PM_ClipManager_GlyphRuns(PM_ClipManager* cm, const PM_BitmapSet* set) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  // The format is checked before emptiness, so an empty set in another format still fails.
  if (set->format != 1) return PM_Fail(cm, __LINE__);
  if (set->runRows == 0 || set->count == 0 || set->columns == 0 || set->rows == 0) return 0;
  if (!set->runCounts || !set->runs) return PM_Fail(cm, __LINE__);
  if (cm->state == PM_CLIP_STATE_DRAWING) {
    if (const PM_ClipRect* r = RectClip(cm)) {
      // Taken as a signed 32-bit value before widening, so that a set starting left of the page
      // keeps a negative x.
      const int64_t x = static_cast<int32_t>(set->x);
      const int64_t c1 = x + set->columns - 1;
      const int64_t r1 = static_cast<int64_t>(set->y) + set->rows - 1;
      if (Misses(*r, x, set->y, c1, r1)) return 0;
      // The box is only what the set declares. Its runs must also be found to stay inside that box
      // before the set is passed on whole; otherwise they are sent as spans and clipped one by
      // one.
      if (Within(*r, x, set->y, c1, r1) && PM_GlyphRunsInBox(*set))
        return PM_Generator_DrawGlyphRuns(cm->generator, set) ? PM_Fail(cm, __LINE__) : 0;
    } else if (cm->clip.kind != PM_FIGURE_FREE) {
      return 0;
    }
  }
  return PM_GlyphRunSpans(*set, cm->pageWidth, SpanTarget(cm)) ? PM_Fail(cm, __LINE__) : 0;
}

// Images are drawn while drawing only; they never add to a clip figure.
namespace {

// Visible spans of an image box under a rectangle clip, in an array from the
// memory context. 1 when the array cannot be had.
int32_t RectImageSpans(PM_ClipManager* cm, const PM_ClipRect& r, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  // Cleared first, so that an image missing the clip ends with a null list and a count of 0. That
  // is a success, and the matching End still runs with nothing to show.
  cm->imageSpans = nullptr;
  cm->imageSpanCount = 0;
  if (Misses(r, x0, y0, x1, y1)) return 0;
  const int64_t top = std::max<int64_t>(y0, r.firstRow);
  const int64_t bottom = std::min<int64_t>(y1, r.lastRow);
  const int16_t first = static_cast<int16_t>(std::max<int64_t>(x0, r.firstColumn));
  const int16_t last = static_cast<int16_t>(std::min<int64_t>(x1, r.lastColumn));
  // At least 1, since the image overlaps the clip. For a clip of columns 10 to 29 and rows 5 to
  // 24, an image at 0, 0 of 20 by 10 pixels gives rows 5 to 9, so n = 5, each with columns 10 to
  // 19.
  const int64_t n = bottom - top + 1;
  auto* spans =
      static_cast<PM_PixelSpan*>(IMG_Memory_Alloc(cm->memory, static_cast<uint32_t>(n) * sizeof(PM_PixelSpan)));
  if (!spans) return 1;
  for (int64_t i = 0; i < n; ++i) spans[i] = PM_PixelSpan{static_cast<int16_t>(top + i), first, last};
  // The manager now owns the array until DropImageSpans returns it to the same memory context.
  cm->imageSpans = spans;
  cm->imageSpanCount = static_cast<int32_t>(n);
  return 0;
}

// Begins an image of either kind: the span list, or the box kept for
// streaming. 1 on failure, 2 when the spans are to be streamed.
int32_t PrepareImage(PM_ClipManager* cm, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Set here and cleared by End; a Begin of either kind is refused in between. The flag does not
  // record the kind, so each Begin must be paired with its own End.
  cm->imageInProgress = 1;
  cm->imageSpans = nullptr;
  cm->imageSpanCount = 0;
  const int64_t x1 = static_cast<int64_t>(x) + width - 1;
  const int64_t y1 = static_cast<int64_t>(y) + height - 1;
  if (width <= 0 || height <= 0) return 0;
  if (const PM_ClipRect* r = RectClip(cm)) return RectImageSpans(cm, *r, x, y, x1, y1) ? PM_Fail(cm, __LINE__) : 0;
  if (cm->clip.kind != PM_FIGURE_FREE) return 0;
  const int32_t c0 = static_cast<int32_t>(std::max<int64_t>(x, 0));
  const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(x1, cm->pageWidth - 1));
  const int32_t r0 = static_cast<int32_t>(std::max<int64_t>(y, 0));
  const int32_t r1 = static_cast<int32_t>(std::min<int64_t>(y1, cm->pageHeight - 1));
  // A failure to build the list is not reported as an error here. The image can still be shown by
  // walking the clip rows at End, which needs no array.
  if (PM_ClipManager_BuildSpanList(cm, c0, r0, c1, r1, &cm->imageSpans, &cm->imageSpanCount) == 0) return 0;
  // The count of -1 is the mark by which End chooses streaming, so it must stay distinct from 0,
  // an image with nothing visible. The box initialiser lists the last column and row before the
  // first ones.
  cm->imageSpanCount = -1;
  cm->imageBox = PM_ClipRect{c1, r1, c0, r0};
  return 2;
}

using StreamBegin = int32_t (*)(PM_Generator*);
using StreamSpan = int32_t (*)(PM_Generator*, const PM_PixelSpan*);

// The spans are read from the clip rows as they are now, at End, not as they were at Begin. The
// clip must therefore stay unchanged in between for the image to appear under the clip it began
// with.
int32_t StreamSpans(PM_ClipManager* cm, StreamBegin begin, StreamSpan put, StreamBegin end) {
  if (begin(cm->generator)) return PM_Fail(cm, __LINE__);
  const PM_ClipRect& b = cm->imageBox;
  for (int32_t row = std::max(b.firstRow, 0); row <= std::min(b.lastRow, cm->pageHeight - 1); ++row) {
    // Intervals are sorted by column, so the walk stops at the first one beyond the box. With box
    // columns 90 to 210 and row intervals 0 to 100 and 200 to 300, the spans sent are 90 to 100
    // and 200 to 210.
    for (const PM_Node* n = cm->clip.kind == PM_FIGURE_FREE ? cm->clip.rows[row] : nullptr;
         n && n->first <= b.lastColumn; n = n->next) {
      if (n->last < b.firstColumn) continue;
      const PM_PixelSpan span{static_cast<int16_t>(row),
                              static_cast<int16_t>(std::max<int32_t>(n->first, b.firstColumn)),
                              static_cast<int16_t>(std::min<int32_t>(n->last, b.lastColumn))};
      if (put(cm->generator, &span)) return PM_Fail(cm, __LINE__);
    }
  }
  return end(cm->generator) ? PM_Fail(cm, __LINE__) : 0;
}

// Clears the pointer so the array is not released twice. The count is left alone, and each caller
// resets it as well.
void DropImageSpans(PM_ClipManager* cm) {
  IMG_Memory_Free(cm->memory, cm->imageSpans);
  cm->imageSpans = nullptr;
}

}  // namespace

int32_t PM_ClipManager_ImageBegin(PM_ClipManager* cm, PM_Image* image) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  // While a figure is built both Begin and End return success without touching the image state, so
  // the pair stays balanced.
  if (cm->state != PM_CLIP_STATE_DRAWING) return 0;
  if (cm->imageInProgress) return PM_Fail(cm, __LINE__);
  // Only 1 is a failure, already reported by PrepareImage. A result of 2 goes on as normal, since
  // the -1 count carries the choice of streaming to End.
  if (PrepareImage(cm, image->x, image->y, image->destinationWidth, image->destinationHeight) == 1) return 1;
  if (PM_Generator_BeginImage(cm->generator, image)) {
    DropImageSpans(cm);
    // Also wipes a -1 left by PrepareImage, so the abandoned image does not leave the streaming
    // mark behind.
    cm->imageSpanCount = 0;
    return PM_Fail(cm, __LINE__);
  }
  return 0;
}

int32_t PM_ClipManager_ImageEnd(PM_ClipManager* cm) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  if (cm->state != PM_CLIP_STATE_DRAWING) return 0;
  if (!cm->imageInProgress) return PM_Fail(cm, __LINE__);
  // Cleared before any drawing, so an error below does not leave the manager refusing the next
  // image.
  cm->imageInProgress = 0;
  if (cm->imageSpanCount == -1)
    return StreamSpans(cm, PM_Generator_BeginImageStream, PM_Generator_DrawImageStreamSpan,
                       PM_Generator_EndImageStream);
  // The result is kept until the array has been released, so the spans are given back whether
  // drawing succeeded or not.
  const int32_t result = PM_Generator_DrawImageSpans(cm->generator, cm->imageSpans, cm->imageSpanCount);
  DropImageSpans(cm);
  cm->imageSpanCount = 0;
  return result ? PM_Fail(cm, __LINE__) : 0;
}

int32_t PM_ClipManager_ByteImageBegin(PM_ClipManager* cm, PM_ByteImage* image) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  if (cm->state != PM_CLIP_STATE_DRAWING) return 0;
  if (cm->imageInProgress) return PM_Fail(cm, __LINE__);
  // Kept in a variable because, unlike in ImageBegin, both non-zero results end the call: 1 has
  // been reported already, while 2 still has to be.
  const int32_t prepared = PrepareImage(cm, image->x, image->y, image->destinationWidth, image->destinationHeight);
  if (prepared == 1) return 1;
  if (prepared == 2) return PM_Fail(cm, __LINE__);  // no streaming for byte images
  if (PM_Generator_BeginByteImage(cm->generator, image)) {
    DropImageSpans(cm);
    cm->imageSpanCount = 0;
    return PM_Fail(cm, __LINE__);
  }
  return 0;
}

int32_t PM_ClipManager_ByteImageEnd(PM_ClipManager* cm) {
  if (BadState(cm)) return PM_Fail(cm, __LINE__);
  if (cm->state != PM_CLIP_STATE_DRAWING) return 0;
  if (!cm->imageInProgress) return PM_Fail(cm, __LINE__);
  cm->imageInProgress = 0;
  if (cm->imageSpanCount == -1)
    return StreamSpans(cm, PM_Generator_BeginByteImageStream, PM_Generator_DrawByteImageStreamSpan,
                       PM_Generator_EndByteImageStream);
  // Same order as in ImageEnd: draw, release the array, reset the count, and only then report a
  // failure.
  const int32_t result = PM_Generator_DrawByteImageSpans(cm->generator, cm->imageSpans, cm->imageSpanCount);
  DropImageSpans(cm);
  cm->imageSpanCount = 0;
  return result ? PM_Fail(cm, __LINE__) : 0;
}
