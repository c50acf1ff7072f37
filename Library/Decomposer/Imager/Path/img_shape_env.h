#pragma once
// What the paths, shapes and the pen use of the rest of the imager: the
// imager context and job, the graphics state of a page, the drawing slots of
// the page interface, the shape / brush / tag-filter protocol and the matrix
// and vector helpers. Their owners publish them in img_protocol.h and the
// page's headers; until those are merged into this tree they are declared
// here, in the owners' field and slot order, and nowhere else.
#include <cstdint>

#include "src/img_memory.h"

struct IMG_Point {
  float x;
  float y;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct IMG_Matrix {
  float a, b, c, d, tx, ty;
};

// Row vectors: x' = x·m00 + y·m10 + m20, y' = x·m01 + y·m11 + m21.
struct IMG_MatrixD {
  double m00, m01, m02, m10, m11, m12, m20, m21, m22;
};

using IMG_Orientation = int32_t;

struct IMG_PageInterface;
struct IMG_Job;

struct IMG_Context {
  IMG_MemoryContext* memory;
  void* pageManager;
  void* renderer;
  void* log;
  void* fontManager;
  void* edgeSinkSet;
  IMG_Job* job;
  IMG_PageInterface* pageInterface;
};

// The leading fields of the imager job, as far as the shapes read them.
struct IMG_Job {
  void* blockTail;
  IMG_Context* context;
  void* processor;
  uint16_t outputResolutionX, outputResolutionY;
  uint16_t inputResolutionX, inputResolutionY;
  uint16_t imageResolutionY, imageResolutionX;
  uint16_t maxPageWidth, maxPageHeight;
};

struct IMG_GraphicsContext {
  int32_t drawMode;  // 0 fill, 1 stroke, 2 both
  int32_t ropKind;   // 0 binary, 1 ternary
  int32_t ropCode;
  int32_t fillRule;  // 0 alternate, 1 winding
  float lineWidth;
  int32_t lineCap;   // 0 flat, 1 round, 2 square
  int32_t lineJoin;  // 0 mitre, 1 round, 2 bevel
  float miterLimit;
  int32_t lineType;  // 0..6
  float dashOffset;
  int16_t dashCount;
  float* dashArray;
  uint8_t graphicModeFill;
  uint8_t graphicModeLine;
  uint8_t adjustStroke;
  IMG_Matrix ctm;
  uint8_t clipGuard;
};

inline bool IMG_IsPlainCopy(const IMG_GraphicsContext* gc) {
  return (gc->ropKind == 0 && gc->ropCode == 13) || (gc->ropKind == 1 && gc->ropCode == 204);
}

// Records of the page interface's drawing slots. The interface adds its
// offsets to them in place.
struct IMG_SpanRecord {
  int32_t y;
  float x0, x1;
};
struct IMG_ColumnSpanRecord {
  int32_t x;
  float y0, y1;
};
struct IMG_BoxRecord {
  int32_t y0, y1;
  float x0, x1;
};
struct IMG_TrapezoidRecord {
  int32_t y0, y1;
  float xl, xr;
  float sl, sr;
};
struct IMG_RectangleRecord {
  float x0, y0, x1, y1;
};

using IMG_PageOp = int32_t (*)(IMG_PageInterface*);

struct IMG_PageInterface {
  int32_t (*destroy)(IMG_PageInterface*);
  int32_t (*startPage)(IMG_PageInterface*, int32_t width, int32_t height, int32_t mono, const int32_t* pmParameter,
                       int32_t pageValue);
  int32_t (*endPage)(IMG_PageInterface*);
  int32_t (*render)(IMG_PageInterface*, const int32_t* rndParameter, int32_t pageValue, void* location);
  int32_t (*setOffset)(IMG_PageInterface*, int32_t x, int32_t y);
  int32_t (*setSolidColor)(IMG_PageInterface*, const uint8_t* rgb);
  int32_t (*setPattern)(IMG_PageInterface*, const void* descriptor);
  int32_t (*setPaintAttribute)(IMG_PageInterface*, int32_t flag, int32_t value);
  int32_t (*setPaint)(IMG_PageInterface*, int32_t kind);
  int32_t (*endObject)(IMG_PageInterface*);
  int32_t (*resetClip)(IMG_PageInterface*);
  int32_t (*moveClip)(IMG_PageInterface*, float x, float y);
  int32_t (*startClip)(IMG_PageInterface*, int32_t mode, int32_t value);
  int32_t (*endClip)(IMG_PageInterface*);
  int32_t (*saveClip)(IMG_PageInterface*);
  int32_t (*restoreClip)(IMG_PageInterface*);
  int32_t (*span)(IMG_PageInterface*, IMG_SpanRecord*);
  int32_t (*columnSpan)(IMG_PageInterface*, IMG_ColumnSpanRecord*);
  int32_t (*box)(IMG_PageInterface*, IMG_BoxRecord*, int32_t addX, int32_t addY);
  int32_t (*trapezoid)(IMG_PageInterface*, IMG_TrapezoidRecord*);
  int32_t (*rectangle)(IMG_PageInterface*, IMG_RectangleRecord*);
  IMG_PageOp other[14];  // bitmaps, images and the font slots
  // state
  IMG_Context* context;
  int32_t reserved;
  int32_t pageValue;
  int32_t xOffset, yOffset;
  int32_t paintAttribute;
  uint32_t solidColor;
  void* pattern;
  int32_t solidFlag;
  int32_t pageWidth, pageHeight;
  int32_t openClip;
};

// The shape, brush and tag-filter protocol.
struct IMG_TagFilter;
struct IMG_Path;

struct IMG_GeometricShape {
  int32_t (*destroy)(IMG_GeometricShape*);
  int32_t (*fill)(IMG_GeometricShape*, IMG_PageInterface*, IMG_TagFilter*, IMG_GraphicsContext*);
  int32_t (*fillDevice)(IMG_GeometricShape*, IMG_PageInterface*, IMG_GraphicsContext*);
  int32_t (*stroke)(IMG_GeometricShape*, IMG_PageInterface*, IMG_TagFilter*, IMG_GraphicsContext*);
  int32_t (*appendOutline)(IMG_GeometricShape*, IMG_Path*, IMG_GraphicsContext*, int32_t transform);
  IMG_Context* context;
};

struct IMG_Brush {
  int32_t (*destroy)(IMG_Brush*);
  int32_t (*realize)(IMG_Brush*, const IMG_Matrix* brushMatrix);
  int32_t (*select)(IMG_Brush*, IMG_PageInterface*);
  int32_t kind;  // 1 solid, 2 hatch, 3 mask pattern, 4 raster pattern
  IMG_Context context;
};

enum : int32_t {
  IMG_OBJECT_VECTOR = 1,
  IMG_OBJECT_BITMAP = 2,
  IMG_OBJECT_IMAGE = 3,
  IMG_OBJECT_RECTANGLE_SET = 8,
};

struct IMG_ObjectDescriptor {
  int32_t kind;
  int32_t stroke;  // 0 fill, 1 stroke
  int32_t (*classifier)(int32_t mode, const void* shape, const IMG_GraphicsContext* gc);
  const void* shape;
  const IMG_GraphicsContext* gc;
};

struct IMG_TagFilter {
  IMG_Context* context;
  IMG_PageInterface* pageInterface;
  int32_t (*destroy)(IMG_TagFilter*);
  int32_t (*classify)(IMG_TagFilter*, const IMG_ObjectDescriptor*, int32_t* tag);
  int32_t fixedTag;
  uint8_t brushKind;
  uint8_t disabled;
  int32_t beginCount;
  int32_t endCount;
};

IMG_TagFilter* IMG_TagFilter2Bit_Create(IMG_Context* context, IMG_PageInterface* pageInterface);
int32_t IMG_TagFilter_Begin(IMG_TagFilter* filter, IMG_PageInterface* pageInterface,
                            const IMG_ObjectDescriptor* descriptor);
int32_t IMG_TagFilter_End(IMG_TagFilter* filter, IMG_PageInterface* pageInterface);

// Matrix and vector helpers.
int32_t IMG_Matrix_TransformPoints(const IMG_Matrix* m, int32_t count, const IMG_Point* src, IMG_Point* dst);
int32_t IMG_Matrix_TransformVectors(const IMG_Matrix* m, int32_t count, const IMG_Point* src, IMG_Point* dst);
IMG_Orientation IMG_Matrix_Orientation(const IMG_Matrix* m);
int32_t IMG_Matrix_TransformBox(const IMG_Matrix* m, const IMG_Point* p1, const IMG_Point* p2, IMG_Point* topLeft,
                                IMG_Point* bottomRight);
float IMG_Matrix_TransformPenVector(const IMG_Matrix* m, const IMG_Point* direction, float width);
int32_t IMG_Matrix_IsNotSimilarity(const IMG_Matrix* m);
int32_t IMG_Matrix_Invert(const IMG_Matrix* m, IMG_MatrixD* inverse);
int32_t IMG_Matrix_TransformPointsD(const IMG_MatrixD* m, int32_t count, const IMG_Point* src, IMG_Point* dst);
void IMG_Vector_Sub(IMG_Point* a, const IMG_Point* b);
void IMG_Vector_Add(IMG_Point* a, const IMG_Point* b);
float IMG_Vector_Length(const IMG_Point* v);
void IMG_Vector_Scale(IMG_Point* v, float factor);
float IMG_Vector_Dot(const IMG_Point* a, const IMG_Point* b);
void IMG_Vector_Normalize(IMG_Point* v);
int32_t IMG_Vector_Intersect(const IMG_Point* a, const IMG_Point* b, const IMG_Point* c, const IMG_Point* d,
                             IMG_Point* out);

// Allocation from the imager heap.
inline void* IMG_Alloc(IMG_Context* context, uint32_t size) { return IMG_Memory_Alloc(context->memory, size); }
inline void IMG_Free(IMG_Context* context, void* block) { IMG_Memory_Free(context->memory, block); }
