/*
 * Turns the entries of a path buffer into pen calls: a segment for each line, a joint at each
 * corner and tips at the ends of open figures. IMG_PathStroker_Run walks the buffer and calls
 * through the function pointers that Create has set. The solid set forwards to the pen; the dashed
 * set cuts segments along the dash pattern and drops joints and tips that fall in a gap. The
 * position in the pattern is kept in the stroker, so it carries on around corners until a new
 * figure resets it.
 */
#include "path_stroker.h"

#include <cmath>
#include <new>

namespace {

int32_t SolidJoint(IMG_PathStroker* w, const IMG_Point* p, const IMG_Point* v, const IMG_Point* n) {
  return w->pen->joint(w->pen, p, v, n);
}
int32_t SolidTip(IMG_PathStroker* w, const IMG_Point* a, const IMG_Point* b) { return w->pen->tip(w->pen, a, b); }
int32_t SolidSegment(IMG_PathStroker* w, const IMG_Point* s, const IMG_Point* e) {
  return w->pen->segment(w->pen, s, e);
}
int32_t NoFigureStart(IMG_PathStroker*, int32_t) { return 0; }

// Parity comes from counter, not index, because index wraps with the array. A single dash of 5
// keeps index at 0, yet counter still alternates 5 on and 5 off.
bool InGap(const IMG_PathStroker* w) { return (w->counter & 1) != 0; }

int32_t DashedJoint(IMG_PathStroker* w, const IMG_Point* p, const IMG_Point* v, const IMG_Point* n) {
  return InGap(w) ? 0 : w->pen->joint(w->pen, p, v, n);
}
int32_t DashedTip(IMG_PathStroker* w, const IMG_Point* a, const IMG_Point* b) {
  return InGap(w) ? 0 : w->pen->tip(w->pen, a, b);
}
// Clearing offsetApplied makes the figure's first usable segment apply the dash offset again.
int32_t DashedFigureStart(IMG_PathStroker* w, int32_t) {
  w->remaining = w->fraction = 0;
  w->index = w->counter = 0;
  w->offsetApplied = 0;
  return 0;
}

void NextElement(IMG_PathStroker* w) {
  ++w->counter;
  w->remaining = w->fraction = 0;
  if (++w->index >= w->dashCount) w->index = 0;
}

// The device length of dash element i on this segment. A positive element
// that the width (0 by default) turns into nothing counts as one device
// unit, so that the walk still moves along the segment.
float ElementLength(IMG_PathStroker* w, int32_t i, const IMG_Point* p, const IMG_Point* q) {
  const float e = w->dashes[i];
  float f;
  if (!w->deviceDashes) {
    float k = e;
    // Caps other than type 0 lengthen a dash, so it gives up one line width and the gap gains one.
    // Stored lengths 6 and 3 at width 4 give 24 and 12 with cap 0, otherwise 20 and 16.
    if (w->gc->lineCap != 0) k = (i % 2 == 0) ? e - 1 : e + 1;
    f = k * w->gc->lineWidth;
  } else {
    f = e;
    w->pen->dashLength(w->pen, p, q, &f);
  }
  // The negated comparisons also catch NaN. A zero element made negative by the cap correction
  // ends as 0.
  if (e > 0 && !(f > 0)) f = 1;
  if (!(f >= 0)) f = 0;
  return f;
}

void ApplyOffset(IMG_PathStroker* w, const IMG_Point* p, const IMG_Point* q) {
  w->offsetApplied = 1;
  if (!(w->dashOffset > 0)) return;
  float left = w->dashOffset;
  w->pen->dashLength(w->pen, p, q, &left);
  // Each cycle consumes at least one unit per positive element, so the
  // walk ends; a huge offset is reduced by whole cycles first.
  float cycle = 0;
  for (int32_t i = 0; i < w->dashCount; ++i) cycle += ElementLength(w, i, p, q);
  if (!(cycle > 0) || !std::isfinite(left)) return;
  // With elements of 24 and 12, an offset of 100 leaves 28. The walk uses up the 24 and stops 4
  // into the gap, with remaining 4 and fraction 1/3.
  if (left > cycle) left = std::fmod(left, cycle);
  for (int32_t guard = 0; guard < 2 * w->dashCount + 2; ++guard) {
    const float f = ElementLength(w, w->index, p, q);
    if (f > left) {
      w->remaining = left;
      w->fraction = left / f;
      return;
    }
    NextElement(w);
    left -= f;
    if (left <= 0) return;
  }
}

int32_t DashedSegment(IMG_PathStroker* w, const IMG_Point* P, const IMG_Point* Q) {
  float total = 0;
  for (int32_t i = 0; i < w->dashCount; ++i) total += w->dashes[i];
  // A pattern of zeros draws nothing. Past this test at least one element has a positive length,
  // so the loop below advances.
  if (w->dashCount == 0 || total == 0) return 0;
  IMG_Point u{Q->x - P->x, Q->y - P->y};
  const float L = IMG_Vector_Length(&u);
  if (!(L > 1e-4f) || !std::isfinite(L)) return 0;
  IMG_Vector_Scale(&u, 1 / L);
  if (!w->offsetApplied) ApplyOffset(w, P, Q);
  IMG_Stroker* pen = w->pen;
  IMG_Point C = *P;
  float t = 0;
  while (t <= L) {
    const bool dash = !InGap(w);
    // remaining holds the length already used, so zero means the dash begins here and needs a tip.
    // A dash carried over from the previous segment gets none. The point ahead makes the tip face
    // backwards.
    if (dash && w->remaining <= 0) {
      const IMG_Point back{C.x + 2 * u.x, C.y + 2 * u.y};
      if (int32_t r = pen->tip(pen, &back, &C)) return r;
    }
    const float f = ElementLength(w, w->index, P, Q);
    // The used part is carried as a fraction because the element's device length may differ on the
    // next segment. With f 12 and fraction 0.25, 9 units are left.
    float g = (1 - w->fraction) * f;
    if (t + g < L) {
      if (!dash) {
        if (f > 0 && f < 2) g = 2;
        C = {C.x + g * u.x, C.y + g * u.y};
      } else if (g < 1) {
        // A dash with less than one unit left is drawn as a dot: a tip, plus a tiny segment for
        // pens up to 2 wide. It then advances one unit, unless its length is zero.
        const IMG_Point before{C.x - u.x, C.y - u.y};
        if (int32_t r = pen->tip(pen, &before, &C)) return r;
        if (pen->width <= 2) {
          const int32_t r = pen->width < 1.5f ? pen->segment(pen, &C, &C) : pen->segment(pen, &before, &C);
          if (r) return r;
        }
        if (f > 0) {
          C = {C.x + u.x, C.y + u.y};
          g = 1;
        }
      } else {
        const IMG_Point from = C;
        const IMG_Point to{C.x + g * u.x, C.y + g * u.y};
        if (int32_t r = pen->segment(pen, &from, &to)) return r;
        C = to;
        if (int32_t r = pen->tip(pen, &from, &to)) return r;
      }
      NextElement(w);
      t += g;
    } else {
      // The element reaches the segment's end, so it is drawn up to Q without a tip and its used
      // part is saved for the next segment.
      const float rest = L - t;
      const IMG_Point from = C;
      C = *Q;
      if (dash && rest > 0) {
        if (int32_t r = pen->segment(pen, &from, Q)) return r;
      }
      if (rest <= 0) {
        NextElement(w);
      } else {
        w->remaining += rest;
        if (f > 0) w->fraction += rest / f;
      }
      return 0;
    }
  }
  return 0;
}

IMG_PathStroker* Create(IMG_Context* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc, IMG_Path* path,
                        IMG_Stroker* pen, bool dashed) {
  if (!c || !pi || !gc || !path || !pen) return nullptr;
  void* block = IMG_Alloc(c, sizeof(IMG_PathStroker));
  if (!block) return nullptr;
  auto* w = new (block) IMG_PathStroker{};
  w->context = c;
  w->pageInterface = pi;
  w->gc = gc;
  w->path = path;
  w->pen = pen;
  w->joint = SolidJoint;
  w->tip = SolidTip;
  w->segment = SolidSegment;
  w->figureStart = NoFigureStart;
  w->lineType = gc->lineType;
  if (!dashed) return w;
  w->joint = DashedJoint;
  w->tip = DashedTip;
  w->segment = DashedSegment;
  w->figureStart = DashedFigureStart;
  w->dashCount = gc->dashArray ? gc->dashCount : 0;
  w->dashOffset = gc->dashOffset;
  const bool scaled = w->lineType >= 2 && w->lineType <= 5;
  w->deviceDashes = scaled ? 0 : 1;
  if (w->dashCount > 0) {
    w->dashes = static_cast<float*>(IMG_Alloc(c, static_cast<uint32_t>(w->dashCount) * sizeof(float)));
    if (!w->dashes) {
      IMG_Free(c, w);
      return nullptr;
    }
    for (int32_t i = 0; i < w->dashCount; ++i) {
      const float e = gc->dashArray[i];
      // Negative, infinite and NaN lengths become 0, so later sums stay free of them. Scaled types
      // store three times the length, which ElementLength multiplies by the line width.
      w->dashes[i] = std::isfinite(e) && e > 0 ? (scaled ? e * 3 : e) : 0;
    }
  }
  return w;
}

}  // namespace

IMG_PathStroker* IMG_PathStroker_CreateSolid(IMG_Context* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc,
                                             IMG_Path* path, IMG_Stroker* pen) {
  return Create(c, pi, gc, path, pen, false);
}

IMG_PathStroker* IMG_PathStroker_CreateDashed(IMG_Context* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc,
                                              IMG_Path* path, IMG_Stroker* pen) {
  return Create(c, pi, gc, path, pen, true);
}

// Frees the stroker and its own dash array; the pen, path and graphics context remain the
// caller's.
void IMG_PathStroker_Destroy(IMG_PathStroker* w) {
  if (!w) return;
  if (w->dashes) IMG_Free(w->context, w->dashes);
  IMG_Free(w->context, w);
}

int32_t IMG_PathStroker_Run(IMG_PathStroker* w, IMG_PathBuffer* b) {
  enum { kNone = 0, kStarted = 1, kSegments = 3 };
  int32_t state = kNone;
  IMG_Point first{}, second{}, current{}, previous{};
  bool hasSecond = false, hasPrevious = false;
  auto start = [&](const IMG_Point& p) {
    first = current = p;
    hasSecond = hasPrevious = false;
    state = kStarted;
  };
  // A tip needs a direction. A figure of one point has none, so a point 10 units to the left
  // stands in.
  auto tips = [&]() -> int32_t {
    const IMG_Point from = hasPrevious ? previous : IMG_Point{current.x - 10, current.y};
    if (int32_t r = w->tip(w, &from, &current)) return r;
    const IMG_Point from2 = hasSecond ? second : IMG_Point{first.x - 10, first.y};
    return w->tip(w, &from2, &first);
  };
  IMG_PathBuffer_Rewind(b);
  const IMG_Point* points = nullptr;
  while (const IMG_PathEntry* e = IMG_PathBuffer_Next(b, &points)) {
    int32_t i = 0;
    switch (e->kind) {
      case IMG_PATH_FIGURE:
        if (int32_t r = w->figureStart(w, e->kind)) return r;
        if (e->count == 0) break;
        start(points[0]);
        i = 1;
        [[fallthrough]];
      case IMG_PATH_LINES:
        if (e->kind == IMG_PATH_LINES && state == kNone && e->count > 0) {
          start(points[0]);
          i = 1;
        }
        for (; i < e->count; ++i) {
          const IMG_Point p = points[i];
          if (p.x == current.x && p.y == current.y) continue;
          // The joint goes before the segment because a dashed segment moves the pattern on, and
          // the joint must see the state at the corner.
          if (hasPrevious) {
            if (int32_t r = w->joint(w, &previous, &current, &p)) return r;
          }
          if (int32_t r = w->segment(w, &current, &p)) return r;
          previous = current;
          hasPrevious = true;
          current = p;
          if (!hasSecond) {
            second = p;
            hasSecond = true;
          }
          state = kSegments;
        }
        break;
      case IMG_PATH_END:
        // An end entry with no figure before it has nothing to finish.
        if (state != kNone) {
          if (int32_t r = tips()) return r;
        }
        state = kNone;
        break;
      case IMG_PATH_CLOSE:
        // A last point equal to the first needs one joint there. Otherwise the closing side is
        // added, with a joint at each of its ends. A lone point draws nothing.
        if (state != kNone && hasPrevious && hasSecond) {
          if (current.x == first.x && current.y == first.y) {
            if (int32_t r = w->joint(w, &previous, &current, &second)) return r;
          } else {
            if (int32_t r = w->joint(w, &previous, &current, &first)) return r;
            if (int32_t r = w->segment(w, &current, &first)) return r;
            if (int32_t r = w->joint(w, &current, &first, &second)) return r;
          }
        }
        state = kNone;
        break;
      default:
        return -1;
    }
  }
  // The buffer may stop without an end entry. Tips are then drawn only if the figure has a
  // segment.
  if (state == kSegments) return tips();
  return 0;
}
