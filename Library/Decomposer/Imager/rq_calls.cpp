// The RQ_* state, clip, path, drawing and text calls: checked and carried
// out by the imager job, to which they go unchanged.
#include "rq_handle.h"

namespace {

int Call(RQ_Handle* handle, const char* name) {
  if (!handle) return -1;
  const IMG_JobStage& imager = velgfx::Stages().imager;
  return imager.call ? imager.call(handle->job, name) : -1;
}

const IMG_JobStage& Imager() { return velgfx::Stages().imager; }

}  // namespace

using u8 = uint8_t;
using i16 = int16_t;
using u16 = uint16_t;

RQ_API int RQ_SetPatternResolution(RQ_Handle* h, int) { return Call(h, "RQ_SetPatternResolution"); }
RQ_API int RQ_SetRasterSmoothingMode(RQ_Handle* h, i16, u8) { return Call(h, "RQ_SetRasterSmoothingMode"); }
RQ_API int RQ_SetLineWidth(RQ_Handle* h, float) { return Call(h, "RQ_SetLineWidth"); }
RQ_API int RQ_SetLineCap(RQ_Handle* h, i16) { return Call(h, "RQ_SetLineCap"); }
RQ_API int RQ_SetLineJoin(RQ_Handle* h, i16) { return Call(h, "RQ_SetLineJoin"); }
RQ_API int RQ_SetMiterLimit(RQ_Handle* h, float) { return Call(h, "RQ_SetMiterLimit"); }
RQ_API int RQ_SetLineType(RQ_Handle* h, i16, float, int, const float*) { return Call(h, "RQ_SetLineType"); }
RQ_API int RQ_AdjustStroke(RQ_Handle* h, int) { return Call(h, "RQ_AdjustStroke"); }
RQ_API int RQ_SetFillMode(RQ_Handle* h, i16) { return Call(h, "RQ_SetFillMode"); }
RQ_API int RQ_SetDrawMode(RQ_Handle* h, i16 drawMethod) {
  return h && Imager().setDrawMode ? Imager().setDrawMode(h->job, drawMethod) : -1;
}
RQ_API int RQ_SetRopMode(RQ_Handle* h, int ropModeValue, int code) {
  return h && Imager().setRopMode ? Imager().setRopMode(h->job, ropModeValue, code) : -1;
}
RQ_API int RQ_SetSolidColor(RQ_Handle* h, i16 drawMethod, i16 colorSpace, const u8* data) {
  return h && Imager().setSolidColor ? Imager().setSolidColor(h->job, drawMethod, colorSpace, data) : -1;
}
RQ_API int RQ_SetHatchPattern(RQ_Handle* h, const int*, i16, i16, i16, int, const u8*, const u8*, i16, u8) {
  return Call(h, "RQ_SetHatchPattern");
}
RQ_API int RQ_SetMaskPattern(RQ_Handle* h, const int*, i16, i16, i16, int, const u8*, const u8*, i16, u16, u16,
                             const u8*) {
  return Call(h, "RQ_SetMaskPattern");
}
RQ_API int RQ_SetRasterPattern(RQ_Handle* h, const int*, i16, i16, i16, i16, i16, i16, int, const u8*) {
  return Call(h, "RQ_SetRasterPattern");
}
RQ_API int RQ_SetGraphicsMode(RQ_Handle* h, i16, i16) { return Call(h, "RQ_SetGraphicsMode"); }

RQ_API int RQ_InitClip(RQ_Handle* h) { return h && Imager().initClip ? Imager().initClip(h->job) : -1; }
RQ_API int RQ_SetRectangleClip(RQ_Handle* h, i16, const int*, const int*) { return Call(h, "RQ_SetRectangleClip"); }
RQ_API int RQ_ClipPath(RQ_Handle* h, i16) { return Call(h, "RQ_ClipPath"); }

RQ_API int RQ_InitPath(RQ_Handle* h) { return Call(h, "RQ_InitPath"); }
RQ_API int RQ_ClosePath(RQ_Handle* h) { return Call(h, "RQ_ClosePath"); }
RQ_API int RQ_DrawPath(RQ_Handle* h) { return Call(h, "RQ_DrawPath"); }
RQ_API int RQ_MovePoint(RQ_Handle* h, float, float) { return Call(h, "RQ_MovePoint"); }
RQ_API int RQ_AddLinePath(RQ_Handle* h, u16, const void*) { return Call(h, "RQ_AddLinePath"); }
RQ_API int RQ_AddBezierPath(RQ_Handle* h, u16, const void*) { return Call(h, "RQ_AddBezierPath"); }
RQ_API int RQ_AddRectanglePath(RQ_Handle* h, float, float) { return Call(h, "RQ_AddRectanglePath"); }
RQ_API int RQ_AddRoundRectanglePath(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_AddRoundRectanglePath");
}
RQ_API int RQ_AddEllipseArcPath(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_AddEllipseArcPath");
}
RQ_API int RQ_AddEllipseChordPath(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_AddEllipseChordPath");
}
RQ_API int RQ_AddEllipsePiePath(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_AddEllipsePiePath");
}

RQ_API int RQ_DrawLine(RQ_Handle* h, u16, const i16*) { return Call(h, "RQ_DrawLine"); }
RQ_API int RQ_DrawScanline(RQ_Handle* h, u16, const i16*, const i16*) { return Call(h, "RQ_DrawScanline"); }
RQ_API int RQ_DrawRectangle(RQ_Handle* h, float x1, float y1, float x2, float y2, i16 flag) {
  return h && Imager().drawRectangle ? Imager().drawRectangle(h->job, x1, y1, x2, y2, flag) : -1;
}
RQ_API int RQ_DrawRoundRectangle(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_DrawRoundRectangle");
}
RQ_API int RQ_DrawCircleArc(RQ_Handle* h, float, float, float, float, float) { return Call(h, "RQ_DrawCircleArc"); }
RQ_API int RQ_DrawCirclePie(RQ_Handle* h, float, float, float, float, float) { return Call(h, "RQ_DrawCirclePie"); }
RQ_API int RQ_DrawEllipseArc(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_DrawEllipseArc");
}
RQ_API int RQ_DrawEllipseChord(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_DrawEllipseChord");
}
RQ_API int RQ_DrawEllipsePie(RQ_Handle* h, float, float, float, float, float, float) {
  return Call(h, "RQ_DrawEllipsePie");
}
RQ_API int RQ_DrawBezier(RQ_Handle* h, u16, float, float, const void*) { return Call(h, "RQ_DrawBezier"); }
RQ_API int RQ_DrawImageMask(RQ_Handle* h, float, float, float, float, float, float, float, float, i16, i16, int, int,
                            const u8*) {
  return Call(h, "RQ_DrawImageMask");
}
RQ_API int RQ_DrawImage(RQ_Handle* h, float, float, float, float, float, float, float, float, i16, i16, int, int, int,
                        int, i16, i16, u16, u16, const u8*, i16, i16, i16, uint32_t, const u8*, const u8*,
                        const char*) {
  return Call(h, "RQ_DrawImage");
}

RQ_API int RQ_DrawFont(RQ_Handle* h, const int*, const void*) { return Call(h, "RQ_DrawFont"); }
RQ_API int RQ_SetLogFont(RQ_Handle* h, int, int, int, int, int, u8, u8, u8, u8, u8, u8, u8, u8, u8, const char*, u8,
                         u8, u8*) {
  return Call(h, "RQ_SetLogFont");
}
RQ_API int RQ_DrawCodeFont(RQ_Handle* h, float, float, u8, u16, const float*, u16, const void*, u8, u16, i16, i16,
                           const u8*, u16, float, float, float, float) {
  return Call(h, "RQ_DrawCodeFont");
}
RQ_API int RQ_DrawDataFont(RQ_Handle* h, float, float, int, const void*) { return Call(h, "RQ_DrawDataFont"); }

RQ_API int RQ_StartFontRegister(RQ_Handle* h) { return Call(h, "RQ_StartFontRegister"); }
RQ_API int RQ_EndFontRegister(RQ_Handle* h) { return Call(h, "RQ_EndFontRegister"); }
RQ_API int RQ_GetFontRegister(RQ_Handle* h, void**, int*) { return Call(h, "RQ_GetFontRegister"); }
