// The generator interface: every operation goes to the kind the generator
// was made as. The band-buffer kind is not part of this library yet, so a
// generator of any kind but the display list fails every operation.
#include "pm_dl_generator.h"
#include "pm_types.h"

namespace {

PM_DLGenerator* DL(PM_Generator* g) {
  return g && g->kind == PM_GENERATOR_DISPLAY_LIST ? static_cast<PM_DLGenerator*>(g->state) : nullptr;
}

}  // namespace

#define PM_DISPATCH(call)     \
  PM_DLGenerator* dl = DL(g); \
  return dl ? call : 1

PM_Generator* PM_Generator_Create(IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet, int32_t width,
                                  int32_t height, int32_t kind) {
  if (kind != PM_GENERATOR_DISPLAY_LIST) return nullptr;
  return PM_DLGenerator_Create(memory, renderer, edgeSinkSet, width, height);
}

int32_t PM_Generator_Destroy(PM_Generator* g) { return DL(g) ? PM_DLGenerator_Destroy(g) : 1; }

int32_t PM_Generator_StartPage(PM_Generator* g, int32_t width, int32_t height, int32_t modeFlag,
                               const int32_t* colourMode) {
  PM_DISPATCH(PM_DLGenerator_StartPage(dl, width, height, modeFlag, colourMode));
}
int32_t PM_Generator_EndPage(PM_Generator* g, PM_DLPage** page) { PM_DISPATCH(PM_DLGenerator_EndPage(dl, page)); }
int32_t PM_Generator_ReleasePage(PM_Generator* g) { PM_DISPATCH(PM_DLGenerator_ReleasePage(dl)); }
int32_t PM_Generator_SetPaint(PM_Generator* g, int32_t paintKind, uint32_t colour, const void* pattern,
                              uint32_t ropWord) {
  PM_DISPATCH(PM_DLGenerator_SetPaint(dl, paintKind, colour, pattern, ropWord));
}
int32_t PM_Generator_EndObject(PM_Generator* g) { PM_DISPATCH(PM_DLGenerator_EndObject(dl)); }
int32_t PM_Generator_FillRows(PM_Generator* g, const PM_Box* box) { PM_DISPATCH(PM_DLGenerator_FillRows(dl, box)); }
int32_t PM_Generator_FillRowsCentred(PM_Generator* g, const PM_Box* box) {
  PM_DISPATCH(PM_DLGenerator_FillRowsCentred(dl, box));
}
int32_t PM_Generator_FillRowsInt(PM_Generator* g, const PM_PixelRect* rect) {
  PM_DISPATCH(PM_DLGenerator_FillRowsInt(dl, rect));
}
int32_t PM_Generator_DrawTrapezoid(PM_Generator* g, const PM_Trapezoid* t) {
  PM_DISPATCH(PM_DLGenerator_DrawTrapezoid(dl, t));
}
int32_t PM_Generator_DrawTrapezoidCentred(PM_Generator* g, const PM_Trapezoid* t) {
  PM_DISPATCH(PM_DLGenerator_DrawTrapezoidCentred(dl, t));
}
int32_t PM_Generator_DrawSpan(PM_Generator* g, const PM_PixelSpan* span) {
  PM_DISPATCH(PM_DLGenerator_DrawSpan(dl, span));
}
int32_t PM_Generator_DrawColumn(PM_Generator* g, const PM_PixelSpan* column) {
  PM_DISPATCH(PM_DLGenerator_DrawColumn(dl, column));
}
int32_t PM_Generator_DrawHairline(PM_Generator* g, const PM_Line* line) {
  PM_DISPATCH(PM_DLGenerator_DrawHairline(dl, line));
}
int32_t PM_Generator_DrawBitmapScaled(PM_Generator* g, const PM_ScaledMask* mask) {
  PM_DISPATCH(PM_DLGenerator_DrawBitmapScaled(dl, mask));
}
int32_t PM_Generator_DrawBitmap(PM_Generator* g, const PM_Bitmap* bitmap) {
  PM_DISPATCH(PM_DLGenerator_DrawBitmap(dl, bitmap));
}
int32_t PM_Generator_DrawGlyphRuns(PM_Generator* g, const PM_BitmapSet* set) {
  PM_DISPATCH(PM_DLGenerator_DrawGlyphRuns(dl, set));
}
int32_t PM_Generator_BeginImage(PM_Generator* g, PM_Image* image) { PM_DISPATCH(PM_DLGenerator_BeginImage(dl, image)); }
int32_t PM_Generator_DrawImageSpans(PM_Generator* g, const PM_PixelSpan* spans, int32_t count) {
  PM_DISPATCH(PM_DLGenerator_DrawImageSpans(dl, spans, count));
}
int32_t PM_Generator_BeginImageStream(PM_Generator* g) { PM_DISPATCH(PM_DLGenerator_BeginImageStream(dl)); }
int32_t PM_Generator_DrawImageStreamSpan(PM_Generator* g, const PM_PixelSpan* span) {
  PM_DISPATCH(PM_DLGenerator_DrawImageStreamSpan(dl, span));
}
int32_t PM_Generator_EndImageStream(PM_Generator* g) { PM_DISPATCH(PM_DLGenerator_EndImageStream(dl)); }
int32_t PM_Generator_BeginByteImage(PM_Generator* g, PM_ByteImage*) {
  PM_DISPATCH(PM_DLGenerator_RefuseByteImage(dl));
}
int32_t PM_Generator_DrawByteImageSpans(PM_Generator* g, const PM_PixelSpan*, int32_t) {
  PM_DISPATCH(PM_DLGenerator_RefuseByteImage(dl));
}
int32_t PM_Generator_BeginByteImageStream(PM_Generator* g) { PM_DISPATCH(PM_DLGenerator_RefuseByteImage(dl)); }
int32_t PM_Generator_DrawByteImageStreamSpan(PM_Generator* g, const PM_PixelSpan*) {
  PM_DISPATCH(PM_DLGenerator_RefuseByteImage(dl));
}
int32_t PM_Generator_EndByteImageStream(PM_Generator* g) { PM_DISPATCH(PM_DLGenerator_RefuseByteImage(dl)); }
