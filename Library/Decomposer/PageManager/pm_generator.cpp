// The generator interface: every operation goes to the kind the generator
// was made as; a null generator or another kind fails.
#include "PageManager/dlist/pm_dl_generator.h"
#include "PageManager/pm_types.h"
#include "PageManager/vb/pm_vb_generator.h"

namespace {

// Gives the display-list and band-buffer generators one interface. The kind is fixed when the
// generator is created; each later call checks it, takes the matching state pointer and passes its
// arguments on, returning that generator's result. A null generator, an unknown kind or a null
// state gives 1, the failure value, without reaching either side. The two sides do not match one
// to one: some arguments go to one of them only, and byte images work only on the band buffer.
PM_DLGenerator* DL(PM_Generator* g) {
  return g && g->kind == PM_GENERATOR_DISPLAY_LIST ? static_cast<PM_DLGenerator*>(g->state) : nullptr;
}

// DL and VB test different kinds, so at most one of them gives a pointer for a generator; callers
// may try them in turn.
PM_VBGenerator* VB(PM_Generator* g) {
  return g && g->kind == PM_GENERATOR_BAND_BUFFER ? static_cast<PM_VBGenerator*>(g->state) : nullptr;
}

}  // namespace

// Must be the whole body of a function whose parameter is named g: it expands to several
// statements, declares vb and returns on both paths. The last return has no semicolon, so the use
// supplies it. Commas inside a call's own parentheses do not split the macro's arguments, so whole
// calls can be passed; only the chosen one is evaluated.
#define PM_DISPATCH2(dlCall, vbCall) \
  if (PM_DLGenerator* dl = DL(g)) {  \
    return dlCall;                   \
  }                                  \
  PM_VBGenerator* vb = VB(g);        \
  return vb ? vbCall : 1

// An unknown kind gives null. The edge sink set goes to the display-list generator only.
PM_Generator* PM_Generator_Create(IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet, int32_t width,
                                  int32_t height, int32_t kind) {
  if (kind == PM_GENERATOR_DISPLAY_LIST) return PM_DLGenerator_Create(memory, renderer, edgeSinkSet, width, height);
  if (kind == PM_GENERATOR_BAND_BUFFER) return PM_VBGenerator_Create(memory, renderer, width, height);
  return nullptr;
}

// Written out instead of using the macro because both destroy functions take the outer generator
// and not its state; DL and VB serve only as tests of the kind here.
int32_t PM_Generator_Destroy(PM_Generator* g) {
  if (DL(g)) return PM_DLGenerator_Destroy(g);
  return VB(g) ? PM_VBGenerator_Destroy(g) : 1;
}

int32_t PM_Generator_StartPage(PM_Generator* g, int32_t width, int32_t height, int32_t modeFlag,
                               const int32_t* colourMode) {
  // The band buffer gets no colour mode, so colourMode has an effect only for a display list.
  PM_DISPATCH2(PM_DLGenerator_StartPage(dl, width, height, modeFlag, colourMode), PM_VBGenerator_StartPage(vb, width, height, modeFlag));
}
int32_t PM_Generator_EndPage(PM_Generator* g, PM_DLPage** page) { PM_DISPATCH2(PM_DLGenerator_EndPage(dl, page), PM_VBGenerator_EndPage(vb, page)); }
int32_t PM_Generator_ReleasePage(PM_Generator* g) { PM_DISPATCH2(PM_DLGenerator_ReleasePage(dl), PM_VBGenerator_ReleasePage(vb)); }
int32_t PM_Generator_SetPaint(PM_Generator* g, int32_t paintKind, uint32_t colour, const void* pattern,
                              uint32_t ropWord) {
  // paintKind is dropped for the band buffer, which gets only the colour, the pattern and the
  // raster-operation word.
  PM_DISPATCH2(PM_DLGenerator_SetPaint(dl, paintKind, colour, pattern, ropWord), PM_VBGenerator_SetPaint(vb, colour, pattern, ropWord));
}
int32_t PM_Generator_EndObject(PM_Generator* g) { PM_DISPATCH2(PM_DLGenerator_EndObject(dl), PM_VBGenerator_EndObject(vb)); }
int32_t PM_Generator_FillRows(PM_Generator* g, const PM_Box* box) { PM_DISPATCH2(PM_DLGenerator_FillRows(dl, box), PM_VBGenerator_FillRows(vb, box)); }
int32_t PM_Generator_FillRowsCentred(PM_Generator* g, const PM_Box* box) {
  PM_DISPATCH2(PM_DLGenerator_FillRowsCentred(dl, box), PM_VBGenerator_FillRowsCentred(vb, box));
}
int32_t PM_Generator_FillRowsInt(PM_Generator* g, const PM_PixelRect* rect) {
  PM_DISPATCH2(PM_DLGenerator_FillRowsInt(dl, rect), PM_VBGenerator_FillRowsInt(vb, rect));
}
int32_t PM_Generator_DrawTrapezoid(PM_Generator* g, const PM_Trapezoid* t) {
  // The band buffer has one trapezoid function with a flag for the centre rule, where the display
  // list has two; false here and true in the centred call must stay in step with that.
  PM_DISPATCH2(PM_DLGenerator_DrawTrapezoid(dl, t), PM_VBGenerator_DrawTrapezoid(vb, t, false));
}
int32_t PM_Generator_DrawTrapezoidCentred(PM_Generator* g, const PM_Trapezoid* t) {
  PM_DISPATCH2(PM_DLGenerator_DrawTrapezoidCentred(dl, t), PM_VBGenerator_DrawTrapezoid(vb, t, true));
}
int32_t PM_Generator_DrawSpan(PM_Generator* g, const PM_PixelSpan* span) {
  PM_DISPATCH2(PM_DLGenerator_DrawSpan(dl, span), PM_VBGenerator_DrawSpan(vb, span));
}
int32_t PM_Generator_DrawColumn(PM_Generator* g, const PM_PixelSpan* column) {
  PM_DISPATCH2(PM_DLGenerator_DrawColumn(dl, column), PM_VBGenerator_DrawColumn(vb, column));
}
int32_t PM_Generator_DrawHairline(PM_Generator* g, const PM_Line* line) {
  PM_DISPATCH2(PM_DLGenerator_DrawHairline(dl, line), PM_VBGenerator_DrawHairline(vb, line));
}
int32_t PM_Generator_DrawBitmapScaled(PM_Generator* g, const PM_ScaledMask* mask) {
  PM_DISPATCH2(PM_DLGenerator_DrawBitmapScaled(dl, mask), PM_VBGenerator_DrawBitmapScaled(vb, mask));
}
int32_t PM_Generator_DrawBitmap(PM_Generator* g, const PM_Bitmap* bitmap) {
  PM_DISPATCH2(PM_DLGenerator_DrawBitmap(dl, bitmap), PM_VBGenerator_DrawBitmap(vb, bitmap));
}
int32_t PM_Generator_DrawGlyphRuns(PM_Generator* g, const PM_BitmapSet* set) {
  PM_DISPATCH2(PM_DLGenerator_DrawGlyphRuns(dl, set), PM_VBGenerator_DrawGlyphRuns(vb, set));
}
int32_t PM_Generator_BeginImage(PM_Generator* g, PM_Image* image) { PM_DISPATCH2(PM_DLGenerator_BeginImage(dl, image), PM_VBGenerator_BeginImage(vb, image)); }
int32_t PM_Generator_DrawImageSpans(PM_Generator* g, const PM_PixelSpan* spans, int32_t count) {
  PM_DISPATCH2(PM_DLGenerator_DrawImageSpans(dl, spans, count), PM_VBGenerator_DrawImageSpans(vb, spans, count));
}
int32_t PM_Generator_BeginImageStream(PM_Generator* g) { PM_DISPATCH2(PM_DLGenerator_BeginImageStream(dl), PM_VBGenerator_BeginImageStream(vb)); }
int32_t PM_Generator_DrawImageStreamSpan(PM_Generator* g, const PM_PixelSpan* span) {
  PM_DISPATCH2(PM_DLGenerator_DrawImageStreamSpan(dl, span), PM_VBGenerator_DrawImageStreamSpan(vb, span));
}
int32_t PM_Generator_EndImageStream(PM_Generator* g) { PM_DISPATCH2(PM_DLGenerator_EndImageStream(dl), PM_VBGenerator_EndImageStream(vb)); }
// The first of five byte-image operations. On a display list each fails through RefuseByteImage,
// whatever its arguments, so a caller learns at the begin call that it must take another way.
int32_t PM_Generator_BeginByteImage(PM_Generator* g, PM_ByteImage* image) {
  PM_DISPATCH2(PM_DLGenerator_RefuseByteImage(dl), PM_VBGenerator_BeginByteImage(vb, image));
}
int32_t PM_Generator_DrawByteImageSpans(PM_Generator* g, const PM_PixelSpan* spans, int32_t count) {
  PM_DISPATCH2(PM_DLGenerator_RefuseByteImage(dl), PM_VBGenerator_DrawByteImageSpans(vb, spans, count));
}
int32_t PM_Generator_BeginByteImageStream(PM_Generator* g) {
  // The band buffer uses its ordinary image-stream functions for the begin and the spans of a byte
  // stream; only the end has a function of its own.
  PM_DISPATCH2(PM_DLGenerator_RefuseByteImage(dl), PM_VBGenerator_BeginImageStream(vb));
}
int32_t PM_Generator_DrawByteImageStreamSpan(PM_Generator* g, const PM_PixelSpan* span) {
  PM_DISPATCH2(PM_DLGenerator_RefuseByteImage(dl), PM_VBGenerator_DrawImageStreamSpan(vb, span));
}
int32_t PM_Generator_EndByteImageStream(PM_Generator* g) {
  PM_DISPATCH2(PM_DLGenerator_RefuseByteImage(dl), PM_VBGenerator_EndByteImageStream(vb));
}
