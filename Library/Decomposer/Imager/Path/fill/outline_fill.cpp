/*
 * An outline is filled by cutting it into horizontal bands at the heights of its corners and
 * crossings, so that inside a band the edges keep their order and can be paired into trapezoids.
 * Building gathers edges under the band of their top, crossings add further bands, and the fill
 * then carries a sorted list of active edges down from band to band. Upright rectangles take a
 * shortcut and are drawn as one box. Bands and edges come from the imager heap, so a table must be
 * freed after a failure too. Large outlines switch to an index over the bands, which also changes
 * how their blocks are given back.
 */
#include "outline_fill.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Imager/Path/curves.h"
#include "outline_order.h"
#include "velwin/debug.h"

namespace {

constexpr double kSame = kImgOutlineSame;
// A table of more bands than this finds its bands through an index; one of
// more edges than this looks for crossings only between edges side by side.
constexpr size_t kWalkedBands = 32;
constexpr size_t kPairTestedEdges = 64;

// In this mode the table never gets an index and crossings are tested pair by pair, whatever the
// size.
bool Walks(const IMG_EdgeTable* t) { return t->ways == IMG_FillWays::kWalks; }

// Walks the figures of an outline as points, mapping them when asked.
template <typename Visit>
int32_t ForEachFigure(IMG_PathBuffer* b, int32_t transform, const IMG_GraphicsContext* gc, Visit visit) {
  std::vector<IMG_Point> figure;
  IMG_PathBuffer_Rewind(b);
  const IMG_Point* points = nullptr;
  // Does nothing while no points are collected, so an end entry followed by a new figure does not
  // visit the same figure twice.
  auto flush = [&]() -> int32_t {
    int32_t r = figure.empty() ? 0 : visit(figure);
    figure.clear();
    return r;
  };
  while (const IMG_PathEntry* e = IMG_PathBuffer_Next(b, &points)) {
    switch (e->kind) {
      case IMG_PATH_FIGURE:
        // A figure with no end entry is finished by the next one. Line entries carry on the open
        // figure, which joins runs that the buffer cut at a chunk end.
        if (flush() != 0) return -1;
        [[fallthrough]];
      case IMG_PATH_LINES:
        for (int32_t i = 0; i < e->count; ++i) {
          IMG_Point p = points[i];
          // Maps a copy, so the buffer keeps its own coordinates and can be walked again.
          if (transform) IMG_Matrix_TransformPoints(&gc->ctm, 1, &p, &p);
          figure.push_back(p);
        }
        break;
      case IMG_PATH_END:
      case IMG_PATH_CLOSE:
        if (flush() != 0) return -1;
        break;
      default:
        return -1;
    }
  }
  // The last figure counts even when no end or close entry follows it.
  return flush();
}

IMG_EdgeBand* NewBand(IMG_Context* c, double y) {
  void* block = IMG_Alloc(c, sizeof(IMG_EdgeBand));
  if (!block) return nullptr;
  // The heap hands out raw memory, so the band is constructed in place. It is later freed without
  // a destructor call and must not come to own anything.
  return new (block) IMG_EdgeBand{y, nullptr, nullptr, nullptr, nullptr};
}

// Adds an edge to its band's list; the list is put in order once the
// outline's edges are all built.
void AppendEdge(IMG_EdgeBand* band, IMG_Edge* e) {
  e->next = nullptr;
  if (band->last)
    band->last->next = e;
  else
    band->first = e;
  band->last = e;
}

int32_t AddEdge(IMG_Context* c, const IMG_GraphicsContext* gc, IMG_PageInterface* pi, IMG_EdgeTable* t,
                IMG_Point a, IMG_Point b) {
  // A level edge bounds no band. With clipGuard it is drawn at once as a box one line high, before
  // any trapezoid of the path.
  if (a.y == b.y) {
    if (!gc->clipGuard) return 0;
    IMG_Box box{static_cast<int32_t>(std::trunc(a.y + 0.5)), static_cast<int32_t>(std::trunc(a.y + 0.5)),
                      std::fmin(a.x, b.x), std::fmax(a.x, b.x)};
    return pi->box(pi, &box, 0, 0) == 0 ? 0 : -1;
  }
  void* block = IMG_Alloc(c, sizeof(IMG_Edge));
  if (!block) return -1;
  auto* e = new (block) IMG_Edge{};
  const double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
  // The slope is the change of x for one unit of y, the same from either end: (0,0) to (10,5)
  // gives 2.
  e->slope = (x1 - x0) / (y1 - y0);
  // Edges are stored top down, and direction remembers which way the outline ran, for the winding
  // sum in the fill.
  if (y1 > y0) {
    *e = {x0, y0, x1, y1, e->slope, 1, nullptr};
  } else {
    *e = {x1, y1, x0, y0, e->slope, -1, nullptr};
    // An upward edge starts at its bottom, which needs a band as well. A downward edge leaves its
    // bottom to the next sloped edge, which starts at that height. The top has to be inserted
    // last, because t->current then names the band the edge is appended to.
    if (IMG_OutlineFill_InsertY(c, t, y0) < 0) {
      // The edge is in no list yet, so freeing the table would not reach it.
      IMG_Free(c, e);
      return -1;
    }
  }
  if (IMG_OutlineFill_InsertY(c, t, e->y) < 0) {
    IMG_Free(c, e);
    return -1;
  }
  AppendEdge(t->current, e);
  return 0;
}

size_t EdgeCount(const IMG_EdgeTable* t) {
  size_t n = 0;
  for (const IMG_EdgeBand* band = t->firstBand; band; band = band->next)
    for (const IMG_Edge* e = band->first; e; e = e->next) ++n;
  return n;
}

int32_t SplitCrossings(IMG_Context* c, IMG_EdgeTable* t) {
  // Pair testing grows with the square of the edge count, so larger tables ask the ordering code
  // for the crossings.
  if (!Walks(t) && (t->ways == IMG_FillWays::kIndexed || EdgeCount(t) > kPairTestedEdges)) {
    for (double y : IMG_OutlineOrder_Crossings(t))
      if (IMG_OutlineFill_InsertY(c, t, y) < 0) return -1;
    return 0;
  }
  for (IMG_EdgeBand* band = t->firstBand; band; band = band->next) {
    for (IMG_Edge* e = band->first; e; e = e->next) {
      // Bands are in order of y, so the search ends at the first one starting at or below the
      // bottom of e.
      for (IMG_EdgeBand* other = band; other && other->y < e->bottom; other = other->next) {
        for (IMG_Edge* f = other == band ? e->next : other->first; f; f = f->next) {
          if (!(f->bottom > band->y) || !(f->bottom - f->y > 1)) continue;
          double y;
          // InsertY answers 1 for a new band and 0 for a known one; only a negative answer is a
          // failure. New bands hold no edges, because a crossing edge is not split and stays in
          // the band of its top.
          if (IMG_OutlineFill_EdgeCrossing(e, f, &y) && IMG_OutlineFill_InsertY(c, t, y) < 0) return -1;
        }
      }
    }
  }
  return 0;
}

IMG_Edge* Merge(IMG_Edge* active, IMG_Edge* fresh, bool walk) {
  // Without new edges, neighbours out of order are exchanged.
  if (!fresh) return IMG_OutlineOrder_Active(active, walk);
  // A head on the stack spares the first edge a special case.
  IMG_Edge head{};
  IMG_Edge* tail = &head;
  while (active && fresh) {
    // A new edge goes in front only when it is ordered before the active one, otherwise the active
    // edge is taken first.
    if (IMG_OutlineOrder_Before(fresh, active)) {
      tail->next = fresh;
      fresh = fresh->next;
    } else {
      tail->next = active;
      active = active->next;
    }
    tail = tail->next;
  }
  tail->next = active ? active : fresh;
  return head.next;
}

// Whether a band from y to ny holds the centre of a line.
bool LinesOf(double y, double ny) {
  // Uses the same rounding as EmitPair. From 1.2 to 1.6 holds the centre 1.5 and gives 1 >= 1,
  // while 1.2 to 1.4 gives 0 >= 1 and holds none.
  return static_cast<int32_t>(std::floor(ny + 0.5)) - 1 >= static_cast<int32_t>(std::floor(y + 0.5));
}

int32_t EmitPair(IMG_PageInterface* pi, const IMG_Edge* l, const IMG_Edge* r, double y, double ny) {
  const int32_t first = static_cast<int32_t>(std::floor(y + 0.5));
  const int32_t last = static_cast<int32_t>(std::floor(ny + 0.5)) - 1;
  if (last < first) return 0;
  // The record holds the edges at the centre of its first line.
  const double dy = first + 0.5 - y;
  IMG_Trapezoid rec{first,
                          last,
                          static_cast<float>(l->x + dy * l->slope),
                          static_cast<float>(r->x + dy * r->slope),
                          static_cast<float>(l->slope),
                          static_cast<float>(r->slope)};
  return pi->trapezoid(pi, &rec) == 0 ? 0 : -1;
}

// An edge the fill is done with: back to the heap, or kept to go back with
// the bands.
void EndEdge(IMG_Context* c, IMG_EdgeTable* t, IMG_Edge* e) {
  if (t->index)
    t->ended.push_back(e);
  else
    IMG_Free(c, e);
}

// The edges each band of the fill walks, summed: an edge is walked from its
// band through every band that starts above its bottom.
uint64_t FillSteps(const IMG_EdgeTable* t) {
  std::vector<double> ys;
  for (const IMG_EdgeBand* band = t->firstBand; band; band = band->next) ys.push_back(band->y);
  uint64_t steps = 0;
  size_t at = 0;
  for (const IMG_EdgeBand* band = t->firstBand; band; band = band->next, ++at)
    for (const IMG_Edge* e = band->first; e; e = e->next) {
      // With bands at 0, 10, 20 and 30, an edge from 0 to 20 finds index 2 and counts two steps.
      // The search begins after the edge's own band, so each edge counts at least once.
      const size_t end = static_cast<size_t>(std::lower_bound(ys.begin() + at + 1, ys.end(), e->bottom) - ys.begin());
      steps += end - at;
    }
  return steps;
}

}  // namespace

int32_t IMG_OutlineFill_IsRectangle(int32_t transform, const IMG_GraphicsContext* gc, IMG_PathBuffer* b,
                                    int32_t* isRect, IMG_Point* minC, IMG_Point* maxC) {
  *isRect = 0;
  std::vector<IMG_Point> pts;
  // Any other ropCode answers "no rectangle", which sends the path through the general fill.
  bool ok = gc->ropCode == 13;
  IMG_PathBuffer_Rewind(b);
  const IMG_Point* points = nullptr;
  size_t figureStart = 0;
  auto closeFigure = [&]() {
    if (pts.size() > figureStart + 1) {
      const IMG_Point a = pts.back(), f = pts[figureStart];
      // The closing side from the last point back to the first must be level or upright too,
      // within kSame.
      if (std::fabs(a.x - f.x) >= kSame && std::fabs(a.y - f.y) >= kSame) ok = false;
    }
    figureStart = pts.size();
  };
  while (const IMG_PathEntry* e = IMG_PathBuffer_Next(b, &points)) {
    // Tested even after ok has turned false, so an unknown entry kind is still reported as an
    // error and not as another shape.
    if (e->kind > IMG_PATH_CLOSE) return -1;
    if (e->kind == IMG_PATH_FIGURE) closeFigure();
    if (e->kind >= IMG_PATH_END) {
      closeFigure();
      continue;
    }
    for (int32_t i = 0; ok && i < e->count; ++i) {
      IMG_Point p = points[i];
      if (transform) IMG_Matrix_TransformPoints(&gc->ctm, 1, &p, &p);
      if (pts.size() > figureStart) {
        const IMG_Point q = pts.back();
        // Repeated points are dropped before counting, so they do not use up the five allowed.
        if (q.x == p.x && q.y == p.y) continue;
        if (std::fabs(q.x - p.x) >= kSame && std::fabs(q.y - p.y) >= kSame) ok = false;
      }
      pts.push_back(p);
      if (pts.size() > 5) ok = false;
    }
  }
  closeFigure();
  const size_t n = pts.size();
  // Not being a rectangle is a normal answer: the return value is 0 and isRect stays 0.
  if (!ok || (n != 4 && n != 5)) return 0;
  IMG_Point lo = pts[0], hi = pts[0];
  for (const IMG_Point& p : pts) {
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
  }
  auto same = [](IMG_Point a, IMG_Point b) { return a.x == b.x && a.y == b.y; };
  if (hi.x - lo.x < kSame) return 0;
  // A fifth point is accepted only as an exact repeat of the first.
  if (n == 5 && !same(pts[4], pts[0])) return 0;
  // Equal points two apart mean that the path doubles back, as in (0,0), (10,0), (0,0), (10,0),
  // and encloses nothing.
  if (same(pts[n - 1], pts[n - 3]) || same(pts[n - 2], pts[n - 4])) return 0;
  *isRect = 1;
  *minC = lo;
  *maxC = hi;
  return 0;
}

int32_t IMG_OutlineFill_DrawBox(const IMG_GraphicsContext* gc, IMG_Context*, const IMG_Point* lo,
                                const IMG_Point* hi, IMG_PageInterface* pi) {
  // Rows are rounded with the last one included: y from 1.2 to 3.6 gives rows 1 to 3. From 1.1 to
  // 1.3 it gives 1 to 0, an empty range.
  IMG_Box box{static_cast<int32_t>(std::trunc(lo->y + 0.5f)), static_cast<int32_t>(std::trunc(hi->y + 0.5f)) - 1,
                    lo->x, hi->x};
  int32_t addX = 1, addY = 1;
  if (gc->graphicModeFill && (gc->clipGuard || IMG_IsPlainCopy(gc))) {
    const int32_t f = static_cast<int32_t>(std::trunc(lo->x + 0.5f));
    // Both sides round to one column, so the box is widened to that whole column: 5.1 to 5.3
    // becomes 5 to 6. A box of no width at all is left as it is.
    if (lo->x < hi->x && f == static_cast<int32_t>(std::trunc(hi->x + 0.5f))) {
      box.x0 = static_cast<float>(f);
      box.x1 = static_cast<float>(f + 1);
      addX = 0;
    }
    // The same for a thin box that would cover no row: the range 1 to 0 becomes row 1 alone.
    if (lo->y < hi->y && box.y1 < box.y0) {
      box.y1 = box.y0;
      addY = 0;
    }
  }
  return pi->box(pi, &box, addX, addY) == 0 ? 0 : -1;
}

// Returns 1 when a band was added, 0 when one near y was already there and -1 when memory ran out.
// On success t->current is the band for y, which AddEdge depends on.
int32_t IMG_OutlineFill_InsertY(IMG_Context* c, IMG_EdgeTable* t, double y) {
  IMG_EdgeBand* at = nullptr;
  if (t->index) {
    // The band the walk below stops at, wherever it starts.
    at = IMG_BandIndex_Find(t->index.get(), y);
  } else {
    // Starting at the band used last keeps the walk short when successive heights lie close
    // together.
    at = t->firstUse ? t->lastBand : t->cursor;
    if (!at) at = t->firstBand;
    // Walk from the cursor to the band at or just before y.
    while (at && at->y > y && !IMG_OutlineNear(at->y, y)) at = at->previous;
    while (at && at->next && (at->next->y < y || IMG_OutlineNear(at->next->y, y))) at = at->next;
  }
  t->firstUse = 0;
  // The band found keeps its own y, so an edge's top can differ from its band's by the nearness
  // tolerance.
  if (at && IMG_OutlineNear(at->y, y)) {
    t->cursor = t->current = at;
    return 0;
  }
  IMG_EdgeBand* band = NewBand(c, y);
  if (!band) return -1;
  if (!at) {  // before every band
    band->next = t->firstBand;
    if (t->firstBand) t->firstBand->previous = band;
    t->firstBand = band;
    if (!t->lastBand) t->lastBand = band;
  } else {
    band->previous = at;
    band->next = at->next;
    if (at->next)
      at->next->previous = band;
    else
      t->lastBand = band;
    at->next = band;
  }
  t->cursor = t->current = band;
  ++t->bandCount;
  if (t->index) {
    // An existing index has to learn of every new band. When the count first passes the limit, at
    // band 33, the index is made from the whole list, which already holds the new band.
    IMG_BandIndex_Add(t->index.get(), band);
  } else if (!Walks(t) && (t->ways == IMG_FillWays::kIndexed || t->bandCount > kWalkedBands)) {
    t->index = IMG_BandIndex_Make(t);
  }
  return 1;
}

int32_t IMG_OutlineFill_EdgeCrossing(const IMG_Edge* e1, const IMG_Edge* e2, double* y) {
  auto lo = [](const IMG_Edge* e) { return std::fmin(e->x, e->xEnd); };
  auto hi = [](const IMG_Edge* e) { return std::fmax(e->x, e->xEnd); };
  if (hi(e1) < lo(e2) || hi(e2) < lo(e1)) return 0;
  // Edges whose boxes lie apart cannot meet, and are dismissed before any division.
  if (e1->bottom < e2->y || e2->bottom < e1->y) return 0;
  double cy;
  // The slope is x over y, so nearly 0 means upright. Two upright edges never cross, and with one
  // the height is read off the other edge at its x.
  if (std::fabs(e1->slope) < kSame) {
    if (std::fabs(e2->slope) < kSame) return 0;
    cy = e2->y + (e1->x - e2->x) / e2->slope;
  } else {
    const double m = 1 / e1->slope;
    const double k1 = e1->y - m * e1->x;
    if (std::fabs(e2->slope) < kSame) {
      cy = m * e2->x + k1;
    } else {
      const double n = 1 / e2->slope;
      const double k2 = e2->y - n * e2->x;
      if (std::fabs(m - n) < kSame) return 0;
      // Both edges are now lines y = m * x + k. (0,0) to (10,10) and (10,0) to (0,10) give m 1, k1
      // 0, n -1, k2 10, so X is 5, and the mean of the two heights there is 5.
      const double X = (k2 - k1) / (m - n);
      cy = ((m + n) * X + k1 + k2) / 2;
    }
  }
  // Strict at both ends, so edges that only share a corner do not count as crossing. On a 0 answer
  // y is left unset.
  if (cy > e1->y && cy < e1->bottom && cy > e2->y && cy < e2->bottom) {
    *y = cy;
    return 1;
  }
  return 0;
}

int32_t IMG_OutlineFill_BuildEdges(int32_t transform, IMG_PathBuffer* b, const IMG_GraphicsContext* gc,
                                   IMG_Context* c, IMG_PageInterface* pi, IMG_EdgeTable* t) {
  const int32_t built = ForEachFigure(b, transform, gc, [&](const std::vector<IMG_Point>& f) -> int32_t {
    // The points arrive already mapped, so the limit applies to the coordinates the edges will
    // really use.
    if (!IMG_Geometry_Sane(f.data(), static_cast<int32_t>(f.size()))) return -1;
    IMG_Point prev = f[0];
    for (size_t i = 1; i < f.size(); ++i) {
      if (f[i].x == prev.x && f[i].y == prev.y) continue;
      if (AddEdge(c, gc, pi, t, prev, f[i]) != 0) return -1;
      prev = f[i];
    }
    // An open figure is closed by an edge back to its first point, since the fill needs closed
    // outlines.
    if (prev.x != f[0].x || prev.y != f[0].y) return AddEdge(c, gc, pi, t, prev, f[0]);
    return 0;
  });
  // Edges built before a failure remain in the table for the caller to free.
  if (built != 0) return built;
  // Each band's edges sorted by x, then slope, as sorted insertion leaves
  // them.
  for (IMG_EdgeBand* band = t->firstBand; band; band = band->next) IMG_OutlineOrder_Band(band, Walks(t));
  return 0;
}

int32_t IMG_OutlineFill_Fill(const IMG_GraphicsContext* gc, IMG_Context* c, IMG_PageInterface* pi,
                             int32_t skipCrossings, IMG_EdgeTable* t) {
  if (!skipCrossings && SplitCrossings(c, t) != 0) return -1;
  // Counted after the crossings have added their bands and before the first trapezoid, so a
  // refused path leaves no partly drawn fill.
  if (const uint64_t steps = FillSteps(t); steps > t->mostSteps) {
    const std::string why = "graphics library: a path is refused: its fill would take " + std::to_string(steps) +
                            " steps of edges through bands, more than the most of " +
                            std::to_string(t->mostSteps) + " (too many crossing sub-paths)\n";
    OutputDebugStringA(why.c_str());
    return -1;
  }
  IMG_Edge* active = nullptr;
  int32_t result = 0;
  for (IMG_EdgeBand* band = t->firstBand; band; band = band->next) {
    active = Merge(active, band->first, Walks(t));
    // The edges now belong to the active list. Left here as well, they would be freed a second
    // time with the bands.
    band->first = band->last = nullptr;
    // A band thinner than a line's centre gives no trapezoid.
    if (band->next && result == 0 && LinesOf(band->y, band->next->y)) {
      const double ny = band->next->y;
      // After a failed trapezoid no more are sent, but the outer loop runs on so that the
      // remaining edges are still ended.
      for (IMG_Edge* e = active; e && result == 0;) {
        IMG_Edge* closing = e->next;
        // Under fillRule 1 a span closes where the directions sum to 0: for 1, 1, -1, -1 the sums
        // are 1, 2, 1, 0, so the first edge pairs with the fourth. Otherwise neighbours pair up,
        // first with second and third with fourth.
        if (gc->fillRule == 1) {
          int32_t sum = e->direction;
          while (closing && (sum += closing->direction) != 0) closing = closing->next;
        }
        if (!closing) break;
        result = EmitPair(pi, e, closing, band->y, ny);
        e = closing->next;
      }
    }
    // Advance the edges that reach below the next band; free the others.
    IMG_Edge** at = &active;
    while (*at) {
      IMG_Edge* e = *at;
      if (band->next && e->bottom > band->next->y) {
        // Keeps x and y at the top of the coming band, which EmitPair counts from: with slope 2,
        // going from y 0 to 3 moves x from 10 to 16.
        e->x += (band->next->y - e->y) * e->slope;
        e->y = band->next->y;
        at = &e->next;
      } else {
        *at = e->next;
        EndEdge(c, t, e);
      }
    }
  }
  while (active) {
    IMG_Edge* next = active->next;
    EndEdge(c, t, active);
    active = next;
  }
  return result;
}

void IMG_OutlineFill_FreeBands(IMG_Context* c, IMG_EdgeTable* t) {
  if (t->index) {
    std::vector<void*>& blocks = t->ended;
    for (IMG_EdgeBand* band = t->firstBand; band; band = band->next) {
      for (IMG_Edge* e = band->first; e; e = e->next) blocks.push_back(e);
      blocks.push_back(band);
    }
    // Blocks go back in address order. std::less gives pointers to unrelated blocks a total order,
    // which a plain < does not promise.
    std::sort(blocks.begin(), blocks.end(), std::less<void*>());
    for (void* block : blocks) IMG_Free(c, block);
    // Everything is freed by now, so the walk below must find no bands.
    t->firstBand = nullptr;
  }
  for (IMG_EdgeBand* band = t->firstBand; band;) {
    for (IMG_Edge* e = band->first; e;) {
      // The next pointer is read before its edge is freed.
      IMG_Edge* n = e->next;
      IMG_Free(c, e);
      e = n;
    }
    IMG_EdgeBand* next = band->next;
    IMG_Free(c, band);
    band = next;
  }
  const IMG_FillWays ways = t->ways;
  *t = IMG_EdgeTable{};
  // Only the chosen way survives the reset; the step limit and all else return to their defaults.
  t->ways = ways;
}

int32_t IMG_Shape_RenderOutline(int32_t transform, IMG_PathBuffer* b, IMG_Context* c, IMG_PageInterface* pi,
                                IMG_GraphicsContext* gc) {
  int32_t isRect = 0;
  IMG_Point lo, hi;
  // lo and hi are set only when isRect is, so they are read in that case alone.
  if (IMG_OutlineFill_IsRectangle(transform, gc, b, &isRect, &lo, &hi) != 0) return -1;
  if (isRect) return IMG_OutlineFill_DrawBox(gc, c, &lo, &hi, pi) == 0 ? 0 : -1;
  IMG_EdgeTable table;
  int32_t result = IMG_OutlineFill_BuildEdges(transform, b, gc, c, pi, &table);
  if (result == 0) result = IMG_OutlineFill_Fill(gc, c, pi, 0, &table);
  // Runs whether building or filling failed or not, as either can leave blocks in the table.
  IMG_OutlineFill_FreeBands(c, &table);
  return result == 0 ? 0 : -1;
}
