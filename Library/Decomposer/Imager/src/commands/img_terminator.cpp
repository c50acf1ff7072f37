// The terminal filter: every command becomes work on the page, either a
// state change or a shape that the page draws and destroys.
#include "img_command_filter.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/page/img_page.h"
#include "Imager/src/img_report.h"

namespace {

using velgfx::imager::DrawingObjects;

// The base must stay the first member: the pointer handed out is the address of base, and PageOf
// casts it back to the whole struct.
struct Terminator {
  IMG_CommandFilter base;
  IMG_Page* page;
};

// The cast is unchecked, so f must come from IMG_CommandFilterTerminator_Create. A null filter or
// a filter without context gives null, which the handlers turn into -1.
IMG_Page* PageOf(IMG_CommandFilter* f) {
  if (!f || !f->context) return nullptr;
  return reinterpret_cast<Terminator*>(f)->page;
}

// Has no null check of its own. Handlers call it only once PageOf has returned a page, which
// proves that f and its context are there.
IMG_Context* Ctx(IMG_CommandFilter* f) { return f->context; }

// A null array is accepted, but f and f->context are not checked here, so the callers test them
// first. The array must come from the context's memory, since it is given back there.
void FreeArray(IMG_CommandFilter* f, void* array) {
  if (array) IMG_Memory_Free(f->context->memory, array);
}

// A null shape stands for a missing creator as well as for a failed creation; both end as -1
// without the page being called.
int32_t Draw(IMG_Page* page, IMG_GeometricShape* shape) { return shape ? IMG_Page_DrawShape(page, shape) : -1; }
// The counterpart of Draw for the path commands: the same shape creators are used, but the result
// goes to IMG_Page_AddShapeOutline instead of being drawn.
int32_t Outline(IMG_Page* page, IMG_GeometricShape* shape) {
  return shape ? IMG_Page_AddShapeOutline(page, shape) : -1;
}

// Declares page in the handler's own scope and may return from the handler, so it has to stand at
// the top level of the body. Handlers that must release an array on failure call PageOf
// themselves, because this early return would skip the release.
#define PAGE_OR_FAIL(f)               \
  IMG_Page* page = PageOf(f);         \
  if (!page) return -1

// Frees the filter block alone; the page is not touched and outlives the filter as far as this
// handler is concerned.
int32_t TerminalDestroy(IMG_CommandFilter* f) {
  if (!f || !f->context) return -1;
  IMG_Memory_Free(f->context->memory, f);
  return 0;
}

// Handlers pass their work to the page at once, so nothing waits here to be flushed and only a
// null filter is an error.
int32_t TerminalFlush(IMG_CommandFilter* f) { return f ? 0 : -1; }

// The location and the array are ignored; the answer is whatever IMG_Page_Check reports for the
// page at this moment.
int32_t TerminalShowPage(IMG_CommandFilter* f, SIF_Location*, const int32_t*) {
  PAGE_OR_FAIL(f);
  return IMG_Page_Check(page);
}

int32_t TerminalEndPage(IMG_CommandFilter* f, int32_t) {
  PAGE_OR_FAIL(f);
  return IMG_Page_Check(page);
}

int32_t TerminalSetColorParameter(IMG_CommandFilter* f, void* object) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetColorParameter(page, object);
}

// Takes over points. If no shape is made, whether for want of a page, a creator or memory, the
// array is freed here; once a shape exists it is no longer this handler's to free. A creator that
// returns null must therefore leave the array alone, or it would be freed twice.
int32_t TerminalDrawLine(IMG_CommandFilter* f, int32_t count, IMG_Point* points) {
  IMG_Page* page = PageOf(f);
  const auto create = DrawingObjects().lineShape;
  IMG_GeometricShape* shape = page && create ? create(Ctx(f), count, points) : nullptr;
  if (!shape) {
    // Without a filter or context there is no memory object to give the array back to, so only -1
    // is returned.
    if (f && f->context) FreeArray(f, points);
    return -1;
  }
  return IMG_Page_DrawShape(page, shape);
}

// Both arrays follow the rule of TerminalDrawLine and share one fate: released together when no
// shape is made, left alone otherwise.
int32_t TerminalDrawScanline(IMG_CommandFilter* f, int32_t count, IMG_Point* points, int16_t* widths) {
  IMG_Page* page = PageOf(f);
  const auto create = DrawingObjects().scanlineSet;
  IMG_GeometricShape* shape = page && create ? create(Ctx(f), count, points, widths) : nullptr;
  if (!shape) {
    if (f && f->context) {
      FreeArray(f, points);
      FreeArray(f, widths);
    }
    return -1;
  }
  return IMG_Page_DrawShape(page, shape);
}

// The corners are const and not released here, so the macro's early return leaves no array behind.
int32_t TerminalDrawRectangle(IMG_CommandFilter* f, const IMG_Point* c1, const IMG_Point* c2, uint8_t exact) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().rectangleShape;
  return Draw(page, create ? create(Ctx(f), c1, c2, exact) : nullptr);
}

int32_t TerminalDrawRectangleSet(IMG_CommandFilter* f, const IMG_RectangleSetArgs* set) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().rectangleSet;
  return Draw(page, create ? create(Ctx(f), set) : nullptr);
}

int32_t TerminalDrawEllipse(IMG_CommandFilter* f, const IMG_EllipseArgs* e) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().ellipseShape;
  return Draw(page, create ? create(Ctx(f), e) : nullptr);
}

int32_t TerminalDrawCircle(IMG_CommandFilter* f, const IMG_CircleArgs* c) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().circleShape;
  return Draw(page, create ? create(Ctx(f), c) : nullptr);
}

// Only points changes hands, as in TerminalDrawLine; start is const and stays with the caller.
int32_t TerminalDrawBezier(IMG_CommandFilter* f, const IMG_Point* start, IMG_Point* points, int32_t count) {
  IMG_Page* page = PageOf(f);
  const auto create = DrawingObjects().bezierShape;
  IMG_GeometricShape* shape = page && create ? create(Ctx(f), start, points, count) : nullptr;
  if (!shape) {
    if (f && f->context) FreeArray(f, points);
    return -1;
  }
  return IMG_Page_DrawShape(page, shape);
}

int32_t TerminalDrawRoundRectangle(IMG_CommandFilter* f, const IMG_RoundRectArgs* r) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().roundRectShape;
  return Draw(page, create ? create(Ctx(f), r) : nullptr);
}

// Reads the raster operation from the page's graphics context when the image arrives, so a change
// of operation affects the images drawn after it. The page must not be null.
bool PlainCopy(const IMG_Page* page) {
  return IMG_IsPlainCopy(page->graphicsContext.ropKind, page->graphicsContext.ropCode);
}

// Edits the caller's record in place, and does so before the creator sees it. Under any raster
// operation but a plain copy the A smoothing and both its values are switched off;
// smoothingEnableB is cleared in every case.
int32_t TerminalDrawImageMask(IMG_CommandFilter* f, IMG_ImageMaskRecord* record, const uint8_t* data) {
  PAGE_OR_FAIL(f);
  if (!record) return -1;
  if (!PlainCopy(page)) {
    record->smoothingEnableA = 0;
    record->smoothingValueA = 0;
    record->smoothingValueB = 0;
  }
  record->smoothingEnableB = 0;
  const auto create = DrawingObjects().maskShape;
  IMG_BitmapShape* shape = create ? create(Ctx(f), record, data) : nullptr;
  return shape ? IMG_Page_DrawBitmap(page, shape) : -1;
}

// The pixels may come from memory or from a named file, but giving both is refused. With neither,
// the call still goes on and the creator decides.
int32_t TerminalDrawImage(IMG_CommandFilter* f, IMG_ImageRecord* record, const uint8_t* maskData,
                          const uint8_t* palette, const uint8_t* imageData, const char* dataFileName) {
  PAGE_OR_FAIL(f);
  if (!record || (imageData && dataFileName)) return -1;
  // These switches must be cleared before the creator is called, because it is handed this record.
  // The change stays visible to the caller afterwards.
  if (!PlainCopy(page)) {
    record->averagingEnable = 0;
    record->enlargementEnable = 0;
    record->markPreservingEnable = 0;
  }
  const auto create = DrawingObjects().imageShape;
  IMG_BitmapShape* shape = create ? create(Ctx(f), record, maskData, palette, imageData, dataFileName) : nullptr;
  return shape ? IMG_Page_DrawBitmap(page, shape) : -1;
}

int32_t TerminalDrawFont(IMG_CommandFilter* f, const IMG_Point* origin, const void* glyph) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().glyphShape;
  IMG_BitmapShape* shape = create ? create(Ctx(f), origin, glyph) : nullptr;
  return shape ? IMG_Page_DrawBitmap(page, shape) : -1;
}

int32_t TerminalSetLogFont(IMG_CommandFilter* f, IMG_LogFontRecord* r) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetLogFont(page, r);
}
int32_t TerminalDrawCodeFont(IMG_CommandFilter* f, const IMG_Point* p, IMG_CodeFontRecord* r,
                             const IMG_CodeFontValues* v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_DrawCodeFont(page, p, r, v);
}
int32_t TerminalDrawDataFont(IMG_CommandFilter* f, IMG_DataFontRecord* r, int32_t value) {
  PAGE_OR_FAIL(f);
  return IMG_Page_DrawDataFont(page, r, value);
}
int32_t TerminalStartFontRegister(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_StartFontRegister(page);
}
int32_t TerminalEndFontRegister(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_EndFontRegister(page);
}
// With no page the answer is -1 and neither address nor count is written, so the caller must look
// at the result before using them.
int32_t TerminalGetFontRegister(IMG_CommandFilter* f, void** address, int32_t* count) {
  PAGE_OR_FAIL(f);
  return IMG_Page_GetFontRegister(page, address, count);
}

// The path commands work on state held by the page, not by this filter, so their order matters to
// the page alone and its answers are returned unchanged.
int32_t TerminalInitPath(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_InitPath(page);
}
int32_t TerminalMovePoint(IMG_CommandFilter* f, const IMG_Point* p) {
  PAGE_OR_FAIL(f);
  return IMG_Page_MovePoint(page, p);
}
int32_t TerminalAddRectanglePath(IMG_CommandFilter* f, const IMG_Point* p) {
  PAGE_OR_FAIL(f);
  return IMG_Page_AddRectangle(page, p);
}
int32_t TerminalAddLinePath(IMG_CommandFilter* f, IMG_Point* points, int32_t count, int32_t) {
  PAGE_OR_FAIL(f);
  return IMG_Page_AddLines(page, points, count);
}
// Shares its creator with TerminalDrawEllipse, so a change to that creator affects drawn ellipses
// and path ellipses alike.
int32_t TerminalAddEllipsePath(IMG_CommandFilter* f, const IMG_EllipseArgs* e) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().ellipseShape;
  return Outline(page, create ? create(Ctx(f), e) : nullptr);
}
int32_t TerminalAddCirclePath(IMG_CommandFilter* f, const IMG_CircleArgs* c) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().circleShape;
  return Outline(page, create ? create(Ctx(f), c) : nullptr);
}
// Uses the creator of TerminalDrawBezier with a null start point, so that creator has to accept
// null there. The points array is released here when no shape is made, by the same ownership rule.
int32_t TerminalAddBezierPath(IMG_CommandFilter* f, IMG_Point* points, int32_t count) {
  IMG_Page* page = PageOf(f);
  const auto create = DrawingObjects().bezierShape;
  IMG_GeometricShape* shape = page && create ? create(Ctx(f), nullptr, points, count) : nullptr;
  if (!shape) {
    if (f && f->context) FreeArray(f, points);
    return -1;
  }
  return IMG_Page_AddShapeOutline(page, shape);
}
int32_t TerminalAddRoundRectanglePath(IMG_CommandFilter* f, const IMG_RoundRectArgs* r) {
  PAGE_OR_FAIL(f);
  const auto create = DrawingObjects().roundRectShape;
  return Outline(page, create ? create(Ctx(f), r) : nullptr);
}
int32_t TerminalClosePath(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_ClosePath(page);
}
int32_t TerminalDrawPath(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_PaintPath(page);
}

// The clip handlers keep no count of saves or starts; whether a restore or an end has its partner
// is left to the page.
int32_t TerminalInitClip(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_InitClip(page);
}
int32_t TerminalSetRectangleClip(IMG_CommandFilter* f, int32_t mode, const IMG_Point* c1, const IMG_Point* c2) {
  PAGE_OR_FAIL(f);
  return IMG_Page_RectangleClip(page, mode, c1, c2);
}
int32_t TerminalSetClipRegion(IMG_CommandFilter* f, int32_t mode, int32_t count, const float* values) {
  PAGE_OR_FAIL(f);
  return IMG_Page_ClipRegion(page, mode, count, values);
}
int32_t TerminalClipPath(IMG_CommandFilter* f, int32_t mode) {
  PAGE_OR_FAIL(f);
  return IMG_Page_ClipPath(page, mode);
}
int32_t TerminalOffsetClip(IMG_CommandFilter* f, float dx, float dy) {
  PAGE_OR_FAIL(f);
  return IMG_Page_OffsetClip(page, dx, dy);
}
int32_t TerminalSaveClip(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SaveClip(page);
}
int32_t TerminalRestoreClip(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_RestoreClip(page);
}
int32_t TerminalStartClip(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_StartClip(page);
}
int32_t TerminalEndClip(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_EndClip(page);
}

// The state handlers from here on check only for a page. Ranges and allowed values are not tested
// at this level, and the page's refusal is passed back as it is.
int32_t TerminalSetSolidColor(IMG_CommandFilter* f, int32_t method, int32_t space, const uint8_t* color) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetSolidColor(page, method, space, color);
}
int32_t TerminalSetHatchPattern(IMG_CommandFilter* f, int32_t method, IMG_HatchRecord* r) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetHatchPattern(page, method, r);
}
int32_t TerminalSetMaskPattern(IMG_CommandFilter* f, int32_t method, IMG_MaskRecord* r, const uint8_t* d) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetMaskPattern(page, method, r, d);
}
int32_t TerminalSetRasterPattern(IMG_CommandFilter* f, int32_t method, IMG_RasterRecord* r, const uint8_t* d) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetRasterPattern(page, method, r, d);
}
int32_t TerminalSetDrawMode(IMG_CommandFilter* f, int32_t v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetDrawMode(page, v);
}
int32_t TerminalSetRopMode(IMG_CommandFilter* f, int32_t kind, int32_t code) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetRopMode(page, kind, code);
}
int32_t TerminalSetFillMode(IMG_CommandFilter* f, int32_t v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetFillRule(page, v);
}
int32_t TerminalSetLineWidth(IMG_CommandFilter* f, float v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetLineWidth(page, v);
}
int32_t TerminalSetLineCap(IMG_CommandFilter* f, int32_t v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetLineCap(page, v);
}
int32_t TerminalSetLineJoin(IMG_CommandFilter* f, int32_t v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetLineJoin(page, v);
}
int32_t TerminalSetMiterLimit(IMG_CommandFilter* f, float v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetMiterLimit(page, v);
}
// Cannot use the macro, because a missing page must also lead to the release of array. A result of
// 0 means the array is no longer ours; any other result frees it here, so IMG_Page_SetLineType
// must not free an array that it refuses.
int32_t TerminalSetLineType(IMG_CommandFilter* f, int32_t type, float offset, int32_t count, float* array) {
  IMG_Page* page = PageOf(f);
  const int32_t result = page ? IMG_Page_SetLineType(page, type, offset, count, array) : -1;
  // A refused array is still ours to release.
  if (result != 0 && f && f->context) FreeArray(f, array);
  return result;
}
int32_t TerminalSetGraphicMode(IMG_CommandFilter* f, int32_t fill, int32_t line) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetGraphicMode(page, fill, line);
}
int32_t TerminalAdjustStroke(IMG_CommandFilter* f, int32_t v) {
  PAGE_OR_FAIL(f);
  return IMG_Page_AdjustStroke(page, v);
}
int32_t TerminalSetMatrix(IMG_CommandFilter* f, const IMG_Matrix* m) {
  PAGE_OR_FAIL(f);
  return IMG_Page_SetMatrix(page, m);
}
int32_t TerminalStartFixedTag(IMG_CommandFilter* f, int32_t tag) {
  PAGE_OR_FAIL(f);
  return IMG_Page_StartFixedTag(page, tag);
}
int32_t TerminalEndFixedTag(IMG_CommandFilter* f) {
  PAGE_OR_FAIL(f);
  return IMG_Page_EndFixedTag(page);
}

#undef PAGE_OR_FAIL

}  // namespace

// The page is stored but not owned, so it must stay alive as long as commands may arrive. Returns
// null when an argument or the context's memory is missing, or when the allocation fails, which is
// the only case reported.
IMG_CommandFilter* IMG_CommandFilterTerminator_Create(IMG_Context* context, IMG_Page* page, int32_t pageCount) {
  if (!context || !page || !context->memory) return nullptr;
  auto* t = static_cast<Terminator*>(IMG_Memory_Alloc(context->memory, sizeof(Terminator)));
  if (!t) {
    velgfx::imager::ReportAllocation(context, "IMG_CommandFilterTerminator", velgfx::imager::kTerminatorFile,
                                     __LINE__);
    return nullptr;
  }
  // Runs before the handlers are set, so that the assignments below win over anything it may put
  // in those slots.
  IMG_CommandFilter_InitBase(&t->base, context, pageCount, nullptr);
// Pastes each operation's name, so DrawLine becomes t->base.DrawLine = TerminalDrawLine. An
// operation added to IMG_COMMAND_OPERATIONS therefore needs a Terminal function of the same name
// above, or this stops compiling.
#define IMG_SET(name, params, args) t->base.name = Terminal##name;
  IMG_COMMAND_OPERATIONS(IMG_SET)
#undef IMG_SET
  t->page = page;
  return &t->base;
}
