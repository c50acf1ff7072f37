/*
 * Builds a path of flattened figures and hands it to the outline filler or the stroker. Moves,
 * lines and curves work on a checked copy of the caller's points, transformed on request, and
 * append entries to the path buffer, with curves flattened on the way in. The state steers the
 * calls: new has no current point, point has one that is not yet written as a figure start, and
 * open has a figure under way. The current point and figure start are kept both as given and as
 * stored. Filling and stroking finish an open figure first, inside a tag filter bracket.
 */
#include "img_path.h"

#include <cmath>
#include <new>

#include "curves.h"
#include "Imager/Path/fill/outline_fill.h"
#include "Imager/Path/stroke/path_stroker.h"
#include "Imager/Path/stroke/stroker.h"

// Truncation goes towards zero: 3.7 gives trunc(3.95) + 0.25 = 3.25 and 3.8 gives trunc(4.05) +
// 0.25 = 4.25. The step around zero is wider, so -1 and 0.5 both give 0.25.
float IMG_SnapCoordinate(float v) { return std::trunc(v + 0.25f) + 0.25f; }

namespace {

// The caller's points, transformed and snapped as the path stores them, in
// a copy from the imager heap. Null for coordinates the flattener and the
// filler cannot handle (not finite or far off any page).
IMG_Point* DevicePoints(IMG_Path* p, const IMG_Point* points, int32_t count, int32_t transform) {
  // The caller owns the result and returns it with IMG_Free. Because this is a copy, it can be
  // transformed in place while the original points stay available for the currentGiven and
  // figureStartGiven fields.
  auto* copy = static_cast<IMG_Point*>(IMG_Alloc(p->context, static_cast<uint32_t>(count) * sizeof(IMG_Point)));
  if (!copy) return nullptr;
  for (int32_t i = 0; i < count; ++i) copy[i] = points[i];
  if (transform) {
    IMG_Matrix_TransformPoints(&p->graphicsContext->ctm, count, copy, copy);
    if (p->graphicsContext->adjustStroke) {
      for (int32_t i = 0; i < count; ++i) copy[i] = {IMG_SnapCoordinate(copy[i].x), IMG_SnapCoordinate(copy[i].y)};
    }
  }
  // Checked after the transform, because a large matrix can push ordinary input out of range.
  if (!IMG_Geometry_Sane(copy, count)) {
    IMG_Free(p->context, copy);
    return nullptr;
  }
  return copy;
}

// In state 2 a figure starts at the current point before lines or curves.
int32_t StartAtCurrent(IMG_Path* p) {
  if (p->state != IMG_PATH_POINT) return 0;
  // A single move is only remembered until something is drawn from it, so two moves in a row leave
  // no entry for the first.
  if (IMG_PathBuffer_AddPoints(p->buffer, &p->current, 1) != 0) return -1;
  p->state = IMG_PATH_OPEN;
  return 0;
}

int32_t FillWith(IMG_Path* p, IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                 IMG_GraphicsContext* gc, int32_t transform) {
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 0, nullptr, p, gc};
  if (IMG_TagFilter_Begin(filter, pi, &d) != 0) return -1;
  // Only an open state needs the extra entry: otherwise the buffer is empty or its last figure
  // already has an end or close entry. A lone pending move is not in the buffer and adds nothing
  // to the fill.
  if (p->state == IMG_PATH_OPEN && IMG_PathBuffer_AddClose(p->buffer) != 0) return -1;
  if (IMG_Shape_RenderOutline(transform, p->buffer, context, pi, gc) != 0) return -1;
  return IMG_TagFilter_End(filter, pi);
}

}  // namespace

IMG_Path* IMG_Path_Create(IMG_Context* context, IMG_GraphicsContext* gc) {
  if (!context) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_Path));
  if (!block) return nullptr;
  auto* p = new (block) IMG_Path{};
  p->context = context;
  // The functions here read this pointer only when a call asks for a transform, and stroking
  // replaces it with its own argument.
  p->graphicsContext = gc;
  p->buffer = IMG_PathBuffer_Create(context);
  if (!p->buffer) {
    IMG_Free(context, p);
    return nullptr;
  }
  p->state = IMG_PATH_NEW;
  return p;
}

int32_t IMG_Path_Destroy(IMG_Path* p) {
  if (!p) return 0;
  IMG_PathBuffer_Destroy(p->buffer);
  IMG_Free(p->context, p);
  return 0;
}

int32_t IMG_Path_MoveTo(IMG_Path* p, const IMG_Point* points, int32_t count, int32_t transform) {
  if (!p || !points || count < 1) return -1;
  IMG_Point* dev = DevicePoints(p, points, count, transform);
  if (!dev) return -1;
  int32_t result = 0;
  // A move abandons the previous figure without joining it to its start, so it gets an end entry
  // and not a close.
  if (p->state == IMG_PATH_OPEN && IMG_PathBuffer_AddEnd(p->buffer) != 0) {
    result = -1;
  } else if (count == 1) {
    p->current = p->figureStart = dev[0];
    p->currentGiven = p->figureStartGiven = points[0];
    p->state = IMG_PATH_POINT;
  } else if (IMG_PathBuffer_AddPoints(p->buffer, dev, count) != 0) {
    result = -1;
  } else {
    // With several points the first is the figure start and the rest are line ends. For three
    // points the start is points[0], the current point is points[2], and the figure is open at
    // once.
    p->figureStart = dev[0];
    p->figureStartGiven = points[0];
    p->current = dev[count - 1];
    p->currentGiven = points[count - 1];
    p->state = IMG_PATH_OPEN;
  }
  IMG_Free(p->context, dev);
  return result;
}

int32_t IMG_Path_LineTo(IMG_Path* p, const IMG_Point* points, int32_t count, int32_t transform) {
  if (!p || !points || count < 1 || p->state == IMG_PATH_NEW) return -1;
  // Conversion comes before StartAtCurrent, so a refused coordinate leaves a pending move
  // unwritten and the state as it was.
  IMG_Point* dev = DevicePoints(p, points, count, transform);
  if (!dev) return -1;
  int32_t result = -1;
  if (StartAtCurrent(p) == 0 && IMG_PathBuffer_AddLinePoints(p->buffer, dev, count) == 0) {
    p->current = dev[count - 1];
    p->currentGiven = points[count - 1];
    result = 0;
  }
  IMG_Free(p->context, dev);
  return result;
}

int32_t IMG_Path_CurveTo(IMG_Path* p, const IMG_Point* points, int32_t count, int32_t transform) {
  if (!p || !points || count < 3 || count % 3 != 0 || p->state == IMG_PATH_NEW) return -1;
  // Checked whole before anything is flattened.
  IMG_Point* dev = DevicePoints(p, points, count, 0);
  if (!dev) return -1;
  if (transform) {
    IMG_Matrix_TransformPoints(&p->graphicsContext->ctm, count, dev, dev);
    // Only segment ends (index 2, 5, 8 and so on) are snapped; control points keep their
    // transformed place.
    for (int32_t i = 2; i < count && p->graphicsContext->adjustStroke; i += 3)
      dev[i] = {IMG_SnapCoordinate(dev[i].x), IMG_SnapCoordinate(dev[i].y)};
  }
  int32_t result = (IMG_Geometry_Sane(dev, count) && StartAtCurrent(p) == 0) ? 0 : -1;
  for (int32_t i = 0; result == 0 && i < count; i += 3) {
    // The record wants start, end, then both controls, while the caller gives both controls and
    // then the end. For six points the second record is dev[2], dev[5], dev[3], dev[4].
    const IMG_BezierRecord r{p->current, dev[i + 2], dev[i], dev[i + 1]};
    if (IMG_Bezier_AddCurves(p->buffer, &r, 1) != 0) {
      result = -1;
      break;
    }
    // Advanced per segment: the next record starts here, and if a later segment fails the current
    // point is still the end of the last one completed.
    p->current = dev[i + 2];
    p->currentGiven = points[i + 2];
  }
  IMG_Free(p->context, dev);
  return result;
}

int32_t IMG_Path_Close(IMG_Path* p) {
  if (!p) return -1;
  // Closing with no open figure succeeds and writes nothing, whereas IMG_Path_EndFigure fails in
  // that case.
  if (p->state != IMG_PATH_OPEN) return 0;
  if (IMG_PathBuffer_AddClose(p->buffer) != 0) return -1;
  // The next line or curve then starts a new figure from the old start, which StartAtCurrent
  // writes when needed.
  p->current = p->figureStart;
  p->currentGiven = p->figureStartGiven;
  p->state = IMG_PATH_POINT;
  return 0;
}

int32_t IMG_Path_EndFigure(IMG_Path* p) {
  if (!p || p->state != IMG_PATH_OPEN) return -1;
  if (IMG_PathBuffer_AddEnd(p->buffer) != 0) return -1;
  p->current = p->figureStart;
  p->currentGiven = p->figureStartGiven;
  p->state = IMG_PATH_POINT;
  return 0;
}

int32_t IMG_Path_GetCurrentPoint(IMG_Path* p, IMG_Point* point, int32_t device) {
  if (!p || !point || p->state == IMG_PATH_NEW) return -1;
  *point = device ? p->current : p->currentGiven;
  return 0;
}

int32_t IMG_Path_Reset(IMG_Path* p) {
  if (!p) return -1;
  IMG_PathBuffer_Reset(p->buffer);
  // The stored points keep their old values, but this state stops them from being read as a
  // current point.
  p->state = IMG_PATH_NEW;
  return 0;
}

int32_t IMG_Path_MoveOrLineTo(IMG_Path* p, const IMG_Point* point, int32_t transform) {
  return p->state == IMG_PATH_NEW ? IMG_Path_MoveTo(p, point, 1, transform) : IMG_Path_LineTo(p, point, 1, transform);
}

int32_t IMG_Path_Fill(IMG_Path* p, IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                      IMG_GraphicsContext* gc) {
  if (!p) return -1;
  return FillWith(p, context, pi, filter, gc, 1);
}

int32_t IMG_Path_Fill_NOTRANSFORM(IMG_Path* p, IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                                  IMG_GraphicsContext* gc) {
  if (!p) return -1;
  return FillWith(p, context, pi, filter, gc, 0);
}

int32_t IMG_Path_Stroke(IMG_Path* p, IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                        IMG_GraphicsContext* gc) {
  if (!p || !gc) return -1;
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 1, nullptr, p, gc};
  if (IMG_TagFilter_Begin(filter, pi, &d) != 0) return -1;
  // The figure is ended, not closed, so no line back to its start is added. Unlike in
  // IMG_Path_EndFigure, the current point stays at the last line end.
  if (p->state == IMG_PATH_OPEN) {
    if (IMG_PathBuffer_AddEnd(p->buffer) != 0) return -1;
    p->state = IMG_PATH_POINT;
  }
  p->context = context;
  p->graphicsContext = gc;
  // The pen comes first because the walker is built around it; they are destroyed in the reverse
  // order.
  IMG_Stroker* pen = IMG_Stroker_Create(context, pi, filter, gc);
  if (!pen) return -1;
  IMG_PathStroker* walk = gc->lineType >= 2 ? IMG_PathStroker_CreateDashed(context, pi, gc, p, pen)
                                            : IMG_PathStroker_CreateSolid(context, pi, gc, p, pen);
  if (!walk) {
    IMG_Stroker_Destroy(pen);
    return -1;
  }
  int32_t result = IMG_PathStroker_Run(walk, p->buffer);
  // Walking the path feeds the pen, and what it has collected is filled only after the whole walk
  // succeeded. Both objects are released before the result is looked at, so a failure does not
  // leak them.
  if (result == 0) result = IMG_Stroker_FillCollected(pen, context, pi, gc);
  IMG_PathStroker_Destroy(walk);
  IMG_Stroker_Destroy(pen);
  if (result != 0) return result;
  return IMG_TagFilter_End(filter, pi);
}
