// The rectangle shape (rectangles, rectangle clips and the rectangles of a
// rectangle set: right-angle rectangles as boxes with pixel-exact edges) and
// the solid brush.
#include <cmath>
#include <new>

#include "Imager/Path/curves.h"
#include "Imager/Path/img_path.h"
#include "Imager/Path/fill/outline_fill.h"
#include "shapes.h"
#include "Imager/src/img_job.h"
#include "Imager/Path/stroke/stroker.h"

namespace {

// The cast works only while base stays the first member of IMG_RectangleShape. Creation hands the
// shape out as a pointer to base, and IMG_RectangleShape_IsThin relies on the same layout.
IMG_RectangleShape* Rect(IMG_GeometricShape* s) { return reinterpret_cast<IMG_RectangleShape*>(s); }

int32_t RectDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, s);
  return 0;
}

// The rectangle as a closed figure of four points, through the matrix.
IMG_Path* AsPath(IMG_RectangleShape* r, IMG_GraphicsContext* gc) {
  // The caller owns the result and must destroy it. A figure that fails halfway is destroyed here,
  // so the caller gets all four points or null.
  IMG_Path* path = IMG_Path_Create(r->base.context, gc);
  if (!path) return nullptr;
  const IMG_Point p1 = r->corner1, p2 = r->corner2;
  const IMG_Point sides[3] = {{p2.x, p1.y}, p2, {p1.x, p2.y}};
  if (IMG_Path_MoveTo(path, &p1, 1, 1) != 0 || IMG_Path_LineTo(path, sides, 3, 1) != 0 ||
      IMG_Path_Close(path) != 0) {
    IMG_Path_Destroy(path);
    return nullptr;
  }
  return path;
}

// One pixel edge off the far sides, by the orientation of the matrix.
void TrimEdge(IMG_Orientation o, IMG_Point& p0, IMG_Point& p1) {
  // The codes come in pairs that trim the same sides. With x from 10 to 50, moving p1 gives 10 to
  // 49 and moving p0 gives 11 to 50. A code not listed leaves the box at its full size.
  switch (o) {
    case 0:
    case 127:
      p1.x -= 1;
      p1.y -= 1;
      break;
    case 9:
    case 118:
      p0.x += 1;
      p1.y -= 1;
      break;
    case 18:
    case 109:
      p0.x += 1;
      p0.y += 1;
      break;
    case 27:
    case 100:
      p1.x -= 1;
      p0.y += 1;
      break;
    default:
      break;
  }
}

// Takes device corners: RectFill transforms them first, RectFillDevice passes its own as they
// stand. Snapping comes before trimming, so the trim takes a whole pixel off the snapped edge.
int32_t PaintBox(IMG_RectangleShape* r, IMG_PageInterface* pi, const IMG_GraphicsContext* gc, IMG_Point p0,
                 IMG_Point p1) {
  if (!IMG_Geometry_Sane(&p0, 1) || !IMG_Geometry_Sane(&p1, 1)) return -1;
  if (gc->adjustStroke) {
    p0 = {IMG_SnapCoordinate(p0.x), IMG_SnapCoordinate(p0.y)};
    p1 = {IMG_SnapCoordinate(p1.x), IMG_SnapCoordinate(p1.y)};
  }
  if (!r->exact) TrimEdge(IMG_Matrix_Orientation(&gc->ctm), p0, p1);
  // Rows are whole and inclusive while x stays fractional: an exact box from y 10 to 40 gives rows
  // 10 to 39. The sanity test has to come first, because casting a float beyond the int32_t range
  // is undefined.
  IMG_Box box{static_cast<int32_t>(std::trunc(p0.y + 0.5f)), static_cast<int32_t>(std::trunc(p1.y + 0.5f)) - 1,
                    p0.x, p1.x};
  int32_t addX = 1, addY = 1;
  if (gc->graphicModeFill && (gc->clipGuard || IMG_IsPlainCopy(gc))) {
    // A narrow box can round to no column at all. From 10.6 to 11.2 both edges round to 11, so x
    // becomes 11 to 12 around the middle and addX drops to 0. A width of zero is left alone.
    if (p0.x < p1.x && std::trunc(p0.x + 0.5f) >= std::trunc(p1.x + 0.5f)) {
      const float c = std::trunc((p0.x + p1.x) / 2 + 0.5f);
      box.x0 = c;
      box.x1 = c + 1;
      addX = 0;
    }
    // For y from 20.1 to 20.3 the rows come out as 20 to 19, an empty range, and the middle sets
    // both to 20.
    if (p0.y < p1.y && box.y1 < box.y0) {
      box.y0 = box.y1 = static_cast<int32_t>(std::trunc((p0.y + p1.y) / 2 + 0.5f));
      addY = 0;
    }
  }
  return pi->box(pi, &box, addX, addY) == 0 ? 0 : -1;
}

int32_t RectFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  IMG_RectangleShape* r = Rect(s);
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 0, IMG_RectangleShape_IsThin, s, gc};
  if (IMG_TagFilter_Begin(f, pi, &d) != 0) return -1;
  int32_t result;
  // Only an orientation of zero or more is painted as a box; otherwise the corners go as a path
  // whose points AsPath has already put through the matrix.
  if (IMG_Matrix_Orientation(&gc->ctm) < 0) {
    IMG_Path* path = AsPath(r, gc);
    if (!path) return -1;
    result = IMG_Path_Fill_NOTRANSFORM(path, s->context, pi, f, gc);
    IMG_Path_Destroy(path);
  } else {
    IMG_Point p0, p1;
    IMG_Matrix_TransformBox(&gc->ctm, &r->corner1, &r->corner2, &p0, &p1);
    result = PaintBox(r, pi, gc, p0, p1);
  }
  if (result != 0) return -1;
  return IMG_TagFilter_End(f, pi);
}

int32_t RectFillDevice(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  IMG_RectangleShape* r = Rect(s);
  return PaintBox(r, pi, gc, r->corner1, r->corner2);
}

int32_t RectStroke(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  IMG_RectangleShape* r = Rect(s);
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 1, nullptr, s, gc};
  if (IMG_TagFilter_Begin(f, pi, &d) != 0) return -1;
  int32_t result;
  if (gc->lineType >= 2) {
    IMG_Path* path = AsPath(r, gc);
    if (!path) return -1;
    result = IMG_Path_Stroke(path, s->context, pi, f, gc);
    IMG_Path_Destroy(path);
  } else {
    IMG_Stroker* pen = IMG_Stroker_Create(s->context, pi, f, gc);
    if (!pen) return -1;
    IMG_Point p0, p1;
    if (IMG_Matrix_TransformBox(&gc->ctm, &r->corner1, &r->corner2, &p0, &p1) != 0 ||
        !IMG_Geometry_Sane(&p0, 1) || !IMG_Geometry_Sane(&p1, 1)) {
      IMG_Stroker_Destroy(pen);
      return -1;
    }
    if (!r->exact) TrimEdge(IMG_Matrix_Orientation(&gc->ctm), p0, p1);
    // Type 0 pulls the stroke inside the rectangle by half the pen: width 6 turns 10 to 50 into 13
    // to 47. Type 1 stays centred on the edge. Snapping follows, so it acts on the inset line.
    if (gc->lineType == 0 && pen->width > 1) {
      const float h = pen->width / 2;
      p0 = {p0.x + h, p0.y + h};
      p1 = {p1.x - h, p1.y - h};
    }
    if (gc->adjustStroke) {
      p0 = {IMG_SnapCoordinate(p0.x), IMG_SnapCoordinate(p0.y)};
      p1 = {IMG_SnapCoordinate(p1.x), IMG_SnapCoordinate(p1.y)};
    }
    const IMG_Point A = p0, B{p1.x, p0.y}, C = p1, D{p0.x, p1.y};
    // The outline is closed, so it has four joints and no tips. After a failure the remaining
    // calls are skipped, but the pen is still destroyed.
    result = pen->segment(pen, &A, &B);
    if (result == 0) result = pen->segment(pen, &B, &C);
    if (result == 0) result = pen->segment(pen, &C, &D);
    if (result == 0) result = pen->segment(pen, &D, &A);
    if (result == 0) result = pen->joint(pen, &A, &B, &C);
    if (result == 0) result = pen->joint(pen, &B, &C, &D);
    if (result == 0) result = pen->joint(pen, &C, &D, &A);
    if (result == 0) result = pen->joint(pen, &D, &A, &B);
    if (result == 0) result = IMG_Stroker_FillCollected(pen, s->context, pi, gc);
    IMG_Stroker_Destroy(pen);
  }
  if (result != 0) return -1;
  return IMG_TagFilter_End(f, pi);
}

int32_t RectAppend(IMG_GeometricShape*, IMG_Path*, IMG_GraphicsContext*, int32_t) { return -1; }

int32_t BrushDestroy(IMG_Brush* b) {
  // The context is stored inside the block being freed, so IMG_Free works from a copy.
  IMG_Context context = b->context;
  IMG_Free(&context, b);
  return 0;
}

// Converts the colour to RGB in place and marks it so, which makes a second call change nothing.
// BrushSelect sends the three bytes as they are, so a grey brush has to be realized before it is
// selected.
int32_t BrushRealize(IMG_Brush* b, const IMG_Matrix*) {
  auto* s = reinterpret_cast<IMG_SolidBrush*>(b);
  // Grey is counted down from white: 55 becomes 200 in all three bytes. A space other than 0 or 1
  // ends as black.
  if (s->colorSpace == 1) {
    const uint8_t g = static_cast<uint8_t>(255 - s->color[0]);
    s->color[0] = s->color[1] = s->color[2] = g;
  } else if (s->colorSpace != 0) {
    s->color[0] = s->color[1] = s->color[2] = 0;
  }
  s->colorSpace = 0;
  return 0;
}

int32_t BrushSelect(IMG_Brush* b, IMG_PageInterface* pi) {
  const uint8_t* c = reinterpret_cast<IMG_SolidBrush*>(b)->color;
  return pi->setSolidColor(pi, c[0], c[1], c[2]) == 0 ? 0 : -1;
}

}  // namespace

int32_t IMG_RectangleShape_IsThin(const void* shape, const IMG_GraphicsContext* gc) {
  if (IMG_Matrix_Orientation(&gc->ctm) < 0) return 0;
  auto* r = static_cast<const IMG_RectangleShape*>(shape);
  IMG_Point p0, p1;
  IMG_Matrix_TransformBox(&gc->ctm, &r->corner1, &r->corner2, &p0, &p1);
  const auto* job = static_cast<const IMG_Job*>(r->base.context->job);
  // A resolution of 600 gives the factor 3, the same as having no job. A side of up to 24 is then
  // thin, and so is an area below 900: 25 by 30 is thin, 30 by 31 is not.
  const double rx = job ? job->outputResolutionX / 200.0 : 3.0;
  const double ry = job ? job->outputResolutionY / 200.0 : 3.0;
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  return (8 * rx >= dx || 8 * ry >= dy || (dx * dy > 0 && dx * dy < 100 * rx * ry)) ? 1 : 0;
}

IMG_GeometricShape* IMG_RectangleShape_Create(IMG_Context* context, const IMG_Point* c1, const IMG_Point* c2,
                                              uint8_t exact) {
  if (!context || !c1 || !c2) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_RectangleShape));
  if (!block) return nullptr;
  auto* r = new (block) IMG_RectangleShape{};
  // The shape keeps the context pointer, so the context must outlive it. The solid brush stores a
  // copy instead.
  r->base = {RectDestroy, RectFill, RectFillDevice, RectStroke, RectAppend, context};
  r->corner1 = *c1;
  r->corner2 = *c2;
  r->exact = exact;
  return &r->base;
}

IMG_Brush* IMG_SolidBrush_Create(IMG_Context* context, int32_t colorSpace, uint8_t red, uint8_t green,
                                 uint8_t blue) {
  if (!context) return nullptr;
  const uint8_t color[3] = {red, green, blue};
  void* block = IMG_Alloc(context, sizeof(IMG_SolidBrush));
  if (!block) return nullptr;
  auto* b = new (block) IMG_SolidBrush{};
  b->base = {BrushDestroy, BrushRealize, BrushSelect, 1, *context};
  b->colorSpace = colorSpace;
  b->color[0] = color[0];
  b->color[1] = color[1];
  b->color[2] = color[2];
  return &b->base;
}
