// The imager job as the stage the library handle and the device context
// drive.
#include "Imager/src/img_job.h"

namespace {

// The job travels through the tables as void*. It must be the pointer returned by the stage's
// create entry; the cast checks neither the type nor null.
IMG_Job* J(void* job) { return static_cast<IMG_Job*>(job); }

// Filled by position, so the entries must keep the field order of IMG_JobCalls. The compiler
// catches a misplaced entry only when the signatures differ: InitPath, ClosePath and DrawPath, or
// SetLineCap and SetLineJoin, could be swapped unnoticed. The lambdas capture nothing, which lets
// them convert to plain function pointers.
const IMG_JobCalls kCalls{
    [](void* j, int32_t v) { return IMG_Job_SetPatternResolution(J(j), v); },
    [](void* j, int16_t mode, uint8_t value) { return IMG_Job_SetRasterSmoothing(J(j), mode, value); },
    [](void* j, float w) { return IMG_Job_SetLineWidth(J(j), w); },
    [](void* j, int16_t v) { return IMG_Job_SetLineCap(J(j), v); },
    [](void* j, int16_t v) { return IMG_Job_SetLineJoin(J(j), v); },
    [](void* j, float v) { return IMG_Job_SetMiterLimit(J(j), v); },
    [](void* j, int16_t line, float offset, int32_t count, const float* data) {
      return IMG_Job_SetLineType(J(j), line, offset, count, data);
    },
    [](void* j, int32_t v) { return IMG_Job_AdjustStroke(J(j), v); },
    [](void* j, int16_t v) { return IMG_Job_SetFillMode(J(j), v); },
    [](void* j, const int32_t* start, int16_t method, int16_t fgSpace, int16_t bgSpace, int32_t polarity,
       const uint8_t* fg, const uint8_t* bg, int16_t transparency, uint8_t hatch) {
      // Arguments are handed over in the order received. Runs of equal types, such as fgSpace and
      // bgSpace or fg and bg, would compile in the wrong order, so compare them with the job
      // function when changing either.
      return IMG_Job_SetHatchPattern(J(j), start, method, fgSpace, bgSpace, polarity, fg, bg, transparency, hatch);
    },
    [](void* j, const int32_t* start, int16_t method, int16_t fgSpace, int16_t bgSpace, int32_t polarity,
       const uint8_t* fg, const uint8_t* bg, int16_t transparency, uint16_t width, uint16_t height,
       const uint8_t* pattern) {
      return IMG_Job_SetMaskPattern(J(j), start, method, fgSpace, bgSpace, polarity, fg, bg, transparency, width,
                                    height, pattern);
    },
    [](void* j, const int32_t* start, int16_t method, int16_t space, int16_t depth, int16_t width, int16_t height,
       int16_t order, int32_t size, const uint8_t* pattern) {
      return IMG_Job_SetRasterPattern(J(j), start, method, space, depth, width, height, order, size, pattern);
    },
    [](void* j, int16_t fill, int16_t line) { return IMG_Job_SetGraphicsMode(J(j), fill, line); },
    [](void* j, int16_t mode, const int32_t* p1, const int32_t* p2) {
      return IMG_Job_SetRectangleClip(J(j), mode, p1, p2);
    },
    [](void* j, int16_t mode) { return IMG_Job_ClipPath(J(j), mode); },
    [](void* j) { return IMG_Job_InitPath(J(j)); },
    [](void* j) { return IMG_Job_ClosePath(J(j)); },
    [](void* j) { return IMG_Job_DrawPath(J(j)); },
    [](void* j, float x, float y) { return IMG_Job_MovePoint(J(j), x, y); },
    [](void* j, uint16_t count, const void* points) {
      // The table's signature hides the point type. The caller must supply count elements laid out
      // as IMG_Point; DrawLine below takes int16_t values instead, so the two kinds of array are
      // not interchangeable.
      return IMG_Job_AddLinePath(J(j), count, static_cast<const IMG_Point*>(points));
    },
    [](void* j, uint16_t count, const void* points) {
      return IMG_Job_AddBezierPath(J(j), count, static_cast<const IMG_Point*>(points));
    },
    [](void* j, float x, float y) { return IMG_Job_AddRectanglePath(J(j), x, y); },
    [](void* j, float x1, float y1, float x2, float y2, float rx, float ry) {
      // Has the same parameter list as DrawRoundRectangle further down. Position in the table
      // alone decides whether the shape joins the path or is drawn.
      return IMG_Job_AddRoundRectanglePath(J(j), x1, y1, x2, y2, rx, ry);
    },
    [](void* j, float x, float y, float rx, float ry, float s, float e, int32_t kind) {
      return IMG_Job_AddEllipsePath(J(j), x, y, rx, ry, s, e, kind);
    },
    [](void* j, uint16_t count, const int16_t* points) { return IMG_Job_DrawLine(J(j), count, points); },
    [](void* j, uint16_t count, const int16_t* points, const int16_t* spans) {
      return IMG_Job_DrawScanline(J(j), count, points, spans);
    },
    [](void* j, float x1, float y1, float x2, float y2, float rx, float ry) {
      return IMG_Job_DrawRoundRectangle(J(j), x1, y1, x2, y2, rx, ry);
    },
    [](void* j, float x, float y, float r, float s, float e, int32_t kind) {
      return IMG_Job_DrawCircle(J(j), x, y, r, s, e, kind);
    },
    [](void* j, float x, float y, float rx, float ry, float s, float e, int32_t kind) {
      return IMG_Job_DrawEllipse(J(j), x, y, rx, ry, s, e, kind);
    },
    [](void* j, uint16_t count, float x, float y, const void* points) {
      // The start point comes as two separate floats and is not part of the points array, unlike
      // in AddBezierPath, which has no start argument.
      return IMG_Job_DrawBezier(J(j), count, x, y, static_cast<const IMG_Point*>(points));
    },
    [](void* j, const float* eight, int16_t width, int16_t height, int32_t polarity, int32_t dataSize,
       const uint8_t* maskData) {
      return IMG_Job_DrawImageMask(J(j), eight, width, height, polarity, dataSize, maskData);
    },
    [](void* j, const void* args) { return IMG_Job_DrawImage(J(j), static_cast<const IMG_DrawImageArgs*>(args)); },
    [](void* j, const int32_t* origin, const void* glyph) { return IMG_Job_DrawFont(J(j), origin, glyph); },
    [](void* j, const void* args) {
      // The argument block is untyped in the table. A pointer to any other structure would compile
      // and be read as IMG_SetLogFontArgs; the entries for images and code fonts rely on their
      // callers in the same way.
      return IMG_Job_SetLogFont(J(j), static_cast<const IMG_SetLogFontArgs*>(args));
    },
    [](void* j, const void* args) {
      return IMG_Job_DrawCodeFont(J(j), static_cast<const IMG_DrawCodeFontArgs*>(args));
    },
    [](void* j, float x, float y, int32_t value, const void* data) {
      // data stays untyped and goes to the job as it came, without the cast used by the
      // neighbouring entries.
      return IMG_Job_DrawDataFont(J(j), x, y, value, data);
    },
    [](void* j) { return IMG_Job_StartFontRegister(J(j)); },
    [](void* j) { return IMG_Job_EndFontRegister(J(j)); },
    [](void* j, void** address, int32_t* count) { return IMG_Job_GetFontRegister(J(j), address, count); },
};

}  // namespace

// Gives access to the job through one table of function pointers, so callers need not know
// IMG_Job. Life cycle, page and basic state calls sit in the stage itself, and the remaining
// drawing calls are reached through its pointer to kCalls.
const IMG_JobStage& IMG_Job_Stage() {
  // Built once, on the first call, and valid until the program ends, so callers may keep the
  // reference. It too is filled by position. The first entry creates the job and the last one
  // destroys it. The matrix entry reads m[0] to m[5] and so needs six floats from its caller. The
  // entry taking a string ignores its arguments and returns -1.
  static const IMG_JobStage stage{
      [](const IMG_JobArgs* args) -> void* { return IMG_Job_Create(args); },
      [](void* j, int32_t patternMode) { return IMG_Job_StartJob(J(j), patternMode); },
      [](void* j) { return IMG_Job_EndJob(J(j)); },
      [](void* j, RQ_PageInfo* info, const int32_t* pm) { return IMG_Job_StartPage(J(j), info, pm); },
      [](void* j, int32_t argument) { return IMG_Job_EndPage(J(j), argument); },
      [](void* j, SIF_Location* location, const int32_t* rnd) { return IMG_Job_Render(J(j), location, rnd); },
      [](void* j, const float* m) { return IMG_Job_SetMatrix(J(j), m[0], m[1], m[2], m[3], m[4], m[5]); },
      [](void* j, void* color) { return IMG_Job_SetColorParameter(J(j), color); },
      [](void* j, int16_t method) { return IMG_Job_SetDrawMode(J(j), method); },
      [](void* j, int32_t value, int32_t code) { return IMG_Job_SetRopMode(J(j), value, code); },
      [](void* j, int16_t method, int16_t space, const uint8_t* data) {
        // SetSolidColor, InitClip and DrawRectangle are found here and not in kCalls, so a new
        // caller must take them from the stage.
        return IMG_Job_SetSolidColor(J(j), method, space, data);
      },
      [](void* j) { return IMG_Job_InitClip(J(j)); },
      [](void* j, float x1, float y1, float x2, float y2, int16_t flag) {
        return IMG_Job_DrawRectangle(J(j), x1, y1, x2, y2, flag);
      },
      // Every RQ_* call has its own entry.
      [](void*, const char*) { return -1; },
      &kCalls,
      [](void* j) { IMG_Job_Destroy(J(j)); },
  };
  return stage;
}
