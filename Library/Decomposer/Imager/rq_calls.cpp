// The RQ_* state, clip, path, drawing and text calls: checked and carried
// out by the imager job, to which they go unchanged.
#include "rq_handle.h"
#include "src/img_job.h"

namespace {

int Call(RQ_Handle* handle, const char* name) {
  if (!handle) return -1;
  const IMG_JobStage& imager = velgfx::Stages().imager;
  return imager.call ? imager.call(handle->job, name) : -1;
}

const IMG_JobStage& Imager() { return velgfx::Stages().imager; }

// The job's own entry when the stage has one, else the call by name.
template <typename... P, typename... A>
int Dispatch(RQ_Handle* handle, int32_t (*IMG_JobCalls::*entry)(void*, P...), const char* name, A... args) {
  if (!handle) return -1;
  const IMG_JobCalls* calls = Imager().calls;
  if (calls && calls->*entry) return (calls->*entry)(handle->job, static_cast<P>(args)...);
  return Call(handle, name);
}

}  // namespace

using u8 = uint8_t;
using i16 = int16_t;
using u16 = uint16_t;
using J = IMG_JobCalls;

RQ_API int RQ_SetPatternResolution(RQ_Handle* h, int v) {
  return Dispatch(h, &J::setPatternResolution, "RQ_SetPatternResolution", v);
}
RQ_API int RQ_SetRasterSmoothingMode(RQ_Handle* h, i16 mode, u8 value) {
  return Dispatch(h, &J::setRasterSmoothingMode, "RQ_SetRasterSmoothingMode", mode, value);
}
RQ_API int RQ_SetLineWidth(RQ_Handle* h, float w) { return Dispatch(h, &J::setLineWidth, "RQ_SetLineWidth", w); }
RQ_API int RQ_SetLineCap(RQ_Handle* h, i16 v) { return Dispatch(h, &J::setLineCap, "RQ_SetLineCap", v); }
RQ_API int RQ_SetLineJoin(RQ_Handle* h, i16 v) { return Dispatch(h, &J::setLineJoin, "RQ_SetLineJoin", v); }
RQ_API int RQ_SetMiterLimit(RQ_Handle* h, float v) { return Dispatch(h, &J::setMiterLimit, "RQ_SetMiterLimit", v); }
RQ_API int RQ_SetLineType(RQ_Handle* h, i16 line, float offset, int count, const float* data) {
  return Dispatch(h, &J::setLineType, "RQ_SetLineType", line, offset, count, data);
}
RQ_API int RQ_AdjustStroke(RQ_Handle* h, int v) { return Dispatch(h, &J::adjustStroke, "RQ_AdjustStroke", v); }
RQ_API int RQ_SetFillMode(RQ_Handle* h, i16 v) { return Dispatch(h, &J::setFillMode, "RQ_SetFillMode", v); }
RQ_API int RQ_SetDrawMode(RQ_Handle* h, i16 drawMethod) {
  return h && Imager().setDrawMode ? Imager().setDrawMode(h->job, drawMethod) : -1;
}
RQ_API int RQ_SetRopMode(RQ_Handle* h, int ropModeValue, int code) {
  return h && Imager().setRopMode ? Imager().setRopMode(h->job, ropModeValue, code) : -1;
}
RQ_API int RQ_SetSolidColor(RQ_Handle* h, i16 drawMethod, i16 colorSpace, const u8* data) {
  return h && Imager().setSolidColor ? Imager().setSolidColor(h->job, drawMethod, colorSpace, data) : -1;
}
RQ_API int RQ_SetHatchPattern(RQ_Handle* h, const int* start, i16 method, i16 fgSpace, i16 bgSpace, int polarity,
                              const u8* fg, const u8* bg, i16 transparency, u8 hatch) {
  return Dispatch(h, &J::setHatchPattern, "RQ_SetHatchPattern", start, method, fgSpace, bgSpace, polarity, fg, bg,
                  transparency, hatch);
}
RQ_API int RQ_SetMaskPattern(RQ_Handle* h, const int* start, i16 method, i16 fgSpace, i16 bgSpace, int polarity,
                             const u8* fg, const u8* bg, i16 transparency, u16 width, u16 height, const u8* pattern) {
  return Dispatch(h, &J::setMaskPattern, "RQ_SetMaskPattern", start, method, fgSpace, bgSpace, polarity, fg, bg,
                  transparency, width, height, pattern);
}
RQ_API int RQ_SetRasterPattern(RQ_Handle* h, const int* start, i16 method, i16 space, i16 depth, i16 width, i16 height,
                               i16 order, int size, const u8* pattern) {
  return Dispatch(h, &J::setRasterPattern, "RQ_SetRasterPattern", start, method, space, depth, width, height, order,
                  size, pattern);
}
RQ_API int RQ_SetGraphicsMode(RQ_Handle* h, i16 fill, i16 line) {
  return Dispatch(h, &J::setGraphicsMode, "RQ_SetGraphicsMode", fill, line);
}

RQ_API int RQ_InitClip(RQ_Handle* h) { return h && Imager().initClip ? Imager().initClip(h->job) : -1; }
RQ_API int RQ_SetRectangleClip(RQ_Handle* h, i16 mode, const int* p1, const int* p2) {
  return Dispatch(h, &J::setRectangleClip, "RQ_SetRectangleClip", mode, p1, p2);
}
RQ_API int RQ_ClipPath(RQ_Handle* h, i16 mode) { return Dispatch(h, &J::clipPath, "RQ_ClipPath", mode); }

RQ_API int RQ_InitPath(RQ_Handle* h) { return Dispatch(h, &J::initPath, "RQ_InitPath"); }
RQ_API int RQ_ClosePath(RQ_Handle* h) { return Dispatch(h, &J::closePath, "RQ_ClosePath"); }
RQ_API int RQ_DrawPath(RQ_Handle* h) { return Dispatch(h, &J::drawPath, "RQ_DrawPath"); }
RQ_API int RQ_MovePoint(RQ_Handle* h, float x, float y) { return Dispatch(h, &J::movePoint, "RQ_MovePoint", x, y); }
RQ_API int RQ_AddLinePath(RQ_Handle* h, u16 count, const void* points) {
  return Dispatch(h, &J::addLinePath, "RQ_AddLinePath", count, points);
}
RQ_API int RQ_AddBezierPath(RQ_Handle* h, u16 count, const void* points) {
  return Dispatch(h, &J::addBezierPath, "RQ_AddBezierPath", count, points);
}
RQ_API int RQ_AddRectanglePath(RQ_Handle* h, float x, float y) {
  return Dispatch(h, &J::addRectanglePath, "RQ_AddRectanglePath", x, y);
}
RQ_API int RQ_AddRoundRectanglePath(RQ_Handle* h, float x1, float y1, float x2, float y2, float rx, float ry) {
  return Dispatch(h, &J::addRoundRectanglePath, "RQ_AddRoundRectanglePath", x1, y1, x2, y2, rx, ry);
}
RQ_API int RQ_AddEllipseArcPath(RQ_Handle* h, float x, float y, float rx, float ry, float s, float e) {
  return Dispatch(h, &J::addEllipsePath, "RQ_AddEllipseArcPath", x, y, rx, ry, s, e, 0);
}
RQ_API int RQ_AddEllipseChordPath(RQ_Handle* h, float x, float y, float rx, float ry, float s, float e) {
  return Dispatch(h, &J::addEllipsePath, "RQ_AddEllipseChordPath", x, y, rx, ry, s, e, 1);
}
RQ_API int RQ_AddEllipsePiePath(RQ_Handle* h, float x, float y, float rx, float ry, float s, float e) {
  return Dispatch(h, &J::addEllipsePath, "RQ_AddEllipsePiePath", x, y, rx, ry, s, e, 2);
}

RQ_API int RQ_DrawLine(RQ_Handle* h, u16 count, const i16* points) {
  return Dispatch(h, &J::drawLine, "RQ_DrawLine", count, points);
}
RQ_API int RQ_DrawScanline(RQ_Handle* h, u16 count, const i16* points, const i16* spans) {
  return Dispatch(h, &J::drawScanline, "RQ_DrawScanline", count, points, spans);
}
RQ_API int RQ_DrawRectangle(RQ_Handle* h, float x1, float y1, float x2, float y2, i16 flag) {
  return h && Imager().drawRectangle ? Imager().drawRectangle(h->job, x1, y1, x2, y2, flag) : -1;
}
RQ_API int RQ_DrawRoundRectangle(RQ_Handle* h, float x1, float y1, float x2, float y2, float rx, float ry) {
  return Dispatch(h, &J::drawRoundRectangle, "RQ_DrawRoundRectangle", x1, y1, x2, y2, rx, ry);
}
RQ_API int RQ_DrawCircleArc(RQ_Handle* h, float x, float y, float r, float s, float e) {
  return Dispatch(h, &J::drawCircle, "RQ_DrawCircleArc", x, y, r, s, e, 0);
}
RQ_API int RQ_DrawCirclePie(RQ_Handle* h, float x, float y, float r, float s, float e) {
  return Dispatch(h, &J::drawCircle, "RQ_DrawCirclePie", x, y, r, s, e, 2);
}
RQ_API int RQ_DrawEllipseArc(RQ_Handle* h, float x, float y, float rx, float ry, float s, float e) {
  return Dispatch(h, &J::drawEllipse, "RQ_DrawEllipseArc", x, y, rx, ry, s, e, 0);
}
RQ_API int RQ_DrawEllipseChord(RQ_Handle* h, float x, float y, float rx, float ry, float s, float e) {
  return Dispatch(h, &J::drawEllipse, "RQ_DrawEllipseChord", x, y, rx, ry, s, e, 1);
}
RQ_API int RQ_DrawEllipsePie(RQ_Handle* h, float x, float y, float rx, float ry, float s, float e) {
  return Dispatch(h, &J::drawEllipse, "RQ_DrawEllipsePie", x, y, rx, ry, s, e, 2);
}
RQ_API int RQ_DrawBezier(RQ_Handle* h, u16 count, float x, float y, const void* points) {
  return Dispatch(h, &J::drawBezier, "RQ_DrawBezier", count, x, y, points);
}
RQ_API int RQ_DrawImageMask(RQ_Handle* h, float x, float y, float a, float b, float c, float d, float tx, float ty,
                            i16 width, i16 height, int polarity, int dataSize, const u8* maskData) {
  const float eight[8] = {x, y, a, b, c, d, tx, ty};
  return Dispatch(h, &J::drawImageMask, "RQ_DrawImageMask", static_cast<const float*>(eight), width, height, polarity,
                  dataSize, maskData);
}
RQ_API int RQ_DrawImage(RQ_Handle* h, float x, float y, float a, float b, float c, float d, float tx, float ty,
                        i16 width, i16 height, int mask, int polarity, int maskSize, int image, i16 colorSpace,
                        i16 colorDepth, u16 paletteEntries, u16 paletteByteSize, const u8* paletteData, i16 order,
                        i16 imageDataDepth, i16 compressionMethod, uint32_t imageSize, const u8* maskData,
                        const u8* imageData, const char* dataFileName) {
  const IMG_DrawImageArgs values{x,          y,           a,         b,         c,
                               d,          tx,          ty,        width,     height,
                               mask,       polarity,    maskSize,  image,     colorSpace,
                               colorDepth, paletteEntries, paletteByteSize, paletteData, order,
                               imageDataDepth, compressionMethod, imageSize, maskData, imageData,
                               dataFileName};
  return Dispatch(h, &J::drawImage, "RQ_DrawImage", static_cast<const void*>(&values));
}

RQ_API int RQ_DrawFont(RQ_Handle* h, const int* origin, const void* glyph) {
  return Dispatch(h, &J::drawFont, "RQ_DrawFont", origin, glyph);
}
RQ_API int RQ_SetLogFont(RQ_Handle* h, int height, int width, int escapement, int orientation, int weight, u8 italic,
                         u8 underline, u8 strikeOut, u8 charSet, u8 outPrecision, u8 clipPrecision, u8 quality,
                         u8 pitchAndFamily, u8 lfFaceNameSize, const char* lfFaceName, u8 codeType, u8 fontFlags,
                         u8* answer) {
  const IMG_SetLogFontArgs values{{height, width, escapement, orientation, weight},
                                {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality,
                                 pitchAndFamily},
                                lfFaceNameSize,
                                lfFaceName,
                                codeType,
                                fontFlags,
                                answer};
  return Dispatch(h, &J::setLogFont, "RQ_SetLogFont", static_cast<const void*>(&values));
}
RQ_API int RQ_DrawCodeFont(RQ_Handle* h, float x, float y, u8 pitchMode, u16 pitchLength, const float* pitchData,
                           u16 codeSize, const void* codePtr, u8 codeType, u16 alignment, i16 bkTransparency,
                           i16 bkColorSpace, const u8* bkColor, u16 options, float r0, float r1, float r2, float r3) {
  const IMG_DrawCodeFontArgs values{x,       y,         pitchMode, pitchLength,    pitchData,    codeSize, codePtr,
                                  codeType, alignment, bkTransparency, bkColorSpace, bkColor, options,
                                  {r0, r1, r2, r3}};
  return Dispatch(h, &J::drawCodeFont, "RQ_DrawCodeFont", static_cast<const void*>(&values));
}
RQ_API int RQ_DrawDataFont(RQ_Handle* h, float x, float y, int value, const void* dataPtr) {
  return Dispatch(h, &J::drawDataFont, "RQ_DrawDataFont", x, y, value, dataPtr);
}

RQ_API int RQ_StartFontRegister(RQ_Handle* h) { return Dispatch(h, &J::startFontRegister, "RQ_StartFontRegister"); }
RQ_API int RQ_EndFontRegister(RQ_Handle* h) { return Dispatch(h, &J::endFontRegister, "RQ_EndFontRegister"); }
RQ_API int RQ_GetFontRegister(RQ_Handle* h, void** address, int* count) {
  return Dispatch(h, &J::getFontRegister, "RQ_GetFontRegister", address, count);
}
