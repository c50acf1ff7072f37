// The drawing, image and path command types: create, compare, replay,
// destroy.
#include "recorded_draw_commands.h"

#include <cmath>
#include <limits>

#include "recorded_payload.h"

using namespace velgfx::rop;

namespace {

// Counts are later cast to uint16_t, so this range has to be checked first: 65536 would be stored
// as 0 and the real buffer length would be lost. The bound also keeps the size sums in the create
// functions within int32_t, for example 64 + 8 * 65535 = 524344.
bool ValidCount(int32_t count) { return count >= 0 && count <= 0xFFFF; }

// ----- DrawLine

int32_t LineCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_DrawLine>(c, o, eq, [](const auto& a, const auto& b) {
    // The counts are compared first, so by the time SameBytes runs the length taken from a also
    // fits b's buffer. A point takes 8 bytes, so two lines of three points compare 24 bytes.
    return a.count == b.count && SameBytes(a.points, b.points, int64_t(a.count) * 8);
  });
}

int32_t LineExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* self = As<IMG_Command_DrawLine>(c);
  IMG_Point* points = nullptr;
  // The take receives the address of the command's field as well as the local pointer, so it can
  // change what the command holds. If it fails, the filter is not called at all.
  if (IMG_Command_TakeTyped(c, &self->points, &points, self->count * 8, move) != 0) return -1;
  return f->DrawLine(f, self->count, points);
}

int32_t LineDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_DrawLine>(c)->points); }

// ----- DrawScanline

int32_t ScanCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_DrawScanline>(c, o, eq, [](const auto& a, const auto& b) {
    // One count governs both arrays: each entry has 8 bytes in spans and 2 bytes in widths.
    // Checking it first keeps both byte comparisons within the buffers of a and b.
    return a.count == b.count && SameBytes(a.spans, b.spans, int64_t(a.count) * 8) &&
           SameBytes(a.widths, b.widths, int64_t(a.count) * 2);
  });
}

int32_t ScanExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* self = As<IMG_Command_DrawScanline>(c);
  IMG_Point* spans = nullptr;
  int16_t* widths = nullptr;
  if (IMG_Command_TakeTyped(c, &self->spans, &spans, self->count * 8, move) != 0) return -1;
  // Both buffers must be in hand before the filter is called. If this second take fails, the first
  // one has already succeeded and must be undone, so that the command does not end up with only
  // half of its data.
  if (IMG_Command_TakeTyped(c, &self->widths, &widths, self->count * 2, move) != 0) {
    IMG_Command_ReturnTyped(c, &self->spans, spans, move);
    return -1;
  }
  return f->DrawScanline(f, self->count, spans, widths);
}

int32_t ScanDestroy(IMG_Command* c) {
  auto* self = As<IMG_Command_DrawScanline>(c);
  return DestroyWith(c, self->spans, self->widths);
}

// ----- DrawRectangle

int32_t RectCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_DrawRectangle>(c, o, eq, [](const auto& a, const auto& b) {
    return SamePoint(a.corner1, b.corner1) && SamePoint(a.corner2, b.corner2) && a.flag == b.flag;
  });
}

// The move argument has no name because this payload holds no separate buffer that could change
// hands. The filter gets pointers into the command itself, which are valid only as long as the
// command exists.
int32_t RectExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* self = As<IMG_Command_DrawRectangle>(c);
  return f->DrawRectangle(f, &self->corner1, &self->corner2, self->flag);
}

// ----- DrawRectangleSet

int64_t BlockBytes(const IMG_Command_DrawRectangleSet& s) { return int64_t(s.blocks) * 4; }
// The five arrays come in two lengths: lines, columns and heights have one 4-byte entry per block,
// x and widths one per rectangle. With 2 blocks and 5 rectangles that is 8 bytes and 20 bytes.
// Stored counts stay within 65535, so a result is at most 262140 and the narrowing to int32_t in
// SetExecute loses nothing.
int64_t RectBytes(const IMG_Command_DrawRectangleSet& s) { return int64_t(s.count) * 4; }

int32_t SetCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_DrawRectangleSet>(c, o, eq, [](const auto& a, const auto& b) {
    // Both counts have to agree before the arrays are looked at, because BlockBytes and RectBytes
    // are worked out from a alone and then applied to b as well.
    return a.count == b.count && a.blocks == b.blocks && a.value == b.value &&
           SameBytes(a.lines, b.lines, BlockBytes(a)) && SameBytes(a.columns, b.columns, BlockBytes(a)) &&
           SameBytes(a.heights, b.heights, BlockBytes(a)) && SameBytes(a.x, b.x, RectBytes(a)) &&
           SameBytes(a.widths, b.widths, RectBytes(a));
  });
}

// The filter's rectangle-set arrays are the callee's only when the hand-over
// flag says so; a replay that keeps the command lends its own arrays for the
// call instead of handing over copies nobody would free.
int32_t SetExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_DrawRectangleSet>(c);
  // The arguments first point straight at the command's own arrays, with the hand-over flag at 0.
  // They are used in this form only when the command is to be kept.
  IMG_RectangleSetArgs args{s->count, s->blocks, s->value, s->lines, s->columns, s->heights, s->x, s->widths, 0};
  if (!move) return f->DrawRectangleSet(f, &args);
  int32_t* lines = nullptr;
  int32_t* columns = nullptr;
  float* heights = nullptr;
  float* x = nullptr;
  float* widths = nullptr;
  // The takes are chained through ok, so the first failure stops the ones after it. The local
  // pointers start as null, which leaves those that were never reached null for the undo step
  // below.
  bool ok = IMG_Command_TakeTyped(c, &s->lines, &lines, int32_t(BlockBytes(*s)), move) == 0;
  ok = ok && IMG_Command_TakeTyped(c, &s->columns, &columns, int32_t(BlockBytes(*s)), move) == 0;
  ok = ok && IMG_Command_TakeTyped(c, &s->heights, &heights, int32_t(BlockBytes(*s)), move) == 0;
  ok = ok && IMG_Command_TakeTyped(c, &s->x, &x, int32_t(RectBytes(*s)), move) == 0;
  ok = ok && IMG_Command_TakeTyped(c, &s->widths, &widths, int32_t(RectBytes(*s)), move) == 0;
  if (!ok) {
    // The undo covers all five arrays without working out which take failed. Each call pairs a
    // field with the local pointer that was taken from it, so the pairs must stay matched if an
    // array is added or reordered.
    IMG_Command_ReturnTyped(c, &s->lines, lines, move);
    IMG_Command_ReturnTyped(c, &s->columns, columns, move);
    IMG_Command_ReturnTyped(c, &s->heights, heights, move);
    IMG_Command_ReturnTyped(c, &s->x, x, move);
    IMG_Command_ReturnTyped(c, &s->widths, widths, move);
    return -1;
  }
  // All five arrays are now held by the local pointers, so the arguments are rebuilt around them
  // with the hand-over flag at 1. From here on the arrays are the filter's, and this function does
  // not touch them again, whatever the call returns.
  args = {s->count, s->blocks, s->value, lines, columns, heights, x, widths, 1};
  return f->DrawRectangleSet(f, &args);
}

int32_t SetDestroy(IMG_Command* c) {
  auto* s = As<IMG_Command_DrawRectangleSet>(c);
  // The list has to name each buffer that SetCreate's two branches store in the command; a new
  // array field needs an entry here, in the compare and in the take and undo lists.
  return DestroyWith(c, s->lines, s->columns, s->heights, s->x, s->widths);
}

// ----- Circle, Ellipse, RoundRectangle

int32_t CircleCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_Circle>(c, o, eq, [](const auto& a, const auto& b) {
    // Coordinates, radius and angles are compared exactly, with no tolerance, so circles that
    // differ only by rounding count as different. The filled flag is part of the test because it
    // decides which filter function the replay calls.
    return SamePoint(a.centre, b.centre) && a.radius == b.radius && a.startAngle == b.startAngle &&
           a.endAngle == b.endAngle && a.arcKind == b.arcKind && a.filled == b.filled;
  });
}

int32_t CircleExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_Circle>(c);
  // The arguments are a local copy of the payload, so the command keeps its values and can be
  // replayed again.
  const IMG_CircleArgs args{s->centre.x, s->centre.y, s->radius, s->startAngle, s->endAngle, s->arcKind};
  // One command type serves two operations: filled set draws the circle at once, filled clear adds
  // it to the current path. Ellipse, round rectangle and Bezier commands make the same choice.
  return s->filled ? f->DrawCircle(f, &args) : f->AddCirclePath(f, &args);
}

int32_t EllipseCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_Ellipse>(c, o, eq, [](const auto& a, const auto& b) {
    // The two radii are compared separately and in order, so an ellipse with rx 2 and ry 3 does
    // not match one with rx 3 and ry 2, even if a rotation would make them look alike.
    return SamePoint(a.centre, b.centre) && a.rx == b.rx && a.ry == b.ry && a.startAngle == b.startAngle &&
           a.endAngle == b.endAngle && a.arcKind == b.arcKind && a.filled == b.filled;
  });
}

int32_t EllipseExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_Ellipse>(c);
  const IMG_EllipseArgs args{s->centre.x, s->centre.y, s->rx, s->ry, s->startAngle, s->endAngle, s->arcKind};
  return s->filled ? f->DrawEllipse(f, &args) : f->AddEllipsePath(f, &args);
}

int32_t RoundCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_RoundRectangle>(c, o, eq, [](const auto& a, const auto& b) {
    // The corners are compared as given and not sorted first. The same rectangle described by its
    // other pair of corners, or with the two swapped, counts as different.
    return SamePoint(a.corner1, b.corner1) && SamePoint(a.corner2, b.corner2) && a.rx == b.rx && a.ry == b.ry &&
           a.filled == b.filled;
  });
}

int32_t RoundExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_RoundRectangle>(c);
  // The two stored corners are spread out again into the four separate coordinates from which the
  // create function built them. The order x1, y1, x2, y2 matters, as the initializer goes by
  // position.
  const IMG_RoundRectArgs args{s->corner1.x, s->corner1.y, s->corner2.x, s->corner2.y, s->rx, s->ry, 0};
  return s->filled ? f->DrawRoundRectangle(f, &args) : f->AddRoundRectanglePath(f, &args);
}

// ----- Bezier

int32_t BezierCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_Bezier>(c, o, eq, [](const auto& a, const auto& b) {
    // An entry is 24 bytes, three points of 8 bytes each, so count is the number of curve segments
    // and not of points. Two segments compare 48 bytes.
    return SamePoint(a.start, b.start) && a.count == b.count &&
           SameBytes(a.points, b.points, int64_t(a.count) * 24);
  });
}

int32_t BezierExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_Bezier>(c);
  IMG_Point* points = nullptr;
  // The byte length follows the segment count: 24 per segment, at most 24 * 65535 = 1572840, which
  // fits in int32_t.
  if (IMG_Command_TakeTyped(c, &s->points, &points, s->count * 24, move) != 0) return -1;
  // Only the drawing form passes the stored start point on. The path form gets just the segments,
  // so a start point given for an unfilled curve has no effect on the replay.
  return s->filled ? f->DrawBezier(f, &s->start, points, s->count) : f->AddBezierPath(f, points, s->count);
}

int32_t BezierDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_Bezier>(c)->points); }

// ----- DrawImage

// Every field but the release flags and the two bytes after them.
bool SameImageBlock(const IMG_ImageRecord& a, const IMG_ImageRecord& b) {
  // Floating-point fields are tested with ==, so a NaN in any of them makes two blocks unequal
  // even when their bits are the same. The three size fields in this list also guard the buffer
  // comparisons in ImageCompare.
  return a.x == b.x && a.y == b.y && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx &&
         a.ty == b.ty && a.width == b.width && a.rowSize == b.rowSize && a.height == b.height &&
         a.colorSpace == b.colorSpace && a.order == b.order && a.depth == b.depth && a.imageSize == b.imageSize &&
         a.mask == b.mask && a.maskSize == b.maskSize && a.paletteEntries == b.paletteEntries &&
         a.paletteByteSize == b.paletteByteSize && a.enlargementEnable == b.enlargementEnable &&
         a.markPreservingEnable == b.markPreservingEnable && a.averagingBound == b.averagingBound &&
         a.enlargementValue == b.enlargementValue && a.scaleX == b.scaleX && a.scaleY == b.scaleY;
}

int32_t ImageCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_DrawImage>(c, o, eq, [](const auto& a, const auto& b) {
    // SameImageBlock must stay first: it proves that mask, palette and image sizes agree, and only
    // then are a's sizes valid for b's buffers. It also settles cheap differences before the pixel
    // data is read.
    return SameImageBlock(a.block, b.block) && SameBytes(a.maskData, b.maskData, a.block.maskSize) &&
           SameBytes(a.palette, b.palette, a.block.paletteByteSize) &&
           SameBytes(a.imageData, b.imageData, a.block.imageSize);
  });
}

int32_t ImageExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_DrawImage>(c);
  uint8_t* mask = nullptr;
  uint8_t* palette = nullptr;
  uint8_t* image = nullptr;
  // Mask, palette and image are taken one after another, and each failure path gives back exactly
  // what was taken before it. A failure here has nothing to undo; one at the image has two buffers
  // to return.
  if (IMG_Command_TakeTyped(c, &s->maskData, &mask, s->block.maskSize, move) != 0) return -1;
  if (IMG_Command_TakeTyped(c, &s->palette, &palette, s->block.paletteByteSize, move) != 0) {
    IMG_Command_ReturnTyped(c, &s->maskData, mask, move);
    return -1;
  }
  if (IMG_Command_TakeTyped(c, &s->imageData, &image, s->block.imageSize, move) != 0) {
    IMG_Command_ReturnTyped(c, &s->maskData, mask, move);
    IMG_Command_ReturnTyped(c, &s->palette, palette, move);
    return -1;
  }
  // The filter may adjust its block; the command keeps its own.
  IMG_ImageRecord block = s->block;
  return f->DrawImage(f, &block, mask, palette, image, nullptr);
}

int32_t ImageDestroy(IMG_Command* c) {
  auto* s = As<IMG_Command_DrawImage>(c);
  // These are the same three buffers that the create function stores or copies. The block lives
  // inside the command and needs no release of its own.
  return DestroyWith(c, s->maskData, s->palette, s->imageData);
}

// ----- DrawImageMask

bool SameMaskBlock(const IMG_ImageMaskRecord& a, const IMG_ImageMaskRecord& b) {
  return a.x == b.x && a.y == b.y && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx &&
         a.ty == b.ty && a.width == b.width && a.height == b.height && a.dataSize == b.dataSize &&
         a.invertedPolarity == b.invertedPolarity && a.smoothingEnableA == b.smoothingEnableA &&
         a.smoothingEnableB == b.smoothingEnableB && a.smoothingValueA == b.smoothingValueA &&
         a.smoothingValueB == b.smoothingValueB;
}

// Masks of equal blocks with other bits are other drawings: the bits count.
int32_t MaskCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_DrawImageMask>(c, o, eq, [](const auto& a, const auto& b) {
    // The block comparison comes first because it includes dataSize, the length that is then used
    // for the bits of both masks.
    return SameMaskBlock(a.block, b.block) && SameBytes(a.data, b.data, a.block.dataSize);
  });
}

int32_t MaskExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_DrawImageMask>(c);
  uint8_t* data = nullptr;
  if (IMG_Command_TakeTyped(c, &s->data, &data, s->block.dataSize, move) != 0) return -1;
  // The filter works on a local copy of the block, so changes it makes there do not reach the
  // command or a later replay or comparison.
  IMG_ImageMaskRecord block = s->block;
  return f->DrawImageMask(f, &block, data);
}

int32_t MaskDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_DrawImageMask>(c)->data); }

// ----- path commands without operands, MovePoint, AddRectanglePath, AddLinePath, ClipPath

int32_t InitPathExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  // InitPath, ClosePath and DrawPath carry no operands, so the replay is a single filter call. A
  // command or filter that fails the Runnable test gives -1, as in the other replay functions.
  return Runnable(c, f) ? f->InitPath(f) : -1;
}
int32_t ClosePathExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  return Runnable(c, f) ? f->ClosePath(f) : -1;
}
int32_t DrawPathExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  return Runnable(c, f) ? f->DrawPath(f) : -1;
}

int32_t MoveCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_MovePoint>(
      c, o, eq, [](const auto& a, const auto& b) { return SamePoint(a.point, b.point); });
}
int32_t MoveExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  // The filter reads the point directly from the command, so no buffer changes hands and the move
  // argument is ignored.
  return Runnable(c, f) ? f->MovePoint(f, &As<IMG_Command_MovePoint>(c)->point) : -1;
}

int32_t RectPathCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_AddRectanglePath>(
      c, o, eq, [](const auto& a, const auto& b) { return SamePoint(a.corner, b.corner); });
}
int32_t RectPathExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  return Runnable(c, f) ? f->AddRectanglePath(f, &As<IMG_Command_AddRectanglePath>(c)->corner) : -1;
}

int32_t LinePathCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_AddLinePath>(c, o, eq, [](const auto& a, const auto& b) {
    // As with DrawLine, the count is settled before the bytes, which keeps the comparison within
    // both point buffers.
    return a.count == b.count && SameBytes(a.points, b.points, int64_t(a.count) * 8);
  });
}

// The operation copies the points; a command that leaves its only owner
// frees them afterwards.
int32_t LinePathExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_AddLinePath>(c);
  // The points are passed directly from the command, without a take. The last argument is twice
  // the point count, so three points give 3 and 6.
  const int32_t result = f->AddLinePath(f, s->points, s->count, 2 * s->count);
  // With more than one reference another holder may still replay or compare this command, so its
  // points must stay. The release comes after the filter call, which still reads them, and does
  // not depend on the call's result.
  if (move && c->referenceCount == 1) {
    Free(c->job, s->points);
    // Clearing the field keeps LinePathDestroy from passing the freed buffer to DestroyWith. The
    // count is left as it was, so the command must not be replayed after this point.
    s->points = nullptr;
  }
  return result;
}

int32_t LinePathDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_AddLinePath>(c)->points); }

int32_t ClipPathExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  return Runnable(c, f) ? f->ClipPath(f, As<IMG_Command_ClipPath>(c)->clipMode) : -1;
}

}  // namespace

IMG_Command* IMG_Command_DrawLine_Create(IMG_Context* job, int32_t count, IMG_Point* points) {
  // Zero points are allowed, and then the pointer may be null. Every failure returns before the
  // pointer is stored, so on nullptr the points still belong to the caller; on success the command
  // keeps the pointer itself and makes no copy.
  if (!ValidCount(count) || (count > 0 && !points)) return nullptr;
  // The size passed along counts the point data too: 64 plus 8 per point, so three points give 88.
  auto* c = MakeCommand<IMG_Command_DrawLine>(job, "IMG_Command_DrawLine", __LINE__, 64 + 8 * count,
                                              IMG_CODE_DRAW_LINE, IMG_KIND_DRAW, LineCompare, LineExecute,
                                              LineDestroy);
  if (!c) return nullptr;
  c->count = uint16_t(count);
  c->points = points;
  return &c->base;
}

IMG_Command* IMG_Command_DrawScanline_Create(IMG_Context* job, int32_t count, IMG_Point* spans, int16_t* widths) {
  // Both arrays must be present as soon as there is one entry, because the replay and the
  // comparison read them with the same count.
  if (!ValidCount(count) || (count > 0 && (!spans || !widths))) return nullptr;
  // An entry costs 10 bytes, 8 for the span and 2 for its width, so four entries give 72 + 40 =
  // 112.
  auto* c = MakeCommand<IMG_Command_DrawScanline>(job, "IMG_Command_DrawScanline", __LINE__, 72 + 10 * count,
                                                  IMG_CODE_DRAW_SCANLINE, IMG_KIND_DRAW, ScanCompare, ScanExecute,
                                                  ScanDestroy);
  if (!c) return nullptr;
  c->count = uint16_t(count);
  c->spans = spans;
  c->widths = widths;
  return &c->base;
}

IMG_Command* IMG_Command_DrawRectangle_Create(IMG_Context* job, const IMG_Point* corner1, const IMG_Point* corner2,
                                              uint8_t flag) {
  // The corners are copied into the command, so the caller's points need not outlive this call.
  // Both are required; there is no default corner.
  if (!corner1 || !corner2) return nullptr;
  auto* c = MakeCommand<IMG_Command_DrawRectangle>(job, "IMG_Command_DrawRectangle", __LINE__, 72,
                                                   IMG_CODE_DRAW_RECTANGLE, IMG_KIND_DRAW, RectCompare, RectExecute,
                                                   DestroyPlain);
  if (!c) return nullptr;
  c->corner1 = *corner1;
  c->corner2 = *corner2;
  c->flag = flag;
  return &c->base;
}

IMG_Command* IMG_Command_DrawRectangleSet_Create(IMG_Context* job, const IMG_RectangleSetArgs* set) {
  // Both counts are checked before the size sum further down uses them, and before they are cast
  // to uint16_t.
  if (!set || !ValidCount(set->count) || !ValidCount(set->blocks)) return nullptr;
  // Each group of arrays is required only if its own count is above zero. A set with 0 blocks and
  // 0 rectangles is accepted with all five pointers null.
  if ((set->blocks > 0 && (!set->lineCounts || !set->columnCounts || !set->heights)) ||
      (set->count > 0 && (!set->xPositions || !set->widths))) {
    return nullptr;
  }
  auto* c = MakeCommand<IMG_Command_DrawRectangleSet>(
      job, "IMG_Command_DrawRectangleSet", __LINE__, 120 + 8 * set->count + 8 * set->blocks,
      IMG_CODE_DRAW_RECTANGLE_SET, IMG_KIND_DRAW, SetCompare, SetExecute, SetDestroy);
  if (!c) return nullptr;
  c->count = uint16_t(set->count);
  c->blocks = uint16_t(set->blocks);
  c->value = set->startY;
  // The caller's owner flag decides who holds the arrays. If it is set, the command adopts the
  // pointers, and casting const away is what lets it release them later. If not, it makes copies
  // and the caller's arrays stay untouched.
  if (set->owner) {
    c->lines = const_cast<int32_t*>(set->lineCounts);
    c->columns = const_cast<int32_t*>(set->columnCounts);
    c->heights = const_cast<float*>(set->heights);
    c->x = const_cast<float*>(set->xPositions);
    c->widths = const_cast<float*>(set->widths);
    return &c->base;
  }
  bool ok = true;
  // The lengths are computed from the new command, so count and blocks must already be stored in
  // it at this point.
  const int64_t blockBytes = BlockBytes(*c);
  const int64_t rectBytes = RectBytes(*c);
  // Each copy runs only if the ones before it worked. After a failure the remaining fields stay as
  // MakeCommand left them, and the cleanup relies on those being null.
  c->lines = static_cast<int32_t*>(CopyBuffer(job, set->lineCounts, blockBytes, kCommandFile, __LINE__, &ok));
  if (ok) c->columns = static_cast<int32_t*>(CopyBuffer(job, set->columnCounts, blockBytes, kCommandFile, __LINE__, &ok));
  if (ok) c->heights = static_cast<float*>(CopyBuffer(job, set->heights, blockBytes, kCommandFile, __LINE__, &ok));
  if (ok) c->x = static_cast<float*>(CopyBuffer(job, set->xPositions, rectBytes, kCommandFile, __LINE__, &ok));
  if (ok) c->widths = static_cast<float*>(CopyBuffer(job, set->widths, rectBytes, kCommandFile, __LINE__, &ok));
  if (!ok) {
    // The new command has not been given to anyone, so its reference count is set to 0 by hand
    // before the destroy function gets it together with the copies made so far.
    c->base.referenceCount = 0;
    SetDestroy(&c->base);
    return nullptr;
  }
  return &c->base;
}

IMG_Command* IMG_Command_Circle_Create(IMG_Context* job, const IMG_CircleArgs* circle, uint8_t filled) {
  if (!circle) return nullptr;
  // The filled flag also selects the command's kind: drawing when set, path when clear. It must
  // agree with the flag stored below, which picks the filter call at replay.
  auto* c = MakeCommand<IMG_Command_Circle>(job, "IMG_Command_Circle", __LINE__, 80, IMG_CODE_CIRCLE,
                                            filled ? IMG_KIND_DRAW : IMG_KIND_PATH, CircleCompare, CircleExecute,
                                            DestroyPlain);
  if (!c) return nullptr;
  c->centre = {circle->x, circle->y};
  c->radius = circle->r;
  c->startAngle = circle->startAngle;
  c->endAngle = circle->endAngle;
  c->arcKind = circle->kind;
  // Any nonzero value is stored as 1, so circles created with 1 and with 2 compare as equal.
  c->filled = filled ? 1 : 0;
  return &c->base;
}

IMG_Command* IMG_Command_Ellipse_Create(IMG_Context* job, const IMG_EllipseArgs* ellipse, uint8_t filled) {
  if (!ellipse) return nullptr;
  auto* c = MakeCommand<IMG_Command_Ellipse>(job, "IMG_Command_Ellipse", __LINE__, 80, IMG_CODE_ELLIPSE,
                                             filled ? IMG_KIND_DRAW : IMG_KIND_PATH, EllipseCompare,
                                             EllipseExecute, DestroyPlain);
  if (!c) return nullptr;
  // All values are copied out of the argument block, so the command holds no pointer to it after
  // this call.
  c->centre = {ellipse->x, ellipse->y};
  c->rx = ellipse->rx;
  c->ry = ellipse->ry;
  c->startAngle = ellipse->startAngle;
  c->endAngle = ellipse->endAngle;
  c->arcKind = ellipse->kind;
  c->filled = filled ? 1 : 0;
  return &c->base;
}

IMG_Command* IMG_Command_RoundRectangle_Create(IMG_Context* job, const IMG_RoundRectArgs* roundRect,
                                               uint8_t filled) {
  if (!roundRect) return nullptr;
  // The command has no buffers, so its size is a constant and DestroyPlain is enough to release
  // it.
  auto* c = MakeCommand<IMG_Command_RoundRectangle>(job, "IMG_Command_RoundRectangle", __LINE__, 80,
                                                    IMG_CODE_ROUND_RECTANGLE, filled ? IMG_KIND_DRAW : IMG_KIND_PATH,
                                                    RoundCompare, RoundExecute, DestroyPlain);
  if (!c) return nullptr;
  c->corner1 = {roundRect->x1, roundRect->y1};
  c->corner2 = {roundRect->x2, roundRect->y2};
  c->rx = roundRect->rx;
  c->ry = roundRect->ry;
  c->filled = filled ? 1 : 0;
  return &c->base;
}

IMG_Command* IMG_Command_Bezier_Create(IMG_Context* job, const IMG_Point* start, IMG_Point* points, int32_t count,
                                       uint8_t filled) {
  // A curve needs at least one segment, so unlike lines a count of 0 is refused. The filled flag
  // is not normalized here: values above 1 are rejected and the rest is stored as given.
  if (count <= 0 || count > 0xFFFF || !points || filled > 1) return nullptr;
  auto* c = MakeCommand<IMG_Command_Bezier>(job, "IMG_Command_Bezier", __LINE__, 72 + 24 * count, IMG_CODE_BEZIER,
                                            filled ? IMG_KIND_DRAW : IMG_KIND_PATH, BezierCompare, BezierExecute,
                                            BezierDestroy);
  if (!c) return nullptr;
  // The start point is optional and falls back to the origin. The segment points are not copied;
  // the command keeps the caller's buffer once creation succeeds.
  c->start = start ? *start : IMG_Point{0, 0};
  c->points = points;
  c->count = uint16_t(count);
  c->filled = filled;
  return &c->base;
}

// The estimate is the fixed part of 168, plus the palette at its plain size, plus mask and image
// enlarged by the inverse scales. With a = 0.5, d = 0.25, a palette of 768 bytes, no mask and 1000
// image bytes, it is 168 + 768 + 1000 * 2 * 4 = 8936.
int32_t IMG_Command_DrawImage_EstimateSize(const IMG_ImageRecord* block) {
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (!block) return 168;
  // The inverse scale, at least 1; a zero or NaN scale saturates instead of
  // dividing by zero.
  const auto inverse = [](float factor) {
    if (factor == 0.0f) return std::numeric_limits<double>::infinity();
    const double value = 1.0 / double(factor);
    // Scales above 1 do not shrink the estimate: a factor of 2 would give 0.5 and is raised to 1,
    // while 0.5 gives 2.
    return value > 1.0 ? value : 1.0;
  };
  const double sx = inverse(block->a);
  const double sy = inverse(block->d);
  const auto scaled = [&](int32_t bytes) {
    // An empty buffer must return before the multiplication, since zero times an infinite inverse
    // scale would be NaN.
    if (bytes <= 0) return 0.0;
    const double value = std::trunc(double(bytes) * sx * sy);
    // An infinite product is replaced by the int32_t maximum, which is enough to push the total to
    // its cap.
    return std::isfinite(value) ? value : kMax;
  };
  const double total = 168.0 + (block->paletteByteSize > 0 ? block->paletteByteSize : 0) +
                       scaled(block->maskSize) + scaled(block->imageSize);
  // The sum is made in double and capped before the cast, because converting a double outside the
  // int32_t range is undefined behavior.
  return total >= kMax ? std::numeric_limits<int32_t>::max() : int32_t(total);
}

IMG_Command* IMG_Command_DrawImage_Create(IMG_Context* job, const IMG_ImageRecord* block, const uint8_t* maskData,
                                          const uint8_t* palette, const uint8_t* imageData, uint8_t handOver) {
  // The sizes are later used as copy and comparison lengths, so negative ones are refused here.
  // Missing buffers are accepted.
  if (!block || block->maskSize < 0 || block->paletteByteSize < 0 || block->imageSize < 0) return nullptr;
  auto* c = MakeCommand<IMG_Command_DrawImage>(job, "IMG_Command_DrawImage", __LINE__,
                                               IMG_Command_DrawImage_EstimateSize(block), IMG_CODE_DRAW_IMAGE,
                                               IMG_KIND_IMAGE, ImageCompare, ImageExecute, ImageDestroy);
  if (!c) return nullptr;
  c->block = *block;
  // Both flags are set whatever the caller's block says, because in either branch below the
  // command ends up with buffers of its own, adopted or copied.
  c->block.ownsData = 1;
  c->block.ownsPalette = 1;
  // With handOver set the three pointers are adopted as they are, null included. This branch
  // cannot fail any more, so the buffers change owner only when a command is really returned.
  if (handOver) {
    c->maskData = const_cast<uint8_t*>(maskData);
    c->palette = const_cast<uint8_t*>(palette);
    c->imageData = const_cast<uint8_t*>(imageData);
    return &c->base;
  }
  bool ok = true;
  // A buffer the caller did not give stays absent.
  if (maskData) c->maskData = static_cast<uint8_t*>(CopyBuffer(job, maskData, block->maskSize, kCommandFile, __LINE__, &ok));
  if (ok && palette) {
    c->palette = static_cast<uint8_t*>(CopyBuffer(job, palette, block->paletteByteSize, kCommandFile, __LINE__, &ok));
  }
  if (ok && imageData) {
    c->imageData = static_cast<uint8_t*>(CopyBuffer(job, imageData, block->imageSize, kCommandFile, __LINE__, &ok));
  }
  if (!ok) {
    // A failed copy gives up the whole command. Copies already made are stored in its fields, so
    // ImageDestroy can pass them on for release; the caller's own buffers are not affected.
    c->base.referenceCount = 0;
    ImageDestroy(&c->base);
    return nullptr;
  }
  return &c->base;
}

IMG_Command* IMG_Command_DrawImageMask_Create(IMG_Context* job, const IMG_ImageMaskRecord* block,
                                              const uint8_t* data, uint8_t handOver) {
  if (!block || block->dataSize < 0) return nullptr;
  // The sum is made in 64 bits because a large dataSize would overflow int32_t: 2147483600 + 120
  // is above 2147483647 and is passed on as that maximum.
  const int64_t size = 120 + int64_t(block->dataSize);
  auto* c = MakeCommand<IMG_Command_DrawImageMask>(
      job, "IMG_Command_DrawImageMask", __LINE__,
      size > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(size),
      IMG_CODE_DRAW_IMAGE_MASK, IMG_KIND_DRAW, MaskCompare, MaskExecute, MaskDestroy);
  if (!c) return nullptr;
  c->block = *block;
  c->block.ownsData = 1;
  if (handOver) {
    c->data = const_cast<uint8_t*>(data);
    return &c->base;
  }
  bool ok = true;
  // Without a data pointer nothing is copied and ok stays true, so a mask command without bits is
  // still created.
  if (data) c->data = static_cast<uint8_t*>(CopyBuffer(job, data, block->dataSize, kCommandFile, __LINE__, &ok));
  if (!ok) {
    c->base.referenceCount = 0;
    MaskDestroy(&c->base);
    return nullptr;
  }
  return &c->base;
}

IMG_Command* IMG_Command_InitPath_Create(IMG_Context* job) {
  // A command without operands has nothing beyond its base to compare, so it uses the base
  // comparison directly.
  auto* c = MakeCommand<BareCommand>(job, "IMG_Command_InitPath", __LINE__, 48, IMG_CODE_INIT_PATH, IMG_KIND_PATH,
                                     IMG_Command_CompareBase, InitPathExecute, DestroyPlain);
  return c ? &c->base : nullptr;
}

IMG_Command* IMG_Command_MovePoint_Create(IMG_Context* job, const IMG_Point* point) {
  if (!point) return nullptr;
  auto* c = MakeCommand<IMG_Command_MovePoint>(job, "IMG_Command_MovePoint", __LINE__, 56, IMG_CODE_MOVE_POINT,
                                               IMG_KIND_PATH, MoveCompare, MoveExecute, DestroyPlain);
  if (!c) return nullptr;
  // The point is stored by value, so the caller may reuse its own right after the call.
  c->point = *point;
  return &c->base;
}

IMG_Command* IMG_Command_AddRectanglePath_Create(IMG_Context* job, const IMG_Point* corner) {
  if (!corner) return nullptr;
  auto* c = MakeCommand<IMG_Command_AddRectanglePath>(job, "IMG_Command_AddRectanglePath", __LINE__, 56,
                                                      IMG_CODE_ADD_RECTANGLE_PATH, IMG_KIND_PATH, RectPathCompare,
                                                      RectPathExecute, DestroyPlain);
  if (!c) return nullptr;
  c->corner = *corner;
  return &c->base;
}

IMG_Command* IMG_Command_AddLinePath_Create(IMG_Context* job, IMG_Point* points, int32_t count) {
  // An empty line path is accepted, with or without a pointer. On success the command takes over
  // the buffer, which LinePathExecute or LinePathDestroy then releases; on nullptr it stays with
  // the caller.
  if (!ValidCount(count) || (count > 0 && !points)) return nullptr;
  auto* c = MakeCommand<IMG_Command_AddLinePath>(job, "IMG_Command_AddLinePath", __LINE__, 64 + 8 * count,
                                                 IMG_CODE_ADD_LINE_PATH, IMG_KIND_PATH, LinePathCompare,
                                                 LinePathExecute, LinePathDestroy);
  if (!c) return nullptr;
  c->count = uint16_t(count);
  c->points = points;
  return &c->base;
}

IMG_Command* IMG_Command_ClosePath_Create(IMG_Context* job) {
  auto* c = MakeCommand<BareCommand>(job, "IMG_Command_ClosePath", __LINE__, 48, IMG_CODE_CLOSE_PATH, IMG_KIND_PATH,
                                     IMG_Command_CompareBase, ClosePathExecute, DestroyPlain);
  return c ? &c->base : nullptr;
}

IMG_Command* IMG_Command_DrawPath_Create(IMG_Context* job) {
  // Unlike InitPath and ClosePath, this command is recorded with the drawing kind, since it paints
  // the path and does not just build it.
  auto* c = MakeCommand<BareCommand>(job, "IMG_Command_DrawPath", __LINE__, 48, IMG_CODE_DRAW_PATH, IMG_KIND_DRAW,
                                     IMG_Command_CompareBase, DrawPathExecute, DestroyPlain);
  return c ? &c->base : nullptr;
}

IMG_Command* IMG_Command_ClipPath_Create(IMG_Context* job, int32_t clipMode) {
  // The clip command has a kind of its own, separate from drawing and path building.
  auto* c = MakeCommand<IMG_Command_ClipPath>(job, "IMG_Command_ClipPath", __LINE__, 56, IMG_CODE_CLIP_PATH,
                                              IMG_KIND_CLIP, IMG_Command_CompareBase, ClipPathExecute, DestroyPlain);
  if (!c) return nullptr;
  // The mode is stored unchecked and reaches the filter's ClipPath unchanged at replay.
  c->clipMode = clipMode;
  return &c->base;
}
