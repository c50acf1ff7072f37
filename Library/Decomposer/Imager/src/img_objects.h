#pragma once
// The drawing objects the page and the terminal filter make: the imager
// path, shapes, bitmap shapes and brushes. Their constructors are reached
// through this table so that the page stands on its own until they are
// joined; an empty entry means the object cannot be made, and the command
// that needs it fails.
#include <cstdint>

#include "Imager/img_protocol.h"
#include "img_records.h"

struct IMG_DrawingObjects {
  // Imager path.
  IMG_Path* (*pathCreate)(IMG_Context* context, IMG_GraphicsContext* graphicsContext);
  int32_t (*pathDestroy)(IMG_Path* path);
  int32_t (*pathMoveTo)(IMG_Path* path, const IMG_Point* points, int32_t count, int32_t transform);
  int32_t (*pathLineTo)(IMG_Path* path, const IMG_Point* points, int32_t count, int32_t transform);
  int32_t (*pathClose)(IMG_Path* path);
  int32_t (*pathGetCurrentPoint)(IMG_Path* path, IMG_Point* point, int32_t device);
  int32_t (*pathFillNoTransform)(IMG_Path* path, IMG_Context* context, IMG_PageInterface* pageInterface,
                                 IMG_TagFilter* tagFilter, IMG_GraphicsContext* graphicsContext);
  int32_t (*pathStroke)(IMG_Path* path, IMG_Context* context, IMG_PageInterface* pageInterface,
                        IMG_TagFilter* tagFilter, IMG_GraphicsContext* graphicsContext);
  // Brushes.
  IMG_Brush* (*solidBrush)(IMG_Context* context, int32_t colorSpace, uint8_t red, uint8_t green, uint8_t blue);
  IMG_Brush* (*hatchBrush)(IMG_Context* context, const IMG_HatchRecord* record);
  IMG_Brush* (*maskBrush)(IMG_Context* context, const IMG_MaskRecord* record, const uint8_t* data);
  IMG_Brush* (*rasterBrush)(IMG_Context* context, const IMG_RasterRecord* record, const uint8_t* data);
  // Geometric shapes; arrays handed over are the shape's from then on.
  IMG_GeometricShape* (*rectangleShape)(IMG_Context* context, const IMG_Point* corner1, const IMG_Point* corner2,
                                        uint8_t exact);
  IMG_GeometricShape* (*lineShape)(IMG_Context* context, int32_t count, IMG_Point* points);
  IMG_GeometricShape* (*scanlineSet)(IMG_Context* context, int32_t count, IMG_Point* points, int16_t* widths);
  IMG_GeometricShape* (*rectangleSet)(IMG_Context* context, const void* record);
  IMG_GeometricShape* (*ellipseShape)(IMG_Context* context, const IMG_EllipseArgs* args);
  IMG_GeometricShape* (*circleShape)(IMG_Context* context, const IMG_CircleArgs* args);
  // start may be null (add-path form).
  IMG_GeometricShape* (*bezierShape)(IMG_Context* context, const IMG_Point* start, IMG_Point* points, int32_t count);
  IMG_GeometricShape* (*roundRectShape)(IMG_Context* context, const IMG_RoundRectArgs* args);
  // Bitmap shapes.
  IMG_BitmapShape* (*maskShape)(IMG_Context* context, const IMG_ImageMaskRecord* record, const uint8_t* data);
  IMG_BitmapShape* (*imageShape)(IMG_Context* context, const IMG_ImageRecord* record, const uint8_t* maskData,
                                 const uint8_t* palette, const uint8_t* imageData, const char* dataFileName);
  IMG_BitmapShape* (*glyphShape)(IMG_Context* context, const IMG_Point* origin, const void* glyphRecord);
};

namespace velgfx::imager {

const IMG_DrawingObjects& DrawingObjects();
void SetDrawingObjects(const IMG_DrawingObjects& objects);

}  // namespace velgfx::imager
