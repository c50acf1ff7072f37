// Joins the imager to the parts of the library it draws through: the page
// manager, the renderer, the font manager and the imager's own path, shapes,
// brushes, bitmaps and images.
#include "img_parts.h"

#include "Imager/Font/font_manager.h"
#include "Imager/Image/bitmap_shapes.h"
#include "Imager/Image/pattern_brushes.h"
#include "Imager/Path/shapes/ellipse_shapes.h"
#include "Imager/Path/img_path.h"
#include "Imager/Path/shapes/shapes.h"
#include "EdgeSink/es_types.h"
#include "PageManager/dlist/pm_dlist.h"
#include "PageManager/pm_types.h"
#include "Renderer/rnd_renderer.h"
#include "Imager/rq_types.h"

namespace velgfx::imager {
namespace {

PM_PageManager* Pm(void* pm) { return static_cast<PM_PageManager*>(pm); }

PM_Span RowSpan(const IMG_PMSpan* s) { return {s->row, s->x0, s->x1}; }
PM_Span ColumnSpan(const IMG_PMColumnSpan* s) { return {s->column, s->y0, s->y1}; }
PM_Box Box(const IMG_PMBox* b) { return {b->y0, b->y1, b->x0, b->x1}; }
PM_Trapezoid Trapezoid(const IMG_PMTrapezoid* t) {
  return {t->y0, t->y1, t->leftX, t->rightX, t->leftSlope, t->rightSlope};
}

// The imager packs a colour red first (red << 24 | green << 16 | blue << 8);
// the page manager's colour word is a pixel's bytes from the top down, and
// the library's pixels are blue, green, red: red and blue change places.
uint32_t PmColour(uint32_t colour) {
  const uint32_t red = colour >> 24, green = (colour >> 16) & 0xFF, blue = (colour >> 8) & 0xFF;
  return blue << 24 | green << 16 | red << 8 | (colour & 0xFF);
}

// The page interface keeps its pattern in its own record; the page manager
// takes a display-list pattern. Mode 2 is a raster pattern, 1 a
// transparent one (only the foreground is painted: a mask), 0 an opaque
// one (foreground and background: two colours).
PM_DLPatternDesc Pattern(const IMG_PatternRecord* p) {
  const int32_t kind = p->mode == 2 ? 2 : p->mode == 1 ? 0 : 1;
  return {p->xOrigin,
          p->yOrigin,
          p->width,
          p->height,
          kind,
          PmColour(p->foreground),
          PmColour(p->background),
          p->data,
          p->identifier != 0 ? p->identifier : -1};
}

int32_t SetPaint(void* pm, int32_t kind, uint32_t colour, const IMG_PatternRecord* pattern, int32_t mode) {
  if (!pattern) return PM_PageManager_SetPaint(Pm(pm), kind, PmColour(colour), nullptr, uint32_t(mode));
  const PM_DLPatternDesc desc = Pattern(pattern);
  return PM_PageManager_SetPaint(Pm(pm), kind, PmColour(colour), &desc, uint32_t(mode));
}

IMG_FontManager* Fm(void* binding) { return static_cast<IMG_FontBinding*>(binding)->fontManager; }

}  // namespace

// What the font manager draws through: the page manager, its colours packed
// as the page's.
const IMG_FontPageOps& LibraryFontPageOps() {
  static const IMG_FontPageOps ops{
      SetPaint,
      [](void* pm) { return PM_PageManager_EndObject(Pm(pm)); },
      [](void* pm) { return PM_PageManager_SaveClip(Pm(pm)); },
      [](void* pm) { return PM_PageManager_RestoreClip(Pm(pm)); },
      [](void* pm, int32_t mode) { return PM_PageManager_StartClip(Pm(pm), mode); },
      [](void* pm) { return PM_PageManager_EndClip(Pm(pm)); },
      [](void* pm, int32_t rect[4], int32_t* kind, IMG_FontClipSpan** spans, int32_t* count) {
        PM_PixelSpan* found = nullptr;
        const int32_t result = PM_PageManager_TestClipRect(Pm(pm), rect, kind, &found, count);
        static_assert(sizeof(PM_PixelSpan) == sizeof(IMG_FontClipSpan));
        *spans = reinterpret_cast<IMG_FontClipSpan*>(found);
        return result;
      },
      [](void* pm, int32_t row, double first, double last) {
        const PM_Span span{row, first, last};
        return PM_PageManager_DrawSpan(Pm(pm), &span);
      },
      [](void* pm, int32_t top, int32_t bottom, double left, double right) {
        const PM_Box box{top, bottom, left, right};
        return PM_PageManager_DrawBox(Pm(pm), &box);
      },
      [](void* pm, const double* r) {
        const PM_Line line{r[0], r[1], r[2], r[3]};
        return PM_PageManager_DrawHairline(Pm(pm), &line);
      },
      [](void* pm, const IMG_FontBitmap* b) {
        const PM_Bitmap bitmap{b->x, b->y, b->rows, b->rowBits, 1, b->bits};
        return PM_PageManager_DrawBitmap(Pm(pm), &bitmap);
      },
      [](void* pm, const IMG_FontRunSet* g) {
        const PM_BitmapSet set{uint32_t(g->x), g->y,          g->rows,      g->width, g->format, g->paddedRows,
                               int16_t(g->runCount), g->rowCounts, reinterpret_cast<const int16_t*>(g->runs)};
        return PM_PageManager_DrawBitmapSet(Pm(pm), &set);
      },
  };
  return ops;
}

IMG_PageServices LibraryPageServices() {
  IMG_PageServices s{};
  s.pmCreate = [](IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet, uint16_t resolutionX,
                  uint16_t resolutionY, uint16_t maxWidth, uint16_t maxHeight, int32_t saveLevels) -> void* {
    return PM_PageManager_Create(memory, renderer, edgeSinkSet, resolutionX, resolutionY, maxWidth, maxHeight,
                                 saveLevels);
  };
  s.pmStartJob = [](void* pm) { return PM_PageManager_StartJob(Pm(pm)); };
  s.pmEndJob = [](void* pm) { return PM_PageManager_EndJob(Pm(pm)); };
  s.pmStartPage = [](void* pm, int32_t width, int32_t height, int32_t mono, const int32_t* parameter) {
    return PM_PageManager_StartPage(Pm(pm), width, height, mono, parameter);
  };
  // The display list is handed out when the page is rendered, which ends
  // it in the page manager; the imager's end of page, which follows the
  // render, releases it.
  s.pmGetDisplayList = [](void* pm, void** list) {
    PM_DLPage* page = nullptr;
    const int32_t result = PM_PageManager_EndPage(Pm(pm), &page);
    *list = page;
    return result;
  };
  s.pmEndPage = [](void* pm) { return PM_PageManager_ReleasePage(Pm(pm)); };
  s.pmSetPaint = SetPaint;
  s.pmEndObject = [](void* pm) { return PM_PageManager_EndObject(Pm(pm)); };
  s.pmResetClip = [](void* pm) { return PM_PageManager_InitClip(Pm(pm)); };
  s.pmOffsetClip = [](void* pm, int32_t dx, int32_t dy) { return PM_PageManager_OffsetClip(Pm(pm), dx, dy); };
  s.pmStartClip = [](void* pm, int32_t mode) { return PM_PageManager_StartClip(Pm(pm), mode); };
  s.pmEndClip = [](void* pm) { return PM_PageManager_EndClip(Pm(pm)); };
  s.pmSaveClip = [](void* pm) { return PM_PageManager_SaveClip(Pm(pm)); };
  s.pmRestoreClip = [](void* pm) { return PM_PageManager_RestoreClip(Pm(pm)); };
  // The page interface uses the clip forms only between a clip start with a
  // nonzero value and its end: those take the floor rule, painting the
  // pixel-centre rule.
  s.pmDrawSpan = [](void* pm, const IMG_PMSpan* span) {
    const PM_Span s = RowSpan(span);
    return PM_PageManager_DrawSpan(Pm(pm), &s);
  };
  s.pmPaintSpan = [](void* pm, const IMG_PMSpan* span, int32_t) {
    const PM_Span s = RowSpan(span);
    return PM_PageManager_DrawSpanCentred(Pm(pm), &s);
  };
  s.pmClipColumnSpan = [](void* pm, const IMG_PMColumnSpan* span, int32_t) {
    const PM_Span s = ColumnSpan(span);
    return PM_PageManager_DrawColumn(Pm(pm), &s);
  };
  s.pmPaintColumnSpan = [](void* pm, const IMG_PMColumnSpan* span, int32_t) {
    const PM_Span s = ColumnSpan(span);
    return PM_PageManager_DrawColumnCentred(Pm(pm), &s);
  };
  s.pmPaintBox = [](void* pm, const IMG_PMBox* box, int32_t) {
    const PM_Box b = Box(box);
    return PM_PageManager_DrawBoxCentred(Pm(pm), &b);
  };
  s.pmClipTrapezoid = [](void* pm, const IMG_PMTrapezoid* trapezoid, int32_t) {
    PM_Trapezoid t = Trapezoid(trapezoid);
    return PM_PageManager_DrawTrapezoid(Pm(pm), &t);
  };
  s.pmPaintTrapezoid = [](void* pm, const IMG_PMTrapezoid* trapezoid, int32_t) {
    PM_Trapezoid t = Trapezoid(trapezoid);
    return PM_PageManager_DrawTrapezoidCentred(Pm(pm), &t);
  };
  // The page interface's "rectangle" is the pens' one-pixel line between
  // two points, smaller y first: the page manager's hairline.
  s.pmDrawRectangle = [](void* pm, const double* r) {
    const PM_Line line{r[0], r[1], r[2], r[3]};
    return PM_PageManager_DrawHairline(Pm(pm), &line);
  };
  // Masks: one pixel per destination cell, the block stretched to the
  // device size.
  s.pmPutBitmap = [](void* pm, const IMG_PMBitmap* b) {
    if (b->width < 0 || b->height < 0 || b->deviceWidth < 0 || b->deviceHeight < 0) return 1;
    const PM_ScaledMask mask{b->x,
                             b->y,
                             b->height,
                             b->width,
                             uint32_t(b->deviceHeight),
                             uint32_t(b->deviceWidth),
                             uint8_t(b->polarity == 1 ? 1 : 0),
                             b->data};
    return PM_PageManager_DrawBitmapScaled(Pm(pm), &mask);
  };
  // Glyph bitmaps: the set bits paint.
  s.pmDrawBitmap = [](void* pm, const IMG_OneBitBitmap* b) {
    const PM_Bitmap bitmap{b->x, b->y, b->height, b->rowBits, 1, b->data};
    return PM_PageManager_DrawBitmap(Pm(pm), &bitmap);
  };
  // The answer: a block (colour table first, then the pixels), or the
  // table alone and the page manager's image file for the pixels; done
  // tells a file answer (the page interface inverts it for its caller).
  s.pmStartImage = [](void* pm, IMG_ImageDescriptor* d) {
    PM_Image image{d->x, d->y, d->deviceWidth, d->deviceHeight, d->sourceWidth, d->sourceHeight, d->format, d->flag, {}};
    const int32_t result = PM_PageManager_BeginImage(Pm(pm), &image);
    d->done = int32_t(image.answer.inFile);
    d->position = 0;
    d->buffer = image.answer.buffer;
    d->file = image.answer.file;
    return result;
  };
  s.pmEndImage = [](void* pm) { return PM_PageManager_EndImage(Pm(pm)); };
  s.pmStartImageMask = [](void* pm, IMG_ImageDescriptor* d) {
    PM_ByteImage image{d->x, d->y, d->deviceWidth, d->deviceHeight, d->sourceWidth, d->sourceHeight, {}};
    const int32_t result = PM_PageManager_BeginByteImage(Pm(pm), &image);
    d->done = int32_t(image.answer.inFile);
    d->position = 0;
    d->buffer = image.answer.buffer;
    d->file = image.answer.file;
    return result;
  };
  s.pmEndImageMask = [](void* pm) { return PM_PageManager_EndByteImage(Pm(pm)); };
  s.rndCreate = [](IMG_MemoryContext* memory, uint16_t resolutionX, uint16_t resolutionY, uint16_t maxWidth,
                   uint16_t maxHeight, void* colorParameter) -> void* {
    return RND_DLRenderer_Create(memory, resolutionX, resolutionY, maxWidth, maxHeight,
                                 static_cast<RQ_ColorParam*>(colorParameter));
  };
  s.rndStartJob = [](void* renderer) { return RND_DLRenderer_StartJob(static_cast<RND_DLRenderer*>(renderer)); };
  s.rndEndJob = [](void* renderer) { return RND_DLRenderer_EndJob(static_cast<RND_DLRenderer*>(renderer)); };
  // The render parameter's first four words are the plane format; the
  // location's two handle words are the pass's output files.
  s.rndRender = [](void* renderer, void* edgeSinkSet, void* list, const int32_t* parameter, int32_t,
                   SIF_Location* location) {
    if (!parameter || !location) return 1;
    const ES_PlaneFormat format{parameter[0], parameter[1], parameter[2], parameter[3]};
    const int64_t outputs[2] = {int64_t(location->handle), location->second};
    return RND_DLRenderer_RenderPage(static_cast<RND_DLRenderer*>(renderer), static_cast<ES_Distributor*>(edgeSinkSet),
                                     static_cast<PM_DLPage*>(list), &format, 0, outputs);
  };
  // The font manager, through its binding.
  s.fmBind = [](IMG_MemoryContext* memory, void* pm, uint16_t resolutionX, uint16_t resolutionY) -> void* {
    return IMG_FontManager_Bind(memory, pm, resolutionX, resolutionY);
  };
  s.fmStartPage = [](void* fm, int32_t width, int32_t height) {
    const int32_t page[2] = {width, height};
    return IMG_FontManager_StartPage(Fm(fm), page);
  };
  s.fmEndPage = [](void* fm) { return IMG_FontManager_EndPage(Fm(fm)); };
  s.fmSetPaint = [](void* fm, int32_t kind, uint32_t colour, const IMG_PatternRecord* pattern, int32_t mode) {
    const IMG_TextPaint paint{uint8_t(kind), colour, pattern, mode};
    return IMG_FontManager_SetPaint(Fm(fm), &paint);
  };
  s.fmEndObject = [](void* fm) { return IMG_FontManager_EndObject(Fm(fm)); };
  s.fmSetLogFont = [](void* fm, void* logFont, const IMG_Matrix* ctm) {
    return IMG_FontManager_SetLogFont(Fm(fm), static_cast<IMG_LogFontRecord*>(logFont), ctm);
  };
  s.fmDrawCodeFont = [](void* fm, const IMG_Point* position, void* text, const void* values, IMG_Point* next) {
    if (!position) return 1;
    double at[2] = {position->x, position->y};
    const int32_t result = IMG_FontManager_DrawCodeFont(Fm(fm), at, static_cast<const IMG_CodeFontRecord*>(text),
                                                        static_cast<const IMG_CodeFontValues*>(values));
    if (next) *next = IMG_Point{float(at[0]), float(at[1])};
    return result;
  };
  s.fmDrawDataFont = [](void* fm, void* record, int32_t value, const IMG_Matrix* ctm) {
    const auto* r = static_cast<const IMG_DataFontRecord*>(record);
    if (!r) return 1;
    const double at[2] = {r->x, r->y};
    const IMG_DataGlyphRef glyph{uint32_t(value), static_cast<const uint8_t*>(r->data)};
    return IMG_FontManager_DrawDataFont(Fm(fm), at, &glyph, ctm);
  };
  s.frStart = [](void* fm) { return IMG_FontRegister_Start(Fm(fm)); };
  s.frEnd = [](void* fm) { return IMG_FontRegister_End(Fm(fm)); };
  s.frGet = [](void* fm, void** address, int32_t* count) {
    IMG_FontRegisterRecord* first = nullptr;
    const int32_t result = IMG_FontRegister_Get(Fm(fm), &first, count);
    if (address) *address = first;
    return result;
  };
  return s;
}

IMG_DrawingObjects LibraryDrawingObjects() {
  IMG_DrawingObjects o{};
  o.pathCreate = IMG_Path_Create;
  o.pathDestroy = IMG_Path_Destroy;
  o.pathMoveTo = IMG_Path_MoveTo;
  o.pathLineTo = IMG_Path_LineTo;
  o.pathClose = IMG_Path_Close;
  o.pathGetCurrentPoint = IMG_Path_GetCurrentPoint;
  o.pathFillNoTransform = IMG_Path_Fill_NOTRANSFORM;
  o.pathStroke = IMG_Path_Stroke;
  o.solidBrush = IMG_SolidBrush_Create;
  o.hatchBrush = IMG_HatchBrush_Create;
  o.maskBrush = IMG_MaskBrush_Create;
  o.rasterBrush = IMG_RasterBrush_Create;
  o.maskShape = IMG_MaskShape_Create;
  o.imageShape = IMG_ImageShape_Make;
  o.glyphShape = IMG_GlyphShape_Create;
  o.rectangleShape = IMG_RectangleShape_Create;
  o.lineShape = [](IMG_Context* c, int32_t count, IMG_Point* points) {
    return count < 0 || count > 0xFFFF ? nullptr : IMG_LineShape_Create(c, uint16_t(count), points);
  };
  o.ellipseShape = [](IMG_Context* c, const IMG_EllipseArgs* e) {
    const IMG_Point centre{e->x, e->y};
    return IMG_EllipseShape_Create(c, e->rx, e->ry, &centre, e->startAngle, e->endAngle, e->kind);
  };
  o.circleShape = [](IMG_Context* c, const IMG_CircleArgs* e) {
    const IMG_Point centre{e->x, e->y};
    return IMG_CircleShape_Create(c, e->r, &centre, e->startAngle, e->endAngle, e->kind);
  };
  o.bezierShape = [](IMG_Context* c, const IMG_Point* start, IMG_Point* points, int32_t count) {
    return count < 0 || count > 0xFFFF ? nullptr : IMG_BezierShape_Create(c, uint16_t(count), start, points);
  };
  o.roundRectShape = [](IMG_Context* c, const IMG_RoundRectArgs* r) {
    const IMG_Point corner1{r->x1, r->y1}, corner2{r->x2, r->y2};
    return IMG_RoundRectangleShape_Create(c, &corner1, &corner2, r->rx, r->ry);
  };
  return o;
}

}  // namespace velgfx::imager
