// The page: graphics state, brushes, current path and clip building.
#include "img_page.h"

#include <cmath>

#include "Imager/src/img_job.h"
#include "Imager/src/memory/img_memory.h"
#include "img_parts.h"
#include "Imager/src/img_report.h"

namespace velgfx::imager {
namespace {

// Keeps the drawing state of one page and turns shapes, bitmaps, paths, text and clips into calls
// on the page interface. Setters fill the graphics context or install brushes; a drawing call then
// selects its brush through startAttribute or StartText before it hands over geometry. A path
// grows from InitPath or MovePoint until PaintPath or ClipPath uses it up. Brushes, shapes and
// paths are made through one process-wide table of functions, returned here by reference, so a
// replacement reaches every page at its next lookup. Entries may be null and are tested before
// use.
IMG_DrawingObjects& Objects() {
  // The library's own objects unless a test put others in their place.
  static IMG_DrawingObjects objects = LibraryDrawingObjects();
  return objects;
}

}  // namespace

const IMG_DrawingObjects& DrawingObjects() { return Objects(); }
void SetDrawingObjects(const IMG_DrawingObjects& objects) { Objects() = objects; }

}  // namespace velgfx::imager

namespace {

using velgfx::imager::DrawingObjects;
using velgfx::imager::kPageFile;

// Says nothing about the page interface, which has to be tested separately.
bool Ready(const IMG_Page* page) { return page && page->context && page->job; }

void Failed(IMG_Page* page, const char* expression, int line) {
  velgfx::imager::ReportFailed(page->context, expression, kPageFile, line);
}

// Callers that call through the result test it for null first, or rely on startAttribute or
// StartText having done so.
IMG_PageInterface* Dl(IMG_Page* page) { return GET_DL(page); }

// Having no path counts as success. The pointer is cleared only once destroy has succeeded, so
// after a failure the path is still current.
int32_t DestroyPath(IMG_Page* page) {
  if (!page->currentPath) return 0;
  const auto destroy = DrawingObjects().pathDestroy;
  if (!destroy || destroy(page->currentPath) != 0) return -1;
  page->currentPath = nullptr;
  return 0;
}

// Overwrites currentPath without looking at it, so a caller must be sure that no path is current:
// InitPath destroys the old one first, MovePoint and DrawCodeFont call this only when the pointer
// is null.
int32_t CreatePath(IMG_Page* page) {
  const auto create = DrawingObjects().pathCreate;
  page->currentPath = create ? create(page->context, &page->graphicsContext) : nullptr;
  return page->currentPath ? 0 : -1;
}

// The brush comes back unrealized and not yet installed. The caller realizes it, then either
// stores it in the page or destroys it.
IMG_Brush* MakeBlack(IMG_Page* page) {
  const auto solid = DrawingObjects().solidBrush;
  return solid ? solid(page->context, 0, 0, 0, 0) : nullptr;
}

// A rectangle shape with exact corners, filled and destroyed.
int32_t FillRectangle(IMG_Page* page, IMG_Point corner1, IMG_Point corner2) {
  const auto create = DrawingObjects().rectangleShape;
  IMG_GeometricShape* shape = create ? create(page->context, &corner1, &corner2, 1) : nullptr;
  if (!shape) return -1;
  const int32_t filled = shape->fill(shape, Dl(page), page->tagFilter, &page->graphicsContext);
  // The shape is destroyed even when the fill failed, and both steps must succeed for a result of
  // 0.
  const int32_t destroyed = shape->destroy(shape);
  return filled == 0 && destroyed == 0 ? 0 : -1;
}

}  // namespace

IMG_Page* IMG_Page_Create(IMG_Context* context, IMG_Job* job, int32_t width, int32_t height, int32_t mono) {
  if (!context || !job || !context->memory || width == 0 || height == 0 || (mono != 0 && mono != 1)) return nullptr;
  auto* page = static_cast<IMG_Page*>(IMG_Memory_Alloc(context->memory, sizeof(IMG_Page)));
  if (!page) {
    velgfx::imager::ReportAllocation(context, "IMG_Page", kPageFile, __LINE__);
    return nullptr;
  }
  *page = IMG_Page{};
  page->context = context;
  page->job = job;
  IMG_GraphicsContext& gc = page->graphicsContext;
  // These defaults are only stored; the page interface hears of a ROP first when
  // IMG_Page_SetRopMode runs.
  gc.drawMode = 1;
  gc.ropKind = 0;
  gc.ropCode = 13;
  gc.ctm = IMG_Matrix{1, 0, 0, 1, 0, 0};
  page->tagFilter = IMG_TagFilter2Bit_Create(context, job->context.pageInterface);
  // Without a tag filter the page is given back to the heap, so a caller gets either a complete
  // page or null.
  if (!page->tagFilter) {
    IMG_Memory_Free(context->memory, page);
    return nullptr;
  }
  return page;
}

// Releases what the page owns, but neither the context, the job nor colorParameter. Each pointer
// is cleared right after its object is gone, so when a destroy fails and -1 is returned the page
// still exists and a later call goes on from that point.
int32_t IMG_Page_Destroy(IMG_Page* page) {
  if (!Ready(page)) return -1;
  if (page->currentFillBrush) {
    IMG_Brush* fill = page->currentFillBrush;
    if (fill->destroy(fill) != 0) return -1;
    // SetBrush with method 2 stores one brush in both places. Clearing the stroke pointer here
    // keeps the next block from destroying the same brush twice.
    if (page->currentStrokeBrush == fill) page->currentStrokeBrush = nullptr;
    page->currentFillBrush = nullptr;
  }
  if (page->currentStrokeBrush) {
    if (page->currentStrokeBrush->destroy(page->currentStrokeBrush) != 0) return -1;
    page->currentStrokeBrush = nullptr;
  }
  if (DestroyPath(page) != 0) return -1;
  if (page->graphicsContext.dashArray) {
    IMG_Memory_Free(page->context->memory, page->graphicsContext.dashArray);
    page->graphicsContext.dashArray = nullptr;
  }
  if (page->tagFilter) {
    if (page->tagFilter->destroy(page->tagFilter) != 0) return -1;
    page->tagFilter = nullptr;
  }
  IMG_Memory_Free(page->context->memory, page);
  return 0;
}

int32_t IMG_Page_Check(IMG_Page* page) { return Ready(page) ? 0 : -1; }

// The valid argument is an expression over the parameter value, tested before the field is
// written, so a refused value leaves the old one in force. The setters that pass true accept every
// float. Nothing is sent to the page interface; the drawing calls hand over the graphics context
// later.
#define IMG_PAGE_SETTER(name, type, field, valid)   \
  int32_t name(IMG_Page* page, type value) {         \
    if (!Ready(page) || !(valid)) return -1;         \
    page->graphicsContext.field = value;             \
    return 0;                                        \
  }

IMG_PAGE_SETTER(IMG_Page_SetDrawMode, int32_t, drawMode, value >= 0 && value <= 2)
IMG_PAGE_SETTER(IMG_Page_SetFillRule, int32_t, fillRule, value == 0 || value == 1)
IMG_PAGE_SETTER(IMG_Page_SetLineWidth, float, lineWidth, true)
IMG_PAGE_SETTER(IMG_Page_SetLineCap, int32_t, lineCap, value >= 0 && value <= 2)
IMG_PAGE_SETTER(IMG_Page_SetLineJoin, int32_t, lineJoin, value >= 0 && value <= 2)
IMG_PAGE_SETTER(IMG_Page_SetMiterLimit, float, miterLimit, true)
IMG_PAGE_SETTER(IMG_Page_AdjustStroke, int32_t, adjustStroke, value == 0 || value == 1)
#undef IMG_PAGE_SETTER

int32_t IMG_Page_SetGraphicMode(IMG_Page* page, int32_t fill, int32_t line) {
  // Both flags are checked before either is stored, so a bad one never leaves the pair half
  // changed.
  if (!Ready(page) || (fill != 0 && fill != 1) || (line != 0 && line != 1)) return -1;
  page->graphicsContext.graphicModeFill = uint8_t(fill);
  page->graphicsContext.graphicModeLine = uint8_t(line);
  return 0;
}

int32_t IMG_Page_SetRopMode(IMG_Page* page, int32_t kind, int32_t code) {
  if (!Ready(page) || (kind != 0 && kind != 1)) return -1;
  // The pair is stored before the page interface is told, so it stays in the context even when -1
  // comes back. BuildClip relies on a second call with the saved pair to undo a change.
  page->graphicsContext.ropKind = kind;
  page->graphicsContext.ropCode = code;
  IMG_PageInterface* pi = Dl(page);
  return pi ? pi->setPaintAttribute(pi, kind, code) : -1;
}

// On success the page takes over array, which must be a block from the context's memory because it
// is freed there on the next change or in IMG_Page_Destroy. It must not be the array the page
// already holds, since the old one is freed before the new one is stored. Types 0 and 1 carry no
// dashes; 2 to 6 need an array and a count other than 0.
int32_t IMG_Page_SetLineType(IMG_Page* page, int32_t type, float offset, int32_t count, float* array) {
  if (!Ready(page)) return -1;
  IMG_GraphicsContext& gc = page->graphicsContext;
  if (type == 0 || type == 1) {
    if (array) IMG_Memory_Free(page->context->memory, array);  // not kept: ours to free
    offset = 0;
    count = 0;
    array = nullptr;
  } else if (type < 2 || type > 6 || count == 0 || !array) {
    return -1;
  }
  if (gc.dashArray) IMG_Memory_Free(page->context->memory, gc.dashArray);
  gc.lineType = type;
  gc.dashOffset = offset;
  gc.dashCount = uint16_t(count);
  gc.dashArray = array;
  return 0;
}

int32_t IMG_Page_SetMatrix(IMG_Page* page, const IMG_Matrix* matrix) {
  if (!Ready(page) || !matrix) return -1;
  // Stored first, so the new matrix stays in force even if the offset below cannot be set. Brushes
  // already realized are not realized again for it.
  page->graphicsContext.ctm = *matrix;
  int32_t x = 0;
  int32_t y = 0;
  // Six orientation codes ask for an offset of one unit in x, in y or in both; 18, for example,
  // gives (1, 1). Every other code sends (0, 0), which also clears the offset of an earlier
  // matrix.
  switch (IMG_Matrix_Orientation(matrix)) {
    case 9:
    case 118:
      x = 1;
      break;
    case 18:
    case 109:
      x = 1;
      y = 1;
      break;
    case 27:
    case 100:
      y = 1;
      break;
    default:
      break;
  }
  IMG_PageInterface* pi = Dl(page);
  return pi ? pi->setOffset(pi, x, y) : -1;
}

int32_t IMG_Page_StartFixedTag(IMG_Page* page, int32_t tag) {
  if (!Ready(page) || !page->tagFilter) return -1;
  page->tagFilter->fixedTag = tag;
  return 0;
}

// Ending a fixed tag is the same as starting tag 0.
int32_t IMG_Page_EndFixedTag(IMG_Page* page) { return IMG_Page_StartFixedTag(page, 0); }

int32_t IMG_Page_SetColorParameter(IMG_Page* page, void* colorParameter) {
  // Can be set once per page: a second call gets -1 and the first pointer stays. The page only
  // holds it and does not free it.
  if (!Ready(page) || !colorParameter || page->colorParameter) return -1;
  page->colorParameter = colorParameter;
  return 0;
}

// ---------------------------------------------------------------------------
// Brushes.

int32_t getBrushMatrix(IMG_Page* page, IMG_Matrix* matrix) {
  if (!Ready(page) || !matrix) return -1;
  const IMG_Job* job = page->job;
  IMG_Matrix scale{1, 0, 0, 1, 0, 0};
  // A resolution of 0 keeps the scale at 1 and avoids the division. With 1200 for output and 360
  // for patterns the scale is 3.33, which in mode 0 is rounded to 3 below.
  if (job->patternResolution != 0) {
    scale.a = float(double(job->outputResolutionX) / job->patternResolution);
    scale.d = float(double(job->outputResolutionY) / job->patternResolution);
  }
  const IMG_Matrix& ctm = page->graphicsContext.ctm;
  IMG_LinearMatrix mode{};
  switch (job->patternMode) {
    case 0:
      mode = {1, 0, 0, 1};
      break;
    case 1:
      mode = {ctm.a, ctm.b, ctm.c, ctm.d};
      break;
    case 2: {
      // Keeps only the direction of each component: values closer to zero than IMG_EPSILON become
      // 0, the rest 1 or -1, so the size of the ctm has no effect on the pattern.
      auto sign = [](float v) { return std::fabs(v) < IMG_EPSILON ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
      mode = {sign(ctm.a), sign(ctm.b), sign(ctm.c), sign(ctm.d)};
      break;
    }
    default:
      return -1;
  }
  IMG_Matrix product;
  IMG_Matrix_Multiply(&scale, &mode, &product);
  *matrix = IMG_Matrix{std::round(product.a), std::round(product.b), std::round(product.c), std::round(product.d),
                       0, 0};
  return 0;
}

// Takes over the brush in every case: it ends up current or is destroyed here, so a caller must
// not touch it after -1. Method 0 sets the fill, 1 the stroke, 2 both.
int32_t IMG_Page_SetBrush(IMG_Page* page, IMG_Brush* brush, int32_t drawMethod) {
  if (!Ready(page) || !brush) {
    if (brush) brush->destroy(brush);
    return -1;
  }
  // A null failed means that all went well so far. The line is noted where the failure is seen, so
  // the report at the common exit names that place.
  const char* failed = nullptr;
  int line = 0;
  IMG_Brush*& fill = page->currentFillBrush;
  IMG_Brush*& stroke = page->currentStrokeBrush;
  switch (drawMethod) {
    case 0:
      // A brush that also serves as the stroke is still needed there, so it is dropped from this
      // place without being destroyed.
      if (fill && fill != stroke && fill->destroy(fill) != 0) {
        failed = "page->currentFillBrush->destroy(page->currentFillBrush) == 0";
        line = __LINE__;
        break;
      }
      fill = brush;
      break;
    case 1:
      if (stroke && stroke != fill && stroke->destroy(stroke) != 0) {
        failed = "page->currentStrokeBrush->destroy(page->currentStrokeBrush) == 0";
        line = __LINE__;
        break;
      }
      stroke = brush;
      break;
    case 2:
      if (fill && fill->destroy(fill) != 0) {
        failed = "page->currentFillBrush->destroy(page->currentFillBrush) == 0";
        line = __LINE__;
        break;
      }
      // The fill pointer still holds the address of the destroyed brush, and this comparison needs
      // it: it shows whether both places shared one brush, which must not be destroyed again. That
      // is why fill is not cleared earlier.
      if (stroke && stroke != fill && stroke->destroy(stroke) != 0) {
        // The fill brush is gone already.
        fill = nullptr;
        failed = "page->currentStrokeBrush->destroy(page->currentStrokeBrush) == 0";
        line = __LINE__;
        break;
      }
      fill = brush;
      stroke = brush;
      break;
    default:
      failed = "IMG_FALSE";
      line = __LINE__;
  }
  if (!failed) {
    IMG_Matrix matrix;
    // The matrix reflects the ctm as it is now. By this point the previous brush is already gone,
    // so a failure here cannot bring it back.
    if (getBrushMatrix(page, &matrix) != 0) {
      failed = "getBrushMatrix(page, &matrix) == 0";
      line = __LINE__;
    } else if (brush->realize(brush, &matrix) != 0) {
      failed = "brush->realize(brush, &matrix) == 0";
      line = __LINE__;
    }
  }
  if (!failed) return 0;
  Failed(page, failed, line);
  // A brush that did not become usable is never kept current: the default
  // black brush takes its place at the next drawing operation.
  if (fill == brush) fill = nullptr;
  if (stroke == brush) stroke = nullptr;
  // Both places have let go of the brush by now, so no dangling pointer stays in the page.
  brush->destroy(brush);
  return -1;
}

int32_t IMG_Page_SetSolidColor(IMG_Page* page, int32_t drawMethod, int32_t colorSpace, const uint8_t* color) {
  if (!Ready(page) || !color) return -1;
  const auto create = DrawingObjects().solidBrush;
  // Reads three bytes of color, whatever the color space. A bad drawMethod is left to SetBrush,
  // which then destroys the new brush.
  IMG_Brush* brush = create ? create(page->context, colorSpace, color[0], color[1], color[2]) : nullptr;
  return brush ? IMG_Page_SetBrush(page, brush, drawMethod) : -1;
}

namespace {

// Runs from 1 to 65535 and starts again at 1, so 65534 is followed by 65535 and then 1; 0 is never
// given out. Hatch, mask and raster patterns share the one counter, so a number comes back only
// after 65535 patterns of any kind.
uint16_t NextSerial(IMG_Page* page) {
  page->brushSerial = page->brushSerial == 65535 ? 1 : uint16_t(page->brushSerial + 1);
  return page->brushSerial;
}

}  // namespace

int32_t IMG_Page_SetHatchPattern(IMG_Page* page, int32_t drawMethod, IMG_HatchRecord* record) {
  if (!Ready(page) || !record) return -1;
  // Written into the caller's record before the brush is made from it. The number is used up even
  // if that fails.
  record->identifier = NextSerial(page);
  const auto create = DrawingObjects().hatchBrush;
  IMG_Brush* brush = create ? create(page->context, record) : nullptr;
  return brush ? IMG_Page_SetBrush(page, brush, drawMethod) : -1;
}

int32_t IMG_Page_SetMaskPattern(IMG_Page* page, int32_t drawMethod, IMG_MaskRecord* record, const uint8_t* data) {
  if (!Ready(page) || !record) return -1;
  record->identifier = NextSerial(page);
  const auto create = DrawingObjects().maskBrush;
  // Only the record is tested for null here; data goes to the creator as it came.
  IMG_Brush* brush = create ? create(page->context, record, data) : nullptr;
  return brush ? IMG_Page_SetBrush(page, brush, drawMethod) : -1;
}

int32_t IMG_Page_SetRasterPattern(IMG_Page* page, int32_t drawMethod, IMG_RasterRecord* record,
                                  const uint8_t* data) {
  if (!Ready(page) || !record) return -1;
  record->identifier = NextSerial(page);
  const auto create = DrawingObjects().rasterBrush;
  IMG_Brush* brush = create ? create(page->context, record, data) : nullptr;
  return brush ? IMG_Page_SetBrush(page, brush, drawMethod) : -1;
}

// Readies the fill or stroke brush for one drawing step: makes sure there is one, selects it, then
// enables the tag filter and tells it the kind of brush. The clip calls disable the filter, so
// drawing has to pass through here again after them.
int32_t startAttribute(IMG_Page* page, int32_t which) {
  if (!Ready(page) || (which != IMG_DRAW_FILL && which != IMG_DRAW_STROKE)) return -1;
  IMG_Brush*& brush = which == IMG_DRAW_FILL ? page->currentFillBrush : page->currentStrokeBrush;
  if (!brush) {
    IMG_Brush* black = MakeBlack(page);
    if (!black) return -1;
    IMG_Matrix matrix;
    if (getBrushMatrix(page, &matrix) != 0 || black->realize(black, &matrix) != 0) {
      black->destroy(black);
      return -1;
    }
    // Installed only after realize succeeded, so a failure leaves the place empty and the next
    // drawing call tries again.
    brush = black;
  }
  IMG_PageInterface* pi = Dl(page);
  if (!pi || brush->select(brush, pi) != 0) return -1;
  IMG_TagFilter_Enable(page->tagFilter);
  page->tagFilter->brushKind = uint8_t(brush->kind);
  return 0;
}

// ---------------------------------------------------------------------------
// Drawing.

int32_t IMG_Page_DrawShape(IMG_Page* page, IMG_GeometricShape* shape) {
  if (!shape) return -1;
  if (!Ready(page)) {
    shape->destroy(shape);
    return -1;
  }
  const char* failed = nullptr;
  int line = 0;
  IMG_PageInterface* pi = Dl(page);
  const int32_t mode = page->graphicsContext.drawMode;
  if (mode == 0 || mode == 2) {
    if (startAttribute(page, IMG_DRAW_FILL) != 0) {
      failed = "startAttribute(page, IMG_DRAW_FILL) == 0";
      line = __LINE__;
    } else if (shape->fill(shape, pi, page->tagFilter, &page->graphicsContext) != 0) {
      failed = "geometricShape->fill(geometricShape, GET_DL(page), page->tagFilter, &page->graphicsContext) == 0";
      line = __LINE__;
    }
  }
  if (!failed && (mode == 1 || mode == 2)) {
    if (startAttribute(page, IMG_DRAW_STROKE) != 0) {
      failed = "startAttribute(page, IMG_DRAW_STROKE) == 0";
      line = __LINE__;
    } else if (shape->stroke(shape, pi, page->tagFilter, &page->graphicsContext) != 0) {
      failed = "geometricShape->stroke(geometricShape, GET_DL(page), page->tagFilter, &page->graphicsContext) == 0";
      line = __LINE__;
    }
  }
  if (!failed && (mode < 0 || mode > 2)) {
    failed = "IMG_FALSE";
    line = __LINE__;
  }
  const int32_t destroyed = shape->destroy(shape);
  if (failed) {
    Failed(page, failed, line);
    return -1;
  }
  return destroyed;
}

int32_t IMG_Page_DrawBitmap(IMG_Page* page, IMG_BitmapShape* shape) {
  if (!shape) return -1;
  if (!Ready(page)) {
    shape->destroy(shape);
    return -1;
  }
  const char* failed = nullptr;
  int line = 0;
  // A bitmap takes the fill brush whatever the draw mode says.
  if (startAttribute(page, IMG_DRAW_FILL) != 0) {
    failed = "startAttribute(page, IMG_DRAW_FILL) == 0";
    line = __LINE__;
  } else if (shape->draw(shape, Dl(page), page->tagFilter, &page->graphicsContext.ctm) != 0) {
    failed = "bitmapShape->draw(bitmapShape, GET_DL(page), page->tagFilter, &page->graphicsContext.ctm) == 0";
    line = __LINE__;
  }
  const int32_t destroyed = shape->destroy(shape);
  if (failed) {
    Failed(page, failed, line);
    return -1;
  }
  return destroyed;
}

// ---------------------------------------------------------------------------
// Path.

int32_t IMG_Page_InitPath(IMG_Page* page) {
  if (!Ready(page) || DestroyPath(page) != 0) return -1;
  return CreatePath(page);
}

int32_t IMG_Page_MovePoint(IMG_Page* page, const IMG_Point* point) {
  if (!Ready(page) || !point) return -1;
  // Only MovePoint starts a path on demand. AddRectangle, AddLines and AddShapeOutline return -1
  // when there is none.
  if (!page->currentPath && CreatePath(page) != 0) return -1;
  const auto move = DrawingObjects().pathMoveTo;
  return move ? move(page->currentPath, point, 1, 1) : -1;
}

int32_t IMG_Page_AddRectangle(IMG_Page* page, const IMG_Point* point) {
  if (!Ready(page) || !point || !page->currentPath) return -1;
  const IMG_DrawingObjects& o = DrawingObjects();
  IMG_Point start;
  if (!o.pathGetCurrentPoint || !o.pathLineTo || o.pathGetCurrentPoint(page->currentPath, &start, 0) != 0) return -1;
  // The current point is one corner and point the opposite one: from (10, 10) to (50, 30) the list
  // is (10, 10), (50, 10), (50, 30), (10, 30). The side back to the start is not in it.
  const IMG_Point corners[4] = {start, {point->x, start.y}, *point, {start.x, point->y}};
  return o.pathLineTo(page->currentPath, corners, 4, 1);
}

int32_t IMG_Page_AddLines(IMG_Page* page, const IMG_Point* points, int32_t count) {
  if (!Ready(page) || !points || !page->currentPath) return -1;
  const auto line = DrawingObjects().pathLineTo;
  return line ? line(page->currentPath, points, count, 1) : -1;
}

int32_t IMG_Page_AddShapeOutline(IMG_Page* page, IMG_GeometricShape* shape) {
  if (!shape) return -1;
  if (!Ready(page) || !page->currentPath) {
    shape->destroy(shape);
    return -1;
  }
  const int32_t result = shape->appendOutline(shape, page->currentPath, &page->graphicsContext, 1);
  // The shape is used up whatever appendOutline returned, and a failed destroy outweighs a
  // successful outline.
  if (shape->destroy(shape) != 0) return -1;
  return result;
}

int32_t IMG_Page_ClosePath(IMG_Page* page) {
  if (!Ready(page)) return -1;
  if (!page->currentPath) return 0;
  const auto close = DrawingObjects().pathClose;
  return close ? close(page->currentPath) : -1;
}

// Uses up the path only on success. After a failure it stays current until InitPath, ClipPath or
// another PaintPath deals with it. Without a path the call reports that and still returns 0.
int32_t IMG_Page_PaintPath(IMG_Page* page) {
  if (!Ready(page)) return -1;
  if (!page->currentPath) {
    IMG_Context_Report(page->context, "IMG_Page_PaintPath: No Current Path\n");
    return 0;
  }
  const IMG_DrawingObjects& o = DrawingObjects();
  IMG_PageInterface* pi = Dl(page);
  const int32_t mode = page->graphicsContext.drawMode;
  const char* failed = nullptr;
  int line = 0;
  if (mode < 0 || mode > 2) {
    failed = "IMG_FALSE";
    line = __LINE__;
  }
  if (!failed && (mode == 0 || mode == 2)) {
    if (startAttribute(page, IMG_DRAW_FILL) != 0) {
      failed = "startAttribute(page, IMG_DRAW_FILL) == 0";
      line = __LINE__;
    } else if (!o.pathFillNoTransform || o.pathFillNoTransform(page->currentPath, page->context, pi, page->tagFilter,
                                                               &page->graphicsContext) != 0) {
      failed = "IMG_Path_Fill_NOTRANSFORM(page->currentPath, page->context, GET_DL(page), page->tagFilter, "
               "&page->graphicsContext) == 0";
      line = __LINE__;
    }
  }
  if (!failed && (mode == 1 || mode == 2)) {
    if (startAttribute(page, IMG_DRAW_STROKE) != 0) {
      failed = "startAttribute(page, IMG_DRAW_STROKE) == 0";
      line = __LINE__;
    } else if (!o.pathStroke ||
               o.pathStroke(page->currentPath, page->context, pi, page->tagFilter, &page->graphicsContext) != 0) {
      failed = "IMG_Path_Stroke(page->currentPath, page->context, GET_DL(page), page->tagFilter, "
               "&page->graphicsContext) == 0";
      line = __LINE__;
    }
  }
  if (failed) {
    Failed(page, failed, line);
    return -1;
  }
  return DestroyPath(page);
}

// ---------------------------------------------------------------------------
// Clip.

namespace {

// Builds one clip figure with the filler. Whatever happens, the guard, the
// fill rule and the ROP are put back and no figure is left open, so that a
// failed clip does not capture the drawing that follows.
template <typename Filler>
int32_t BuildClip(IMG_Page* page, int32_t clipMode, Filler filler) {
  IMG_GraphicsContext& gc = page->graphicsContext;
  // Refuses a clip inside a clip before anything is changed, so the outer call's saved state stays
  // intact.
  if (gc.clipGuard) return -1;
  IMG_PageInterface* pi = Dl(page);
  if (!pi) return -1;
  const int32_t savedRule = gc.fillRule;
  const int32_t savedKind = gc.ropKind;
  const int32_t savedCode = gc.ropCode;
  gc.clipGuard = 1;
  gc.fillRule = 0;
  // Modes 3, 4 and 5 draw the figure with ROP codes 3, 15 and 7, picked by clipMode - 3; other
  // modes leave the ROP alone.
  const bool ropChanged = clipMode >= 3 && clipMode <= 5;
  int32_t result = 0;
  if (ropChanged) {
    static constexpr int32_t kCodes[] = {3, 15, 7};
    result = IMG_Page_SetRopMode(page, 0, kCodes[clipMode - 3]);
  }
  bool open = false;
  if (result == 0) {
    result = pi->startClip(pi, clipMode, 1);
    // endClip may only follow a startClip that succeeded, so this is remembered apart from result,
    // which the filler can still turn into a failure.
    open = result == 0;
  }
  if (result == 0) result = filler();
  if (open && pi->endClip(pi) != 0) result = -1;
  gc.fillRule = savedRule;
  // Also runs when setting the clip's code failed above, because SetRopMode had already stored
  // that code.
  if (ropChanged && IMG_Page_SetRopMode(page, savedKind, savedCode) != 0) result = -1;
  gc.clipGuard = 0;
  return result;
}

}  // namespace

int32_t IMG_Page_InitClip(IMG_Page* page) {
  if (!Ready(page) || !Dl(page)) return -1;
  return Dl(page)->resetClip(Dl(page));
}

int32_t IMG_Page_RectangleClip(IMG_Page* page, int32_t clipMode, const IMG_Point* corner1,
                               const IMG_Point* corner2) {
  if (!Ready(page) || !corner1 || !corner2) return -1;
  IMG_TagFilter_Disable(page->tagFilter);
  return BuildClip(page, clipMode, [&] { return FillRectangle(page, *corner1, *corner2); });
}

int32_t IMG_Page_ClipRegion(IMG_Page* page, int32_t clipMode, int32_t count, const float* values) {
  if (!Ready(page) || count == 0 || !values) return -1;
  IMG_TagFilter_Disable(page->tagFilter);
  return BuildClip(page, clipMode, [&] {
    // Four values make one rectangle and a remainder is ignored: a count of 10 gives the
    // rectangles at 0 and 4 and skips the last two values.
    for (int32_t i = 0; i + 4 <= count; i += 4) {
      if (FillRectangle(page, {values[i], values[i + 1]}, {values[i + 2], values[i + 3]}) != 0) return -1;
    }
    return 0;
  });
}

int32_t IMG_Page_ClipPath(IMG_Page* page, int32_t clipMode) {
  if (!Ready(page)) return -1;
  if (!page->currentPath) {
    IMG_Context_Report(page->context, "IMG_Page_ClipPath: No Current Path\n");
    return 0;
  }
  IMG_TagFilter_Disable(page->tagFilter);
  const auto fill = DrawingObjects().pathFillNoTransform;
  const int32_t result = BuildClip(page, clipMode, [&] {
    return fill && fill(page->currentPath, page->context, Dl(page), page->tagFilter, &page->graphicsContext) == 0
               ? 0
               : -1;
  });
  // Unlike PaintPath, this uses up the path even when the clip failed, so the drawing that follows
  // starts without it.
  if (DestroyPath(page) != 0) return -1;
  return result;
}

int32_t IMG_Page_OffsetClip(IMG_Page* page, float dx, float dy) {
  if (!Ready(page) || !Dl(page)) return -1;
  IMG_Point v{dx, dy};
  // The offset arrives in user units and is turned by the ctm, in place, into what moveClip
  // expects.
  IMG_Matrix_TransformVectors(&page->graphicsContext.ctm, 1, &v, &v);
  return Dl(page)->moveClip(Dl(page), v.x, v.y);
}

int32_t IMG_Page_SaveClip(IMG_Page* page) {
  if (!Ready(page) || !Dl(page)) return -1;
  return Dl(page)->saveClip(Dl(page));
}

int32_t IMG_Page_RestoreClip(IMG_Page* page) {
  if (!Ready(page) || !Dl(page)) return -1;
  return Dl(page)->restoreClip(Dl(page));
}

// Opens a figure that the caller fills with its own drawing calls and closes with
// IMG_Page_EndClip. Refused while BuildClip has a figure under way, but it does not set the guard
// itself.
int32_t IMG_Page_StartClip(IMG_Page* page) {
  if (!Ready(page) || !Dl(page) || page->graphicsContext.clipGuard) return -1;
  IMG_TagFilter_Disable(page->tagFilter);
  return Dl(page)->startClip(Dl(page), 1, 0);
}

int32_t IMG_Page_EndClip(IMG_Page* page) {
  if (!Ready(page) || !Dl(page)) return -1;
  return Dl(page)->endClip(Dl(page));
}

// ---------------------------------------------------------------------------
// Text.

int32_t IMG_Page_SetLogFont(IMG_Page* page, IMG_LogFontRecord* record) {
  if (!Ready(page) || !Dl(page)) return -1;
  return Dl(page)->setLogFont(Dl(page), record, &page->graphicsContext.ctm);
}

namespace {

// The fill brush (black when none) selected, then the glyph paint.
int32_t StartText(IMG_Page* page) {
  IMG_Brush*& brush = page->currentFillBrush;
  if (!brush) {
    IMG_Brush* black = MakeBlack(page);
    IMG_Matrix matrix;
    if (!black) return -1;
    if (getBrushMatrix(page, &matrix) != 0 || black->realize(black, &matrix) != 0) {
      black->destroy(black);
      return -1;
    }
    brush = black;
  }
  IMG_PageInterface* pi = Dl(page);
  // Text is painted with the fill brush in every draw mode, and it has to be selected before the
  // glyph paint is set.
  if (!pi || brush->select(brush, pi) != 0) return -1;
  return pi->setGlyphPaint(pi, 2);
}

}  // namespace

int32_t IMG_Page_DrawCodeFont(IMG_Page* page, const IMG_Point* position, IMG_CodeFontRecord* record,
                              const IMG_CodeFontValues* values) {
  if (!Ready(page) || !record || !position || StartText(page) != 0) return -1;
  IMG_PageInterface* pi = Dl(page);
  const IMG_DrawingObjects& o = DrawingObjects();
  int32_t result;
  // Bits 4 and 5 of flags choose the placement: 0x20 gives 2 and follows the path, while 0x30
  // gives 3 and uses position. position must not be null in either case.
  if (((record->flags >> 4) & 3) == 2) {
    // Placed at the path's current point, which then follows the text.
    IMG_Point at{};
    if (page->currentPath && o.pathGetCurrentPoint) o.pathGetCurrentPoint(page->currentPath, &at, 0);
    // Starting from the same point keeps the path where it was if the text does not move it.
    // Without a path, at is (0, 0).
    IMG_Point next = at;
    result = pi->drawCodeFont(pi, &at, record, values, &next);
    if (result == 0) {
      // The path is created only after the text was drawn, so that there is one to hold the new
      // current point.
      if (!page->currentPath && CreatePath(page) != 0) return -1;
      result = o.pathMoveTo ? o.pathMoveTo(page->currentPath, &next, 1, 1) : -1;
    }
  } else {
    result = pi->drawCodeFont(pi, position, record, values, nullptr);
  }
  if (result != 0) return -1;
  return pi->glyphEndObject(pi);
}

int32_t IMG_Page_DrawDataFont(IMG_Page* page, IMG_DataFontRecord* record, int32_t value) {
  if (!Ready(page) || !record || StartText(page) != 0) return -1;
  IMG_PageInterface* pi = Dl(page);
  // The font call gets the address of this local copy, which is valid only until the function
  // returns.
  const IMG_Matrix ctm = page->graphicsContext.ctm;
  if (pi->drawDataFont(pi, record, value, &ctm) != 0) return -1;
  return pi->glyphEndObject(pi);
}

int32_t IMG_Page_StartFontRegister(IMG_Page* page) {
  return Ready(page) && Dl(page) ? Dl(page)->startFontRegister(Dl(page)) : -1;
}
int32_t IMG_Page_EndFontRegister(IMG_Page* page) {
  return Ready(page) && Dl(page) ? Dl(page)->endFontRegister(Dl(page)) : -1;
}
int32_t IMG_Page_GetFontRegister(IMG_Page* page, void** dataAddress, int32_t* numOfChar) {
  // When the page is not ready, the two outputs are left untouched, so a caller must look at the
  // result first.
  return Ready(page) && Dl(page) ? Dl(page)->getFontRegister(Dl(page), dataAddress, numOfChar) : -1;
}
