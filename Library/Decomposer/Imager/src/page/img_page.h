/*
 * Holds the drawing state of one page in a plain struct and declares the free functions that
 * change it or draw with it. The setters leave values and brushes in the page that later shape,
 * path and clip calls use, so they have to come before the drawing they are meant for. The move
 * and add calls gather currentPath, and painting uses it up. Clip calls borrow the same fill rule
 * and raster operation, and put them back when they finish or fail.
 */
#pragma once
// The drawing state of one page: graphics state, brushes, current path, tag
// filter and clip-building guard. It never draws pixels itself: shapes,
// paths and brushes draw through the page interface.
#include <cstdint>

#include "Imager/src/img_objects.h"
#include "Imager/img_protocol.h"

struct IMG_Page {
  IMG_Context* context;
  IMG_Job* job;
  void* colorParameter;
  IMG_GraphicsContext graphicsContext;
  // May be the same object as currentStrokeBrush when one brush was set for both uses. Replacing
  // the fill alone must then leave that brush alive for the stroke. Either may be null, and
  // drawing then makes a solid black brush.
  IMG_Brush* currentFillBrush;
  IMG_Brush* currentStrokeBrush;
  IMG_Path* currentPath;
  // Last pattern identifier given out. After 65535 comes 1, since the page interface uses 0 at
  // page start to forget its stored pattern.
  uint16_t brushSerial;
  IMG_TagFilter* tagFilter;
};

IMG_Page* IMG_Page_Create(IMG_Context* context, IMG_Job* job, int32_t width, int32_t height, int32_t mono);
int32_t IMG_Page_Destroy(IMG_Page* page);

int32_t IMG_Page_SetDrawMode(IMG_Page* page, int32_t mode);
int32_t IMG_Page_SetFillRule(IMG_Page* page, int32_t rule);
int32_t IMG_Page_SetLineWidth(IMG_Page* page, float width);
int32_t IMG_Page_SetLineCap(IMG_Page* page, int32_t cap);
int32_t IMG_Page_SetLineJoin(IMG_Page* page, int32_t join);
int32_t IMG_Page_SetMiterLimit(IMG_Page* page, float limit);
int32_t IMG_Page_SetGraphicMode(IMG_Page* page, int32_t fill, int32_t line);
int32_t IMG_Page_AdjustStroke(IMG_Page* page, int32_t flag);
int32_t IMG_Page_SetRopMode(IMG_Page* page, int32_t kind, int32_t code);
// Takes over array (from the imager heap) when the type is accepted.
int32_t IMG_Page_SetLineType(IMG_Page* page, int32_t type, float offset, int32_t count, float* array);
int32_t IMG_Page_SetMatrix(IMG_Page* page, const IMG_Matrix* matrix);
int32_t IMG_Page_StartFixedTag(IMG_Page* page, int32_t tag);
int32_t IMG_Page_EndFixedTag(IMG_Page* page);
int32_t IMG_Page_SetColorParameter(IMG_Page* page, void* colorParameter);
int32_t IMG_Page_Check(IMG_Page* page);

// A drawMethod of 0 replaces the fill brush only, and 2 puts one brush in both places.
int32_t IMG_Page_SetSolidColor(IMG_Page* page, int32_t drawMethod, int32_t colorSpace, const uint8_t* color);
int32_t IMG_Page_SetHatchPattern(IMG_Page* page, int32_t drawMethod, IMG_HatchRecord* record);
int32_t IMG_Page_SetMaskPattern(IMG_Page* page, int32_t drawMethod, IMG_MaskRecord* record, const uint8_t* data);
int32_t IMG_Page_SetRasterPattern(IMG_Page* page, int32_t drawMethod, IMG_RasterRecord* record,
                                  const uint8_t* data);
// Destroys the brush when it cannot become current.
int32_t IMG_Page_SetBrush(IMG_Page* page, IMG_Brush* brush, int32_t drawMethod);

int32_t IMG_Page_InitPath(IMG_Page* page);
int32_t IMG_Page_MovePoint(IMG_Page* page, const IMG_Point* point);
// The point is the corner opposite the current point: from 1,1 a corner of 4,5 gives 1,1 4,1 4,5
// 1,5.
int32_t IMG_Page_AddRectangle(IMG_Page* page, const IMG_Point* point);
int32_t IMG_Page_AddLines(IMG_Page* page, const IMG_Point* points, int32_t count);
int32_t IMG_Page_AddShapeOutline(IMG_Page* page, IMG_GeometricShape* shape);
int32_t IMG_Page_ClosePath(IMG_Page* page);
int32_t IMG_Page_PaintPath(IMG_Page* page);

int32_t IMG_Page_DrawShape(IMG_Page* page, IMG_GeometricShape* shape);
int32_t IMG_Page_DrawBitmap(IMG_Page* page, IMG_BitmapShape* shape);

int32_t IMG_Page_InitClip(IMG_Page* page);
int32_t IMG_Page_RectangleClip(IMG_Page* page, int32_t clipMode, const IMG_Point* corner1, const IMG_Point* corner2);
// The count is in floats, four to a rectangle. A remainder is ignored, so 7 values make one
// rectangle; 0 values fail.
int32_t IMG_Page_ClipRegion(IMG_Page* page, int32_t clipMode, int32_t count, const float* values);
int32_t IMG_Page_ClipPath(IMG_Page* page, int32_t clipMode);
int32_t IMG_Page_OffsetClip(IMG_Page* page, float dx, float dy);
int32_t IMG_Page_SaveClip(IMG_Page* page);
int32_t IMG_Page_RestoreClip(IMG_Page* page);
int32_t IMG_Page_StartClip(IMG_Page* page);
int32_t IMG_Page_EndClip(IMG_Page* page);

int32_t IMG_Page_SetLogFont(IMG_Page* page, IMG_LogFontRecord* record);
int32_t IMG_Page_DrawCodeFont(IMG_Page* page, const IMG_Point* position, IMG_CodeFontRecord* record,
                              const IMG_CodeFontValues* values);
int32_t IMG_Page_DrawDataFont(IMG_Page* page, IMG_DataFontRecord* record, int32_t value);
int32_t IMG_Page_StartFontRegister(IMG_Page* page);
int32_t IMG_Page_EndFontRegister(IMG_Page* page);
int32_t IMG_Page_GetFontRegister(IMG_Page* page, void** dataAddress, int32_t* numOfChar);

int32_t getBrushMatrix(IMG_Page* page, IMG_Matrix* matrix);
int32_t startAttribute(IMG_Page* page, int32_t which);
